// The playing time of a standard MIDI file, read from its events and tempo
// map, so the end of a piece is known without waiting for the synthesizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct MidiLength {
    bool ok = false;
    std::string error;         // why the file was refused, with the byte offset
    double seconds = 0;        // from the start to the last event of the longest track
    uint32_t lastTick = 0;
};

// Every size and length is checked against the data; nothing is trusted.
MidiLength measureMidi(const uint8_t* data, size_t size);

}  // namespace platform
