// The screen-blend lookup tables, indexed [destination][sprite] channel.
#pragma once

#include <cstdint>

extern uint16_t screenTable5[32][32];
extern uint16_t screenTable6[64][64];

void buildScreenTables();
