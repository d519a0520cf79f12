// WAV file images through the headless (silent) sound device and through
// the effect loader that reads them by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "audio_input/Sound.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Stage::get();
    {
        // A device per input: a device keeps every buffer it made.
        auto device = platform::openSoundDevice();
        std::string error;
        if (platform::SoundBuffer* b = device->createBuffer(data, size, error)) {
            (void)b->frames();
            if (platform::SoundBuffer* d = device->duplicate(*b)) d->play();
        }
    }
    fuzz::writeFile("sound/f.wav", fuzz::bytesOf(data, size));
    if (openSound() == 0) {
        std::string why;
        loadSound("sound\\f.wav", why);
        closeSound();
    }
    return 0;
}
