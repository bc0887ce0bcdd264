#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vl {

class ClanStore;
class ListDocument;
class MultiLineTextBox;
class Prompts;
class RestoreDialog;

// "Restore an earlier version…" of a list or of the notes: the versions their Saves kept,
// listed newest first, and the one chosen put back as one step that Undo takes back. Nothing is
// written until Save.
class VersionRestore : public QObject {
    Q_OBJECT

public:
    // What differs between the record groups that keep versions.
    struct Group {
        QString what;  // "member list", as messages name it
        QString backupGroup;
        QString backupSuffix;
        QString countTitle;    // "Entries"
        QString previewTitle;  // "Its first entries:"
        // The message when none is kept yet, given the backups folder.
        std::function<QString(const QString& folder)> noneKept;
        // The message when the chosen version cannot be read, given the reason.
        std::function<QString(const QString& why)> unreadable;
        // A version's size in entries (-1 when it cannot be read), and its first `n` entries.
        std::function<qint64(const QString& path)> count;
        std::function<QStringList(const QString& path, int n)> preview;
        // Puts a version's bytes in, as one step.
        std::function<void(const QByteArray& bytes)> apply;
    };

    // For a list: its entries replaced by the version, as one step of its history.
    static VersionRestore* ForList(ListDocument& document);
    // For the notes: offered in the box's own context menu, as one edit that the box's Undo
    // takes back.
    static VersionRestore* ForNotes(MultiLineTextBox* notes, const ClanStore& store, Prompts& prompts);

    // Opens the dialog of kept versions, or says there are none yet.
    void openRestore();
    // Puts the version kept at `path` in.
    bool restoreFrom(const QString& path);

    QAction* action() const { return action_; }
    RestoreDialog* dialog() const { return dialog_; }
    // The notes' context menu, while it is open.
    QMenu* menu() const { return menu_; }

private:
    VersionRestore(QWidget* owner, const ClanStore& store, Prompts& prompts, Group group);
    void showNotesMenu(MultiLineTextBox* notes, const QPoint& pos);

    QWidget* owner_;
    const ClanStore& store_;
    Prompts& prompts_;
    Group group_;
    QAction* action_ = nullptr;
    RestoreDialog* dialog_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace vl
