#include "control_kinds.h"

#include "controls/button/button.h"
#include "platform/form.h"

namespace vl {

void RegisterControlKinds() {
    RegisterUserControlKind("Button", [](QWidget* parent) { return new Button(parent); });
}

}  // namespace vl
