#include "surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture.h"
#include "syscolors.h"
#include "text_runs.h"

namespace vl {
namespace {

// The hatch art, one string per row of the 8 x 8 cell; '#' is a hatch pixel in the brush colour.
// The cell is anchored at the surface origin, so neighbouring fills line up.
constexpr std::array<std::array<const char*, 8>, 6> kHatchArt = {{
    // hatch_style::kHorizontal
    {"########", "........", "........", "........", "........", "........", "........", "........"},
    // hatch_style::kVertical
    {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."},
    // hatch_style::kForwardDiagonal "\", falling from left to right
    {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"},
    // hatch_style::kBackwardDiagonal "/", rising from left to right
    {"#.......", ".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......"},
    // hatch_style::kCross
    {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."},
    // hatch_style::kDiagonalCross
    {"#.......", ".#.....#", "..#...#.", "...#.#..", "....#...", "...#.#..", "..#...#.", ".#.....#"},
}};

// Each art row becomes a byte whose bit n is column n, so a span tests one bit per pixel.
constexpr std::array<std::array<std::uint8_t, 8>, 6> MakeHatchMasks() {
    std::array<std::array<std::uint8_t, 8>, 6> masks{};
    for (std::size_t s = 0; s < kHatchArt.size(); ++s) {
        for (std::size_t row = 0; row < 8; ++row) {
            std::uint8_t m = 0;
            for (int col = 0; col < 8; ++col) {
                if (kHatchArt[s][row][col] == '#') m = static_cast<std::uint8_t>(m | (1u << col));
            }
            masks[s][row] = m;
        }
    }
    return masks;
}
constexpr auto kHatchMasks = MakeHatchMasks();

// Intersection of r with a surface of logical size w x h; empty when nothing of r is on it.
Rect ClipTo(const Rect& r, int w, int h) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}

const QRgb* Row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

Qt::Alignment AlignmentOf(unsigned flags) {
    Qt::Alignment a;
    if (flags & text_format::kCenter) {
        a |= Qt::AlignHCenter;
    } else if (flags & text_format::kRight) {
        a |= Qt::AlignRight;
    } else {
        a |= Qt::AlignLeft;
    }
    if (flags & text_format::kVCenter) {
        a |= Qt::AlignVCenter;
    } else if (flags & text_format::kBottom) {
        a |= Qt::AlignBottom;
    } else {
        a |= Qt::AlignTop;
    }
    return a;
}

}  // namespace

int QtTextFlags(unsigned flags) {
    int q = static_cast<int>(AlignmentOf(flags)) | Qt::TextShowMnemonic;
    // One line wins over wrapping: a single-line caption never breaks, whatever else is asked.
    if (flags & text_format::kSingleLine) {
        q |= Qt::TextSingleLine;
    } else if (flags & text_format::kWordBreak) {
        q |= Qt::TextWordWrap;
    }
    return q;
}

Surface::Surface(int width, int height, Color fill, int scale) : scale_(std::max(scale, 1)) {
    resize(width, height, fill);
}

void Surface::resize(int width, int height, Color fill) {
    const qint64 w = std::max(width, 0);
    const qint64 h = std::max(height, 0);
    // A size the machine cannot hold gives a null image, and a surface of no size at all.
    image_ = w * scale_ <= INT_MAX && h * scale_ <= INT_MAX
                 ? QImage(static_cast<int>(w * scale_), static_cast<int>(h * scale_), QImage::Format_RGB32)
                 : QImage();
    image_.setDevicePixelRatio(scale_);
    rows_.forget();
    width_ = image_.isNull() ? 0 : static_cast<int>(w);
    height_ = image_.isNull() ? 0 : static_cast<int>(h);
    clear(fill);
}

void Surface::setScale(int scale, Color fill) {
    scale_ = std::max(scale, 1);
    resize(width_, height_, fill);
}

int Surface::ScaleForRatio(double ratio) {
    if (!(ratio > 1.0)) return 1;
    // A hair over a whole number is that number: ratios come from divisions of screen sizes.
    return std::min(static_cast<int>(std::ceil(ratio - 1e-6)), 16);
}

void Surface::clear(Color c) {
    if (image_.isNull()) return;
    image_.fill(ToQRgb(c));
    rows_.forget();
}

void Surface::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    plot(x, y, ToQRgb(c));
}

void Surface::setPixels(int x, int y, std::span<const Color> colours, Color skip) {
    if (y < 0 || y >= height()) return;
    const std::int64_t from = std::max<std::int64_t>(0, -std::int64_t{x});
    const std::int64_t to = std::min<std::int64_t>(std::int64_t(colours.size()), std::int64_t{width()} - x);
    if (scale_ == 1) {
        QRgb* line = deviceRow(y) + x;
        for (std::int64_t i = from; i < to; ++i) {
            if (colours[size_t(i)] != skip) line[i] = ToQRgb(colours[size_t(i)]);
        }
        return;
    }
    for (int sub = 0; sub < scale_; ++sub) {
        QRgb* line = deviceRow(y * scale_ + sub);
        for (std::int64_t i = from; i < to; ++i) {
            if (colours[size_t(i)] != skip)
                std::fill_n(line + (x + i) * scale_, scale_, ToQRgb(colours[size_t(i)]));
        }
    }
}

Color Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return kInvalidColor;
    return FromQRgb(Row(image_, y * scale_)[x * scale_]);
}

void Surface::plot(int x, int y, QRgb q) {
    if (scale_ == 1) {
        deviceRow(y)[x] = q;
        return;
    }
    for (int r = 0; r < scale_; ++r) {
        QRgb* block = deviceRow(y * scale_ + r) + x * scale_;
        std::fill(block, block + scale_, q);
    }
}

void Surface::fillSpan(int x1, int x2, int y, Color c) {
    const QRgb q = ToQRgb(c);
    for (int r = 0; r < scale_; ++r) {
        QRgb* row = deviceRow(y * scale_ + r);
        std::fill(row + x1 * scale_, row + x2 * scale_, q);
    }
}

void Surface::line(int x1, int y1, int x2, int y2, Color c) {
    curX_ = x2;
    curY_ = y2;
    const int w = width();
    const int h = height();

    // Straight lines are spans; the end point is left out on whichever side it lies.
    if (y1 == y2) {
        if (y1 < 0 || y1 >= h || x1 == x2) return;
        const std::int64_t from = std::max<std::int64_t>(x1 < x2 ? x1 : std::int64_t{x2} + 1, 0);
        const std::int64_t to = std::min<std::int64_t>(x1 < x2 ? x2 : std::int64_t{x1} + 1, w);
        if (from < to) fillSpan(static_cast<int>(from), static_cast<int>(to), y1, c);
        return;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= w) return;
        const std::int64_t from = std::max<std::int64_t>(y1 < y2 ? y1 : std::int64_t{y2} + 1, 0);
        const std::int64_t to = std::min<std::int64_t>(y1 < y2 ? y2 : std::int64_t{y1} + 1, h);
        const QRgb q = ToQRgb(c);
        for (auto y = from; y < to; ++y) plot(x1, static_cast<int>(y), q);
        return;
    }

    // Slanted lines: step i along the major axis puts the minor axis at round(i * dMinor / dMajor),
    // an exact half rounding away from the start. Only the steps whose major coordinate lies on the
    // surface are visited; the error term is set up directly at the first of them, so a line with
    // far-away end points costs no more than one across the surface. 64-bit arithmetic keeps the
    // differences of extreme coordinates exact.
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major0 = xMajor ? x1 : y1;
    const std::int64_t minor0 = xMajor ? y1 : x1;
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t majorLimit = xMajor ? w : h;
    const std::int64_t minorLimit = xMajor ? h : w;
    const std::int64_t aMajor = dMajor < 0 ? -dMajor : dMajor;
    const std::int64_t aMinor = dMinor < 0 ? -dMinor : dMinor;
    const int sMajor = dMajor < 0 ? -1 : 1;
    const int sMinor = dMinor < 0 ? -1 : 1;

    std::int64_t first = 0;
    std::int64_t last = aMajor;  // exclusive: the end point is not drawn
    if (sMajor > 0) {
        first = std::max<std::int64_t>(first, -major0);
        last = std::min<std::int64_t>(last, majorLimit - major0);
    } else {
        first = std::max<std::int64_t>(first, major0 - majorLimit + 1);
        last = std::min<std::int64_t>(last, major0 + 1);
    }
    if (first >= last) return;

    // The product that sets the error term up outgrows 64 bits when both ends lie billions of
    // pixels away; the steps themselves stay small.
    const std::int64_t den = 2 * aMajor;
    const __int128 num = __int128{2} * first * aMinor + aMajor;
    std::int64_t offset = static_cast<std::int64_t>(num / den);
    std::int64_t err = static_cast<std::int64_t>(num % den);
    const QRgb q = ToQRgb(c);
    for (std::int64_t i = first; i < last; ++i) {
        const std::int64_t major = major0 + sMajor * i;
        const std::int64_t minor = minor0 + sMinor * offset;
        if (minor >= 0 && minor < minorLimit) {
            const int x = static_cast<int>(xMajor ? major : minor);
            const int y = static_cast<int>(xMajor ? minor : major);
            plot(x, y, q);
        }
        err += 2 * aMinor;
        if (err >= den) {
            err -= den;
            ++offset;
        }
    }
}

void Surface::columns(int x, std::span<const Color> colours, int y1, int y2) {
    columnsOf(
        x, colours.size(), [colours](size_t i) { return ToQRgb(colours[i]); }, y1, y2);
}

void Surface::deviceColumns(int x, std::span<const QRgb> pixels, int y1, int y2) {
    columnsOf(
        x, pixels.size(), [pixels](size_t i) { return pixels[i]; }, y1, y2);
}

void Surface::rows(int y, std::span<const Color> colours, int x1, int x2) {
    rowsOf(
        y, colours.size(), [colours](size_t i) { return ToQRgb(colours[i]); }, x1, x2);
}

void Surface::deviceRows(int y, std::span<const QRgb> pixels, int x1, int x2) {
    rowsOf(
        y, pixels.size(), [pixels](size_t i) { return pixels[i]; }, x1, x2);
}

template <class PixelOf>
void Surface::columnsOf(int x, size_t count, PixelOf pixelOf, int y1, int y2) {
    if (count == 0) return;
    curX_ = x + static_cast<int>(count) - 1;
    curY_ = y2;
    if (y1 == y2) return;
    const std::int64_t top = std::max<std::int64_t>(y1 < y2 ? y1 : std::int64_t{y2} + 1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(y1 < y2 ? y2 : std::int64_t{y1} + 1, height_);
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + std::int64_t(count), width_);
    if (top >= bottom || left >= right) return;
    // One device row of the columns, copied to every row they cover; the few columns of a
    // face's edge are put together on the stack.
    const auto length = size_t((right - left) * scale_);
    QRgb small[128];
    std::vector<QRgb> large;
    QRgb* row = small;
    if (length > std::size(small)) {
        large.resize(length);
        row = large.data();
    }
    for (std::int64_t i = left; i < right; ++i)
        std::fill_n(row + (i - left) * scale_, scale_, pixelOf(size_t(i - x)));
    for (std::int64_t y = top * scale_; y < bottom * scale_; ++y)
        std::copy(row, row + length, deviceRow(static_cast<int>(y)) + left * scale_);
}

template <class PixelOf>
void Surface::rowsOf(int y, size_t count, PixelOf pixelOf, int x1, int x2) {
    if (count == 0) return;
    curX_ = x2;
    curY_ = y + static_cast<int>(count) - 1;
    if (x1 == x2) return;
    const std::int64_t left = std::max<std::int64_t>(x1 < x2 ? x1 : std::int64_t{x2} + 1, 0);
    const std::int64_t right = std::min<std::int64_t>(x1 < x2 ? x2 : std::int64_t{x1} + 1, width_);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + std::int64_t(count), height_);
    if (left >= right || top >= bottom) return;
    if (scale_ == 1) {
        // Most of a face's gradients are a pixel wide, where the fill's own set-up would cost
        // more than the pixel.
        QRgb* line = deviceRow(static_cast<int>(top)) + left;
        const auto width = static_cast<qsizetype>(right - left);
        for (std::int64_t row = top; row < bottom; ++row, line += rows_.stride) {
            const QRgb q = pixelOf(size_t(row - y));
            if (width == 1) {
                *line = q;
            } else {
                std::fill(line, line + width, q);
            }
        }
        return;
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        const QRgb q = pixelOf(size_t(row - y));
        for (int sub = 0; sub < scale_; ++sub) {
            QRgb* line = deviceRow(static_cast<int>(row) * scale_ + sub);
            std::fill(line + left * scale_, line + right * scale_, q);
        }
    }
}

void Surface::moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
}

void Surface::lineTo(int x, int y, Color c) {
    line(curX_, curY_, x, y, c);
}

void Surface::fillRect(const Rect& r, const Brush& b) {
    const Rect c = ClipTo(r, width_, height_);
    if (c.isEmpty()) return;

    if (b.kind == Brush::Kind::Pattern) {
        if (!b.pattern || b.pattern->isNull() || b.pattern->width() <= 0 || b.pattern->height() <= 0) return;
        const QImage pattern = b.pattern->format() == QImage::Format_RGB32
                                   ? *b.pattern
                                   : b.pattern->convertToFormat(QImage::Format_RGB32);
        const int pw = pattern.width();
        const int ph = pattern.height();
        for (int y = c.top; y < c.bottom; ++y) {
            const QRgb* src = Row(pattern, y % ph);
            for (int sub = 0; sub < scale_; ++sub) {
                QRgb* row = deviceRow(y * scale_ + sub);
                int px = c.left % pw;
                for (int x = c.left; x < c.right; ++x) {
                    std::fill_n(row + x * scale_, scale_, src[px] | 0xFF000000u);
                    if (++px == pw) px = 0;
                }
            }
        }
        return;
    }

    if (b.kind == Brush::Kind::Hatch && b.hatch >= hatch_style::kHorizontal &&
        b.hatch <= hatch_style::kDiagonalCross) {
        const QRgb ink = ToQRgb(b.color);
        const QRgb gap = ToQRgb(bkColor_);
        const bool opaque = bkMode_ != bk_mode::kTransparent;
        const auto& masks = kHatchMasks[static_cast<std::size_t>(b.hatch)];
        for (int y = c.top; y < c.bottom; ++y) {
            // The row's eight colours, worked out once and repeated along it.
            const unsigned mask = masks[static_cast<std::size_t>(y & 7)];
            QRgb colours[8];
            bool drawn[8];
            for (unsigned k = 0; k < 8; ++k) {
                const bool line = (mask >> k) & 1u;
                colours[k] = line ? ink : gap;
                drawn[k] = line || opaque;
            }
            for (int sub = 0; sub < scale_; ++sub) {
                QRgb* row = deviceRow(y * scale_ + sub);
                if (scale_ == 1 && opaque) {
                    // The first eight, then the row so far copied after itself until full.
                    QRgb* dst = row + c.left;
                    const int n = c.right - c.left;
                    for (int i = 0; i < std::min(n, 8); ++i) dst[i] = colours[(c.left + i) & 7];
                    for (int done = 8; done < n; done *= 2)
                        std::memcpy(dst + done, dst, size_t(std::min(done, n - done)) * sizeof(QRgb));
                    continue;
                }
                // Otherwise one pass for each of the eight places that is drawn at all.
                for (int k = 0; k < 8; ++k) {
                    if (!drawn[k]) continue;
                    for (int x = c.left + ((k - c.left) & 7); x < c.right; x += 8) {
                        if (scale_ == 1) {
                            row[x] = colours[k];
                        } else {
                            std::fill_n(row + x * scale_, scale_, colours[k]);
                        }
                    }
                }
            }
        }
        return;
    }

    for (int y = c.top; y < c.bottom; ++y) fillSpan(c.left, c.right, y, b.color);
}

void Surface::frameRect(const Rect& r, const Brush& b) {
    if (ClipTo(r, width_, height_).isEmpty()) return;
    fillRect({r.left, r.top, r.right, r.top + 1}, b);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, b);
    fillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
    fillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
}

void Surface::drawEdge(const Rect& r, int edge, int flags) {
    if (ClipTo(r, width_, height_).isEmpty()) return;

    struct Ring {
        int topLeft;
        int bottomRight;
    };
    // A ring whose raised and sunken bits are both set is drawn raised.
    Ring rings[2];
    int count = 0;
    if (edge & edge_kind::kRaisedOuter) {
        rings[count++] = {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    } else if (edge & edge_kind::kSunkenOuter) {
        rings[count++] = {COLOR_3DSHADOW, COLOR_3DHILIGHT};
    }
    if (edge & edge_kind::kRaisedInner) {
        rings[count++] = {COLOR_3DHILIGHT, COLOR_3DSHADOW};
    } else if (edge & edge_kind::kSunkenInner) {
        rings[count++] = {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }

    // Top and left go first and the right and bottom sides run their full length over them, so
    // the two far corners (top right, bottom left) take the bottom-right colour.
    Rect ring = r;
    for (int i = 0; i < count && !ring.isEmpty(); ++i) {
        const Brush light = Brush::Solid(SysColor(rings[i].topLeft));
        const Brush dark = Brush::Solid(SysColor(rings[i].bottomRight));
        if (flags & edge_side::kTop) fillRect({ring.left, ring.top, ring.right, ring.top + 1}, light);
        if (flags & edge_side::kLeft) fillRect({ring.left, ring.top, ring.left + 1, ring.bottom}, light);
        if (flags & edge_side::kRight) fillRect({ring.right - 1, ring.top, ring.right, ring.bottom}, dark);
        if (flags & edge_side::kBottom) fillRect({ring.left, ring.bottom - 1, ring.right, ring.bottom}, dark);
        // The next ring moves inwards only on the sides this one occupied.
        if (flags & edge_side::kLeft) ++ring.left;
        if (flags & edge_side::kTop) ++ring.top;
        if (flags & edge_side::kRight) --ring.right;
        if (flags & edge_side::kBottom) --ring.bottom;
    }
}

void Surface::bitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    // Source and destination both clip the block; a cut on one side shifts the other with it.
    const auto clipAxis = [](int& s, int& d, int& n, int sLimit, int dLimit) {
        if (s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        if (d < 0) {
            s -= d;
            n += d;
            d = 0;
        }
        n = std::min({n, sLimit - s, dLimit - d});
    };
    clipAxis(sx, dx, w, src.width(), width());
    clipAxis(sy, dy, h, src.height(), height());
    if (w <= 0 || h <= 0) return;

    if (src.scale_ != scale_) {
        // Surfaces of two screens: each logical pixel takes the colour of the source's.
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) plot(dx + col, dy + row, ToQRgb(src.pixel(sx + col, sy + row)));
        }
        return;
    }
    // From here on in device pixels.
    const int n = scale_;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(n) * sizeof(QRgb);
    if (&src == this) {
        // Copying within one image: walk the rows away from the overlap so no source row is
        // overwritten before it is read.
        const bool upwards = dy > sy;
        for (int i = 0; i < h * n; ++i) {
            const int row = upwards ? h * n - 1 - i : i;
            QRgb* base = deviceRow(dy * n + row);
            std::memmove(base + dx * n, deviceRow(sy * n + row) + sx * n, rowBytes);
        }
        return;
    }
    const QImage source = src.image_.format() == QImage::Format_RGB32
                              ? src.image_
                              : src.image_.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < h * n; ++row) {
        std::memcpy(deviceRow(dy * n + row) + dx * n, Row(source, sy * n + row) + sx * n, rowBytes);
    }
}

void Surface::patBlt(int x, int y, int w, int h, const Brush& b) {
    fillRect(Rect::FromSize(x, y, w, h), b);
}

QSize Surface::measureText(const QString& text) const {
    return QFontMetrics(font_).size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
}

int Surface::drawText(const QString& text, const Rect& r, unsigned flags) {
    if (r.isEmpty()) return 0;
    const QRect box(r.left, r.top, r.width(), r.height());
    const int qflags = QtTextFlags(flags);
    if (ClipTo(r, width_, height_).isEmpty())
        return QFontMetrics(font_).boundingRect(box, qflags, text).height();

    QPainter painter(&image_);
    painter.setClipRect(box);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(ToQRgb(textColor_)));
    painter.setBackgroundMode(Qt::TransparentMode);
    QRect bounds;
    if (bkMode_ == bk_mode::kOpaque) {
        bounds = painter.boundingRect(box, qflags, text);
        painter.fillRect(bounds, QColor::fromRgb(ToQRgb(bkColor_)));
    }
    // Laying text out is the dearest step of a paint. A caption over a transparent background
    // that lies wholly on the surface is laid out once and its glyphs kept; otherwise the
    // drawing reports the box it covered.
    if (bkMode_ != bk_mode::kOpaque && ClipTo(r, width_, height_) == r) {
        if (const TextRuns* runs = CheckedTextRuns(painter, scale_, box, qflags, text)) {
            DrawTextRuns(painter, box.topLeft(), *runs);
            painter.end();
            rows_.forget();
            const QRgb ink = QColor::fromRgb(ToQRgb(textColor_)).rgb();
            for (const QPoint& p : runs->inked)
                deviceRow(r.top * scale_ + p.y())[r.left * scale_ + p.x()] = ink;
            return runs->boundsHeight;
        }
    }
    painter.drawText(box, qflags, text, bkMode_ == bk_mode::kOpaque ? nullptr : &bounds);
    painter.end();
    rows_.forget();
    return bounds.height();
}

// ---------------------------------------------------------------------------------------------
// Pictures

void Surface::paintPicture(const Picture& picture, int x, int y, int w, int h) {
    if (picture.handle() == 0 || w <= 0 || h <= 0) return;
    const QImage src = picture.image().convertToFormat(QImage::Format_ARGB32);
    const qint64 sw = src.width();
    const qint64 sh = src.height();
    // A picture is drawn at the device resolution, so a detailed one shows its detail on a
    // dense screen. Only the portion of the destination that lies on the surface is visited,
    // so a huge scale costs no more than the surface itself.
    const qint64 n = scale_;
    const qint64 left = qint64{x} * n;
    const qint64 top = qint64{y} * n;
    const qint64 dw = qint64{w} * n;
    const qint64 dh = qint64{h} * n;
    const int fromX = static_cast<int>(std::max<qint64>(left, 0));
    const int toX = static_cast<int>(std::min<qint64>(left + dw, image_.width()));
    const int fromY = static_cast<int>(std::max<qint64>(top, 0));
    const int toY = static_cast<int>(std::min<qint64>(top + dh, image_.height()));
    for (int dy = fromY; dy < toY; ++dy) {
        // Nearest neighbour: each destination pixel takes the source pixel under its centre.
        const int sy = static_cast<int>((2 * (dy - top) + 1) * sh / (2 * dh));
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        QRgb* dst = deviceRow(dy);
        for (int dx = fromX; dx < toX; ++dx) {
            const int sx = static_cast<int>((2 * (dx - left) + 1) * sw / (2 * dw));
            const QRgb p = row[sx];
            const int a = qAlpha(p);
            if (a == 0) continue;
            if (a == 255) {
                dst[dx] = p;
                continue;
            }
            const QRgb under = dst[dx];
            const auto blend = [a](int over, int base) { return (over * a + base * (255 - a) + 127) / 255; };
            dst[dx] = qRgb(blend(qRed(p), qRed(under)), blend(qGreen(p), qGreen(under)),
                           blend(qBlue(p), qBlue(under)));
        }
    }
}

}  // namespace vl
