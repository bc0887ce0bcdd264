#include "button.h"
#include "platform/shell.h"

namespace vl {

void Button::About() {
    // FIXME: the about window is not built yet, so asking for it shows nothing.
}

int Button::OpenLink(const QString& sLink) {
    return ShellOpen(sLink);
}

}  // namespace vl
