#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

FaceResult DrawStyle1(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const Color faceColor = StateFaceColor(look);
    const FaceResult result = ClearFace(surface, faceColor);

    const float w = static_cast<float>(look.width);
    const float h = static_cast<float>(look.height);
    switch (look.state) {
        case kHot:
            DrawEdgeBox(surface, 0, 0, w, h, BDR_RAISEDINNER, BF_RECT);
            break;
        case kPressed:
            DrawEdgeBox(surface, 0, 0, w, h, BDR_SUNKENOUTER, BF_RECT);
            break;
        case kDisabled:
            // An outline in the background colour: a disabled thin button shows no edge at all.
            FrameBoxColor(surface, 0, 0, look.width - 1, look.height - 1, faceColor);
            break;
        default:
            // At rest, and in state 0, which a new button has until its first event and which is
            // drawn as at rest.
            DrawEdgeBox(surface, 0, 0, w, h, BDR_RAISEDINNER, BF_RECT);
            break;
    }
    return result;
}

}  // namespace vl
