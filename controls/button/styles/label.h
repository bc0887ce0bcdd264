#pragma once

#include "face.h"

namespace vl {

// The caption in the state's text colour, over whatever the face left.
void DrawCaption(const ButtonLook& look, Surface& surface);

// The icon at its alignment, `iconMargin` pixels from the edge it is aligned to; a pressed icon
// sits one pixel down and right, and a style whose hot icon lifts raises it over a grey shadow.
void DrawIcon(const ButtonLook& look, Surface& surface, int iconMargin);

}  // namespace vl
