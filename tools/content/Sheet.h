// Contact sheets: every frame of a sprite image file on one PNG.
#pragma once

#include "ContentReader.h"

#include <string>

namespace content {

// sequenceFile may be empty; given, the derived frames the sequence file
// builds for this sprite file are drawn in a second row per frame.
// Returns an empty string on success, else the problem.
std::string writeContactSheet(ContentReader& reader, const std::string& spriteFile, const std::string& sequenceFile,
                              const std::string& pngPath);
// A .bmp given as the sprite file is written as it stands (pure green shows
// where it is keyed).
std::string writePicturePng(const Picture& picture, const std::string& pngPath);
std::string writeContactSheet(const DecodedSprite& sprite, const SequenceRecord* recolour, const std::string& pngPath);

}  // namespace content
