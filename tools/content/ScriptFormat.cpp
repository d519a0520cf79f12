/*
 * Turns a stage script's text into numbered records, then checks those records against ranges and
 * ordering rules, gathering the faults as messages. Both passes lean on one command table: reading
 * uses it to decide how many tokens a line must have, and the checks index arguments by position
 * on the strength of that. So readStageScript has to run first, and its records go on to
 * checkScriptRecords in file order. The checks walk the timeline once, carrying the latest time,
 * the Cruisers and Carriers still unheld, the boss and the ending from record to record.
 */
#include "ScriptFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ContentReader.h"
#include "stage/StageScript.h"

namespace content {

namespace {

// Where things must start to come into view: the screen is 640 wide, the
// ground strip covers everything below about y 340, and the game's random
// heights are 0-319 (0-249 for the Carrier).
constexpr int NearLeft = -160, NearRight = 799;
constexpr int HighestY = 319, HighestCarrierY = 249;
constexpr int CarrierFarRight = 960;  // it flies to x 300 from wherever it starts
constexpr int WeaverTopLimit = -20;   // its sprite is gone above this
constexpr int FastestGunboat = 6, FastestItemCarrier = 6;
// The scenery sets the game knows, and its longest fade.
constexpr int LastScenerySet = SceneryLastSet, LongestSceneryFade = SceneryLongestFade;

const std::vector<ScriptCommand>& commands() {
    // Built on the first call and not changed afterwards, so the pointers scriptCommand hands out
    // stay valid. The length of an argument list is the exact count readStageScript demands, and
    // its order is the one checkScriptRecords indexes by, so an edit here needs a matching edit in
    // that switch.
    static const std::vector<ScriptCommand> table = {
        {1, "Fighter", {"x", "y", "selector"}},
        {2, "Dart", {"y", "selector"}},
        {3, "Gunboat", {"y", "vx", "selector"}},
        {4, "Weaver", {"y", "wave"}},
        {5, "Cruiser", {"y", "selector"}},
        {6, "Sniper", {"y"}},
        {7, "Carrier", {"x", "y", "selector"}},
        {98, "Dropper", {"x"}},
        {99, "item carrier", {"y", "speed", "item"}},
        {100, "boss", {}},
        {200, "explosion", {"x", "y"}},
        {900, "ships leave", {}},
        {901, "both ship types", {}},
        {902, "stage end", {}},
        {999, "hold", {"hold"}},
        {1000, "music", {"name"}},
        {1001, "scenery", {"set", "steps"}},
    };
    return table;
}

// Joins the names with single spaces for a message: command 1 gives "x y selector".
std::string argumentList(const ScriptCommand& c) {
    std::string s;
    for (const char* a : c.arguments) s += (s.empty() ? "" : " ") + std::string(a);
    return s.empty() ? "no arguments" : s;
}

}  // namespace

const ScriptCommand* scriptCommand(int number) {
    for (const ScriptCommand& c : commands())
        if (c.number == number) return &c;
    return nullptr;
}

// For wave 4 the steps of the first half turn add up to about 101.8, so the result is 102; for
// wave 9 it is 204.
int weaverClimb(int wave) {
    // vy follows the direction table at heading (age mod 64) and speed
    // wave + 1: up for the first half of the turn, down for the second.
    const double pi = std::acos(-1.0);
    double y = 0, top = 0;
    for (int age = 1; age <= 64; ++age) {
        y -= (wave + 1) * std::sin(age * 2 * pi / 64);
        // Up is negative, so the smallest y reached is the top of the swing.
        top = std::min(top, y);
    }
    // Rounded up, so that the climb is not understated when a start height is tested against the
    // top limit.
    return int(std::ceil(-top));
}

ScriptReading readStageScript(const std::string& file, const std::string& text) {
    ScriptReading out;
    std::vector<std::vector<Token>> lines;
    for (const Token& t : tokenize(text)) {
        // A new group starts whenever the line number changes. Blank lines yield no tokens and so
        // no group, and since a token follows each new group at once, no group is empty and
        // tokens[0] below exists.
        if (lines.empty() || lines.back().back().line != t.line) lines.emplace_back();
        lines.back().push_back(t);
    }
    if (lines.empty()) {
        out.problems.push_back(file + ": holds no records (the stage would have no enemies and no end)");
        return out;
    }
    int number = 0;
    for (const std::vector<Token>& tokens : lines) {
        // Counts lines that are later rejected too, so the numbers of the kept records can have
        // gaps.
        ++number;
        const bool first = number == 1;
        const std::string at =
            file + ":" + std::to_string(tokens[0].line) + ": record " + std::to_string(number) + ": ";
        // On failure this has already reported the word and set stopped; the caller only has to
        // return, which keeps the records read so far.
        auto number_at = [&](size_t i, int& value) {
            if (parseInt(tokens[i].text, value)) return true;
            out.problems.push_back(at + "'" + tokens[i].text +
                                   "' is not a number: the game stops reading the script here");
            out.stopped = true;
            return false;
        };
        ScriptRecord r{number, tokens[0].line, 0, 0, {}, {}};
        size_t i = 0;
        // The first record has no time, so its command is token 0. In "240 1 700 160 -1" token 0
        // is the time, token 1 the command, and the arguments start at token 2.
        if (!first && !number_at(i++, r.time)) return out;
        if (i == tokens.size()) {
            out.problems.push_back(at + "a time without a command");
            continue;
        }
        if (!number_at(i++, r.command)) return out;
        const ScriptCommand* c = scriptCommand(r.command);
        if (!c) {
            out.problems.push_back(at + "unknown command " + std::to_string(r.command) +
                                   " (the game reads no arguments for it, so what follows is read as the next record)");
            continue;
        }
        // Compared before any argument is parsed, so a line of the wrong length is reported for
        // its length alone, and a word in it does not stop the reading.
        const size_t given = tokens.size() - i;
        if (given != c->arguments.size()) {
            out.problems.push_back(at + "command " + std::to_string(r.command) + " (" + c->what + ") takes " +
                                   std::to_string(c->arguments.size()) + " (" + argumentList(*c) + "), this line has " +
                                   std::to_string(given) +
                                   (given > c->arguments.size() ? ": the rest would be read as the next record"
                                                                : ": it would take the next record's numbers"));
            continue;
        }
        for (; i < tokens.size(); ++i) {
            // The music name stays text even if it looks like a number; arguments is left empty
            // for this command.
            if (r.command == 1000) {
                r.name = tokens[i].text;
                continue;
            }
            int v = 0;
            if (!number_at(i, v)) return out;
            r.arguments.push_back(v);
        }
        out.records.push_back(r);
    }
    return out;
}

// Indexes arguments without testing their count, so it may only be given records whose count
// matches the command table, as readStageScript ensures.
std::vector<std::string> checkScriptRecords(const std::string& file, const std::vector<ScriptRecord>& records) {
    std::vector<std::string> p;
    // The -1 values mean "not seen yet".
    int lastTime = 0, time900 = -1, bossTime = -1;
    bool ended = false, bossHeld = false;
    // Cruisers and Carriers spawned at a time that has not been held yet.
    int pendingCounted = 0, pendingTime = -1;
    std::string pendingAt;
    std::string bossAt;
    // Runs when time moves on and once more at the end. Resetting the count makes a forgotten hold
    // show up once, not at every later record.
    auto closePending = [&]() {
        if (pendingCounted > 0)
            p.push_back(pendingAt + "Cruiser or Carrier outside a hold phase (follow it at the same time with 999 1)");
        pendingCounted = 0;
    };
    // An empty bossAt marks the boss as dealt with, so the message comes once; bossTime stays set
    // because the Cruiser and Carrier rule still needs it.
    auto closeBoss = [&]() {
        if (bossTime >= 0 && !bossHeld && !bossAt.empty())
            p.push_back(bossAt +
                        "boss without a hold at the same time (999 1): the records after it run while it fights");
        bossAt.clear();
    };
    for (const ScriptRecord& r : records) {
        const std::string at = file + ":" + std::to_string(r.line) + ": record " + std::to_string(r.number) + ": ";
        auto problem = [&](const std::string& text) { p.push_back(at + text); };
        const std::vector<int>& a = r.arguments;
        if (r.number > 1) {
            if (r.time < lastTime)
                problem("time " + std::to_string(r.time) + " is earlier than the record before (" +
                        std::to_string(lastTime) + ")");
            else if (r.time < 0) problem("negative time " + std::to_string(r.time));
            // Keeps the greatest time so far, so one early record does not lower the bar: after
            // 100 and 50, a record at 60 is reported as well.
            lastTime = std::max(lastTime, r.time);
        }
        // A hold counts only at the very time of its spawn. With a Cruiser and 999 1 both at 3060,
        // the hold clears the count and the next record at 3100 finds nothing pending.
        if (r.time != pendingTime) closePending();
        if (bossTime >= 0 && r.time != bossTime) closeBoss();
        auto y = [&](int value, int highest) {
            if (value < 0 || value > highest)
                problem("y " + std::to_string(value) + " outside 0 to " + std::to_string(highest) +
                        (value < 0 ? " (above the screen; 0 means random)"
                                   : " (the ground hides what flies lower; 0 means random)"));
        };
        auto x = [&](int value, int lowest, int highest, const char* hint) {
            if (value < lowest || value > highest)
                problem("x " + std::to_string(value) + " outside " + std::to_string(lowest) + " to " +
                        std::to_string(highest) + ": it never comes into view" + hint);
        };
        // Only 0 is refused; other values pass.
        auto selector = [&](int s) {
            if (s == 0) problem("selector 0 has no fixed meaning; use -1 (the last ship) or 1 (the first)");
        };
        switch (r.command) {
        case 1:
            x(a[0], NearLeft, NearRight, " (700 enters from the right, -60 from the left)");
            y(a[1], HighestY);
            selector(a[2]);
            break;
        case 2:
            y(a[0], HighestY);
            selector(a[1]);
            break;
        case 3:
            y(a[0], HighestY);
            // Tested apart from the speed limit, since 0 would pass that one. The sign only gives
            // the direction, hence the absolute value.
            if (a[1] == 0) problem("Gunboat with vx 0 parks forever at x 60");
            else if (std::abs(a[1]) > FastestGunboat)
                problem("Gunboat vx " + std::to_string(a[1]) + " crosses the screen too fast to fight; use 1 to " +
                        std::to_string(FastestGunboat) + " either way");
            selector(a[2]);
            break;
        case 4:
            y(a[0], HighestY);
            if (a[1] < 0 || a[1] > 9) problem("Weaver wave " + std::to_string(a[1]) + " outside 0 to 9");
            else if (a[0] > 0 && a[0] - weaverClimb(a[1]) < WeaverTopLimit)
                problem("Weaver at y " + std::to_string(a[0]) + " with wave " + std::to_string(a[1]) + " climbs to y " +
                        std::to_string(a[0] - weaverClimb(a[1])) + ", off the top of the screen; start it at y " +
                        std::to_string(WeaverTopLimit + weaverClimb(a[1])) + " or greater");
            break;
        case 5:
        case 7:
            if (bossTime >= 0) problem("Cruiser or Carrier after the boss: its death would end the boss hold");
            if (r.command == 5) {
                y(a[0], HighestY);
                selector(a[1]);
            } else {
                // The right limit is wider than a Fighter's: x 800 is fine here but would fail
                // against NearRight.
                x(a[0], NearLeft, CarrierFarRight, " (use about 800)");
                y(a[1], HighestCarrierY);
                selector(a[2]);
            }
            // The message points at the first of a group spawned at one time; the count grows for
            // each, so two of them allow a hold of up to 2.
            if (pendingCounted == 0) pendingAt = at;
            ++pendingCounted;
            pendingTime = r.time;
            break;
        case 6: y(a[0], HighestY); break;
        case 98: x(a[0], 0, 639, " (it falls straight down from the top)"); break;
        case 99:
            y(a[0], HighestY);
            if (a[1] < 1) problem("item carrier speed " + std::to_string(a[1]) + " never leaves; use 1 or more");
            else if (a[1] > FastestItemCarrier)
                problem("item carrier speed " + std::to_string(a[1]) + " leaves before it can be shot; use 1 to " +
                        std::to_string(FastestItemCarrier));
            if (a[2] < 0 || a[2] > 10) problem("item " + std::to_string(a[2]) + " outside 0 to 10 creates nothing");
            break;
        case 100:
            if (bossTime >= 0) problem("a second boss");
            bossTime = r.time;
            bossAt = at;
            break;
        case 200:
            x(a[0], 0, 639, "");
            if (a[1] < 0 || a[1] > 399) problem("y " + std::to_string(a[1]) + " outside 0 to 399: it is not seen");
            break;
        case 900: time900 = r.time; break;
        case 901: problem("command 901 is for debugging only"); break;
        case 902:
            ended = true;
            // The gap is measured from the latest 900: 16080 to 16320 is 240 steps, which passes,
            // while 129 would not.
            if (time900 < 0) problem("902 without 900 before it");
            else if (r.time - time900 < 130) problem("902 less than 130 steps after 900: the ships cannot leave");
            break;
        case 999:
            if (a[0] < 0) problem("negative hold");
            if (a[0] > 0) {
                // A count left from another time must not satisfy this hold. A boss at the same
                // time is enough by itself, and then the hold is not compared with the count.
                const int counted = r.time == pendingTime ? pendingCounted : 0;
                const bool boss = r.time == bossTime;
                if (boss) bossHeld = true;
                if (counted == 0 && !boss)
                    problem("hold " + std::to_string(a[0]) +
                            " with no Cruiser, Carrier or boss spawned at the same time: it never releases");
                else if (!boss && a[0] > counted)
                    problem("hold " + std::to_string(a[0]) + " exceeds the " + std::to_string(counted) +
                            " Cruisers and Carriers that can release it");
                pendingCounted = 0;
            }
            break;
        case 1000:
            if (r.name.size() > 59) problem("music name longer than 59 characters: the game refuses it");
            break;
        case 1001:
            if (a[0] < 0 || a[0] > LastScenerySet)
                problem("scenery set " + std::to_string(a[0]) + " outside 0 to " + std::to_string(LastScenerySet) +
                        ": the scenery stays");
            if (a[1] < 1 || a[1] > LongestSceneryFade)
                problem("scenery fade of " + std::to_string(a[1]) + " steps outside 1 to " +
                        std::to_string(LongestSceneryFade) + " (60 to 120 reads as a fade, 1 as a cut)");
            break;
        default: break;
        }
        // Goes by the record's number, not its place in the list, so if line one was rejected
        // while reading, the next record is not blamed for lacking the music.
        if (r.number == 1 && r.command != 1000) problem("the first record should choose the music (1000 name)");
    }
    // The last spawn and the boss may have no later record to trigger these checks, so they are
    // made once more here.
    closePending();
    closeBoss();
    // With no records there is no last line to point at, and back() would be invalid.
    if (!ended && !records.empty())
        p.push_back(file + ":" + std::to_string(records.back().line) + ": the stage never ends (no 902)");
    return p;
}

}  // namespace content
