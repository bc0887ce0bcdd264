#pragma once

#include "face.h"

namespace vl {

// A hand-drawn rounded button: a dark outline with cut corners, corner pixels in between
// shades, a face shaded top to bottom, and an inner glow while hot or focused. Without custom
// colours every colour is the style's own; with them each derives from the back colour.
FaceResult DrawStyle5Fixed(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle5Custom(const ButtonLook& look, Surface& surface);
// The variant the look's custom-colour setting chooses, at every paint.
FaceResult DrawStyle5(const ButtonLook& look, Surface& surface);

}  // namespace vl
