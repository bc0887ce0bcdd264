#include "frm_splash.h"

#include <QCloseEvent>
#include <QTimer>

#include "app/control_kinds.h"
#include "app/prompts.h"
#include "controls/progressbar/progress_bar.h"

namespace vl {

frmSplash::frmSplash(Prompts& prompts, std::function<void()> showMain)
    : Form(QStringLiteral(":/vorlund/frmSplash.json")), prompts_(prompts), showMain_(std::move(showMain)) {
    InitAppResources();
}

void frmSplash::OnLoad() {
    progress = control<ProgressBar>("progress");
    connect(timer("Timer1"), &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::closeEvent(QCloseEvent* e) {
    e->accept();
    if (isUnloaded()) return;
    // Closed by other means before the main window opened: that unloads it, so no tick can open
    // the main window any more, and no window is left to keep the program going.
    Unload();
    prompts_.endProgram();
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
