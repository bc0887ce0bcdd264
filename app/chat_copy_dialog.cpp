/*
 * Shows a table as a run of chat messages and hands them to the clipboard one at a time. Choosing
 * a format rebuilds pieces_ from table_ and starts again at the first piece. showPiece moves
 * current_ and brings the text, the label and the buttons into line with it; copying takes the
 * piece at current_, then moves on through showPiece.
 */
#include "chat_copy_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

ChatCopyDialog::ChatCopyDialog(ChatTable table, QWidget* parent) : QDialog(parent), table_(std::move(table)) {
    setWindowTitle(tr("Copy for Chat"));
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("chatFormat"));
    // The order of the items matters: the handler below and setFormat both take index 0 for
    // Markdown and the other for plain text.
    format_->addItem(tr("Markdown table (Discord, forums)"));
    format_->addItem(tr("Plain text in columns"));
    auto* formatLabel = new QLabel(tr("&Format:"), this);
    formatLabel->setBuddy(format_);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("chatText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    where_ = new QLabel(this);
    where_->setObjectName(QStringLiteral("chatPiece"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    copy_ = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy_->setDefault(true);
    previous_ = buttons->addButton(tr("&Previous"), QDialogButtonBox::ActionRole);
    next_ = buttons->addButton(tr("&Next"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(copy_, &QPushButton::clicked, this, &ChatCopyDialog::copyCurrent);
    connect(previous_, &QPushButton::clicked, this, [this] { showPiece(current_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPiece(current_ + 1); });
    connect(format_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setFormat(i == 0 ? Format::Markdown : Format::PlainText); });

    auto* top = new QHBoxLayout;
    top->addWidget(formatLabel);
    top->addWidget(format_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    layout->addWidget(where_);
    layout->addWidget(buttons);
    resize(620, 420);
    // Comes last because it fills the widgets made above; the box already stands at index 0, so no
    // signal would do it.
    setFormat(Format::Markdown);
}

void ChatCopyDialog::setFormat(Format format) {
    // Unblocked, a call from code that changes the index would set off the handler, which calls
    // back here and builds the pieces twice.
    const QSignalBlocker quiet(format_);
    format_->setCurrentIndex(format == Format::Markdown ? 0 : 1);
    pieces_ = format == Format::Markdown ? MarkdownPieces(table_) : PlainTextPieces(table_);
    showPiece(0);
}

void ChatCopyDialog::showPiece(int piece) {
    // There is at least one piece, even for a table without rows, so the upper bound is never
    // below 0, as std::clamp needs. With 3 pieces, asking for 3 stays at 2.
    current_ = std::clamp(piece, 0, int(pieces_.size()) - 1);
    text_->setPlainText(pieces_.value(current_));
    const QString length = tr("%1 characters").arg(QLocale().toString(pieces_.value(current_).size()));
    // A chat takes one message at a time: the pieces are posted one after another.
    where_->setText(pieces_.size() == 1
                        ? tr("One message, %1.").arg(length)
                        : tr("Message %1 of %2, %3.").arg(current_ + 1).arg(pieces_.size()).arg(length));
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < pieces_.size());
    copy_->setText(current_ + 1 < pieces_.size() ? tr("&Copy, then Next") : tr("&Copy"));
}

void ChatCopyDialog::copyCurrent() {
    QApplication::clipboard()->setText(pieces_.value(current_));
    // On the last piece nothing moves, so a further click copies that piece again.
    if (current_ + 1 < pieces_.size()) showPiece(current_ + 1);
}

}  // namespace vl
