// The generated effects and pieces measured as a listener would judge them:
// lengths, headroom and clean ends; explosions that grow with what blew
// up; groups matched in loudness; music that loops on a bar line and
// breathes (dynamics, fills, a second voice).
#include "Builder.h"
#include "SoundFigures.h"

#include <gtest/gtest.h>

#include "platform/midifile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace content;

namespace {

const std::vector<std::vector<int16_t>>& effects() {
    static const std::vector<std::vector<int16_t>> fx = soundEffects();
    return fx;
}

SoundFigures figures(int effect) { return measureSound(effects()[size_t(effect)], SoundRate); }

}  // namespace

TEST(SoundEffects, FitTheirLengthsWithHeadroomAndCleanEnds) {
    // the longest each may be: a restart must not chop it
    const int maxMs[20] = {120, 400, 700, 1500, 1000, 60, 45, 250, 400, 100, 400, 200, 180, 60, 60, 120, 250, 500, 400, 250};
    ASSERT_EQ(effects().size(), 20u);
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE("effect " + std::to_string(n));
        const SoundFigures f = figures(n);
        EXPECT_LE(f.seconds * 1000, maxMs[n]);
        EXPECT_LE(f.peakDb, -1.0);
        EXPECT_EQ(f.clipped, 0);
        const std::vector<int16_t>& s = effects()[size_t(n)];
        EXPECT_LT(std::abs(s.front()), 300) << "starts with a click";
        EXPECT_LT(std::abs(s.back()), 300) << "ends with a click";
    }
}

// Small pop, medium, large, huge: each longer, louder and darker than the
// one before, each with a thump under it; the player's loss is as heavy
// as the huge one.
TEST(SoundEffects, ExplosionsGrowWithTheEnemy) {
    const int family[] = {7, 1, 2, 3};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("effect " + std::to_string(family[i]));
        const SoundFigures f = figures(family[i]);
        EXPECT_GT(f.lowShare, 0.25) << "no thump";
        if (i == 0) continue;
        const SoundFigures smaller = figures(family[i - 1]);
        EXPECT_GT(f.seconds, smaller.seconds * 1.3);
        EXPECT_GE(f.loudestDb, smaller.loudestDb + 1);
        EXPECT_LT(f.centroidHz, smaller.centroidHz);
    }
    EXPECT_NEAR(figures(4).loudestDb, figures(3).loudestDb, 2.0);
}

TEST(SoundEffects, GroupsMatchInLoudness) {
    const std::map<std::string, std::vector<int>> groups = {
        {"weapons", {5, 6, 11, 12, 16, 19}}, {"hits", {13, 14, 15}}, {"cues", {0, 8, 10, 17, 18}}};
    for (const auto& [name, members] : groups) {
        double low = 0, high = -200;
        for (int n : members) {
            low = std::min(low, figures(n).loudestDb);
            high = std::max(high, figures(n).loudestDb);
        }
        EXPECT_LE(high - low, 3.0) << name;
    }
}

namespace {

struct Note {
    int tick, channel, key, velocity;
};

struct Song {
    int ppq = 0, endTick = 0;
    std::vector<Note> notes;
    int openNotes = 0;  // note-ons never switched off
};

uint32_t readVlq(const Bytes& b, size_t& at) {
    uint32_t v = 0;
    while (at < b.size()) {
        const uint8_t c = uint8_t(b[at++]);
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) break;
    }
    return v;
}

// Enough of a MIDI reader for what the generator writes.
Song readSong(const Bytes& b) {
    Song song;
    song.ppq = uint8_t(b[12]) << 8 | uint8_t(b[13]);
    const int tracks = uint8_t(b[10]) << 8 | uint8_t(b[11]);
    size_t at = 14;
    for (int t = 0; t < tracks; ++t) {
        const size_t size = size_t(uint8_t(b[at + 4])) << 24 | size_t(uint8_t(b[at + 5])) << 16 |
                            size_t(uint8_t(b[at + 6])) << 8 | uint8_t(b[at + 7]);
        size_t p = at + 8;
        const size_t end = p + size;
        int tick = 0;
        uint8_t status = 0;
        std::map<std::pair<int, int>, int> sounding;
        while (p < end) {
            tick += int(readVlq(b, p));
            if (uint8_t(b[p]) == 0xFF) {
                p += 2;
                p += readVlq(b, p);
                continue;
            }
            if (uint8_t(b[p]) & 0x80) status = uint8_t(b[p++]);
            const int kind = status & 0xF0, channel = status & 0x0F;
            if (kind == 0xC0 || kind == 0xD0) {
                p += 1;
                continue;
            }
            const int key = uint8_t(b[p]), velocity = uint8_t(b[p + 1]);
            p += 2;
            if (kind == 0x90 && velocity > 0) {
                song.notes.push_back({tick, channel, key, velocity});
                ++sounding[{channel, key}];
            } else if (kind == 0x80 || kind == 0x90) {
                --sounding[{channel, key}];
            }
        }
        for (const auto& [note, count] : sounding) song.openNotes += std::max(count, 0);
        song.endTick = std::max(song.endTick, tick);
        at = end;
    }
    return song;
}

const std::vector<std::pair<std::string, Bytes>>& pieces() {
    static const std::vector<std::pair<std::string, Bytes>> all = {
        {"stage", stageMusic()}, {"boss", bossMusic()}, {"ending", endingMusic()}};
    return all;
}

}  // namespace

// Every piece loops: it ends on a bar line where the game's own measure of
// its length ends, nothing starts at the loop point or is left sounding,
// and it plays right up to its end.
TEST(Music, EachPieceEndsOnABarLineAndPlaysToIt) {
    for (const auto& [name, bytes] : pieces()) {
        SCOPED_TRACE(name);
        const Song song = readSong(bytes);
        const int bar = song.ppq * 4;
        EXPECT_EQ(song.endTick % bar, 0);
        const platform::MidiLength length = platform::measureMidi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(length.ok) << length.error;
        EXPECT_EQ(int(length.lastTick), song.endTick);
        EXPECT_GE(length.seconds, 45.0);
        EXPECT_EQ(song.openNotes, 0);
        bool firstBar = false, lastBar = false;
        for (const Note& n : song.notes) {
            EXPECT_LT(n.tick, song.endTick);
            firstBar = firstBar || n.tick < bar;
            lastBar = lastBar || n.tick >= song.endTick - bar;
        }
        EXPECT_TRUE(firstBar && lastBar);
    }
}

// The stage piece lasts as long as the stage's four parts (4:24 of clock,
// more with the held fights) before it repeats, the boss piece two minutes:
// by the game's own measure of a piece's length, which is where it loops.
TEST(Music, TheStageAndBossPiecesLastTheirFights) {
    const std::pair<Bytes, double> longest[] = {{stageMusic(), 4.5 * 60}, {bossMusic(), 2 * 60}};
    for (const auto& [bytes, seconds] : longest) {
        const platform::MidiLength length = platform::measureMidi(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(length.ok) << length.error;
        EXPECT_GE(length.seconds, seconds);
    }
}

// The lead rises and falls (its loudest and quietest bars far apart), a
// second voice sings against it, and the drums change with the sections:
// grooves and fills, not one bar over and over.
TEST(Music, PiecesHaveDynamicsCounterMelodyAndFills) {
    for (const auto& [name, bytes] : pieces()) {
        SCOPED_TRACE(name);
        const Song song = readSong(bytes);
        const int bar = song.ppq * 4;
        std::map<int, std::pair<int, int>> leadByBar;  // velocity sum, count
        std::map<int, std::multiset<std::pair<int, int>>> drumBars;
        int counterNotes = 0;
        for (const Note& n : song.notes) {
            if (n.channel == 0) {
                leadByBar[n.tick / bar].first += n.velocity;
                ++leadByBar[n.tick / bar].second;
            }
            if (n.channel == 4) ++counterNotes;
            if (n.channel == 9) drumBars[n.tick / bar].insert({n.tick % bar, n.key});
        }
        double quietest = 127, loudest = 0;
        for (const auto& [b, sum] : leadByBar) {
            const double mean = double(sum.first) / sum.second;
            quietest = std::min(quietest, mean);
            loudest = std::max(loudest, mean);
        }
        EXPECT_GE(loudest - quietest, 15);
        EXPECT_GT(counterNotes, song.endTick / bar);
        std::set<std::multiset<std::pair<int, int>>> patterns;
        for (const auto& [b, hits] : drumBars) patterns.insert(hits);
        EXPECT_GE(patterns.size(), 6u);
    }
}
