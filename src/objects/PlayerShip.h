// The player ships.
#pragma once

#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"

// A new ship for the profile's player, in list: PlayerShip1 (sequence 0) for
// character 0, PlayerShip2 (sequence 1) otherwise, both with the aura of
// sequence 3. Answers the ship, or null when none was made.
GameObject* launchPlayerShip(PlayerProfile* profile, GameObject* list);
