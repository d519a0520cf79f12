// Sprite-info files: collision boxes per frame, and where each frame is
// pre-drawn inside a surface for the hardware drawing paths.
#pragma once

#include <cstdint>
#include <string_view>

#include "sprites/SpriteMessages.h"

constexpr const char* SpriteInfoMagic = "QXSpriteInfoFile1.0";

// The anchor flags of an anchor word ("center", "topleft", ...), or -1 for
// a word that is none of the seven.
int32_t anchorFlagsOf(std::string_view word);

// Both answer 1 when the file was applied, 0 when it cannot be opened, is
// not a sprite-info file, lacks its section marker or holds a value out of
// range; in those cases nothing changes and the reason goes to messages.
int loadCollideInfo(std::string_view path, int32_t sequenceIndex, int32_t anchorFlags,
                    LoadMessages* messages = nullptr);
// Creates the "newsurface" surfaces (textures in the Direct3D mode) through
// game.directDraw, in the layout of game.settings->is555.
int loadSurfaceInfo(std::string_view path, int32_t sequenceIndex, LoadMessages* messages = nullptr);
