/*
 * Checks the drawing primitives pixel by pixel against paintings worked out by hand. A drawing
 * test fills a fresh small Surface with kBg, calls one primitive, collects every changed pixel
 * with Painted() and compares that map with one built from the case, mostly by Put() and
 * PutOutline(). Since whole maps are compared, a stray pixel fails just as a missing one does. The
 * colour arithmetic is checked on values alone, and the edge and system colour cases rely on the
 * pinned reference colours. The last test replaces the written-out shades with a formula and runs
 * it over many gradients.
 */
#include "controls/button/styles/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shading.h"
#include "syscolors.h"

namespace vl {
namespace {

using Pixel = std::pair<int, int>;  // (x, y)
using Painting = std::map<Pixel, Color>;

// Width and height differ, so a primitive that swaps the two axes cannot pass unnoticed.
constexpr int kW = 12;
constexpr int kH = 14;
constexpr Color kBg = 0x123456;  // a colour none of the cases draws with
constexpr Color kInk = 0x00C000;
// The extreme ints reach the places where a sum such as x + w or a span such as x2 - x1 would
// overflow.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The reference system colours test_main pins.
constexpr Color k3dLight = 0xDDE3E6;
constexpr Color kDkShadow = 0x404040;
constexpr Color kHilight = 0xFFFFFF;
constexpr Color kShadow = 0x808080;

// Every pixel whose colour is no longer the background, with its colour.
Painting Painted(const Surface& s) {
    // Keyed by position, so the order of painting does not matter and a pixel painted twice
    // appears once, in its last colour.
    Painting out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if (s.pixel(x, y) != kBg) out[{x, y}] = s.pixel(x, y);
        }
    }
    return out;
}

// Expects `c` on left <= x < right, top <= y < bottom, as far as that lies on the surface.
void Put(Painting& p, int left, int top, int right, int bottom, Color c) {
    // Clipping here lets a case state its full rectangle even when it runs off the surface. A
    // rectangle whose far edge is not beyond its near edge puts nothing.
    for (int y = std::max(top, 0); y < std::min(bottom, kH); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, kW); ++x) p[{x, y}] = c;
    }
}

// The closed boundary of the pixels left ... right by top ... bottom, all inclusive.
void PutOutline(Painting& p, int left, int top, int right, int bottom, Color c) {
    // Put() leaves out its far edges, hence the + 1 on each inclusive one. The four strips overlap
    // at the corners, which is harmless as they share one colour.
    Put(p, left, top, right + 1, top + 1, c);
    Put(p, left, bottom, right + 1, bottom + 1, c);
    Put(p, left, top, left + 1, bottom + 1, c);
    Put(p, right, top, right + 1, bottom + 1, c);
}

// --- lines -------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<Pixel> expected;
};

TEST(PrimitiveLines, FirstPointDrawnLastLeftOutInEveryDirection) {
    // Drawing a line backwards does not touch the same pixels: 2 to 10 paints columns 2 to 9,
    // while 9 to 5 paints 9 to 6, as each leaves out its own end. A line that ends where it starts
    // therefore paints nothing. Clipping drops pixels without moving the rest: -3 to 3 keeps 0, 1
    // and 2.
    const std::vector<LineCase> cases = {
        {"rightwards", 2, 1, 10, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
        {"leftwards", 9, 3, 5, 3, {{9, 3}, {8, 3}, {7, 3}, {6, 3}}},
        {"downwards", 4, 2, 4, 6, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"upwards", 6, 9, 6, 5, {{6, 9}, {6, 8}, {6, 7}, {6, 6}}},
        {"single point", 5, 5, 5, 5, {}},
        {"one step", 5, 5, 6, 5, {{5, 5}}},
        {"diagonal down right", 1, 1, 5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonal up left", 5, 5, 1, 1, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {"diagonal up right", 1, 6, 5, 2, {{1, 6}, {2, 5}, {3, 4}, {4, 3}}},
        {"diagonal down left", 5, 2, 1, 6, {{5, 2}, {4, 3}, {3, 4}, {2, 5}}},
        {"clipped at the left", -3, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {"past the right edge", 9, 13, 40, 13, {{9, 13}, {10, 13}, {11, 13}}},
    };
    using LineFn = void (*)(Surface&, int, int, int, int, Color);
    // Both functions must satisfy the same table; the trace names the one that failed.
    for (auto [fnName, fn] : {std::pair<const char*, LineFn>{"DrawLineColor", DrawLineColor},
                              std::pair<const char*, LineFn>{"DrawLineOnDC", DrawLineOnDC}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fnName) + ": " + c.name);
            Surface s(kW, kH, kBg);
            fn(s, c.x1, c.y1, c.x2, c.y2, kInk);
            Painting expected;
            for (auto [x, y] : c.expected) expected[{x, y}] = kInk;
            EXPECT_EQ(Painted(s), expected);
            // The current position becomes the requested end point, although that pixel is not
            // painted and may lie off the surface, as with x 40. A following line can continue
            // from there.
            EXPECT_EQ(s.currentX(), c.x2);
            EXPECT_EQ(s.currentY(), c.y2);
        }
    }
}

// --- fills and outlines ------------------------------------------------------------------

struct BoxCase {
    // The two functions of a case stay apart: draw calls the primitive on the surface, expect
    // builds the painting by hand and never sees the result.
    const char* name;
    std::function<void(Surface&)> draw;
    std::function<void(Painting&)> expect;
};

TEST(PrimitiveBoxes, FillsLeaveOutTheFarEdgesOutlinesIncludeThem) {
    // The same numbers mean different sizes for fills and outlines. A fill at 2, 1 of 3 by 2
    // covers columns 2 to 4 and rows 1 to 2. An outline at 1, 2 of 3 by 2 runs from column 1 to 4
    // and row 2 to 4, one more each way. So the outline of zero width is still one column wide.
    const std::vector<BoxCase> cases = {
        {"fill W-1 by H-1 leaves the last column and row",
         [](Surface& s) { FillBoxColor(s, 0, 0, kW - 1, kH - 1, kInk); },
         [](Painting& p) { Put(p, 0, 0, kW - 1, kH - 1, kInk); }},
        {"fill W by H covers everything", [](Surface& s) { FillBoxColor(s, 0, 0, kW, kH, kInk); },
         [](Painting& p) { Put(p, 0, 0, kW, kH, kInk); }},
        {"fill inside", [](Surface& s) { FillBoxColor(s, 2, 1, 3, 2, kInk); },
         [](Painting& p) { Put(p, 2, 1, 5, 3, kInk); }},
        {"fill of zero width", [](Surface& s) { FillBoxColor(s, 2, 1, 0, 4, kInk); }, [](Painting&) {}},
        {"fill of negative width is not normalised", [](Surface& s) { FillBoxColor(s, 6, 1, -3, 4, kInk); },
         [](Painting&) {}},
        {"fill clipped at the origin", [](Surface& s) { FillBoxColor(s, -2, -1, 4, 3, kInk); },
         [](Painting& p) { Put(p, 0, 0, 2, 2, kInk); }},
        {"fill whose far edge passes the int range",
         [](Surface& s) { FillBoxColor(s, 3, 2, kIntMax, 1, kInk); },
         [](Painting& p) { Put(p, 3, 2, kW, 3, kInk); }},
        {"rectangle fill",
         [](Surface& s) {
             // The rectangle form takes edges, not sizes: 1, 1, 4, 3 fills columns 1 to 3 and rows
             // 1 to 2.
             FillRectColor(s, {1, 1, 4, 3}, kInk);
         },
         [](Painting& p) { Put(p, 1, 1, 4, 3, kInk); }},
        {"reversed rectangle fills nothing",
         [](Surface& s) {
             // Left 4 lies beyond right 1, and the edges are not swapped to make a valid
             // rectangle.
             FillRectColor(s, {4, 3, 1, 1}, kInk);
         },
         [](Painting&) {}},
        {"outline W-1 by H-1 is the outermost ring",
         [](Surface& s) { FrameBoxColor(s, 0, 0, kW - 1, kH - 1, kInk); },
         [](Painting& p) { PutOutline(p, 0, 0, kW - 1, kH - 1, kInk); }},
        {"outline is w+1 by h+1", [](Surface& s) { FrameBoxColor(s, 1, 2, 3, 2, kInk); },
         [](Painting& p) { PutOutline(p, 1, 2, 4, 4, kInk); }},
        {"outline of zero width is one column h+1 high",
         [](Surface& s) { FrameBoxColor(s, 2, 1, 0, 3, kInk); },
         [](Painting& p) { Put(p, 2, 1, 3, 5, kInk); }},
        {"outline running off the surface", [](Surface& s) { FrameBoxColor(s, 3, 2, 20, 20, kInk); },
         [](Painting& p) { PutOutline(p, 3, 2, 23, 22, kInk); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(kW, kH, kBg);
        c.draw(s);
        Painting expected;
        c.expect(expected);
        EXPECT_EQ(Painted(s), expected);
    }
}

// --- 3-D edge ----------------------------------------------------------------------------

struct Ring {
    // The colour of the top and left sides; bottomRight has the other two.
    Color topLeft;
    Color bottomRight;
};

struct EdgeCase {
    int edge;
    std::vector<Ring> rings;  // from the boundary inwards
};

TEST(PrimitiveEdge, RingsInTheStandardThreeDColours) {
    // Sunken is raised turned inside out: its outer ring is the inner ring of raised with the two
    // colours swapped, and its inner ring is the outer one swapped. The single-ring kinds each use
    // one such pair of highlight and shadow.
    const std::vector<EdgeCase> cases = {
        {edge_kind::kSunkenOuter, {{kShadow, kHilight}}},
        {edge_kind::kRaisedInner, {{kHilight, kShadow}}},
        {edge_kind::kRaised, {{k3dLight, kDkShadow}, {kHilight, kShadow}}},
        {edge_kind::kSunken, {{kShadow, kHilight}, {kDkShadow, k3dLight}}},
    };
    constexpr int kRight = 8;  // the box is (0, 0, 8, 7) on a larger surface
    constexpr int kBottom = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        Surface s(kW, kH, kBg);
        DrawEdgeBox(s, 0.0f, 0.0f, static_cast<float>(kRight), static_cast<float>(kBottom), c.edge,
                    edge_side::kRect);
        // Not const, because the corners are taken out below once they have been checked.
        Painting actual = Painted(s);

        Painting expected;
        for (int k = 0; k < static_cast<int>(c.rings.size()); ++k) {
            // Each ring lies one pixel further in. In the 8 by 7 box, ring 0 runs from 0, 0 to 7,
            // 6 and ring 1 from 1, 1 to 6, 5, both ends included.
            const int l = k, t = k, r = kRight - 1 - k, b = kBottom - 1 - k;
            const Ring& ring = c.rings[static_cast<std::size_t>(k)];
            Put(expected, l, t, r + 1, t + 1, ring.topLeft);
            Put(expected, l, t, l + 1, b + 1, ring.topLeft);
            Put(expected, r, t, r + 1, b + 1, ring.bottomRight);
            Put(expected, l, b, r + 1, b + 1, ring.bottomRight);
            // The top-right and bottom-left corners may take either colour of their ring.
            for (Pixel corner : {Pixel{r, t}, Pixel{l, b}}) {
                // For a corner that was not painted, operator[] yields 0, which is none of the
                // ring colours, so the gap fails here before the entry is erased.
                const Color got = actual[corner];
                EXPECT_TRUE(got == ring.topLeft || got == ring.bottomRight)
                    << corner.first << "," << corner.second;
                expected.erase(corner);
                actual.erase(corner);
            }
        }
        EXPECT_EQ(actual, expected);
    }
}

struct EdgeRoundingCase {
    const char* name;
    float x, y, w, h;
    // False where nothing may be painted: when both sides round to the same coordinate, or when an
    // argument is not a number.
    bool draws;
    int left, top, right, bottom;  // the rectangle the reals round to
};

TEST(PrimitiveEdge, RealArgumentsRoundHalfToEvenAfterTheSums) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The far edge is rounded from the sum, not from the width. With x 1.4 and w 3.2 the sum 4.6
    // gives 5, whereas rounding each first would give 1 + 3 = 4. Halves go to the even neighbour:
    // 2.5 becomes 2 and 5.5 becomes 6. A far edge of 1e30 stops at the largest int.
    const std::vector<EdgeRoundingCase> cases = {
        {"whole numbers", 1, 2, 5, 4, true, 1, 2, 6, 6},
        {"x 0.5, w 2: round(0.5) = 0, round(2.5) = 2", 0.5f, 0, 2, 3, true, 0, 0, 2, 3},
        {"x 0.5, w 2.5: the sum 3 is not 0 + 2", 0.5f, 0, 2.5f, 3, true, 0, 0, 3, 3},
        {"halves towards even both ways", 2.5f, 1.5f, 3, 2, true, 2, 2, 6, 4},
        {"fractions summed first", 1.4f, 0.6f, 3.2f, 3.3f, true, 1, 1, 5, 4},
        {"negative half", -0.5f, -1.5f, 4, 5.5f, true, 0, -2, 4, 4},
        {"rounds to an empty rectangle", 1.5f, 1, 1, 3, false, 0, 0, 0, 0},
        {"far edge beyond the int range", 0, 0, 1e30f, 3, true, 0, 0, kIntMax, 3},
        {"not a number", nan, 0, 3, 3, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(kW, kH, kBg);
        DrawEdgeBox(s, c.x, c.y, c.w, c.h, edge_kind::kSunkenOuter, edge_side::kRect);
        // Only positions are compared here, since the colours of the rings have their own test
        // above.
        std::set<Pixel> expected;
        if (c.draws) {
            Painting ring;
            // PutOutline() takes inclusive ends, so the far edges go back by one. For the largest
            // int this also keeps its later + 1 within range.
            PutOutline(ring, c.left, c.top, c.right - 1, c.bottom - 1, kInk);
            for (const auto& [p, colour] : ring) expected.insert(p);
        }
        std::set<Pixel> touched;
        for (const auto& [p, colour] : Painted(s)) touched.insert(p);
        EXPECT_EQ(touched, expected);
    }
}

// --- colour arithmetic -------------------------------------------------------------------

struct ColourCase {
    const char* name;
    // Computed while the table is being built, so the system colours pinned at that moment are the
    // ones used.
    Color got;
    Color expected;
};

// Blending averages each channel and rounds halves to even: 4 and 5 give 4.5 and so 4. Lightening
// moves a channel towards 255 by amount / 255 of the distance left and drops the fraction: 200 by
// 32 is 200 + 55 * 32 / 255 = 206.9, so 206.
TEST(PrimitiveColours, BlendLightenShiftAndTranslate) {
    // A shift adds the same amount to each channel and clamps it to 0 to 255: 0xC0 + 80 would be
    // 272 and becomes 255, while 0x80 + 80 is 208, or 0xD0. A reference that cannot be translated
    // gives 0xFFFFFFFF.
    const std::vector<ColourCase> cases = {
        {"blend black and white: 127.5 to 128", BlendColors(0x000000, 0xFFFFFF), 0x808080},
        {"blend 1 and 2: 1.5 to 2", BlendColors(0x010101, 0x020202), 0x020202},
        {"blend 2 and 3: 2.5 to 2", BlendColors(0x020202, 0x030303), 0x020202},
        {"blend per channel", BlendColors(Rgb(1, 4, 10), Rgb(2, 5, 20)), Rgb(2, 4, 15)},
        {"lighten 0, 200, 100 by 32", LightenColor(Rgb(0, 200, 100), 32), Rgb(32, 206, 119)},
        {"lighten 200, 0, 255 by 176", LightenColor(Rgb(200, 0, 255), 176), Rgb(237, 176, 255)},
        {"lighten by 0 keeps the colour", LightenColor(0x5A3C1E, 0), 0x5A3C1E},
        {"lighten by 255 is white", LightenColor(Rgb(0, 128, 255), 255), 0xFFFFFF},
        {"shift down 48", ShiftColor(0xC08040, -48), 0x905010},
        {"shift up 80, clamped", ShiftColor(0xC08040, 80), 0xFFD090},
        {"shift white up stays white", ShiftColor(0xFFFFFF, 85), 0xFFFFFF},
        {"shift black down stays black", ShiftColor(0x000000, -48), 0x000000},
        {"shift by the largest int", ShiftColor(0x102030, kIntMax), 0xFFFFFF},
        {"shift by the smallest int", ShiftColor(0x102030, kIntMin), 0x000000},
        {"translate an explicit colour", TranslateColorRef(0x00ABCDEF), 0x00ABCDEF},
        {"translate button face", TranslateColorRef(SysColorRef(COLOR_BTNFACE)), 0xC8D0D4},
        {"translate highlight", TranslateColorRef(SysColorRef(COLOR_HIGHLIGHT)), 0x6A240A},
        {"translate a system index past the table", TranslateColorRef(SysColorRef(kSysColorCount)),
         0xFFFFFFFF},
        {"translate a reference of another kind", TranslateColorRef(0x01000000), 0xFFFFFFFF},
        {"translate -1", TranslateColorRef(0xFFFFFFFF), 0xFFFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(PrimitiveColours, TranslateReadsTheCurrentSystemColour) {
    // Pinned colours are shared by all tests in the program, so the reference set is put back as
    // soon as the changed value has been read.
    PinSysColor(COLOR_BTNFACE, 0x112233);
    const Color changed = TranslateColorRef(SysColorRef(COLOR_BTNFACE));
    PinSysColors(ReferenceSysColors());
    EXPECT_EQ(changed, 0x112233u);
    // Read again after the reset, so that a value remembered from the first call would show.
    EXPECT_EQ(TranslateColorRef(SysColorRef(COLOR_BTNFACE)), 0xC8D0D4u);
}

// --- gradients ---------------------------------------------------------------------------

// Shades along a gradient, spelled out from the rule: the step (end - start) / steps of each
// channel is kept in single precision and each shade rounds half to even.
// Red 10 to 20, green 200 to 100, blue 0 to 255 in 4 steps: steps of 2.5, -25 and 63.75.
const std::vector<Color> kRamp = {Rgb(10, 200, 0), Rgb(12, 175, 64), Rgb(15, 150, 128), Rgb(18, 125, 191),
                                  Rgb(20, 100, 255)};
// Red 0 to 1 in 10 steps: 1/10 in single precision is a little above 0.1, so row 5 comes out
// 1, where a double step would have put it at exactly 0.5 and rounded it to 0.
const std::vector<Color> kTenth = {
    0, 0, 0, 0, 0, Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(1, 0, 0)};
// Red 0 to 50 in 5 steps.
const std::vector<Color> kTens = {
    0, Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(40, 0, 0), Rgb(50, 0, 0)};

// One shape serves both directions. The four coordinates are passed on in the order the function
// takes them; firstLine, spanFrom and spanTo say where the result is expected.
struct GradientCase {
    const char* name;
    Color start, end;
    int a1, b1, a2, last;  // vertical: x1, y1, x2, steps; horizontal: x1, y1, x2, y2
    int firstLine;         // the row (column) of the first expected shade
    std::vector<Color> shades;
    int spanFrom, spanTo;  // the columns (rows) each line covers, spanFrom <= v < spanTo
};

void ExpectGradient(const GradientCase& c, const Surface& s, bool vertical) {
    Painting expected;
    for (std::size_t i = 0; i < c.shades.size(); ++i) {
        // The shade index counts from the true first line even when that is off the surface. With
        // firstLine -3 the first three shades are clipped by Put(), and row 0 must show the
        // fourth, red 30 of kTens.
        const int line = c.firstLine + static_cast<int>(i);
        if (vertical) {
            Put(expected, c.spanFrom, line, c.spanTo, line + 1, c.shades[i]);
        } else {
            Put(expected, line, c.spanFrom, line + 1, c.spanTo, c.shades[i]);
        }
    }
    EXPECT_EQ(Painted(s), expected);
}

TEST(PrimitiveGradient, VerticalOneRowPerStepWithSinglePrecisionSteps) {
    const Color all = 0x3366AA;
    // N steps paint N + 1 rows, both ends included: the ramp from y 2 in 4 steps covers rows 2 to
    // 6. Each row follows the line rule of leaving out its end: x 1 to 6 covers columns 1 to 5,
    // and 6 to 1 covers 6 to 2. The huge count has equal colours so that its expectation stays
    // simple.
    const std::vector<GradientCase> cases = {
        {"ramp", kRamp.front(), kRamp.back(), 1, 2, 6, 4, 2, kRamp, 1, 6},
        {"row 5 of a tenth step", 0, Rgb(1, 0, 0), 0, 1, 3, 10, 1, kTenth, 0, 3},
        {"lines run leftwards", kRamp.front(), kRamp.back(), 6, 2, 1, 4, 2, kRamp, 2, 7},
        {"rows above the surface keep their shades", 0, Rgb(50, 0, 0), 2, -3, 5, 5, -3, kTens, 2, 5},
        {"zero steps: one row in the start colour", 0x010203, 0x0A0B0C, 1, 4, 5, 0, 4, {0x010203}, 1, 5},
        {"negative steps draw nothing", 0x010203, 0x0A0B0C, 1, 4, 5, -1, 0, {}, 0, 0},
        {"huge count draws only the visible rows", all, all, 0, 0, 4, kIntMax, 0, std::vector<Color>(kH, all),
         0, 4},
    };
    using GradientFn = void (*)(Surface&, Color, Color, int, int, int, int);
    for (auto [fnName, fn] : {std::pair<const char*, GradientFn>{"DrawVGradient", DrawVGradient},
                              std::pair<const char*, GradientFn>{"DrawVGradientOnDC", DrawVGradientOnDC}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fnName) + ": " + c.name);
            Surface s(kW, kH, kBg);
            fn(s, c.start, c.end, c.a1, c.b1, c.a2, c.last);
            ExpectGradient(c, s, true);
        }
    }
}

TEST(PrimitiveGradient, HorizontalPaintsBothEndColumnsUpToTheFarCorner) {
    const Color a = 0x0000FF;
    const Color b = 0xFF0000;
    const Color all = 0x3366AA;
    // Here the steps follow from the corners, x2 - x1, and column x2 is painted while row y2 is
    // not: 5, 2 to 6, 10 gives columns 5 and 6 over rows 2 to 9. From the smallest to the largest
    // int the difference no longer fits an int, and still just the 12 visible columns are painted.
    const std::vector<GradientCase> cases = {
        {"two columns", a, b, 5, 2, 6, 10, 5, {a, b}, 2, 10},
        {"ramp", kRamp.front(), kRamp.back(), 1, 1, 5, 4, 1, kRamp, 1, 4},
        {"column 5 of a tenth step", 0, Rgb(1, 0, 0), 0, 0, 10, 2, 0, kTenth, 0, 2},
        {"lines run upwards", a, b, 5, 6, 6, 2, 5, {a, b}, 3, 7},
        {"columns left of the surface keep their shades", 0, Rgb(50, 0, 0), -3, 1, 2, 3, -3, kTens, 1, 3},
        {"zero steps: one column in the start colour", a, b, 4, 1, 4, 5, 4, {a}, 1, 5},
        {"far corner left of the start draws nothing", a, b, 6, 1, 5, 5, 0, {}, 0, 0},
        {"steps wider than an int draw only the visible columns", all, all, kIntMin, 0, kIntMax, 3, 0,
         std::vector<Color>(kW, all), 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(kW, kH, kBg);
        DrawHGradient(s, c.start, c.end, c.a1, c.b1, c.a2, c.last);
        ExpectGradient(c, s, false);
    }
}

// Every shade, however it is worked out, is line i's from + step * i with the step in single
// precision, rounded half to even; checked on counts and ends chosen to land on exact halves,
// on steps too small to move a channel within the surface, and far off the surface's top.
TEST(PrimitiveGradient, EveryShadeIsTheSinglePrecisionStepRounded) {
    constexpr int kRows = 300;
    const auto expected = [](int from, int to, std::int64_t steps, std::int64_t i) {
        const auto step = static_cast<float>((to - from) / static_cast<double>(steps));
        return static_cast<int>(std::nearbyint(from + static_cast<double>(step) * static_cast<double>(i)));
    };
    struct Count {
        std::int64_t steps;
        int top;
    };
    std::vector<Count> counts;
    for (int steps = 1; steps <= kRows; ++steps) counts.push_back({steps, 0});
    // Above 2^24 a float can no longer hold every whole number, so a line number kept in single
    // precision would go wrong from here on.
    for (std::int64_t steps : {std::int64_t{1} << 24, std::int64_t{1} << 28, std::int64_t{kIntMax}}) {
        counts.push_back({steps, 0});
        // Line steps falls on row 300, just below the surface, so the rows show the 300 lines
        // before the end.
        counts.push_back({steps, static_cast<int>(kRows - steps)});
        // Puts the middle of the gradient, line steps / 2, on row 150.
        counts.push_back({steps, static_cast<int>(kRows / 2 - steps / 2)});
    }
    std::vector<std::pair<int, int>> ends = {{0, 255}, {255, 0},   {0, 1},  {1, 0},
                                             {7, 8},   {100, 100}, {3, 250}};
    // Spreads 40 more pairs over 0 to 255 by a fixed rule, so a failure can be repeated: k = 0
    // gives 13 to 200 and k = 1 gives 110 to 5.
    for (int k = 0; k < 40; ++k) ends.push_back({(k * 97 + 13) % 256, (k * 61 + 200) % 256});
    // Channels apart, and channels moving alike (a grey, or a colour shifted as the faces shift
    // theirs), each channel from its own end to its own end.
    const auto apart = [](int c) { return std::array{c, 255 - c, c / 2}; };
    // 100 becomes 100, 103, 95 here, against 100, 155, 50 from apart. The clamps keep every
    // channel within 0 to 255.
    const auto alike = [](int c) { return std::array{c, std::min(c + 3, 255), std::max(c - 5, 0)}; };
    for (const auto& [steps, top] : counts) {
        for (const auto& [from, to] : ends) {
            // The two lambdas have different types; the unary plus turns both into the same plain
            // function pointer, which the braced list needs.
            for (const auto& channels : {+apart, +alike}) {
                const auto f = channels(from);
                const auto t = channels(to);
                // One column is enough, as each line has a single colour along its length.
                Surface s(1, kRows, kBg);
                DrawGradientLines(s, Rgb(f[0], f[1], f[2]), Rgb(t[0], t[1], t[2]), steps, GradientLines::Rows,
                                  top, 0, 1);
                for (int y = 0; y < kRows; ++y) {
                    const std::int64_t i = std::int64_t{y} - top;
                    // Short gradients end before the surface does: with 1 step only rows 0 and 1
                    // hold a line, and the rows below are not examined.
                    if (i < 0 || i > steps) continue;
                    const Color want = Rgb(expected(f[0], t[0], steps, i), expected(f[1], t[1], steps, i),
                                           expected(f[2], t[2], steps, i));
                    // A plain comparison that stops at the first mismatch. The loops run through
                    // some 29000 gradients, and one wrong rule would otherwise flood the output.
                    if (s.pixel(0, y) != want) {
                        ADD_FAILURE()
                            << "from " << from << " to " << to << " in " << steps << " steps, line " << i;
                        return;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vl
