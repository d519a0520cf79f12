#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace platform {

std::ostream& operator<<(std::ostream& o, const WindowRect& r) {
    return o << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
}

}  // namespace platform

namespace {

using platform::WindowBorders;
using platform::WindowRect;

TEST(WindowFit, LargestWholeScaleThatFitsCentredOnTheUsableDesktop) {
    const WindowBorders none{}, framed{20, 1, 5, 1};
    const struct {
        WindowRect usable;
        WindowBorders borders;
        WindowRect window;
    } cases[] = {
        {{0, 0, 1024, 768}, none, {192, 144, 640, 480}},
        {{0, 0, 1024, 768}, framed, {192, 151, 640, 480}},
        {{0, 0, 1280, 1024}, none, {0, 32, 1280, 960}},
        // 2x leaves no room for the side borders.
        {{0, 0, 1280, 1024}, framed, {320, 279, 640, 480}},
        // A panel at the top: the usable area starts below it.
        {{0, 32, 1920, 1048}, framed, {320, 83, 1280, 960}},
        {{0, 0, 1920, 1080}, none, {320, 60, 1280, 960}},
        {{0, 0, 2560, 1440}, framed, {640, 247, 1280, 960}},
        {{0, 0, 3840, 2160}, framed, {640, 127, 2560, 1920}},
        {{0, 0, 800, 600}, none, {80, 60, 640, 480}},
        // 1x does not fit: smaller with the aspect kept.
        {{0, 0, 600, 400}, none, {33, 0, 533, 400}},
        {{0, 0, 640, 480}, framed, {17, 20, 606, 455}},
        {{0, 0, 500, 800}, none, {0, 212, 500, 375}},
        // A second monitor to the right of the first.
        {{1920, 0, 1280, 1024}, none, {1920, 32, 1280, 960}},
        // Never below half size; the title bar stays on a tiny desktop.
        {{0, 0, 200, 100}, framed, {1, 20, 320, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usable);
        EXPECT_EQ(platform::fitWindow(c.usable, c.borders), c.window);
    }
}

}  // namespace
