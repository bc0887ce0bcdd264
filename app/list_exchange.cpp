/*
 * Moves one list's entries out to a CSV file and in from one. Each of the two actions asks for a
 * path, remembers its folder and hands the path to exportTo or importFrom, which can also be
 * called directly and report their own failures. An import reads and checks the whole file first,
 * then opens a dialog; the list changes only in the handler that runs when that dialog finishes,
 * by way of the document's history.
 */
#include "list_exchange.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "app/csv_exchange.h"
#include "app/import_dialog.h"
#include "app/list_document.h"
#include "app/list_file.h"
#include "app/prompts.h"
#include "safe_file.h"
#include "std_controls.h"

namespace vl {
namespace {

// Where each list's file dialogs last went, by the list file's name.
const QString kFoldersSection = QStringLiteral("Folders");

const QString kCsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");

}  // namespace

// The list widget is the parent, so this object and its actions go when the widget does. The
// document is held by reference and must outlive every use made of it here. The callbacks in ranks
// may be left unset; each is tested before it is called.
ListExchange::ListExchange(ListDocument& document, Ranks ranks)
    : QObject(document.list()), document_(document), ranks_(std::move(ranks)) {
    export_ = new QAction(tr("Export…"), this);
    connect(export_, &QAction::triggered, this, &ListExchange::exportList);
    import_ = new QAction(tr("Import…"), this);
    connect(import_, &QAction::triggered, this, &ListExchange::importList);
}

ListExchange::~ListExchange() = default;

QWidget* ListExchange::window() const {
    return document_.list()->window();
}

QString ListExchange::lastFolder() const {
    const QString folder = document_.store().ReadSetting(kFoldersSection, document_.fileName());
    return !folder.isEmpty() && QFileInfo(folder).isDir()
               ? folder
               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void ListExchange::rememberFolder(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != document_.store().ReadSetting(kFoldersSection, document_.fileName()))
        document_.store().WriteSetting(kFoldersSection, document_.fileName(), folder);
}

void ListExchange::exportList() {
    const QString suggested =
        QDir(lastFolder())
            .filePath(QFileInfo(document_.fileName()).completeBaseName() + QStringLiteral(".csv"));
    const QString path = document_.prompts().chooseFile(
        window(), true, tr("Export the %1").arg(document_.what()), suggested, kCsvFilter);
    if (path.isEmpty()) return;
    // Stored before the export is tried, so the folder is kept even when writing fails.
    rememberFolder(path);
    exportTo(path);
}

bool ListExchange::exportTo(const QString& path) {
    const QStringList entries = document_.model().stringList();
    const QByteArray bytes =
        ExportCsv(entries, document_.kind(), ranks_.tags ? ranks_.tags() : QStringList());
    SafeFileWriter file(path);
    // Each step runs only if the one before it worked, so a failed open or write does not reach
    // commit.
    if (!(file.open() && file.write(bytes) && file.commit())) {
        document_.prompts().message(
            window(),
            tr("The %1 could not be exported: %2 could not be written (%3).")
                .arg(document_.what(), QDir::toNativeSeparators(path), DescribeFileError(file.error())),
            tr("Not exported"));
        return false;
    }
    // The path goes in last by its own arg call, which fills the lowest marker left: %2 in the
    // singular text, %3 in the plural one. An empty list takes the plural, "0 entries".
    document_.prompts().message(
        window(),
        (entries.size() == 1 ? tr("1 entry of the %1 was exported to %2.").arg(document_.what())
                             : tr("%1 entries of the %2 were exported to %3.")
                                   .arg(QLocale().toString(entries.size()), document_.what()))
            .arg(QDir::toNativeSeparators(path)),
        tr("Exported"));
    return true;
}

void ListExchange::importList() {
    const QString path = document_.prompts().chooseFile(
        window(), false, tr("Import into the %1").arg(document_.what()), lastFolder(), kCsvFilter);
    if (path.isEmpty()) return;
    rememberFolder(path);
    importFrom(path);
}

bool ListExchange::importFrom(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const FileReadResult file = ReadRegularFile(path);
    // Holds the first reason to refuse the file; later checks run only while it is still empty.
    QString why;
    if (file.kind != PathKind::RegularFile) {
        why = file.kind == PathKind::Missing && !file.error ? tr("%1 does not exist.").arg(shown)
                                                            : tr("%1 is not a regular file.").arg(shown);
    } else if (!file.ok()) {
        why = tr("%1 could not be read (%2).").arg(shown, DescribeFileError(file.error));
    }
    CsvImport read;
    if (why.isEmpty()) {
        read = ImportCsv(file.bytes, document_.kind(), ranks_.chosen ? ranks_.chosen() : QString(),
                         ranks_.tags ? ranks_.tags() : QStringList());
        if (!read.ok) why = tr("%1 could not be imported. %2").arg(shown, read.error);
    }
    // Stops here because a Replace with no entries to bring in would empty the list.
    if (why.isEmpty() && read.entries.isEmpty()) why = tr("%1 holds no entries to import.").arg(shown);
    if (!why.isEmpty()) {
        document_.prompts().message(
            window(), tr("%1\n\nThe %2 was left as it was.").arg(why, document_.what()), tr("Not imported"));
        return false;
    }

    // What the file holds that does not come in, said before anything changes.
    QStringList said;
    if (!read.note.isEmpty()) said.append(read.note);
    if (!read.nameColumnNote.isEmpty()) said.append(read.nameColumnNote);
    if (!read.unusedColumns.isEmpty())
        said.append(tr("Columns left out: %1.").arg(read.unusedColumns.join(tr(", "))));
    if (!read.skippedRows.isEmpty()) said.append(tr("Skipped: %1.").arg(read.skippedRows.join(tr("; "))));
    if (!read.unknownRanks.isEmpty())
        said.append(tr("Ranks that match no rank tag: %1.").arg(read.unknownRanks.join(tr(", "))));
    if (!read.joinedNote.isEmpty()) said.append(read.joinedNote + QLatin1Char('.'));
    // A dialog left from an earlier import is deleted at once, so its destroyed handler clears the
    // pointer before the new dialog is stored. Run later, that handler would wipe the new pointer.
    delete importDialog_;
    importDialog_ = new ImportDialog(path, document_.what(), document_.fileName(), read.entries,
                                     said.join(QLatin1Char('\n')), window());
    importDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(importDialog_, &QObject::destroyed, this, [this] { importDialog_ = nullptr; });
    // open() returns before the user chooses, and read is gone by then, so the handler keeps its
    // own copies of the entries and dates.
    connect(importDialog_, &QDialog::finished, this,
            [this, entries = read.entries, joined = read.joined](int choice) {
                if (choice == ImportDialog::Append) {
                    document_.history().append(entries, tr("Import"), EntryHistory::Origin::Import);
                    document_.list()->scrollToBottom();
                } else if (choice == ImportDialog::Replace) {
                    document_.history().replaceAll(entries, tr("Import"), -1, -1,
                                                   EntryHistory::Origin::Import);
                } else {
                    // Any other result, such as a cancelled dialog, changes nothing and reports no
                    // dates.
                    return;
                }
                // The dates the members joined wait, with the import, for the list's Save.
                if (!ranks_.joined) return;
                // Date i belongs to entry i; the double bound keeps the loop inside both lists
                // should their lengths differ.
                for (qsizetype i = 0; i < joined.size() && i < entries.size(); ++i) {
                    // Line breaks inside the entry become LF first, the form in which a list file
                    // holds them. Entries without a valid date are passed over.
                    if (joined[i].isValid()) ranks_.joined(AsListFileEntry(entries[i]), joined[i]);
                }
            });
    importDialog_->open();
    // True means that the dialog was opened, not that anything was imported.
    return true;
}

}  // namespace vl
