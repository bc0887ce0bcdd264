#pragma once

#include "face.h"

namespace vl {

// A glossy button from fixed pixel art in nine slices: four corner pictures, four edges
// stretched one line per column or row, and a flat centre. Grey at rest, blue while hot or
// focused, darker blue while pressed; no property or system colour is used.
FaceResult DrawStyle10(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Normal(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Hot(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Pressed(const ButtonLook& look, Surface& surface);

}  // namespace vl
