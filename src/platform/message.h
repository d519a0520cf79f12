// The one way the programs tell the user something on standard error: a
// line that starts with the program's name ("varnak: ...").
#pragma once

#include <string_view>

namespace platform {

void printMessage(std::string_view text);

}  // namespace platform
