#include <QCoreApplication>

#include "button.h"
#include "styles/primitives.h"

namespace vl {

void Button::CreateTipWindow() {
    tipInfo_.lpszText = toolTip_;
    delete tipWindow_;

    const unsigned style = TTS_ALWAYSTIP | TTS_NOPREFIX | (toolTipType_ == 1 ? TTS_BALLOON : 0u);
    // Topmost and never activated, as every tip window is made.
    tipWindow_ = new TipWindow(this, style);

    // The whole client area as it is now; a later resize reaches the tip only at the next entry.
    tipInfo_.cbSize = ToolInfo::kSize;
    tipInfo_.uFlags = TTF_SUBCLASS;
    tipInfo_.hwnd = this;
    tipInfo_.uId = 0;
    tipInfo_.rect = Rect{0, 0, width(), height()};
    tipInfo_.hinst = QCoreApplication::instance();
    tipWindow_->AddTool(tipInfo_);

    if (!toolTipTitle_.isEmpty() || toolTipIcon_ != 0) tipWindow_->SetTitle(toolTipIcon_, toolTipTitle_);
    // 0 stands for the system's tooltip colour, so pure black cannot be chosen.
    if (toolTipForeColor_ != 0) tipWindow_->SetTipTextColor(TranslateColorRef(toolTipForeColor_));
    if (toolTipBackColor_ != 0) tipWindow_->SetTipBkColor(TranslateColorRef(toolTipBackColor_));
}

}  // namespace vl
