#pragma once

#include <QRegion>
#include <span>

#include "surface.h"

namespace vl {

struct Point {
    int x = 0;
    int y = 0;
};

// The pixels of one row from `left` up to, not including, `right`.
struct RowSpan {
    int left = 0;
    int right = 0;
};

// A window shape: a set of pixels. Built like the platform's regions and handed to a widget
// with QWidget::setMask.
class Region {
public:
    Region() = default;

    static Region FromRect(const Rect& r);
    // Polygon filled with the even-odd rule; a pixel belongs to it when its centre is inside. A
    // centre exactly on an edge follows Qt's scan conversion, which leaves the corner cuts out.
    static Region FromPolygon(std::span<const Point> vertices);
    // Rectangle (left, top) to (right, bottom), exclusive, with corner ellipses of the given
    // width and height.
    static Region FromRoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
    // Row `top + i` holding the pixels of rows[i]; an empty span leaves its row out.
    static Region FromRows(int top, std::span<const RowSpan> rows);

    bool contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
    bool isEmpty() const { return region_.isEmpty(); }
    const QRegion& toQRegion() const { return region_; }

private:
    explicit Region(QRegion r) : region_(std::move(r)) {}
    QRegion region_;
};

}  // namespace vl
