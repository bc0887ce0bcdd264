#include "face.h"

namespace vl {

int DrawFace(int style, [[maybe_unused]] FaceContext& face) {
    // FIXME: no style has its renderer yet, so every face is still the surface as the paint
    // cleared it; each case gets its renderer call when that style is drawn.
    switch (style) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return kIconMarginDefault;
        case 5:
            return kIconMarginBevel;
        case 6:
            return kIconMarginDefault;
        case 7:
            return kIconMarginBevel;
        case 8:
            return kIconMarginDefault;
        case 9:
        case 10:
            return kIconMarginWide;
        default:
            // Any other value shows the cleared surface with only the caption and icon on it.
            return kIconMarginDefault;
    }
}

}  // namespace vl
