#include "style6.h"

#include <string_view>

#include "syscolors.h"
#include "theme.h"

namespace vl {
namespace {

constexpr std::u16string_view kThemeClass = u"Button";

// Whether the theme can draw is decided afresh on every paint by opening and drawing alone;
// nothing about the theme is kept from one paint to the next.
bool DrawThemedPart(const ButtonLook& look, Surface& surface, std::u16string_view classList, int partId,
                    int stateId) {
    ThemeData theme = OpenThemeData(look.theme ? &*look.theme : nullptr, classList);
    if (!theme) return false;
    const ThemeResult result =
        DrawThemeBackground(theme, surface, partId, stateId, look.clientRect, look.clientRect);
    CloseThemeData(theme);
    return result == kThemeOk;
}

}  // namespace

FaceResult DrawStyle6(const ButtonLook& look, Surface& surface) {
    FaceResult result = ClearFace(surface, SysColor(COLOR_BTNFACE));

    // A focused button at rest wears the default-button look; hot, pressed and disabled buttons
    // show their own state whether focused or not. The button states are the theme's numbers.
    const int stateId = (look.state == PBS_NORMAL && look.hasFocus) ? PBS_DEFAULTED : look.state;

    if (!DrawThemedPart(look, surface, kThemeClass, BP_PUSHBUTTON, stateId)) {
        // For good: only a new Style assignment brings the theme back. This is a plain store, not
        // the property setter, so nothing is notified, reshaped or repainted now; this paint
        // finishes on the plain face and the fallback look shows from the next one.
        result.style = look.nonThemeStyle;
    }
    return result;
}

}  // namespace vl
