// How enemies and their missiles pick the ship they aim at, whether they
// have reached a point, and the velocity tables read by flat index.
#pragma once

#include <cstdint>

#include "objects/GameObject.h"

// A ship of targetList for an object at from: a negative selector takes the
// last, a positive one the first, 0 the nearest (squared distance; the
// earlier one on a tie). Ships that are dying or being removed are passed
// over, since a dying ship stays linked for one step after its successor
// joins the list. Null when no ship qualifies or there is no list.
GameObject* chooseTarget(GameObject* targetList, int32_t selector, const GameObject& from);

// True when the target no longer counts: dying, being removed, or a list
// head. A deleted target reads as null through its ObjectRef.
bool targetGone(const GameObject& target);

// True when the object's position, truncated to whole pixels, lies within
// dx of px and dy of py (a negative reach accepts any value on that axis).
bool isNear(const GameObject& object, int32_t px, int32_t py, int32_t dx, int32_t dy);

// The entries of directionVx and directionVy at one flat index (direction
// × 10 + speed index), so that an index of 10 or more in the speed column
// reads the next direction. An index outside the tables wraps round them,
// so an unchecked script value cannot read beyond them.
float tableVx(int32_t flatIndex);
float tableVy(int32_t flatIndex);

// A position as a whole number of pixels, truncated toward zero and held
// to the integer range (a runaway value cannot make it undefined).
int32_t wholePixels(float value);
