#pragma once

namespace vl {

// Lets assistive technology see buttons as push buttons: named by their caption, pressable, with
// their focus, pressed, checked and unavailable states. Safe to call more than once.
void RegisterButtonAccessibility();

}  // namespace vl
