#include "about_window.h"
#include "button.h"
#include "shell.h"

namespace vl {
namespace {

// A caption, a sizing frame and a minimise box; without a system menu the title bar shows no
// buttons, so the window is closed by a click in it.
constexpr quint32 kAboutFrameStyle = WS_CAPTION + WS_THICKFRAME + WS_MINIMIZEBOX;
static_assert(kAboutFrameStyle == 0xC60000);

}  // namespace

void Button::About() {
    // The frame is added to the captured style as a number, not merged bit by bit, and is worked
    // out afresh at every call.
    m_About->SetWindowStyle(aboutBaseStyle_ + kAboutFrameStyle);
    m_About->setWindowTitle(QStringLiteral("About Kestrune ") + Version());
    m_About->ShowTopmost();
}

int Button::OpenLink(const QString& sLink) {
    return ShellOpen(sLink);
}

}  // namespace vl
