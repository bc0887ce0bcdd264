#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/clan_folders.h"
#include "app/clan_store.h"
#include "app/clan_windows.h"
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
    parser.addPositionalArgument(QStringLiteral("folder"),
                                 QStringLiteral("A clan's folder to open; without it, the clan opened last."),
                                 QStringLiteral("[folder]"));
    parser.parse(app.arguments());
    if (!parser.isSet(help) && !parser.isSet(version)) return;
    // Named only for what is printed: the name outlives this object, and the running program
    // keeps the name of its file, by which the desktop and its accessibility bus know it.
    app.setApplicationName(QStringLiteral("Vorlund"));
    app.setApplicationVersion(QStringLiteral(VORLUND_VERSION));
    if (parser.isSet(help)) parser.showHelp();  // both end the program
    parser.showVersion();
}

// The folder named on the command line, once Qt has taken its own options away.
QString FolderArgument() {
    QCommandLineParser parser;
    parser.parse(QCoreApplication::arguments());
    return parser.positionalArguments().value(0);
}

}  // namespace

// The program starts at its splash window, which opens the main window when its bar is full.
int main(int argc, char** argv) {
    ReadCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VORLUND_VERSION));
    vl::DesktopPrompts prompts;
    vl::ClanWindows clans(vl::ClanPlaces(vl::ClanStore::ForProgram()), prompts);
    const vl::ClanPlaces::Start start = clans.places().clanToOpen(FolderArgument());
    // Started again on records a running copy holds: that copy comes forward, and this one ends.
    if (vl::RunningCopy::AskToComeForward(clans.places().storeFor(start.folder).folder())) return 0;
    // Lets a Wayland desktop match our windows to the installed menu entry and show its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vorlund.Vorlund"));
    QApplication::setQuitOnLastWindowClosed(false);
    vl::RegisterControlKinds();

    bool opened = false;
    auto* splash = new vl::frmSplash(prompts, [&clans, &opened, &prompts, start] {
        vl::frmMain* main = clans.open(start.folder);
        opened = true;
        if (!start.notice.isEmpty()) prompts.message(main, start.notice, QStringLiteral("Vorlund"));
    });
    splash->Show();
    // Asked to stop by the desktop or a kill: each clan's window keeps its unsaved work for the
    // next start; before the first is up there is nothing to keep.
    vl::StopRequests stops;
    QObject::connect(&stops, &vl::StopRequests::requested, [&clans, &opened] {
        if (opened) {
            clans.endSession();
        } else {
            QCoreApplication::exit(0);
        }
    });
    return QApplication::exec();
}
