// Our blitters and sprite renderer side by side with SDL's own on the same
// sprites and the same 640 x 480 RGB565 destination. Compare the pairs
// (Ours/... against Sdl/...) of one run; the full-screen effects compare
// against memcpy of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchDefaults.h"
#include "display/AlphaBlend.h"
#include "display/ScreenTables.h"
#include "platform/sprite_renderer.h"
#include "sprites/Blitters.h"
#include "sprites/SpriteRuns.h"

namespace {

// Pure green in RGB565, all six green bits set. Opaque pixels must never hold this value, or
// encode and the SDL colour key would treat them as holes.
constexpr uint16_t Key = 0x07E0;

// A sprite of the game's kind: an opaque blob (ellipse) with transparent
// corners, as pixels with the key where transparent.
struct Picture {
    int32_t w, h;
    std::vector<uint16_t> pixels;
};

// Fills the ellipse inscribed in w x h with random colours and leaves the rest as Key. The same
// seed gives the same picture on each run, so times of different runs measure the same pixels.
Picture blob(int32_t w, int32_t h, uint32_t seed) {
    Picture p{w, h, std::vector<uint16_t>(size_t(w) * size_t(h), Key)};
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The 0.5 tests pixel centres, which keeps the ellipse symmetric. For a 16 x 16
            // bullet, pixel (0, 0) gives dx = dy = -0.9375, a sum of about 1.76, and stays
            // transparent.
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy > 1.0) continue;
            uint16_t v;
            // Draws again when the random value happens to be Key, so the inside of the ellipse
            // has no holes.
            do v = uint16_t(rng()); while (v == Key);
            p.pixels[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    return p;
}

// Turns a picture into run-length words, row by row: a skip count, a pixel count, then that many
// pixels, until the counts add up to the width. Row 0 of the 16 x 16 bullet has 5 clear, 6 opaque
// and 5 clear pixels, so it becomes 5, 6, the six pixels, 5, 0: ten words.
std::unique_ptr<SpriteFrame> encode(const Picture& p) {
    std::vector<uint16_t> runs;
    for (int32_t y = 0; y < p.h; ++y) {
        int32_t x = 0;
        while (x < p.w) {
            int32_t skip = 0, n = 0;
            while (x + skip < p.w && p.pixels[size_t(y * p.w + x + skip)] == Key) ++skip;
            while (x + skip + n < p.w && p.pixels[size_t(y * p.w + x + skip + n)] != Key) ++n;
            // Either count may be 0 but not both, since the pixel at x is either Key or not; so x
            // always advances and the loop ends. A row that ends in transparent pixels closes with
            // a pixel count of 0.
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

// Where one sprite goes: kind indexes Scene's pictures and frames as well as SdlScene's sprites,
// and x, y is the top left corner, which may lie off the screen.
struct Placement {
    int kind;  // 0 bullet, 1 explosion, 2 ship
    int32_t x, y;
};

// The mix of one busy frame: 120 bullets, 12 explosions, 4 ships; about a
// quarter of each kind partly off an edge.
struct Scene {
    Picture pictures[3] = {blob(16, 16, 1), blob(64, 64, 2), blob(120, 60, 3)};
    // Encoded from pictures, so it must stay declared after them: members are initialised in the
    // order of declaration.
    std::unique_ptr<SpriteFrame> frames[3] = {encode(pictures[0]), encode(pictures[1]), encode(pictures[2])};
    std::vector<Placement> placements;
    std::vector<uint16_t> screen = std::vector<uint16_t>(640 * 480);

    // The fixed seeds give every case and every run the same placements, so our blitters and SDL
    // draw the same sprites at the same places.
    Scene() {
        std::mt19937 rng(99);
        const int counts[3] = {120, 12, 4};
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i < counts[kind]; ++i) {
                const int32_t w = pictures[kind].w, h = pictures[kind].h;
                // Starts fully inside the screen; the switch below then moves some sprites over
                // one edge.
                int32_t x = int32_t(rng() % uint32_t(640 - w)), y = int32_t(rng() % uint32_t(480 - h));
                // The first four of every eight cross the left, right, top and bottom edge in
                // turn: 60 of the 120 bullets, 8 of the 12 explosions and all 4 ships. A bullet in
                // case 0 sits at x = -5, one in case 1 at x = 630 with 10 columns visible.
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

// Built on first use and shared by all cases. The screen is not restored between them, so a case
// draws over what earlier ones left. Its vector is never resized, which keeps the pointers held by
// Floor_CopyPieces valid.
Scene& scene() {
    static Scene s;
    return s;
}

// Argument 0-2: only bullets, explosions or ships; 3: the whole mix.
bool inMix(const benchmark::State& state, const Placement& p) { return state.range(0) == 3 || state.range(0) == p.kind; }

// The machine may be shared: each case runs several times (10 unless
// --benchmark_repetitions says otherwise), the repetitions of all cases
// interleaved at random, and the table shows the ratios of the fastest and
// of the median runs.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
// Adds a statistic named "min" to the library's own. RatioReporter looks for that exact name, so
// the two must change together.
#define SPRITE_BENCHMARK(f) BENCHMARK(f)->ComputeStatistics("min", fastest)

// Draws the chosen placements once per iteration, so a reported time is that of the whole mix, not
// of one sprite. The mix is picked before the timed loop, and draw is a template parameter so that
// the lambda can be inlined.
template <class Draw>
void runOurs(benchmark::State& state, Draw draw) {
    buildScreenTables();
    Scene& s = scene();
    std::vector<Placement> mix;
    for (const Placement& p : s.placements)
        if (inMix(state, p)) mix.push_back(p);
    for (auto _ : state) {
        for (const Placement& p : mix) draw(p.x, p.y, *s.frames[p.kind], s.screen.data());
        // Nothing reads the screen afterwards; these two calls make the compiler assume that its
        // contents are used and keep the writes.
        benchmark::DoNotOptimize(s.screen.data());
        benchmark::ClobberMemory();
    }
    // Counts sprites, clipped ones included: 120 per iteration for argument 0 and 136 for the
    // whole mix.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mix.size()));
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
    // The last argument is the blend level; printRatios sets this case beside SDL at alpha 128.
    runOurs(st, [](int32_t x, int32_t y, const SpriteFrame& f, uint16_t* p) { blitAlpha565(x, y, f, p, 640, 16); });
}
// Registers the names Ours_Copy/0 to Ours_Copy/3. printRatios rebuilds these names as strings, so
// renaming a function or changing the range drops its lines from the table.
SPRITE_BENCHMARK(Ours_Copy)->DenseRange(0, 3);
SPRITE_BENCHMARK(Ours_HalfPlain)->DenseRange(0, 3);
SPRITE_BENCHMARK(Ours_HalfSimd)->DenseRange(0, 3);
SPRITE_BENCHMARK(Ours_Screen)->DenseRange(0, 3);
SPRITE_BENCHMARK(Ours_Alpha16)->DenseRange(0, 3);

// The floor for any colour-key copy: the visible opaque pieces of the same
// placements, found beforehand, each moved by one memcpy. No decoding, no
// clipping, no per-sprite call.
void Floor_CopyPieces(benchmark::State& state) {
    Scene& s = scene();
    struct Piece {
        uint16_t* dst;
        const uint16_t* src;
        size_t bytes;
    };
    std::vector<Piece> pieces;
    size_t sprites = 0;
    for (const Placement& p : s.placements) {
        if (!inMix(state, p)) continue;
        ++sprites;
        const Picture& pic = s.pictures[p.kind];
        for (int32_t y = 0; y < pic.h; ++y) {
            const int32_t Y = p.y + y;
            // Rows above or below the screen give no piece, which does the vertical clipping
            // before timing starts.
            if (Y < 0 || Y >= 480) continue;
            for (int32_t x = 0; x < pic.w;) {
                const uint16_t* row = pic.pixels.data() + size_t(y) * size_t(pic.w);
                if (row[x] == Key) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < pic.w && row[end] != Key) ++end;
                // Clips the opaque span to the columns on screen, in picture coordinates. For a
                // full bullet row of 16 pixels at x = -5, from is 5 and to is 16: 11 pixels, 22
                // bytes. At x = 630, from is 0 and to is 10.
                const int32_t from = std::max(x, -p.x), to = std::min(end, 640 - p.x);
                // A span wholly off one side has from at or past to. Without this test the
                // subtraction would be negative and turn into a huge byte count.
                if (from < to)
                    pieces.push_back({s.screen.data() + size_t(Y) * 640 + size_t(p.x + from), row + from,
                                      size_t(to - from) * 2});
                x = end;
            }
        }
    }
    for (auto _ : state) {
        for (const Piece& p : pieces) std::memcpy(p.dst, p.src, p.bytes);
        benchmark::DoNotOptimize(s.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sprites));
}
SPRITE_BENCHMARK(Floor_CopyPieces)->DenseRange(0, 3);

// SDL's surfaces of the same pictures, colour-keyed with RLE acceleration.
struct SdlScene {
    // Owns the screen and the three sprite surfaces and frees them in its destructor. Each SDL
    // case builds its own set outside the timed loop.
    SDL_Surface* screen = nullptr;
    SDL_Surface* sprites[3] = {};

    SdlScene() {
        Scene& s = scene();
        screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
        // One copy for the whole picture relies on a pitch of 1280 bytes, 640 pixels of 2 bytes.
        // The sprites below are copied row by row through their own pitch instead.
        std::memcpy(screen->pixels, s.screen.data(), 640 * 480 * 2);
        for (int k = 0; k < 3; ++k) {
            const Picture& p = s.pictures[k];
            sprites[k] = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 16, SDL_PIXELFORMAT_RGB565);
            for (int32_t y = 0; y < p.h; ++y)
                std::memcpy(static_cast<uint8_t*>(sprites[k]->pixels) + y * sprites[k]->pitch,
                            p.pixels.data() + size_t(y * p.w), size_t(p.w) * 2);
            SDL_SetColorKey(sprites[k], SDL_TRUE, Key);
            // SDL encodes the runs at the first blit, not here, so that work falls into the first
            // timed iteration of a case.
            SDL_SetSurfaceRLE(sprites[k], 1);
        }
    }
    ~SdlScene() {
        for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
        SDL_FreeSurface(screen);
    }
    // At 255 blending is switched off and only the colour key applies, a plain keyed copy. Any
    // other value blends the pixels that are not Key with that alpha.
    void alpha(Uint8 a) {
        for (SDL_Surface* s : sprites) {
            SDL_SetSurfaceBlendMode(s, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(s, a);
        }
    }
};

// The counterpart of runOurs: the same placements in the same order, with one SDL_BlitSurface for
// each sprite.
void runSdl(benchmark::State& state, Uint8 alpha) {
    SdlScene sdl;
    sdl.alpha(alpha);
    Scene& s = scene();
    std::vector<Placement> mix;
    for (const Placement& p : s.placements)
        if (inMix(state, p)) mix.push_back(p);
    for (auto _ : state) {
        for (const Placement& p : mix) {
            // Made anew for each blit because SDL writes the clipped rectangle back into it; a
            // reused one would shift a sprite that crosses the left or top edge. Its width and
            // height are ignored on input.
            SDL_Rect dst{p.x, p.y, 0, 0};
            SDL_BlitSurface(sdl.sprites[p.kind], nullptr, sdl.screen, &dst);
        }
        benchmark::DoNotOptimize(sdl.screen->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mix.size()));
}

void Sdl_ColorKeyCopy(benchmark::State& st) { runSdl(st, 255); }
void Sdl_ColorKeyAlpha128(benchmark::State& st) { runSdl(st, 128); }
SPRITE_BENCHMARK(Sdl_ColorKeyCopy)->DenseRange(0, 3);
SPRITE_BENCHMARK(Sdl_ColorKeyAlpha128)->DenseRange(0, 3);

// Full-screen effects: one 640 x 480 picture through each, row by row.
struct FullScreen {
    // b and out copy a while it is still all zeros, which only gives them their size; the
    // constructor then fills a and b with different random pixels.
    std::vector<uint16_t> a = std::vector<uint16_t>(640 * 480), b = a, out = a;
    FullScreen() {
        std::mt19937 rng(3);
        for (auto& p : a) p = uint16_t(rng());
        for (auto& p : b) p = uint16_t(rng());
    }
};

// The yardstick for the two effects below: 614400 bytes per iteration, copied in 480 rows of 1280
// bytes to match their row-by-row calls.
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
        // Cycles through the 33 levels 0 to 32, one per frame, so the time is an average over them
        // and not that of one level.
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
        // Runs through 1 to 31 and back to 1 (31 % 31 + 1), so weights 0 and 32 do not occur. out
        // is not refilled between frames.
        weight = weight % 31 + 1;
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 640 * 480 * 2);
}
// Registered without arguments, so these names carry no "/k" suffix and printRatios looks them up
// bare.
SPRITE_BENCHMARK(Memcpy_FullScreen);
SPRITE_BENCHMARK(Ours_ScaleBrightness);
SPRITE_BENCHMARK(Ours_CrossFadeRows);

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
        // A single copy, as the surface is used here with rows exactly p.w pixels apart.
        std::copy(p.pixels.begin(), p.pixels.end(), textures[k]->pixels());
        textures[k]->setColorKey(Key);
    }
    const platform::SpriteDrawStates states{true, true, true};
    for (auto _ : state) {
        for (const Placement& p : s.placements) {
            // Bullets are left out here and in the SDL counterpart, which leaves 16 sprites per
            // iteration.
            if (p.kind == 0) continue;
            const Picture& pic = s.pictures[p.kind];
            const float w = pic.w * Scale, h = pic.h * Scale;
            // Scales first and then moves to the centre of the unscaled sprite, so it grows evenly
            // about its middle. A 64 x 64 explosion becomes 96 x 96 around (p.x + 32, p.y + 32).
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
    // Draws straight into the pixels of sdl.screen, so sdl must outlive the renderer; it is
    // declared first and destroyed last.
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
            // Keeps the same centre as the matrix in our version: a 120 x 60 ship becomes 180 x 90
            // and its corner moves to (p.x - 30, p.y - 15).
            const SDL_Rect dst{p.x + pic.w / 2 - w / 2, p.y + pic.h / 2 - h / 2, w, h};
            SDL_RenderCopyEx(renderer, textures[p.kind], nullptr, &dst, 0.0, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue the copies; the flush makes the drawing happen inside the iteration that
        // is timed.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(sdl.screen->pixels);
        benchmark::ClobberMemory();
    }
    // Textures go before their renderer, since destroying the renderer frees the textures that are
    // left.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
}
SPRITE_BENCHMARK(Ours_Direct3DScaledAlpha);
SPRITE_BENCHMARK(Sdl_RenderCopyExScaledAlpha);

// Keeps the fastest and the median CPU time of every case (a run of one
// repetition counts as both), for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a reporter of one's own does not follow
    // --benchmark_color, and a colour code left before the table's blank
    // first line hides the table from scripts/bench.
    RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    // Files times under names such as Ours_Copy/0. emplace keeps the first plain run, which stands
    // for both values when there is one repetition; the "min" and "median" aggregates then
    // overwrite it. The runs still go on to the console reporter.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Iteration) {
                fastest_.emplace(name, r.GetAdjustedCPUTime());
                median_.emplace(name, r.GetAdjustedCPUTime());
            } else if (r.aggregate_name == "min") {
                fastest_[name] = r.GetAdjustedCPUTime();
            } else if (r.aggregate_name == "median") {
                median_[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // In nanoseconds, the default unit of these cases; 0 stands for a case that was not run.
    struct Times {
        double min = 0, median = 0;
    };
    Times get(const std::string& name) const {
        const auto a = fastest_.find(name), b = median_.find(name);
        return {a == fastest_.end() ? 0.0 : a->second, b == median_.end() ? 0.0 : b->second};
    }

private:
    std::map<std::string, double> fastest_, median_;
};

// One line of the table: ratio = faster-is-better quotient of the two
// times, for the fastest runs and for the medians.
void printLine(const char* name, const char* what, RatioReporter::Times ours, RatioReporter::Times other,
               bool oursOverOther, const char* goal) {
    // A case left out by a filter has time 0; skipping the line also avoids a division by zero.
    if (ours.min <= 0 || other.min <= 0) return;
    // Ours 100 and other 150 gives 1.50 when oursOverOther is false, so above 1 means ours is
    // faster. When it is true the quotient is inverted and lower is better.
    auto ratio = [&](double a, double b) { return oursOverOther ? a / b : b / a; };
    std::printf("%-34s %-12s %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f  %s\n", name, what, ours.min / 1e3, ours.median / 1e3,
                other.min / 1e3, other.median / 1e3, ratio(ours.min, other.min), ratio(ours.median, other.median), goal);
}

// Pairs the cases by name after the run and prints the times in microseconds. In the two floor
// rows the "ours" columns hold the memcpy floor, not a blitter.
void printRatios(const RatioReporter& r) {
    std::printf("\n%-34s %-12s %9s %9s %9s %9s %7s %7s  %s\n", "case", "sprites", "ours min", "ours med",
                "other min", "other med", "r(min)", "r(med)", "goal (times in us)");
    const char* kinds[] = {"bullets", "explosions", "ships", "mix"};
    struct Pair {
        const char* name;
        const char* ours;
        const char* other;
        const char* goal;
    };
    const Pair pairs[] = {
        {"copy vs SDL colour key RLE", "Ours_Copy", "Sdl_ColorKeyCopy", "SDL / ours >= 1.5"},
        {"half plain vs SDL alpha 128", "Ours_HalfPlain", "Sdl_ColorKeyAlpha128", "SDL / ours >= 1.5"},
        {"half SIMD vs SDL alpha 128", "Ours_HalfSimd", "Sdl_ColorKeyAlpha128", "SDL / ours >= 1.5"},
        {"screen vs SDL alpha 128", "Ours_Screen", "Sdl_ColorKeyAlpha128", "SDL / ours >= 1"},
        {"alpha 16 vs SDL alpha 128", "Ours_Alpha16", "Sdl_ColorKeyAlpha128", "SDL / ours >= 1"},
        {"memcpy floor vs SDL colour key", "Floor_CopyPieces", "Sdl_ColorKeyCopy", "SDL / floor: the most any copy can reach"},
        {"memcpy floor vs our copy", "Floor_CopyPieces", "Ours_Copy", "ours / floor"},
    };
    for (const Pair& p : pairs)
        for (int k = 0; k < 4; ++k) {
            // GCC 12 at -O3 warns falsely of an overlapping copy in the
            // inlined "/" + std::string (its bug 105329); only that warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            const std::string suffix = "/" + std::to_string(k);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            // k is both the benchmark argument and the index into kinds, so kinds must keep the
            // order of inMix: 0 bullets, 1 explosions, 2 ships, 3 the mix.
            printLine(p.name, kinds[k], r.get(p.ours + suffix), r.get(p.other + suffix), false, p.goal);
        }
    const RatioReporter::Times copy = r.get("Memcpy_FullScreen");
    for (const char* name : {"Ours_ScaleBrightness", "Ours_CrossFadeRows"})
        printLine(name, "640 x 480", r.get(name), copy, true, "ours / memcpy <= 2");
    printLine("Direct3D-like vs SDL_RenderCopyEx", "x1.5, alpha", r.get("Ours_Direct3DScaledAlpha"),
              r.get("Sdl_RenderCopyExScaledAlpha"), false, "SDL / ours >= 1");
}

}  // namespace

// Ten repetitions unless the command line sets its own number. The table comes after the run
// because the reporter is filled only while the benchmarks execute; an argument that is not
// understood ends with status 1 before anything runs.
int main(int argc, char** argv) {
    if (!initializeBenchmarks(argc, argv, 10)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
