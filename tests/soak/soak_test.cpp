// The soak: a hundred games in one process on the generated content, from
// the title through the selection and the stage to the ending or the game
// over and back to the title, each with its own seeded input (one or two
// players, either ship, a visit to the options or none, and a way of
// playing: idle, random keys or joysticks with pauses, or a sweep). Run by
// scripts/soak under the sanitizers, which end the run at the first finding
// and report leaks at its exit; the resident memory is printed after every
// tenth game.
//
// VARNAK_SOAK_GAMES sets another number of games (for trying it out).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// ASan's allocator statistics (GCC installs no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "StageScriptText.h"
#include "TempDir.h"
#include "platform/headless.h"
#include "platform/scancodes.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/HeadlessGame.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// The resident set of this process, in KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The heap the program has allocated and not freed, in KiB: under ASan its
// allocator's count (the resident set also holds its quarantine of freed
// blocks), else glibc's.
long heapInUseKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return long(mallinfo2().uordblks / 1024);
#endif
}

enum class Play {
    Idle,     // never touches the controls: every life is lost
    Random,   // random steering, fire, dash, bombs and pauses, changed every few steps
    Sweeper,  // the sweep that takes two players to the boss and beyond
};

struct GamePlan {
    bool twoPlayers = false;
    bool otherShip = false;
    bool visitOptions = false;
    int revealWait = 0;  // steps of the title's reveal before it is skipped
    Play play = Play::Idle;
    int holdSteps = 20;      // Random: steps each choice is held
    bool joysticks = false;  // Random: the players steer and fire with joysticks
    int endingWait = 0;      // steps of the ending before Escape
};

const char* playName(Play p) { return p == Play::Idle ? "idle" : p == Play::Random ? "random" : "sweeper"; }

// Every tenth game sweeps with two players; the rest are idle or random.
GamePlan planGame(int index, std::mt19937& rng) {
    GamePlan plan;
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    plan.play = index % 10 == 4 ? Play::Sweeper : chance(50) ? Play::Idle : Play::Random;
    plan.twoPlayers = plan.play == Play::Sweeper || chance(50);
    plan.otherShip = chance(50);
    plan.visitOptions = chance(20);
    plan.revealWait = int(rng() % 90);
    plan.holdSteps = 5 + int(rng() % 40);
    plan.joysticks = chance(30);
    plan.endingWait = 60 + int(rng() % 300);
    return plan;
}

struct GameRecord {
    int number;
    GamePlan plan;
    uint64_t steps;
    bool ending;        // reached the ending, rather than the game over
    int32_t stageTime;  // the furthest stage time
    long rssKiB, heapKiB;
};

// Holds each game's keys from what the game shows (scene, scene frame,
// menu cursor), starts the next game at the title and ends the loop after
// the last one.
class SoakDriver final : public LoopHooks {
public:
    SoakDriver(int games, uint32_t seed) : games_(games), rng_(seed) { plan_ = planGame(0, rng_); }

    void beforeIteration() override {
        beginHeadlessIteration(clock_);
        HeadlessGame::releaseKeys();
        for (platform::JoyState& j : joysticks_) j = {};
        holdFor(game.scene, game.sceneFrame);
        for (int j = 0; j < 2; ++j) HeadlessGame::setJoystick(j, joysticks_[j]);
    }

    bool afterIteration() override {
        const uint64_t stepsInGame = logicStepCount - gameStart_;
        if (game.scene == Scene::Stage) {
            if (!staged_) stageStart_ = logicStepCount;
            staged_ = true;
            furthest_ = std::max(furthest_, game.stageTime);
        }
        if (game.scene == Scene::Ending) ending_ = true;
        if (game.paused && !wasPaused_) ++pauses_;
        wasPaused_ = game.paused;
        if (staged_ && game.scene == Scene::Title) {
            records_.push_back({int(records_.size()) + 1, plan_, stepsInGame, ending_, furthest_, residentKiB(),
                                heapInUseKiB()});
            const GameRecord& r = records_.back();
            if (r.number % 10 == 0 || r.number == games_)
                std::printf("game %3d  %-7s %s  %6llu steps  stage time %5d  %-9s  resident %6.1f MiB, heap %5.1f MiB\n", r.number,
                            playName(r.plan.play), r.plan.twoPlayers ? "2P" : "1P", (unsigned long long)r.steps,
                            r.stageTime, r.ending ? "ending" : "game over", double(r.rssKiB) / 1024, double(r.heapKiB) / 1024);
            std::fflush(stdout);
            if (int(records_.size()) == games_) return false;
            plan_ = planGame(int(records_.size()), rng_);
            gameStart_ = logicStepCount;
            staged_ = ending_ = optionsVisited_ = pressPause_ = false;
            lastChoice_ = UINT64_MAX;
            held_.clear();
            for (platform::JoyState& j : heldJoysticks_) j = {};
            furthest_ = 0;
        }
        // A game that never ends is a fault of its own.
        if (stepsInGame > MaxSteps) {
            stuck_ = true;
            std::printf("stuck: scene %d, scene frame %d, paused %d, stage time %d, script hold %d, plan %s %s\n",
                        game.scene, game.sceneFrame, game.paused, game.stageTime, game.scriptHold, playName(plan_.play),
                        plan_.twoPlayers ? "2P" : "1P");
            return false;
        }
        return game.scene != Scene::Quit;
    }

    const std::vector<GameRecord>& records() const { return records_; }
    int pauses() const { return pauses_; }
    bool stuck() const { return stuck_; }

    // Far more than a whole stage with every continue takes.
    static constexpr uint64_t MaxSteps = 60000;

private:
    static void hold(std::initializer_list<uint8_t> keys) {
        for (uint8_t k : keys) HeadlessGame::hold(k);
    }

    void holdFor(int32_t scene, int32_t frame) {
        // Menus see a press once it has been let go: every other step.
        const bool press = frame % 2 == 0;
        switch (scene) {
        case Scene::Title:
            if (game.titlePhase == 1 && frame >= plan_.revealWait && press) hold({DikReturn});
            if (game.titlePhase == 2 && frame > 30 && press) {
                const int32_t target = plan_.visitOptions && !optionsVisited_ ? 2 : plan_.twoPlayers ? 1 : 0;
                hold({game.menuCursor == target ? DikReturn : DikDown});
            }
            break;
        case Scene::Options:
            optionsVisited_ = true;
            if (frame > 40 && press) hold({DikV});
            break;
        case Scene::SelectOne:
        case Scene::SelectTwo:
            if (plan_.otherShip && frame == 35) hold({DikRight});
            if (frame > 50 && press) hold({DikReturn});
            break;
        case Scene::Stage: holdInStage(game.sceneFrame); break;
        case Scene::Ending:
            if (frame > plan_.endingWait) hold({DikEscape});
            break;
        case Scene::NameEntry:
            // Each player turns a letter now and then and takes it.
            if (frame > 10 && press) hold({frame % 6 == 0 ? DikUp : DikV, frame % 6 == 0 ? DikW : DikZ});
            break;
        default: break;
        }
    }

    void holdInStage(int32_t frame) {
        if (plan_.play == Play::Idle) return;
        if (plan_.play == Play::Sweeper) {
            // Fire held, 40 steps up and 40 down, bombs for 3 steps every 150
            // and a dash whenever the gauge allows (its grace outlasts most
            // of the boss's volleys).
            // Fire is let go for one step in every 100, so that a continue
            // count-down sees a fresh press.
            const bool up = (frame / 40) % 2 == 0;
            hold({up ? DikUp : DikDown, up ? DikS : DikW});
            if (frame % 100 != 0) hold({DikV, DikZ});
            if (frame % 150 < 3) hold({DikN, DikC});
            if (frame % 100 < 3) hold({DikB, DikX});
            return;
        }
        // By logic steps, not the stage's frames, which stand still in a pause.
        const uint64_t t = logicStepCount - stageStart_;
        if (t % uint64_t(plan_.holdSteps) == 0 && t != lastChoice_) {
            lastChoice_ = t;
            held_.clear();
            for (platform::JoyState& j : heldJoysticks_) j = {};
            // A pause is a single press of Escape, and so is its end, at
            // the next choice.
            pressPause_ = game.paused || rng_() % 100 < 4;
            static constexpr uint8_t moves[2][4] = {{DikUp, DikDown, DikLeft, DikRight}, {DikW, DikS, DikA, DikD}};
            static constexpr uint8_t buttons[2][3] = {{DikV, DikB, DikN}, {DikZ, DikX, DikC}};
            static constexpr int percent[3] = {70, 15, 5};  // fire, dash, bomb
            for (int p = 0; p < (plan_.twoPlayers ? 2 : 1); ++p) {
                platform::JoyState& joy = heldJoysticks_[p];
                for (int m = 0; m < 4; ++m) {
                    if (rng_() % 4 != 0) continue;
                    if (!plan_.joysticks) held_.push_back(moves[p][m]);
                    else if (m < 2) joy.lY = m == 0 ? -1000 : 1000;
                    else joy.lX = m == 2 ? -1000 : 1000;
                }
                for (int b = 0; b < 3; ++b) {
                    if (int(rng_() % 100) >= percent[b]) continue;
                    if (plan_.joysticks) joy.rgbButtons[b] = 0x80;
                    else held_.push_back(buttons[p][b]);
                }
            }
        }
        if (pressPause_ && t == lastChoice_) HeadlessGame::hold(DikEscape);
        for (uint8_t k : held_) HeadlessGame::hold(k);
        for (int j = 0; j < 2; ++j) joysticks_[j] = heldJoysticks_[j];
    }

    int games_;
    std::mt19937 rng_;
    GamePlan plan_;
    uint32_t clock_ = 0;
    uint64_t gameStart_ = 0, stageStart_ = 0, lastChoice_ = UINT64_MAX;
    int32_t furthest_ = 0;
    bool staged_ = false, ending_ = false, optionsVisited_ = false, stuck_ = false;
    std::vector<uint8_t> held_;
    platform::JoyState heldJoysticks_[2], joysticks_[2];
    bool pressPause_ = false, wasPaused_ = false;
    int pauses_ = 0;
    std::vector<GameRecord> records_;
};

// A memory figure at game 10 and at the last game, and from game 10 on the
// band it stays in and its trend (least squares over the games).
void printMemory(const char* what, const std::vector<GameRecord>& records, long GameRecord::*field) {
    const long at10 = records[9].*field, atEnd = records.back().*field;
    std::printf("%s: game 10 %.1f MiB, game %d %.1f MiB, change %+.1f MiB (%+.1f %%)\n", what, double(at10) / 1024,
                records.back().number, double(atEnd) / 1024, double(atEnd - at10) / 1024,
                100.0 * double(atEnd - at10) / double(at10));
    long low = at10, high = at10;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 9; i < records.size(); ++i) {
        const double x = double(records[i].number), y = double(records[i].*field);
        low = std::min(low, records[i].*field);
        high = std::max(high, records[i].*field);
        n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
    std::printf("%s from game 10 on: %.1f..%.1f MiB, trend %+.1f KiB per game\n", what, double(low) / 1024,
                double(high) / 1024, slope);
}

int gameCount() {
    const char* n = std::getenv("VARNAK_SOAK_GAMES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 100;
}

TEST(Soak, HundredGamesFromTheTitleToTheirEndAndBack) {
    TempDir dir;
    fs::copy(VARNAK_GAME_DIR, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const int games = gameCount();
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();

    SoakDriver driver(games, 20261218);
    {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        HeadlessGame headless(setup);
        ASSERT_TRUE(headless.ok()) << headless.error();
        // Two joysticks for the games that play with them; the start-up
        // opens them.
        platform::headless::setJoystickCount(2);
        EXPECT_EQ(gameMain(&driver), 0);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    EXPECT_FALSE(driver.stuck()) << "game " << driver.records().size() + 1 << " ran past " << SoakDriver::MaxSteps
                                 << " logic steps";
    const std::vector<GameRecord>& records = driver.records();
    ASSERT_EQ(int(records.size()), games) << "the loop ended before the last game";
    const long long boss = bossTime(TempDir::read("stage1script.txt"));
    int endings = 0, bosses = 0, twoPlayer = 0, options = 0, joysticks = 0;
    uint64_t steps = 0;
    for (const GameRecord& r : records) {
        endings += r.ending;
        bosses += r.stageTime >= boss;
        twoPlayer += r.plan.twoPlayers;
        options += r.plan.visitOptions;
        joysticks += r.plan.play == Play::Random && r.plan.joysticks;
        steps += r.steps;
    }
    std::printf(
        "%d games (%d two-player, %d by way of the options, %d played with joysticks, %d pauses): %d "
        "reached the boss, %d the ending; %llu logic steps\n",
        games, twoPlayer, options, joysticks, driver.pauses(), bosses, endings, (unsigned long long)steps);
    std::printf("time: %.0f s of the clock, %.0f s of processor\n", wall, cpu);
    if (games >= 10) {
        printMemory("resident memory", records, &GameRecord::rssKiB);
        printMemory("heap in use", records, &GameRecord::heapKiB);
        // Every tenth game sweeps with two players; some of them win.
        EXPECT_GT(endings, 0) << "no game reached the ending";
    }
}

}  // namespace
