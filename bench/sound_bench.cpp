// Cost of one effect play on a real SDL_mixer device (the dummy driver), to
// compare with the 16.7 ms frame budget: a step may play dozens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio_input/Sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

// Builds a whole WAV in memory: 8820 mono 16-bit samples at 44100 Hz, 0.2 s or 17640 data bytes,
// low byte first. A step of 0.1 radian per sample makes a tone near 702 Hz.
std::string toneWav() {
    std::string data;
    for (int i = 0; i < 8820; ++i) {
        const int16_t v = int16_t(8000 * std::sin(i * 0.1));
        data += char(v & 0xFF);
        data += char((v >> 8) & 0xFF);
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The explicit length of 4 keeps the zero bytes of these literals; without it the string would
    // end at the first one.
    const std::string fmt = std::string("fmt ") + u32(16) + std::string("\x01\x00\x01\x00", 4) + u32(44100) +
                            u32(88200) + std::string("\x02\x00\x10\x00", 4);
    const std::string body = "WAVE" + fmt + "data" + u32(uint32_t(data.size())) + data;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

void playEffects(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::PlatformOptions options;
    options.fullscreen = false;
    platform::PlatformSession session(options);
    Settings settings;
    settings.soundMode = uint8_t(state.range(0));
    settings.soundPanning = 1;
    // The global points at a local, so it is set before openSound and cleared after closeSound,
    // before settings goes out of scope.
    game.settings = &settings;
    openSound();
    const std::string wav = toneWav();
    std::string error;
    platform::SoundBuffer* buffer = game.directSound->createBuffer(wav.data(), wav.size(), error);
    int x = 0;
    // Steps of 7 modulo 640 visit all 640 positions before one repeats, so the average covers the
    // full width.
    for (auto _ : state) benchmark::DoNotOptimize(playSoundAt(buffer, x = (x + 7) % 640));
    state.SetLabel(game.directSound->silent() ? "silent device" : "SDL_mixer device");
    closeSound();
    game.settings = nullptr;
}

}  // namespace

BENCHMARK(playEffects)->Arg(SoundSingle)->Arg(SoundMultiple)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
