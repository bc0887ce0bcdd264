#include "bar_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/syscolors.h"

namespace vl::progress {

Color TranslateSysColor(Color c) {
    if (!IsSysColorRef(c)) return c;
    return SysColor(static_cast<int>(c & ~kSysColorFlag));
}

Color TintColor(Color c, int amount) {
    const auto toWhite = [amount](int k) { return std::min(amount + ((255 - amount) * k) / 255, 255); };
    return Rgb(toWhite(RedOf(c)), toWhite(GreenOf(c)), toWhite(BlueOf(c)));
}

Color MixColor(Color c1, Color c2, int alpha) {
    c1 = TranslateSysColor(c1);
    c2 = TranslateSysColor(c2);
    // The two weighted parts are divided separately; summing first would move some exact halves.
    const auto mix = [alpha](int k1, int k2) {
        return RoundHalfEven((255 - alpha) * k2 / 255.0 + alpha * k1 / 255.0);
    };
    return Rgb(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

void PaintRect(Surface& s, const Rect& r, Color c) {
    s.fillRect(r, Brush::Solid(TranslateSysColor(c)));
}

void OutlineRect(Surface& s, const Rect& r, Color c) {
    s.frameRect(r, Brush::Solid(c));
}

void Line(Surface& s, int x1, int y1, int x2, int y2, Color c) {
    s.line(x1, y1, x2, y2, TranslateSysColor(c));
}

void Gradient(Surface& s, Color first, Color second, int x, int y, int x2, int y2, bool horizontal) {
    first = TranslateSysColor(first);
    second = TranslateSysColor(second);
    const int n = horizontal ? x2 : y2;
    if (n < 0) return;

    const int r0 = static_cast<int>(first & 0xFF);
    const int g0 = static_cast<int>((first / 256) & 0xFF);
    const int b0 = static_cast<int>((first & 0xFF0000) / 65536);
    const int r1 = static_cast<int>(second & 0xFF);
    const int g1 = static_cast<int>((second / 256) & 0xFF);
    const int b1 = static_cast<int>((second & 0xFF0000) / 65536);

    // The steps are kept in single precision on purpose: that is where the shades of the bar
    // come from, and a double step moves some exact halves to the other neighbour. With no
    // steps there is only the first line, whose colour needs no step at all.
    float dR = 0.0f;
    float dG = 0.0f;
    float dB = 0.0f;
    if (n > 0) {
        dR = static_cast<float>((r1 - r0) / static_cast<double>(n));
        dG = static_cast<float>((g1 - g0) / static_cast<double>(n));
        dB = static_cast<float>((b1 - b0) / static_cast<double>(n));
    }

    // Each line's colour depends only on its index, so the lines that cannot reach the surface
    // are skipped: a gradient of two billion steps costs what the surface can show.
    const std::int64_t origin = horizontal ? x : y;
    const std::int64_t extent = horizontal ? s.width() : s.height();
    const std::int64_t from = std::max<std::int64_t>(0, -origin);
    const std::int64_t to = std::min<std::int64_t>(n, extent - 1 - origin);
    for (std::int64_t i = from; i <= to; ++i) {
        const double step = static_cast<double>(i);
        const Color c = Rgb(RoundHalfEven(r0 + static_cast<double>(dR) * step),
                            RoundHalfEven(g0 + static_cast<double>(dG) * step),
                            RoundHalfEven(b0 + static_cast<double>(dB) * step));
        const int at = static_cast<int>(origin + i);
        if (horizontal) {
            s.line(at, y, at, y2, c);
        } else {
            s.line(x, at, x2, at, c);
        }
    }
}

}  // namespace vl::progress
