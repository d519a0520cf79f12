// The whole generated stage as a headless replay plays it: the real game
// loop from the start-up and the title through the selection, every wave
// and the boss to the ending, with the keys of two players who win it,
// capture and trace off. The table at the end puts the logic steps per
// second beside the real-time 60 (and a 6-minute stage beside its goal of
// 5 s), and the loop iterations at the busiest moment (the most objects)
// beside the 16.7 ms frame budget. Needs the content folder the build
// writes (build/game).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <vector>

#include "BenchDefaults.h"
#include "TableReporter.h"
#include "behaviours/WholeStageKeys.h"
#include "objects/GameObject.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/HeadlessGame.h"
#include "shell/ScriptedRun.h"
#include "state/GameState.h"

namespace {

// Far past the ending of the winning game.
constexpr int KeySteps = 26000;
constexpr double RealTimeRate = 60.0;  // logic steps per second
constexpr double FrameBudgetMs = 1000.0 / 60.0;
// A 6-minute stage and the time its replay should take at most.
constexpr double SixMinuteSteps = 6 * 60 * RealTimeRate;
constexpr double SixMinuteGoalSeconds = 5.0;
// The busiest moment: this many loop iterations either side of the one
// with the most objects.
constexpr size_t Around = 30;

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int32_t objectCount() {
    int32_t n = 0;
    for (int i = 0; i < ObjectListCount; ++i)
        for (const GameObject* o = objectLists[i]->next; o != objectLists[i]; o = o->next) n += o->kind != KindListHead;
    return n;
}

// The scripted run of `--headless --keys`, timing each loop iteration (at
// most one logic step and one drawn frame) in the stage; it ends when the
// ending begins.
class TimedReplay final : public LoopHooks {
public:
    bool open(const GameOptions& options, std::string& error) { return run_.open(options, error); }
    void beforeIteration() override {
        run_.beforeIteration();
        started_ = threadSeconds();
    }
    bool afterIteration() override {
        const double took = threadSeconds() - started_;
        // The iteration that enters the stage draws the loading screen's
        // cross-fade and loads the stage's sprites.
        if (game.scene == Scene::Stage && game.sceneFrame == 0) {
            loading = took;
        } else if (game.scene == Scene::Stage) {
            costs.push_back(took);
            objects.push_back(objectCount());
        }
        const bool more = run_.afterIteration();
        if (game.scene == Scene::Ending) {
            ended = true;
            return false;
        }
        return more;
    }

    std::vector<double> costs;  // seconds per stage iteration
    std::vector<int32_t> objects;
    double loading = 0;
    bool ended = false;

private:
    ScriptedRun run_;
    double started_ = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void WholeStage(benchmark::State& state) {
    const std::string keys = (std::filesystem::temp_directory_path() / "varnak-game-bench.keys").string();
    std::ofstream(keys) << winningKeys();
    GameOptions options;
    options.headless = true;
    options.steps = KeySteps;
    options.keysFile = keys;
    uint64_t steps = 0;
    int32_t peak = 0;
    double busiest = 0, worst = 0, loading = 0;
    for (auto _ : state) {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        setup.folder = VARNAK_GAME_DIR;
        HeadlessGame headless(setup);
        TimedReplay replay;
        std::string error;
        if (!headless.ok() || !replay.open(options, error)) {
            state.SkipWithError((headless.ok() ? error : headless.error()).c_str());
            break;
        }
        if (gameMain(&replay) != 0 || !replay.ended) {
            state.SkipWithError("the replay did not reach the ending");
            break;
        }
        steps = logicStepCount;
        state.PauseTiming();
        const size_t at =
            size_t(std::max_element(replay.objects.begin(), replay.objects.end()) - replay.objects.begin());
        peak = replay.objects[at];
        const size_t from = at > Around ? at - Around : 0, to = std::min(replay.costs.size(), at + Around + 1);
        busiest = median(std::vector<double>(replay.costs.begin() + std::ptrdiff_t(from),
                                             replay.costs.begin() + std::ptrdiff_t(to)));
        worst = *std::max_element(replay.costs.begin(), replay.costs.end());
        loading = replay.loading;
        state.ResumeTiming();
    }
    std::filesystem::remove(keys);
    state.counters["steps"] = double(steps);
    state.counters["objects"] = double(peak);
    state.counters["busiest_us"] = busiest * 1e6;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["loading_us"] = loading * 1e6;
}
BENCHMARK(WholeStage)->Iterations(1)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);

void printTable(const TableReporter& r) {
    const auto t = r.get("WholeStage");
    if (!t.ok()) return;
    const double steps = r.counter("WholeStage", "steps");
    const double seconds = t.median / 1e9, fastest = t.min / 1e9;
    const double rate = steps / seconds;
    const double busiest = r.counter("WholeStage", "busiest_us") / 1e3;
    const double worst = r.counter("WholeStage", "worst_us") / 1e3;
    std::printf("\nWhole stage, headless replay from the start-up to the ending (capture and trace off)\n");
    std::printf("  %.0f logic steps (%.1f min of play at 60/s) in %.2f s of processor (median; fastest %.2f s)\n",
                steps, steps / RealTimeRate / 60, seconds, fastest);
    std::printf("  %.0f logic steps per second = %.1f x real time (60/s)\n", rate, rate / RealTimeRate);
    std::printf("  a 6-minute stage: %.2f s, %.2f of the 5 s goal\n", SixMinuteSteps / rate,
                SixMinuteSteps / rate / SixMinuteGoalSeconds);
    std::printf(
        "  busiest moment (%.0f objects): %.3f ms per loop iteration (step and frame), %.3f of the "
        "16.7 ms frame budget\n",
        r.counter("WholeStage", "objects"), busiest, busiest / FrameBudgetMs);
    std::printf("  slowest stage iteration: %.3f ms, %.3f of the frame budget\n", worst, worst / FrameBudgetMs);
    std::printf("  entering the stage (the loading cross-fade and the stage's sprites): %.1f ms\n",
                r.counter("WholeStage", "loading_us") / 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    if (!initializeBenchmarks(argc, argv, 3)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
