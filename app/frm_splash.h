#pragma once

#include <functional>

#include "form.h"

namespace vl {

class ProgressBar;
class Prompts;

// The start-up window: its bar counts to 100, one step per 15 ms tick, and on the tick that
// reads 100 it opens the main window and goes away.
class frmSplash : public Form {
    Q_OBJECT

public:
    // `showMain` opens the main window; it returns once that window has loaded. Closing the
    // splash while it counts ends the program through `prompts`.
    frmSplash(Prompts& prompts, std::function<void()> showMain);

    // One tick of Timer1; public so that tests drive the count instead of the wall clock.
    void Timer1_Timer();

protected:
    void OnLoad() override;
    void closeEvent(QCloseEvent* e) override;

private:
    Prompts& prompts_;
    std::function<void()> showMain_;
    ProgressBar* progress = nullptr;
};

}  // namespace vl
