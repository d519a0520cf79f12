// Our blitters and sprite renderer side by side with SDL's own on the same
// sprites and the same 640 x 480 RGB565 destination. Compare the pairs
// (Ours/... against Sdl/...) of one run; the full-screen effects compare
// against memcpy of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "display/ScreenTables.h"
#include "platform/sprite_renderer.h"
#include "sprites/AlphaBlend.h"
#include "sprites/Blitters.h"
#include "sprites/SpriteRuns.h"

namespace {

constexpr uint16_t Key = 0x07E0;

// A sprite of the game's kind: an opaque blob (ellipse) with transparent
// corners, as pixels with the key where transparent.
struct Picture {
    int32_t w, h;
    std::vector<uint16_t> pixels;
};

Picture blob(int32_t w, int32_t h, uint32_t seed) {
    Picture p{w, h, std::vector<uint16_t>(size_t(w) * size_t(h), Key)};
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy > 1.0) continue;
            uint16_t v;
            do v = uint16_t(rng()); while (v == Key);
            p.pixels[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    return p;
}

std::unique_ptr<SpriteFrame> encode(const Picture& p) {
    std::vector<uint16_t> runs;
    for (int32_t y = 0; y < p.h; ++y) {
        int32_t x = 0;
        while (x < p.w) {
            int32_t skip = 0, n = 0;
            while (x + skip < p.w && p.pixels[size_t(y * p.w + x + skip)] == Key) ++skip;
            while (x + skip + n < p.w && p.pixels[size_t(y * p.w + x + skip + n)] != Key) ++n;
            runs.push_back(uint16_t(skip));
            runs.push_back(uint16_t(n));
            for (int32_t k = 0; k < n; ++k) runs.push_back(p.pixels[size_t(y * p.w + x + skip + k)]);
            x += skip + n;
        }
    }
    auto f = std::make_unique<SpriteFrame>();
    f->width = uint16_t(p.w);
    f->height = uint16_t(p.h);
    f->wordCount = uint32_t(runs.size());
    f->runs = std::make_unique<uint16_t[]>(runs.size());
    std::copy(runs.begin(), runs.end(), f->runs.get());
    return f;
}

struct Placement {
    int kind;  // 0 bullet, 1 explosion, 2 ship
    int32_t x, y;
};

// The mix of one busy frame: 120 bullets, 12 explosions, 4 ships; about a
// quarter of each kind partly off an edge.
struct Scene {
    Picture pictures[3] = {blob(16, 16, 1), blob(64, 64, 2), blob(120, 60, 3)};
    std::unique_ptr<SpriteFrame> frames[3] = {encode(pictures[0]), encode(pictures[1]), encode(pictures[2])};
    std::vector<Placement> placements;
    std::vector<uint16_t> screen = std::vector<uint16_t>(640 * 480);

    Scene() {
        std::mt19937 rng(99);
        const int counts[3] = {120, 12, 4};
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i < counts[kind]; ++i) {
                const int32_t w = pictures[kind].w, h = pictures[kind].h;
                int32_t x = int32_t(rng() % uint32_t(640 - w)), y = int32_t(rng() % uint32_t(480 - h));
                switch (i % 8) {
                case 0: x = -w / 3; break;
                case 1: x = 640 - 2 * w / 3; break;
                case 2: y = -h / 3; break;
                case 3: y = 480 - h / 2; break;
                default: break;
                }
                placements.push_back({kind, x, y});
            }
        std::mt19937 bg(5);
        for (auto& p : screen) p = uint16_t(bg());
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

template <class Draw>
void runOurs(benchmark::State& state, Draw draw) {
    buildScreenTables();
    Scene& s = scene();
    for (auto _ : state) {
        for (const Placement& p : s.placements) draw(p.x, p.y, *s.frames[p.kind], s.screen.data());
        benchmark::DoNotOptimize(s.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.placements.size()));
}

void Ours_Copy(benchmark::State& st) {
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitCopy(x, y, f, p, 640); });
}
void Ours_HalfPlain(benchmark::State& st) {
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitHalf565(x, y, f, p, 640); });
}
void Ours_HalfSimd(benchmark::State& st) {
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitHalfMmx565(x, y, f, p, 640); });
}
void Ours_Screen(benchmark::State& st) {
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitScreen565(x, y, f, p, 640); });
}
void Ours_Alpha16(benchmark::State& st) {
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitAlpha565(x, y, f, p, 640, 16); });
}
BENCHMARK(Ours_Copy);
BENCHMARK(Ours_HalfPlain);
BENCHMARK(Ours_HalfSimd);
BENCHMARK(Ours_Screen);
BENCHMARK(Ours_Alpha16);

// SDL's surfaces of the same pictures, colour-keyed with RLE acceleration.
struct SdlScene {
    SDL_Surface* screen = nullptr;
    SDL_Surface* sprites[3] = {};

    SdlScene() {
        Scene& s = scene();
        screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
        std::memcpy(screen->pixels, s.screen.data(), 640 * 480 * 2);
        for (int k = 0; k < 3; ++k) {
            const Picture& p = s.pictures[k];
            sprites[k] = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 16, SDL_PIXELFORMAT_RGB565);
            for (int32_t y = 0; y < p.h; ++y)
                std::memcpy(static_cast<uint8_t*>(sprites[k]->pixels) + y * sprites[k]->pitch,
                            p.pixels.data() + size_t(y * p.w), size_t(p.w) * 2);
            SDL_SetColorKey(sprites[k], SDL_TRUE, Key);
            SDL_SetSurfaceRLE(sprites[k], 1);
        }
    }
    ~SdlScene() {
        for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
        SDL_FreeSurface(screen);
    }
    void alpha(Uint8 a) {
        for (SDL_Surface* s : sprites) {
            SDL_SetSurfaceBlendMode(s, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(s, a);
        }
    }
};

void runSdl(benchmark::State& state, Uint8 alpha) {
    SdlScene sdl;
    sdl.alpha(alpha);
    Scene& s = scene();
    for (auto _ : state) {
        for (const Placement& p : s.placements) {
            SDL_Rect dst{p.x, p.y, 0, 0};
            SDL_BlitSurface(sdl.sprites[p.kind], nullptr, sdl.screen, &dst);
        }
        benchmark::DoNotOptimize(sdl.screen->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.placements.size()));
}

void Sdl_ColorKeyCopy(benchmark::State& st) { runSdl(st, 255); }
void Sdl_ColorKeyAlpha128(benchmark::State& st) { runSdl(st, 128); }
BENCHMARK(Sdl_ColorKeyCopy);
BENCHMARK(Sdl_ColorKeyAlpha128);

// Full-screen effects: one 640 x 480 picture through each, row by row.
struct FullScreen {
    std::vector<uint16_t> a = std::vector<uint16_t>(640 * 480), b = a, out = a;
    FullScreen() {
        std::mt19937 rng(3);
        for (auto& p : a) p = uint16_t(rng());
        for (auto& p : b) p = uint16_t(rng());
    }
};

void Memcpy_FullScreen(benchmark::State& state) {
    FullScreen f;
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) std::memcpy(f.out.data() + y * 640, f.a.data() + y * 640, 1280);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 2);
}
void Ours_ScaleBrightness(benchmark::State& state) {
    FullScreen f;
    int32_t level = 0;
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) scaleRowBrightness(f.out.data() + y * 640, f.a.data() + y * 640, 640, level, false);
        level = (level + 1) % 33;
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 2);
}
void Ours_CrossFadeRows(benchmark::State& state) {
    FullScreen f;
    int32_t weight = 1;
    for (auto _ : state) {
        for (int y = 0; y < 480; ++y) blendRowAlpha(f.out.data() + y * 640, f.b.data() + y * 640, 640, weight, false);
        weight = weight % 31 + 1;
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 2);
}
BENCHMARK(Memcpy_FullScreen);
BENCHMARK(Ours_ScaleBrightness);
BENCHMARK(Ours_CrossFadeRows);

// Scaled, alpha-blended sprites: the explosions and ships of the scene at
// 1.5 times their size and half alpha, colour-keyed.
constexpr float Scale = 1.5f;

void Ours_Direct3DScaledAlpha(benchmark::State& state) {
    Scene& s = scene();
    platform::Surface target(640, 480, platform::PixelLayout::Rgb565, platform::SurfaceKind::Video);
    std::unique_ptr<platform::Surface> textures[3];
    for (int k = 0; k < 3; ++k) {
        const Picture& p = s.pictures[k];
        textures[k] = std::make_unique<platform::Surface>(p.w, p.h, platform::PixelLayout::Rgb565,
                                                          platform::SurfaceKind::Texture);
        std::copy(p.pixels.begin(), p.pixels.end(), textures[k]->pixels());
        textures[k]->setColorKey(Key);
    }
    const platform::SpriteDrawStates states{true, true, true};
    for (auto _ : state) {
        for (const Placement& p : s.placements) {
            if (p.kind == 0) continue;
            const Picture& pic = s.pictures[p.kind];
            const float w = pic.w * Scale, h = pic.h * Scale;
            const platform::Matrix4 m = platform::matrixMultiply(
                platform::matrixScaling(w, h, 1.0f),
                platform::matrixTranslation(float(p.x) + pic.w / 2.0f, float(p.y) + pic.h / 2.0f, 0.0f));
            platform::drawSpriteQuad(target, *textures[p.kind], m, 0.5f, nullptr, states);
        }
        benchmark::DoNotOptimize(target.pixels());
        benchmark::ClobberMemory();
    }
}

void Sdl_RenderCopyExScaledAlpha(benchmark::State& state) {
    Scene& s = scene();
    SdlScene sdl;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.screen);
    SDL_Texture* textures[3];
    for (int k = 0; k < 3; ++k) {
        textures[k] = SDL_CreateTextureFromSurface(renderer, sdl.sprites[k]);
        SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(textures[k], 128);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    for (auto _ : state) {
        for (const Placement& p : s.placements) {
            if (p.kind == 0) continue;
            const Picture& pic = s.pictures[p.kind];
            const int32_t w = int32_t(pic.w * Scale), h = int32_t(pic.h * Scale);
            const SDL_Rect dst{p.x + pic.w / 2 - w / 2, p.y + pic.h / 2 - h / 2, w, h};
            SDL_RenderCopyEx(renderer, textures[p.kind], nullptr, &dst, 0.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(sdl.screen->pixels);
        benchmark::ClobberMemory();
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
}
BENCHMARK(Ours_Direct3DScaledAlpha);
BENCHMARK(Sdl_RenderCopyExScaledAlpha);

}  // namespace

BENCHMARK_MAIN();
