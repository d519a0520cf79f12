// The game as at process start, for everything that starts a game more than
// once in a process: tests, fuzzers and the content tool.
#pragma once

// One reset per subsystem, each beside the state it resets.
void resetGame();
