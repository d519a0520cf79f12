/*
 * Explains, as text for the user, why SDL ended up on a driver that shows no window; the text is
 * empty when the driver is another one, was requested by name, or video is not initialised.
 */
#include "platform/sdl/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>
#include <strings.h>

namespace platform::sdl {

namespace {

// SDL_VIDEODRIVER may name several drivers, separated by commas.
bool asked(const char* driver) {
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!wanted) return false;
    const std::string list(wanted);
    const std::string name(driver);
    // For "x11,dummy" the passes compare [0, 3) and [4, 9), then start is 10 and the loop ends.
    // Comparing lengths first stops a name from matching a mere prefix of an entry; case is
    // ignored.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (end - start == name.size() && ::strncasecmp(list.c_str() + start, driver, name.size()) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string unseenDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::string(driver) != "offscreen" && std::string(driver) != "dummy") || asked(driver))
        return "";
    // An empty DISPLAY counts as unset.
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display ? std::string("cannot connect to display ") + display
                                                : std::string("no display (DISPLAY is not set)");
    return why + ": play under Xvfb (xvfb-run -a varnak --window), or run headless with --headless "
                 "(varnak --help); SDL_VIDEODRIVER=" +
           driver + " runs it unseen";
}

}  // namespace platform::sdl
