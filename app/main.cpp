#include <QApplication>

#include "app/clan_store.h"
#include "app/control_kinds.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/prompts.h"
#include "stop_requests.h"

// The program starts at its splash window, which opens the main window when its bar is full.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Lets a Wayland desktop match our windows to the installed menu entry and show its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorlund.Vorlund"));
    QApplication::setQuitOnLastWindowClosed(false);
    vl::RegisterControlKinds();

    vl::DesktopPrompts prompts;
    vl::frmMain* main = nullptr;
    auto* splash = new vl::frmSplash(prompts, [&main, &prompts] {
        main = new vl::frmMain(vl::ClanStore::ForProgram(), prompts);
        main->Show();
    });
    splash->Show();
    // Asked to stop by the desktop or a kill: the main window keeps its unsaved work for the
    // next start; before it is up there is nothing to keep.
    vl::StopRequests stops;
    QObject::connect(&stops, &vl::StopRequests::requested, [&main] {
        if (main) {
            main->endSession();
        } else {
            QCoreApplication::exit(0);
        }
    });
    const int rc = QApplication::exec();
    delete main;
    return rc;
}
