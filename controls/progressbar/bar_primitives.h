#pragma once

#include "color.h"
#include "shading.h"
#include "surface.h"

// The colour routines and drawing primitives every fill mode of the progress bar paints with.
namespace vl::progress {

// A system-colour reference becomes the current value of that system colour; an explicit colour
// comes back unchanged.
Color TranslateSysColor(Color c);

// Moves each channel toward white: k' = amount + (255 - amount) * k div 255, capped at 255.
// Amount 0 keeps the colour, 255 gives white. It does not translate: callers pass explicit colours.
// The bar's rules call it a tint; the arithmetic is the platform's lighten.
inline Color TintColor(Color c, int amount) {
    return LightenColor(c, amount);
}

// Blends two colours channel by channel; alpha 255 gives c1, alpha 0 gives c2. Both colours are
// translated first.
Color MixColor(Color c1, Color c2, int alpha);

// Fills r (right and bottom excluded) with the translated colour.
void PaintRect(Surface& s, const Rect& r, Color c);
// Frames r on its inner edge with c itself, untranslated.
void OutlineRect(Surface& s, const Rect& r, Color c);
// A 1-pixel line in the translated colour; the start point is drawn and the end point is not.
void Line(Surface& s, int x1, int y1, int x2, int y2, Color c);

// Draws n + 1 lines shading from `first` (left or top) to `second`. Horizontal gradients draw
// the columns x .. x + x2, each from row y to y2 - 1; vertical ones the rows y .. y + y2, each
// from column x to x2 - 1 (or leftwards when x2 < x). n = 0 draws one line of `first`, n < 0
// draws nothing.
void Gradient(Surface& s, Color first, Color second, int x, int y, int x2, int y2, bool horizontal);

}  // namespace vl::progress
