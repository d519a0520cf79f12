// Nothing happens for the kinds below 256 until their handler is built.
#include "behaviours/DestructionPlayer.h"

void destroyPlayerSide(GameObject&, uint16_t) {}
