#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/control_kinds.h"

// Every benchmark program runs inside one QApplication, since fonts and widgets need one, on
// Qt's offscreen platform unless the caller chose another, so that no window opens on the
// desktop of whoever measures. The control kinds are registered for the benchmarks that build a
// window from its design.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vl::RegisterControlKinds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
