/*
 * Lets the user pick one of several kept versions, with a preview of the one selected. The rows of
 * the list match versions_ by position, and chosenPath turns the selected row into a path. Each
 * change of selection runs showSelected, which fetches the preview through the caller's function
 * and enables Restore only while there is a path. OpenIn ties a dialog to its caller's pointer and
 * passes the chosen path on when the dialog is accepted.
 */
#include "restore_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "entry_list.h"

namespace vl {

// The handlers keep a reference to `slot`, so it must live as long as `owner`. Passing `owner` as
// the context of both connections ends them when it is destroyed.
void RestoreDialog::OpenIn(RestoreDialog*& slot, QObject* owner, QList<Version> versions, Setup setup,
                           QWidget* parent, std::function<void(const QString& path)> restore) {
    // Deleting the old dialog runs its destroyed handler, which sets the slot to null before the
    // new dialog goes in. With no old dialog, deleting null does nothing.
    delete slot;
    slot = new RestoreDialog(std::move(versions), std::move(setup), parent);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    RestoreDialog* dialog = slot;
    QObject::connect(dialog, &QObject::destroyed, owner, [&slot, dialog] {
        // Only the dialog that the slot still holds may clear it, so the end of an older one
        // cannot wipe out the pointer to its successor.
        if (slot == dialog) slot = nullptr;
    });
    // Qt puts off the deletion on close until control is back in the event loop, so the dialog can
    // still be asked for its path here.
    QObject::connect(dialog, &QDialog::accepted, owner,
                     [dialog, restore = std::move(restore)] { restore(dialog->chosenPath()); });
    // open returns at once. The choice arrives later through the accepted signal, not by the time
    // OpenIn returns.
    dialog->open();
}

RestoreDialog::RestoreDialog(QList<Version> versions, Setup setup, QWidget* parent)
    : QDialog(parent), versions_(std::move(versions)), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("restoreDialog"));
    setWindowTitle(tr("Restore an earlier version"));

    auto* intro = new QLabel(tr("Earlier versions of the %1, newest first:").arg(setup_.what), this);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("versionList"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Saved"), setup_.countTitle});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    const QLocale locale;
    // Items are added in the order of versions_, and chosenPath uses the row as an index into it,
    // so the list must not be sorted on its own.
    for (const Version& v : versions_) {
        // Written out in full, seconds included: two versions of the same minute must differ.
        QString when = v.backup.when.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"));
        // The sequence number tells apart versions with the same time: the second shows "(2)"
        // after it, the first shows nothing.
        if (v.backup.sequence > 1) when += QStringLiteral("  (%1)").arg(v.backup.sequence);
        auto* item =
            new QTreeWidgetItem(list_, {when, v.entries < 0 ? tr("unreadable") : locale.toString(v.entries)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }

    previewTitle_ = new QLabel(this);
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("versionPreview"));
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, which keeps the buttons within reach of the keyboard.
    preview_->setTabChangesFocus(true);

    auto* note = new QLabel(
        tr("Restoring puts the chosen version into the list as one step that Undo takes back. Nothing "
           "is written until you press Save."),
        this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    restore_ = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    restore_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(intro);
    left->addWidget(list_);
    auto* right = new QVBoxLayout;
    right->addWidget(previewTitle_);
    right->addWidget(preview_);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 2);
    panes->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(640, 360);

    // Connected before the first row is made current, so that this selection already fills the
    // preview.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &RestoreDialog::showSelected);
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    // An empty list sends no selection signal, so this call is what disables Restore and shows the
    // hint in that case.
    showSelected();
    list_->setFocus();
}

QString RestoreDialog::chosenPath() const {
    QTreeWidgetItem* item = list_->currentItem();
    // An item can stay current after it has been deselected, so being current is not enough.
    if (!item || !item->isSelected()) return {};
    const int row = list_->indexOfTopLevelItem(item);
    return row >= 0 && row < versions_.size() ? versions_[row].backup.path : QString();
}

void RestoreDialog::showSelected() {
    const QString path = chosenPath();
    restore_->setEnabled(!path.isEmpty());
    if (path.isEmpty()) {
        previewTitle_->setText(tr("Select a version to see its first entries."));
        preview_->clear();
        return;
    }
    // A setup without a preview function leaves the preview empty, and the version can still be
    // restored.
    const QStringList first = setup_.preview ? setup_.preview(path) : QStringList();
    previewTitle_->setText(setup_.previewTitle);
    // Each entry on a line of its own, whatever breaks it holds itself.
    QStringList shown;
    for (const QString& entry : first) {
        QString e = ShownEntry(entry);
        // Line breaks inside an entry are shown as the visible symbols for CR and LF, so an entry
        // "a\nb" takes one line of the preview, not two.
        e.replace(QLatin1Char('\r'), QChar(0x240D));
        e.replace(QLatin1Char('\n'), QChar(0x240A));
        shown.append(e);
    }
    preview_->setPlainText(shown.join(QLatin1Char('\n')));
}

}  // namespace vl
