// The small steps every maker of objects shares: the sequence of an entry,
// a random spread, and a sound panned by where its object is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio_input/Sound.h"
#include "objects/GameObject.h"
#include "objects/Random.h"
#include "sprites/SpriteFrame.h"

// The first frame of sequence table entry n.
inline const SpriteFrame* entry(SequenceEntry n) { return sequenceTable[n].get(); }

// rand() % n + c as one draw.
inline float spread(int32_t n, int32_t c) { return float(varnak::rand() % n + c); }

// The screen x a sound is panned by: truncated toward zero. Held to +-1e9
// so that no position makes the conversion undefined; the pan is full left
// or full right long before that.
inline int soundX(float x) {
    if (std::isnan(x)) return 0;
    return int(std::clamp(x, -1.0e9f, 1.0e9f));
}

// Plays the effect panned by the source's x.
inline void playSoundFrom(SoundEffect effect, const GameObject& source) {
    playSoundAt(soundTable[effect], soundX(source.x));
}
