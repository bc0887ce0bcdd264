#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "app/clan_store.h"
#include "app/list_entries.h"

class QAction;

namespace vl {

class ImportDialog;
class ListActions;
class ListBox;
class RestoreDialog;

// Where Export and Import ask for a file: Qt's file dialog, unless a test has put its own here
// (an empty handler puts the dialog back). An empty result means the user cancelled.
using FileChooser = std::function<QString(bool forSaving, const QString& title, const QString& suggested)>;
void SetFileChooser(FileChooser chooser);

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

    // Asks for a file, then writes the list to it as CSV.
    void exportList();
    bool exportTo(const QString& path);
    // Asks for a file, reads it, and shows what it would bring in.
    void importList();
    bool importFrom(const QString& path);

    RestoreDialog* restoreDialog() const { return restoreDialog_; }
    ImportDialog* importDialog() const { return importDialog_; }
    QAction* restoreAction() const { return restore_; }
    QAction* exportAction() const { return export_; }
    QAction* importAction() const { return import_; }

private:
    ListBox* list_;
    ListActions& actions_;
    Setup setup_;
    QAction* restore_ = nullptr;
    QAction* export_ = nullptr;
    QAction* import_ = nullptr;
    RestoreDialog* restoreDialog_ = nullptr;
    ImportDialog* importDialog_ = nullptr;
};

// The first `n` entries of a list file, read no further than they need.
QStringList FirstListFileEntries(const QString& path, int n);

}  // namespace vl
