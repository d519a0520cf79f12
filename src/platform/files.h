// File names as the game writes them: backslash separators and the
// case-insensitive names of the original platform ("cg\\Option.bmp").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Maps a game file name to a path of this file system: backslashes become
// '/', and each component that does not exist under its exact name is
// matched case-insensitively; when several entries match, the first in byte
// order wins, so the same name always reaches the same file. A missing
// component keeps the name given, so new files are created under that name.
std::string resolvePath(std::string_view gameName);

// fopen through resolvePath.
std::FILE* openFile(std::string_view gameName, const char* mode);

// Reads a whole file through resolvePath; false, with the reason in error,
// when it cannot be opened or read or is larger than maxBytes.
bool readFile(std::string_view gameName, std::vector<uint8_t>& out, std::string& error,
              size_t maxBytes = size_t(64) << 20);

// Writes contents to a temporary file beside the target and renames it over
// the target, so a crash or a full disk never leaves a truncated file.
// Answers true when the new contents are in place.
bool writeFileAtomically(std::string_view gameName, std::string_view contents);

}  // namespace platform
