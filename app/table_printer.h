#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace vl {

// A table of the clan's records as it goes on paper: the clan's name and tag and the date at
// the top of every page, the header row again on each, a page number at the foot.
struct PrintedTable {
    QString title;     // "Night Owls [NO]"
    QString subtitle;  // "Roster, 14 December 2026"
    QStringList header;
    QList<QStringList> rows;
    // Each column's share of the width, in the order of the header; even shares when empty.
    std::vector<int> weights;
};

// How many rows go on each page, given the page's height for rows and a row's height.
std::vector<int> RowsPerPage(int rows, int pageRows);

// The left edges of the columns and the right edge of the last, across `width`: shared by
// the weights, except that no column is narrower than its `least` (its title) where the width
// allows.
std::vector<int> ColumnEdges(int width, std::vector<int> weights, const std::vector<int>& least);

// Paints the table onto `device`, a page after another. Returns the number of pages.
int PrintTable(const PrintedTable& table, QPagedPaintDevice& device);

// Shows the print preview of the table, from which the user prints it.
void PrintWithPreview(const PrintedTable& table, QWidget* parent);

// Writes the table as an A4 PDF file named `documentTitle` inside, whole or not at all.
// The number of pages, or 0 with `error` saying why nothing was written.
int ExportPdf(const PrintedTable& table, const QString& documentTitle, const QString& path, QString& error);

}  // namespace vl
