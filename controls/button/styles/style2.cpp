#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

FaceResult DrawStyle2(const ButtonLook& look, Surface& surface) {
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
        default:
            // At rest and disabled the outline has the background colour, so no edge shows.
            FrameBoxColor(surface, 0, 0, look.width - 1, look.height - 1, faceColor);
            break;
    }
    return result;
}

}  // namespace vl
