#include "button.h"

namespace vl {

void Button::CreateTipWindow() {
    // FIXME: no tooltip window yet; the tip text is kept but never shown.
}

}  // namespace vl
