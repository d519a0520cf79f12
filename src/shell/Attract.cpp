#include "shell/Attract.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "audio_input/Input.h"
#include "display/Display.h"
#include "objects/PlayerProfile.h"
#include "objects/Random.h"
#include "platform/files.h"
#include "platform/message.h"
#include "shell/FrameTick.h"
#include "shell/Replay.h"
#include "shell/SceneFlow.h"
#include "shell/ScoreBoard.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"

namespace {

int32_t idleSteps = 0;
bool demoRequested = false;
std::unique_ptr<ReplayPlayer> demo;
// The tables of the game; a demo plays against its own.
ScoreBoard boardBeforeDemo;
size_t nextDemo = 0;
// Demos that cannot be played are named once, then passed over.
std::set<std::string> refused;
bool haveHeader = false;
ReplayHeader here;

std::vector<std::string> demoFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it("demo", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".vrp" && it->is_regular_file(ec)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The demo file's replay, or false (saying why, once a file).
bool loadDemo(const std::string& name, ReplayData& data) {
    if (refused.count(name)) return false;
    auto refuse = [&](const std::string& why) {
        platform::printMessage(name + ": the demo is not played: " + why);
        refused.insert(name);
        return false;
    };
    std::string why;
    if (!haveHeader) {
        if (!currentReplayHeader(here, why)) return refuse(why);
        haveHeader = true;
    }
    std::vector<uint8_t> bytes;
    if (!platform::readFile(name, bytes, why)) return refuse(why);
    if (!decodeReplay(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), data, why))
        return refuse(why);
    if (const std::string mismatch = replayMismatch(data.header, here); !mismatch.empty()) return refuse(mismatch);
    return true;
}

void startDemo() {
    demoRequested = false;
    const std::vector<std::string> files = demoFiles();
    ReplayData data;
    bool found = false;
    for (size_t tried = 0; tried < files.size() && !found; ++tried) {
        const std::string& name = files[(nextDemo + tried) % files.size()];
        found = loadDemo(name, data);
        if (found) nextDemo = (nextDemo + tried + 1) % files.size();
    }
    if (!found) {
        enterScene(Scene::Title, true);
        return;
    }
    // The game as a process starts it, which is where every replay begins:
    // the title's first step, the generator at its seed, no players.
    boardBeforeDemo = scoreBoard;
    varnak::resetRand();
    deletePlayerProfiles();
    game.paused = 0;
    game.pauseArmed = 1;
    game.flashFrames = 0;
    enterScene(Scene::Title, true);
    demo = std::make_unique<ReplayPlayer>(std::move(data), true);
    stepReplay = demo.get();
    // The menus the demo goes through are not shown: the tables stay on
    // the screen until its stage begins.
    presentHeld = true;
}

void endDemo() {
    if (stepReplay == demo.get()) stepReplay = nullptr;
    demo.reset();
    holdInput(nullptr);
    presentHeld = false;
    scoreBoard = boardBeforeDemo;
    deletePlayerProfiles();
    // The title fades out what the demo showed last.
    if (game.workSurface && game.primary) copyPicture(game.workSurface, game.primary);
    enterScene(Scene::Title, true);
}

}  // namespace

bool attractIdleStep() {
    if (stepReplay) return false;
    bool input = false;
    for (int player = 1; player <= 2 && !input; ++player) {
        input = inputBits(player, 0xFFFF) != 0;
        for (int control = 0; control <= 14 && !input; ++control) input = inputButton(control, player) != 0;
    }
    idleSteps = input ? 0 : idleSteps + 1;
    if (idleSteps < AttractIdleSteps) return false;
    idleSteps = 0;
    return true;
}

void attractTitleEntered() { idleSteps = 0; }

bool requestDemo() {
    if (stepReplay || demoFiles().empty()) return false;
    demoRequested = true;
    return true;
}

void attractTick() {
    if (demoRequested) startDemo();
    if (!demo) return;
    if (anyKeyOrButtonDown() || demo->finished()) {
        endDemo();
        return;
    }
    presentHeld = game.scene != Scene::Stage;
}

bool demoPlaying() { return demo != nullptr; }

void drawDemoSign(platform::Surface* target) {
    if (!demo) return;
    // Low in the play area, clear of the count-downs at the top.
    drawScreenTextCentred(target, 320, 330, "DEMO", ScreenColour::Yellow, 3);
    drawScreenTextCentred(target, 320, 378, "PRESS ANY KEY", ScreenColour::White, 1);
}

void resetAttract() {
    if (demo && stepReplay == demo.get()) stepReplay = nullptr;
    demo.reset();
    demoRequested = false;
    presentHeld = false;
    idleSteps = 0;
    nextDemo = 0;
    refused.clear();
    haveHeader = false;
    boardBeforeDemo = ScoreBoard{};
}
