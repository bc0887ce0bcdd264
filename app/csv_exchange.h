#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/list_entries.h"

namespace vl {

// The mapping between list entries and the rows of a CSV file; reading and writing the CSV
// itself is libcsv's.

// UTF-8 with a byte-order mark (so that spreadsheets take it as UTF-8), a header row, CR LF
// after every row. Members: Name,Rank,Entry; clan wars: Clan Name,Clan Tag,Entry. Name and
// rank (or clan name and tag) come from entries of the Add form and are empty for others;
// Entry always holds the whole entry.
QByteArray ExportCsv(const QStringList& entries, ListKind kind, const QStringList& rankTags = {});

// Any table written the same way: the header row, then the rows, each cell as a spreadsheet
// takes it as text.
QByteArray CsvTable(const QStringList& header, const QList<QStringList>& rows);

struct CsvImport {
    bool ok = false;
    // For the user, naming the line at fault.
    QString error;
    QStringList entries;
    // For each entry, the date a Joined column gives it (members only); not valid where there
    // is none or it could not be read.
    QList<QDate> joined;
    // Dates of that column that could not be read, said once ("2 dates ... line 4").
    QString joinedNote;
    char separator = ',';
    // How the file's text was taken, where that was not UTF-8 as it stands ("read as
    // windows-1252, because..."), for the preview to say.
    QString note;
    // What the import leaves out, each said once for the preview: columns it does not take (by
    // name), rows skipped and why, ranks that match no rank tag; and, when a column not named
    // Name was taken as the names, which.
    QStringList unusedColumns;
    QStringList skippedRows;
    QStringList unknownRanks;
    QString nameColumnNote;
};

// Reads our own export (its Entry column taken exactly as it stands) or a spreadsheet's CSV
// with a Name column (members: and perhaps Rank; clan wars: Clan Name and perhaps Clan Tag):
// comma, semicolon or tab separated, UTF-8 with or without a byte-order mark, UTF-16 of either
// byte order with one, or else the 8-bit code page (said in `note`). A member row without a rank column gets
// `chosenRank`. A header of the other list is refused, naming it. A file with one column headed
// by no name this knows, or with no header, is taken as names (said in `nameColumnNote`), and so
// is a column headed Member, Player or Pseudo. Rows without a name and rows repeating one above
// are skipped; member ranks are checked against `rankTags` when given. A member column headed
// Joined (or Member since, Join date, Date joined) gives each member the date they joined.
CsvImport ImportCsv(QByteArrayView bytes, ListKind kind, const QString& chosenRank = {},
                    const QStringList& rankTags = {});

}  // namespace vl
