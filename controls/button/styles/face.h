#pragma once

#include <functional>

#include "platform/color.h"
#include "platform/surface.h"

class QWidget;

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

// Everything a face renderer may look at or change. Renderers see this and nothing of the
// button, so that each style can be drawn and tested on a bare surface.
struct FaceContext {
    Surface& surface;
    // Sets the control's background colour, which also clears the surface to it; the next paint
    // starts from that colour too.
    std::function<void(Color)> setBackColor;
    Rect clientRect;  // (0, 0, W, H) as the last resize step left it
    int width = 0;    // W, the client width in pixels
    int height = 0;   // H, the client height in pixels
    int buttonState = 0;
    bool hasFocus = false;
    bool showFocus = false;
    bool useCustomColors = false;
    Color backColor = 0;
    Color highlightColor = 0;
    Color fontColor = 0;
    Color fontHighlightColor = 0;
    // The theme-drawn style replaces `style` with `nonThemeStyle` when the theme cannot draw;
    // the button takes `style` back after the face is drawn.
    int style = 0;
    int nonThemeStyle = 0;
    // The control's window, which the theme draws for (its palette and font); null on a bare
    // surface, where the theme draws with the application's.
    QWidget* window = nullptr;
};

// Distance in pixels between an icon aligned to an edge and that edge, by style.
inline constexpr int kIconMarginDefault = 4;
inline constexpr int kIconMarginBevel = 5;
inline constexpr int kIconMarginWide = 7;

// Draws the face of `style` over the surface as the paint left it and returns the icon margin
// of that style. A style outside 0 to 10 draws nothing.
int DrawFace(int style, FaceContext& face);

}  // namespace vl
