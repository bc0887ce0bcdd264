#include "region.h"

#include <QPolygon>
#include <QRect>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vl {

Region Region::FromRect(const Rect& r) {
    if (r.isEmpty()) return Region();
    return Region(QRegion(QRect(r.left, r.top, r.width(), r.height())));
}

Region Region::FromPolygon(std::span<const Point> vertices) {
    if (vertices.size() < 3) return Region();
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(vertices.size()));
    for (const Point& p : vertices) polygon << QPoint(p.x, p.y);
    return Region(QRegion(polygon, Qt::OddEvenFill));
}

Region Region::FromRoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0) return Region();

    // An ellipse larger than the rectangle is cut down to it, and one too thin to round anything
    // leaves a plain rectangle.
    const double a = std::clamp(ellipseW, 0, w) / 2.0;
    const double b = std::clamp(ellipseH, 0, h) / 2.0;
    if (a < 1.0 || b < 1.0) return FromRect({left, top, right, bottom});

    // Each row is rasterised on its own, a pixel counting as inside when its centre lies inside
    // the corner ellipse; the same inset serves both ends of the row and the mirrored row at the
    // bottom, so the shape is symmetric and comes out the same on every machine.
    const auto insetOfRow = [&](int k) {
        const double dy = b - (k + 0.5);
        if (dy <= 0.0) return 0;
        const double t = dy / b;
        const double dx = a * std::sqrt(std::max(0.0, 1.0 - t * t));
        return std::max(0, static_cast<int>(std::ceil(a - dx - 0.5)));
    };

    std::vector<RowSpan> rows(size_t(h), RowSpan{});
    for (int k = 0; k < h; ++k) {
        const int inset = std::min(insetOfRow(std::min(k, h - 1 - k)), w / 2);
        rows[size_t(k)] = {left + inset, right - inset};
    }
    return FromRows(top, rows);
}

Region Region::FromRows(int top, std::span<const RowSpan> rows) {
    QVector<QRect> rects;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int y = top + int(k);
        const auto [x1, x2] = rows[k];
        if (x1 >= x2) continue;
        // Rows with the same span merge into one band, which keeps the region small.
        if (!rects.isEmpty() && rects.back().bottom() + 1 == y && rects.back().left() == x1 &&
            rects.back().right() + 1 == x2) {
            rects.back().setBottom(y);
        } else {
            rects.append(QRect(x1, y, x2 - x1, 1));
        }
    }
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return Region(region);
}

}  // namespace vl
