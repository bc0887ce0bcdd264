#pragma once

namespace vl {

// Makes the program's own controls known to the form designs.
void RegisterControlKinds();

// The form designs and the icon are resources of this library; a form names them through this
// so that the linker keeps them in a static build.
void InitAppResources();

}  // namespace vl
