// Which ship of a target list an enemy, bullet or missile aims at.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// selector < 0: the last ship of targetList, > 0: the first, 0: the nearest to from; null when none is left.
GameObject* chooseTarget(GameObject* targetList, int32_t selector, const GameObject& from);
