// The three pieces, composed in code as Standard MIDI Files. Each piece is
// a list of eight-bar sections with an intensity that drives everything
// that makes it breathe: velocities (accents, phrases that rise and fall),
// the drum groove and its fills, whether the counter-melody plays, and how
// busy the bass is. A section that comes back is varied (passing notes,
// syncopation, a phrase lifted an octave). Each piece ends exactly on a bar
// line after a fill that leads into its first bar, so the loop restarts
// without a gap.
#include "Builder.h"

#include <algorithm>
#include <array>
#include <cmath>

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
        if (key < 0 || key > 127 || length <= 0) return;
        velocity = std::clamp(velocity, 1, 127);
        events_.push_back({tick, 1, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}});
        events_.push_back({tick + length, 0, {uint8_t(0x80 | channel), uint8_t(key), 0}});
    }
    void program(int channel, int tick, int program) { events_.push_back({tick, 0, {uint8_t(0xC0 | channel), uint8_t(program)}}); }
    void control(int channel, int tick, int number, int value) {
        events_.push_back({tick, 0, {uint8_t(0xB0 | channel), uint8_t(number), uint8_t(std::clamp(value, 0, 127))}});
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
            // Nothing may start at the loop point: it would sound only at the restart.
            if (e.tick >= endTick && e.order == 1) continue;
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

enum class Quality { Major, Minor, Sus4 };

// A chord: root as a MIDI key and its quality.
struct Chord {
    int root;
    Quality quality;
    std::array<int, 3> tones() const {
        const int middle = quality == Quality::Major ? 4 : quality == Quality::Minor ? 3 : 5;
        return {root, root + middle, root + 7};
    }
};

enum Drum {
    Kick = 36, SideStick = 37, Snare = 38, TomFloor = 41, ClosedHat = 42, TomLow = 45, PedalHat = 44, OpenHat = 46,
    TomMid = 47, TomHigh = 50, Crash = 49, Ride = 51, China = 52, RideBell = 53, Splash = 55
};

enum class Feel { Driving, Tense, Calm };

struct Instruments {
    int lead, bass, pad, rhythm, counter;
};

// Melody motifs: (start in sixteenths, length in sixteenths, chord-tone
// step, scale neighbour -1/0/+1 taken from that chord tone).
using Motif = std::vector<std::array<int, 4>>;

struct Section {
    std::vector<Chord> chords;  // one a bar
    double intensity;           // 0 calm ... 1 full
    int motif;                  // the motif family its phrases start from
    int variation;              // 0 the first time; higher values vary more
    bool counter;               // the counter-melody plays
};

struct Piece {
    std::string title;
    int bpm;
    Feel feel;
    Instruments programs;
    std::vector<int> scale;  // pitch classes of the key
    std::vector<Motif> motifs;
    Motif cadence;
    std::vector<Section> sections;
    int finalBpm = 0;  // a broadening over the last bar, when not 0
};

constexpr int Lead = 0, Bass = 1, Pad = 2, Rhythm = 3, Counter = 4, Timpani = 5, Drums = 9;

bool inScale(const Piece& p, int key) { return std::find(p.scale.begin(), p.scale.end(), ((key % 12) + 12) % 12) != p.scale.end(); }

// The next key of the piece's scale above (dir 1) or below (dir -1).
int scaleStep(const Piece& p, int key, int dir) {
    if (dir == 0) return key;
    for (int k = key + dir;; k += dir)
        if (inScale(p, k)) return k;
}

int chordTone(const Chord& c, int step, int octave) {
    const auto t = c.tones();
    const int wrapped = ((step % 3) + 3) % 3;
    const int octaves = (step - wrapped) / 3;
    return t[size_t(wrapped)] + 12 * (octave + octaves);
}

// Phrases of four bars rise to their third bar and fall at the cadence;
// the section's intensity sets the level around that arch.
int phraseVelocity(const Section& s, int bar, int tick) {
    const double u = (double(bar % 4) + double(tick) / Bar) / 4;
    return int(58 + 44 * s.intensity + 12 * std::sin(M_PI * std::min(u / 0.85, 1.0)) - 6);
}

int accent(int tick) {
    if (tick % Bar == 0) return 10;
    if (tick % (2 * Ppq) == 0) return 5;
    if (tick % Ppq == 0) return 2;
    return tick % Eighth == 0 ? 0 : -6;
}

struct Composer {
    const Piece& piece;
    std::vector<Track> tracks = std::vector<Track>(8);
    int counterKey = 0;

    Track& track(int channel) { return tracks[channel == Drums ? 7 : size_t(channel + 1)]; }

    void setUp() {
        const Instruments& in = piece.programs;
        tracks[0].name(piece.title);
        tracks[0].tempo(0, piece.bpm);
        const std::pair<int, int> programs[] = {{Lead, in.lead}, {Bass, in.bass}, {Pad, in.pad}, {Rhythm, in.rhythm}, {Counter, in.counter}, {Timpani, 47}};
        // mix: lead on top, counter-melody and rhythm under it; a bed under
        // the effects: recorded through the game's mixer, a loud effect
        // stands about 4 dB over the music, and the music alone sits about
        // 5 dB under where it was at 88 for the lead
        const int volume[] = {64, 62, 45, 41, 51, 54};
        const int reverb[] = {50, 20, 80, 30, 60, 50};
        for (size_t i = 0; i < std::size(programs); ++i) {
            const int ch = programs[i].first;
            track(ch).program(ch, 0, programs[i].second);
            track(ch).control(ch, 0, 7, volume[i]);
            track(ch).control(ch, 0, 91, reverb[i]);
        }
        track(Drums).control(Drums, 0, 7, 62);
        track(Drums).control(Drums, 0, 91, 40);
        counterKey = piece.sections[0].chords[0].root + 7;
    }

    void melody(const Section& s, int sectionBar, int t0, const Chord& c, const Chord& next) {
        const int phraseBar = sectionBar % 4, answer = sectionBar / 4;
        const bool cadenceBar = phraseBar == 3;
        // The second phrase answers the first: its motifs shift along, and
        // where the first cadence stays open on a higher chord tone, the
        // answer comes home to the root.
        const Motif& m = cadenceBar ? piece.cadence : piece.motifs[size_t(s.motif + phraseBar + answer) % piece.motifs.size()];
        const int open = cadenceBar && answer == 0 ? 1 : 0;
        // The phrase climbs a chord tone a bar; a varied repeat lifts its third bar an octave.
        const int lift = phraseBar == 2 ? 1 : phraseBar == 1 && s.variation > 0 ? 1 : 0;
        const int octave = 1 + (s.variation >= 2 && phraseBar == 2 && sectionBar >= 4 ? 1 : 0);
        for (size_t i = 0; i < m.size(); ++i) {
            auto [start, len, step, neighbour] = m[i];
            int key = scaleStep(piece, chordTone(c, step + (cadenceBar ? open : lift), octave), neighbour);
            // A varied repeat anticipates its downbeats and offbeat notes by a sixteenth.
            if (s.variation >= 2 && start == 8 && !cadenceBar) {
                start -= 1;
                len += 1;
            }
            const int tick = t0 + start * Sixteenth;
            const int velocity = phraseVelocity(s, sectionBar, start * Sixteenth) + accent(start * Sixteenth) + 8;
            // A varied repeat fills its long notes with a passing note toward the next one.
            if (s.variation >= 1 && len >= 4 && !(cadenceBar && i + 1 == m.size())) {
                const int target = i + 1 < m.size() ? chordTone(c, m[i + 1][2] + lift, octave) : chordTone(next, 0, octave);
                const int half = len / 2;
                track(Lead).note(Lead, tick, half * Sixteenth - 15, key, velocity);
                track(Lead).note(Lead, tick + half * Sixteenth, (len - half) * Sixteenth - 20,
                                 scaleStep(piece, key, target >= key ? 1 : -1), velocity - 10);
                continue;
            }
            track(Lead).note(Lead, tick, len * Sixteenth - 20, key, velocity);
        }
    }

    // A slower second voice under the lead, moving by the nearest chord
    // tone so it sings against the melody instead of doubling it.
    void counterMelody(const Section& s, int sectionBar, int t0, const Chord& c, const Chord& next) {
        const int notes = s.intensity > 0.75 ? 4 : s.intensity > 0.45 ? 2 : 1;
        const int length = Bar / notes;
        for (int n = 0; n < notes; ++n) {
            const Chord& harmony = n == notes - 1 && notes > 1 ? next : c;
            int best = counterKey, bestDistance = 99;
            for (int octave = -1; octave <= 1; ++octave)
                for (int k : harmony.tones()) {
                    const int key = k + 12 * octave + 12;
                    const int distance = std::abs(key - counterKey) + (key == counterKey ? 3 : 0);
                    if (key >= 55 && key <= 76 && distance < bestDistance) {
                        best = key;
                        bestDistance = distance;
                    }
                }
            // The last note before the next chord leans on a passing tone.
            if (n == notes - 1 && notes > 1 && best == counterKey) best = scaleStep(piece, best, -1);
            counterKey = best;
            const int tick = t0 + n * length;
            track(Counter).note(Counter, tick, length - 30, best, phraseVelocity(s, sectionBar, n * length) - 8 + accent(n * length));
        }
    }

    void pad(const Section& s, int sectionBar, int t0, const Chord& c) {
        const int velocity = 50 + int(24 * s.intensity);
        if (piece.feel == Feel::Tense) {
            // tremolo strings: the chord over a pedal, in eighths
            for (int e = 0; e < 8; ++e)
                for (int k : c.tones()) track(Pad).note(Pad, t0 + e * Eighth, Eighth - 10, k + 12, velocity - 10 + (e % 2 ? 0 : 8));
            track(Pad).note(Pad, t0, Bar - 10, piece.sections[0].chords[0].root - 12, velocity);
        } else {
            for (int k : c.tones()) track(Pad).note(Pad, t0, Bar - 10, k + 12, velocity);
        }
        // expression swells toward the end of each section into the next
        const int level = 70 + int(50 * s.intensity);
        for (int q = 0; q < 4; ++q) {
            const int lift = sectionBar == 7 ? q * 6 : 0;
            track(Pad).control(Pad, t0 + q * Ppq, 11, level + lift);
            track(Counter).control(Counter, t0 + q * Ppq, 11, level + lift);
        }
    }

    void bass(const Section& s, int t0, const Chord& c, const Chord& next) {
        const int root = c.root - 12;
        const int approach = next.root - 12 + (next.root > c.root ? -1 : 1);  // chromatic step into the next chord
        if (piece.feel == Feel::Tense) {
            // 3-3-2 accents on a sixteenth ostinato
            for (int x = 0; x < 16; ++x) {
                const bool strong = x == 0 || x == 3 || x == 6 || x == 8 || x == 11 || x == 14;
                const int key = x == 15 && s.intensity > 0.8 ? approach : root + (x == 14 ? 12 : 0);
                track(Bass).note(Bass, t0 + x * Sixteenth, Sixteenth - 20, key, (strong ? 108 : 76) + int(10 * s.intensity));
            }
        } else if (piece.feel == Feel::Driving) {
            if (s.intensity < 0.4) {
                for (int q = 0; q < 4; ++q) track(Bass).note(Bass, t0 + q * Ppq, Ppq - 60, root + (q == 2 ? 7 : 0), q == 0 ? 100 : 84);
                return;
            }
            for (int e = 0; e < 8; ++e) {
                int key = root + ((e == 3 || e == 7) ? 12 : 0);
                if (s.intensity > 0.7 && e == 5) key = root + 7;
                if (e == 7 && s.variation > 0) key = approach;
                track(Bass).note(Bass, t0 + e * Eighth, Eighth - 30, key, (e % 2 ? 78 : 96) + int(14 * s.intensity) + (e == 0 ? 8 : 0));
            }
        } else {
            track(Bass).note(Bass, t0, Ppq * 2 - 40, root, 90 + int(10 * s.intensity));
            track(Bass).note(Bass, t0 + Ppq * 2, Ppq - 40, root + 7, 80);
            track(Bass).note(Bass, t0 + Ppq * 3, Ppq - 40, s.variation > 0 ? approach : root, 78);
        }
    }

    void rhythm(const Section& s, int sectionBar, int t0, const Chord& c) {
        const int velocity = 64 + int(36 * s.intensity);
        if (piece.feel == Feel::Calm) {
            // broken chords: up, or up and down once the piece has opened
            const auto t = c.tones();
            const int pattern[2][8] = {{0, 1, 2, 3, 4, 5, 3, 4}, {0, 2, 4, 5, 4, 2, 1, 2}};
            for (int e = 0; e < 8; ++e) {
                const int i = pattern[s.variation > 0 ? 1 : 0][e];
                track(Rhythm).note(Rhythm, t0 + e * Eighth, Eighth + 60, t[size_t(i % 3)] + 12 * (i / 3), velocity - 10 + accent(e * Eighth));
            }
            return;
        }
        // power-chord stabs; busier the fuller the section
        static const std::vector<int> light = {0, 6, 8}, full = {0, 3, 6, 10, 12}, drive = {0, 2, 3, 6, 8, 10, 11, 14};
        const std::vector<int>& hits = s.intensity < 0.5 ? light : s.intensity < 0.85 ? full : drive;
        for (int h : hits) {
            const int v = velocity + accent(h * Sixteenth) - (sectionBar % 2 ? 4 : 0);
            track(Rhythm).note(Rhythm, t0 + h * Sixteenth, Sixteenth * 2 - 20, c.root, v);
            track(Rhythm).note(Rhythm, t0 + h * Sixteenth, Sixteenth * 2 - 20, c.root + 7, v);
        }
    }

    void drumFill(const Section& s, int t0, bool big) {
        Track& d = track(Drums);
        if (!big) {  // the end of a four-bar phrase: a pickup on the last beat
            for (int x = 12; x < 16; ++x)
                if (x != 13) d.note(Drums, t0 + x * Sixteenth, Sixteenth, piece.feel == Feel::Calm ? SideStick : Snare, 70 + 8 * (x - 12));
            return;
        }
        // the end of a section: two beats of toms or snare rising into the crash
        const int toms[] = {TomHigh, TomHigh, TomMid, TomMid, TomLow, TomLow, TomFloor, TomFloor};
        const int step = s.intensity < 0.4 ? Eighth : Sixteenth;
        for (int tick = 2 * Ppq, i = 0; tick < Bar; tick += step, ++i) {
            const int velocity = 72 + int(40 * double(tick - 2 * Ppq) / (2 * Ppq)) + int(10 * s.intensity);
            const int drum = piece.feel == Feel::Calm ? (i % 2 ? TomLow : TomMid) : s.intensity < 0.4 ? Snare : toms[size_t(i) % 8];
            d.note(Drums, t0 + tick, step, drum, velocity);
            if (piece.feel == Feel::Tense && i % 2 == 0) d.note(Drums, t0 + tick, step, Kick, velocity);
        }
    }

    void drums(const Section& s, int sectionBar, int t0) {
        Track& d = track(Drums);
        const double in = s.intensity;
        const bool sectionEnd = sectionBar == 7, phraseEnd = sectionBar == 3;
        const int grooveEnd = sectionEnd ? 2 * Ppq : phraseEnd ? 3 * Ppq : Bar;  // the fill takes over from here
        if (sectionBar == 0) d.note(Drums, t0, Ppq, piece.feel == Feel::Tense && in > 0.9 ? China : Crash, 96 + int(24 * in));
        else if (sectionBar == 4 && in > 0.7) d.note(Drums, t0, Ppq, Splash, 80);
        switch (piece.feel) {
        case Feel::Driving: {
            const int hatStep = in > 0.8 ? Sixteenth : Eighth;
            const int cymbal = in > 0.85 ? Ride : ClosedHat;
            for (int tick = sectionBar == 0 ? hatStep : 0; tick < grooveEnd; tick += hatStep)
                d.note(Drums, t0 + tick, hatStep, cymbal, 58 + int(26 * in) + accent(tick));
            if (in < 0.4) {  // a half-time groove for the quiet section
                d.note(Drums, t0, Eighth, Kick, 100);
                if (grooveEnd > 2 * Ppq) d.note(Drums, t0 + 2 * Ppq, Eighth, SideStick, 80);
            } else {
                std::vector<int> kicks = {0, 3 * Eighth, 4 * Eighth};
                if (in > 0.7) kicks.push_back(5 * Eighth + Sixteenth);
                if (s.variation > 0 && sectionBar % 2) kicks.push_back(7 * Eighth);
                for (int k : kicks)
                    if (k < grooveEnd) d.note(Drums, t0 + k, Eighth, Kick, 104 + int(16 * in));
                for (int k : {2 * Eighth, 6 * Eighth})
                    if (k < grooveEnd) d.note(Drums, t0 + k, Eighth, Snare, 96 + int(22 * in));
                if (in > 0.6 && grooveEnd == Bar && sectionBar % 2) d.note(Drums, t0 + 7 * Eighth, Eighth, OpenHat, 80);
            }
            break;
        }
        case Feel::Tense: {
            const int kickStep = in > 0.9 ? Sixteenth : Eighth;  // double kick at the peak
            for (int tick = 0; tick < grooveEnd; tick += kickStep)
                if (kickStep == Sixteenth || tick % Ppq != Eighth || in > 0.75)
                    d.note(Drums, t0 + tick, kickStep, Kick, 90 + int(20 * in) + accent(tick));
            for (int tick = Ppq; tick < grooveEnd; tick += 2 * Ppq) d.note(Drums, t0 + tick, Eighth, Snare, 110);
            for (int tick = 0; tick < grooveEnd; tick += Eighth)
                d.note(Drums, t0 + tick, Eighth, tick % Ppq ? PedalHat : RideBell, 60 + int(30 * in));
            // timpani on each chord change, louder where the pulse tightens
            track(Timpani).note(Timpani, t0, Ppq, s.chords[size_t(sectionBar)].root - 12, 80 + int(40 * in));
            break;
        }
        case Feel::Calm: {
            for (int q = 0; q < 4; ++q)
                if (q * Ppq < grooveEnd) d.note(Drums, t0 + q * Ppq, Ppq / 2, Ride, 50 + int(26 * in) + accent(q * Ppq));
            if (in > 0.4)
                for (int q = 0; q < 4; ++q)
                    if (q * Ppq + Eighth < grooveEnd) d.note(Drums, t0 + q * Ppq + Eighth + 40, Eighth, Ride, 36 + int(20 * in));
            d.note(Drums, t0, Ppq, Kick, 70 + int(30 * in));
            if (grooveEnd > 2 * Ppq + Eighth) d.note(Drums, t0 + 2 * Ppq + Eighth, Eighth, Kick, 56 + int(20 * in));
            if (in > 0.5)
                for (int k : {Ppq, 3 * Ppq})
                    if (k < grooveEnd) d.note(Drums, t0 + k, Eighth, SideStick, 56 + int(24 * in));
            break;
        }
        }
        if (sectionEnd || phraseEnd) drumFill(s, t0, sectionEnd);
    }

    Bytes compose() {
        setUp();
        int bar = 0;
        std::vector<const Chord*> all;
        for (const Section& s : piece.sections)
            for (const Chord& c : s.chords) all.push_back(&c);
        for (const Section& s : piece.sections) {
            for (int sectionBar = 0; sectionBar < int(s.chords.size()); ++sectionBar, ++bar) {
                const Chord& c = *all[size_t(bar)];
                const Chord& next = *all[size_t(bar + 1) % all.size()];  // the last bar leads back to the first
                const int t0 = bar * Bar;
                melody(s, sectionBar, t0, c, next);
                if (s.counter) counterMelody(s, sectionBar, t0, c, next);
                pad(s, sectionBar, t0, c);
                bass(s, t0, c, next);
                rhythm(s, sectionBar, t0, c);
                drums(s, sectionBar, t0);
            }
        }
        const int end = bar * Bar;
        if (piece.finalBpm) {  // broaden the last bar; the start sets the tempo again
            tracks[0].tempo(end - Bar + 2 * Ppq, (piece.bpm + piece.finalBpm) / 2);
            tracks[0].tempo(end - Bar + 3 * Ppq, piece.finalBpm);
        }
        return smf(tracks, end);
    }
};

Section section(std::vector<Chord> chords, double intensity, int motif, int variation, bool counter) {
    return {std::move(chords), intensity, motif, variation, counter};
}

}  // namespace

Bytes stageMusic() {
    // A minor, 192 bars (5:07: the stage's 4:24 of clock and its held
    // fights) that follow the stage's parts: the dusk verses and their lift,
    // a quiet bridge for the breather, the lift and a verse for the first
    // Cruiser; by night a darker verse over the harmonic minor's E;
    // a siege riff, twice, for the Carrier, and the burning town; the relative major
    // for the dawn and the final rush; and the bridge for the last rest,
    // leading home.
    const Chord Am{57, Quality::Minor}, F{53, Quality::Major}, C{60, Quality::Major}, G{55, Quality::Major},
        Dm{50, Quality::Minor}, Em{52, Quality::Minor}, E{52, Quality::Major};
    const std::vector<Chord> verse = {Am, F, C, G, Am, F, C, G};
    const std::vector<Chord> lift = {Dm, G, C, Am, F, G, Em, Am};
    const std::vector<Chord> bridge = {F, G, Am, Am, F, G, Em, G};
    const std::vector<Chord> night = {Am, Em, F, C, Dm, Am, E, E};
    const std::vector<Chord> siege = {Dm, Am, Dm, E, Dm, Am, F, E};
    const std::vector<Chord> dawn = {C, G, Am, F, C, G, F, G};
    Piece p{"Dusk Frontier", 150, Feel::Driving, {81, 38, 89, 30, 61}, {9, 11, 0, 2, 4, 5, 7},
            {{{0, 3, 2, 0}, {3, 3, 1, 0}, {6, 2, 0, 0}, {8, 4, 1, 0}, {12, 2, 2, 0}, {14, 2, 2, 1}},
             {{0, 2, 0, 0}, {2, 2, 1, 0}, {4, 4, 2, 0}, {8, 2, 3, 0}, {10, 2, 2, 1}, {12, 4, 1, 0}},
             {{0, 6, 3, 0}, {6, 2, 2, 0}, {8, 6, 1, 0}, {14, 2, 0, -1}}},
            {{0, 12, 0, 0}, {12, 4, 0, -1}},
            {// dusk: first contact, its big wave, the breather, the Cruiser
             section(verse, 0.4, 0, 0, false), section(verse, 0.55, 0, 1, true), section(lift, 0.7, 1, 0, true),
             section(bridge, 0.3, 1, 0, false), section(lift, 0.85, 2, 1, true), section(verse, 0.75, 1, 2, true),
             // night over the coast
             section(night, 0.5, 2, 0, false), section(night, 0.65, 0, 1, true), section(verse, 0.7, 1, 2, true),
             section(lift, 0.8, 2, 2, true), section(night, 0.6, 1, 2, true), section(bridge, 0.35, 0, 1, true),
             // the Carrier and the burning town
             section(siege, 0.9, 0, 0, true), section(siege, 1.0, 2, 1, true), section(siege, 0.75, 1, 1, false),
             section(lift, 0.9, 0, 1, true),
             section(verse, 0.8, 2, 2, true), section(siege, 0.95, 2, 2, true), section(bridge, 0.4, 2, 2, false),
             // dawn and the final rush, then the last rest
             section(dawn, 0.7, 1, 0, true), section(lift, 0.95, 1, 2, true), section(dawn, 0.85, 2, 1, true),
             section(verse, 1.0, 0, 2, true), section(bridge, 0.3, 0, 2, true)}};
    return Composer{p}.compose();
}

Bytes bossMusic() {
    // E minor leaning on F (the flat second) over an E pedal, and a B that
    // never resolves: the loop returns to the unrest it started from. 88
    // bars (2:06), with a third theme and a quieter breakdown before the
    // last climb.
    const Chord Em{52, Quality::Minor}, F{53, Quality::Major}, D{50, Quality::Major}, C{48, Quality::Major},
        B{47, Quality::Major}, Am{57, Quality::Minor};
    const std::vector<Chord> a = {Em, F, Em, D, Em, F, C, B};
    const std::vector<Chord> b = {C, D, Em, Em, C, D, B, B};
    const std::vector<Chord> c = {Am, Em, F, Em, Am, C, F, B};
    Piece p{"Iron Colossus", 168, Feel::Tense, {29, 33, 44, 30, 57}, {4, 5, 7, 9, 11, 0, 3},
            {{{0, 2, 0, 0}, {2, 2, 0, 1}, {4, 2, 0, 0}, {6, 2, 0, -1}, {8, 4, 2, 0}, {12, 2, 1, 0}, {14, 2, 1, 1}},
             {{0, 3, 2, 0}, {3, 3, 2, 1}, {6, 2, 2, 0}, {8, 2, 1, 0}, {10, 2, 0, 1}, {12, 4, 0, 0}},
             {{0, 4, 3, 0}, {4, 2, 3, -1}, {6, 2, 2, 0}, {8, 4, 2, 1}, {12, 4, 1, 0}}},
            {{0, 8, 0, 0}, {8, 4, 0, 1}, {12, 4, 0, -1}},
            {section(a, 0.7, 0, 0, false), section(a, 0.85, 1, 1, true), section(b, 0.6, 2, 0, true),
             section(a, 0.92, 0, 2, true), section(c, 0.75, 1, 0, true), section(c, 0.88, 2, 1, true),
             section(b, 0.5, 0, 1, false), section(a, 0.8, 2, 1, true), section(c, 0.95, 0, 2, true),
             section(a, 0.97, 1, 2, true), section(b, 1.0, 1, 2, true)}};
    return Composer{p}.compose();
}

Bytes endingMusic() {
    // C major, opening out to a full chorus and settling through a
    // suspension (Csus4 to C) before it begins again.
    const Chord C{60, Quality::Major}, G{55, Quality::Major}, Am{57, Quality::Minor}, F{53, Quality::Major},
        Dm{50, Quality::Minor}, Em{52, Quality::Minor}, Csus{60, Quality::Sus4};
    const std::vector<Chord> a = {C, G, Am, F, C, G, F, G};
    const std::vector<Chord> b = {Am, Em, F, C, Dm, G, C, C};
    const std::vector<Chord> home = {Am, Em, F, C, F, G, Csus, C};
    Piece p{"Homeward", 96, Feel::Calm, {73, 32, 48, 0, 71}, {0, 2, 4, 5, 7, 9, 11},
            {{{0, 2, 0, 0}, {2, 2, 1, 0}, {4, 4, 2, 0}, {8, 2, 3, 0}, {10, 2, 2, 0}, {12, 4, 1, 0}},
             {{0, 3, 2, 0}, {3, 3, 1, 0}, {6, 2, 0, 0}, {8, 4, 1, 0}, {12, 2, 2, 0}, {14, 2, 2, 1}},
             {{0, 6, 3, 0}, {6, 2, 2, 0}, {8, 6, 1, 0}, {14, 2, 1, -1}}},
            {{0, 4, 1, 0}, {4, 4, 1, -1}, {8, 8, 0, 0}},
            {section(a, 0.3, 1, 0, false), section(b, 0.45, 0, 0, true), section(a, 0.75, 2, 1, true),
             section(home, 0.5, 0, 1, true)},
            88};
    return Composer{p}.compose();
}

}  // namespace content
