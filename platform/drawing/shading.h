#pragma once

#include <algorithm>
#include <cstdint>

#include "color.h"
#include "surface.h"

// The colour arithmetic and the gradient both controls shade with, written once. Nothing here
// translates: callers hand in explicit colours, each translating system-colour references in
// the way its own rules say.
namespace vl {

// Moves each channel towards 255: amount + (255 - amount) * k / 255, the division truncating,
// kept within 0 ... 255. Amount 0 leaves the colour, 255 gives white.
Color LightenColor(Color color, int amount);
// Adds `delta` to each channel, clamped to 0 ... 255. Inline: a face shifts its base colour
// for nearly every line it draws.
inline Color ShiftColor(Color color, int delta) {
    const auto shift = [delta](int c) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{c} + delta, 0, 255));
    };
    return Rgb(shift(RedOf(color)), shift(GreenOf(color)), shift(BlueOf(color)));
}
// The channel-wise average, an exact half going to the even neighbour.
Color BlendColors(Color a, Color b);
// The channel-wise weighted mean: alpha 255 gives c1, alpha 0 gives c2, rounded half to even.
Color MixColors(Color c1, Color c2, int alpha);

enum class GradientLines { Rows, Columns };

// Lines i = 0 ... steps shading from `first` to `last`, line i at origin + i, each drawn from
// lineStart towards lineEnd (the end left out, as every line). A count of 0 draws one line of
// `first`; a negative count draws nothing. Lines off the surface are skipped, so a huge count
// costs no more than one across it; the current position is where the last drawn line left it.
void DrawGradientLines(Surface& surface, Color first, Color last, std::int64_t steps, GradientLines lines,
                       int origin, int lineStart, int lineEnd);

}  // namespace vl
