#pragma once

#include "face.h"

namespace vl {

// The face the desktop theme draws: a themed push button in the theme state that matches the
// button state. Where the theme cannot draw, the face stays plain button colour and the result hands
// the control over to `nonThemeStyle`, so that the next paint draws the fallback look.
FaceResult DrawStyle6(const ButtonLook& look, Surface& surface);

}  // namespace vl
