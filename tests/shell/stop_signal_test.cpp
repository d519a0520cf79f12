// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the real program as
// F10 does: the loop ends, the files are written and closed, the recording
// is written, and the exit status is 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "BmpWriter.h"
#include "TempDir.h"

extern char** environ;

namespace {

// Starts the game in the current directory; its pid, or -1.
pid_t startGame(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = VARNAK_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Waits for the game to write its first trace line (it is in its loop then),
// or for it to end.
bool waitUntilRunning(pid_t pid, const char* trace) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (TempDir::read(trace).find('\n') != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(StopSignals, EndTheGameAsF10DoesWithItsFilesClosed) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        writeStartupContent();
        // Far more steps than the test could wait for.
        const pid_t pid =
            startGame({"--headless", "--steps", "100000000", "--trace", "trace.jsonl", "--record", "game.vrp"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitUntilRunning(pid, "trace.jsonl")) << "the game never ran its loop";
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
        EXPECT_TRUE(std::filesystem::exists("log.txt"));
        EXPECT_GT(std::filesystem::file_size("game.vrp"), 60u) << "the recording is written";
        const std::string trace = TempDir::read("trace.jsonl");
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), '\n') << "the trace ends with a whole line";
    }
}

}  // namespace
