#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

void DrawEtchedFrame(Surface& surface, int x, int y, int w, int h, Color shadow, Color light,
                     Color faceColor) {
    // shadow ring, then the light ring one pixel down and right, over it where they cross
    FrameBoxColor(surface, x, y, w - 1, h - 1, shadow);
    FrameBoxColor(surface, x + 1, y + 1, w - 1, h - 1, light);
    // far corners, which neither ring reaches
    surface.setPixel(x, y + h, faceColor);
    surface.setPixel(x + w, y, faceColor);
    // where the two rings meet
    const Color meet = BlendColors(light, shadow);
    surface.setPixel(x + 1, y + h - 1, meet);
    surface.setPixel(x + w - 1, y + 1, meet);
}

FaceResult DrawStyle3(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const Color background = CustomOr(look, look.backColor, COLOR_BTNFACE);
    const FaceResult result = ClearFace(surface, background);

    Color stateColor = background;
    if (look.state == kHot) {
        // Half way between the highlight colour and the back colour, or with system colours
        // between the shadow and the button face.
        stateColor = BlendColors(CustomOr(look, look.highlightColor, COLOR_BTNSHADOW), background);
    } else if (look.state == kPressed) {
        stateColor = CustomOr(look, look.highlightColor, COLOR_BTNSHADOW);
    }

    // The caption rectangle, which the last resize step laid 4 pixels inside the client area;
    // the 2-pixel band between it and the frame keeps the background colour.
    const Rect& client = look.clientRect;
    const Rect textRect{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
    FillRectColor(surface, textRect, stateColor);

    DrawEtchedFrame(surface, client.left, client.top, client.right - client.left - 1,
                    client.bottom - client.top - 1, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_WINDOW),
                    stateColor);
    return result;
}

}  // namespace vl
