// The high-score tables: ten entries for one-player games and ten for
// two-player games, each a score, the ship it was made with, the date and
// three initials; and their file, a text of its own in the player's data
// folder (settings/GameFolders.h).
//
// The file, one record a line:
//   varnak high scores 1
//   1 SCORE SHIP DATE INITIALS     (a one-player game's entry)
//   2 SCORE SHIP DATE INITIALS     (a two-player game's entry)
// SCORE 1 to 2147483647, SHIP 0 or 1, DATE YYYY-MM-DD, INITIALS three of
// A-Z, 0-9 and '.'; each table's entries best first, at most ten.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int HighScoreEntries = 10;
constexpr const char* HighScoreFileName = "highscores.txt";
// The characters initials are made of, in the order the name entry cycles
// through them.
constexpr std::string_view InitialCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.";

struct HighScoreEntry {
    int32_t score = 0;
    int32_t ship = 0;        // the character: 0 or 1
    std::string date;        // YYYY-MM-DD
    std::string initials;    // three characters of InitialCharacters
    bool operator==(const HighScoreEntry&) const = default;
};

// Best first; at most HighScoreEntries.
using HighScoreTable = std::vector<HighScoreEntry>;

struct HighScores {
    // 0: one-player games, 1: two-player games.
    std::array<HighScoreTable, 2> tables;
    bool operator==(const HighScores&) const = default;
};

// The place a score would take in table (0 = best), or -1 when it does not
// make the table. A score of 0 never does; an equal score goes below the
// ones already there.
int highScoreRank(const HighScoreTable& table, int32_t score);
// Puts entry in at its rank, dropping the eleventh; answers the rank or -1.
int insertHighScore(HighScoreTable& table, const HighScoreEntry& entry);

std::string formatHighScores(const HighScores& scores);
// False with the line and the reason in why when text is not such a file.
bool parseHighScores(std::string_view text, HighScores& scores, std::string& why);

// Reading the file. Missing: empty tables, nothing said. Damaged or
// foreign: renamed beside (FILE.bad, or FILE.bad-2, ... when that exists),
// empty tables, and one line in message naming both. Unreadable (a folder
// of that name, no permission): empty tables, one line in message, and
// writable false, so the file is never written over.
struct HighScoreLoad {
    HighScores scores;
    bool writable = true;
    std::string message;  // "" when nothing is worth saying
};
HighScoreLoad loadHighScoreFile(const std::string& path);
// Written atomically; false with one line naming the file in error.
bool saveHighScoreFile(const std::string& path, const HighScores& scores, std::string& error);
