// The stage script: each input is written as stage1script.txt and the stage
// runs on it for a few hundred logic steps, drawn as the game draws it, with
// both players holding fire. The game is started once, in a copy of the
// content folder (VARNAK_FUZZ_CONTENT, else the build's generated one), with
// the stage's sprites loaded; each input starts a fresh stage.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "audio_input/Input.h"
#include "audio_input/Sound.h"
#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "objects/Random.h"
#include "platform/headless.h"
#include "platform/scancodes.h"
#include "shell/Entry.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/SceneFlow.h"
#include "shell/ScriptedRun.h"
#include "sprites/SequenceFile.h"
#include "stage/StageScript.h"
#include "state/GameState.h"

namespace {

// Enough for the ships to fly in, take control and fire at what the script
// made; a stage step with hundreds of objects is slow under the sanitizers.
constexpr uint64_t Steps = 300;

// The started game; lives for the whole fuzzing process.
class StagedGame {
public:
    static StagedGame& get() {
        static StagedGame staged;
        return staged;
    }

    void play(const std::string& script) {
        fuzz::writeFile(StageScriptName, script);
        clearObjectLists();
        deletePlayerProfiles();
        varnak::resetRand();
        game.playerCount = 2;
        createPlayerProfile(1, 0);
        createPlayerProfile(2, 1);
        // As the loading step leaves it, without reading the sprites again.
        enterScene(Scene::Stage, true);
        game.paused = 0;
        if (!openStageScript()) return;
        platform::headless::setKey(platform::DikV, true);
        platform::headless::setKey(platform::DikZ, true);
        const uint64_t end = logicStepCount + Steps;
        int exitCode = 0;
        bool running = true;
        while (running && logicStepCount < end && game.scene == Scene::Stage) {
            beginHeadlessIteration(iterationStart_);
            running = messageLoopIteration(exitCode);
        }
        if (!running) __builtin_trap();  // nothing in a script quits the program
    }

private:
    StagedGame() : dir_(makeDir()) {
        const char* content = std::getenv("VARNAK_FUZZ_CONTENT");
        std::error_code ec;
        std::filesystem::copy(content ? content : VARNAK_GAME_DIR, dir_, std::filesystem::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "fuzz_stage_script: cannot copy the content folder: %s\n", ec.message().c_str());
            std::abort();
        }
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::None;
        setup.folder = dir_;
        game_.emplace(setup);
        // Two drawn frames a second: what the script made is drawn now and
        // then, without the drawing taking most of the time.
        frameTimer = FrameTimer(60, 2, 0, 0, 0);
        std::string error;
        if (!game_->ok() || createGame(error) != 0 || loadSequenceFile("sprite\\stage1c.txt") != 1) {
            std::fprintf(stderr, "fuzz_stage_script: the game does not start: %s%s\n", game_->error().c_str(),
                         error.c_str());
            std::abort();
        }
        // Without the fade's surfaces the stage starts unfaded: the cross
        // fade would take a third of the time and reads no script.
        game.fadeSurfaceA = game.fadeSurfaceB = nullptr;
    }
    ~StagedGame() {
        closeInput();
        closeSound();
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static std::filesystem::path makeDir() {
        return std::filesystem::temp_directory_path() / ("varnak-fuzz-" + std::to_string(::getpid()));
    }
    std::filesystem::path dir_;
    std::optional<HeadlessGame> game_;
    uint32_t iterationStart_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StagedGame::get().play(fuzz::bytesOf(data, size));
    return 0;
}
