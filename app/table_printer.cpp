/*
 * Lays a table out in pages and paints it, either to a printer by way of a preview or into a PDF
 * file. Both ways go through PrintTable, which takes its column edges from ColumnEdges and the
 * rows of each page from RowsPerPage before it draws, so the total for "Page 1 of 3" is known from
 * the first page. A result of 0 pages means nothing was painted, and ExportPdf passes that on as a
 * failure. The layout is measured against the device painted on, so one table may fill a different
 * number of pages on another.
 */
#include "table_printer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <numeric>

#include "safe_file.h"

namespace vl {

// 25 rows at 10 a page give 10, 10, 5. A page too low for even one row still counts as holding
// one, since a step of 0 would keep the loop from ending.
std::vector<int> RowsPerPage(int rows, int pageRows) {
    std::vector<int> pages;
    pageRows = std::max(1, pageRows);
    for (int left = rows; left > 0; left -= pageRows) pages.push_back(std::min(left, pageRows));
    if (pages.empty()) pages.push_back(0);  // a table without rows still has its page
    return pages;
}

// With width 100, weights 1, 1, 2 and leasts 40, 10, 10, the first round shares out 25, 25, 50.
// The first column falls short and is held at 40; the second round shares the other 60 as 20 and
// 40, so the edges are 0, 40, 60, 100.
std::vector<int> ColumnEdges(int width, std::vector<int> weights, const std::vector<int>& least) {
    const size_t columns = least.size();
    if (weights.size() != columns) weights.assign(columns, 1);
    // Columns held at their least, and the others sharing what is left by weight, until no
    // share falls below its least.
    std::vector<bool> held(columns, false);
    std::vector<int> widths(columns, 0);
    // A round that changes anything holds at least one more column, so `columns` rounds can change
    // something and one more settles the widths.
    for (size_t round = 0; round <= columns; ++round) {
        int left = width;
        int weight = 0;
        for (size_t c = 0; c < columns; ++c) {
            if (held[c])
                left -= least[c];
            else
                weight += weights[c];
        }
        if (left < 0) break;
        bool changed = false;
        for (size_t c = 0; c < columns; ++c) {
            // Widened before multiplying, as a width in device pixels times a weight may not fit
            // an int.
            widths[c] = held[c] ? least[c] : int(qint64(left) * weights[c] / std::max(1, weight));
            if (!held[c] && widths[c] < least[c]) changed = held[c] = true;
        }
        if (!changed) {
            std::vector<int> edges(columns + 1, 0);
            for (size_t c = 0; c < columns; ++c) edges[c + 1] = edges[c] + widths[c];
            // Rounding down can leave a few pixels over; the last column takes them, so the table
            // ends exactly at `width`.
            edges[columns] = width;
            return edges;
        }
    }
    // Titles wider than the page together: the weights alone.
    const int total = std::max(1, std::accumulate(weights.begin(), weights.end(), 0));
    std::vector<int> edges(columns + 1, 0);
    // Width 100 with leasts 80 and 60 and weights 1 and 3 ends here, with edges 0, 25, 100.
    for (size_t c = 0; c < columns; ++c) edges[c + 1] = edges[c] + int(qint64(width) * weights[c] / total);
    edges[columns] = width;
    return edges;
}

int PrintTable(const PrintedTable& table, QPagedPaintDevice& device) {
    QPainter painter(&device);
    if (!painter.isActive()) return 0;
    const QRect page = painter.viewport();
    const int width = page.width();
    QFont body = painter.font();
    body.setPointSizeF(10);
    QFont heading = body;
    heading.setPointSizeF(16);
    heading.setBold(true);
    QFont bold = body;
    bold.setBold(true);
    painter.setFont(body);
    // The metrics are taken for the device, since the same point size is many more pixels on a
    // printer than on a screen.
    const QFontMetrics metrics(body, &device);
    const QFontMetrics boldMetrics(bold, &device);
    const QFontMetrics headingMetrics(heading, &device);
    const int rowHeight = metrics.height() * 3 / 2;
    const int pad = metrics.averageCharWidth();

    // Column edges from the weights, each title whole where the page allows.
    const int columns = int(table.header.size());
    std::vector<int> least;
    // Two of the three pads are the margins drawRow leaves in a cell; the third is slack, so that
    // a title at its least width is not elided.
    for (const QString& title : table.header) least.push_back(boldMetrics.horizontalAdvance(title) + 3 * pad);
    const std::vector<int> left = ColumnEdges(width, table.weights, least);

    const int top = headingMetrics.height() + metrics.height() + rowHeight / 2;
    const int foot = metrics.height() * 2;
    // One row less than fits, for the header row: 860 pixels between top and foot at 20 a row are
    // 43 rows, so 42 of the table's own.
    const std::vector<int> pages =
        RowsPerPage(int(table.rows.size()), (page.height() - top - foot) / rowHeight - 1);

    auto drawRow = [&](int y, const QStringList& cells, bool header) {
        painter.setFont(header ? bold : body);
        for (int c = 0; c < columns; ++c) {
            const QRect cell(left[size_t(c)] + pad, y, left[size_t(c) + 1] - left[size_t(c)] - 2 * pad,
                             rowHeight);
            // A row with fewer cells than the header gets empty ones, as value() gives an empty
            // string past the end.
            const QString text =
                (header ? boldMetrics : metrics).elidedText(cells.value(c), Qt::ElideRight, cell.width());
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        // The pen also colours text, so it goes back to black once the rule under the row is
        // drawn.
        painter.setPen(QPen(header ? Qt::black : Qt::gray, 0));
        painter.drawLine(0, y + rowHeight, width, y + rowHeight);
        painter.setPen(Qt::black);
    };

    int row = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The painter starts on the first page, so a new one is asked for only from the second on.
        if (p > 0) device.newPage();
        painter.setFont(heading);
        painter.drawText(QRect(0, 0, width, headingMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         table.title);
        painter.setFont(body);
        painter.drawText(QRect(0, headingMetrics.height(), width, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, table.subtitle);
        int y = top;
        drawRow(y, table.header, true);
        y += rowHeight;
        // `row` runs on across the pages; their counts add up to the number of rows, so it stays
        // within the table.
        for (int i = 0; i < pages[p]; ++i, ++row, y += rowHeight) drawRow(y, table.rows[row], false);
        painter.setFont(body);
        painter.drawText(
            QRect(0, page.height() - metrics.height(), width, metrics.height()), Qt::AlignCenter,
            QCoreApplication::translate("PrintTable", "Page %1 of %2").arg(p + 1).arg(pages.size()));
    }
    return int(pages.size());
}

void PrintWithPreview(const PrintedTable& table, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    // The preview may ask for the pages more than once, and each time the table is laid out afresh
    // for the printer's current page. Holding the table by reference works because exec() returns
    // only when the dialog is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&table](QPrinter* p) { PrintTable(table, *p); });
    preview.exec();
}

int ExportPdf(const PrintedTable& table, const QString& documentTitle, const QString& path, QString& error) {
    // The PDF is made in memory first, so the file is opened only after the painting has
    // succeeded.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral("Vorlund"));
        pages = PrintTable(table, writer);
    }
    // Written whole or not at all, as every file of the program is.
    SafeFileWriter file(path);
    if (pages == 0 || !(file.open() && file.write(buffer.data()) && file.commit())) {
        error = DescribeFileError(file.error());
        return 0;
    }
    return pages;
}

}  // namespace vl
