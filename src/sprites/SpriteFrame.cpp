/*
 * Holds the tables of loaded sequences and surfaces and keeps their cross-references valid. Frames
 * point into surfaces they do not own, so replacing a surface first detaches the frames placed in
 * it. Sequences carry their length in the first frame's count, which the loops here rely on.
 * Derived frames are built from run data already in the display's layout.
 */
#include "sprites/SpriteFrame.h"

#include <algorithm>
#include <iterator>

#include "sprites/PixelOps.h"
#include "sprites/SpriteRuns.h"

SpriteSequence sequenceTable[SequenceTableSize];
int32_t frameCountTable[SequenceTableSize];
std::unique_ptr<platform::Surface> surfaceTable[SurfaceTableSize];

std::unique_ptr<SpriteFrame> SpriteFrame::derivedFrom(const SpriteFrame& base) {
    auto frame = std::make_unique<SpriteFrame>();
    frame->count = base.count;
    frame->wordCount = base.wordCount;
    frame->width = base.width;
    frame->height = base.height;
    return frame;
}

// A derived frame is emptied the same way before it is destroyed. Resetting the boxes gives up
// this frame's share only; a box lives on while another frame holds it.
void releaseFrame(SpriteFrame& frame) {
    frame.runs.reset();
    frame.runSpans.reset();
    frame.sourceRect.reset();
    if (frame.derived) releaseFrame(*frame.derived);
    frame.derived.reset();
    for (auto& box : frame.boxes) box.reset();
}

// The frames' surface pointers dangle once the first loop has run; that does no harm here because
// releaseFrame does not follow them.
void clearSpriteTables() {
    for (auto& surface : surfaceTable) surface.reset();
    for (auto& sequence : sequenceTable) {
        if (!sequence) continue;
        const uint16_t n = sequence[0].count;
        for (uint32_t i = 0; i < n; ++i) releaseFrame(sequence[i]);
        sequence.reset();
    }
}

void resetSpriteTables() {
    clearSpriteTables();
    std::fill(std::begin(frameCountTable), std::end(frameCountTable), 0);
}

// Passing a null sequence empties the slot.
void storeSequence(int32_t index, SpriteSequence sequence) {
    SpriteSequence& slot = sequenceTable[index];
    if (slot) {
        const uint16_t n = slot[0].count;
        for (uint32_t i = 0; i < n; ++i) releaseFrame(slot[i]);
    }
    slot = std::move(sequence);
}

void storeSurface(int32_t index, std::unique_ptr<platform::Surface> surface) {
    platform::Surface* old = surfaceTable[index].get();
    if (old && old != surface.get()) {
        // Frames placed in the old surface must not keep a dangling pointer.
        for (auto& sequence : sequenceTable) {
            if (!sequence) continue;
            for (uint32_t i = 0; i < sequence[0].count; ++i)
                for (SpriteFrame* f = &sequence[i]; f; f = f->derived.get())
                    if (f->surface == old) f->surface = nullptr;
        }
    }
    // Destroys the old surface, so it comes after the loop that clears the pointers to it.
    surfaceTable[index] = std::move(surface);
}

namespace {

template <class L>
void treatDerived(SpriteFrame& frame, int32_t code, uint16_t colour, int32_t level) {
    // The copied pixels are already in the display's layout, so the 5-6-5 colour is brought to
    // that layout before the two are mixed.
    const uint16_t c = L::is555 ? to555(colour) : colour;
    const int32_t l = int32_t(uint16_t(level));
    forEachOpaquePixel(frame, [&](uint16_t& p) {
        if (code == TreatFill) p = c;
        else if (code == TreatTint) p = tintPixel<L>(p, c);
        else if (code == TreatAlpha) p = alphaPixel<L>(p, c, l);
    });
}

}  // namespace

void deriveFrame(SpriteFrame& frame, int32_t code, uint16_t colour, int32_t level, bool is555) {
    auto derived = SpriteFrame::derivedFrom(frame);
    if (frame.runs && frame.wordCount) {
        derived->runs = std::make_unique<uint16_t[]>(frame.wordCount);
        std::copy_n(frame.runs.get(), frame.wordCount, derived->runs.get());
    } else {
        // derivedFrom copied the base's wordCount; without runs it must be 0, or the pixel walk
        // would expect data behind a null pointer.
        derived->wordCount = 0;
    }
    if (is555) treatDerived<Layout555>(*derived, code, colour, level);
    else treatDerived<Layout565>(*derived, code, colour, level);
    // Copies the pointers, so both frames refer to the same box objects until one of them is given
    // others.
    for (int i = 0; i < 4; ++i) derived->boxes[i] = frame.boxes[i];
    if (frame.derived) releaseFrame(*frame.derived);
    frame.derived = std::move(derived);
}
