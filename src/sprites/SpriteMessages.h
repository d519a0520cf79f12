// Where the sprite loaders report what they refuse. Each message names the
// file and the frame or token; the game sends them to standard error, tests
// and the content tools collect them.
#pragma once

#include <string>
#include <vector>

using LoadMessages = std::vector<std::string>;

// Appends to messages, or prints to standard error when messages is null.
void reportLoadProblem(LoadMessages* messages, const std::string& text);
