#include "primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "syscolors.h"

namespace vl {
namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// A far edge beyond the int range saturates instead of overflowing. The surface is far smaller
// than the range, so the saturated edge clips to the same pixels the true one would.
int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, kIntMin, kIntMax));
}

// Round half to even, saturating like Saturate; NaN has no pixel at all. Converting either an
// out-of-range value or NaN to int would be undefined.
std::optional<int> PixelOf(double v) {
    if (std::isnan(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r <= static_cast<double>(kIntMin)) return static_cast<int>(kIntMin);
    if (r >= static_cast<double>(kIntMax)) return static_cast<int>(kIntMax);
    return RoundHalfEven(v);
}

}  // namespace

void DrawLineColor(Surface& surface, int x1, int y1, int x2, int y2, Color color) {
    surface.line(x1, y1, x2, y2, color);
}

void DrawLineOnDC(Surface& surface, int x1, int y1, int x2, int y2, Color color) {
    DrawLineColor(surface, x1, y1, x2, y2, color);
}

void FillRectColor(Surface& surface, const Rect& rect, Color color) {
    surface.fillRect(rect, Brush::Solid(color));
}

void FillBoxColor(Surface& surface, int x, int y, int w, int h, Color color) {
    surface.fillRect({x, y, Saturate(std::int64_t{x} + w), Saturate(std::int64_t{y} + h)},
                     Brush::Solid(color));
}

void FrameBoxColor(Surface& surface, int x, int y, int w, int h, Color color) {
    // A pen path back to its start: each side leaves out its end point, which the next side
    // starts on, and the last side ends on the first point, so every boundary pixel is set.
    const int right = Saturate(std::int64_t{x} + w);
    const int bottom = Saturate(std::int64_t{y} + h);
    surface.moveTo(x, y);
    surface.lineTo(right, y, color);
    surface.lineTo(right, bottom, color);
    surface.lineTo(x, bottom, color);
    surface.lineTo(x, y, color);
}

void DrawEdgeBox(Surface& surface, float x, float y, float w, float h, int edge, int flags) {
    const double left = x;
    const double top = y;
    const auto l = PixelOf(left);
    const auto t = PixelOf(top);
    const auto r = PixelOf(left + w);
    const auto b = PixelOf(top + h);
    if (!l || !t || !r || !b) return;
    surface.drawEdge({*l, *t, *r, *b}, edge, flags);
}

Color TranslateColorRef(Color colorRef) {
    return TranslateColorOrInvalid(colorRef);
}

void DrawVGradient(Surface& surface, Color start, Color end, int x1, int y1, int x2, int steps) {
    // The styles give this gradient a row count and DrawHGradient its far corner; each counts its way.
    if (steps < 0) return;
    DrawGradientLines(surface, start, end, steps, GradientLines::Rows, y1, x1, x2);
    // Skipped rows would have moved the current position too; leave it where the last row would.
    surface.moveTo(x2, static_cast<int>(std::int64_t{y1} + steps));
}

void DrawVGradientOnDC(Surface& surface, Color start, Color end, int x1, int y1, int x2, int steps) {
    DrawVGradient(surface, start, end, x1, y1, x2, steps);
}

void DrawHGradient(Surface& surface, Color start, Color end, int x1, int y1, int x2, int y2) {
    // The count is formed in 64 bits: x2 - x1 of two far-apart ints does not fit in one.
    const std::int64_t steps = std::int64_t{x2} - x1;
    if (steps < 0) return;
    DrawGradientLines(surface, start, end, steps, GradientLines::Columns, x1, y1, y2);
    surface.moveTo(x2, y2);
}

}  // namespace vl
