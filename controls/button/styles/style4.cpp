#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

namespace {

// How far towards white each fill is taken; the pressed tint is the stronger one.
constexpr int kRestTint = 32;
constexpr int kHotTint = 176;
constexpr int kPressedTint = 128;

}  // namespace

FaceResult DrawStyle4(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    // The fills cover every client pixel, so the background is never set and keeps whatever an
    // earlier paint left in it. Every state but hot and pressed, state 0 of a new button among
    // them, takes the resting fill.
    if (look.state != kHot && look.state != kPressed) {
        const Color rest = LightenColor(CustomOr(look, look.backColor, COLOR_BTNFACE), kRestTint);
        FillBoxColor(surface, 0, 0, look.width, look.height, rest);
        return {};
    }

    const Color base = CustomOr(look, look.highlightColor, COLOR_HIGHLIGHT);
    const int tint = look.state == kHot ? kHotTint : kPressedTint;
    // tinted fill short of the last row and column, then the outline around it
    FillBoxColor(surface, 0, 0, look.width - 1, look.height - 1, LightenColor(base, tint));
    FrameBoxColor(surface, 0, 0, look.width - 1, look.height - 1, base);
    return {};
}

}  // namespace vl
