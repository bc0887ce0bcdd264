#pragma once

namespace vl {

// Lets assistive technology see progress bars as such, with their value, minimum and maximum.
// Safe to call more than once.
void RegisterProgressBarAccessibility();

}  // namespace vl
