// The destruction of the player's side and the small things: ships, shots,
// the bomb, missiles, the item carrier and banners (kinds below 256).
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

void destroyPlayerSide(GameObject& object, uint16_t kind);
