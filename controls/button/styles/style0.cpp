#include "plain_styles.h"
#include "platform/syscolors.h"
#include "primitives.h"

namespace vl {

void DrawStyle0(FaceContext& face) {
    // Only the resting face takes the back colour; hot, pressed and even disabled show the
    // highlight colour.
    const bool atRest = face.buttonState == button_state::kNormal;
    face.setBackColor(CustomOr(face, atRest ? face.backColor : face.highlightColor, COLOR_BTNFACE));

    const int edge = face.buttonState == button_state::kPressed ? EDGE_SUNKEN : EDGE_RAISED;
    DrawEdgeBox(face.surface, 0, 0, static_cast<float>(face.width), static_cast<float>(face.height), edge,
                BF_RECT);
}

}  // namespace vl
