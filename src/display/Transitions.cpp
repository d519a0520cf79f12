/*
 * Scales and blends whole 16-bit surfaces and plays fades by presenting one frame per step. Each
 * fade hands its drawing to a shared loop that returns only after its last frame, so the caller
 * waits. The pixel functions lock two surfaces, work on the area common to both and pass each row
 * to a row function in the pixel layout of the settings. A cross-fade is composed in
 * game.workSurface and then copied to game.backBuffer.
 */
#include "display/Transitions.h"

#include <algorithm>

#include "audio_input/Input.h"
#include "display/AlphaBlend.h"
#include "display/Display.h"
#include "settings/Settings.h"
#include "state/GameState.h"

namespace {

bool is555() { return game.settings && game.settings->is555; }

void copyWhole(platform::Surface* destination, platform::Surface* source) {
    destination->bltFast(0, 0, source, nullptr, platform::BltFastNoColorKey | platform::BltFastWait);
}

// Runs level (or weight) from `first` toward `last` in steps of `step`; a
// confirm press makes the current step the last.
template <typename Draw>
void runTransition(int32_t first, int32_t last, int32_t step, Draw draw) {
    // The sign of step picks the end test, so one loop runs 0 up to 32 and 32 down to 0. The last
    // value is shown without a press only if step divides the range: 4 gives nine frames ending on
    // 32, while 5 ends on 30.
    for (int32_t value = first; step > 0 ? value <= last : value >= last; value += step) {
        // Changed before the draw, so the final picture is still shown; the increment then passes
        // last and ends the loop.
        if (confirmPressed()) value = last;
        draw(value);
        presentFrame();
    }
}

}  // namespace

bool confirmPressed() {
    return inputButton(12, 1) || inputButton(13, 1) || inputButton(12, 2) || inputButton(13, 2);
}

void drawLoadingScreen(platform::Surface* surface) {
    surface->colorFill(nullptr, 0);
    if (game.loadingImage)
        surface->bltFast(195, 90, game.loadingImage, nullptr, platform::BltFastNoColorKey | platform::BltFastWait);
}

void fadeIn(platform::Surface* source) {
    runTransition(0, 32, 1, [&](int32_t level) { scaleBrightness(source, game.backBuffer, level); });
}

void fadeOut(platform::Surface* source) {
    runTransition(32, 0, -1, [&](int32_t level) { scaleBrightness(source, game.backBuffer, level); });
}

void crossFade(platform::Surface* from, platform::Surface* to, int32_t step) {
    if (step <= 0) return;
    runTransition(0, 32, step, [&](int32_t weight) {
        // Each step starts again from the two whole pictures, so rounding does not build up from
        // frame to frame.
        blendInto(from, to, game.workSurface, weight);
        copyWhole(game.backBuffer, game.workSurface);
    });
}

void scaleBrightness(platform::Surface* source, platform::Surface* destination, int32_t level) {
    // Only levels above 32 are a plain copy; 32 itself still goes through the row scaler.
    if (level > 32) {
        copyWhole(destination, source);
        return;
    }
    platform::LockedRect src, dst;
    if (source->lock(src) != platform::SurfaceOk) return;
    if (destination->lock(dst) != platform::SurfaceOk) {
        // The source is already locked here and must be released before leaving.
        source->unlock();
        return;
    }
    // Two pixels per 32-bit word with the channel masks of the layout, so
    // no channel carries into its neighbour.
    const int32_t rows = std::min(source->height(), destination->height());
    const int32_t width = std::min(source->width(), destination->width());
    for (int32_t y = 0; y < rows; ++y) {
        scaleRowBrightness(dst.row(y), src.row(y), width, level, is555());
    }
    destination->unlock();
    source->unlock();
}

void blendInto(platform::Surface* from, platform::Surface* to, platform::Surface* work, int32_t weight) {
    // Work first becomes a copy of `from`, and the rows of `to` are then mixed into it in place.
    // If a lock fails, that copy is what remains.
    copyWhole(work, from);
    platform::LockedRect src, dst;
    if (to->lock(src) != platform::SurfaceOk) return;
    if (work->lock(dst) != platform::SurfaceOk) {
        to->unlock();
        return;
    }
    const int32_t rows = std::min(to->height(), work->height());
    const int32_t width = std::min(to->width(), work->width());
    for (int32_t y = 0; y < rows; ++y) {
        blendRowAlpha(dst.row(y), src.row(y), width, weight, is555());
    }
    work->unlock();
    to->unlock();
}

void buildMosaicFrames(platform::Surface* title) {
    platform::LockedRect src;
    if (!title || title->lock(src) != platform::SurfaceOk) return;
    const int32_t w = title->width(), h = title->height();
    for (int32_t k = 0; k < 16; ++k) {
        platform::Surface* frame = game.mosaicFrames[k];
        platform::LockedRect dst;
        if (!frame || frame->lock(dst) != platform::SurfaceOk) continue;
        // Block sizes run from 8 pixels for frame 0 to 68 for frame 15. Each block is filled with
        // the title's pixel at its top left corner.
        const int32_t block = 8 + 4 * k;
        const int32_t fw = std::min(w, frame->width()), fh = std::min(h, frame->height());
        for (int32_t y0 = 0; y0 < fh; y0 += block) {
            const uint16_t* srow = src.row(y0);
            for (int32_t x0 = 0; x0 < fw; x0 += block) {
                const uint16_t colour = srow[x0];
                for (int32_t y = y0; y < std::min(y0 + block, fh); ++y) {
                    uint16_t* drow = dst.row(y);
                    // Blocks are cut at the right and bottom edges: in a frame 640 wide, blocks of
                    // 12 end with one at 636 that is 4 wide.
                    std::fill(drow + x0, drow + std::min(x0 + block, fw), colour);
                }
            }
        }
        frame->unlock();
    }
    title->unlock();
}
