#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {

FaceResult DrawStyle0(const ButtonLook& look, Surface& surface) {
    // Only the resting face takes the back colour; hot, pressed and even disabled show the
    // highlight colour.
    const bool atRest = look.state == button_state::kNormal;
    const FaceResult result =
        ClearFace(surface, CustomOr(look, atRest ? look.backColor : look.highlightColor, COLOR_BTNFACE));

    const int edge = look.state == button_state::kPressed ? edge_kind::kSunken : edge_kind::kRaised;
    DrawEdgeBox(surface, 0, 0, static_cast<float>(look.width), static_cast<float>(look.height), edge,
                edge_side::kRect);
    return result;
}

}  // namespace vl
