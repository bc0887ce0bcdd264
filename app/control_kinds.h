#pragma once

namespace vl {

// Makes the program's own controls known to the form designs.
void RegisterControlKinds();

}  // namespace vl
