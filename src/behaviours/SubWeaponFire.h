// The players' sub-weapon: a salvo of homing missiles. The ship raises an
// event when its sub-weapon is due, and the dispatcher calls this with the
// ship.
#pragma once

#include "objects/GameObject.h"

// EventSubWeapon and EventBothWeapons: the sound of the ship's sub-weapon
// type (0, 2 or 3) and the missiles of that type at its level (0 to 4), into
// playerShotList, each chasing an enemy of its own random choice. Type 1, any other type, and any
// object but a player ship fire nothing and make no sound; a level outside 0
// to 4 makes the sound and fires nothing.
void fireSubWeapon(GameObject& ship);
