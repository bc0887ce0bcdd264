/*
 * Offers the kept versions of a list or of the notes and puts the chosen one back into the open
 * document. The two factories fill a Group with the texts and functions that differ, and the rest
 * works through that Group alone. openRestore lists the backups, counts each and opens the dialog;
 * the path chosen there comes back to restoreFrom, which reads the file and hands its bytes to the
 * group's apply. Each object is a child of the widget it serves and goes with it.
 */
#include "version_restore.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <cerrno>

#include "app/backups.h"
#include "app/clan_store.h"
#include "app/list_document.h"
#include "app/list_file.h"
#include "app/prompts.h"
#include "app/restore_dialog.h"
#include "safe_file.h"
#include "std_controls.h"

namespace vl {
namespace {

// The notes as lines, whatever line breaks a version was kept with.
QStringList NoteLines(const QByteArray& bytes) {
    QString t = QString::fromUtf8(bytes);
    // The pair goes first: were lone carriage returns replaced before it, "a\r\nb" would become
    // three lines instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QStringList NoteLinesAt(const QString& path) {
    return NoteLines(ReadRegularFile(path).bytes);
}

}  // namespace

VersionRestore::VersionRestore(QWidget* owner, const ClanStore& store, Prompts& prompts, Group group)
    : QObject(owner), owner_(owner), store_(store), prompts_(prompts), group_(std::move(group)) {
    action_ = new QAction(tr("Restore an earlier version…"), this);
    connect(action_, &QAction::triggered, this, &VersionRestore::openRestore);
}

// The functions copy the names they need but hold the document itself by reference, so it must
// live as long as they can be called.
VersionRestore* VersionRestore::ForList(ListDocument& document) {
    Group g;
    g.what = document.what();
    g.backupGroup = BackupGroupOf(document.fileName());
    g.backupSuffix = BackupSuffixOf(document.fileName());
    g.countTitle = tr("Entries");
    g.previewTitle = tr("Its first entries:");
    g.noneKept = [what = g.what, file = document.fileName()](const QString& folder) {
        return tr("No earlier version of the %1 has been kept yet.\n\nEach Save that changes %2 first keeps "
                  "the file it replaces in %3.")
            .arg(what, file, folder);
    };
    g.unreadable = [what = g.what](const QString& why) {
        return tr("That version could not be read (%1), so the %2 was left as it was.").arg(why, what);
    };
    g.count = CountListFileEntries;
    g.preview = FirstListFileEntries;
    // The version goes through the document's own replaceAll, marked as a restore, so the entry
    // history can tell it from typing.
    g.apply = [&document](const QByteArray& bytes) {
        document.replaceAll(ParseListFile(bytes), tr("Restore"), EntryHistory::Origin::Restore);
    };
    // Only the action is made here; showing it in a menu is left to whoever takes it from
    // action().
    return new VersionRestore(document.list(), document.store(), document.prompts(), std::move(g));
}

VersionRestore* VersionRestore::ForNotes(MultiLineTextBox* notes, const ClanStore& store, Prompts& prompts) {
    Group g;
    g.what = tr("notes");
    g.backupGroup = kNotesBackupGroup;
    g.backupSuffix = kNotesBackupSuffix;
    g.countTitle = tr("Lines");
    g.previewTitle = tr("Its first lines:");
    g.noneKept = [](const QString& folder) {
        return tr("No earlier version of the notes has been kept yet.\n\nEach Save that changes the notes "
                  "first "
                  "keeps the notes it replaces in %1.")
            .arg(folder);
    };
    g.unreadable = [](const QString&) {
        return tr("That version could not be read, so the notes were left as they were.");
    };
    // Counts the pieces between line breaks, so a text ending in a break has one more: "a\nb\n"
    // counts as 3.
    g.count = [](const QString& path) { return qint64(NoteLinesAt(path).size()); };
    g.preview = [](const QString& path, int n) { return NoteLinesAt(path).mid(0, n); };
    // Split and joined again, so the box gets plain newlines whatever breaks the version had.
    g.apply = [notes](const QByteArray& bytes) {
        notes->ReplaceAll(NoteLines(bytes).join(QLatin1Char('\n')));
    };
    auto* restore = new VersionRestore(notes, store, prompts, std::move(g));
    // With this policy the box no longer shows its own menu but sends the request, which
    // showNotesMenu answers.
    notes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(notes, &QWidget::customContextMenuRequested, restore,
            [restore, notes](const QPoint& pos) { restore->showNotesMenu(notes, pos); });
    return restore;
}

void VersionRestore::showNotesMenu(MultiLineTextBox* notes, const QPoint& pos) {
    // The box's own menu (undo, cut, copy, paste…) with ours below it.
    menu_ = notes->createStandardContextMenu(pos);
    menu_->setObjectName(QStringLiteral("notesMenu"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->addSeparator();
    menu_->addAction(action_);
    // Clears the pointer when the menu is gone, so menu() does not hand out a deleted one.
    connect(menu_, &QObject::destroyed, this, [this] { menu_ = nullptr; });
    // popup() returns at once while the menu is still open, so nothing after it may count on a
    // choice having been made.
    menu_->popup(notes->viewport()->mapToGlobal(pos));
}

void VersionRestore::openRestore() {
    const Backups backups = store_.backups();
    const QList<BackupVersion> kept = backups.List(group_.backupGroup, group_.backupSuffix);
    if (kept.isEmpty()) {
        prompts_.message(owner_->window(), group_.noneKept(QDir::toNativeSeparators(backups.folder())),
                         tr("Restore"));
        return;
    }
    QList<RestoreDialog::Version> versions;
    // The count function is called for each kept version before the dialog opens, so the work
    // grows with the number kept.
    for (const BackupVersion& b : kept) versions.append({b, group_.count(b.path)});
    RestoreDialog::Setup s;
    s.what = group_.what;
    s.countTitle = group_.countTitle;
    s.previewTitle = group_.previewTitle;
    // The dialog gets its own copy of the preview function, with the number of entries already
    // filled in.
    s.preview = [preview = group_.preview](const QString& path) {
        return preview(path, RestoreDialog::kPreviewEntries);
    };
    RestoreDialog::OpenIn(dialog_, this, versions, s, owner_->window(),
                          [this](const QString& path) { restoreFrom(path); });
}

// An empty path means nothing was chosen and ends quietly; a version that cannot be read is
// reported.
bool VersionRestore::restoreFrom(const QString& path) {
    if (path.isEmpty()) return false;
    // Read again here rather than kept from the listing, since the file may have changed or gone
    // while the dialog was open.
    const FileReadResult file = ReadRegularFile(path);
    // A path can be read without an error and still not be a regular file; with no error code to
    // show, it is reported as not found.
    if (!file.ok() || file.kind != PathKind::RegularFile) {
        prompts_.message(owner_->window(),
                         group_.unreadable(DescribeFileError(file.error ? file.error : ENOENT)),
                         tr("Not restored"));
        return false;
    }
    // Reached only with the whole version in hand, so a failed read leaves the document as it was.
    group_.apply(file.bytes);
    return true;
}

}  // namespace vl
