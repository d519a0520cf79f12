/*
 * Ranks scores, turns the two tables into text and back, and loads and saves them as one file.
 * Loading goes through a size check and parseHighScores, which accepts a text whole or leaves both
 * tables empty; saving writes what formatHighScores makes. Ranking relies on a table already
 * sorted best first, which insertHighScore keeps and the parser insists on. A caller must heed the
 * writable flag that loading gives back, since saveHighScoreFile does not know of it.
 */
#include "settings/HighScores.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FirstLine = "varnak high scores 1";
// A table file is a few hundred bytes; anything much bigger is no table.
constexpr size_t MaxFileBytes = 65536;

// The length is tested first so that the fixed positions below exist, and the digits before atoi
// reads them.
bool validDate(const std::string& d) {
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (d[i] < '0' || d[i] > '9') return false;
    const int month = std::atoi(d.substr(5, 2).c_str()), day = std::atoi(d.substr(8, 2).c_str());
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool validInitials(const std::string& s) {
    if (s.size() != 3) return false;
    for (char c : s)
        if (InitialCharacters.find(c) == std::string_view::npos) return false;
    return true;
}

// A whole decimal number in [low, high].
bool number(const std::string& word, long long low, long long high, int32_t& out) {
    // Ten digits are enough for 2147483647, and even 9999999999 fits a long long, so strtoll
    // cannot overflow before the range test. A sign is refused as a non-digit, and out keeps its
    // value on failure.
    if (word.empty() || word.size() > 10) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (v < low || v > high) return false;
    out = int32_t(v);
    return true;
}

}  // namespace

int highScoreRank(const HighScoreTable& table, int32_t score) {
    if (score <= 0) return -1;
    // Passing over equal scores puts a newcomer below them: 500 in a table of 900, 500, 100 gets
    // rank 2. In a full table with no lower score the count reaches 10, which is no place.
    int rank = 0;
    while (rank < int(table.size()) && table[size_t(rank)].score >= score) ++rank;
    return rank < HighScoreEntries ? rank : -1;
}

int insertHighScore(HighScoreTable& table, const HighScoreEntry& entry) {
    const int rank = highScoreRank(table, entry.score);
    if (rank < 0) return -1;
    // The rank is at most table.size(), so this can also append. A full table holds eleven entries
    // until the next line cuts the lowest.
    table.insert(table.begin() + rank, entry);
    if (table.size() > size_t(HighScoreEntries)) table.resize(HighScoreEntries);
    return rank;
}

std::string formatHighScores(const HighScores& scores) {
    std::string out(FirstLine);
    out += '\n';
    for (int t = 0; t < 2; ++t)
        for (const HighScoreEntry& e : scores.tables[size_t(t)])
            out += std::to_string(t + 1) + ' ' + std::to_string(e.score) + ' ' + std::to_string(e.ship) + ' ' +
                   e.date + ' ' + e.initials + '\n';
    return out;
}

bool parseHighScores(std::string_view text, HighScores& scores, std::string& why) {
    scores = HighScores{};
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    // Empties both tables again, so that entries read from earlier lines do not survive a bad
    // later one.
    auto fail = [&](const std::string& what) {
        why = "line " + std::to_string(lineNumber) + ": " + what;
        scores = HighScores{};
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != FirstLine) return fail("not a Varnak high-score table");
            continue;
        }
        if (line.empty()) continue;
        std::istringstream words(line);
        // Six slots for five fields: a sixth word makes n 6, and the line is refused instead of
        // its tail being ignored.
        std::string w[6];
        int n = 0;
        while (n < 6 && words >> w[n]) ++n;
        int32_t table = 0;
        HighScoreEntry e;
        if (n != 5 || !number(w[0], 1, 2, table) || !number(w[1], 1, INT32_MAX, e.score) ||
            !number(w[2], 0, 1, e.ship))
            return fail("not a table entry (table, score, ship, date, initials)");
        e.date = w[3];
        e.initials = w[4];
        if (!validDate(e.date)) return fail("the date " + e.date + " is not YYYY-MM-DD");
        if (!validInitials(e.initials)) return fail("the initials " + e.initials + " are not three of A-Z, 0-9, .");
        HighScoreTable& t = scores.tables[size_t(table - 1)];
        if (t.size() >= size_t(HighScoreEntries)) return fail("more than ten entries in one table");
        // Equal neighbours pass, as insertHighScore produces them. highScoreRank stops at the
        // first lower score, so an unsorted table would give wrong ranks.
        if (!t.empty() && t.back().score < e.score) return fail("the entries are not best first");
        t.push_back(e);
    }
    if (lineNumber == 0) {
        why = "empty";
        return false;
    }
    return true;
}

HighScoreLoad loadHighScoreFile(const std::string& path) {
    HighScoreLoad load;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec is looked at, since a missing file is no failure here and must leave
    // writable true.
    if (status.type() == fs::file_type::not_found) return load;
    std::vector<uint8_t> bytes;
    std::string why;
    const uintmax_t size = status.type() == fs::file_type::regular ? fs::file_size(path, ec) : 0;
    auto unreadable = [&](const std::string& reason) {
        load.writable = false;
        load.message = path + ": cannot read the high-score table (" + reason +
                       "); the scores of this session are not saved";
        return load;
    };
    if (ec) return unreadable(ec.message());
    if (status.type() != fs::file_type::regular) return unreadable("not a file");
    if (size > MaxFileBytes) {
        // Far too big to be a table: damaged, so kept aside below.
        why = std::to_string(size) + " bytes, larger than any table";
    } else if (!platform::readFile(path, bytes, why, MaxFileBytes)) {
        return unreadable(why);
    } else if (parseHighScores(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                               load.scores, why)) {
        return load;
    }
    // Damaged or foreign: kept aside under a name not yet taken, never
    // written over.
    std::string aside = path + ".bad";
    // symlink_status does not follow links, so a dangling link counts as taken too; rename could
    // otherwise replace it.
    auto taken = [&] { return fs::symlink_status(aside, ec).type() != fs::file_type::not_found; };
    // Tries .bad, then .bad-2 up to .bad-1000. taken() also changes ec, so the lines below set it
    // anew and only their outcome is judged.
    for (int i = 2; taken() && i <= 1000; ++i) aside = path + ".bad-" + std::to_string(i);
    if (taken()) ec = std::make_error_code(std::errc::file_exists);
    else fs::rename(path, aside, ec);
    if (ec) {
        load.writable = false;
        load.message = path + ": not a high-score table (" + why + "), and it cannot be kept aside as " + aside +
                       " (" + ec.message() + "); the scores of this session are not saved";
        return load;
    }
    load.message = path + ": not a high-score table (" + why + "); kept aside as " + aside +
                   ", and a new table starts";
    return load;
}

bool saveHighScoreFile(const std::string& path, const HighScores& scores, std::string& error) {
    if (!platform::writeFileAtomically(path, formatHighScores(scores))) {
        error = path + ": cannot write the high-score table";
        return false;
    }
    return true;
}
