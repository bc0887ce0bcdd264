#include "plain_styles.h"
#include "platform/syscolors.h"
#include "primitives.h"

namespace vl {

void DrawStyle1(FaceContext& face) {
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
        case kDisabled:
            // An outline in the background colour: a disabled thin button shows no edge at all.
            FrameBoxColor(face.surface, 0, 0, face.width - 1, face.height - 1, faceColor);
            break;
        default:
            // At rest, and in state 0, which a new button has until its first event and which is
            // drawn as at rest.
            DrawEdgeBox(face.surface, 0, 0, w, h, BDR_RAISEDINNER, BF_RECT);
            break;
    }
}

}  // namespace vl
