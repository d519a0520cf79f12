// File names as the game writes them: backslash separators and the
// case-insensitive names of the original platform ("cg\\Option.bmp").
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Maps a game file name to a path of this file system: backslashes become
// '/', and each component that does not exist under its exact name is
// matched case-insensitively. A missing component keeps the name given, so
// new files are created under that name.
std::string resolvePath(std::string_view gameName);

// fopen through resolvePath.
std::FILE* openFile(std::string_view gameName, const char* mode);

// Writes contents to a temporary file beside the target and renames it over
// the target, so a crash or a full disk never leaves a truncated file.
// Answers true when the new contents are in place.
bool writeFileAtomically(std::string_view gameName, std::string_view contents);

}  // namespace platform
