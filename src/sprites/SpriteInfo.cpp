/*
 * Applies sprite-info files to a sequence that is already loaded: one loader sets collision boxes,
 * the other draws frames into surfaces ahead of time and records where they lie. Both start with
 * openSection, which leaves the reader after the section's frame count, then read their records
 * into a local list and change frames only once the whole list has passed. Derived frames must
 * have been built before the surface loader runs if they are to be placed as well. Drawing goes
 * through surfaceTable, which owns the surfaces.
 */
#include "sprites/SpriteInfo.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "sprites/Blitters.h"
#include "sprites/PixelOps.h"
#include "sprites/SpriteFrame.h"
#include "sprites/TokenReader.h"
#include "state/GameState.h"

namespace {

struct AnchorWord {
    const char* word;
    int32_t flags;
};
// loadCollideInfo tests four of these bits: 0x400 moves a box left by half the frame's width,
// 0x800 up by half its height, 0x100 left by the full width and 0x200 up by the full height. So
// "centerxbottom", 0x600, is half the width and the full height, while "topleft", 0xC0, has none
// of the four and leaves boxes where they are.
constexpr AnchorWord anchorWords[] = {
    {"center", 0xC00},        {"topleft", 0xC0},        {"bottomright", 0x300},  {"centerx", 0x440},
    {"centery", 0x880},       {"centerxbottom", 0x600}, {"centeryright", 0x900},
};

// Surfaces wider or taller than this are refused as broken data.
constexpr int64_t MaxInfoSurfaceSide = 4096;

// Opens the file, checks the magic and finds the section; answers the
// frame count of the section, or nothing (with the reason reported).
std::optional<int64_t> openSection(TokenReader& in, const char* marker, int32_t sequenceIndex,
                                   LoadMessages* messages) {
    if (!in.isOpen()) {
        reportLoadProblem(messages, in.path() + ": cannot be opened (" + in.openError() + ")");
        return std::nullopt;
    }
    std::string token;
    if (!in.next(token) || token != SpriteInfoMagic) {
        reportLoadProblem(messages, in.path() + ": not a sprite-info file (first token is not " +
                                        SpriteInfoMagic + ")");
        return std::nullopt;
    }
    // Skips whatever stands before the marker, so other sections may precede it. A token flagged
    // as too long is not accepted as the marker.
    bool found = false;
    while (!found && in.next(token)) found = !in.tooLong() && token == marker;
    if (!found) {
        reportLoadProblem(messages, in.path() + ": no " + marker + " section");
        return std::nullopt;
    }
    // Tested here as well as by the sequence file's reader, since the lookup of the frame count
    // below depends on it.
    if (sequenceIndex < 0 || sequenceIndex >= SequenceTableSize || !sequenceTable[sequenceIndex]) {
        reportLoadProblem(messages, in.path() + ": sequence " + std::to_string(sequenceIndex) + " is not loaded");
        return std::nullopt;
    }
    RecordFields fields(in);
    int64_t frameCount = 0;
    fields.label();
    fields.label();
    fields.integer(frameCount);
    // The section may cover fewer frames than the sequence has, in which case the later frames
    // stay as they are. It may not cover more, because the loaders index the frame array by record
    // number. A count of 0 is valid and differs from the empty answer.
    const int64_t have = sequenceTable[sequenceIndex][0].count;
    if (fields.ok() && (frameCount < 0 || frameCount > have))
        reportLoadProblem(messages, in.where("frame count " + std::to_string(frameCount) + " outside 0-" +
                                             std::to_string(have) + " (the sequence's frames)"));
    else if (!fields.ok())
        reportLoadProblem(messages, fields.problem());
    else
        return frameCount;
    return std::nullopt;
}

// Has as many slots as a frame has boxes. The count stays 64-bit so that a large number is not cut
// down into the valid range before it is tested.
struct BoxList {
    int64_t count = 0;
    CollisionBox boxes[4];
};

}  // namespace

int32_t anchorFlagsOf(std::string_view word) {
    for (const AnchorWord& a : anchorWords)
        if (word == a.word) return a.flags;
    return -1;
}

int loadCollideInfo(std::string_view path, int32_t sequenceIndex, int32_t anchorFlags, LoadMessages* messages) {
    TokenReader in(path);
    const auto frameCount = openSection(in, "#collideinfo", sequenceIndex, messages);
    // Tests whether there is an answer, not its value: a section of 0 frames goes on and succeeds.
    if (!frameCount) return 0;

    // Everything is read and checked before any frame changes.
    std::vector<BoxList> frames(static_cast<size_t>(*frameCount));
    RecordFields fields(in);
    for (int64_t f = 0; f < *frameCount && fields.ok(); ++f) {
        BoxList& list = frames[size_t(f)];
        fields.label();
        fields.label();
        fields.integer(list.count);
        // Must come before the box loop, which would write past the four slots with a larger
        // count.
        if (fields.ok() && (list.count < 0 || list.count > 4)) {
            reportLoadProblem(messages, in.where("frame " + std::to_string(f) + ": box count " +
                                                 std::to_string(list.count) + " outside 0-4"));
            return 0;
        }
        for (int64_t j = 0; j < list.count && fields.ok(); ++j) {
            int64_t v[4];
            fields.label();
            for (int64_t& x : v) fields.integer(x);
            list.boxes[j] = {int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
        }
    }
    // Both loops stop at the first unreadable field; the failure is reported here once, with the
    // frames still unchanged.
    if (!fields.ok()) {
        reportLoadProblem(messages, fields.problem());
        return 0;
    }
    std::string closing;
    in.next(closing);

    SpriteFrame* sequence = sequenceTable[sequenceIndex].get();
    for (size_t f = 0; f < frames.size(); ++f) {
        SpriteFrame& frame = sequence[f];
        const int32_t w = frame.width, h = frame.height;
        for (int j = 0; j < 4; ++j) {
            // Slots beyond the new count are emptied, so boxes from an earlier info file do not
            // linger.
            if (j >= frames[f].count) {
                frame.boxes[j].reset();
                continue;
            }
            // The file gives boxes from the frame's top left corner; the flags shift them to be
            // relative to the anchor. For a 33 x 20 frame and "center", the box 0, 0, 33, 20
            // becomes -16, -10, 17, 10, as 33 / 2 rounds down to 16. With "bottomright" it becomes
            // -33, -20, 0, 0.
            CollisionBox b = frames[f].boxes[j];
            if (anchorFlags & 0x400) b.left -= w / 2, b.right -= w / 2;
            if (anchorFlags & 0x800) b.top -= h / 2, b.bottom -= h / 2;
            if (anchorFlags & 0x100) b.left -= w, b.right -= w;
            if (anchorFlags & 0x200) b.top -= h, b.bottom -= h;
            frame.boxes[j] = std::make_shared<CollisionBox>(b);
        }
    }
    return 1;
}

namespace {

struct Placement {
    int64_t x = 0, y = 0;
};

// One frame's record as read. The size and key colour are filled in for a new surface only, and
// the derived position only when withDerived is set.
struct SurfaceBlock {
    bool withDerived = false;
    bool newSurface = false;
    int64_t surfaceIndex = 0;
    int64_t width = 0, height = 0, red = 0, green = 0, blue = 0;
    Placement frame, derived;
};

// Pre-draws one frame into the locked surface, clipped to the surface's
// real size; a frame wholly outside it is not placed.
void place(SpriteFrame& frame, const Placement& at, platform::Surface& surface, const platform::LockedRect& lock,
           const std::string& what, LoadMessages* messages, const std::string& path) {
    // Kept in 64 bits so that the comparisons below use the positions as read, before any
    // narrowing.
    const int64_t w = surface.width(), h = surface.height();
    const platform::Rect full{int32_t(at.x), int32_t(at.y), int32_t(at.x + frame.width), int32_t(at.y + frame.height)};
    // Touching an edge counts as outside: on a surface 256 wide, a frame 32 wide is refused at x =
    // 256 and at x = -32, while x = -31 still shows one column. Passing this test also means the
    // position fits the 32-bit corners in full, which are not used before it.
    if (at.x >= w || at.y >= h || at.x + frame.width <= 0 || at.y + frame.height <= 0 || frame.width == 0 ||
        frame.height == 0) {
        reportLoadProblem(messages, path + ": " + what + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                        ") lies outside its " + std::to_string(w) + " x " + std::to_string(h) +
                                        " surface; not placed");
        return;
    }
    // The pitch is in bytes and a pixel takes two, so half of it is the row step in pixels.
    blitCopyInto(full.left, full.top, frame, lock.pixels, lock.pitch / 2, surface.width(), surface.height());
    // The part that was really drawn: at x = -8 a frame 32 wide gets the columns 0 to 24, with the
    // right edge exclusive.
    platform::Rect rect{std::max(full.left, 0), std::max(full.top, 0), std::min(full.right, surface.width()),
                        std::min(full.bottom, surface.height())};
    if (rect.left != full.left || rect.top != full.top || rect.right != full.right || rect.bottom != full.bottom)
        reportLoadProblem(messages, path + ": " + what + " sticks out of its surface; cut to it");
    frame.sourceRect = std::make_unique<platform::Rect>(rect);
    // The frame does not own the surface; the pointer is good for as long as the surface stays in
    // its table entry.
    frame.surface = &surface;
}

std::unique_ptr<platform::Surface> makeKeyedSurface(const SurfaceBlock& b, bool is555) {
    if (!game.directDraw) return nullptr;
    const platform::SurfaceKind kind = game.direct3DMode ? platform::SurfaceKind::Texture : platform::SurfaceKind::Video;
    auto surface = game.directDraw->createSurface(int32_t(b.width), int32_t(b.height), kind);
    if (!surface) return nullptr;
    // The channels must already fit their fields, or they would spill into each other; the loader
    // masks them. Red 31, green 0 and blue 31 give 0xF81F.
    uint16_t key = uint16_t((b.red << 11) | (b.green << 5) | b.blue);
    // The key must be in the layout of the pixels drawn around it to compare equal, so it is
    // converted as they are.
    if (is555) key = to555(key);
    surface->setColorKey(key);
    platform::LockedRect lock;
    if (surface->lock(lock) != platform::SurfaceOk) return nullptr;
    // Filling with the key makes whatever no frame covers transparent. It goes row by row because
    // the pitch may be larger than the visible row.
    for (int32_t y = 0; y < surface->height(); ++y)
        std::fill_n(lock.pixels + ptrdiff_t(y) * (lock.pitch / 2), surface->width(), key);
    // Released here because the loader takes its own lock to place the frames.
    surface->unlock();
    return surface;
}

}  // namespace

int loadSurfaceInfo(std::string_view path, int32_t sequenceIndex, LoadMessages* messages) {
    TokenReader in(path);
    const auto frameCount = openSection(in, "#surfaceinfo", sequenceIndex, messages);
    if (!frameCount) return 0;

    std::vector<SurfaceBlock> blocks(static_cast<size_t>(*frameCount));
    RecordFields fields(in);
    for (int64_t f = 0; f < *frameCount && fields.ok(); ++f) {
        SurfaceBlock& b = blocks[size_t(f)];
        std::string word;
        fields.label();
        fields.label();
        fields.word(word);
        // Any word other than "true" means no derived position follows; likewise any word other
        // than "newsurface" means an existing surface, with no size or key colour in the record.
        b.withDerived = word == "true";
        fields.word(word);
        b.newSurface = word == "newsurface";
        fields.integer(b.surfaceIndex);
        if (b.newSurface) {
            fields.label();
            fields.integer(b.width);
            fields.integer(b.height);
            fields.label();
            fields.integer(b.red);
            fields.integer(b.green);
            fields.integer(b.blue);
        }
        fields.label();
        fields.integer(b.frame.x);
        fields.integer(b.frame.y);
        if (b.withDerived) {
            fields.label();
            fields.integer(b.derived.x);
            fields.integer(b.derived.y);
        }
        // Leaves before the range tests, which would otherwise judge numbers that were not read.
        if (!fields.ok()) break;
        const std::string at = "frame " + std::to_string(f) + ": ";
        std::string problem;
        if (b.surfaceIndex < 0 || b.surfaceIndex >= SurfaceTableSize)
            problem = "surface index " + std::to_string(b.surfaceIndex) + " outside 0-255";
        else if (b.newSurface && (b.width <= 0 || b.height <= 0 || b.width > MaxInfoSurfaceSide ||
                                  b.height > MaxInfoSurfaceSide))
            problem = "absurd surface size " + std::to_string(b.width) + " x " + std::to_string(b.height);
        // Skipped when the block is about to be refused, so just the decisive problem is reported.
        // An oversized channel does not refuse the block: red 32, green 100 and blue 33 become 0,
        // 36 and 1.
        if (problem.empty() && b.newSurface &&
            (b.red < 0 || b.red > 31 || b.green < 0 || b.green > 63 || b.blue < 0 || b.blue > 31)) {
            // The key is a 5-6-5 value: each channel keeps the bits of its
            // field, and the block is loaded.
            const std::string given =
                std::to_string(b.red) + " " + std::to_string(b.green) + " " + std::to_string(b.blue);
            b.red &= 0x1F, b.green &= 0x3F, b.blue &= 0x1F;
            reportLoadProblem(messages,
                              in.where(at + "key colour " + given + " outside red 0-31, green 0-63, blue 0-31; " +
                                       "its low bits " + std::to_string(b.red) + " " + std::to_string(b.green) + " " +
                                       std::to_string(b.blue) + " are used"));
        }
        // One bad index or size refuses the whole section. No surface has been created or replaced
        // yet, so the tables are as before.
        if (!problem.empty()) {
            reportLoadProblem(messages, in.where(at + problem));
            return 0;
        }
    }
    if (!fields.ok()) {
        reportLoadProblem(messages, fields.problem());
        return 0;
    }
    std::string closing;
    in.next(closing);

    const bool is555 = game.settings && game.settings->is555;
    const std::string file(path);
    SpriteFrame* sequence = sequenceTable[sequenceIndex].get();
    // From here on a failure costs its own frame: it is reported, the loop goes on and the result
    // is still 1.
    for (size_t f = 0; f < blocks.size(); ++f) {
        const SurfaceBlock& b = blocks[f];
        const int32_t index = int32_t(b.surfaceIndex);
        const std::string frameName = "frame " + std::to_string(f);
        if (b.newSurface) {
            auto surface = makeKeyedSurface(b, is555);
            if (!surface) {
                reportLoadProblem(messages, file + ": " + frameName + ": surface " + std::to_string(index) +
                                                " cannot be created");
                continue;
            }
            // Stored before the lookup below, which finds new and existing surfaces the same way.
            // A later frame can share this surface by naming its index without "newsurface";
            // naming it with "newsurface" would replace the surface.
            storeSurface(index, std::move(surface));
        }
        platform::Surface* surface = surfaceTable[index].get();
        if (!surface) {
            reportLoadProblem(messages, file + ": " + frameName + ": surface entry " + std::to_string(index) +
                                            " is empty; not placed");
            continue;
        }
        platform::LockedRect lock;
        // One lock serves both the frame and its derived copy; place draws through the pixel
        // pointer and leaves unlocking to this loop.
        if (surface->lock(lock) != platform::SurfaceOk) {
            reportLoadProblem(messages, file + ": " + frameName + ": surface " + std::to_string(index) +
                                            " cannot be locked");
            continue;
        }
        SpriteFrame& frame = sequence[f];
        place(frame, b.frame, *surface, lock, frameName, messages, file);
        // A derived position for a frame without a derived copy is passed over without a message.
        if (b.withDerived && frame.derived)
            place(*frame.derived, b.derived, *surface, lock, frameName + " (derived)", messages, file);
        surface->unlock();
    }
    return 1;
}
