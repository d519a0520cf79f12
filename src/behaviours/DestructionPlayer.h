// What the end of a player-side object brings about: the ships' explosions,
// lost lives, new ships, continues and game over; the hits of the player's
// shots and missiles, the bomb's burst, the item carrier's drop, and the end
// of the game-over and continue banners.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// The destruction branch of an object of kind below 256, run once while it
// is in StateDying (banners raise StateDying themselves). A kind without a
// branch here does nothing.
void destroyPlayerSide(GameObject& object, uint16_t kind);
