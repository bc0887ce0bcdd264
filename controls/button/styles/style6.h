#pragma once

#include "face.h"

namespace vl {

// The face the desktop theme draws: a themed push button in the theme state that matches the
// button state. Where the theme cannot draw, the face stays plain button colour and `style` takes
// `nonThemeStyle`, so that the next paint draws the fallback look.
void DrawStyle6(FaceContext& face);

}  // namespace vl
