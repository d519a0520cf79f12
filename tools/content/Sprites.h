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
// Metal panel gradient, lit from above and a little from the right.
void metal(cairo_t* cr, double y0, double y1, Rgb base);
// The same for enemy armour, with shallower shadows: the ink outline
// already separates it, so the body can stay light against the dusk.
void plate(cairo_t* cr, double y0, double y1, Rgb base);

// One light for every sprite: the low sun on the right horizon. Its
// direction on screen (x right, y down) and its colour.
constexpr double LightX = 0.94, LightY = -0.34;
extern const Rgb SunLight;
extern const Rgb Ink;  // the outline of enemies, shots and items

// Enemies, shots and items carry a one-pixel dark outline all round and a
// warm rim where their edge faces the sun, so they read over the sky, the
// hills and the trees alike; the shadowed side darkens a little.
struct Finish {
    double rim = 0.6;     // how far lit edge pixels go toward the sun colour
    double shade = 0.8;   // brightness of edge pixels facing away
    bool outline = true;
};
Frame16 finished(const Frame16& frame, const Finish& finish = {});
// drawFrame with soft edges blended over the ink, then finished.
Frame16 drawOutlined(int width, int height, const DrawFn& draw, const Finish& finish = {});

// A frame painted pixel by pixel: the function gets the pixel centre
// relative to the frame centre and says whether it is opaque and its colour.
using PixelFn = std::function<bool(double x, double y, Rgb& colour)>;
Frame16 pixelFrame(int width, int height, const PixelFn& paint);

// Seeded value noise in 0..1 (smooth, one cell per unit) and its sum over
// octaves; no state, so every build paints the same pixels.
double valueNoise(double x, double y, uint32_t seed);
double fractalNoise(double x, double y, uint32_t seed, int octaves = 3);

// A fireball of the given radius: hot core, orange body, dark smoke edge
// and debris specks. 'age' 0..1 grows it, breaks it up and thins it out.
struct Fire {
    double radius;
    double age;
    uint32_t seed;
    double heat = 1.0;     // below 1: cooler body, more smoke
    int specks = -1;       // debris specks; -1: by size
    bool shock = false;    // a bright shock ring at the rim (the bomb)
};
Frame16 fireFrame(int width, int height, const Fire& fire);
// A short star burst: white core and a few uneven spikes in 'rim'.
Frame16 starBurst(int width, int height, double radius, int spikes, Rgb rim, uint32_t seed, double core = 0.35);
// Colour of fire at heat 0 (dark ember) .. 1 (white hot).
Rgb fireColour(double heat);

std::vector<SequenceArt> playerSequences();
std::vector<SequenceArt> enemySequences();
std::vector<SequenceArt> bossSequences();
std::vector<SequenceArt> effectSequences();

std::vector<SequenceArt> allSequences();

// Shared drawings the pictures reuse (selection screen, ending).
void drawPlayerShip(cairo_t* cr, int ship, double rollDegrees);

}  // namespace content
