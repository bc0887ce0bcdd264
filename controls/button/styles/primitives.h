#pragma once

#include "color.h"
#include "shading.h"
#include "surface.h"

// The drawing routines and colour arithmetic every button style, and the about window, paints
// with. Each call stands alone: pens and brushes are values made for the call, and nothing is
// remembered between calls. Every routine clips to the surface it is given.
namespace vl {

// A 1-pixel line from (x1, y1) towards (x2, y2): the first point is drawn, the last is not, in
// every direction. The surface's current position is left at (x2, y2).
void DrawLineColor(Surface& surface, int x1, int y1, int x2, int y2, Color color);
// The same line; the name marks callers that draw on a surface other than the control's own.
void DrawLineOnDC(Surface& surface, int x1, int y1, int x2, int y2, Color color);

// Fills left <= x < right, top <= y < bottom; a reversed rectangle fills nothing.
void FillRectColor(Surface& surface, const Rect& rect, Color color);
// Fills the pixels x ... x + w - 1 by y ... y + h - 1.
void FillBoxColor(Surface& surface, int x, int y, int w, int h, Color color);
// Outlines the box from (x, y) to (x + w, y + h) with both far edges included, so the outline
// is w + 1 pixels wide and h + 1 high.
void FrameBoxColor(Surface& surface, int x, int y, int w, int h, Color color);
// The platform's 3-D edge on (round(x), round(y), round(x + w), round(y + h)), rounding half to
// even after the sums are formed.
void DrawEdgeBox(Surface& surface, float x, float y, float w, float h, int edge, int flags);

// The colour arithmetic the styles use (BlendColors, LightenColor, ShiftColor) is the platform's,
// from platform/shading.h above, shared with the progress bar.

// An explicit colour unchanged, a system-colour reference as its current value, and
// kInvalidColor (-1) for anything that cannot be translated.
Color TranslateColorRef(Color colorRef);

// Rows y1 ... y1 + steps, each a line from x1 towards x2, shading from `start` to `end`.
// A negative count draws nothing; a count of 0 draws row y1 in the start colour.
void DrawVGradient(Surface& surface, Color start, Color end, int x1, int y1, int x2, int steps);
// The same gradient; the name marks callers that draw on a surface other than the control's own.
void DrawVGradientOnDC(Surface& surface, Color start, Color end, int x1, int y1, int x2, int steps);
// Columns x1 ... x2 (both painted), each a line from y1 towards y2, shading from `start` to `end`.
// Unlike the vertical gradient this one takes the far corner, not a count.
void DrawHGradient(Surface& surface, Color start, Color end, int x1, int y1, int x2, int y2);

}  // namespace vl
