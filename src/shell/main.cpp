// The varnak program.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "settings/GameFolders.h"
#include "shell/Entry.h"
#include "shell/GameOptions.h"
#include "shell/ScriptedRun.h"

int main(int argc, char** argv) {
    GameOptions options;
    std::string error;
    if (!parseGameOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "varnak: %s\n%s", error.c_str(), gameUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(gameUsage(), stdout);
        return 0;
    }

    // The game opens its content by relative names ("cg\\title.bmp"), so it
    // runs in its content folder; files named on the command line are
    // taken from where the player started it.
    const GameFolders where = findGameFolders();
    if (where.contentFolder.empty()) {
        std::fprintf(stderr, "varnak: cannot find the game's content (the folder cg/ and the rest) in %s\n",
                     listFolders(where.tried).c_str());
        return 1;
    }
    for (std::string* file : {&options.keysFile, &options.captureDir, &options.traceFile})
        if (!file->empty()) *file = std::filesystem::absolute(*file).string();
    if (::chdir(where.contentFolder.c_str()) != 0) {
        std::fprintf(stderr, "varnak: cannot enter the content folder %s (%s)\n", where.contentFolder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    makeFolderFor(where.settingsFile);
    makeFolderFor(where.logFile);
    startupFiles.settings = where.settingsFile;
    startupFiles.log = where.logFile;

    platform::PlatformOptions po;
    po.headless = options.headless;
    po.fullscreen = options.fullscreen;
    po.layout = options.layout555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    platform::PlatformSession session(po);
    if (!session.ok()) {
        std::fprintf(stderr, "varnak: %s\n", platform::platformError().c_str());
        return 1;
    }
    ScriptedRun run;
    if (!run.open(options, error)) {
        std::fprintf(stderr, "varnak: %s\n", error.c_str());
        return 2;
    }
    const int status = gameMain(&run);
    return status != 0 ? status : run.captureFailed() ? 1 : 0;
}
