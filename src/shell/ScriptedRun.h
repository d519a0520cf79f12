// Scripted runs: held controls per logic step, frame captures and a trace,
// around the ordinary message loop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "shell/Entry.h"
#include "shell/GameOptions.h"
#include "shell/Replay.h"

// From logic step `step` on, exactly these keys and joystick states are held.
struct HeldControls {
    uint64_t step = 0;
    std::vector<uint8_t> keys;
    platform::JoyState joysticks[2];
};

struct KeyScript {
    std::vector<HeldControls> entries;  // in step order
    int joystickCount = 0;              // joysticks the script names
};

// Parses the keys file text; false with "FILE:LINE: message" in error.
bool parseKeyScript(const std::string& text, const std::string& fileName, KeyScript& script, std::string& error);
// Scan code of a key name ("Up", "Enter", "V", "F5", ...), 0 if unknown.
uint8_t scanCodeForName(const std::string& name);

class ScriptedRun final : public LoopHooks {
public:
    // Applies the options; false with a message when a file cannot be used.
    bool open(const GameOptions& options, std::string& error);
    ~ScriptedRun() override;
    void beforeIteration() override;
    bool afterIteration() override;
    // True when a frame could not be captured (the run ended there).
    // A frame or a trace line could not be written: the run ended with one
    // line saying so and exits with status 1.
    bool captureFailed() const { return captureFailed_ || traceFailed_; }
    // After the loop: writes the recorded replay, or says how the played
    // one went. 0, or 1 when the replay could not be written, did not
    // verify, or the game ended before it.
    int finishReplay();
    // Closes the trace; false (with one line) when its last lines could
    // not be written.
    bool closeTrace();

private:
    void applyHeld();
    bool writeTrace();
    bool openReplay(std::string& error);

    GameOptions options_;
    KeyScript script_;
    size_t nextEntry_ = 0;
    uint64_t tracedSteps_ = 0;
    std::FILE* trace_ = nullptr;
    uint32_t iterationStart_ = 0;
    bool captureFailed_ = false;
    bool traceFailed_ = false;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
};

// Loop time per iteration of a headless run: one logic step at 60 per second.
// An iteration whose presents (or busy waits) took longer lasts that long.
constexpr uint32_t HeadlessIterationMs = 17;
// Moves the virtual clock to the start of the next iteration; started holds
// the start of the last one and gets the new one.
void beginHeadlessIteration(uint32_t& started);
