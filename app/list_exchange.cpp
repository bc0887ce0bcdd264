#include "list_exchange.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include "app/list_actions.h"
#include "app/restore_dialog.h"
#include "platform/std_controls.h"

namespace vl {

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
    delete restoreDialog_;
    restoreDialog_ = new RestoreDialog(versions, s, list_->window());
    restoreDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(restoreDialog_, &QObject::destroyed, this, [this] { restoreDialog_ = nullptr; });
    connect(restoreDialog_, &QDialog::accepted, this, [this] {
        if (restoreDialog_) restoreFrom(restoreDialog_->chosenPath());
    });
    restoreDialog_->open();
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
    actions_.history().replaceAll(SplitListFile(file.bytes), tr("Restore"));
    return true;
}

}  // namespace vl
