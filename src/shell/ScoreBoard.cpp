#include "shell/ScoreBoard.h"

#include <ctime>

#include "platform/message.h"
#include "settings/GameFolders.h"

ScoreBoard scoreBoard;

void openScoreBoard(const std::string& file) {
    HighScoreLoad load = loadHighScoreFile(file);
    if (!load.message.empty()) platform::printMessage(load.message);
    scoreBoard.scores = std::move(load.scores);
    scoreBoard.file = file;
    scoreBoard.saves = load.writable;
}

void saveScoreBoard() {
    if (!scoreBoard.saves || scoreBoard.file.empty()) return;
    // The data folder may not exist yet: the table is its first file.
    makeFolderFor(scoreBoard.file);
    std::string error;
    if (!saveHighScoreFile(scoreBoard.file, scoreBoard.scores, error)) platform::printMessage(error);
}

std::string scoreBoardText() { return formatHighScores(scoreBoard.scores); }

void playAgainstScoreTables(std::string_view text) {
    std::string why;
    // A recording without tables (or with damaged ones) played against
    // empty ones, as it was made.
    if (text.empty() || !parseHighScores(text, scoreBoard.scores, why)) scoreBoard.scores = HighScores{};
    scoreBoard.saves = false;
}

void resetScoreBoard() { scoreBoard = ScoreBoard{}; }

std::string todaysDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "2000-01-01";
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
