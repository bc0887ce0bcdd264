#include "style8.h"

#include "plain_styles.h"
#include "primitives.h"
#include "region.h"
#include "syscolors.h"

namespace vl {
namespace {

// How far the gradient ends, the light bevel and the hot face move from their base colour.
constexpr int kGradientShift = 15;
constexpr int kBevelLight = 96;
constexpr int kHotLift = 15;
// The outline's darkening, doubled while the button has the focus; the shadow sits between.
constexpr int kOutlineDark = 48;
constexpr int kFocusOutlineDark = 96;
constexpr int kShadowLift = 21;
constexpr int kShadowCornerLift = 15;

}  // namespace

FaceResult DrawStyle8(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const int w = look.width;
    const int h = look.height;
    const bool pressed = look.state == kPressed;
    const Color face = CustomOr(look, look.backColor, COLOR_BTNFACE);
    // Every state but rest and pressed, disabled included, takes the hot colours.
    const Color base = look.state == kNormal  ? face
                       : look.useCustomColors ? TranslateColorRef(look.highlightColor)
                                              : ShiftColor(SysColor(COLOR_BTNFACE), kHotLift);
    const Color outline = ShiftColor(face, !pressed && look.hasFocus ? -kFocusOutlineDark : -kOutlineDark);
    const Color shadow = ShiftColor(outline, kShadowLift);
    const Color shadowCorner = ShiftColor(shadow, kShadowCornerLift);
    const Color light = ShiftColor(base, kBevelLight);

    const FaceResult result = ClearFace(surface, base);

    // face gradient, reversed while pressed
    const Color top = ShiftColor(base, pressed ? -kGradientShift : kGradientShift);
    const Color bottom = ShiftColor(base, pressed ? kGradientShift : -kGradientShift);
    DrawVGradient(surface, top, bottom, 2, 2, w - 3, h - 6);

    // inner bevel: no right-hand line, so column W-3 keeps the background
    DrawLineColor(surface, 2, 1, w - 3, 1, pressed ? base : light);
    DrawLineColor(surface, 1, 2, 1, h - 3, pressed ? base : light);
    DrawLineColor(surface, 2, h - 3, w - 2, h - 3, pressed ? light : base);

    // outline with clipped corners
    DrawLineColor(surface, 2, 0, w - 3, 0, outline);
    DrawLineColor(surface, 0, 2, 0, h - 3, outline);
    DrawLineColor(surface, 2, h - 2, w - 3, h - 2, outline);
    DrawLineColor(surface, w - 2, 2, w - 2, h - 3, outline);
    for (const Point& p : {Point{1, 1}, Point{1, h - 3}, Point{w - 3, 1}, Point{w - 3, h - 3}}) {
        surface.setPixel(p.x, p.y, outline);
    }

    // shadow along the bottom and right, across the corner, then the corner's lighter step
    DrawLineColor(surface, 3, h - 1, w - 4, h - 1, shadow);
    DrawLineColor(surface, w - 1, 3, w - 1, h - 4, shadow);
    DrawLineColor(surface, w - 4, h - 1, w, h - 5, shadow);
    DrawLineColor(surface, w - 3, h - 1, w, h - 4, shadowCorner);
    return result;
}

}  // namespace vl
