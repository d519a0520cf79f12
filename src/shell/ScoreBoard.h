// The high-score tables the game plays with: read from their file at
// start-up, written back after each name entry. A replay plays against the
// tables it was recorded with and writes nothing.
#pragma once

#include <string>
#include <string_view>

#include "settings/HighScores.h"

struct ScoreBoard {
    HighScores scores;
    std::string file;     // "" : nothing is saved
    bool saves = false;   // false while a replay or a demo plays, or when the file could not be read
};
extern ScoreBoard scoreBoard;

// Reads the tables from file (settings/HighScores.h says what happens to a
// damaged or unreadable one); the one line it has to say goes to stderr.
void openScoreBoard(const std::string& file);
// Writes the tables when the board saves; a failure is one line on stderr.
void saveScoreBoard();
// The tables as their file holds them (what a recording keeps).
std::string scoreBoardText();
// From now on the game plays against the tables of text and saves nothing
// (a replay being played).
void playAgainstScoreTables(std::string_view text);
// Empty tables, nothing saved: as at process start.
void resetScoreBoard();
// Today's date as the table stores it, YYYY-MM-DD.
std::string todaysDate();
