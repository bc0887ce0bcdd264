#include "frm_splash.h"

#include <QTimer>

#include "app/control_kinds.h"
#include "controls/progressbar/progress_bar.h"

namespace vl {

frmSplash::frmSplash(std::function<void()> showMain)
    : Form(QStringLiteral(":/vorlund/frmSplash.json")), showMain_(std::move(showMain)) {
    InitAppResources();
}

void frmSplash::OnLoad() {
    progress = control<ProgressBar>("progress");
    connect(timer("Timer1"), &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::Timer1_Timer() {
    const int v = progress->Value();
    progress->SetValue(v + 1);
    if (progress->Value() == 100) {
        showMain_();
        Unload();
    }
}

}  // namespace vl
