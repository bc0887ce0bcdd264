#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <span>

#include "color.h"

namespace vl {

class Picture;

// (left, top, right, bottom): covers left <= x < right and top <= y < bottom. A rectangle whose
// right is left of its left (or bottom above its top) covers nothing; it is never normalised.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Hatch styles of a hatch brush: 8 x 8 patterns aligned to the surface's origin.
namespace hatch_style {
inline constexpr int kHorizontal = 0;
inline constexpr int kVertical = 1;
inline constexpr int kForwardDiagonal = 2;
inline constexpr int kBackwardDiagonal = 3;
inline constexpr int kCross = 4;
inline constexpr int kDiagonalCross = 5;
}  // namespace hatch_style

// A brush is a plain value: nothing to create, select or release.
struct Brush {
    enum class Kind { Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    Color color = 0;                       // solid and hatch colour (explicit)
    int hatch = hatch_style::kHorizontal;  // hatch style; a value outside 0 to 5 paints as a solid brush
    const QImage* pattern = nullptr;       // pattern brushes tile this image from the surface origin

    static Brush Solid(Color c) { return {Kind::Solid, c, 0, nullptr}; }
    static Brush Hatch(int style, Color c) { return {Kind::Hatch, c, style, nullptr}; }
    static Brush Pattern(const QImage& image) { return {Kind::Pattern, 0, 0, &image}; }
};

// The kinds of edge drawEdge draws: single rings, and the double edges made of two of them.
namespace edge_kind {
inline constexpr int kRaisedOuter = 0x1;
inline constexpr int kSunkenOuter = 0x2;
inline constexpr int kRaisedInner = 0x4;
inline constexpr int kSunkenInner = 0x8;
inline constexpr int kRaised = kRaisedOuter | kRaisedInner;  // 5
inline constexpr int kSunken = kSunkenOuter | kSunkenInner;  // 10
inline constexpr int kEtched = kSunkenOuter | kRaisedInner;  // 6
inline constexpr int kBump = kRaisedOuter | kSunkenInner;    // 9
}  // namespace edge_kind

// The sides drawEdge draws; kRect is all four.
namespace edge_side {
inline constexpr int kLeft = 0x1;
inline constexpr int kTop = 0x2;
inline constexpr int kRight = 0x4;
inline constexpr int kBottom = 0x8;
inline constexpr int kRect = kLeft | kTop | kRight | kBottom;
}  // namespace edge_side

// Text-drawing flags; left and top alignment are 0.
namespace text_format {
inline constexpr unsigned kLeft = 0x00;
inline constexpr unsigned kTop = 0x00;
inline constexpr unsigned kCenter = 0x01;
inline constexpr unsigned kRight = 0x02;
inline constexpr unsigned kVCenter = 0x04;
inline constexpr unsigned kBottom = 0x08;
inline constexpr unsigned kWordBreak = 0x10;
inline constexpr unsigned kSingleLine = 0x20;
}  // namespace text_format

// The flags QPainter::drawText takes for a text format.
int QtTextFlags(unsigned flags);

// Whether text and hatch lines leave the background between them as it is or fill it with the
// background colour.
namespace bk_mode {
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;
}  // namespace bk_mode

// The device-context operations the controls draw with, over a QImage (Format_RGB32).
// Every operation clips to the surface; nothing outside it needs to think about bounds.
//
// Callers speak logical pixels only. On a screen of device pixel ratio N the image holds N x N
// device pixels for each logical one: whatever the drawing rules put into a logical pixel fills
// its whole block, so pixel art stays exact and sharp, while text, pictures and the theme are
// drawn at the full device resolution.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Color fill = 0, int scale = 1);

    // Logical size.
    int width() const { return width_; }
    int height() const { return height_; }
    // Device pixels per logical pixel, each way.
    int scale() const { return scale_; }
    // The device image; its device pixel ratio is the scale.
    const QImage& image() const {
        rows_.forget();
        return image_;
    }
    QImage& image() {
        rows_.forget();
        return image_;
    }

    // New size; the old pixels are dropped and the surface is cleared to `fill`.
    void resize(int width, int height, Color fill = 0);
    // New scale (clamped to 1 or more); the pixels are dropped and the surface cleared to `fill`.
    void setScale(int scale, Color fill = 0);
    // The whole number of device pixels per logical one that draws best on a screen of ratio
    // `ratio`: fractional ratios round up, and the window scales the sharper picture down.
    static int ScaleForRatio(double ratio);
    // Fills the whole surface with `c`.
    void clear(Color c);

    void setPixel(int x, int y, Color c);
    // colours[i] at (x + i, y) as setPixel puts it, except where it is `skip`: a row of a picture
    // with holes, clipped once rather than pixel by pixel.
    void setPixels(int x, int y, std::span<const Color> colours, Color skip);
    // kInvalidColor outside the surface. Reads the top-left device pixel of the logical one.
    Color pixel(int x, int y) const;

    // A solid 1-pixel line: the first point is drawn, the last is not, in every direction;
    // slanted lines follow Bresenham. Leaves the current position at (x2, y2).
    void line(int x1, int y1, int x2, int y2, Color c);
    // Vertical lines from (x + i, y1) to (x + i, y2), drawn as line() draws them, column x + i in
    // colours[i]; leaves the current position where the last of them left it. Written row by row.
    void columns(int x, std::span<const Color> colours, int y1, int y2);
    // Horizontal lines from (x1, y + i) to (x2, y + i), drawn as line() draws them, row y + i in
    // colours[i]; leaves the current position where the last of them left it.
    void rows(int y, std::span<const Color> colours, int x1, int x2);
    // As columns() and rows(), with the colours already as the image holds them (ToQRgb): a
    // gradient works its shades out straight in that order.
    void deviceColumns(int x, std::span<const QRgb> pixels, int y1, int y2);
    void deviceRows(int y, std::span<const QRgb> pixels, int x1, int x2);
    void moveTo(int x, int y);
    void lineTo(int x, int y, Color c);
    int currentX() const { return curX_; }
    int currentY() const { return curY_; }

    // left <= x < right, top <= y < bottom.
    void fillRect(const Rect& r, const Brush& b);
    // The 1-pixel border on the rectangle's inner edge.
    void frameRect(const Rect& r, const Brush& b);
    // DrawEdge: rings from the boundary inwards in the system 3-D colours, interior untouched.
    void drawEdge(const Rect& r, int edge, int flags);

    // Plain copy of src's (sx, sy, w, h) to (dx, dy).
    void bitBlt(int dx, int dy, int w, int h, const Surface& src, int sx, int sy);
    // Draws `picture` scaled to (x, y, w, h), nearest neighbour, blending partly transparent
    // pixels over what is there; an empty picture or size draws nothing.
    void paintPicture(const Picture& picture, int x, int y, int w, int h);
    // Fills (x, y, w, h) with the brush (pattern copy).
    void patBlt(int x, int y, int w, int h, const Brush& b);

    void setFont(const QFont& f) { font_ = f; }
    const QFont& font() const { return font_; }
    void setTextColor(Color c) { textColor_ = c; }
    Color textColor() const { return textColor_; }
    // The background colour behind hatch lines and opaque text.
    void setBkColor(Color c) { bkColor_ = c; }
    Color bkColor() const { return bkColor_; }
    void setBkMode(int mode) { bkMode_ = mode; }
    int bkMode() const { return bkMode_; }

    // Width and height of one line of text in the selected font (ampersands count as drawn).
    QSize measureText(const QString& text) const;
    // Draws text into r with the text_format flags, clipped to r, in the text colour; an ampersand
    // underlines the next character and is not shown, a doubled one shows one ampersand.
    // Returns the height of the drawn text.
    int drawText(const QString& text, const Rect& r, unsigned flags);

private:
    void fillSpan(int x1, int x2, int y, Color c);  // x1 <= x < x2, already clipped
    template <class PixelOf>
    void columnsOf(int x, size_t count, PixelOf pixelOf, int y1, int y2);
    template <class PixelOf>
    void rowsOf(int y, size_t count, PixelOf pixelOf, int x1, int x2);
    void plot(int x, int y, QRgb q);  // one logical pixel, already clipped
    // Where device row y starts. The image is made this surface's own at the first write after
    // it was handed out, as a copy taken meanwhile must not change with the surface; until then
    // every write goes straight to the rows.
    QRgb* deviceRow(int y) {
        if (!rows_.first) {
            rows_.first = reinterpret_cast<QRgb*>(image_.bits());
            rows_.stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
        }
        return rows_.first + qsizetype(y) * rows_.stride;
    }

    // Where the image's rows are while the surface alone holds them. A copy of the surface
    // shares its image, so both fetch their rows afresh: the next write makes each its own.
    struct Rows {
        mutable QRgb* first = nullptr;
        qsizetype stride = 0;
        Rows() = default;
        Rows(const Rows& o) { o.forget(); }
        Rows& operator=(const Rows& o) {
            forget();
            o.forget();
            return *this;
        }
        void forget() const { first = nullptr; }
    };

    QImage image_;
    mutable Rows rows_;
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    QFont font_;
    Color textColor_ = 0;
    Color bkColor_ = 0xFFFFFF;
    int bkMode_ = bk_mode::kOpaque;
    int curX_ = 0;
    int curY_ = 0;
};

}  // namespace vl
