/*
 * Turns Cairo's premultiplied ARGB pixels into the game's colour formats and wraps paths,
 * gradients and text for the art code. The three conversions flush the surface, read it pixel by
 * pixel and blend what they keep over an edge or background colour, then pass the result through
 * to565Safe or pictureSafe so that it cannot equal a key. The path helpers replace the current
 * path and the fill helpers set the source, so the caller still has to fill or stroke. The two
 * text functions draw by themselves.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace content {

Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
// t = 0 gives a and t = 1 gives b; values outside that range extrapolate, as nothing is clamped.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

// The context is made from the surface, so surface_ must stay declared before cr_; destruction
// then runs in reverse and releases the context first.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
}

namespace {

struct Pixel {
    int a, r, g, b;  // premultiplied
};

// ARGB32 is a 32-bit value in native byte order, so the bytes are copied into an integer and split
// by shifts, which works on either endianness. The stride is in bytes and can exceed 4 * width.
Pixel readPixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    uint32_t v;
    std::copy_n(data + size_t(y) * size_t(stride) + size_t(x) * 4, 4, reinterpret_cast<unsigned char*>(&v));
    return {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
}

// under is on the 0..255 scale. The colour already contains its alpha, so only the backdrop is
// weighted: 60 at alpha 128 over 200 gives 60 + 127 * 200 / 255, rounded to 160.
int over(int premultiplied, int alpha, double under) {
    return std::clamp(int(std::lround(premultiplied + (255 - alpha) * under / 255.0)), 0, 255);
}

}  // namespace

Frame16 Canvas::toFrame(const FrameStyle& style) const {
    // Cairo may hold drawing back, so a flush must come before the pixel data is read directly.
    cairo_surface_flush(surface_.get());
    Frame16 f;
    f.width = width_;
    f.height = height_;
    f.pixels.assign(size_t(width_) * size_t(height_), 0);
    f.opaque.assign(size_t(width_) * size_t(height_), 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Pixel p = readPixel(surface_.get(), x, y);
            // A dropped pixel keeps value 0 and mask 0. Black is also 0, so transparency has to be
            // read from the mask.
            if (p.a < style.threshold) continue;
            const size_t i = size_t(y) * size_t(width_) + size_t(x);
            f.opaque[i] = 1;
            f.pixels[i] = to565Safe(over(p.r, p.a, style.edge.r * 255), over(p.g, p.a, style.edge.g * 255),
                                    over(p.b, p.a, style.edge.b * 255));
        }
    return f;
}

Picture Canvas::toPicture(Rgb background) const {
    cairo_surface_flush(surface_.get());
    Picture pic{width_, height_, std::vector<uint32_t>(size_t(width_) * size_t(height_))};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Pixel p = readPixel(surface_.get(), x, y);
            const uint32_t v = uint32_t(over(p.r, p.a, background.r * 255)) << 16 |
                               uint32_t(over(p.g, p.a, background.g * 255)) << 8 |
                               uint32_t(over(p.b, p.a, background.b * 255));
            pic.set(x, y, pictureSafe(v));
        }
    return pic;
}

Picture Canvas::toKeyedPicture(const FrameStyle& style) const {
    cairo_surface_flush(surface_.get());
    Picture pic{width_, height_, std::vector<uint32_t>(size_t(width_) * size_t(height_))};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Pixel p = readPixel(surface_.get(), x, y);
            if (p.a < style.threshold) {
                // Written without pictureSafe, which would turn the key into 0x18FF00.
                pic.set(x, y, KeyGreen);
                continue;
            }
            const uint32_t v = uint32_t(over(p.r, p.a, style.edge.r * 255)) << 16 |
                               uint32_t(over(p.g, p.a, style.edge.g * 255)) << 8 |
                               uint32_t(over(p.b, p.a, style.edge.b * 255));
            pic.set(x, y, pictureSafe(v));
        }
    return pic;
}

bool Canvas::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Green 0 and 1 both become 0 when 5-5-5 drops the lowest bit, and 62 and 63 both become 31, hence
// the ranges in the tests. (255, 4, 255) has g6 = 1 and gets blue 30 instead of 31.
uint16_t to565Safe(int r, int g, int b) {
    int r5 = r >> 3, g6 = g >> 2, b5 = b >> 3;
    if (r5 == 31 && b5 == 31 && g6 <= 1) b5 = 30;
    if (r5 == 0 && b5 == 0 && g6 >= 62) g6 = 61;
    return uint16_t(r5 << 11 | g6 << 5 | b5);
}

// Catches colours near pure green, not just the exact key, and lifts red to 24: 0x05FA03 becomes
// 0x18FA03.
uint32_t pictureSafe(uint32_t rgb) {
    const uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
    if (r <= 15 && g >= 240 && b <= 15) return 24u << 16 | g << 8 | b;
    return rgb;
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                const std::vector<std::pair<double, Rgb>>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
}

void radialFill(cairo_t* cr, double cx, double cy, double r, const std::vector<std::pair<double, Rgb>>& stops,
                const std::vector<double>& alphas) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    for (size_t i = 0; i < stops.size(); ++i) {
        const auto& [t, c] = stops[i];
        // Stops beyond the end of alphas are opaque, so the default empty list gives a solid
        // gradient.
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, i < alphas.size() ? alphas[i] : 1.0);
    }
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    cairo_new_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].first, pts[i].second);
        else
            cairo_line_to(cr, pts[i].first, pts[i].second);
    }
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // A zero scale would put the context into an error state. Returning here leaves an empty path,
    // so a following fill draws nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore while the scaling does not, so a later stroke has an even
    // width.
    cairo_restore(cr);
}

// Cairo joins the arcs with straight lines. r should be at most half of w and of h.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb top, Rgb bottom,
                  Rgb outline, double outlineWidth, double maxWidth, double maxHeight) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double sx = 1, sy = 1;
    // The text only shrinks, and the two axes do so independently: 190 wide plus a 10 outline
    // against maxWidth 150 gives sx = 0.75.
    if (maxWidth > 0 && e.width + outlineWidth > maxWidth) sx = maxWidth / (e.width + outlineWidth);
    if (maxHeight > 0 && e.height + outlineWidth > maxHeight) sy = maxHeight / (e.height + outlineWidth);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, sy);
    // Subtracting the bearings centres the inked box rather than the pen position.
    cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outlineWidth);
    setColour(cr, outline);
    // The stroke comes first and keeps the path; the fill then covers its inner half, leaving half
    // of outlineWidth visible around the letters.
    cairo_stroke_preserve(cr);
    linearFill(cr, 0, -e.height / 2, 0, e.height / 2, {{0.0, top}, {0.55, mix(top, bottom, 0.7)}, {1.0, bottom}});
    cairo_fill(cr);
    cairo_restore(cr);
}

// (x, y) is the left end of the baseline. The font and colour stay set on the context afterwards.
void plainText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb colour, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    setColour(cr, colour);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace content
