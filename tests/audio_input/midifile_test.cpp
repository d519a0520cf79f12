/*
 * Checks the duration measurement of MIDI files against byte strings built in memory, so no disk
 * or audio device is involved. One table holds well-formed pieces with lengths worked out by hand,
 * the other holds damaged ones that must be refused with a reason. The fixture builders assemble
 * chunks and events, and measure() passes the bytes on.
 */
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "platform/midifile.h"

using namespace fixtures;

namespace {

platform::MidiLength measure(const std::string& file) {
    // The size travels with the pointer because MIDI data contains zero bytes, so the end cannot
    // be found from the content.
    return platform::measureMidi(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

std::string note(uint32_t delta, uint32_t length) {
    // The note-off ends in a zero byte, so its string needs the explicit length 3; from a plain
    // literal it would lose that byte.
    return vlq(delta) + "\x90\x3C\x64" + vlq(length) + std::string("\x80\x3C\x00", 3);
}

}  // namespace

TEST(MidiLength, FollowsTheTempoMapToTheLastEvent) {
    // Running status: note-on then a data pair without a status byte.
    const std::string running = vlq(0) + "\x90\x3C\x64" + vlq(480) + std::string("\x3C\x00", 2);
    // At the default 500000 microseconds per quarter and 480 ticks per quarter, 960 ticks last 960
    // / 480 * 0.5 = 1.0 s. In the SMPTE division 0xE728 the high byte is -25 and the low byte 40,
    // giving 1000 ticks per second whatever the tempo, so 500 ticks last 0.5 s.
    const struct { const char* what; std::string file; double seconds; } cases[] = {
        {"default tempo", midiFile({note(0, 960) + endOfTrack(0)}), 1.0},
        {"short piece", shortPiece(), ShortPieceSeconds},
        {"slower tempo", midiFile({tempo(0, 1000000) + note(0, 480) + endOfTrack(0)}), 1.0},
        {"tempo change halfway",
         midiFile({tempo(0, 500000) + tempo(480, 250000) + endOfTrack(480)}), 0.5 + 0.25},
        {"end of track after a pause", midiFile({note(0, 480) + endOfTrack(480)}), 1.0},
        {"no end-of-track event", midiFile({note(0, 480)}), 0.5},
        {"running status", midiFile({running + endOfTrack(0)}), 0.5},
        {"format 1: tempo track and a longer note track",
         midiFile({tempo(0, 250000) + endOfTrack(0), note(0, 960) + endOfTrack(0)}, 480, 1), 0.5},
        {"SMPTE 25 fps, 40 ticks per frame", midiFile({note(0, 500) + endOfTrack(0)}, 0xE728), 0.5},
        {"sysex and meta text", midiFile({vlq(0) + "\xF0\x03\x7E\x7F\xF7" + vlq(0) + "\xFF\x01\x02hi" + note(0, 480) + endOfTrack(0)}), 0.5},
    };
    for (const auto& c : cases) {
        const platform::MidiLength m = measure(c.file);
        ASSERT_TRUE(m.ok) << c.what << ": " << m.error;
        EXPECT_NEAR(m.seconds, c.seconds, 1e-9) << c.what;
    }
}

TEST(MidiLength, RefusesMalformedFiles) {
    const std::string good = shortPiece();
    // The track header keeps its old length, which now promises five bytes more than the file
    // holds.
    std::string cutChunk = good.substr(0, good.size() - 5);
    std::string hugeChunk = good;
    // The header chunk takes 14 bytes and the track's tag 4, so this is the highest byte of the
    // big-endian track length.
    hugeChunk[14 + 4] = '\x7F';  // track length far past the end
    const struct { const char* what; std::string file; } cases[] = {
        {"empty", ""},
        {"not MIDI", "RIFF....WAVE"},
        {"header cut short", good.substr(0, 10)},
        {"no tracks", midiFile({})},
        {"format 3", midiFile({endOfTrack(0)}, 480, 3)},
        {"zero division", midiFile({endOfTrack(0)}, 0)},
        {"track cut short", cutChunk},
        {"track length past the end", hugeChunk},
        {"endless delta time", midiFile({std::string("\xFF\xFF\xFF\xFF\xFF", 5)})},
        {"data byte without status", midiFile({vlq(0) + std::string("\x3C\x40", 2) + endOfTrack(0)})},
        {"meta event past its track", midiFile({vlq(0) + "\xFF\x01\x7F" + "ab"})},
    };
    for (const auto& c : cases) {
        const platform::MidiLength m = measure(c.file);
        EXPECT_FALSE(m.ok) << c.what;
        EXPECT_FALSE(m.error.empty()) << c.what;
    }
}
