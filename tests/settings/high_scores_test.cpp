// The high-score tables: where a score goes, what the file holds, and what
// is no table.
#include "settings/HighScores.h"

#include <gtest/gtest.h>

namespace {

// Keeps the scores in the order given and sorts nothing, so a caller lists them best first. Every
// entry gets the initials AAA, which lets a test tell an inserted NEW from what was there.
HighScoreTable tableOf(std::initializer_list<int32_t> scores) {
    HighScoreTable t;
    for (int32_t s : scores) t.push_back({s, 0, "2027-01-02", "AAA"});
    return t;
}

TEST(HighScores, AScoreTakesItsPlaceBelowEqualOnesAndTheEleventhDrops) {
    // Ten entries, with 500 at indexes 4 and 5. A further 500 goes below both, at 6; 101 beats
    // only the last and takes 9; 100 ties with the last, would come eleventh and gets -1.
    const HighScoreTable full = tableOf({900, 800, 700, 600, 500, 500, 400, 300, 200, 100});
    const struct {
        HighScoreTable table;
        int32_t score;
        int rank;
    } cases[] = {
        {{}, 1, 0},  {{}, 0, -1}, {{}, -5, -1}, {full, 1000, 0}, {full, 500, 6},
        {full, 101, 9}, {full, 100, -1}, {full, 50, -1}, {tableOf({300}), 300, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(highScoreRank(c.table, c.score), c.rank);
        // The insertion works on a copy and must report the same rank as the question before it. A
        // refused score returns -1, and then there is no index to look at.
        HighScoreTable t = c.table;
        EXPECT_EQ(insertHighScore(t, {c.score, 1, "2027-01-02", "NEW"}), c.rank);
        EXPECT_LE(t.size(), size_t(HighScoreEntries));
        if (c.rank >= 0) {
            EXPECT_EQ(t[size_t(c.rank)].initials, "NEW");
        }
    }
}

TEST(HighScores, TheFileReadsBackAndWhatIsNoTableIsNamedByLine) {
    HighScores scores;
    scores.tables[0] = {{123400, 1, "2027-01-02", "AB."}, {500, 0, "2026-12-31", "Z9Z"}};
    scores.tables[1] = {{2147483647, 0, "2027-01-01", "..."}};
    const std::string text = formatHighScores(scores);
    // The number that opens each line is the table's index plus one; score, ship, date and
    // initials follow.
    EXPECT_EQ(text, "varnak high scores 1\n1 123400 1 2027-01-02 AB.\n1 500 0 2026-12-31 Z9Z\n"
                    "2 2147483647 0 2027-01-01 ...\n");
    HighScores back;
    std::string why;
    ASSERT_TRUE(parseHighScores(text, back, why)) << why;
    EXPECT_EQ(back, scores);
    // The variable still holds the entries of the parse before, so a bare first line must empty
    // both tables.
    ASSERT_TRUE(parseHighScores("varnak high scores 1\n", back, why)) << why;
    EXPECT_EQ(back, HighScores{});

    const std::string first = "varnak high scores 1\n";
    std::string eleven = first;
    for (int i = 0; i < 11; ++i) eleven += "1 100 0 2027-01-02 AAA\n";
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } bad[] = {
        {"empty", "", "empty"},
        {"another file", "[settings]\n", "line 1: not a Varnak"},
        {"a later version", "varnak high scores 2\n", "line 1: not a Varnak"},
        {"table 3", first + "3 100 0 2027-01-02 AAA\n", "line 2: not a table entry"},
        {"ship 2", first + "1 100 2 2027-01-02 AAA\n", "line 2: not a table entry"},
        {"score 0", first + "1 0 0 2027-01-02 AAA\n", "line 2: not a table entry"},
        {"a score past 32 bits", first + "1 2147483648 0 2027-01-02 AAA\n", "line 2: not a table entry"},
        {"a sixth word", first + "1 100 0 2027-01-02 AAA x\n", "line 2: not a table entry"},
        {"month 13", first + "1 100 0 2027-13-02 AAA\n", "line 2: the date"},
        {"lower-case initials", first + "1 100 0 2027-01-02 abc\n", "line 2: the initials"},
        {"four initials", first + "1 100 0 2027-01-02 ABCD\n", "line 2: the initials"},
        {"worse first", first + "1 100 0 2027-01-02 AAA\n1 200 0 2027-01-02 AAA\n", "line 3: the entries are not"},
        {"eleven entries", eleven, "line 12: more than ten"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        HighScores s;
        // Starts with an entry in place, so a failed parse has to clear the result and not merely
        // leave it untouched.
        s.tables[0] = tableOf({5});
        EXPECT_FALSE(parseHighScores(c.text, s, why));
        // Searching backwards from position 0 can match only at the start, so the case gives just
        // the beginning of the message.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(s, HighScores{}) << "nothing half read";
    }
}

}  // namespace
