#include "list_exchange.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStandardPaths>

#include "app/csv_exchange.h"
#include "app/import_dialog.h"
#include "app/list_actions.h"
#include "app/restore_dialog.h"
#include "platform/std_controls.h"

namespace vl {
namespace {

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

const QString kCsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");

QString ChooseFile(QWidget* parent, bool forSaving, const QString& title, const QString& suggested) {
    if (Chooser()) return Chooser()(forSaving, title, suggested);
    return forSaving
               ? QFileDialog::getSaveFileName(parent, title, suggested, kCsvFilter)
               : QFileDialog::getOpenFileName(parent, title, QFileInfo(suggested).absolutePath(), kCsvFilter);
}

}  // namespace

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

QStringList FirstListFileEntries(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Enough whole lines and no more: a kept roster may be a million entries long.
    QByteArray head;
    for (;;) {
        const QByteArray block = f.read(1 << 16);
        head += block;
        if (block.isEmpty() || head.count('\r') > n) break;
    }
    QStringList lines = SplitListFile(head);
    if (lines.size() > n) lines.resize(n);
    return lines;
}

ListExchange::ListExchange(ListBox* list, ListActions& actions, Setup setup)
    : QObject(list), list_(list), actions_(actions), setup_(std::move(setup)) {
    QMenu* menu = actions_.menu();
    menu->addSeparator();
    restore_ = menu->addAction(tr("Restore an earlier version…"));
    connect(restore_, &QAction::triggered, this, &ListExchange::openRestore);
    export_ = menu->addAction(tr("Export…"));
    connect(export_, &QAction::triggered, this, &ListExchange::exportList);
    import_ = menu->addAction(tr("Import…"));
    connect(import_, &QAction::triggered, this, &ListExchange::importList);
}

void ListExchange::exportList() {
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QFileInfo(setup_.fileName).completeBaseName() + QStringLiteral(".csv"));
    const QString path = ChooseFile(list_->window(), true, tr("Export the %1").arg(setup_.what), suggested);
    if (!path.isEmpty()) exportTo(path);
}

bool ListExchange::exportTo(const QString& path) {
    const QStringList entries = list_->Items();
    const QByteArray bytes =
        ExportCsv(entries, setup_.kind, setup_.rankTags ? setup_.rankTags() : QStringList());
    SafeFileWriter file(path);
    if (!(file.open() && file.write(bytes) && file.commit())) {
        MsgBox(list_->window(),
               tr("The %1 could not be exported: %2 could not be written (%3).")
                   .arg(setup_.what, QDir::toNativeSeparators(path), DescribeFileError(file.error())),
               tr("Not exported"));
        return false;
    }
    MsgBox(list_->window(),
           (entries.size() == 1 ? tr("1 entry of the %1 was exported to %2.").arg(setup_.what)
                                : tr("%1 entries of the %2 were exported to %3.")
                                      .arg(QLocale().toString(entries.size()), setup_.what))
               .arg(QDir::toNativeSeparators(path)),
           tr("Exported"));
    return true;
}

void ListExchange::importList() {
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QString());
    const QString path =
        ChooseFile(list_->window(), false, tr("Import into the %1").arg(setup_.what), suggested);
    if (!path.isEmpty()) importFrom(path);
}

bool ListExchange::importFrom(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const FileReadResult file = ReadRegularFile(path);
    QString why;
    if (file.kind != PathKind::RegularFile) {
        why = file.kind == PathKind::Missing && !file.error ? tr("%1 does not exist.").arg(shown)
                                                            : tr("%1 is not a regular file.").arg(shown);
    } else if (!file.ok()) {
        why = tr("%1 could not be read (%2).").arg(shown, DescribeFileError(file.error));
    }
    CsvImport read;
    if (why.isEmpty()) {
        read = ImportCsv(file.bytes, setup_.kind, setup_.chosenRank ? setup_.chosenRank() : QString());
        if (!read.ok) why = tr("%1 could not be imported. %2").arg(shown, read.error);
    }
    if (why.isEmpty() && read.entries.isEmpty()) why = tr("%1 holds no entries to import.").arg(shown);
    if (!why.isEmpty()) {
        MsgBox(list_->window(), tr("%1\n\nThe %2 was left as it was.").arg(why, setup_.what),
               tr("Not imported"));
        return false;
    }

    delete importDialog_;
    importDialog_ = new ImportDialog(path, setup_.what, setup_.fileName, read.entries, list_->window());
    importDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(importDialog_, &QObject::destroyed, this, [this] { importDialog_ = nullptr; });
    connect(importDialog_, &QDialog::finished, this, [this, entries = read.entries](int choice) {
        if (choice == ImportDialog::Append) {
            actions_.history().append(entries, tr("Import"));
            list_->scrollToBottom();
        } else if (choice == ImportDialog::Replace) {
            actions_.history().replaceAll(entries, tr("Import"));
        }
    });
    importDialog_->open();
    return true;
}

ListExchange::~ListExchange() = default;

void ListExchange::openRestore() {
    const Backups backups = setup_.store->backups();
    const QString group = BackupGroupOf(setup_.fileName);
    const QList<BackupVersion> kept = backups.List(group, BackupSuffixOf(setup_.fileName));
    if (kept.isEmpty()) {
        MsgBox(list_->window(),
               tr("No earlier version of the %1 has been kept yet.\n\nEach Save that changes %2 first keeps "
                  "the file it replaces in %3.")
                   .arg(setup_.what, setup_.fileName, QDir::toNativeSeparators(backups.folder())),
               tr("Restore"));
        return;
    }
    QList<RestoreDialog::Version> versions;
    for (const BackupVersion& b : kept) versions.append({b, CountListFileEntries(b.path)});
    RestoreDialog::Setup s;
    s.what = setup_.what;
    s.countTitle = tr("Entries");
    s.previewTitle = tr("Its first entries:");
    s.preview = [](const QString& path) {
        return FirstListFileEntries(path, RestoreDialog::kPreviewEntries);
    };
    RestoreDialog::OpenIn(restoreDialog_, this, versions, s, list_->window(),
                          [this](const QString& path) { restoreFrom(path); });
}

bool ListExchange::restoreFrom(const QString& path) {
    if (path.isEmpty()) return false;
    const FileReadResult file = ReadRegularFile(path);
    if (!file.ok() || file.kind != PathKind::RegularFile) {
        MsgBox(list_->window(),
               tr("That version could not be read (%1), so the %2 was left as it was.")
                   .arg(DescribeFileError(file.error ? file.error : ENOENT), setup_.what),
               tr("Not restored"));
        return false;
    }
    actions_.history().replaceAll(EntryList::FromListFile(file.bytes), tr("Restore"));
    return true;
}

}  // namespace vl
