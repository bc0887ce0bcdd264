/*
 * Adds a restore command to the notes box's context menu and puts a kept version of the notes back
 * into the box. A right click leads to showMenu, its command to openRestore, which lists the kept
 * files in a dialog, and an accepted dialog hands the chosen path to restoreFrom. The files are
 * read again at each of these steps instead of being held in memory.
 */
#include "notes_restore.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTextCursor>

#include "app/restore_dialog.h"
#include "platform/safe_file.h"
#include "platform/std_controls.h"

namespace vl {
namespace {

QString ReadNotes(const QString& path) {
    const FileReadResult file = ReadRegularFile(path);
    return QString::fromUtf8(file.bytes);
}

QStringList NoteLines(const QString& text) {
    QString t = text;
    // The pair has to go before the lone carriage return. The other way round, "a\r\nb" would turn
    // into "a\n\nb" and count as three lines instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace

// The notes box is the QObject parent, so this object goes when the box does. The store is held by
// reference and has to outlive it.
NotesRestore::NotesRestore(MultiLineTextBox* notes, const ClanStore& store)
    : QObject(notes), notes_(notes), store_(store) {
    // With this policy the box emits customContextMenuRequested instead of opening its own menu,
    // which is what brings a right click to showMenu.
    notes_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(notes_, &QWidget::customContextMenuRequested, this, &NotesRestore::showMenu);
}

void NotesRestore::showMenu(const QPoint& pos) {
    // The box's own menu (undo, cut, copy, paste…) with ours below it.
    menu_ = notes_->createStandardContextMenu(pos);
    menu_->setObjectName(QStringLiteral("notesMenu"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->addSeparator();
    connect(menu_->addAction(tr("Restore an earlier version…")), &QAction::triggered, this,
            &NotesRestore::openRestore);
    connect(menu_, &QObject::destroyed, this, [this] { menu_ = nullptr; });
    // popup returns at once, while the menu is still open, so the menu frees itself on close and
    // cannot be deleted here.
    menu_->popup(notes_->viewport()->mapToGlobal(pos));
}

void NotesRestore::openRestore() {
    const Backups backups = store_.backups();
    const QList<BackupVersion> kept = backups.List(kNotesBackupGroup, kNotesBackupSuffix);
    if (kept.isEmpty()) {
        MsgBox(
            notes_->window(),
            tr("No earlier version of the notes has been kept yet.\n\nEach Save that changes the notes first "
               "keeps the notes it replaces in %1.")
                .arg(QDir::toNativeSeparators(backups.folder())),
            tr("Restore"));
        return;
    }
    QList<RestoreDialog::Version> versions;
    for (const BackupVersion& b : kept) versions.append({b, NoteLines(ReadNotes(b.path)).size()});
    RestoreDialog::Setup s;
    s.what = tr("notes");
    s.countTitle = tr("Lines");
    s.previewTitle = tr("Its first lines:");
    s.preview = [](const QString& path) {
        return NoteLines(ReadNotes(path)).mid(0, RestoreDialog::kPreviewEntries);
    };
    RestoreDialog::OpenIn(restoreDialog_, this, versions, s, notes_->window(),
                          [this](const QString& path) { restoreFrom(path); });
}

bool NotesRestore::restoreFrom(const QString& path) {
    if (path.isEmpty()) return false;
    // The file may have changed or gone since the dialog listed it, so it is read and checked
    // again before the document is touched.
    const FileReadResult file = ReadRegularFile(path);
    if (!file.ok() || file.kind != PathKind::RegularFile) {
        MsgBox(notes_->window(), tr("That version could not be read, so the notes were left as they were."),
               tr("Not restored"));
        return false;
    }
    // One edit of the document, so the box's own Undo takes the whole restore back.
    QTextCursor cursor(notes_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // insertText replaces the selection, here the whole document, with line ends brought to "\n".
    cursor.insertText(NoteLines(QString::fromUtf8(file.bytes)).join(QLatin1Char('\n')));
    cursor.endEditBlock();
    return true;
}

}  // namespace vl
