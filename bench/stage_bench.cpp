// A stage frame with N objects (100, 500, 2000) of the generated content in
// the stage's lists: the logic step, the draw in each render path and the
// stage's background copies, side by side in one run with SDL's software
// renderer drawing the same sprites and backgrounds into a 640 x 480 target.
// The table at the end gives the per-object cost of the logic step, the
// ratios of SDL's draw to ours, and the heavy frame against the frame budget.
// The whole frame is the stage scene's own drawing. Needs the content
// folder the build writes (build/game).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchDefaults.h"
#include "TableReporter.h"
#include "display/ScreenTables.h"
#include "display/Surfaces.h"
#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "platform/surface.h"
#include "settings/Settings.h"
#include "shell/HeadlessGame.h"
#include "shell/StageScene.h"
#include "sprites/Blitters.h"
#include "sprites/DrawSprite.h"
#include "sprites/SequenceFile.h"
#include "sprites/SpriteFrame.h"
#include "stage/ObjectPasses.h"
#include "state/GameState.h"

namespace {

// The render paths of a stage frame, with the settings flag word each
// runs under (render mode, effects level, MMX bits). The blit path has
// "No FX", as the settings tool forces it.
enum Path : int { SoftwareNoFx, SoftwarePlain, SoftwareMmx, DirectDrawBlt, Direct3D, PathCount };
constexpr uint16_t pathFlags[PathCount] = {0x1012, 0x1022, 0x1042, 0x2012, 0x8022};
const char* const pathNames[PathCount] = {"software, No FX", "software, FX plain", "software, FX MMX",
                                          "DirectDraw blits", "Direct3D-like"};

// One group of the mix: which list, which sequence and frames, how the
// objects move.
struct Group {
    GameObject* const* list;
    bool combat;  // CombatObject (flashes when hit) or plain GameObject
    uint16_t kind;
    int32_t sequence, firstFrame, frameCount;
    float speedMin, speedMax;  // along x; negative: leftward
    float drift;               // largest |vy|
    int32_t life, grace;
    int32_t share;  // parts per 1000 of N
};

// A busy stage: the two ships, enemies and their shots, the players' shots,
// a few items and many effects. Frames are those with collision boxes where
// the group collides.
const Group mix[] = {
    {&enemyList, true, 120, 20, 0, 16, -3.0f, -1.0f, 1.5f, 40, 0, 40},          // Fighters
    {&enemyList, true, 121, 21, 0, 3, -4.0f, -2.0f, 0.5f, 20, 0, 30},           // Darts
    {&enemyList, true, 123, 23, 0, 5, -2.0f, -1.0f, 2.0f, 30, 0, 30},           // Weavers
    {&enemyList, true, 125, 25, 0, 8, -1.0f, -0.5f, 0.5f, 60, 0, 20},           // Snipers
    {&upperEnemyList, true, 130, 15, 0, 32, -5.0f, 5.0f, 3.0f, 5, 0, 30},       // homing missiles
    {&playerShotList, false, 3, 2, 0, 2, 10.0f, 14.0f, 0.0f, 2, 0, 80},         // rapid shots
    {&playerShotList, false, 7, 3, 0, 2, 8.0f, 10.0f, 0.0f, 8, 0, 30},          // bursts
    {&playerShotList, false, 9, 5, 0, 32, 4.0f, 8.0f, 4.0f, 10, 0, 40},         // missiles
    {&enemyShotList, true, 140, 13, 0, 4, -4.0f, 4.0f, 4.0f, 1, 0, 200},        // orb bullets
    {&enemyShotList, true, 141, 13, 16, 4, -6.0f, -3.0f, 2.0f, 1, 0, 80},       // needles
    {&enemyShotList, true, 142, 18, 0, 2, -3.0f, 3.0f, 3.0f, 1, 0, 70},         // spread orbs
    {&itemList, false, 53, 19, 0, 1, -1.0f, -0.5f, 0.5f, 1, 2, 10},             // item capsules
    {&backEffectList, false, 26, 6, 0, 40, -3.0f, -1.0f, 0.5f, 99999, 2, 80},   // exhaust
    {&backEffectList, false, 19, 8, 0, 7, -1.0f, 1.0f, 0.5f, 99999, 2, 20},     // engine flares
    {&frontEffectList, false, 21, 9, 0, 12, -2.0f, 0.0f, 1.0f, 99999, 2, 90},   // fireballs
    {&frontEffectList, false, 30, 11, 0, 14, -1.0f, 0.0f, 0.5f, 99999, 2, 50},  // smoke
    {&frontEffectList, false, 31, 17, 5, 7, -2.0f, 2.0f, 2.0f, 99999, 2, 40},   // sparks and flashes
    {&frontEffectList, false, 20, 60, 0, 1, -4.5f, -3.5f, 2.0f, 99999, 2, 60},  // motes
};

// Moves like the base object but stays on the play field (x 0-639, y
// 0-399), wrapping at its edges, and takes its life back every step (as the
// game's Blast does), so collisions happen frame after frame and nothing
// leaves: the population of the frame stays N.
template <class Base>
class Wanderer : public Base {
public:
    Wanderer(GameObject* list, const Group& g, const SpriteFrame* frames, float x, float y, float vx, float vy,
             int32_t frame)
        : life_(g.life) {
        this->x = x;
        this->y = y;
        this->vx = vx;
        this->vy = vy;
        this->frames = frames;
        this->frame = frame;
        this->kind = g.kind;
        this->life = g.life;
        this->grace = g.grace;
        this->linkBefore(list);
    }
    void update() override {
        this->life = life_;
        this->hitFlash = 0;
        this->state = StateNone;
        GameObject::update();
        if (this->x < 0) this->x += 640;
        else if (this->x >= 640) this->x -= 640;
        if (this->y < 0) this->y += 400;
        else if (this->y >= 400) this->y -= 400;
    }

private:
    int32_t life_;
};

int32_t listSize(const GameObject* head) {
    int32_t n = 0;
    for (const GameObject* o = head->next; o != head; o = o->next) ++n;
    return n;
}

// Pairs the six collision passes of one object step test.
int64_t collisionPairs() {
    const int64_t ships = listSize(playerList), enemies = listSize(enemyList), upper = listSize(upperEnemyList),
                  shots = listSize(playerShotList), enemyShots = listSize(enemyShotList), items = listSize(itemList);
    return ships * upper + ships * enemies + enemyShots * ships + upper * shots + enemies * shots + ships * items;
}

// One game on the headless platform in one render mode, with the stage's
// sprites loaded and N objects in the lists.
class World {
public:
    explicit World(uint16_t flags) : flags_(flags) {
        HeadlessSetup setup;
        setup.flags = flags;
        setup.applySettings = true;
        setup.folder = VARNAK_GAME_DIR;
        game_ = std::make_unique<HeadlessGame>(setup);
        if (!game_->ok()) {
            error_ = game_->error();
            return;
        }
        buildScreenTables();
        buildDirectionTables();
        if (loadSequenceFile("sprite\\stage1c.txt") != 1 || !surfaceTable[0] || !surfaceTable[3]) {
            error_ = std::string("cannot load sprite\\stage1c.txt from ") + VARNAK_GAME_DIR;
            return;
        }
        work_ = createWorkSurface(640, 480);
        game.workSurface = work_.get();
        // The status panel's digits and bars, for a two-player game with
        // both players' numbers on it.
        std::string why;
        numbers_ = loadSurfaceBitmap("cg\\Number.bmp", why);
        if (!numbers_) {
            error_ = "cg\\Number.bmp: " + why;
            return;
        }
        game.numberImage = numbers_.get();
        static constexpr int32_t glyphLeft[10] = {160, 0, 16, 34, 52, 70, 88, 105, 122, 141};
        for (int d = 0; d < 10; ++d) game.digitRects[d] = {glyphLeft[d], 0, glyphLeft[d] + 16, 26};
        game.playerCount = 2;
        createPlayerProfile(1, 0);
        createPlayerProfile(2, 1);
        playerProfile[0]->score = 1234567;
        playerProfile[1]->score = 89012;
        playerProfile[1]->gauge = 55;
        // Offsets at which every strip takes two copies: the eight copies
        // of the worst frame. Past the stage start (the second drawn frame).
        game.scrollFar = 123;
        game.scrollMid = 246;
        game.scrollNear = 700;
        game.scrollFront = 1000;
        game.drawFrame = 2;
        for (const Group& g : mix)
            if (!sequenceTable[g.sequence] || frameCountTable[g.sequence] < g.firstFrame + g.frameCount) {
                error_ = "sequence " + std::to_string(g.sequence) + " has too few frames";
                return;
            }
    }
    ~World() {
        clearObjectLists();
        game.workSurface = nullptr;
        game.numberImage = nullptr;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    uint16_t flags() const { return flags_; }

    // The same N objects at the same places for every world and every
    // case, whatever the cases before it moved: two ships, then the groups
    // by their shares.
    void populate(int32_t n) {
        clearObjectLists();
        std::mt19937 rng(2026);
        auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        struct Ship {
            int32_t sequence;
            uint16_t kind;
            float y;
        };
        const Group shipGroup{&playerList, false, 1, 0, 3, 1, 0.0f, 0.0f, 0.0f, 3, 0, 0};
        for (const Ship& s : {Ship{0, 1, 132.5f}, Ship{1, 2, 238.5f}}) {
            Group g = shipGroup;
            g.kind = s.kind;
            new Wanderer<GameObject>(playerList, g, sequenceTable[s.sequence].get(), 112.0f, s.y, 0.0f, 0.0f, 3);
        }
        int32_t total = 0;
        for (const Group& g : mix) total += g.share;
        const int32_t rest = n - 2;
        int32_t made = 0;
        for (size_t i = 0; i < std::size(mix); ++i) {
            const Group& g = mix[i];
            const int32_t count = i + 1 == std::size(mix) ? rest - made : rest * g.share / total;
            for (int32_t k = 0; k < count; ++k) {
                const float x = uniform(0.0f, 640.0f), y = uniform(0.0f, 400.0f);
                const float vx = uniform(g.speedMin, g.speedMax), vy = uniform(-g.drift, g.drift);
                const int32_t frame = g.firstFrame + int32_t(rng() % uint32_t(g.frameCount));
                if (g.combat)
                    new Wanderer<CombatObject>(*g.list, g, sequenceTable[g.sequence].get(), x, y, vx, vy, frame);
                else new Wanderer<GameObject>(*g.list, g, sequenceTable[g.sequence].get(), x, y, vx, vy, frame);
            }
            made += count;
        }
    }

    // The drawing of one stage frame in this world's render path. The
    // whole frame is the stage's own: the background layers, the objects
    // (in the software path inside one lock, then the composed picture
    // copied to the back buffer), the status panel with both players'
    // numbers and the foreground strip. Objects alone: the middle part.
    void drawFrame(bool whole) {
        if (whole) {
            stageScene(1);
            return;
        }
        platform::Surface* target =
            game.softwareSprites && game.composeInWorkSurface ? game.workSurface : game.backBuffer;
        if (game.softwareSprites) {
            platform::LockedRect locked;
            if (target->lock(locked) == platform::SurfaceOk) {
                drawObjectsInto(locked);
                target->unlock();
            }
            if (target == game.workSurface) game.backBuffer->bltFast(0, 0, target, nullptr, platform::BltFastWait);
        } else {
            drawObjects(nullptr, 0);
        }
    }

private:
    uint16_t flags_;
    std::unique_ptr<HeadlessGame> game_;
    SurfacePtr work_, numbers_;
    std::string error_;
};

// One world at a time (the game's state is global); a case of another
// render mode replaces it.
std::unique_ptr<World> current;

World* world(benchmark::State& state, uint16_t flags, int32_t n) {
    if (!current || current->flags() != flags) {
        current.reset();
        current = std::make_unique<World>(flags);
    }
    if (!current->ok()) {
        state.SkipWithError(current->error().c_str());
        return nullptr;
    }
    current->populate(n);
    return current.get();
}

// The machine may be shared: each case runs several times, the repetitions
// of all cases interleaved at random, and the table uses the fastest and the
// median runs.

void perObject(benchmark::State& state, int32_t n) {
    state.counters["per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

// (a) The logic step: the update and collision passes in their order.
void Logic(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    if (!world(state, pathFlags[SoftwarePlain], n)) return;
    const int64_t pairs = collisionPairs();
    for (auto _ : state) {
        objectStep();
        benchmark::ClobberMemory();
    }
    perObject(state, n);
    state.counters["pairs"] = double(pairs);
}

// The nine update passes of the logic step alone; the rest of the step is
// its six collision passes.
void LogicUpdates(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    if (!world(state, pathFlags[SoftwarePlain], n)) return;
    for (auto _ : state) {
        for (GameObject* head : {backEffectList, playerList, enemyList, upperEnemyList, itemList, playerShotList,
                                 enemyShotList, frontEffectList, overlayList})
            updateList(head);
        benchmark::ClobberMemory();
    }
    perObject(state, n);
}

// (b) The draw of one frame in a render path: arguments path and N. Objects
// alone, and the whole frame with the background copies (N = 0: the
// background alone).
void drawCase(benchmark::State& state, bool background) {
    const int path = int(state.range(0));
    const int32_t n = int32_t(state.range(1));
    if (!world(state, pathFlags[path], n)) return;
    for (auto _ : state) {
        current->drawFrame(background);
        benchmark::DoNotOptimize(game.backBuffer->pixels());
        benchmark::ClobberMemory();
    }
    if (n > 0) perObject(state, n);
}
void Objects(benchmark::State& state) { drawCase(state, false); }
void Frame(benchmark::State& state) { drawCase(state, true); }

// The heavy frame: one logic step and one drawn frame with background.
void Heavy(benchmark::State& state) {
    const int path = int(state.range(0));
    const int32_t n = int32_t(state.range(1));
    if (!world(state, pathFlags[path], n)) return;
    for (auto _ : state) {
        objectStep();
        current->drawFrame(true);
        benchmark::DoNotOptimize(game.backBuffer->pixels());
        benchmark::ClobberMemory();
    }
}

// SDL's software renderer drawing the same sprites at the same places into
// a 640 x 480 RGB565 surface: each frame a texture made from its pixels with
// the colour key, the stage pictures as textures, one SDL_RenderCopy per
// object and per background copy.
class SdlStage {
public:
    SdlStage() {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        for (int i = 0; i < 4; ++i) pictures_[i] = texture(*surfaceTable[i], i == 1 || i == 2);
        numbers_ = texture(*game.numberImage, true);
    }
    ~SdlStage() {
        for (auto& [frame, t] : textures_) SDL_DestroyTexture(t);
        for (SDL_Texture* t : pictures_) SDL_DestroyTexture(t);
        SDL_DestroyTexture(numbers_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    SdlStage(const SdlStage&) = delete;
    SdlStage& operator=(const SdlStage&) = delete;

    bool ok() const { return renderer_ != nullptr; }

    // The objects of the lists in the draw order, each as its draw would
    // put it: its current frame, centred (freshly placed, nothing has been
    // hit, so no object draws its flash frame).
    void collect() {
        placed_.clear();
        for (GameObject* head : {backEffectList, playerShotList, playerList, enemyList, upperEnemyList, itemList,
                                 enemyShotList, frontEffectList, overlayList})
            for (GameObject* o = head->next; o != head; o = o->next) {
                const SpriteFrame* f = o->currentFrame();
                const SpriteAnchor at = topLeftOf(o->x, o->y, DrawCentred, f->width, f->height);
                placed_.push_back({frameTexture(*f), SDL_Rect{at.x, at.y, f->width, f->height}});
            }
    }

    void drawObjects() {
        for (const Placed& p : placed_) SDL_RenderCopy(renderer_, p.texture, nullptr, &p.dst);
    }
    void drawBackground() {
        strip(pictures_[0], 0, 1, 180, 123, 0);
        strip(pictures_[0], 180, 1, 160, 246, 180);
        strip(pictures_[1], 0, 3, 160, 700, 180);
    }
    void drawOverlays() {
        const SDL_Rect panel{0, 0, 640, 80}, at{0, 400, 640, 80};
        SDL_RenderCopy(renderer_, pictures_[3], &panel, &at);
        // Both players' numbers and gauge bars, as the panel shows them.
        for (const auto& p : playerProfile) {
            const int32_t P = 320 * p->playerNumber;
            number(P - 146, 400, p->score, 10);
            number(P - 148, 454, p->lives, 2);
            number(P - 48, 454, p->bombs, 3);
            bar(P - 150, 443, 50, int32_t(p->gaugeMax * 0.75));
            bar(P - 150, 443, p->gauge >= 60 ? 38 : 26, int32_t(p->gauge * 0.75));
        }
        strip(pictures_[2], 0, 4, 120, 1000, 280);
    }
    void flush() {
        SDL_RenderFlush(renderer_);
        benchmark::DoNotOptimize(target_->pixels);
    }
    // The texture format SDL chose for the keyed sprites, for the table.
    std::string spriteFormat() const {
        if (textures_.empty()) return "?";
        Uint32 format = 0;
        SDL_QueryTexture(textures_.begin()->second, &format, nullptr, nullptr, nullptr);
        return SDL_GetPixelFormatName(format);
    }

private:
    struct Placed {
        SDL_Texture* texture;
        SDL_Rect dst;
    };

    SDL_Texture* texture(const platform::Surface& s, bool keyed) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.width(), s.height(), 16, SDL_PIXELFORMAT_RGB565);
        for (int32_t y = 0; y < s.height(); ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, s.pixels() + size_t(y) * s.width(),
                        size_t(s.width()) * 2);
        if (keyed) SDL_SetColorKey(surface, SDL_TRUE, s.colorKey());
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        return t;
    }

    SDL_Texture* frameTexture(const SpriteFrame& f) {
        auto found = textures_.find(&f);
        if (found != textures_.end()) return found->second;
        constexpr uint16_t Key = 0x07E0;
        std::vector<uint16_t> pixels(size_t(f.width) * f.height, Key);
        blitCopyInto(0, 0, f, pixels.data(), f.width, f.width, f.height);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), f.width, f.height, 16, f.width * 2,
                                                                  SDL_PIXELFORMAT_RGB565);
        SDL_SetColorKey(surface, SDL_TRUE, Key);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        textures_[&f] = t;
        return t;
    }

    void number(int32_t x, int32_t y, int32_t value, int32_t digits) {
        std::string text = std::to_string(std::max(value, 0));
        if (int32_t(text.size()) < digits) text.insert(0, size_t(digits) - text.size(), '0');
        for (int32_t i = 0; i < digits; ++i) {
            const platform::Rect& g = game.digitRects[text[size_t(i)] - '0'];
            const SDL_Rect from{g.left, g.top, g.width(), g.height()}, at{x + 14 * i, y, g.width(), g.height()};
            SDL_RenderCopy(renderer_, numbers_, &from, &at);
        }
    }
    void bar(int32_t x, int32_t y, int32_t top, int32_t width) {
        const SDL_Rect from{0, top, width, 12}, at{x, y, width, 12};
        SDL_RenderCopy(renderer_, numbers_, &from, &at);
    }

    void strip(SDL_Texture* picture, int32_t top, int32_t n, int32_t h, int32_t o, int32_t y0) {
        const int32_t k = o / 640, r = o - 640 * k;
        const int32_t bandTop = top + k * h, nextTop = top + ((k + 1) % n) * h;
        const SDL_Rect right{r, bandTop, 640 - r, h}, rightAt{0, y0, 640 - r, h};
        SDL_RenderCopy(renderer_, picture, &right, &rightAt);
        if (r == 0) return;
        const SDL_Rect left{0, nextTop, r, h}, leftAt{640 - r, y0, r, h};
        SDL_RenderCopy(renderer_, picture, &left, &leftAt);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* pictures_[4] = {};
    SDL_Texture* numbers_ = nullptr;
    std::map<const SpriteFrame*, SDL_Texture*> textures_;
    std::vector<Placed> placed_;
};

std::string sdlSpriteFormat;

void sdlCase(benchmark::State& state, bool background) {
    const int32_t n = int32_t(state.range(0));
    if (!world(state, pathFlags[SoftwarePlain], n)) return;
    SdlStage sdl;
    if (!sdl.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    sdl.collect();
    sdlSpriteFormat = sdl.spriteFormat();
    for (auto _ : state) {
        if (background) sdl.drawBackground();
        sdl.drawObjects();
        if (background) sdl.drawOverlays();
        sdl.flush();
        benchmark::ClobberMemory();
    }
    if (n > 0) perObject(state, n);
}
void SdlObjects(benchmark::State& state) { sdlCase(state, false); }
void SdlFrame(benchmark::State& state) { sdlCase(state, true); }

constexpr int32_t Counts[] = {100, 500, 2000};
constexpr int32_t HeavyCount = 500;

void logicArgs(benchmark::internal::Benchmark* b) {
    for (int32_t n : Counts) b->Arg(n);
}
void drawArgs(benchmark::internal::Benchmark* b) {
    for (int path = 0; path < PathCount; ++path)
        for (int32_t n : Counts) b->Args({path, n});
}
void frameArgs(benchmark::internal::Benchmark* b) {
    for (int path = 0; path < PathCount; ++path) {
        b->Args({path, 0});
        for (int32_t n : Counts) b->Args({path, n});
    }
}
void heavyArgs(benchmark::internal::Benchmark* b) {
    for (int path = 0; path < PathCount; ++path) b->Args({path, HeavyCount});
}
void sdlArgs(benchmark::internal::Benchmark* b) {
    for (int32_t n : Counts) b->Arg(n);
}
void sdlFrameArgs(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    sdlArgs(b);
}

#define STAGE_BENCHMARK(f) BENCHMARK(f)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond)
STAGE_BENCHMARK(Logic)->Apply(logicArgs);
STAGE_BENCHMARK(LogicUpdates)->Apply(logicArgs);
STAGE_BENCHMARK(Objects)->Apply(drawArgs);
STAGE_BENCHMARK(Frame)->Apply(frameArgs);
STAGE_BENCHMARK(Heavy)->Apply(heavyArgs);
STAGE_BENCHMARK(SdlObjects)->Apply(sdlArgs);
STAGE_BENCHMARK(SdlFrame)->Apply(sdlFrameArgs);

std::string caseName(const char* f, int path, int32_t n) {
    return std::string(f) + "/" + std::to_string(path) + "/" + std::to_string(n);
}
std::string caseName(const char* f, int32_t n) { return std::string(f) + "/" + std::to_string(n); }

void printLogic(const TableReporter& r) {
    std::printf(
        "\nLogic step (objectStep; times in us, per object and per pair in ns; medians but the\n"
        "step's min; collide = step - updates, the six collision passes testing 'pairs' pairs)\n");
    std::printf("%6s %10s %10s %10s %10s %10s %12s %10s %10s\n", "N", "step min", "step med", "/object", "updates",
                "/object", "pairs", "collide", "/pair");
    for (int32_t n : Counts) {
        const auto step = r.get(caseName("Logic", n)), upd = r.get(caseName("LogicUpdates", n));
        if (!step.ok() || !upd.ok()) continue;
        const double pairs = r.counter(caseName("Logic", n), "pairs"), collide = step.median - upd.median;
        std::printf("%6d %10.1f %10.1f %10.1f %10.1f %10.1f %12.0f %10.1f %10.2f\n", n, step.min / 1e3,
                    step.median / 1e3, step.median / n, upd.median / 1e3, upd.median / n, pairs, collide / 1e3,
                    pairs > 0 ? collide / pairs : 0.0);
    }
    std::printf(
        "goal: the per-object cost stays flat as N grows (linear logic step). The update passes\n"
        "are; each collision pass tests every pair of its two lists, so with enemies and player\n"
        "shots both a share of N the pairs, and the step, grow as N squared.\n");
}

void printDraw(const TableReporter& r) {
    std::printf(
        "\nDraw against SDL's software renderer (SDL_RenderCopy, sprite textures %s); times in us,\n"
        "ratio = SDL time / our time (fastest runs, medians)\n",
        sdlSpriteFormat.c_str());
    std::printf("%-20s %6s %-10s %9s %9s %9s %9s %7s %7s  %s\n", "path", "N", "what", "ours min", "ours med", "SDL min",
                "SDL med", "r(min)", "r(med)", "goal");
    for (int path = 0; path < PathCount; ++path)
        for (const char* what : {"objects", "frame"}) {
            const bool frame = std::strcmp(what, "frame") == 0;
            std::vector<int32_t> counts(std::begin(Counts), std::end(Counts));
            if (frame) counts.insert(counts.begin(), 0);
            for (int32_t n : counts) {
                const auto ours = r.get(caseName(frame ? "Frame" : "Objects", path, n));
                const auto sdl = r.get(caseName(frame ? "SdlFrame" : "SdlObjects", n));
                if (!ours.ok() || !sdl.ok()) continue;
                const bool software = path <= SoftwareMmx;
                std::printf("%-20s %6d %-10s %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f  %s\n", pathNames[path], n,
                            n == 0 ? "background" : what, ours.min / 1e3, ours.median / 1e3, sdl.min / 1e3,
                            sdl.median / 1e3, sdl.min / ours.min, sdl.median / ours.median,
                            software && !frame ? ">= 2" : "");
            }
        }
}

void printHeavy(const TableReporter& r) {
    constexpr double Budget = 1e9 / 60.0;
    std::printf("\nHeavy frame: %d objects, one logic step and one drawn frame with background (ms)\n", HeavyCount);
    std::printf("%-20s %9s %9s %10s  %s\n", "path", "min", "median", "of 16.7ms", "goal");
    for (int path = 0; path < PathCount; ++path) {
        const auto t = r.get(caseName("Heavy", path, HeavyCount));
        if (!t.ok()) continue;
        std::printf("%-20s %9.3f %9.3f %9.1f%%  < 3 ms\n", pathNames[path], t.min / 1e6, t.median / 1e6,
                    100.0 * t.median / Budget);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!initializeBenchmarks(argc, argv, 5)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    current.reset();
    printLogic(reporter);
    printDraw(reporter);
    printHeavy(reporter);
    benchmark::Shutdown();
    return 0;
}
