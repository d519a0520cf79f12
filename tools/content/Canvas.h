// A Cairo drawing surface and the conversions from its anti-aliased ARGB
// pixels to the game's formats: 16-bit sprite frames and 24-bit pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content {

struct Rgb {
    double r, g, b;  // 0..1
};
Rgb rgb8(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, double t);
Rgb scaled(Rgb c, double k);

// One sprite frame in memory: 5-6-5 pixels and a transparency mask.
struct Frame16 {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> opaque;
    bool isOpaque(int x, int y) const { return opaque[size_t(y) * size_t(width) + size_t(x)] != 0; }
    uint16_t pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// 8-bit RGB picture with rows top to bottom, 0x00RRGGBB per pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, uint32_t v) { rgb[size_t(y) * size_t(width) + size_t(x)] = v; }
};

constexpr uint32_t KeyGreen = 0x00FF00;

// How translucent edges become binary transparency: pixels at or above the
// threshold are kept and pre-blended over the edge colour, so anti-aliased
// borders read as a dark outline instead of a jagged halo.
struct FrameStyle {
    int threshold = 110;
    Rgb edge{0.06, 0.05, 0.09};
};

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    Frame16 toFrame(const FrameStyle& style = {}) const;
    // Opaque picture: the drawing composited over the background colour.
    Picture toPicture(Rgb background) const;
    // Keyed picture: weak alpha becomes pure green, the rest is pre-blended.
    Picture toKeyedPicture(const FrameStyle& style = {}) const;
    bool writePng(const std::string& path) const;

private:
    struct SurfaceFree { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
    struct ContextFree { void operator()(cairo_t* c) const { cairo_destroy(c); } };
    int width_, height_;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
    std::unique_ptr<cairo_t, ContextFree> cr_;
};

// 5-6-5 value of an 8-bit colour, nudged off both surface keys (magenta in
// 5-6-5 and 5-5-5) and off pure green in both layouts.
uint16_t to565Safe(int r, int g, int b);
// Opaque picture colours must never turn into the picture key on load.
uint32_t pictureSafe(uint32_t rgb);

// Drawing helpers used by all the art.
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<std::pair<double, Rgb>>& stops);
void radialFill(cairo_t* cr, double cx, double cy, double r, const std::vector<std::pair<double, Rgb>>& stops,
                const std::vector<double>& alphas = {});
void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Bold DejaVu text with a dark outline and a vertical gradient fill, its
// box centred at (cx, cy) and scaled to fit maxW x maxH.
void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb top, Rgb bottom,
                  Rgb outline, double outlineWidth, double maxWidth = 0, double maxHeight = 0);
void plainText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb colour, bool bold = true);

// Deterministic random numbers: the same sequence on every run and platform.
// Take each draw in a statement of its own (or a braced list, which runs in
// order): two draws as arguments of one call come in the order the
// compiler picks, and clang and GCC pick differently.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double unit() { return double(next() & 0xFFFFFF) / double(0x1000000); }
    double range(double a, double b) { return a + (b - a) * unit(); }
    int below(int n) { return int(next() % uint32_t(n)); }

private:
    uint32_t state_;
};

}  // namespace content
