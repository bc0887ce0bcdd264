#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/clan_store.h"
#include "app/control_kinds.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/prompts.h"
#include "app/running_copy.h"
#include "stop_requests.h"

namespace {

// --help and --version are answered before any window system is reached, so they work in a
// terminal without a display. Whatever else is there is left to Qt's own options (-platform,
// -style…), which the window system reads.
void ReadCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keeps a game clan's roster, rank tags, clan wars and notes."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(app.arguments());
    if (!parser.isSet(help) && !parser.isSet(version)) return;
    // Named only for what is printed: the name outlives this object, and the running program
    // keeps the name of its file, by which the desktop and its accessibility bus know it.
    app.setApplicationName(QStringLiteral("Vorlund"));
    app.setApplicationVersion(QStringLiteral(VORLUND_VERSION));
    if (parser.isSet(help)) parser.showHelp();  // both end the program
    parser.showVersion();
}

}  // namespace

// The program starts at its splash window, which opens the main window when its bar is full.
int main(int argc, char** argv) {
    ReadCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORLUND_VERSION));
    // Started again on records a running copy holds: that copy comes forward, and this one ends.
    if (vl::RunningCopy::AskToComeForward(vl::ClanStore::ForProgram().folder())) return 0;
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
