#include "csv_exchange.h"

#include <csv.h>

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <vector>

#include "codepage.h"

namespace vl {
namespace {

const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

// A spreadsheet runs a cell that starts with one of these as a formula, and a member name pasted
// from a chat can be "=HYPERLINK(...)". Such a cell is written with a leading apostrophe, which
// spreadsheets take as "this is text"; apostrophes already in front count too, so that reading
// it back can take exactly one away and every entry returns as it was.
bool OpensAFormula(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('\'')) ++i;
    if (i == text.size()) return false;
    const QChar c = text[i];
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString GuardedCell(const QString& text) {
    return OpensAFormula(text) ? QLatin1Char('\'') + text : text;
}

QString UnguardedCell(const QString& cell) {
    return cell.startsWith(QLatin1Char('\'')) && OpensAFormula(QStringView(cell).sliced(1)) ? cell.sliced(1)
                                                                                            : cell;
}

void AppendField(QByteArray& out, const QString& cell) {
    const QByteArray utf8 = GuardedCell(cell).toUtf8();
    // Every field quoted: leading blanks, commas, quotes and line breaks all survive a
    // spreadsheet that way.
    const size_t need = csv_write(nullptr, 0, utf8.constData(), size_t(utf8.size()));
    const qsizetype at = out.size();
    out.resize(at + qsizetype(need));
    csv_write(out.data() + at, need, utf8.constData(), size_t(utf8.size()));
}

void AppendRow(QByteArray& out, const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        AppendField(out, cells[i]);
    }
    out += "\r\n";
}

// A date as spreadsheets write them: ISO first, then day.month.year, then the desktop's own
// short and long forms. A bare year or a month and day alone is no date.
QDate ReadDate(const QString& text) {
    if (text.isEmpty()) return {};
    for (const char* format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "d.M.yyyy"}) {
        if (const QDate d = QDate::fromString(text, QLatin1String(format)); d.isValid()) return d;
    }
    if (const QDateTime t = QDateTime::fromString(text, Qt::ISODate); t.isValid()) return t.date();
    const QLocale locale;
    for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (const QDate d = locale.toDate(text, f); d.isValid()) return d;
    }
    return {};
}

// A field as libcsv hands it over; `present` is false for an empty field that was not quoted.
struct Field {
    QByteArray bytes;
    bool present = false;
};
using Row = std::vector<Field>;

struct Reader {
    std::vector<Row> rows;
    Row row;
    int line = 1;          // the line being fed
    int rowStartLine = 1;  // where the row under way began
    bool blankRow = true;

    static void OnField(void* s, size_t len, void* data) {
        auto* r = static_cast<Reader*>(data);
        Field f;
        if (s) {
            f.bytes = QByteArray(static_cast<const char*>(s), qsizetype(len));
            f.present = true;
        }
        if (f.present) r->blankRow = false;
        r->row.push_back(std::move(f));
    }
    static void OnRowEnd(int, void* data) {
        auto* r = static_cast<Reader*>(data);
        if (!r->blankRow) r->rows.push_back(std::move(r->row));
        r->row.clear();
        r->blankRow = true;
        r->rowStartLine = r->line + 1;
    }
};

int IsNeverSpace(unsigned char) {
    return 0;  // blanks belong to the field, as RFC 4180 has them
}

// The separator a file uses, told from its first line: the most frequent of the three.
char GuessSeparator(QByteArrayView bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    const QByteArrayView first = bytes.first(end);
    const qsizetype commas = first.count(','), semis = first.count(';'), tabs = first.count('\t');
    if (semis > commas && semis >= tabs) return ';';
    if (tabs > commas && tabs > semis) return '\t';
    return ',';
}

// UTF-8 bytes as text, a byte-order mark at their start kept: a cell may begin with one.
QString Utf8Text(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

// Whether bytes are UTF-8. Qt 6.4's decoder does not always flag a bad sequence, but it always
// replaces it, so a replacement character the bytes did not spell out gives it away.
bool IsUtf8(QByteArrayView bytes) {
    return !QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter) || bytes.contains("\xEF\xBF\xBD");
}

// The line holding the first bytes that are not UTF-8, counted as the reader counts lines.
int FirstNonUtf8Line(QByteArrayView bytes) {
    int line = 1;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        if (!IsUtf8(bytes.sliced(at, end - at))) return line;
        if (end < bytes.size())
            end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
        at = end;
        ++line;
    }
    return 1;
}

// The file's text as UTF-8 bytes, and, where it was not UTF-8, what it was taken as and why.
QByteArray AsUtf8(QByteArrayView bytes, QString& note) {
    if (bytes.startsWith(kUtf8Bom)) return bytes.sliced(3).toByteArray();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::ConvertInitialBom);
        return QString(utf16.decode(bytes.sliced(2))).toUtf8();
    }
    if (IsUtf8(bytes)) return bytes.toByteArray();
    // Not UTF-8: a spreadsheet saving for this desktop's code page.
    note = QStringLiteral(
               "The file is not UTF-8 (line %1 holds bytes UTF-8 cannot), so it was read as "
               "windows-1252.")
               .arg(FirstNonUtf8Line(bytes));
    return DecodeAnsi(bytes).toUtf8();
}

// The first NUL byte outside a quoted field, or -1: inside quotes it is a character of an
// entry, as our own export writes one; outside it is a file that is no text.
qsizetype NulOutsideQuotes(QByteArrayView bytes) {
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"') quoted = !quoted;
        if (bytes[i] == '\0' && !quoted) return i;
    }
    return -1;
}

QString Key(const QByteArray& header) {
    return QString::fromUtf8(header).trimmed().toCaseFolded();
}

int ColumnOf(const Row& header, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        for (size_t i = 0; i < header.size(); ++i) {
            if (Key(header[i].bytes) == QString::fromLatin1(name).toCaseFolded()) return int(i);
        }
    }
    return -1;
}

}  // namespace

QByteArray ExportCsv(const QStringList& entries, ListKind kind, const QStringList& rankTags) {
    QByteArray out = kUtf8Bom;
    out += kind == ListKind::Members ? "Name,Rank,Entry\r\n" : "Clan Name,Clan Tag,Entry\r\n";
    for (const QString& entry : entries) {
        QString first, second;
        if (kind == ListKind::Members) {
            if (const auto m = ParseMemberEntry(entry, rankTags)) first = m->name, second = m->rank;
        } else if (const auto w = ParseClanWarEntry(entry)) {
            first = w->name, second = w->tag;
        }
        AppendRow(out, {first, second, entry});
    }
    return out;
}

QByteArray CsvTable(const QStringList& header, const QList<QStringList>& rows) {
    QByteArray out = kUtf8Bom;
    // The header is the program's own: plain words, no quotes.
    out += header.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const QStringList& row : rows) AppendRow(out, row);
    return out;
}

CsvImport ImportCsv(QByteArrayView raw, ListKind kind, const QString& chosenRank,
                    const QStringList& rankTags) {
    CsvImport result;
    const QByteArray bytes = AsUtf8(raw, result.note);
    if (const qsizetype nul = NulOutsideQuotes(bytes); nul >= 0) {
        // Lines end as the reader ends them: at LF, CR LF or a lone CR.
        const QByteArrayView before = QByteArrayView(bytes).first(nul);
        const int line = int(before.count('\n') + before.count('\r') - before.count("\r\n")) + 1;
        result.error =
            QStringLiteral("Line %1 holds bytes that are not text, so this is not a CSV file.").arg(line);
        return result;
    }
    result.separator = GuessSeparator(bytes);

    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL);
    csv_set_delim(&parser, static_cast<unsigned char>(result.separator));
    csv_set_space_func(&parser, IsNeverSpace);
    // libcsv grows its field buffer by this much at a time: by its own 128 bytes, a field of ten
    // megabytes would be copied some eighty thousand times.
    csv_set_blk_size(&parser, 1 << 20);
    Reader reader;
    // Fed a line at a time, so that a fault can be named by its line.
    bool failed = false;
    qsizetype at = 0;
    while (at < bytes.size() && !failed) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        if (end < bytes.size())
            end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
        const size_t n = size_t(end - at);
        failed =
            csv_parse(&parser, bytes.constData() + at, n, Reader::OnField, Reader::OnRowEnd, &reader) != n;
        if (!failed) ++reader.line;
        at = end;
    }
    if (!failed && csv_fini(&parser, Reader::OnField, Reader::OnRowEnd, &reader) != 0) {
        failed = true;
        reader.line = reader.rowStartLine;
        result.error = QStringLiteral("Line %1 opens a quoted field that is never closed.").arg(reader.line);
    } else if (failed) {
        result.error =
            QStringLiteral("Line %1 is not valid CSV: a quote stands where a field cannot hold one.")
                .arg(reader.line);
    }
    csv_free(&parser);
    if (failed) return result;

    if (reader.rows.empty()) {
        result.error = QStringLiteral("The file is empty: line 1 should name the columns.");
        return result;
    }
    const Row& header = reader.rows.front();
    const bool members = kind == ListKind::Members;
    // An export of the other list is not this list's: refused, naming the one it belongs to.
    const bool warHeader = ColumnOf(header, {"Clan Name"}) >= 0 || ColumnOf(header, {"Clan Tag"}) >= 0;
    const bool memberHeader = ColumnOf(header, {"Rank"}) >= 0;
    if (members && warHeader && ColumnOf(header, {"Name"}) < 0) {
        result.error = QStringLiteral(
            "Line 1 names the columns of a clan-war list (Clan Name, Clan Tag): import it into the clan "
            "wars.");
        return result;
    }
    if (!members && memberHeader && !warHeader) {
        result.error = QStringLiteral(
            "Line 1 names the columns of a member list (Name, Rank): import it into the members.");
        return result;
    }
    const int entryCol = ColumnOf(header, {"Entry"});
    int nameCol = members ? ColumnOf(header, {"Name"}) : ColumnOf(header, {"Clan Name", "Name"});
    const int secondCol = members ? ColumnOf(header, {"Rank"}) : ColumnOf(header, {"Clan Tag", "Tag"});
    size_t firstRow = 1;
    if (entryCol < 0 && nameCol < 0) {
        // The names other tools head their one column with, or a list of names with no header.
        nameCol = ColumnOf(header, {"Member", "Player", "Pseudo", "Members", "Players"});
        const QString title = QString::fromUtf8(header.empty() ? QByteArray() : header[0].bytes).trimmed();
        if (nameCol >= 0) {
            result.nameColumnNote = QStringLiteral("The column \"%1\" was taken as the names.")
                                        .arg(QString::fromUtf8(header[size_t(nameCol)].bytes).trimmed());
        } else if (header.size() == 1) {
            nameCol = 0;
            firstRow = 0;
            result.nameColumnNote =
                QStringLiteral(
                    "Line 1 names no column this list knows, so each line was taken as a name, "
                    "\"%1\" on line 1 too.")
                    .arg(title);
        } else {
            QStringList names;
            for (const Field& f : header) names.append(QString::fromUtf8(f.bytes).trimmed());
            result.error = QStringLiteral(
                               "Line 1 names no %1 or Entry column (it names %2), so there is nothing to "
                               "import.")
                               .arg(members ? QStringLiteral("Name") : QStringLiteral("Clan Name"),
                                    names.join(QStringLiteral(", ")));
            return result;
        }
    }
    const int joinedCol = members && firstRow == 1
                              ? ColumnOf(header, {"Joined", "Member since", "Join date", "Date joined"})
                              : -1;
    for (size_t i = 0; i < header.size(); ++i) {
        const int col = static_cast<int>(i);
        if (firstRow == 1 && col != entryCol && col != nameCol && col != secondCol && col != joinedCol)
            result.unusedColumns.append(QString::fromUtf8(header[i].bytes).trimmed());
    }
    auto field = [](const Row& row, int col) -> const Field* {
        return col >= 0 && size_t(col) < row.size() ? &row[size_t(col)] : nullptr;
    };
    QSet<QString> seen;
    QStringList noName;
    QStringList repeated;
    QStringList undated;
    QMap<QString, int> unknownRanks;
    for (size_t i = firstRow; i < reader.rows.size(); ++i) {
        const Row& row = reader.rows[i];
        const QString line = QString::number(i + 1);
        // The Entry column wins, even empty, unless the row was filled in by hand with only a name.
        const Field* e = field(row, entryCol);
        const Field* n = field(row, nameCol);
        const QString name = n ? UnguardedCell(Utf8Text(n->bytes)).trimmed() : QString();
        QString entry;
        QString rank;
        if (e && e->present && (!e->bytes.isEmpty() || name.isEmpty())) {
            entry = UnguardedCell(Utf8Text(e->bytes));
            if (members) {
                if (const auto m = ParseMemberEntry(entry, rankTags)) rank = m->rank;
            }
        } else if (name.isEmpty()) {
            noName.append(line);
            continue;
        } else {
            const Field* s = field(row, secondCol);
            const QString second = s ? UnguardedCell(Utf8Text(s->bytes)).trimmed() : QString();
            rank = secondCol >= 0 ? second : chosenRank;
            entry = members ? MemberEntryText({name, rank}) : ClanWarEntryText({name, second});
        }
        if (seen.contains(entry)) {
            repeated.append(line);
            continue;
        }
        seen.insert(entry);
        if (members && !rankTags.isEmpty() && !rank.trimmed().isEmpty() &&
            std::none_of(rankTags.begin(), rankTags.end(), [&](const QString& t) {
                return t.trimmed().compare(rank.trimmed(), Qt::CaseInsensitive) == 0;
            })) {
            ++unknownRanks[rank.trimmed()];
        }
        result.entries.append(entry);
        QDate joined;
        if (const Field* j = field(row, joinedCol)) {
            const QString text = UnguardedCell(Utf8Text(j->bytes)).trimmed();
            joined = ReadDate(text);
            if (!text.isEmpty() && !joined.isValid()) undated.append(line);
        }
        result.joined.append(joined);
    }
    auto lines = [](const QStringList& l) {
        const qsizetype shown = std::min<qsizetype>(l.size(), 8);
        QString s = l.mid(0, shown).join(QStringLiteral(", "));
        if (l.size() > shown) s += QStringLiteral(" and %1 more").arg(l.size() - shown);
        return s;
    };
    if (!noName.isEmpty())
        result.skippedRows.append(QStringLiteral("%1 without a name (line %2)")
                                      .arg(noName.size() == 1 ? QStringLiteral("1 row")
                                                              : QStringLiteral("%1 rows").arg(noName.size()),
                                           lines(noName)));
    if (!repeated.isEmpty())
        result.skippedRows.append(QStringLiteral("%1 repeating a row above (line %2)")
                                      .arg(repeated.size() == 1
                                               ? QStringLiteral("1 row")
                                               : QStringLiteral("%1 rows").arg(repeated.size()),
                                           lines(repeated)));
    if (!undated.isEmpty()) {
        result.joinedNote =
            undated.size() == 1
                ? QStringLiteral("1 date joined could not be read (line %1)").arg(lines(undated))
                : QStringLiteral("%1 dates joined could not be read (line %2)")
                      .arg(undated.size())
                      .arg(lines(undated));
    }
    for (auto it = unknownRanks.cbegin(); it != unknownRanks.cend(); ++it)
        result.unknownRanks.append(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
    // A list file ends each entry with CR LF, so an entry cannot hold that pair: saved, it would
    // come back as two entries. A lone line feed it can hold, so the line break stays one.
    for (QString& entry : result.entries) entry.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.ok = true;
    return result;
}

}  // namespace vl
