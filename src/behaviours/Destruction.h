// The destruction handler: runs once for every object whose life ran out,
// in the frame it is dying, while it still has its last position and
// velocity. It scores the kill, then makes the death seen and heard and
// carries out its consequences: explosions, fragments and falling
// wreckage, the stage script's hold released, the boss fight ended.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// Only the low 16 bits of kind are compared; a kind with no branch does
// nothing. Kinds below 256 go to destroyPlayerSide.
void destroyObject(GameObject& object, uint16_t kind);

// The points for destroying an object of the kind; 0 for a kind that scores
// nothing.
int32_t pointsFor(uint16_t kind);
