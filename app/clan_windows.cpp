#include "clan_windows.h"

#include "app/frm_main.h"
#include "app/prompts.h"

namespace vl {

ClanWindows::ClanWindows(ClanPlaces places, Prompts& prompts)
    : places_(std::move(places)), prompts_(prompts) {}

ClanWindows::~ClanWindows() {
    for (const QPointer<frmMain>& w : windows_) delete w.data();
}

QList<frmMain*> ClanWindows::windows() const {
    QList<frmMain*> out;
    for (const QPointer<frmMain>& w : windows_) {
        if (w) out.append(w.data());
    }
    return out;
}

frmMain* ClanWindows::windowOf(const QString& folder) const {
    for (frmMain* w : windows()) {
        if (w->clanFolder() == folder) return w;
    }
    return nullptr;
}

frmMain* ClanWindows::open(const QString& folder) {
    if (frmMain* w = windowOf(folder)) {
        w->comeForward();
        return w;
    }
    auto* w = new frmMain(places_.storeFor(folder), prompts_, this, folder);
    windows_.append(w);
    w->Show();
    // Only a clan the user could open becomes the one opened at the next start.
    places_.opened(folder);
    return w;
}

bool ClanWindows::switchTo(frmMain* from, const QString& folder) {
    if (frmMain* w = windowOf(folder)) {
        w->comeForward();
        return true;
    }
    if (!from->mayClose()) return false;
    // The new window first, so that the program does not end between the two.
    open(folder);
    from->leave();
    return true;
}

void ClanWindows::closeAll() {
    for (frmMain* w : windows()) {
        if (!w->mayClose()) return;
        w->leave();
    }
}

void ClanWindows::endSession() {
    for (frmMain* w : windows()) w->keepForNextStart();
    prompts_.endProgram();
}

void ClanWindows::closed(frmMain* window) {
    windows_.removeAll(window);
    window->hide();
    window->deleteLater();
    if (windows().isEmpty()) prompts_.endProgram();
}

}  // namespace vl
