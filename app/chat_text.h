#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

// A table to post in a chat or a forum: a header row and the rows under it.
struct ChatTable {
    QStringList header;
    QList<QStringList> rows;
};

// Discord's limit on one message, in characters.
inline constexpr int kChatMessageLimit = 2000;

// The table as Markdown, in pieces of at most `limit` characters, each a whole table with its
// header, so that each can be posted as a message of its own. Characters Markdown or a chat
// would take as formatting (| * _ ~ ` \ and a line break) are escaped; a row too long for a
// piece on its own has its longest cells cut, with an ellipsis.
QStringList MarkdownPieces(const ChatTable& table, int limit = kChatMessageLimit);
// The same as plain text in columns lined up with spaces, inside a code block so that a chat
// shows it in a font of one width; wide characters (CJK, emoji) count as two columns.
QStringList PlainTextPieces(const ChatTable& table, int limit = kChatMessageLimit);

// How many columns of a fixed-width font `text` takes.
int DisplayWidth(QStringView text);

}  // namespace vl
