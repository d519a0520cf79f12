// The varnak program.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/files.h"
#include "platform/message.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/window_icon.h"
#include "settings/GameFolders.h"
#include "settings/Preferences.h"
#include "settings/Version.h"
#include "shell/Entry.h"
#include "shell/GameOptions.h"
#include "shell/ScriptedRun.h"

int main(int argc, char** argv) {
    GameOptions options;
    std::string error;
    if (!parseGameOptions(argc, argv, options, error)) {
        platform::printMessage(error);
        std::fputs(gameUsage(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(gameUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs("Varnak " VARNAK_VERSION "\n", stdout);
        return 0;
    }

    // The game opens its content by relative names ("cg\\title.bmp"), so it
    // runs in its content folder; files named on the command line are
    // taken from where the player started it.
    const GameFolders where = findGameFolders();
    if (where.contentFolder.empty()) {
        platform::printMessage("cannot find the game's content (the folder cg/ and the rest) in " +
                               listFolders(where.tried));
        return 1;
    }
    for (std::string* file :
         {&options.keysFile, &options.captureDir, &options.traceFile, &options.recordFile, &options.replayFile}) {
        if (file->empty()) continue;
        // A relative name needs the folder the game was started in, which
        // may have been deleted since.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(*file, ec);
        if (ec) {
            platform::printMessage(*file + ": cannot be found from the current folder (" + ec.message() + ")");
            return 2;
        }
        *file = absolute.string();
    }
    // What the run reads must be files, and what it writes must find a
    // writable folder, before anything is played: a recording that cannot
    // be written is said now, not after the game.
    struct Named {
        const std::string& file;
        const char* what;
        bool output;
    } named[] = {{options.keysFile, "cannot open the keys file", false},
                 {options.replayFile, "cannot read the replay", false},
                 {options.traceFile, "cannot create the trace file", true},
                 {options.recordFile, "cannot write the replay there", true}};
    for (const Named& n : named) {
        if (n.file.empty()) continue;
        const std::string problem = n.output ? platform::outputFileProblem(n.file) : platform::inputFileProblem(n.file);
        if (problem.empty()) continue;
        platform::printMessage(n.file + ": " + n.what + " (" + problem + ")");
        std::fputs(gameUsage(), stderr);
        return 2;
    }
    if (::chdir(where.contentFolder.c_str()) != 0) {
        platform::printMessage("cannot enter the content folder " + where.contentFolder + " (" +
                               std::strerror(errno) + ")");
        return 1;
    }
    makeFolderFor(where.settingsFile);
    makeFolderFor(where.logFile);
    startupFiles.settings = where.settingsFile;
    startupFiles.log = where.logFile;
    startupFiles.highScores = where.highScoreFile;
    startupFiles.preferences = preferencesFileBeside(where.settingsFile);
    platform::setScreenshotFolders(where.screenshotFolders);

    platform::PlatformOptions po;
    po.headless = options.headless;
    po.fullscreen = options.fullscreen;
    if (!options.displayChosen) {
        // The window opens as the player left it; start-up reports a
        // damaged file.
        Preferences preferences;
        std::string ignored;
        readPreferences(startupFiles.preferences, preferences, ignored);
        po.fullscreen = preferences.fullScreen;
    }
    po.layout = options.layout555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    po.signalsCloseWindow = true;
    platform::PlatformSession session(po);
    if (!session.ok()) {
        platform::printMessage(session.error());
        return 1;
    }
    // Before start-up opens the window, which then shows it from the start.
    platform::useWindowIcon(where.iconFiles);
    ScriptedRun run;
    if (!run.open(options, error)) {
        platform::printMessage(error);
        return 2;
    }
    const int status = gameMain(&run);
    const int replayStatus = run.finishReplay();
    const bool traceWritten = run.closeTrace();
    return status != 0 ? status : run.captureFailed() || !traceWritten ? 1 : replayStatus;
}
