#include "style7.h"

#include "plain_styles.h"
#include "primitives.h"
#include "region.h"
#include "syscolors.h"

namespace vl {
namespace {

// The outline, its inner corners and the blend pixels that soften them, the same in every look.
void DrawOutline(Surface& surface, int w, int h, Color outline, Color blend) {
    DrawLineColor(surface, 2, 0, w - 2, 0, outline);
    DrawLineColor(surface, 0, 2, 0, h - 2, outline);
    DrawLineColor(surface, 2, h - 1, w - 2, h - 1, outline);
    DrawLineColor(surface, w - 1, 0, w - 1, h, outline);
    // inner corner pixels
    for (const Point& p : {Point{1, 1}, Point{1, h - 2}, Point{w - 2, 1}, Point{w - 2, h - 2}}) {
        surface.setPixel(p.x, p.y, outline);
    }
    // corner blend pixels, in this order
    for (const Point& p : {Point{1, 0}, Point{w - 2, 0}, Point{0, 1}, Point{0, h - 2}, Point{1, h - 1},
                           Point{w - 2, h - 1}, Point{w - 1, 1}, Point{w - 1, h - 2}}) {
        surface.setPixel(p.x, p.y, blend);
    }
}

}  // namespace

FaceResult DrawStyle7(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const int w = look.width;
    const int h = look.height;
    const Color face = CustomOr(look, look.backColor, COLOR_BTNFACE);
    const Color accent = CustomOr(look, look.highlightColor, COLOR_HIGHLIGHT);

    if (look.state == kPressed) {
        // The sunken look never sets the background: (0, 0) and (0, H-1), outside the window's
        // shape, keep whatever an earlier paint left there.
        const Color base = ShiftColor(face, -9);
        DrawVGradient(surface, ShiftColor(base, -15), base, 1, 1, w - 2, h - 2);
        DrawVGradient(surface, ShiftColor(base, -21), ShiftColor(base, 21), w - 2, 2, w - 3, h - 5);
        DrawVGradient(surface, ShiftColor(base, -32), ShiftColor(base, -5), 1, 2, 2, h - 5);
        DrawOutline(surface, w, h, ShiftColor(base, -96), ShiftColor(face, -21));
        DrawLineColor(surface, 2, h - 2, w - 2, h - 2, ShiftColor(face, 8));
        DrawLineColor(surface, 2, 1, w - 2, 1, ShiftColor(face, -21));
        return {};
    }
    // A new button's state 0 draws nothing.
    if (look.state != kNormal && look.state != kHot && look.state != kDisabled) return {};

    const int lift = look.state == kNormal ? 8 : look.state == kHot ? 24 : 18;
    const Color base = ShiftColor(face, lift);
    const FaceResult result = ClearFace(surface, base);

    // face gradient, then the light left and shaded right edges
    const int spread = look.state == kHot ? 16 : 15;
    DrawVGradient(surface, ShiftColor(base, spread), ShiftColor(base, -spread), 1, 1, w - 2, h - 3);
    DrawVGradient(surface, ShiftColor(base, 21), ShiftColor(base, -21), 1, 2, 2, h - 5);
    DrawVGradient(surface, ShiftColor(base, -5), ShiftColor(base, -32), w - 2, 2, w - 3, h - 5);

    const Color blend = ShiftColor(face, look.state == kDisabled ? 5 : -21);
    DrawOutline(surface, w, h, ShiftColor(base, -96), blend);

    if (look.state != kHot) {
        DrawLineColor(surface, 2, 1, w - 2, 1, ShiftColor(face, 21));
        DrawLineColor(surface, 2, h - 2, w - 2, h - 2, ShiftColor(face, -37));
    }
    // highlight band: always while hot, at rest only with the focus, never when disabled
    if (look.state == kHot || (look.state == kNormal && look.hasFocus)) {
        DrawLineColor(surface, 2, 1, w - 2, 1, ShiftColor(accent, 21));
        DrawLineColor(surface, 1, 2, w - 1, 2, ShiftColor(accent, 21));
        DrawLineColor(surface, 1, h - 3, w - 1, h - 3, ShiftColor(accent, -5));
        DrawLineColor(surface, 2, h - 2, w - 2, h - 2, ShiftColor(accent, -21));
    }
    return result;
}

}  // namespace vl
