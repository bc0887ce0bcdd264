#pragma once

#include <QString>
#include <optional>

#include "color.h"
#include "picture.h"
#include "surface.h"
#include "theme.h"

namespace vl {

// The button states a face is drawn for, as the paint settled them. They equal the theme's
// push-button states.
namespace button_state {
inline constexpr int kNone = 0;
inline constexpr int kNormal = 1;
inline constexpr int kHot = 2;
inline constexpr int kPressed = 3;
inline constexpr int kDisabled = 4;
}  // namespace button_state

// Everything one paint of the button shows, gathered from the control before anything is drawn.
// The face, then the caption, then the icon are each drawn from this value and a surface alone,
// so that each can be drawn and tested on a bare surface with no button around it.
struct ButtonLook {
    int style = 0;
    // The style the theme-drawn face falls back to where no theme can draw.
    int nonThemeStyle = 0;
    int state = 0;
    bool hasFocus = false;
    bool showFocus = false;
    bool useCustomColors = false;
    Rect clientRect;  // (0, 0, W, H) as the last resize step left it
    Rect textRect;
    int width = 0;   // W, the client width in pixels
    int height = 0;  // H, the client height in pixels
    // The unrounded client size, which places an aligned icon.
    double scaleWidth = 0;
    double scaleHeight = 0;
    Color backColor = 0;
    Color highlightColor = 0;
    Color fontColor = 0;
    Color fontHighlightColor = 0;
    QString caption;
    unsigned textFormat = 0;
    PicturePtr icon;
    int iconSize = 0;
    int iconAlign = 0;
    // The palette, font and direction of the control's window, which the theme draws for; none
    // on a bare surface, where the theme draws with the application's.
    std::optional<ThemeTarget> theme;
};

// What drawing a face changed besides the surface's pixels, for the control to keep.
struct FaceResult {
    // The colour the face cleared the surface to: the control's background from now on, so that
    // the next paint starts from it too.
    std::optional<Color> backColor;
    // The style the control takes from now on: the theme-drawn face hands over to its fallback.
    std::optional<int> style;
};

// Clears the surface to `color` and records it as the control's new background.
inline FaceResult ClearFace(Surface& surface, Color color) {
    surface.clear(color);
    return {color, std::nullopt};
}

// Draws the face of `look.style` over the surface as the paint left it. A style without a face
// of its own draws nothing.
FaceResult DrawFace(const ButtonLook& look, Surface& surface);

}  // namespace vl
