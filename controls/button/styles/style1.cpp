#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

FaceResult DrawSingleEdgeFace(const ButtonLook& look, Surface& surface, bool edgeAtRest) {
    using namespace button_state;
    const Color faceColor = StateFaceColor(look);
    const FaceResult result = ClearFace(surface, faceColor);

    const float w = static_cast<float>(look.width);
    const float h = static_cast<float>(look.height);
    // State 0, which a new button has until its first event, is drawn as at rest.
    const bool atRest = look.state != kHot && look.state != kPressed && look.state != kDisabled;
    if (look.state == kPressed) {
        DrawEdgeBox(surface, 0, 0, w, h, edge_kind::kSunkenOuter, edge_side::kRect);
    } else if (look.state == kHot || (atRest && edgeAtRest)) {
        DrawEdgeBox(surface, 0, 0, w, h, edge_kind::kRaisedInner, edge_side::kRect);
    } else {
        // An outline in the background colour: no edge shows.
        FrameBoxColor(surface, 0, 0, look.width - 1, look.height - 1, faceColor);
    }
    return result;
}

FaceResult DrawStyle1(const ButtonLook& look, Surface& surface) {
    return DrawSingleEdgeFace(look, surface, true);
}

}  // namespace vl
