/*
 * Works out how long a MIDI file plays without playing it. measureMidi checks the header, then
 * gives each track chunk to readTrack, which adds up delta times and puts tempo changes into one
 * map shared by the tracks. The longest track sets the last tick, and that tick becomes seconds
 * either through a fixed SMPTE rate or by walking the tempo map. The first malformed item ends the
 * work with an error and its byte offset.
 */
#include "platform/midifile.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform {

namespace {

// A cursor over borrowed bytes, which must outlive it. Reads past the end return false, and pos_
// never exceeds size_.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ >= size_; }
    bool byte(uint8_t& out) {
        if (pos_ >= size_) return false;
        out = data_[pos_++];
        return true;
    }
    bool big(int bytes, uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            out = out << 8 | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes.
    bool vlq(uint32_t& out) {
        out = 0;
        // Seven bits per byte, highest first, the top bit meaning that more follow: 0x81 0x48
        // gives 1 * 128 + 72 = 200. A fourth byte that still has the top bit set is refused.
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(uint32_t n) {
        // Compared by subtraction, which cannot wrap because pos_ is at most size_; pos_ + n could
        // where size_t is 32 bits.
        if (n > size_ - pos_) return false;
        pos_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Track {
    uint32_t endTick = 0;
};

MidiLength fail(const std::string& what, size_t offset) {
    MidiLength r;
    r.error = what + " at byte " + std::to_string(offset);
    return r;
}

// Reads one track's events; collects its tempo changes.
bool readTrack(Reader& in, std::multimap<uint32_t, uint32_t>& tempos, Track& track, std::string& error) {
    uint32_t tick = 0;
    uint8_t status = 0;
    while (!in.atEnd()) {
        uint32_t delta;
        if (!in.vlq(delta)) { error = "bad delta time"; return false; }
        tick += delta;
        uint8_t b;
        if (!in.byte(b)) { error = "missing event"; return false; }
        if (b == 0xFF) {
            uint8_t type;
            uint32_t length;
            if (!in.byte(type) || !in.vlq(length)) { error = "bad meta event"; return false; }
            if (type == 0x51 && length == 3) {
                uint32_t tempo;
                if (!in.big(3, tempo)) { error = "short tempo event"; return false; }
                tempos.emplace(tick, tempo);
            } else if (!in.skip(length)) {
                error = "meta event past the end of its track";
                return false;
            }
            // Set before the end-of-track test, so a silent stretch leading up to that event
            // counts towards the length.
            track.endTick = tick;
            if (type == 0x2F) return true;
            status = 0;  // meta events cancel running status
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            uint32_t length;
            if (!in.vlq(length) || !in.skip(length)) { error = "system-exclusive event past the end of its track"; return false; }
            track.endTick = tick;
            status = 0;
            continue;
        }
        int dataBytes;
        if (b & 0x80) {
            status = b;
            dataBytes = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
        } else {
            if (!status) { error = "data byte without a running status"; return false; }
            // The byte just read was already the first data byte, so one fewer is left: 1 after a
            // running 0x90, 0 after a running 0xC0.
            dataBytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2) - 1;
        }
        // 0xF0, 0xF7 and 0xFF were dealt with above; the other system statuses have no place in a
        // track here.
        if (b >= 0xF1) { error = "unexpected system message"; return false; }
        if (!in.skip(uint32_t(dataBytes))) { error = "short channel event"; return false; }
        track.endTick = tick;
    }
    // A track without its end-of-track event still ends at its last event.
    return true;
}

}  // namespace

MidiLength measureMidi(const uint8_t* data, size_t size) {
    Reader in(data, size);
    uint32_t magic, headerLength, format, trackCount, division;
    if (!in.big(4, magic) || magic != 0x4D546864) return fail("not a MIDI file (no MThd header)", 0);
    if (!in.big(4, headerLength) || headerLength < 6) return fail("bad header length", 4);
    if (!in.big(2, format) || !in.big(2, trackCount) || !in.big(2, division)) return fail("short header", in.offset());
    if (format > 2) return fail("unknown MIDI format " + std::to_string(format), 8);
    if (trackCount == 0) return fail("no tracks", 10);
    if (division == 0) return fail("zero time division", 12);
    // Longer headers are accepted and their extra bytes passed over; the check for at least 6
    // keeps this subtraction from wrapping.
    if (!in.skip(headerLength - 6)) return fail("header past the end of the file", 8);

    std::multimap<uint32_t, uint32_t> tempos;  // tick -> microseconds per quarter note
    std::vector<Track> tracks;
    // Unknown chunks do not count towards trackCount, and a file that ends with fewer tracks than
    // announced is still measured.
    while (tracks.size() < trackCount && !in.atEnd()) {
        const size_t chunkStart = in.offset();
        uint32_t id, length;
        if (!in.big(4, id) || !in.big(4, length)) return fail("short chunk header", chunkStart);
        if (length > size - in.offset()) return fail("chunk past the end of the file", chunkStart);
        if (id != 0x4D54726B) {  // not MTrk: skip unknown chunks
            in.skip(length);
            continue;
        }
        // A reader of its own keeps events from running into the next chunk. Its offsets start at
        // 0, so errors add the chunk's position, and in stays put until the skip below passes the
        // whole chunk.
        Reader trackReader(data + in.offset(), length);
        Track track;
        std::string error;
        if (!readTrack(trackReader, tempos, track, error))
            return fail(error + " in track " + std::to_string(tracks.size()), in.offset() + trackReader.offset());
        in.skip(length);
        tracks.push_back(track);
    }
    if (tracks.empty()) return fail("no track chunk", in.offset());

    MidiLength r;
    r.ok = true;
    for (const Track& t : tracks) r.lastTick = std::max(r.lastTick, t.endTick);
    if (division & 0x8000) {
        // SMPTE time: frames per second times ticks per frame, no tempo.
        const int fps = -int8_t(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if (fps <= 0 || ticksPerFrame == 0) return fail("bad SMPTE division", 12);
        // With division 0xE728 the high byte is -25 as a signed number, so 25 frames of 40 ticks
        // make 1000 ticks a second. A rate of 29 means 29.97.
        r.seconds = double(r.lastTick) / (double(fps == 29 ? 29.97 : fps) * ticksPerFrame);
        return r;
    }
    // Walk the tempo map up to the last tick (default 120 beats per minute).
    double seconds = 0;
    uint32_t tick = 0, tempo = 500000;
    for (const auto& [at, value] : tempos) {
        // A change at or after the last tick cannot alter the length. Changes at the same tick
        // keep their insertion order, so the last one wins after steps of zero length.
        if (at >= r.lastTick) break;
        seconds += double(at - tick) * tempo / (1e6 * division);
        tick = at;
        tempo = value;
    }
    // The stretch after the last change. At division 480, 480 ticks at 500000 and 480 more at
    // 250000 give 0.5 + 0.25 = 0.75 seconds.
    seconds += double(r.lastTick - tick) * tempo / (1e6 * division);
    r.seconds = seconds;
    return r;
}

}  // namespace platform
