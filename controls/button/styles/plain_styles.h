#pragma once

#include "color.h"
#include "face.h"
#include "primitives.h"
#include "surface.h"
#include "syscolors.h"

// The five plain looks, built from 3-D edges, 1-pixel outlines and solid fills, and what they
// share.
namespace vl {

// The control's own colour `own` when custom colours are on, system colour `sysIndex`
// otherwise. A custom colour may still hold a system-colour reference; it is made explicit here,
// as every colour is before it is drawn.
inline Color CustomOr(const ButtonLook& look, Color own, int sysIndex) {
    return look.useCustomColors ? TranslateColorRef(own) : SysColor(sysIndex);
}

// The face colour of the thin and flat looks: the highlight colour while hot or pressed, the
// back colour otherwise.
inline Color StateFaceColor(const ButtonLook& look) {
    const bool active = look.state == button_state::kHot || look.state == button_state::kPressed;
    return CustomOr(look, active ? look.highlightColor : look.backColor, COLOR_BTNFACE);
}

// Classic 3-D button: a double raised edge, a double sunken one while pressed.
FaceResult DrawStyle0(const ButtonLook& look, Surface& surface);
// Thin button: a single raised edge, a single sunken one while pressed, none while disabled.
FaceResult DrawStyle1(const ButtonLook& look, Surface& surface);
// Flat button: an edge only under the pointer (raised) and while pressed (sunken).
FaceResult DrawStyle2(const ButtonLook& look, Surface& surface);
// The body of styles 1 and 2, which differ only at rest: a single raised edge under the pointer,
// a single sunken one while pressed, none while disabled, and at rest the raised edge where
// `edgeAtRest` asks for it.
FaceResult DrawSingleEdgeFace(const ButtonLook& look, Surface& surface, bool edgeAtRest);
// Etched frame around a face whose inner part takes the state colour.
FaceResult DrawStyle3(const ButtonLook& look, Surface& surface);
// Tinted flat button; it never sets the background, its fills cover every client pixel.
FaceResult DrawStyle4(const ButtonLook& look, Surface& surface);

// Two 1-pixel rings offset by one pixel, shadow up and left, light down and right, with the
// two far corners in `faceColor` and the pixels where the rings meet in their average.
void DrawEtchedFrame(Surface& surface, int x, int y, int w, int h, Color shadow, Color light,
                     Color faceColor);

}  // namespace vl
