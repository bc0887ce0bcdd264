/*
 * Exercises Surface, the drawing target, by painting small shapes on a freshly filled surface and
 * comparing the result pixel by pixel with listed or separately computed expectations. Many checks
 * go through a helper that collects the pixels differing from the background, so stray painting
 * fails a test just as missing painting does. Tables of cases drive most groups, and the trace
 * message names the row that failed. The text tests take their reference from QPainter and
 * QFontMetrics, run with the same font and colours. The edge tests depend on system colours shared
 * beyond a single surface, so the test that changes one puts the reference set back.
 */
#include "surface.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "syscolors.h"
#include "text_runs.h"

namespace vl {
namespace {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// Painted pixels are recognised by being unequal to this colour, so a test that draws with it
// would see nothing. Its three channels differ, which lets a swapped channel show.
constexpr Color kBg = 0x123456;
constexpr Color kInk = 0x00C000;
// Background colour for hatch gaps and text boxes. It must differ from both kBg and kInk, so that
// a filled gap, a line and an untouched pixel can be told apart.
constexpr Color kGap = 0x9090F0;

// Every pixel of the surface whose colour is not `bg`.
Pixels Painted(const Surface& s, Color bg = kBg) {
    // An ordered set makes the comparison independent of the order of painting, and a failed check
    // prints the coordinates in a stable order.
    Pixels out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) != bg) out.insert({x, y});
        }
    }
    return out;
}

// Pixels of (l, t, r, b) that lie on a w x h surface.
Pixels Block(int l, int t, int r, int b, int w, int h) {
    Pixels out;
    // Clamping replaces a per-pixel test: (-3, -2, 2, 3) on 10 x 8 gives x 0 to 1 and y 0 to 2,
    // six pixels. An empty or inverted rectangle never enters the loops and yields the empty set.
    for (int y = std::max(t, 0); y < std::min(b, h); ++y) {
        for (int x = std::max(l, 0); x < std::min(r, w); ++x) out.insert({x, y});
    }
    return out;
}

// The set comparison catches pixels too many or too few, the loop catches a wrong colour. The
// surface must have been filled with kBg and c must be another colour.
void ExpectOnly(const Surface& s, const Pixels& expected, Color c) {
    EXPECT_EQ(Painted(s), expected);
    for (auto [x, y] : expected) EXPECT_EQ(s.pixel(x, y), c) << x << "," << y;
}

// --- pixels ------------------------------------------------------------------------------

TEST(SurfacePixels, SetAndGetInsideAndOutside) {
    Surface s(4, 3, kBg);
    s.setPixel(0, 0, 0x010203);
    s.setPixel(3, 2, 0xFFFFFF);
    // One step past each side, then a point far away. (4, 0) and (0, 3) show that width and height
    // themselves are already outside.
    for (auto [x, y] : std::vector<Pixel>{{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-100, 100}}) {
        s.setPixel(x, y, kInk);
        EXPECT_EQ(s.pixel(x, y), kInvalidColor) << x << "," << y;
    }
    EXPECT_EQ(s.pixel(0, 0), 0x010203u);
    EXPECT_EQ(s.pixel(3, 2), 0xFFFFFFu);
    // The ignored writes must not have landed elsewhere either: in a buffer four pixels wide, an
    // unchecked write to (4, 0) would appear at (0, 1).
    EXPECT_EQ(Painted(s), (Pixels{{0, 0}, {3, 2}}));
    EXPECT_EQ(s.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(s.image().pixel(0, 0), 0xFF030201u);  // 0x00BBGGRR reaches Qt as 0xAARRGGBB

    // The new size is narrower but taller than the old one, so pixels surviving from the old
    // contents would show against the new fill colour.
    s.resize(2, 5, 0xABCDEF);
    EXPECT_EQ(s.width(), 2);
    EXPECT_EQ(s.height(), 5);
    EXPECT_EQ(Painted(s, 0xABCDEF), Pixels{});
}

// A row of a picture: its holes keep what lay beneath, and whatever part of it runs off the
// surface is dropped, at any scale.
TEST(SurfacePixels, ARowWithHolesIsClippedToTheSurface) {
    // The top byte is set, which none of the colours in the row has, so the marker cannot be
    // mistaken for a pixel to draw.
    constexpr Color kHole = 0xFF000000;
    const std::vector<Color> row = {0x000001, kHole, 0x000003, 0x000004, kHole, 0x000006};
    struct Case {
        const char* name;
        int x, y;
        std::map<int, Color> expected;  // x -> colour, on row y
    };
    // With x = -2 the first two entries fall off, entry 2 lands on x 0, entry 3 on x 1, the hole
    // leaves x 2 alone and entry 5 lands on x 3. The smallest int is there because negating it, to
    // find how many entries to skip, would overflow.
    const Case cases[] = {
        {"inside", 1, 1, {{1, 0x000001}, {3, 0x000003}, {4, 0x000004}, {6, 0x000006}}},
        {"off the left", -2, 0, {{0, 0x000003}, {1, 0x000004}, {3, 0x000006}}},
        {"off the right", 4, 2, {{4, 0x000001}, {6, 0x000003}}},
        {"above", 0, -1, {}},
        {"below", 0, 3, {}},
        {"far off both sides", std::numeric_limits<int>::min(), 1, {}},
    };
    for (int scale : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            Surface s(7, 3, kBg);
            // Coordinates stay in unscaled pixels after this call, so the same expectations serve
            // both scales.
            s.setScale(scale, kBg);
            s.setPixels(c.x, c.y, row, kHole);
            Pixels expected;
            for (const auto& [x, colour] : c.expected) {
                expected.insert({x, c.y});
                EXPECT_EQ(s.pixel(x, c.y), colour) << x;
                // At scale 2 the pixel (x, y) covers image columns 2x and 2x + 1 and the matching
                // two rows. Comparing the block's last corner with its first shows that the whole
                // pixel was enlarged; the mask leaves out the alpha byte.
                EXPECT_EQ(s.image().pixel(x * scale + scale - 1, c.y * scale + scale - 1) & 0xFFFFFF,
                          s.image().pixel(x * scale, c.y * scale) & 0xFFFFFF);
            }
            // Holes are checked here: a hole that was painted would add its position to the set.
            EXPECT_EQ(Painted(s), expected);
        }
    }
}

// --- lines -------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    // For the shallow line from (0, 0) to (5, 2), y is 0.4 x rounded: 0, 0.4, 0.8, 1.2 and 1.6
    // give 0, 0, 1, 1 and 2, and the pixel at x 5 is left out as the end.
    Pixels expected;  // on a 10 x 8 surface
};

// Straight lines keep the start and drop the end whichever way they run; slanted ones step along
// the longer axis and take the pixel nearest the ideal line (no case here sits on an exact half).
const LineCase kLines[] = {
    {"rightwards", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    {"leftwards", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
    {"downwards", 4, 1, 4, 5, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
    {"upwards", 4, 5, 4, 1, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
    {"one pixel right", 5, 5, 6, 5, {{5, 5}}},
    {"one pixel up", 5, 5, 5, 4, {{5, 5}}},
    {"zero length", 5, 5, 5, 5, {}},
    {"diagonal up-right", 6, 7, 10, 3, {{6, 7}, {7, 6}, {8, 5}, {9, 4}}},
    {"diagonal down-left", 9, 0, 5, 4, {{9, 0}, {8, 1}, {7, 2}, {6, 3}}},
    {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"shallow reversed", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
    {"steep", 1, 0, 3, 5, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}}},
    {"steep reversed", 3, 5, 1, 0, {{3, 5}, {3, 4}, {2, 3}, {2, 2}, {1, 1}}},
    {"clipped left end", -3, 2, 4, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    {"clipped right start", 12, 2, 5, 2, {{6, 2}, {7, 2}, {8, 2}, {9, 2}}},
    {"clipped top start", 1, -5, 1, 2, {{1, 0}, {1, 1}}},
    {"outside", 0, -1, 9, -1, {}},
    // (-3, -1) to (7, 3): y = round(0.4 i); the stretch on the surface must keep the same steps.
    {"slanted clipped", -3, -1, 7, 3, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
    {"slanted clipped reversed",
     7,
     3,
     -3,
     -1,
     {{7, 3}, {6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}},
    // The step from y 0 to y 1 falls between x -1 and x 0, far from both end points.
    {"far end points",
     -1000001,
     0,
     1000000,
     1,
     {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
    // From corner to corner of the coordinate range, y = x - 3 near the surface.
    {"extreme end points",
     std::numeric_limits<int>::min(),
     std::numeric_limits<int>::min(),
     std::numeric_limits<int>::max(),
     std::numeric_limits<int>::max() - 5,
     {{3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}}},
};

// Runs the whole line table on a new surface for each row, so that pixels of one line cannot hide
// a gap in another.
TEST(SurfaceLine, EndPointExcludedInEveryDirection) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        Surface s(10, 8, kBg);
        s.line(c.x1, c.y1, c.x2, c.y2, kInk);
        ExpectOnly(s, c.expected, kInk);
        // The current position becomes the end point as given, even if that lies off the surface
        // or nothing was painted, as with the zero-length line.
        EXPECT_EQ(s.currentX(), c.x2);
        EXPECT_EQ(s.currentY(), c.y2);
    }
}

TEST(SurfaceLine, LineToContinuesFromCurrentPosition) {
    Surface s(10, 8, kBg);
    s.moveTo(1, 1);
    s.lineTo(4, 1, kInk);
    s.lineTo(4, 4, kInk);
    s.lineTo(1, 4, kInk);
    // Each segment drops its end, but the next one starts there and paints it, so the corners (4,
    // 1) and (4, 4) are filled. The last end, (1, 4), has no successor and stays empty.
    ExpectOnly(s, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}}, kInk);
    EXPECT_EQ(s.currentX(), 1);
    EXPECT_EQ(s.currentY(), 4);
}

// --- fill and frame ----------------------------------------------------------------------

struct RectCase {
    const char* name;
    Rect r;
    Pixels expected;  // on a 10 x 8 surface
};

TEST(SurfaceFill, CoversLeftTopButNotRightBottom) {
    // Right and bottom are exclusive, so (3, 3, 4, 4) is a single pixel. Inverted rectangles are
    // not put in order first: they paint nothing.
    const RectCase cases[] = {
        {"inside", {2, 1, 5, 4}, Block(2, 1, 5, 4, 10, 8)},
        {"single pixel", {3, 3, 4, 4}, {{3, 3}}},
        {"whole surface", {0, 0, 10, 8}, Block(0, 0, 10, 8, 10, 8)},
        {"zero width", {3, 1, 3, 5}, {}},
        {"right left of left", {5, 1, 2, 4}, {}},
        {"bottom above top", {2, 4, 5, 1}, {}},
        {"both inverted", {5, 4, 2, 1}, {}},
        {"negative origin", {-3, -2, 2, 3}, Block(0, 0, 2, 3, 10, 8)},
        {"past right and bottom", {8, 6, 20, 20}, Block(8, 6, 10, 8, 10, 8)},
        {"entirely left", {-5, 0, 0, 8}, {}},
        {"entirely below", {0, 8, 10, 12}, {}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(10, 8, kBg);
        s.fillRect(c.r, Brush::Solid(kInk));
        ExpectOnly(s, c.expected, kInk);

        Surface p(10, 8, kBg);
        // The same area given as origin and extent must paint the same pixels, including none at
        // all for the zero-width and inverted rows.
        p.patBlt(c.r.left, c.r.top, c.r.width(), c.r.height(), Brush::Solid(kInk));
        EXPECT_EQ(Painted(p), c.expected) << "patBlt";
    }
}

// The border of r that lies on a 10 x 8 surface: pixels of r on its first or last row or column.
Pixels Border(const Rect& r) {
    Pixels out;
    for (auto [x, y] : Block(r.left, r.top, r.right, r.bottom, 10, 8)) {
        // The sides are those of r itself, not of its visible part. A side beyond the surface
        // therefore leaves no line along the surface's edge. Border({1, 1, 6, 5}) is columns 1 and
        // 5 with rows 1 and 4, 14 pixels.
        if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) out.insert({x, y});
    }
    return out;
}

TEST(SurfaceFrame, InnerBorderOnly) {
    // In a rectangle one or two pixels thick the opposite sides meet, so the frame is the full
    // block. For (-1, -1, 4, 3) the left and top sides lie outside, which leaves column 3 and row
    // 2.
    const RectCase cases[] = {
        {"inside", {1, 1, 6, 5}, Border({1, 1, 6, 5})},
        {"one column", {2, 2, 3, 6}, Block(2, 2, 3, 6, 10, 8)},
        {"one row", {2, 2, 7, 3}, Block(2, 2, 7, 3, 10, 8)},
        {"two by two", {4, 4, 6, 6}, Block(4, 4, 6, 6, 10, 8)},
        {"whole surface", {0, 0, 10, 8}, Border({0, 0, 10, 8})},
        {"clipped top left", {-1, -1, 4, 3}, {{3, 0}, {3, 1}, {3, 2}, {0, 2}, {1, 2}, {2, 2}}},
        {"clipped bottom right", {7, 5, 12, 10}, {{7, 5}, {8, 5}, {9, 5}, {7, 6}, {7, 7}}},
        {"inverted", {6, 5, 1, 1}, {}},
        {"zero height", {1, 3, 6, 3}, {}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(10, 8, kBg);
        s.frameRect(c.r, Brush::Solid(kInk));
        ExpectOnly(s, c.expected, kInk);
    }
}

// --- hatch and pattern brushes -----------------------------------------------------------

int Mod8(int v) {
    // The remainder in C++ takes the sign of the dividend, and x - y is negative above the
    // diagonal: -3 % 8 is -3, adding 8 gives 5. Without the correction the result would not be in
    // 0 to 7.
    return ((v % 8) + 8) % 8;
}

struct HatchCase {
    const char* name;
    int style;
    // Says whether the pattern has a line at a pixel. It takes no rectangle, because the pattern
    // must not shift with the area being filled.
    std::function<bool(int, int)> isLine;  // in surface coordinates
};

// The patterns repeat every 8 pixels from the surface origin.
const HatchCase kHatches[] = {
    {"horizontal", hatch_style::kHorizontal, [](int, int y) { return Mod8(y) == 0; }},
    {"vertical", hatch_style::kVertical, [](int x, int) { return Mod8(x) == 0; }},
    {"forward diagonal \\", hatch_style::kForwardDiagonal, [](int x, int y) { return Mod8(x - y) == 0; }},
    {"backward diagonal /", hatch_style::kBackwardDiagonal, [](int x, int y) { return Mod8(x + y) == 0; }},
    {"cross", hatch_style::kCross, [](int x, int y) { return Mod8(x) == 0 || Mod8(y) == 0; }},
    {"diagonal cross", hatch_style::kDiagonalCross,
     [](int x, int y) { return Mod8(x + y) == 0 || Mod8(x - y) == 0; }},
};

TEST(SurfaceHatch, PatternsAlignedToOriginWithOpaqueOrTransparentGaps) {
    const Rect r{3, 2, 21, 19};  // not on a cell boundary, so the origin alignment shows
    for (const HatchCase& h : kHatches) {
        for (int mode : {bk_mode::kOpaque, bk_mode::kTransparent}) {
            SCOPED_TRACE(std::string(h.name) + (mode == bk_mode::kOpaque ? " opaque" : " transparent"));
            Surface s(24, 22, kBg);
            s.setBkColor(kGap);
            s.setBkMode(mode);
            s.fillRect(r, Brush::Hatch(h.style, kInk));
            for (int y = 0; y < s.height(); ++y) {
                for (int x = 0; x < s.width(); ++x) {
                    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    // Three outcomes: outside the rectangle the surface is untouched, on a line it
                    // has the brush colour, and in a gap it has the background colour in opaque
                    // mode or stays untouched in transparent mode. With the cross, (8, 5) is on a
                    // line since 8 is a multiple of 8, while (9, 5) is a gap.
                    Color want = kBg;
                    if (inside && h.isLine(x, y)) {
                        want = kInk;
                    } else if (inside && mode == bk_mode::kOpaque) {
                        want = kGap;
                    }
                    ASSERT_EQ(s.pixel(x, y), want) << x << "," << y;
                }
            }
        }
    }
}

TEST(SurfaceHatch, OrientationOfTheDiagonals) {
    // The forward diagonal falls to the right like "\": after (0, 0) comes (1, 1); the backward
    // one rises like "/": after (0, 8) comes (1, 7).
    Surface s(8, 9, kBg);
    // Transparent gaps keep kBg, so a pixel off the line can be compared with the surface's own
    // fill.
    s.setBkMode(bk_mode::kTransparent);
    // Nine rows are needed for (0, 8) to exist. 0 + 8 and 1 + 7 are multiples of 8 and so on the
    // line, 1 + 1 is not.
    s.fillRect({0, 0, 8, 9}, Brush::Hatch(hatch_style::kBackwardDiagonal, kInk));
    EXPECT_EQ(s.pixel(0, 8), kInk);
    EXPECT_EQ(s.pixel(1, 7), kInk);
    EXPECT_EQ(s.pixel(1, 1), kBg);
    // The lines of the first hatch must go before the second is drawn, because transparent gaps
    // would let them show through.
    s.clear(kBg);
    s.fillRect({0, 0, 8, 9}, Brush::Hatch(hatch_style::kForwardDiagonal, kInk));
    EXPECT_EQ(s.pixel(1, 1), kInk);
    EXPECT_EQ(s.pixel(1, 7), kBg);
}

TEST(SurfaceHatch, StyleOutsideRangePaintsSolid) {
    for (int style : {-1, 6, 100}) {
        SCOPED_TRACE(style);
        Surface s(10, 8, kBg);
        // Were the brush still treated as a hatch, its gaps would come out in this colour or stay
        // unpainted, and either one fails the check for solid ink.
        s.setBkColor(kGap);
        s.fillRect({1, 1, 9, 7}, Brush::Hatch(style, kInk));
        ExpectOnly(s, Block(1, 1, 9, 7, 10, 8), kInk);
    }
}

TEST(SurfacePattern, TilesFromSurfaceOrigin) {
    // Width and height differ and all six cells have their own colour, so swapped axes or a tile
    // starting at the wrong cell cannot go unnoticed.
    QImage pattern(3, 2, QImage::Format_RGB32);
    const Color cells[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFF00, 0x00FFFF, 0xFF00FF}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) pattern.setPixel(x, y, ToQRgb(cells[y][x]));
    }
    // The same picture in a second pixel format must tile to the same colours.
    const QImage argb = pattern.convertToFormat(QImage::Format_ARGB32);
    const Rect r{2, 1, 9, 6};
    for (const QImage* image : std::vector<const QImage*>{&pattern, &argb}) {
        for (bool viaPatBlt : {false, true}) {
            SCOPED_TRACE(viaPatBlt ? "patBlt" : "fillRect");
            Surface s(10, 8, kBg);
            if (viaPatBlt) {
                s.patBlt(r.left, r.top, r.width(), r.height(), Brush::Pattern(*image));
            } else {
                s.fillRect(r, Brush::Pattern(*image));
            }
            EXPECT_EQ(Painted(s), Block(2, 1, 9, 6, 10, 8));
            for (auto [x, y] : Block(2, 1, 9, 6, 10, 8)) {
                // The tile is anchored at the surface's origin, not at the rectangle's corner: the
                // first painted pixel, (2, 1), shows cells[1][2], not cells[0][0].
                EXPECT_EQ(s.pixel(x, y), cells[y % 2][x % 3]) << x << "," << y;
            }
        }
    }

    const QImage empty;
    Surface s(10, 8, kBg);
    // A pattern brush without a picture, be it a null image or a null pointer, paints nothing. It
    // does not fall back on the solid colour stored in the brush.
    s.fillRect(r, Brush::Pattern(empty));
    s.fillRect(r, Brush{Brush::Kind::Pattern, kInk, 0, nullptr});
    EXPECT_EQ(Painted(s), Pixels{});
}

// --- 3-D edges ---------------------------------------------------------------------------

constexpr Color k3dLight = 0xDDE3E6;
// The drawing takes its colours from the system colours, so these constants have to agree with the
// reference set that is in force while the edges are drawn.
constexpr Color k3dDkShadow = 0x404040;
constexpr Color k3dShadow = 0x808080;
constexpr Color k3dHilight = 0xFFFFFF;

// A ring has one colour for its top and left sides and another for its bottom and right sides,
// which is what gives the raised or sunken look.
struct RingColors {
    Color topLeft;
    Color bottomRight;
};

struct EdgeCase {
    const char* name;
    int edge;
    RingColors outer;                 // on the rectangle's boundary
    // Empty for the thin edges, which have a single ring; the test then demands that the pixels
    // inside that ring stay untouched.
    std::optional<RingColors> inner;  // one pixel inside it
};

// The two-ring edges combine the one-ring ones: etched (6) has the outer ring of sunken outer (2)
// and the inner ring of raised inner (4).
const EdgeCase kEdges[] = {
    {"sunken outer (2)", edge_kind::kSunkenOuter, {k3dShadow, k3dHilight}, std::nullopt},
    {"raised inner (4)", edge_kind::kRaisedInner, {k3dHilight, k3dShadow}, std::nullopt},
    {"raised (5)", edge_kind::kRaised, {k3dLight, k3dDkShadow}, RingColors{k3dHilight, k3dShadow}},
    {"etched (6)", edge_kind::kEtched, {k3dShadow, k3dHilight}, RingColors{k3dHilight, k3dShadow}},
    {"bump (9)", edge_kind::kBump, {k3dLight, k3dDkShadow}, RingColors{k3dDkShadow, k3dLight}},
    {"sunken (10)", edge_kind::kSunken, {k3dShadow, k3dHilight}, RingColors{k3dDkShadow, k3dLight}},
};

// Expected colours of one ring on r; the two far corners, where a top or left side meets a
// bottom or right side, may take either colour and are left out.
void AddRing(std::map<Pixel, Color>& want, std::set<Pixel>& free, const Rect& r, RingColors c) {
    // Rect excludes its right and bottom, so the last column and row are one less.
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    for (int x = r.left; x <= right; ++x) {
        want[{x, r.top}] = c.topLeft;
        want[{x, bottom}] = c.bottomRight;
    }
    for (int y = r.top; y <= bottom; ++y) {
        want[{r.left, y}] = c.topLeft;
        want[{right, y}] = c.bottomRight;
    }
    want[{r.left, r.top}] = c.topLeft;
    want[{right, bottom}] = c.bottomRight;
    // For the rectangle (1, 1, 13, 10) these are (12, 1) and (1, 9). The values stored for them in
    // want have no effect, since the caller skips free pixels before looking there.
    free.insert({right, r.top});
    free.insert({r.left, bottom});
}

TEST(SurfaceEdge, RingColoursFromTheOutsideIn) {
    const Rect r{1, 1, 13, 10};  // a margin of untouched pixels around it
    for (const EdgeCase& c : kEdges) {
        SCOPED_TRACE(c.name);
        Surface s(15, 12, kBg);
        s.drawEdge(r, c.edge, edge_side::kRect);

        std::map<Pixel, Color> want;
        std::set<Pixel> free;
        AddRing(want, free, r, c.outer);
        // The inner ring lies one pixel inside on all sides, here (2, 2, 12, 9), and contributes
        // two more free corners, (11, 2) and (2, 8).
        if (c.inner) AddRing(want, free, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, *c.inner);
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                if (free.count({x, y})) continue;
                const auto it = want.find({x, y});
                // A pixel without an entry must still be background, which covers both the margin
                // around the rectangle and the area enclosed by the rings.
                ASSERT_EQ(s.pixel(x, y), it == want.end() ? kBg : it->second) << x << "," << y;
            }
        }
    }
}

TEST(SurfaceEdge, FollowsSystemColoursAtDrawTime) {
    Surface s(6, 5, kBg);
    // The colour is changed after the surface was built and before the edge is drawn, so a colour
    // remembered at construction would be found out.
    PinSysColor(COLOR_3DSHADOW, 0x010101);
    s.drawEdge({0, 0, 6, 5}, edge_kind::kSunkenOuter, edge_side::kRect);
    // Restored between drawing and reading: pixels already painted must keep the pinned colour,
    // and later drawing must see the reference colours again.
    PinSysColors(ReferenceSysColors());
    EXPECT_EQ(s.pixel(2, 0), 0x010101u);
    EXPECT_EQ(s.pixel(0, 2), 0x010101u);

    // Painting over the same surface shows that the drawing looks the colours up anew and does not
    // reuse those of the previous call.
    s.drawEdge({0, 0, 6, 5}, edge_kind::kSunkenOuter, edge_side::kRect);
    EXPECT_EQ(s.pixel(2, 0), k3dShadow);
    EXPECT_EQ(s.pixel(0, 2), k3dShadow);
}

TEST(SurfaceEdge, ClippedAndEmptyRectangles) {
    // Only the bottom row and the right column of the ring lie on the surface.
    Surface s(6, 5, kBg);
    s.drawEdge({-2, -2, 4, 4}, edge_kind::kSunkenOuter, edge_side::kRect);
    ExpectOnly(s, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 0}, {3, 1}, {3, 2}}, k3dHilight);

    Surface t(6, 5, kBg);
    // An inverted rectangle, one of zero width, and one that begins at x 6, the first column
    // beyond a surface six pixels wide.
    t.drawEdge({4, 4, 1, 1}, edge_kind::kSunken, edge_side::kRect);
    t.drawEdge({1, 1, 1, 4}, edge_kind::kSunken, edge_side::kRect);
    t.drawEdge({6, 0, 9, 5}, edge_kind::kSunken, edge_side::kRect);
    EXPECT_EQ(Painted(t), Pixels{});
}

// --- block transfer ----------------------------------------------------------------------

Color SourceColor(int x, int y) {
    // Each position of the 6 x 5 source gets its own colour, so a pixel copied from the wrong
    // place is caught. The first two channels reach 110 and 90, well within a byte.
    return Rgb(10 + x * 20, 10 + y * 20, 0x77);
}

TEST(SurfaceBitBlt, CopiesTheOverlapOfSourceAndDestination) {
    Surface src(6, 5, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) src.setPixel(x, y, SourceColor(x, y));
    }
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
    };
    const Case cases[] = {
        {"inside", 2, 1, 3, 2, 1, 2},
        {"whole source", 0, 0, 6, 5, 0, 0},
        {"destination left and above", -2, -1, 4, 4, 0, 0},
        {"source left and above", 3, 3, 4, 4, -2, -1},
        {"past source right and bottom", 0, 0, 8, 8, 3, 2},
        {"past destination right and bottom", 5, 4, 6, 5, 0, 0},
        {"zero width", 1, 1, 0, 3, 0, 0},
        {"negative height", 1, 1, 3, -2, 0, 0},
        {"source entirely outside", 0, 0, 3, 3, 6, 0},
        {"destination entirely outside", 8, 0, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dst(8, 7, kBg);
        dst.bitBlt(c.dx, c.dy, c.w, c.h, src, c.sx, c.sy);
        for (int y = 0; y < dst.height(); ++y) {
            for (int x = 0; x < dst.width(); ++x) {
                // (u, v) is the offset within the copied block and (px, py) the source pixel it
                // calls for. In "source left and above", (5, 4) gives u 2, v 1 and so source (0,
                // 0).
                const int u = x - c.dx;
                const int v = y - c.dy;
                const int px = c.sx + u;
                const int py = c.sy + v;
                // A destination pixel whose source lies outside keeps what it had. Clipping on the
                // source side must not move the rest of the block towards the destination's
                // corner.
                const bool copied =
                    u >= 0 && u < c.w && v >= 0 && v < c.h && px >= 0 && px < 6 && py >= 0 && py < 5;
                ASSERT_EQ(dst.pixel(x, y), copied ? SourceColor(px, py) : kBg) << x << "," << y;
            }
        }
    }
}

TEST(SurfaceBitBlt, OverlappingCopyWithinOneSurface) {
    // Both directions are needed: copying in ascending order spoils a shift down and right,
    // copying in descending order spoils a shift up and left.
    for (int shift : {1, -1}) {
        SCOPED_TRACE(shift);
        Surface s(6, 5, 0);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) s.setPixel(x, y, SourceColor(x, y));
        }
        s.bitBlt(1 + shift, 1 + shift, 3, 3, s, 1, 1);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int u = x - 1 - shift;
                const int v = y - 1 - shift;
                const bool copied = u >= 0 && u < 3 && v >= 0 && v < 3;
                // Expected values come from the formula, not from the surface, so a source pixel
                // overwritten before it was read shows up. With shift 1, (2, 2) is both read and
                // written.
                ASSERT_EQ(s.pixel(x, y), copied ? SourceColor(1 + u, 1 + v) : SourceColor(x, y))
                    << x << "," << y;
            }
        }
    }
}

// --- text --------------------------------------------------------------------------------

// Without antialiasing every glyph pixel is exactly the text colour, which lets the tests tell
// glyphs, background boxes and the untouched surface apart.
QFont TestFont() {
    QFont f("Liberation Sans");
    // A size in pixels does not depend on the resolution of the paint device, unlike one in
    // points.
    f.setPixelSize(14);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Starts in transparent mode, so what differs from the background is glyphs alone; tests that want
// the text's box switch to opaque mode themselves.
Surface TextSurface(int w, int h) {
    Surface s(w, h, kBg);
    s.setFont(TestFont());
    s.setTextColor(kInk);
    s.setBkColor(kGap);
    s.setBkMode(bk_mode::kTransparent);
    return s;
}

Pixels Colored(const Surface& s, Color c) {
    Pixels out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) == c) out.insert({x, y});
        }
    }
    return out;
}

TEST(SurfaceText, AlignmentPlacesGlyphsInTheRightThird) {
    struct Case {
        const char* name;
        unsigned flags;
        int column;  // third of the width that holds the glyphs
        int row;     // third of the height
    };
    // Left and top apply where no flag says otherwise, and kBottom is expected to work without
    // kSingleLine.
    const Case cases[] = {
        {"left top", text_format::kLeft | text_format::kTop, 0, 0},
        {"centre top", text_format::kCenter, 1, 0},
        {"right top", text_format::kRight, 2, 0},
        {"left middle", text_format::kVCenter | text_format::kSingleLine, 0, 1},
        {"centre middle", text_format::kCenter | text_format::kVCenter | text_format::kSingleLine, 1, 1},
        {"right bottom", text_format::kRight | text_format::kBottom | text_format::kSingleLine, 2, 2},
        {"left bottom", text_format::kBottom, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Divisible by three both ways: the cells are 50 x 22 pixels, so integer division of a
        // coordinate gives its third directly.
        Surface s = TextSurface(150, 66);
        s.drawText("Hi", {0, 0, 150, 66}, c.flags);
        const Pixels ink = Painted(s);
        // Without this the loop below would pass on a surface where no text was drawn.
        ASSERT_FALSE(ink.empty());
        for (auto [x, y] : ink) {
            ASSERT_EQ(x / 50, c.column) << x << "," << y;
            ASSERT_EQ(y / 22, c.row) << x << "," << y;
            ASSERT_EQ(s.pixel(x, y), kInk);
        }
    }
}

TEST(SurfaceText, ClippedToTheRectangle) {
    for (int mode : {bk_mode::kTransparent, bk_mode::kOpaque}) {
        SCOPED_TRACE(mode);
        Surface s = TextSurface(80, 40);
        s.setBkMode(mode);
        const Rect r{10, 12, 40, 22};  // lower than one line of text and far narrower
        s.drawText("WWWWWWWWWW", r, text_format::kLeft | text_format::kSingleLine);
        const Pixels painted = Painted(s);
        // Shows that the clipped text still leaves some glyph pixels, so clipping everything away
        // does not count as success.
        EXPECT_FALSE(Colored(s, kInk).empty());
        for (auto [x, y] : painted) {
            ASSERT_TRUE(x >= r.left && x < r.right && y >= r.top && y < r.bottom) << x << "," << y;
        }
        if (mode == bk_mode::kOpaque) {
            // The line's box covers the whole small rectangle, so nothing of it stays untouched.
            EXPECT_EQ(painted, Block(r.left, r.top, r.right, r.bottom, 80, 40));
        }
    }
}

TEST(SurfaceText, OpaqueModeFillsTheTextBoxWithTheBackgroundColour) {
    Surface s = TextSurface(120, 40);
    s.setBkMode(bk_mode::kOpaque);
    const Rect r{5, 4, 115, 36};
    const int height = s.drawText("Ab", r, text_format::kLeft | text_format::kTop);
    const QSize size = s.measureText("Ab");
    // drawText returns the height of the text, not that of the rectangle, which is 32 pixels here.
    EXPECT_EQ(height, size.height());
    const Pixels box = Block(r.left, r.top, r.left + size.width(), r.top + size.height(), 120, 40);
    const Pixels ink = Colored(s, kInk);
    const Pixels gap = Colored(s, kGap);
    EXPECT_FALSE(ink.empty());
    EXPECT_FALSE(gap.empty());
    EXPECT_EQ(s.pixel(r.left, r.top), kGap);
    Pixels both = ink;
    both.insert(gap.begin(), gap.end());
    // Glyph and box pixels together account for all that was painted, so there are no blended
    // colours in between.
    EXPECT_EQ(both, Painted(s));
    for (const Pixel& p : both) EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;

    // The same text in transparent mode must hit exactly the same glyph pixels and leave out the
    // box, so the mode does not move the text.
    Surface t = TextSurface(120, 40);
    t.drawText("Ab", r, text_format::kLeft | text_format::kTop);
    EXPECT_TRUE(Colored(t, kGap).empty());
    EXPECT_EQ(Colored(t, kInk), ink);
}

TEST(SurfaceText, WordBreakWrapsAndSingleLineDoesNot) {
    const QString text = "alpha beta gamma delta";
    const int lineHeight = QFontMetrics(TestFont()).height();
    const Rect r{0, 0, 60, 100};

    Surface wrapped = TextSurface(60, 100);
    const int wrappedHeight = wrapped.drawText(text, r, text_format::kWordBreak);
    Surface single = TextSurface(60, 100);
    // kSingleLine wins over kWordBreak when both are given.
    const int singleHeight = single.drawText(text, r, text_format::kWordBreak | text_format::kSingleLine);

    EXPECT_EQ(singleHeight, lineHeight);
    EXPECT_GE(wrappedHeight, 3 * lineHeight);
    for (auto [x, y] : Painted(single)) ASSERT_LT(y, lineHeight) << x << "," << y;
    int lowest = 0;
    for (auto [x, y] : Painted(wrapped)) lowest = std::max(lowest, y);
    // Line n, counted from 0, begins at n * lineHeight, so ink at or below 2 * lineHeight belongs
    // to the third line. This shows that the wrapped lines were drawn and not just counted in the
    // height.
    EXPECT_GE(lowest, 2 * lineHeight);
}

// A caption is laid out once and its glyphs kept. Whatever the text, the surface draws exactly
// what drawText draws; and a one-line caption without an underlined letter that fits its box,
// the buttons' usual one, is drawn from kept glyphs at every size. The others may fall back on drawText: Qt
// draws the underline of a mnemonic a pixel apart at some sizes, and shapes a letter underlined inside a word
// together with its neighbours, where the kept layout cannot.
TEST(SurfaceText, CaptionsKeptBetweenPaintsDrawAsDrawTextDoes) {
    QFont bold("DejaVu Sans");
    bold.setPointSize(11);
    bold.setBold(true);
    QFont serif("DejaVu Serif");
    serif.setPixelSize(13);
    const QFont fonts[] = {TestFont(), bold, serif, QFont("Liberation Sans", 8)};
    const QString captions[] = {
        "Save", "&Save", "A && B", "Ærøskøbing", "two\nlines", "Cl&ose all", "alpha beta gamma delta"};
    const unsigned formats[] = {
        text_format::kCenter | text_format::kVCenter | text_format::kSingleLine,
        text_format::kRight | text_format::kBottom | text_format::kSingleLine,
        text_format::kCenter | text_format::kWordBreak,
        text_format::kLeft | text_format::kTop,
        text_format::kCenter | text_format::kVCenter | text_format::kWordBreak,
    };
    // Odd and even sizes make centring round differently, and the small boxes make some captions
    // overflow.
    const QSize boxes[] = {{92, 28}, {91, 27}, {60, 45}, {150, 66}, {33, 21}};
    // Counts the combinations for which a kept layout is found, out of 4 fonts, 7 captions, 5
    // formats and 5 boxes, 700 in all. Changing one of the tables changes that total, and the
    // limit at the end must follow.
    int kept = 0;
    for (const QFont& font : fonts) {
        for (const QString& caption : captions) {
            for (unsigned format : formats) {
                for (QSize box : boxes) {
                    SCOPED_TRACE((font.family() + " " + caption +
                                  QString(" %1 %2x%3").arg(format).arg(box.width()).arg(box.height()))
                                     .toStdString());
                    const Rect r{3, 2, 3 + box.width(), 2 + box.height()};
                    // Leaves a margin of three columns at each side and two rows above and below,
                    // so text painted outside its box shows up in the comparison.
                    QImage expected(box.width() + 6, box.height() + 4, QImage::Format_RGB32);
                    expected.fill(ToQRgb(kBg));
                    {
                        // The inner scope destroys the painter, which ends its work on the image
                        // before the image is compared.
                        QPainter p(&expected);
                        p.setFont(font);
                        p.setPen(QColor::fromRgb(ToQRgb(kInk)));
                        const QRect q(3, 2, box.width(), box.height());
                        // The surface clips text to its rectangle, so the reference must do so
                        // too, or overflowing captions would differ.
                        p.setClipRect(q);
                        // As the surface asks, for the box the text covered.
                        QRect covered;
                        p.drawText(q, QtTextFlags(format), caption, &covered);
                    }
                    // Twice: the first paint checks the kept glyphs, the second draws with them.
                    for (int paint = 0; paint < 2; ++paint) {
                        // A new surface for each paint means the second one can draw on nothing
                        // but what is kept outside the surface.
                        Surface s(box.width() + 6, box.height() + 4, kBg);
                        s.setFont(font);
                        s.setTextColor(kInk);
                        s.setBkMode(bk_mode::kTransparent);
                        s.drawText(caption, r, format);
                        ASSERT_EQ(s.image(), expected);
                    }
                    // Asks for the layout directly, with the box at the origin, since comparing
                    // pictures cannot tell whether kept glyphs or drawText produced them.
                    QImage image(box.width(), box.height(), QImage::Format_RGB32);
                    image.fill(ToQRgb(kBg));
                    QPainter p(&image);
                    p.setFont(font);
                    p.setPen(QColor::fromRgb(ToQRgb(kInk)));
                    const bool isKept =
                        CheckedTextRuns(p, 1, QRect(QPoint(), box), QtTextFlags(format), caption) != nullptr;
                    kept += isKept ? 1 : 0;
                    // Any caption of the table that fits must be kept, those with an ampersand
                    // included. The width is that of the caption as written, so the ampersands
                    // count although a marked letter is shown without its own.
                    if (QFontMetrics(font).horizontalAdvance(caption) <= box.width()) {
                        EXPECT_TRUE(isKept);
                    }
                }
            }
        }
    }
    EXPECT_GE(kept, 690);  // of 700: only some that overflow their box are left to drawText
}

// Pixels QPainter draws for `text` on its own, with mnemonics off, where the surface would put it.
Pixels LiteralText(const QString& text, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToQRgb(kBg));
    QPainter p(&image);
    p.setFont(TestFont());
    p.setPen(QColor::fromRgb(ToQRgb(kInk)));
    // Without the mnemonic flag QPainter draws an ampersand as an ordinary character.
    p.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.end();
    Pixels out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The image holds Qt's channel order, so the pixel is converted back before it is
            // compared with kBg.
            if (FromQRgb(image.pixel(x, y)) != kBg) out.insert({x, y});
        }
    }
    return out;
}

TEST(SurfaceText, AmpersandUnderlinesTheNextCharacter) {
    const auto draw = [](const QString& text) {
        Surface s = TextSurface(60, 30);
        s.drawText(text, {0, 0, 60, 30}, text_format::kLeft | text_format::kSingleLine);
        return Painted(s);
    };
    const Pixels plain = draw("A");
    const Pixels marked = draw("&A");
    ASSERT_FALSE(plain.empty());

    // "&A" is "A" plus an underline below it, and no ampersand glyph anywhere.
    int glyphBottom = 0;
    for (auto [x, y] : plain) glyphBottom = std::max(glyphBottom, y);
    Pixels underline;
    for (const Pixel& p : marked) {
        if (!plain.count(p)) underline.insert(p);
    }
    // The letter must stay where it was: the mark may add pixels to it but not move or remove any.
    for (const Pixel& p : plain) EXPECT_TRUE(marked.count(p)) << p.first << "," << p.second;
    ASSERT_FALSE(underline.empty());
    // What was added lies entirely below the letter. A visible ampersand or a shifted glyph would
    // add pixels higher up.
    for (auto [x, y] : underline) EXPECT_GT(y, glyphBottom) << x << "," << y;

    // A doubled ampersand shows one, not underlined.
    EXPECT_EQ(draw("&&"), LiteralText("&", 60, 30));
    EXPECT_EQ(draw("A&&B"), LiteralText("A&B", 60, 30));

    Surface s = TextSurface(60, 30);
    // Measuring must ignore the mark as drawing does, or a layout based on the measured width
    // would leave room for a character that is not shown.
    EXPECT_EQ(s.measureText("&A"), s.measureText("A"));
    EXPECT_EQ(s.measureText("A&&B"), QFontMetrics(TestFont()).size(Qt::TextSingleLine, "A&B"));
}

TEST(SurfaceText, EmptyRectangleDrawsNothing) {
    // In order: zero width, zero height, right before left, and bottom above top.
    for (Rect r : {Rect{10, 10, 10, 30}, Rect{10, 10, 50, 10}, Rect{50, 10, 10, 30}, Rect{10, 30, 50, 10}}) {
        Surface s = TextSurface(60, 40);
        // Opaque mode makes the check stricter, since a background box would show even if no glyph
        // did.
        s.setBkMode(bk_mode::kOpaque);
        EXPECT_EQ(s.drawText("Hello", r, text_format::kLeft), 0);
        EXPECT_EQ(Painted(s), Pixels{});
    }
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// The surface writes straight to its rows; a copy of it, or of its image, taken before a
// drawing keeps the pixels it had, and a drawing on the copy leaves the surface alone.
TEST(SurfaceRows, ACopyKeepsItsPixelsWhateverIsDrawnAfter) {
    const Color kBefore = 0x102030;
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Surface s(8, 6, kBefore, scale);
        s.setPixel(0, 0, kBefore);  // the rows are fetched once
        // QImage shares its data between copies until one of them is written to through the image.
        // A row address fetched before the copy bypasses that, so it must not be used for writing
        // once a copy exists.
        const Surface copy = s;
        const QImage image = s.image();
        s.setPixel(1, 1, 0xFF0000);
        s.fillRect({0, 0, 8, 2}, Brush::Hatch(hatch_style::kCross, 0x00FF00));
        const Color shades[] = {1, 2, 3};
        // The three shades go to columns 2, 3 and 4 over rows 0 to 5, which is why (3, 3) reads 2
        // further down.
        s.columns(2, shades, 0, 6);
        s.line(0, 5, 8, 5, 0x0000FF);
        EXPECT_EQ(copy.pixel(1, 1), kBefore);
        EXPECT_EQ(copy.pixel(3, 3), kBefore);
        EXPECT_EQ(copy.pixel(4, 5), kBefore);
        // Image coordinates are scaled, hence the factor. The drawing above changed (3, 3) but did
        // not touch (7, 4), so the two are equal only if the image kept its old pixels.
        EXPECT_EQ(image.pixel(scale * 3, scale * 3), image.pixel(scale * 7, scale * 4));  // both as they were
        EXPECT_EQ(s.pixel(3, 3), 2u);
        // The other direction: drawing on a copy taken after the changes must leave the surface it
        // came from alone.
        Surface other = s;
        other.setPixel(3, 3, 0xABCDEF);
        EXPECT_EQ(s.pixel(3, 3), 2u);
    }
}

}  // namespace
}  // namespace vl
