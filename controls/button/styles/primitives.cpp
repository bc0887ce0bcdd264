#include "primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/syscolors.h"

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

int ClampChannel(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255));
}

// The per-channel step of a gradient. It is kept in single precision on purpose: the shades
// depend on that rounding (a step of 1/10 puts row 5 of a 0-to-1 ramp at 1, not 0).
struct GradientStep {
    float r = 0;
    float g = 0;
    float b = 0;
};

GradientStep StepOf(Color start, Color end, std::int64_t steps) {
    // A gradient of no steps has only its first line, in the start colour; dividing by the zero
    // count would give infinity or NaN, and converting those to a channel is undefined.
    if (steps == 0) return {};
    const auto step = [steps](int from, int to) {
        return static_cast<float>((to - from) / static_cast<double>(steps));
    };
    return {step(RedOf(start), RedOf(end)), step(GreenOf(start), GreenOf(end)),
            step(BlueOf(start), BlueOf(end))};
}

// The shade of line i, worked in double from the single-precision step.
Color ShadeAt(Color start, const GradientStep& d, std::int64_t i) {
    const double at = static_cast<double>(i);
    const auto channel = [at](int from, float step) {
        return RoundHalfEven(from + static_cast<double>(step) * at);
    };
    return Rgb(channel(RedOf(start), d.r), channel(GreenOf(start), d.g), channel(BlueOf(start), d.b));
}

// Lines number i = 0 ... steps whose position origin + i lies within 0 ... limit - 1. Lines off
// the surface would draw nothing, so a huge count costs no more than one across the surface.
struct LineRange {
    std::int64_t first;
    std::int64_t last;  // inclusive
};

LineRange VisibleLines(int origin, std::int64_t steps, int limit) {
    return {std::max<std::int64_t>(0, -std::int64_t{origin}),
            std::min<std::int64_t>(steps, std::int64_t{limit} - 1 - origin)};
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

Color BlendColors(Color a, Color b) {
    const auto mean = [](int p, int q) { return RoundHalfEven((p + q) / 2.0); };
    return Rgb(mean(RedOf(a), RedOf(b)), mean(GreenOf(a), GreenOf(b)), mean(BlueOf(a), BlueOf(b)));
}

Color LightenColor(Color color, int amount) {
    // The floor at 0 only matters for a negative amount, which no caller passes; it keeps the
    // result a colour rather than letting a negative channel spill into its neighbours.
    const auto lighten = [amount](int c) {
        return ClampChannel((std::int64_t{255} - amount) * c / 255 + amount);
    };
    return Rgb(lighten(RedOf(color)), lighten(GreenOf(color)), lighten(BlueOf(color)));
}

Color ShiftColor(Color color, int delta) {
    const auto shift = [delta](int c) { return ClampChannel(std::int64_t{c} + delta); };
    return Rgb(shift(RedOf(color)), shift(GreenOf(color)), shift(BlueOf(color)));
}

Color TranslateColorRef(Color colorRef) {
    return TranslateColorOrInvalid(colorRef);
}

void DrawVGradient(Surface& surface, Color start, Color end, int x1, int y1, int x2, int steps) {
    if (steps < 0) return;
    const GradientStep d = StepOf(start, end, steps);
    const LineRange rows = VisibleLines(y1, steps, surface.height());
    for (std::int64_t i = rows.first; i <= rows.last; ++i) {
        const int y = static_cast<int>(y1 + i);
        DrawLineColor(surface, x1, y, x2, y, ShadeAt(start, d, i));
    }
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
    const GradientStep d = StepOf(start, end, steps);
    const LineRange columns = VisibleLines(x1, steps, surface.width());
    for (std::int64_t i = columns.first; i <= columns.last; ++i) {
        const int x = static_cast<int>(x1 + i);
        DrawLineColor(surface, x, y1, x, y2, ShadeAt(start, d, i));
    }
    surface.moveTo(x2, y2);
}

}  // namespace vl
