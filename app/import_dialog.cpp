/*
 * Asks how an import should come in, showing a count, a short preview and a note before the user
 * picks Append, Replace or Cancel. The dialog changes no list itself: the choice is its result
 * code, and acting on it is left to the caller.
 */
#include "import_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/list_file.h"
#include "entry_list.h"

namespace vl {

// Encoding and decoding in turn yields the text a save would leave. A line break then becomes a
// single visible symbol, so the entry keeps to one row.
QString ImportDialog::AsStored(const QString& entry) {
    QString shown = DecodeListEntry(EncodeListEntry(entry));
    shown.replace(QLatin1Char('\r'), QChar(0x240D));
    shown.replace(QLatin1Char('\n'), QChar(0x240A));
    return shown;
}

ImportDialog::ImportDialog(const QString& fileName, const QString& what, const QString& listFile,
                           const QStringList& entries, const QString& note, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(tr("Import"));
    const QLocale locale;
    auto* intro = new QLabel(
        entries.size() == 1 ? tr("1 entry will come in from %1.").arg(QDir::toNativeSeparators(fileName))
                            : tr("%1 entries will come in from %2.")
                                  .arg(locale.toString(entries.size()), QDir::toNativeSeparators(fileName)),
        this);
    intro->setWordWrap(true);
    auto* firstTitle =
        new QLabel(entries.size() > kPreviewEntries
                       ? tr("The first %1, as the %2 will show them:").arg(kPreviewEntries).arg(what)
                       : tr("As the %1 will show them:").arg(what),
                   this);

    preview_ = new QListWidget(this);
    preview_->setObjectName(QStringLiteral("importPreview"));
    preview_->setUniformItemSizes(true);
    bool changed = false;
    for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), kPreviewEntries); ++i) {
        const QString stored = AsStored(entries[i]);
        // Compares the bare round trip, not `stored`: the line break symbols put in there would
        // make an entry look changed when its characters all survive.
        changed = changed || DecodeListEntry(EncodeListEntry(entries[i])) != entries[i];
        preview_->addItem(ShownEntry(stored));
    }

    auto* noteLabel = new QLabel(this);
    noteLabel->setWordWrap(true);
    QString text =
        tr("Append adds them after the entries the list holds; Replace puts them in place of every "
           "entry. Undo takes either back, and nothing is written until you press Save.");
    if (changed) {
        text.prepend(tr("Characters %1 cannot hold are shown as they will be stored.\n").arg(listFile));
    }
    // Put in front last, so the note comes first, then the line on characters, then the
    // explanation.
    if (!note.isEmpty()) text.prepend(note + QLatin1Char('\n'));
    noteLabel->setText(text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Both buttons accept, so the box's accepted signal could not tell them apart; each click ends
    // the dialog with its own code. Cancel rejects, which gives 0, the value of Cancelled.
    append_ = buttons->addButton(tr("&Append"), QDialogButtonBox::AcceptRole);
    replace_ = buttons->addButton(tr("&Replace"), QDialogButtonBox::AcceptRole);
    // Enter takes the choice that keeps the present entries.
    append_->setDefault(true);
    connect(append_, &QPushButton::clicked, this, [this] { done(Append); });
    connect(replace_, &QPushButton::clicked, this, [this] { done(Replace); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(firstTitle);
    layout->addWidget(preview_);
    layout->addWidget(noteLabel);
    layout->addWidget(buttons);
    resize(520, 380);
}

}  // namespace vl
