#pragma once

#include <span>

#include "face.h"
#include "region.h"

namespace vl {

// Distance in pixels between an icon aligned to an edge and that edge, by style.
inline constexpr int kIconMarginDefault = 4;
inline constexpr int kIconMarginBevel = 5;
inline constexpr int kIconMarginWide = 7;

using FaceRenderer = FaceResult (*)(const ButtonLook& look, Surface& surface);

// One vertex of a window shape, placed from the left or right edge and from the top or bottom
// edge of the W x H client.
struct ShapeVertex {
    bool fromRight;
    int dx;  // x = dx, or W - dx from the right
    bool fromBottom;
    int dy;  // y = dy, or H - dy from the bottom
};

enum class WindowShape { Rectangle, Polygon, Outline };

using ShapeOutline = Region (*)(int w, int h);

// Everything that makes a style what it is, in one row.
struct ButtonStyle {
    // Draws the face; none leaves the cleared surface for the caption and icon.
    FaceRenderer draw;
    // Distance in pixels between an icon aligned to an edge and that edge.
    int iconMargin;
    WindowShape shape;
    std::span<const ShapeVertex> vertices;  // of a Polygon shape
    ShapeOutline outline;                   // of an Outline shape
    // A hot icon rises up and left, leaving a grey shadow where it rests.
    bool hotIconLifts;
    // Outside user mode (in a form designer) the button is drawn hot.
    bool designerShowsHot;
    // The face shows the focus.
    bool drawsFocus;
};

// The row of `style`; any number without a row of its own gets the fallback row, a plain
// rectangle that shows only the cleared surface, the caption and the icon.
const ButtonStyle& ButtonStyleOf(int style);

// The window shape of `style` for a W x H client.
Region WindowShapeOf(const ButtonStyle& style, int w, int h);

}  // namespace vl
