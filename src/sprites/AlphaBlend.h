// The alpha blend of sprite pixels over destination pixels at a level of
// 0..32, two pixels per 32-bit word. The cross-fade blends whole rows with it.
#pragma once

#include <cstdint>

// dst[i] = floor(dst_ch * (32 - level) / 32) + floor(src_ch * level / 32) per
// channel; level > 32 copies src, level <= 0 leaves dst.
void blendRowAlpha(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555);
