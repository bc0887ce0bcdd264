#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "app/clan_store.h"
#include "app/list_entries.h"

class QAction;

namespace vl {

class ListActions;
class ListBox;
class RestoreDialog;

// What a list offers beyond its own edits: going back to a version its Saves kept, and the
// way out to and in from CSV files. Each lands in the list's history as one step; nothing here
// writes a list file.
class ListExchange : public QObject {
    Q_OBJECT

public:
    struct Setup {
        ListKind kind = ListKind::Members;
        QString what;      // "member list"
        QString fileName;  // "Members.dat"
        const ClanStore* store = nullptr;
        std::function<QStringList()> rankTags;
        std::function<QString()> chosenRank;
    };

    ListExchange(ListBox* list, ListActions& actions, Setup setup);
    ~ListExchange() override;

    // Opens the dialog of kept versions, or says there are none yet.
    void openRestore();
    // Puts the version kept at `path` into the list, as one step.
    bool restoreFrom(const QString& path);

    RestoreDialog* restoreDialog() const { return restoreDialog_; }
    QAction* restoreAction() const { return restore_; }

private:
    ListBox* list_;
    ListActions& actions_;
    Setup setup_;
    QAction* restore_ = nullptr;
    RestoreDialog* restoreDialog_ = nullptr;
};

// The first `n` entries of a list file, read no further than they need.
QStringList FirstListFileEntries(const QString& path, int n);

}  // namespace vl
