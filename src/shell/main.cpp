// The varnak program.
#include <cstdio>

#include "platform/platform.h"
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
    platform::PlatformOptions po;
    po.headless = options.headless;
    po.fullscreen = options.fullscreen;
    po.layout = options.layout555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    po.signalsCloseWindow = true;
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
    return gameMain(&run);
}
