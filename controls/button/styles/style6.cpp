#include "style6.h"

#include <string_view>

#include "platform/syscolors.h"
#include "platform/theme.h"

namespace vl {
namespace {

constexpr std::u16string_view kThemeClass = u"Button";

// Whether the theme can draw is decided afresh on every paint by opening and drawing alone;
// nothing about the theme is kept from one paint to the next.
bool DrawThemedPart(FaceContext& face, std::u16string_view classList, int partId, int stateId) {
    ThemeData theme = OpenThemeData(face.window, classList);
    if (!theme) return false;
    const ThemeResult result =
        DrawThemeBackground(theme, face.surface, partId, stateId, face.clientRect, face.clientRect);
    CloseThemeData(theme);
    return result == kThemeOk;
}

}  // namespace

void DrawStyle6(FaceContext& face) {
    face.setBackColor(SysColor(COLOR_BTNFACE));

    // A focused button at rest wears the default-button look; hot, pressed and disabled buttons
    // show their own state whether focused or not. The button states are the theme's numbers.
    const int stateId = (face.buttonState == PBS_NORMAL && face.hasFocus) ? PBS_DEFAULTED : face.buttonState;

    if (!DrawThemedPart(face, kThemeClass, BP_PUSHBUTTON, stateId)) {
        // For good: only a new Style assignment brings the theme back. This is a plain store, not
        // the property setter, so nothing is notified, reshaped or repainted now; this paint
        // finishes on the plain face and the fallback look shows from the next one.
        face.style = face.nonThemeStyle;
    }
}

}  // namespace vl
