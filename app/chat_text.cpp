/*
 * Turns a table into chat messages that each repeat the header. Both formats take the same path:
 * Prepared cuts and escapes the cells to a budget worked out from the limit, a local line function
 * joins each row, and Pieces packs the rows into messages. The growth and overheads given to
 * Prepared must match what the cell and line functions really add, or the budget no longer holds.
 * Lengths are in UTF-16 units, while DisplayWidth counts columns for alignment.
 */
#include "chat_text.h"

#include <algorithm>

#include "entry_list.h"

namespace vl {
namespace {

QString OneLine(const QString& cell) {
    QString out = cell;
    // The pair goes first, so that "\r\n" gives one space rather than two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Each special character gains a backslash, so a cell can at most double in length: "a|b" becomes
// "a\|b".
QString EscapedMarkdown(const QString& cell) {
    static const QString kSpecial = QStringLiteral("\\|*_~`");
    const QString line = OneLine(cell);
    QString out;
    out.reserve(line.size() + 8);
    for (QChar c : line) {
        if (kSpecial.contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Inside a code block nothing is formatting, but three backticks would end the block.
QString PlainCell(const QString& cell) {
    return OneLine(cell).replace(QLatin1Char('`'), QLatin1Char('\''));
}

QString Cut(const QString& text, qsizetype most) {
    if (text.size() <= most) return text;
    // One unit is held back for the ellipsis: with `most` at 10, CutPoint is asked for 9.
    return text.left(CutPoint(text, std::max<qsizetype>(0, most - 1))) + QChar(0x2026);
}

// The table with every cell cut so that the header, its rule and any one row fit in a piece
// together, whatever else the piece holds (`overheadPerCell` on each line, `overheadPerPiece`
// once), then made ready by `cell`, which may make a cell up to `growth` times as long.
ChatTable Prepared(const ChatTable& table, int limit, QString (*cell)(const QString&), int growth,
                   int overheadPerCell, int overheadPerPiece) {
    const qsizetype columns = std::max<qsizetype>(1, table.header.size());
    // Header, rule and row get a third of the piece each; the 2 covers a line break and the one
    // character a Markdown line has beyond 3 per cell. For 2000 units, 4 columns and growth 2: 666
    // - 2 - 12 = 652, and 652 / 4 / 2 gives cells of 81.
    const qsizetype room = (limit - overheadPerPiece) / 3 - 2 - columns * overheadPerCell;
    const qsizetype most = std::max<qsizetype>(4, room / columns / growth);
    ChatTable out;
    for (const QString& h : table.header) out.header.append(cell(Cut(OneLine(h), most)));
    for (const QStringList& row : table.rows) {
        QStringList r;
        // A short row is filled up with empty cells. The cut comes before `cell`, since a later
        // one could part a backslash from its character.
        for (qsizetype i = 0; i < columns; ++i) r.append(cell(Cut(OneLine(row.value(i)), most)));
        out.rows.append(r);
    }
    return out;
}

// Fills pieces greedily: the head lines, then as many rows as fit, then the tail.
QStringList Pieces(const QStringList& head, const QStringList& rows, const QString& open,
                   const QString& close, int limit) {
    QStringList pieces;
    const QString start = open + head.join(QLatin1Char('\n'));
    QString piece = start;
    bool any = false;
    for (const QString& row : rows) {
        // The 1 is the line break before the row. Until `any` is set a row goes in whatever its
        // length, so no piece is closed with its header alone while rows remain.
        if (any && piece.size() + 1 + row.size() + close.size() > limit) {
            pieces.append(piece + close);
            piece = start;
            any = false;
        }
        piece += QLatin1Char('\n') + row;
        any = true;
    }
    pieces.append(piece + close);
    return pieces;
}

}  // namespace

int DisplayWidth(QStringView text) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is counted once, as one character; half a pair on its own takes one
        // column.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
            continue;
        // The East Asian wide and full-width ranges, and the pictographs chats draw as emoji.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

QStringList MarkdownPieces(const ChatTable& table, int limit) {
    const ChatTable t = Prepared(table, limit, EscapedMarkdown, 2, 3, 0);
    auto line = [](const QStringList& cells) {
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    };
    QStringList separator;
    for (qsizetype i = 0; i < t.header.size(); ++i) separator.append(QStringLiteral("---"));
    QStringList rows;
    for (const QStringList& r : t.rows) rows.append(line(r));
    return Pieces({line(t.header), line(separator)}, rows, QString(), QString(), limit);
}

QStringList PlainTextPieces(const ChatTable& table, int limit) {
    const QString open = QStringLiteral("```\n");
    const QString close = QStringLiteral("\n```");
    // PlainCell swaps characters one for one, hence growth 1; each cell brings two spaces, and the
    // fences 8 characters once.
    const ChatTable t = Prepared(table, limit, PlainCell, 1, 2, int(open.size() + close.size()));
    std::vector<int> widths(size_t(t.header.size()), 0);
    auto measure = [&](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size() && i < qsizetype(widths.size()); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], DisplayWidth(cells[i]));
    };
    // Every row is measured before a line is built, so the columns are the same in all pieces.
    measure(t.header);
    for (const QStringList& r : t.rows) measure(r);
    auto line = [&](const QStringList& cells) {
        QString out;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i) out += QStringLiteral("  ");
            out += cells[i];
            // Padding goes by columns, not length: in a column 6 wide, two CJK characters take 4
            // and get 2 spaces.
            out += QString(widths[size_t(i)] - DisplayWidth(cells[i]), QLatin1Char(' '));
        }
        while (out.endsWith(QLatin1Char(' '))) out.chop(1);
        return out;
    };
    QStringList rule;
    for (int w : widths) rule.append(QString(w, QLatin1Char('-')));
    QStringList rows;
    for (const QStringList& r : t.rows) rows.append(line(r));
    return Pieces({line(t.header), line(rule)}, rows, open, close, limit);
}

}  // namespace vl
