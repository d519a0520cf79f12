#include "platform/window_fit.h"

#include <algorithm>

#include "platform/display.h"

namespace platform {

WindowRect fitWindow(const WindowRect& usable, const WindowBorders& borders) {
    // The smallest window still shows the picture at half size.
    constexpr int32_t minimumWidth = ScreenWidth / 2, minimumHeight = ScreenHeight / 2;
    const int32_t roomW = std::max(minimumWidth, usable.width - borders.left - borders.right);
    const int32_t roomH = std::max(minimumHeight, usable.height - borders.top - borders.bottom);
    WindowRect r;
    const int32_t scale = std::min(roomW / ScreenWidth, roomH / ScreenHeight);
    if (scale >= 1) {
        r.width = ScreenWidth * scale;
        r.height = ScreenHeight * scale;
    } else if (int64_t(roomW) * ScreenHeight <= int64_t(roomH) * ScreenWidth) {
        r.width = roomW;
        r.height = int32_t(int64_t(roomW) * ScreenHeight / ScreenWidth);
    } else {
        r.height = roomH;
        r.width = int32_t(int64_t(roomH) * ScreenWidth / ScreenHeight);
    }
    // Centred; on a desktop smaller than the smallest window the title bar
    // stays on it.
    r.x = usable.x + borders.left + std::max(0, (usable.width - borders.left - borders.right - r.width) / 2);
    r.y = usable.y + borders.top + std::max(0, (usable.height - borders.top - borders.bottom - r.height) / 2);
    return r;
}

}  // namespace platform
