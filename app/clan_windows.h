#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/clan_folders.h"

namespace vl {

class Prompts;
class frmMain;

// The clans open in this copy of the program, each in a window of its own. The program ends
// with the last of them.
class ClanWindows : public QObject {
    Q_OBJECT

public:
    ClanWindows(ClanPlaces places, Prompts& prompts);
    ~ClanWindows() override;

    const ClanPlaces& places() const { return places_; }
    Prompts& prompts() const { return prompts_; }

    // Opens the clan in `folder` (empty: the first clan) in a window of its own, or brings the
    // window that has it forward; it becomes the clan opened at the next start.
    frmMain* open(const QString& folder);
    frmMain* windowOf(const QString& folder) const;
    QList<frmMain*> windows() const;
    // `from` makes way for the clan in `folder`, once the user has decided about its unsaved
    // changes, as closing asks; false when the user kept it open. A clan open elsewhere is only
    // brought forward.
    bool switchTo(frmMain* from, const QString& folder);
    // Moves the clan of `from` into the folder `to`: once the user has decided about its
    // unsaved changes, the window goes, the records are copied and checked, the clan opens from
    // its new folder, and the user is offered to have the old records removed. Where the copy
    // fails, the clan opens again where it was and the user is told why.
    void moveClan(frmMain* from, const QString& to);
    // Each window in turn, as closing it asks; stops at the first the user keeps open.
    void closeAll();

    // Each window keeps its unsaved work for the next start, and the program ends.
    void endSession();
    // `window` has gone (the user closed it and it kept nothing unsaved behind).
    void closed(frmMain* window);

private:
    ClanPlaces places_;
    Prompts& prompts_;
    QList<QPointer<frmMain>> windows_;
    // A clan between its old window and its new one: the program goes on without a window.
    bool moving_ = false;
};

}  // namespace vl
