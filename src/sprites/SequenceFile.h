// The sequence file: which sprite image files and bitmaps a stage loads,
// under which table index, which derived frames to build and which
// sprite-info files to apply.
#pragma once

#include <string_view>

#include "sprites/SpriteMessages.h"

constexpr const char* SequenceFileMagic = "QXLoadsequenceFile1.0";

// 1 when the file was opened and began with the magic and "#start", else 0.
// Records that cannot be applied (bad index, bad token, missing file) are
// reported to messages (standard error when null) and skipped; the rest of
// the file is still read. Uses game.settings->is555 and game.directDraw.
int loadSequenceFile(std::string_view path, LoadMessages* messages = nullptr);
