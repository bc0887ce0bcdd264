#include "style_table.h"

#include <array>

#include "plain_styles.h"
#include "style10.h"
#include "style5.h"
#include "style6.h"
#include "style7.h"
#include "style8.h"
#include "style9.h"

namespace vl {
namespace {

// Corners cut by one pixel at the top and two at the bottom.
constexpr std::array<ShapeVertex, 8> kBevelShape = {{
    {false, 0, false, 1},
    {false, 1, false, 0},
    {true, 1, false, 0},
    {true, 0, false, 1},
    {true, 0, true, 2},
    {true, 2, true, 0},
    {false, 2, true, 0},
    {false, 0, true, 2},
}};

// Corners cut by two or three pixels at the top and three or four at the bottom.
constexpr std::array<ShapeVertex, 8> kWideBevelShape = {{
    {false, 0, false, 2},
    {false, 2, false, 0},
    {true, 3, false, 0},
    {true, 0, false, 3},
    {true, 0, true, 3},
    {true, 3, true, 0},
    {false, 4, true, 0},
    {false, 0, true, 4},
}};

using enum WindowShape;

// clang-format off
constexpr std::array<ButtonStyle, 11> kStyles = {{
    //  face          icon margin         shape      vertices         outline        lifts  hot in designer  focus
    {DrawStyle0,  kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  false},  // 0
    {DrawStyle1,  kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  false},  // 1
    {DrawStyle2,  kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  false},  // 2
    {DrawStyle3,  kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  false},  // 3
    {DrawStyle4,  kIconMarginDefault, Rectangle, {},              nullptr,       true,  true,  false},  // 4
    {DrawStyle5,  kIconMarginBevel,   Polygon,   kBevelShape,     nullptr,       false, false, true},   // 5
    {DrawStyle6,  kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  true},   // 6
    {DrawStyle7,  kIconMarginBevel,   Polygon,   kBevelShape,     nullptr,       false, true,  true},   // 7
    {DrawStyle8,  kIconMarginDefault, Polygon,   kWideBevelShape, nullptr,       false, true,  true},   // 8
    {DrawStyle9,  kIconMarginWide,    Polygon,   kWideBevelShape, nullptr,       false, true,  false},  // 9
    {DrawStyle10, kIconMarginWide,    Outline,   {},              Style10Shape,  false, true,  true},   // 10
}};

// Any other number: the cleared surface with only the caption and the icon on it.
constexpr ButtonStyle kFallbackStyle =
    {nullptr,     kIconMarginDefault, Rectangle, {},              nullptr,       false, true,  false};
// clang-format on

}  // namespace

const ButtonStyle& ButtonStyleOf(int style) {
    if (style < 0 || style >= static_cast<int>(kStyles.size())) return kFallbackStyle;
    return kStyles[static_cast<size_t>(style)];
}

Region WindowShapeOf(const ButtonStyle& style, int w, int h) {
    switch (style.shape) {
        case WindowShape::Polygon: {
            std::vector<Point> points;
            points.reserve(style.vertices.size());
            for (const ShapeVertex& v : style.vertices) {
                points.push_back({v.fromRight ? w - v.dx : v.dx, v.fromBottom ? h - v.dy : v.dy});
            }
            return Region::FromPolygon(points);
        }
        case WindowShape::Outline:
            return style.outline(w, h);
        case WindowShape::Rectangle:
            break;
    }
    return Region::FromRect({0, 0, w, h});
}

FaceResult DrawFace(const ButtonLook& look, Surface& surface) {
    const ButtonStyle& style = ButtonStyleOf(look.style);
    return style.draw ? style.draw(look, surface) : FaceResult{};
}

}  // namespace vl
