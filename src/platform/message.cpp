/*
 * Prints the text by its explicit length, since a view may lack a terminating null.
 */
#include "platform/message.h"

#include <cstdio>

namespace platform {

void printMessage(std::string_view text) {
    std::fprintf(stderr, "varnak: %.*s\n", int(text.size()), text.data());
}

}  // namespace platform
