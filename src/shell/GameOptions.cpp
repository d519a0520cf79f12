/*
 * Turns the command line into a GameOptions and holds the usage text. parseGameOptions walks the
 * arguments once from left to right, filling the options as it goes, and looks at how they combine
 * only after the last one, so their order does not matter for those checks. The first mistake ends
 * the parse with a one-line message and false; fields set up to then keep their new values.
 * Nothing is looked up on disk here: file and folder names are stored as given.
 */
#include "shell/GameOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// A whole number from minimum up to the range of long: digits only, none
// clamped.
bool parseCount(const char* text, long minimum, long& out) {
    // Set by strtol to the first character it did not use, so for "12x" it points at the x and the
    // test below refuses the text.
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // An empty text leaves end at its terminator and reads as 0, hence its own check. On overflow
    // strtol returns the nearest limit of long, and ERANGE tells that apart from a limit that was
    // really typed. out is left alone on each failure.
    if (!text[0] || *end || errno == ERANGE || v < minimum) return false;
    out = v;
    return true;
}

}  // namespace

const char* gameUsage() {
    return "Usage: varnak [options]\n"
           "The content (cg, sound, music, sprite, stage1script.txt) is looked for in\n"
           "the current folder, then in game/ beside the program, then in the\n"
           "installed data folder.\n"
           "\n"
           "  --window              start in a window (Alt+Enter toggles full screen)\n"
           "  --fullscreen          start full screen (the default)\n"
           "  --layout 555|565      16-bit pixel layout of the display (default 565)\n"
           "  --headless            no window, no sound device: a scripted run on a\n"
           "                        virtual clock (17 ms per loop iteration, 1/60 s\n"
           "                        per presented frame)\n"
           "  --steps N             end a headless run after N logic steps (N >= 1)\n"
           "  --keys FILE           held controls: lines \"STEP NAME...\" hold the named\n"
           "                        keys from logic step STEP on (names: Up Down Left\n"
           "                        Right Enter Space Escape F1..F12 A..Z 0..9, and\n"
           "                        joy1:up joy1:b9 ... for joysticks 1 and 2)\n"
           "  --capture DIR         write presented frames as DIR/frame-NNNNNN.png (DIR\n"
           "                        and its parents are created when missing)\n"
           "  --capture-every K     only every K-th presented frame (default 1)\n"
           "  --trace FILE          one JSON line per logic step (scene, counters)\n"
           "  --trace-objects       with --trace: every game object in each line\n"
           "  --record FILE         write a replay of the game played (in a window or\n"
           "                        headless): every logic step's input and a digest of\n"
           "                        the game state every 60 steps; written when the game\n"
           "                        ends (F10, the menu's quit, closing the window, the\n"
           "                        end of --steps)\n"
           "  --replay FILE         play a replay back: in a window at normal speed\n"
           "                        (Escape holds it, F10 quits), headless as fast as it\n"
           "                        goes, to its end; refused (status 2) when it was\n"
           "                        made with other content or settings, or is damaged\n"
           "  --verify              with --replay: compare every stored digest; status 0\n"
           "                        and \"replay verified: N steps\", or status 1 and the\n"
           "                        first step whose digest differs, with what differs\n"
           "  --help                this text\n"
           "  --version             the program's name and version\n";
}

// A repeated option is no error: the last one wins, so --window --fullscreen ends full screen.
// --help and --version only set a flag, and a mistake after them still makes the parse fail. error
// is written only when false is returned.
bool parseGameOptions(int argc, char** argv, GameOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // it again as an option. What it looks like is not checked: --keys --headless makes
        // --headless the file name and does not turn headless on.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            // An empty name or number is a mistake, not "not given".
            if (!out[0]) {
                error = std::string(a) + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        const char* v = nullptr;
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) o.help = true;
        else if (!std::strcmp(a, "--version")) o.version = true;
        else if (!std::strcmp(a, "--headless")) o.headless = true;
        else if (!std::strcmp(a, "--window")) o.fullscreen = false, o.displayChosen = true;
        else if (!std::strcmp(a, "--fullscreen")) o.fullscreen = true, o.displayChosen = true;
        else if (!std::strcmp(a, "--layout")) {
            if (!value(v)) return false;
            // Compared as text, not as a number, so 0565 is refused as well.
            if (!std::strcmp(v, "555")) o.layout555 = true;
            else if (!std::strcmp(v, "565")) o.layout555 = false;
            else {
                error = "--layout takes 555 or 565";
                return false;
            }
        } else if (!std::strcmp(a, "--steps")) {
            if (!value(v)) return false;
            if (!parseCount(v, 1, o.steps)) {
                // LONG_MAX differs between platforms, 2147483647 where long has 32 bits, so the
                // message is built from it.
                error = "--steps takes a number of logic steps from 1 to " + std::to_string(LONG_MAX);
                return false;
            }
        } else if (!std::strcmp(a, "--capture-every")) {
            if (!value(v)) return false;
            if (!parseCount(v, 1, o.captureEvery)) {
                error = "--capture-every takes a number from 1 to " + std::to_string(LONG_MAX);
                return false;
            }
        } else if (!std::strcmp(a, "--keys")) {
            if (!value(v)) return false;
            o.keysFile = v;
        } else if (!std::strcmp(a, "--capture")) {
            if (!value(v)) return false;
            o.captureDir = v;
        } else if (!std::strcmp(a, "--trace")) {
            if (!value(v)) return false;
            o.traceFile = v;
        } else if (!std::strcmp(a, "--trace-objects")) {
            o.traceObjects = true;
        } else if (!std::strcmp(a, "--record")) {
            if (!value(v)) return false;
            o.recordFile = v;
        } else if (!std::strcmp(a, "--replay")) {
            if (!value(v)) return false;
            o.replayFile = v;
        } else if (!std::strcmp(a, "--verify")) {
            o.verify = true;
        } else {
            error = std::string("unknown option ") + a;
            return false;
        }
    }
    // steps starts at -1 and parseCount lets nothing below 1 through, so 0 or more means --steps
    // was given. An empty keysFile means --keys was not, because value refuses empty names.
    if (!o.headless && (o.steps >= 0 || !o.keysFile.empty())) {
        error = "--steps and --keys need --headless";
        return false;
    }
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // --steps may still go with --replay; only a second source of input is refused.
    if (!o.replayFile.empty() && !o.keysFile.empty()) {
        error = "--replay brings its own input: no --keys";
        return false;
    }
    if (o.verify && o.replayFile.empty()) {
        error = "--verify needs --replay";
        return false;
    }
    if (o.traceObjects && o.traceFile.empty()) {
        error = "--trace-objects needs --trace";
        return false;
    }
    return true;
}
