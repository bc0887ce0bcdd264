/*
 * Keeps the list of open clan windows, at most one per folder when opened through open(), and
 * decides when the program ends. Both open() and switchTo() look for an existing window first and
 * bring it forward. closed() takes a window off the list and ends the program once none remains,
 * unless moving_ says a move is under way.
 */
#include "clan_windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "app/frm_main.h"
#include "app/prompts.h"

namespace vl {

ClanWindows::ClanWindows(ClanPlaces places, Prompts& prompts)
    : places_(std::move(places)), prompts_(prompts) {}

ClanWindows::~ClanWindows() {
    for (const QPointer<frmMain>& w : windows_) delete w.data();
}

// Builds a separate list without the windows already destroyed, so callers can loop over it while
// closed() shortens windows_.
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
    // Asked before anything is opened, so a refusal leaves both clans as they were.
    if (!from->mayClose()) return false;
    // The new window first, so that the program does not end between the two.
    open(folder);
    from->leave();
    return true;
}

void ClanWindows::moveClan(frmMain* from, const QString& to) {
    if (!from->mayClose()) return;
    const QString old = from->clanFolder();
    // Set before leave(): with a single window open, closed() would otherwise find none left and
    // end the program before the copy.
    moving_ = true;
    from->leave();
    // Once the window is gone, with its database and its lock: the event loop deletes it first.
    QTimer::singleShot(0, this, [this, old, to] {
        // closed() only queues the deletion, so it is carried out now, before the files are
        // copied.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString title = tr("Move These Records");
        const StoreResult copied = places_.copyClan(old, to);
        moving_ = false;
        if (!copied.ok) {
            frmMain* back = open(old);
            prompts_.message(
                back, tr("The records could not be moved; they are where they were.\n%1").arg(copied.error),
                title);
            return;
        }
        frmMain* moved = open(to);
        const QString where =
            old.isEmpty() ? tr("beside the program and in your settings") : QDir::toNativeSeparators(old);
        if (prompts_.offer(
                moved,
                tr("The records were copied to %1 and checked byte for byte.\n\nRemove the old ones, %2?")
                    .arg(QDir::toNativeSeparators(to), where),
                title)) {
            const StoreResult removed = places_.removeClan(old);
            // Forgotten even when the removal failed; the first clan, with its empty folder, is
            // not.
            if (!old.isEmpty()) places_.forget(old);
            if (!removed.ok) prompts_.message(moved, removed.error, title);
        }
    });
}

void ClanWindows::closeAll() {
    for (frmMain* w : windows()) {
        if (!w->mayClose()) return;
        // Windows that left before a refusal stay closed.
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
    // Deferred because the window's own code may still be running.
    window->deleteLater();
    if (windows().isEmpty() && !moving_) prompts_.endProgram();
}

}  // namespace vl
