#pragma once

#include <QObject>

#include "app/clan_store.h"

class QAction;
class QMenu;

namespace vl {

class MultiLineTextBox;
class RestoreDialog;

// "Restore an earlier version…" in the notes box's own context menu: the notes each Save kept,
// put back as one edit of the box that its Undo takes back. Nothing is written until Save.
class NotesRestore : public QObject {
    Q_OBJECT

public:
    NotesRestore(MultiLineTextBox* notes, const ClanStore& store);

    void openRestore();
    bool restoreFrom(const QString& path);

    RestoreDialog* restoreDialog() const { return restoreDialog_; }
    // The menu last shown, while it is open.
    QMenu* menu() const { return menu_; }

private:
    void showMenu(const QPoint& pos);

    MultiLineTextBox* notes_;
    const ClanStore& store_;
    QMenu* menu_ = nullptr;
    RestoreDialog* restoreDialog_ = nullptr;
};

}  // namespace vl
