#pragma once

#include <QDialog>
#include <QStringList>

#include "app/chat_text.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vl {

// The roster ready to paste into a chat, a piece at a time: each piece one message, each a
// whole table. Copy puts the piece shown on the clipboard and goes on to the next.
class ChatCopyDialog : public QDialog {
    Q_OBJECT

public:
    ChatCopyDialog(ChatTable table, QWidget* parent);

    enum class Format { Markdown, PlainText };
    void setFormat(Format format);
    const QStringList& pieces() const { return pieces_; }
    int current() const { return current_; }
    QPushButton* copyButton() const { return copy_; }

private:
    void showPiece(int piece);
    void copyCurrent();

    ChatTable table_;
    QStringList pieces_;
    int current_ = 0;
    QComboBox* format_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QLabel* where_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace vl
