// The players' main-weapon volleys and the charged burst: the ship raises
// an event, and the dispatcher calls these with the ship. Each plays the
// weapon's sound and creates the shots of the ship's weapon and power level
// with their muzzle flashes.
#pragma once

#include "objects/GameObject.h"

// EventMainWeapon and EventBothWeapons: the volley of the ship's main
// weapon (0 rapid fire, 1 spread, 2 laser) at its power level, shots into
// playerShotList, flashes into frontEffectList. Anything but a player ship with one of the three
// weapons fires nothing and makes no sound.
void fireMainWeapon(GameObject& ship);

// EventChargedShot: one burst shot ahead of the ship and its blast, the
// same for both ships.
void fireChargedBurst(GameObject& ship);
