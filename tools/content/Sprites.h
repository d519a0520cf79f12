// The sprite sequences of the stage: art drawn with Cairo, converted to
// 5-6-5 frames, with their collision boxes and recolour choice.
#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

struct Box {
    int left, top, right, bottom;  // relative to the frame centre
};

struct ArtFrame {
    Frame16 image;
    std::vector<Box> boxes;
};

struct SequenceArt {
    int index = 0;
    std::vector<ArtFrame> frames;
    // The sprite record's modifier words, e.g. "derivedadd colour 65535".
    std::string modifier = "nothing";
    bool hasDerived() const { return modifier.rfind("derived", 0) == 0; }
};

using DrawFn = std::function<void(cairo_t*)>;

// Draws with the origin at the frame centre (floor(w/2), floor(h/2)).
Frame16 drawFrame(int width, int height, const DrawFn& draw, const FrameStyle& style = {});
// Box 0 from the opaque pixels, shrunk to the given fraction.
Box opaqueBox(const Frame16& frame, double fraction);
Frame16 mirrored(const Frame16& frame);
// Screen heading in degrees, counter-clockwise: rotates the drawing so +x
// of the shape points that way.
void rotateHeading(cairo_t* cr, double degrees);
// Wreck pieces: jagged hull fragments in the given colours.
Frame16 debrisFrame(int width, int height, Rgb hull, Rgb dark, uint32_t seed, bool heavy);
// Metal panel gradient top-light / bottom-dark.
void metal(cairo_t* cr, double y0, double y1, Rgb base);

std::vector<SequenceArt> playerSequences();
std::vector<SequenceArt> enemySequences();
std::vector<SequenceArt> bossSequences();
std::vector<SequenceArt> effectSequences();

std::vector<SequenceArt> allSequences();

// Shared drawings the pictures reuse (selection screen, ending).
void drawPlayerShip(cairo_t* cr, int ship, double rollDegrees);

}  // namespace content
