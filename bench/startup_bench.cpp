// Start-up of the real program: from its launch to its first title frame,
// headless and (with a display) in a window, against the goal of 1 s. The
// program writes its first trace line right after the loop iteration that
// drew the first title frame; the trace goes to a pipe, so the moment it
// arrives is the moment it was written. In a window the start-up also
// shows its transitions in real time: the loading picture's fade-in and
// the title's fade-out (33 refreshes each) and the title's 500 ms pause,
// which the table takes away to show the start-up's own work. The title
// plays no music: the soundfont is first read when the stage's piece
// opens, so that open (on SDL's dummy sound device) is timed beside them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchDefaults.h"
#include "TableReporter.h"
#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

// The designed transitions before the first title frame in a window, at
// 60 refreshes per second.
constexpr double TransitionSeconds = 66.0 / 60.0 + 0.5;
constexpr double GoalSeconds = 1.0;

// Starts the program with the arguments and its trace to a pipe; the
// seconds until the first trace line, or a negative number (with why).
double untilFirstTitleFrame(const std::vector<std::string>& arguments, std::string& why) {
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("varnak-startup-" + std::to_string(::getpid()))).string();
    ::unlink(fifo.c_str());
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        why = fifo + ": cannot make the pipe";
        return -1;
    }
    const int in = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::vector<std::string> args = {VARNAK_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back("--trace");
    args.push_back(fifo);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        // Quiet: "no audio device" and the like are not the benchmark's.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    double seconds = -1;
    bool line = false;
    pollfd p{in, POLLIN, 0};
    char c;
    while (!line && ::poll(&p, 1, 30000) > 0) {
        const ssize_t n = ::read(in, &c, 1);
        if (n == 1 && c == '\n') line = true;
        else if (n == 0 && (p.revents & POLLHUP)) break;
    }
    if (line) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    else why = "the program wrote no trace line";
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(in);
    ::unlink(fifo.c_str());
    return seconds;
}

void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        std::string why;
        const double s = untilFirstTitleFrame(arguments, why);
        if (s < 0) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(s);
    }
}

void Headless(benchmark::State& state) { measure(state, {"--headless", "--steps", "1"}); }
void Window(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run)");
        for (auto _ : state) {}
        return;
    }
    measure(state, {"--window"});
}
// The stage's piece opened as the stage script opens it, on a sound device
// that mixes (the soundfont found and read, the MIDI file parsed).
void FirstPiece(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(VARNAK_GAME_DIR);
    {
        platform::PlatformOptions options;
        options.fullscreen = false;
        platform::PlatformSession session(options);
        Settings settings;
        game.settings = &settings;
        openSound();
        MusicPlayer music;
        game.music = &music;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const int playing = changeMusic("music\\stage1.mid");
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            stopMusic();
            if (!playing || game.directSound->silent()) {
                state.SkipWithError("the piece does not sound (no mixer or no soundfont)");
                break;
            }
        }
        closeSound();
        game.music = nullptr;
        game.settings = nullptr;
    }
    std::filesystem::current_path(before);
}

BENCHMARK(Headless)->Iterations(1)->UseManualTime()->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(Window)->Iterations(1)->UseManualTime()->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstPiece)->Iterations(1)->UseManualTime()->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!initializeBenchmarks(argc, argv, 5)) return 1;
    // A child that dies early must not end the benchmark with the pipe.
    ::signal(SIGPIPE, SIG_IGN);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nLaunch to the first title frame (wall-clock medians; goal %.0f s)\n", GoalSeconds);
    const double piece = reporter.wall("FirstPiece") / 1e9;
    for (const char* name : {"Headless", "Window"}) {
        const double s = reporter.wall(name) / 1e9;
        if (s <= 0) continue;
        std::printf("  %-9s %.3f s, %.2f of the goal", name, s, s / GoalSeconds);
        if (std::string(name) == "Window")
            std::printf("; less the %.2f s of designed transitions: %.3f s, %.2f of the goal", TransitionSeconds,
                        s - TransitionSeconds, (s - TransitionSeconds) / GoalSeconds);
        std::printf("\n");
        if (std::string(name) == "Window" && piece > 0)
            std::printf(
                "            with the first piece's soundfont load (%.3f s): %.3f s of work, %.2f of the goal\n", piece,
                s - TransitionSeconds + piece, (s - TransitionSeconds + piece) / GoalSeconds);
    }
    if (piece > 0)
        std::printf("  the stage's piece opened (the soundfont read): %.3f s, %.2f of the goal\n", piece,
                    piece / GoalSeconds);
    benchmark::Shutdown();
    return 0;
}
