#pragma once

#include "face.h"

namespace vl {

// A raised panel with a drop shadow: a vertical gradient inside an inner bevel and a one-pixel
// outline with clipped corners, a two-step shadow along the bottom and right. Focus darkens the
// outline and the shadow; pressing reverses the gradient and the bevel.
FaceResult DrawStyle8(const ButtonLook& look, Surface& surface);

}  // namespace vl
