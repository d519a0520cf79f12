#include "objects/PlayerShip.h"

// Stands in for the ship classes until they are merged: no ship is made.
GameObject* launchPlayerShip(PlayerProfile*, GameObject*) { return nullptr; }
