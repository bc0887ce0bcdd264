/*
 * Ties the kind names "Button" and "ProgressBar" to functions that create those widgets under a
 * given parent, and registers the Qt resources compiled into the program.
 */
#include "control_kinds.h"

#include <QtGlobal>

#include "controls/button/button.h"
#include "controls/progressbar/progress_bar.h"
#include "form.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitResourcesOfApp() {
    Q_INIT_RESOURCE(app);
}

namespace vl {

void RegisterControlKinds() {
    RegisterUserControlKind("Button", [](QWidget* parent) { return new Button(parent); });
    RegisterUserControlKind("ProgressBar", [](QWidget* parent) { return new ProgressBar(parent); });
}

void InitAppResources() {
    InitResourcesOfApp();
}

}  // namespace vl
