#pragma once

#include "face.h"
#include "region.h"

namespace vl {

// A glossy button from fixed pixel art in nine slices: four corner pictures, four edges
// stretched one line per column or row, and a flat centre. Grey at rest, blue while hot or
// focused, darker blue while pressed; no property or system colour is used.
FaceResult DrawStyle10(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Normal(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Hot(const ButtonLook& look, Surface& surface);
FaceResult DrawStyle10Pressed(const ButtonLook& look, Surface& surface);

// The window shape of a W x H style-10 button: exactly the pixels its art paints, the outline
// of the corner pictures (the same in every variant) and everything within it.
Region Style10Shape(int w, int h);

}  // namespace vl
