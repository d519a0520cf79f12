// Standard MIDI files measured for their playing time.
#include <cstddef>
#include <cstdint>

#include "platform/midifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::measureMidi(data, size);
    return 0;
}
