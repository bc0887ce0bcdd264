#pragma once

#include "face.h"

namespace vl {

// A soft rounded bevel: a vertical gradient inside a darker outline whose corners are smoothed
// by blend pixels, a light inner top edge and a shaded inner bottom. Hot, or at rest with the
// focus, an accent band runs inside the top and bottom; pressed, the gradient turns round.
FaceResult DrawStyle7(const ButtonLook& look, Surface& surface);

}  // namespace vl
