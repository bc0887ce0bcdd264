// vorlund-gallery: renders one control off-screen through its real code path and writes its
// drawing surface to a file (see gallery-cli.md for the interface).

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "errors.h"
#include "render.h"
#include "sheet.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Report(const char* what) {
    std::fprintf(stderr, "vorlund-gallery: %s\n", what);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vl::gallery;

    Command command;
    try {
        command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        Report(e.what());
        return kExitUsage;
    }
    if (command.kind == Command::Kind::Help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The controls draw for the screen's device pixel ratio, so the tool makes that ratio the
    // one asked for, whatever the desktop's own scaling settings say.
    for (const char* setting :
         {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_USE_PHYSICAL_DPI",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        qunsetenv(setting);
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(command.output.scale));
    // Qt takes options such as --style from the arguments it is given and would read ours as
    // its own, so it sees only the program name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);

    try {
        switch (command.kind) {
            case Command::Kind::Button:
                RunButton(command);
                break;
            case Command::Kind::Progress:
                RunProgress(command);
                break;
            case Command::Kind::About:
                RunAbout(command);
                break;
            case Command::Kind::Sheet:
                RunSheet(command.sheetDir);
                break;
            case Command::Kind::Help:
                break;
        }
    } catch (const UsageError& e) {
        Report(e.what());
        return kExitUsage;
    } catch (const std::exception& e) {
        Report(e.what());
        return kExitFailed;
    }
    return 0;
}
