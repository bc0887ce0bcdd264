#include "face.h"

#include "plain_styles.h"
#include "style6.h"

namespace vl {

int DrawFace(int style, FaceContext& face) {
    // FIXME: styles 5 and 7 to 10 have no renderer yet and still show the cleared surface.
    switch (style) {
        case 0:
            DrawStyle0(face);
            return kIconMarginDefault;
        case 1:
            DrawStyle1(face);
            return kIconMarginDefault;
        case 2:
            DrawStyle2(face);
            return kIconMarginDefault;
        case 3:
            DrawStyle3(face);
            return kIconMarginDefault;
        case 4:
            DrawStyle4(face);
            return kIconMarginDefault;
        case 5:
            return kIconMarginBevel;
        case 6:
            DrawStyle6(face);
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
