#include "sprites/SpriteMessages.h"

#include <cstdio>

void reportLoadProblem(LoadMessages* messages, const std::string& text) {
    if (messages) messages->push_back(text);
    else std::fprintf(stderr, "varnak: %s\n", text.c_str());
}
