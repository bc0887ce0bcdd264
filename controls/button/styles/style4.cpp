#include "plain_styles.h"
#include "platform/syscolors.h"
#include "primitives.h"

namespace vl {

namespace {

// How far towards white each fill is taken; the pressed tint is the stronger one.
constexpr int kRestTint = 32;
constexpr int kHotTint = 176;
constexpr int kPressedTint = 128;

}  // namespace

void DrawStyle4(FaceContext& face) {
    using namespace button_state;
    // The fills cover every client pixel, so the background is never set and keeps whatever an
    // earlier paint left in it. Every state but hot and pressed, state 0 of a new button among
    // them, takes the resting fill.
    if (face.buttonState != kHot && face.buttonState != kPressed) {
        const Color rest = LightenColor(CustomOr(face, face.backColor, COLOR_BTNFACE), kRestTint);
        FillBoxColor(face.surface, 0, 0, face.width, face.height, rest);
        return;
    }

    const Color base = CustomOr(face, face.highlightColor, COLOR_HIGHLIGHT);
    const int tint = face.buttonState == kHot ? kHotTint : kPressedTint;
    // tinted fill short of the last row and column, then the outline around it
    FillBoxColor(face.surface, 0, 0, face.width - 1, face.height - 1, LightenColor(base, tint));
    FrameBoxColor(face.surface, 0, 0, face.width - 1, face.height - 1, base);
}

}  // namespace vl
