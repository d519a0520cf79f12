// The varnak program.
#include <cstdio>

#include "platform/message.h"
#include "platform/platform.h"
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
    platform::PlatformOptions po;
    po.headless = options.headless;
    po.fullscreen = options.fullscreen;
    po.layout = options.layout555 ? platform::PixelLayout::Rgb555 : platform::PixelLayout::Rgb565;
    po.signalsCloseWindow = true;
    platform::PlatformSession session(po);
    if (!session.ok()) {
        platform::printMessage(session.error());
        return 1;
    }
    ScriptedRun run;
    if (!run.open(options, error)) {
        platform::printMessage(error);
        return 2;
    }
    return gameMain(&run);
}
