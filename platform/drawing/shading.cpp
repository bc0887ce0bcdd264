#include "shading.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

namespace vl {
namespace {

int ClampChannel(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255));
}

// The per-channel step of a gradient. It is kept in single precision on purpose: the shades
// depend on that rounding (a step of 1/10 puts line 5 of a 0-to-1 ramp at 1, not 0).
struct GradientStep {
    float r = 0;
    float g = 0;
    float b = 0;
};

GradientStep StepOf(Color first, Color last, std::int64_t steps) {
    // A gradient of no steps has only its first line, in the first colour; dividing by the zero
    // count would give infinity or NaN, and converting those to a channel is undefined.
    if (steps == 0) return {};
    const int dr = RedOf(last) - RedOf(first);
    const int dg = GreenOf(last) - GreenOf(first);
    const int db = BlueOf(last) - BlueOf(first);
    // The count is a float too below 2^24, and a float quotient of two floats is their double
    // quotient rounded to float (a double holds more than twice a float's digits), so the
    // quicker single-precision division gives the same step there.
    const bool single = steps < (std::int64_t{1} << 24);
    const auto step = [single, steps](int delta) {
        return single ? static_cast<float>(delta) / static_cast<float>(steps)
                      : static_cast<float>(delta / static_cast<double>(steps));
    };
    // A face's shades are mostly shifts of one colour, the same for every channel: one division.
    const float r = step(dr);
    const float g = dg == dr ? r : step(dg);
    const float b = db == dr ? r : db == dg ? g : step(db);
    return {r, g, b};
}

// The shade of line i, worked in double from the single-precision step. A line's channel lies
// between its two ends, so it is rounded as RoundHalfEven rounds without its guards against
// values no channel takes.
Color ShadeAt(Color first, const GradientStep& d, std::int64_t i) {
    const double at = static_cast<double>(i);
    const auto channel = [at](int from, float step) {
        constexpr double kUnits = 6755399441055744.0;
        return static_cast<int>((from + static_cast<double>(step) * at + kUnits) - kUnits);
    };
    return Rgb(channel(RedOf(first), d.r), channel(GreenOf(first), d.g), channel(BlueOf(first), d.b));
}

// The same shades worked in whole numbers, several times quicker than a double multiply and
// a rounding per channel and line. A single-precision step of at least 2^-21 is a whole
// multiple of 2^-44, and with fewer than 2^29 lines from + step * i needs no more than 53 bits:
// the double arithmetic above is then exact, so rounding the exact sum, kept in units of
// 2^-44, half to even gives the very same channel.
constexpr int kFractionBits = 44;  // also in the 0x1p44 below

bool ShadesAreWhole(const GradientStep& d, std::int64_t lastLine) {
    const auto fits = [](float step) { return step == 0 || std::fabs(step) >= 0x1p-21f; };
    return lastLine < (std::int64_t{1} << 29) && fits(d.r) && fits(d.g) && fits(d.b);
}

// A channel's step and a line's sum in units of 2^-44, unsigned so that the shifts stay plain
// shifts: a sum a little below zero wraps round, and rounds to a whole number whose low byte,
// all a channel keeps, is the 0 it would have been.
std::uint64_t InUnits(float step) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(double{step} * 0x1p44));
}

// Whether some line 0 ... last lands exactly on a half. With the step 2^p times an odd number
// (p < 44), step * i is 2^43 more than a whole number only when 2^(43 - p) divides i.
bool MayTie(std::uint64_t step, std::int64_t last) {
    if (step == 0) return false;
    const int p = std::countr_zero(step);
    return p < kFractionBits && last >= (std::int64_t{1} << (kFractionBits - 1 - p));
}

void WholeShades(QRgb* out, size_t count, Color first, const GradientStep& d, std::int64_t from) {
    const std::uint64_t dr = InUnits(d.r);
    const std::uint64_t dg = InUnits(d.g);
    const std::uint64_t db = InUnits(d.b);
    const auto start = [from](int channel, std::uint64_t step) {
        return (std::uint64_t(channel) << kFractionBits) + step * std::uint64_t(from);
    };
    std::uint64_t r = start(RedOf(first), dr);
    std::uint64_t g = start(GreenOf(first), dg);
    std::uint64_t b = start(BlueOf(first), db);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kFractionBits - 1);
    const std::int64_t last = from + std::int64_t(count) - 1;
    if (!MayTie(dr, last) && !MayTie(dg, last) && !MayTie(db, last)) {
        // No sum on a half: adding one and cutting off the fraction rounds every line, and
        // each channel is cut straight into its place in the image's pixel.
        r += kHalf;
        g += kHalf;
        b += kHalf;
        if (dr == dg && dg == db) {
            // The channels move alike, a whole number apart, and with no sum on a half each
            // rounds to the red one's shade plus that difference: one channel worked out, the
            // pixel made from it in one multiply. (A red sum a little below zero rounds to 0,
            // its wrap round cut off by the shift.)
            const std::int64_t apart = std::int64_t{0xFF000000} +
                                       (std::int64_t{GreenOf(first)} - RedOf(first)) * 0x100 +
                                       (std::int64_t{BlueOf(first)} - RedOf(first));
            for (size_t i = 0; i < count; ++i, r += dr)
                out[i] = QRgb(apart + std::int64_t(r >> kFractionBits) * 0x10101);
            return;
        }
        for (size_t i = 0; i < count; ++i, r += dr, g += dg, b += db) {
            out[i] = 0xFF000000u | QRgb((r >> (kFractionBits - 16)) & 0xFF0000) |
                     QRgb((g >> (kFractionBits - 8)) & 0xFF00) | QRgb((b >> kFractionBits) & 0xFF);
        }
        return;
    }
    // Adding just under a half, and the last whole bit, carries into the units exactly when
    // the rest rounds up, half to even.
    const auto round = [](std::uint64_t at) {
        constexpr std::uint64_t kJustUnderHalf = kHalf - 1;
        return int(((at + kJustUnderHalf + ((at >> kFractionBits) & 1)) >> kFractionBits) & 0xFF);
    };
    for (size_t i = 0; i < count; ++i, r += dr, g += dg, b += db)
        out[i] = ToQRgb(Rgb(round(r), round(g), round(b)));
}

}  // namespace

Color LightenColor(Color color, int amount) {
    // The floor at 0 only matters for a negative amount, which no caller passes; it keeps the
    // result a colour rather than letting a negative channel spill into its neighbours.
    const auto lighten = [amount](int c) {
        return ClampChannel((std::int64_t{255} - amount) * c / 255 + amount);
    };
    return Rgb(lighten(RedOf(color)), lighten(GreenOf(color)), lighten(BlueOf(color)));
}

Color BlendColors(Color a, Color b) {
    const auto mean = [](int p, int q) { return RoundHalfEven((p + q) / 2.0); };
    return Rgb(mean(RedOf(a), RedOf(b)), mean(GreenOf(a), GreenOf(b)), mean(BlueOf(a), BlueOf(b)));
}

Color MixColors(Color c1, Color c2, int alpha) {
    // The two weighted parts are divided separately; summing first would move some exact halves.
    const auto mix = [alpha](int k1, int k2) {
        return RoundHalfEven((std::int64_t{255} - alpha) * k2 / 255.0 + std::int64_t{alpha} * k1 / 255.0);
    };
    return Rgb(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

void DrawGradientLines(Surface& surface, Color first, Color last, std::int64_t steps, GradientLines lines,
                       int origin, int lineStart, int lineEnd) {
    if (steps < 0) return;
    const GradientStep d = StepOf(first, last, steps);
    // Each line's colour depends only on its index, so only the lines that land on the surface
    // are drawn: those whose position origin + i lies within 0 ... limit - 1.
    const std::int64_t limit = lines == GradientLines::Rows ? surface.height() : surface.width();
    const std::int64_t from = std::max<std::int64_t>(0, -std::int64_t{origin});
    const std::int64_t to = std::min<std::int64_t>(steps, limit - 1 - origin);
    if (from > to) return;
    // The shades first, then the lines written straight into the surface's rows: most gradients
    // of a face are a few pixels long, where drawing each as a line costs more than its pixels.
    QRgb small[64];
    std::vector<QRgb> large;
    const auto count = size_t(to - from + 1);
    QRgb* colours = small;
    if (count > std::size(small)) {
        large.resize(count);
        colours = large.data();
    }
    if (ShadesAreWhole(d, to)) {
        WholeShades(colours, count, first, d, from);
    } else {
        for (std::int64_t i = from; i <= to; ++i) colours[size_t(i - from)] = ToQRgb(ShadeAt(first, d, i));
    }
    const std::span<const QRgb> shades(colours, count);
    if (lines == GradientLines::Columns) {
        surface.deviceColumns(static_cast<int>(origin + from), shades, lineStart, lineEnd);
    } else {
        surface.deviceRows(static_cast<int>(origin + from), shades, lineStart, lineEnd);
    }
}

}  // namespace vl
