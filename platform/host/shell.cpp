#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace vl {

int ShellOpen(const QString& link) {
    // Links come as the user would type them ("www.example.com", a file path), not always as
    // well-formed URLs, so they are read the forgiving way.
    const QUrl url = QUrl::fromUserInput(link);
    if (!url.isValid()) return kShellOpenFailed;
    return QDesktopServices::openUrl(url) ? kShellOpenSucceeded : kShellOpenFailed;
}

}  // namespace vl
