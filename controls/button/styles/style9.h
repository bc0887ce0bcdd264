#pragma once

#include "face.h"

namespace vl {

// A glassy frame: a soft vertical gradient in the centre, strong light-to-dark outer columns,
// shaded columns inside each side for rounded glass edges, bright lines and a gleam at the top,
// dark lines and a shaded diagonal at the bottom. The state changes only the base colour.
FaceResult DrawStyle9(const ButtonLook& look, Surface& surface);

}  // namespace vl
