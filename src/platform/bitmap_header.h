// The size a Windows bitmap file claims, checked from its header before a
// decoder sets memory aside for the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The file header and the longest info header part the check reads.
constexpr size_t BitmapHeaderBytes = 14 + 40;

// bytes: the first count bytes of a file of fileSize bytes. False, with the
// reason in why, for a header that is not a bitmap's, a picture larger than
// a surface may be, or one whose rows the file is too short to hold.
bool checkBitmapHeader(const uint8_t* bytes, size_t count, uint64_t fileSize, std::string& why);

}  // namespace platform
