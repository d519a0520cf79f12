// Contact sheets: every frame of a sprite image file on one PNG, decoded by
// the engine.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace content {

// sequenceFile may be empty; given, the sprite file is loaded through it by
// the engine's sequence loader, and the derived frames it builds are drawn
// in a second row per frame. A .bmp given as the sprite file is written as
// it stands (pure green shows where it is keyed). Returns an empty string
// on success, else the problem; what the loader reported goes to notes.
std::string writeContactSheet(const std::string& spriteFile, const std::string& sequenceFile,
                              const std::string& pngPath, std::vector<std::string>& notes);

std::string writePicturePng(const Picture& picture, const std::string& pngPath);
// Frames in 5-6-5; derived may be empty or hold one frame per frame.
std::string writeContactSheet(const std::vector<Frame16>& frames, const std::vector<Frame16>& derived,
                              const std::string& pngPath);

}  // namespace content
