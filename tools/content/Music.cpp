// The three pieces, composed in code as Standard MIDI Files: chord
// progressions with bass, drums, pads and a motif-built melody. Each piece
// ends exactly on a bar line so the loop restarts without a gap.
#include "Builder.h"

#include <algorithm>
#include <array>

namespace content {

namespace {

constexpr int Ppq = 480;
constexpr int Bar = Ppq * 4;
constexpr int Eighth = Ppq / 2;
constexpr int Sixteenth = Ppq / 4;

struct Event {
    int tick;
    int order;  // note-offs before note-ons on the same tick
    std::vector<uint8_t> bytes;
};

class Track {
public:
    void note(int channel, int tick, int length, int key, int velocity) {
        if (key < 0 || key > 127) return;
        events_.push_back({tick, 1, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}});
        events_.push_back({tick + length, 0, {uint8_t(0x80 | channel), uint8_t(key), 0}});
    }
    void program(int channel, int tick, int program) { events_.push_back({tick, 0, {uint8_t(0xC0 | channel), uint8_t(program)}}); }
    void control(int channel, int tick, int number, int value) {
        events_.push_back({tick, 0, {uint8_t(0xB0 | channel), uint8_t(number), uint8_t(value)}});
    }
    void tempo(int tick, int bpm) {
        const uint32_t us = uint32_t(60000000 / bpm);
        events_.push_back({tick, 0, {0xFF, 0x51, 3, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}});
    }
    void name(const std::string& text) {
        std::vector<uint8_t> b = {0xFF, 0x03, uint8_t(text.size())};
        b.insert(b.end(), text.begin(), text.end());
        events_.push_back({0, 0, b});
    }

    Bytes encode(int endTick) const {
        std::vector<Event> sorted = events_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
        ByteWriter body;
        int last = 0;
        auto delta = [&](int tick) {
            uint32_t d = uint32_t(tick - last);
            last = tick;
            uint8_t buf[5];
            int n = 0;
            buf[n++] = uint8_t(d & 0x7F);
            while ((d >>= 7) != 0) buf[n++] = uint8_t(0x80 | (d & 0x7F));
            while (n > 0) body.u8(buf[--n]);
        };
        for (const Event& e : sorted) {
            delta(std::min(e.tick, endTick));
            for (uint8_t b : e.bytes) body.u8(b);
        }
        delta(endTick);
        body.u8(0xFF);
        body.u8(0x2F);
        body.u8(0);
        ByteWriter chunk;
        chunk.text("MTrk");
        chunk.u32be(uint32_t(body.bytes().size()));
        chunk.text(body.bytes());
        return chunk.bytes();
    }

private:
    std::vector<Event> events_;
};

Bytes smf(const std::vector<Track>& tracks, int endTick) {
    ByteWriter w;
    w.text("MThd");
    w.u32be(6);
    w.u16be(1);
    w.u16be(uint32_t(tracks.size()));
    w.u16be(Ppq);
    for (const Track& t : tracks) w.text(t.encode(endTick));
    return w.bytes();
}

// A chord: root as a MIDI key and its quality.
struct Chord {
    int root;
    bool minor;
    std::array<int, 3> tones() const { return {root, root + (minor ? 3 : 4), root + 7}; }
};

enum Drum { Kick = 36, Snare = 38, ClosedHat = 42, OpenHat = 46, Crash = 49, Ride = 51, TomLow = 45, TomHigh = 50 };

struct Style {
    int bpm;
    int leadProgram, bassProgram, padProgram, rhythmProgram;
    bool driving;  // eighth-note bass and a rock beat, or a calm groove
};

// Melody motifs: (start in sixteenths, length in sixteenths, chord-tone step).
using Motif = std::vector<std::array<int, 3>>;

const Motif MotifA = {{0, 3, 2}, {3, 3, 1}, {6, 2, 0}, {8, 4, 1}, {12, 2, 2}, {14, 2, 3}};
const Motif MotifB = {{0, 2, 0}, {2, 2, 1}, {4, 4, 2}, {8, 2, 3}, {10, 2, 2}, {12, 4, 1}};
const Motif MotifC = {{0, 6, 3}, {6, 2, 2}, {8, 6, 1}, {14, 2, 0}};
const Motif Cadence = {{0, 12, 0}, {12, 4, -1}};

// Maps a step to a chord tone an octave or two up (negative: scale step below).
int melodyKey(const Chord& c, int step, int octave) {
    const auto t = c.tones();
    if (step < 0) return c.root + 12 * octave - 2;
    return t[size_t(step % 3)] + 12 * (octave + step / 3);
}

Bytes compose(const std::string& title, const Style& st, const std::vector<Chord>& chords,
              const std::vector<int>& sectionMotifs) {
    std::vector<Track> tracks(6);
    tracks[0].name(title);
    tracks[0].tempo(0, st.bpm);
    const int lead = 0, bass = 1, pad = 2, rhythm = 3;
    tracks[1].program(lead, 0, st.leadProgram);
    tracks[2].program(bass, 0, st.bassProgram);
    tracks[3].program(pad, 0, st.padProgram);
    tracks[4].program(rhythm, 0, st.rhythmProgram);
    // mix: lead on top, the distorted rhythm well under it
    const int volume[4] = {96, 92, 64, 60};
    for (int ch : {lead, bass, pad, rhythm}) tracks[size_t(ch + 1)].control(ch, 0, 7, volume[ch]);
    tracks[5].control(9, 0, 7, 90);
    tracks[1].control(lead, 0, 91, 50);
    tracks[3].control(pad, 0, 91, 70);

    const Motif* motifs[4] = {&MotifA, &MotifB, &MotifC, &Cadence};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const int t0 = int(bar) * Bar;
        const int phraseBar = int(bar % 4);
        const int section = sectionMotifs[(bar / 8) % sectionMotifs.size()];
        // melody: two motif bars, a variation, then a cadence bar
        const Motif& m = phraseBar == 3 ? Cadence : *motifs[(section + phraseBar) % 3];
        const int lift = phraseBar == 2 ? 1 : 0;
        for (const auto& [start, len, step] : m)
            tracks[1].note(lead, t0 + start * Sixteenth, len * Sixteenth - 20, melodyKey(c, step + lift, 1), 84 + (start == 0 ? 10 : 0));
        // pad: the chord held across the bar
        for (int k : c.tones()) tracks[3].note(pad, t0, Bar - 10, k + 12, 62);
        // bass
        if (st.driving) {
            for (int e = 0; e < 8; ++e) {
                const int key = c.root - 12 + ((e == 3 || e == 7) ? 12 : 0);
                tracks[2].note(bass, t0 + e * Eighth, Eighth - 30, key, e % 2 ? 80 : 96);
            }
        } else {
            tracks[2].note(bass, t0, Ppq * 2 - 40, c.root - 12, 100);
            tracks[2].note(bass, t0 + Ppq * 2, Ppq - 40, c.root - 5, 90);
            tracks[2].note(bass, t0 + Ppq * 3, Ppq - 40, c.root - 12, 90);
        }
        // rhythm: power-chord stabs, or gentle broken chords
        if (st.driving) {
            for (int hit : {0, 3, 6, 10, 12}) {
                tracks[4].note(rhythm, t0 + hit * Sixteenth, Sixteenth * 2 - 20, c.root, 90);
                tracks[4].note(rhythm, t0 + hit * Sixteenth, Sixteenth * 2 - 20, c.root + 7, 90);
            }
        } else {
            const auto t = c.tones();
            for (int e = 0; e < 8; ++e) tracks[4].note(rhythm, t0 + e * Eighth, Eighth, t[size_t(e % 3)] + 12 * (e / 3 % 2), 70);
        }
        // drums on channel 10
        Track& d = tracks[5];
        if (bar % 8 == 0) d.note(9, t0, Ppq, Crash, 110);
        if (st.driving) {
            for (int e = 0; e < 8; ++e) d.note(9, t0 + e * Eighth, Eighth / 2, ClosedHat, e % 2 ? 70 : 90);
            for (int k : {0, 3 * Eighth, 4 * Eighth}) d.note(9, t0 + k, Eighth, Kick, 118);
            for (int k : {2 * Eighth, 6 * Eighth}) d.note(9, t0 + k, Eighth, Snare, 112);
            if (phraseBar == 3) {  // fill into the next phrase
                for (int s = 12; s < 16; ++s) d.note(9, t0 + s * Sixteenth, Sixteenth, s < 14 ? TomHigh : TomLow, 100);
            }
        } else {
            for (int q = 0; q < 4; ++q) d.note(9, t0 + q * Ppq, Ppq / 2, Ride, 64);
            d.note(9, t0, Ppq, Kick, 90);
            d.note(9, t0 + 2 * Ppq + Eighth, Eighth, Kick, 70);
            d.note(9, t0 + 2 * Ppq, Ppq, Snare, 60);
        }
    }
    return smf(tracks, int(chords.size()) * Bar);
}

std::vector<Chord> repeatProgression(const std::vector<std::vector<Chord>>& sections) {
    std::vector<Chord> all;
    for (const auto& s : sections) all.insert(all.end(), s.begin(), s.end());
    return all;
}

}  // namespace

Bytes stageMusic() {
    // A minor: i-VI-III-VII verses, a iv-VII-III-i lift, then the verse again.
    const Chord Am{57, true}, F{53, false}, C{60, false}, G{55, false}, Dm{50, true}, Em{52, true};
    const std::vector<Chord> verse = {Am, F, C, G, Am, F, C, G};
    const std::vector<Chord> lift = {Dm, G, C, Am, F, G, Em, Am};
    const std::vector<Chord> bridge = {F, G, Am, Am, F, G, Em, G};
    return compose("Dusk Frontier", {150, 81, 38, 89, 30, true},
                   repeatProgression({verse, verse, lift, verse, bridge, lift, verse}), {0, 1, 2, 0, 1, 2, 0});
}

Bytes bossMusic() {
    const Chord Em{52, true}, F{53, false}, D{50, false}, C{48, false}, B{47, false};
    const std::vector<Chord> a = {Em, F, Em, D, Em, F, C, B};
    const std::vector<Chord> b = {C, D, Em, Em, C, D, B, B};
    return compose("Iron Colossus", {168, 29, 33, 91, 30, true}, repeatProgression({a, a, b, a, b}), {2, 0, 1, 2});
}

Bytes endingMusic() {
    const Chord C{60, false}, G{55, false}, Am{57, true}, F{53, false}, Dm{50, true}, Em{52, true};
    const std::vector<Chord> a = {C, G, Am, F, C, G, F, G};
    const std::vector<Chord> b = {Am, Em, F, C, Dm, G, C, C};
    return compose("Homeward", {96, 73, 32, 48, 0, false}, repeatProgression({a, b, a, b}), {1, 0, 2, 1});
}

}  // namespace content
