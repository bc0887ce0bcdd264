#include "plain_styles.h"
#include "platform/syscolors.h"
#include "primitives.h"

namespace vl {

void DrawStyle2(FaceContext& face) {
    using namespace button_state;
    const bool active = face.buttonState == kHot || face.buttonState == kPressed;
    const Color faceColor = CustomOr(face, active ? face.highlightColor : face.backColor, COLOR_BTNFACE);
    face.setBackColor(faceColor);

    const float w = static_cast<float>(face.width);
    const float h = static_cast<float>(face.height);
    switch (face.buttonState) {
        case kHot:
            DrawEdgeBox(face.surface, 0, 0, w, h, BDR_RAISEDINNER, BF_RECT);
            break;
        case kPressed:
            DrawEdgeBox(face.surface, 0, 0, w, h, BDR_SUNKENOUTER, BF_RECT);
            break;
        default:
            // At rest and disabled the outline has the background colour, so no edge shows.
            FrameBoxColor(face.surface, 0, 0, face.width - 1, face.height - 1, faceColor);
            break;
    }
}

}  // namespace vl
