#pragma once

#include "color.h"
#include "picture.h"
#include "surface.h"

namespace vl::progress {

// The fill modes the Scrolling property selects, by the numbers it stores. A value outside 0 to 9
// is kept as it is and paints exactly as Continuous.
enum class FillMode : int {
    Segmented = 0,   // the fill cut into 6-pixel blocks
    Continuous = 1,  // one unbroken fill
    Searching = 2,   // three blocks that travel with the percentage
    Flat = 3,
    Etched = 4,
    Shaded = 5,
    Dark = 6,
    Hatched = 7,
    Pattern = 8,
    Glossy = 9,
};

// Everything a fill mode paints from, gathered by the control at the start of a paint.
struct BarState {
    int width = 0;                        // W, the right edge of the client rectangle
    int height = 0;                       // H, its bottom edge
    int percent = 0;                      // already lowered to 100; may be negative
    Color color = 0;                      // the bar colour, explicit
    FillMode mode = FillMode::Segmented;  // the Scrolling property, any int
    int orientation = 0;
    int brushStyle = 0;
    const Picture* image = nullptr;
};

// The rectangles and layout values the control keeps from one paint to the next. Each paint
// recomputes what it uses before using it.
struct BarLayout {
    Rect client;
    Rect fill;
    Rect gapRect;
    Rect textBox;
    int blockWidth = 0;
    int gap = 0;
    double fraction = 0.0;
    int fillRight = 0;
    int fillTop = 0;
};

// Paints the fill mode `state.mode` onto a surface already cleared to its background.
// Values outside 0 to 9 paint as Continuous.
void PaintFillMode(Surface& s, const BarState& state, BarLayout& layout);

}  // namespace vl::progress
