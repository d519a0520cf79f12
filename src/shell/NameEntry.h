// The name entry after a game: each player whose final score made the
// table of the game's kind (one or two players) picks three initials, the
// arcade way, with the keys or the pad, both players at once. Up and down
// turn the letter (held, they repeat), fire, Start, Enter or right takes it
// and moves on, dash or left goes back; the third letter ends that player's
// entry. After 30 seconds the initials stand as they are. Then the tables
// are saved and the title follows. With no score that made the table the
// scene hands on to the title at once.
#pragma once

#include <cstdint>

void nameEntryScene(int draw);

// Steps the entry waits before taking the initials as they stand.
constexpr int32_t NameEntrySteps = 30 * 60;
