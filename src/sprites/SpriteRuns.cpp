/*
 * Walks the run data once, tracking the row and column each run reaches, and answers with the
 * first breach.
 */
#include "sprites/SpriteRuns.h"

std::string checkRuns(uint32_t width, uint32_t height, const uint16_t* runs, uint32_t wordCount) {
    if (wordCount == 0) return {};
    if (width == 0 || height == 0) return "run data in a frame of size 0";
    uint32_t column = 0, row = 0, i = 0;
    auto where = [&] { return " (row " + std::to_string(row) + ", word " + std::to_string(i) + ")"; };
    while (i < wordCount) {
        if (i + 1 >= wordCount) return "run data end inside a run" + where();
        column += runs[i];
        bool rowEndedBySkip = false;
        if (column >= width) {
            column = 0;
            ++row;
            rowEndedBySkip = true;
        }
        const uint32_t n = runs[i + 1];
        if (n > 0) {
            // At width 4 the words 4, 0 end a blank row, while 4, 1 and a pixel are refused here.
            if (rowEndedBySkip) return "pixels follow a skip that ends the row" + where();
            if (row >= height) return "pixels below the last row" + where();
            if (column + n > width) return "a run crosses the row end" + where();
            // The check at the loop's top gives i + 2 <= wordCount, so this subtraction cannot
            // wrap below zero.
            if (n > wordCount - i - 2) return "a run's count passes the word count" + where();
        }
        column += n;
        i += 2 + n;
        if (column >= width) {
            column = 0;
            ++row;
        }
    }
    return {};
}
