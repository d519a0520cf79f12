// Presenting a 640 x 480 16-bit frame in a 1280 x 960 window (2x) without a
// GPU: our table conversion and integer scaling, against SDL's software
// renderer scaling a 5-6-5 texture, and against a plain 32-bit texture path.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>

#include "platform/sdl/WindowPresenter.h"
#include "platform/surface.h"

namespace {

// Built and filled once, on the first call, then shared, so the presenter and both SDL paths are
// given the same pixels. The generator starts from the fixed seed 1, which keeps the noise the
// same from run to run; the cast keeps the low 16 bits of each number.
platform::Surface& frame() {
    static platform::Surface s(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::Video);
    static bool filled = false;
    if (!filled) {
        std::mt19937 r(1);
        for (int i = 0; i < 640 * 480; ++i) s.pixels()[i] = uint16_t(r());
        filled = true;
    }
    return s;
}

// One window-sized surface stands in for the screen in all three cases. It stays alive between
// them: SDL_DestroyRenderer does not free the surface a software renderer draws into.
SDL_Surface* target() {
    static SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_XRGB8888);
    return t;
}

void BM_OurPresenter2x(benchmark::State& state) {
    platform::sdl::WindowPresenter presenter;
    for (auto _ : state) {
        presenter.drawInto(target(), frame());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OurPresenter2x)->Unit(benchmark::kMillisecond);

void sdlRendererPresent(benchmark::State& state, Uint32 textureFormat) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target());
    SDL_Texture* texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    std::vector<uint32_t> converted(640 * 480);
    for (auto _ : state) {
        if (textureFormat == SDL_PIXELFORMAT_RGB565) {
            // The last argument is the row length in bytes: 640 pixels of 2 bytes here, 640 of 4
            // bytes (2560) in the other branch.
            SDL_UpdateTexture(texture, nullptr, frame().pixels(), 1280);
        } else {
            // The conversion a 32-bit texture needs first.
            for (int i = 0; i < 640 * 480; ++i) {
                const uint16_t p = frame().pixels()[i];
                // Moves each channel to the top of its 8-bit place and leaves the low bits zero:
                // 0xFFFF becomes 0xF8FCF8.
                converted[size_t(i)] = uint32_t((p >> 11) << 19 | ((p >> 5) & 63) << 10 | (p & 31) << 3);
            }
            SDL_UpdateTexture(texture, nullptr, converted.data(), 2560);
        }
        // With both rectangles null the whole texture is stretched over the whole target, which
        // gives the 2x scaling.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        benchmark::ClobberMemory();
    }
    // The texture goes first, because destroying the renderer would free its textures too.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

void BM_SdlSoftwareRenderer565Texture2x(benchmark::State& state) { sdlRendererPresent(state, SDL_PIXELFORMAT_RGB565); }
BENCHMARK(BM_SdlSoftwareRenderer565Texture2x)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareRenderer32BitTexture2x(benchmark::State& state) {
    sdlRendererPresent(state, SDL_PIXELFORMAT_XRGB8888);
}
BENCHMARK(BM_SdlSoftwareRenderer32BitTexture2x)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
