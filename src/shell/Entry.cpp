/*
 * Starts the game up and then turns its message loop until something ends it. gameMain starts the
 * frame timer, calls createGame once and repeats messageLoopIteration, which hands at most one
 * message to windowProcedure and then runs a frame tick or waits. What start-up makes is owned by
 * the file-level holders here, while the shared game state carries bare pointers to it, so both
 * sides are set and cleared together. Settings are read before the display and sound open, and
 * applied only once those exist.
 */
#include "shell/Entry.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "audio_input/Input.h"
#include "audio_input/MusicPlayer.h"
#include "audio_input/Sound.h"
#include "display/Display.h"
#include "display/ScreenTables.h"
#include "display/Surfaces.h"
#include "display/Transitions.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message.h"
#include "settings/Settings.h"
#include "shell/ScoreBoard.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "state/GameState.h"
#include "shell/OptionsMenu.h"

namespace {

constexpr size_t LogLimitBytes = size_t(1) << 20;

// What start-up creates lives until the process ends.
std::unique_ptr<Settings> settingsObject;
std::unique_ptr<MusicPlayer> musicObject;
// Owns the surfaces behind the bare pointers in game. When the vector grows it moves the owners,
// not the surfaces, so pointers handed out earlier stay valid.
std::vector<SurfacePtr> startupSurfaces;

platform::Surface* keep(SurfacePtr surface) {
    startupSurfaces.push_back(std::move(surface));
    return startupSurfaces.back().get();
}

// Null on failure, with the path and the loader's reason in error; on success error is left as it
// was.
platform::Surface* loadPicture(const char* path, std::string& error) {
    std::string why;
    SurfacePtr s = loadSurfaceBitmap(path, why);
    if (!s) {
        error = std::string("cannot load the picture ") + path + " (" + why + ")";
        return nullptr;
    }
    return keep(std::move(s));
}

void setDigitRects() {
    // Glyphs of "0".."9" in the number picture, 16 pixels wide, rows 0..26.
    static constexpr int32_t left[10] = {160, 0, 16, 34, 52, 70, 88, 105, 122, 141};
    // The glyphs are unevenly spaced, so the left edges come from a table. Digit 0 sits last in
    // the picture and gets {160, 0, 176, 26}; digit 1 gets {0, 0, 16, 26}.
    for (int d = 0; d < 10; ++d) game.digitRects[d] = {left[d], 0, left[d] + 16, 26};
}

}  // namespace

// Clears the pointers in game before destroying what they point to, so none is left dangling. With
// nothing made yet each step does nothing, which lets createGame call this first.
void releaseStartupObjects() {
    if (game.logFile) std::fclose(game.logFile);
    game.logFile = nullptr;
    game.settings = nullptr;
    game.music = nullptr;
    settingsObject.reset();
    musicObject.reset();
    for (platform::Surface** slot :
         {&game.workSurface, &game.loadingImage, &game.fadeSurfaceA, &game.fadeSurfaceB, &game.titleImage,
          &game.optionImage, &game.selectImage, &game.selectImages[0], &game.selectImages[1], &game.cursorImage,
          &game.numberImage, &game.clearImage})
        *slot = nullptr;
    for (auto& frame : game.mosaicFrames) frame = nullptr;
    startupSurfaces.clear();
}

StartupFiles startupFiles;

int createGame(std::string& error) {
    // A start-up that runs again (tests do) replaces what the last one made.
    releaseStartupObjects();
    // The log is written as the game goes; a link in its place is not
    // followed (it could empty any file of the player's), and a megabyte
    // is far more than a game logs.
    std::string logProblem;
    // An empty log name means no log is wanted: the file stays null and no message is printed.
    game.logFile = startupFiles.log.empty() ? nullptr
                                            : platform::openStreamedOutput(platform::resolvePath(startupFiles.log),
                                                                           logProblem, LogLimitBytes);
    if (!game.logFile && !startupFiles.log.empty())
        platform::printMessage("cannot create the log " + platform::resolvePath(startupFiles.log) + " (" + logProblem +
                               "); the game runs without it");

    settingsObject = std::make_unique<Settings>();
    game.settings = settingsObject.get();
    std::string settingsProblem;
    // The result is always 1, so trouble shows only in settingsProblem; start-up goes on with the
    // values read or defaulted.
    game.settings->read(startupFiles.settings, settingsProblem);
    if (!settingsProblem.empty()) platform::printMessage(settingsProblem);
    openScoreBoard(startupFiles.highScores);
    game.settings->soundPanning = 1;
    loadGamePreferences(startupFiles.preferences);

    setRenderPathFlags(game.settings->flags);

    // A failure from here on returns at once and leaves what was already made in place, until
    // releaseStartupObjects runs.
    if (createDisplay(error) != 0) return -1;
    if (openSound() != 0) {
        error = "cannot open the sound device";
        return -1;
    }
    applyPreferenceVolumes();
    openInput();

    game.settings->apply();

    buildScreenTables();
    buildDirectionTables();

    game.workSurface = keep(createWorkSurface(640, 480));
    // Loaded ahead of the other pictures because the loading screen is on show while they load.
    if (!(game.loadingImage = loadPicture("cg\\loading.bmp", error))) return -1;
    drawLoadingScreen(game.workSurface);
    fadeIn(game.workSurface);

    game.fadeSurfaceA = keep(createWorkSurface(640, 480));
    game.fadeSurfaceB = keep(createWorkSurface(640, 480));
    for (auto& frame : game.mosaicFrames) frame = keep(createWorkSurface(640, 480));

    struct Picture {
        platform::Surface** slot;
        const char* path;
    } pictures[] = {
        {&game.titleImage, "cg\\title.bmp"},        {&game.optionImage, "cg\\Option.bmp"},
        {&game.selectImage, "cg\\Select.bmp"},      {&game.selectImages[0], "cg\\Sel1.bmp"},
        {&game.selectImages[1], "cg\\Sel2.bmp"},    {&game.cursorImage, "cg\\Cursor.bmp"},
        {&game.numberImage, "cg\\Number.bmp"},      {&game.clearImage, "cg\\clear.bmp"},
    };
    // Stops at the first picture that fails; its slot is then null and error names its path.
    for (const Picture& p : pictures)
        if (!(*p.slot = loadPicture(p.path, error))) return -1;

    setDigitRects();

    musicObject = std::make_unique<MusicPlayer>();
    game.music = musicObject.get();

    std::string why;
    if (loadSoundTable(why) != 0) {
        error = "cannot load the sound effect " + why;
        return -1;
    }
    return 0;
}

void windowProcedure(const platform::Message& message) {
    switch (message.type) {
    case platform::MessageType::ActivateApp:
        game.active = message.wParam ? 1 : 0;
        platform::showCursor(!game.active);
        if (game.active) reacquireInput();
        break;
    case platform::MessageType::Destroy: platform::postQuitMessage(0); break;
    case platform::MessageType::MciNotify:
        // Messages can arrive before createGame has made the player, hence the null check. Only a
        // piece that played to its end, with looping at 1, starts again.
        if (message.wParam == platform::MciNotifySuccessful && game.music && game.music->looping == 1)
            game.music->restart();
        break;
    default: break;
    }
}

bool messageLoopIteration(int& exitCode) {
    // One message a pass, so a full queue cannot hold up the frame tick. exitCode is written only
    // when getMessage answers false.
    if (platform::peekMessage()) {
        platform::Message message;
        if (!platform::getMessage(message)) {
            exitCode = int(message.wParam);
            return false;
        }
        windowProcedure(message);
    }
    if (game.active) {
        frameTick();
        // Nothing due for a while: the processor goes to others until the
        // next due time, and the next pass polls the events once and finds
        // it due.
        platform::sleepUntil(frameTimer.nextDue());
    } else {
        // While the game is inactive no tick runs; the loop blocks here until a message comes,
        // such as the one that activates it again.
        platform::waitMessage();
    }
    // Ending by F10 or the Quit scene leaves exitCode untouched, so gameMain answers its initial
    // 0.
    return !(platform::asyncKeyDown(platform::VirtualKey::F10) || game.scene == Scene::Quit);
}

int gameMain(LoopHooks* hooks) {
    // The timer's start is the process start, before the window.
    frameTimer.start();
    std::string error;
    if (createGame(error) != 0) {
        platform::printMessage(error);
        return 1;
    }
    int exitCode = 0;
    for (;;) {
        if (hooks) hooks->beforeIteration();
        const bool go = messageLoopIteration(exitCode);
        // The hooks also see the iteration that ends the loop, so a trace
        // holds the step that chose Quit.
        const bool more = hooks ? hooks->afterIteration() : true;
        if (!go || !more) break;
    }
    closeInput();
    return exitCode;
}
