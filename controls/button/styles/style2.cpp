/*
 * Draws the face through DrawSingleEdgeFace, with its last argument false.
 */
#include "plain_styles.h"

namespace vl {

FaceResult DrawStyle2(const ButtonLook& look, Surface& surface) {
    return DrawSingleEdgeFace(look, surface, false);
}

}  // namespace vl
