// The alpha blend of sprite pixels over destination pixels at a level of
// 0..32, and the brightness scaling of a row. The cross-fade and the fades
// run whole rows through these; the alpha blitters run pieces of runs.
#pragma once

#include <cstdint>

// dst[i] = floor(dst_ch * (32 - level) / 32) + floor(src_ch * level / 32) per
// channel; level > 32 copies src, level <= 0 leaves dst.
void blendRowAlpha(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555);

// dst[i] = src[i] with every channel floor(ch * level / 32); level above 32
// copies, level 0 or below gives black. dst may equal src.
void scaleRowBrightness(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555);

// The two-pixels-per-word forms alone, without the vector path: the
// reference the vector path must match bit for bit.
void blendRowAlphaPairs(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555);
void scaleRowBrightnessPairs(uint16_t* dst, const uint16_t* src, int32_t count, int32_t level, bool is555);
