#include "fill_modes.h"

#include <array>
#include <cstdint>

#include "bar_primitives.h"

namespace vl::progress {
namespace {

// Modes 0, 1 and 2: the fill starts at column 3, mode 0 cuts it into 6-pixel blocks.
constexpr int kFillLeft = 3;
constexpr int kSegmentWidth = 6;
constexpr int kGapWidth = 2;
// A fill ending at or left of column 14 is widened to end at column 12, so even 0 % shows a block.
constexpr int kShortFillLimit = 14;
constexpr int kShortFillRight = 12;
// Mode 2's moving group: three 10-pixel blocks (steps 0 to 9), 12 pixels apart.
constexpr int kSearchBlocks = 3;
constexpr int kSearchSpacing = 12;
constexpr int kSearchSteps = 9;
constexpr double kSearchTravel = 45.0;

// The grey rounded border of modes 0, 1, 2 and 9.
constexpr Color kBorderShade = 0xBEBEBE;
constexpr Color kBorderLight = 0xEFEFEF;
constexpr Color kBorderOutline = 0x686868;

// One corner pixel, placed from the left or right edge and from the top or bottom edge.
struct CornerPixel {
    bool fromRight;
    int dx;  // x = dx, or W - dx from the right
    bool fromBottom;
    int dy;  // y = dy, or H - dy from the bottom
    Color color;
};

// In the order they are set: later pixels of a small bar land on earlier ones.
constexpr std::array<CornerPixel, 24> kCornerPixels = {{
    // top left
    {false, 0, false, 0, 0xFFFFFF},
    {false, 0, false, 1, 0xA6ABAC},
    {false, 0, false, 2, 0x7D7E7F},
    {false, 1, false, 0, 0xA7ABAC},
    {false, 1, false, 1, 0x777777},
    {false, 2, false, 0, 0x7D7E7F},
    {false, 2, false, 2, 0xBEBEBE},
    // bottom left
    {false, 0, true, 1, 0xFFFFFF},
    {false, 1, true, 1, 0xA6ABAC},
    {false, 2, true, 1, 0x7D7E7F},
    {false, 0, true, 3, 0x7D7E7F},
    {false, 0, true, 2, 0xA7ABAC},
    {false, 1, true, 2, 0x777777},
    // top right
    {true, 1, false, 0, 0xFFFFFF},
    {true, 1, false, 1, 0xBEBEBE},
    {true, 1, false, 2, 0x7D7E7F},
    {true, 2, false, 2, 0xBEBEBE},
    {true, 2, false, 1, 0x686868},
    // bottom right
    {true, 1, true, 1, 0xFFFFFF},
    {true, 1, true, 2, 0xBEBEBE},
    {true, 1, true, 3, 0x7D7E7F},
    {true, 2, true, 2, 0x777777},
    {true, 2, true, 1, 0xBEBEBE},
    {true, 3, true, 1, 0x7D7E7F},
}};

// percent / denominator * extent, rounded: the fill edge of modes 3 to 9.
int Share(int percent, double denominator, int extent) {
    return RoundHalfEven(percent / denominator * extent);
}

// ---------------------------------------------------------------------------------------------
// Modes 0, 1, 2 and every value outside 0 to 9

void LayoutBlocks(const BarState& st, BarLayout& l) {
    l.blockWidth = st.mode == FillMode::Segmented ? kSegmentWidth : 0;
    l.gap = kGapWidth;
    const int step = l.blockWidth + l.gap;
    l.client.left = kFillLeft;
    l.fill = {kFillLeft, 0, st.width, st.height};

    // No upper bound: 99 % and 100 % reach slightly past the right end.
    double f = st.percent / 98.0;
    if (f < 0) f = 0;
    l.fraction = f;

    if (st.orientation == 0) {
        const int x = RoundHalfEven(f * (st.width - kFillLeft) + kFillLeft);
        l.fillRight = x - (x - kFillLeft) % step;
        if (l.fillRight < kFillLeft) l.fillRight = kFillLeft;
    } else {
        l.fraction = 1 - f;
        const int y = RoundHalfEven(st.height * l.fraction);
        l.fillTop = y - (y - st.height) % step;
        if (l.fillTop > st.height) l.fillTop = st.height;
    }
}

void PaintBlockFillHorizontal(Surface& s, const BarState& st, BarLayout& l) {
    const int W = st.width;
    const int H = st.height;
    const Color C = st.color;
    if (l.fillRight <= kShortFillLimit) l.fillRight = kShortFillRight;
    const int right = l.fillRight + 4 > W ? l.fillRight - 4 : l.fillRight;

    if (st.mode == FillMode::Searching) {
        // The group starts 45 pixels left of the fill edge at 0 % and reaches it at 100 %.
        const double lag = (100.0 - st.percent) / 100.0 * kSearchTravel;
        for (int i = 0; i < kSearchBlocks; ++i) {
            const int left = RoundHalfEven((l.fillRight + kSearchSpacing * i) - lag);
            Gradient(s, TintColor(C, 220 - 40 * i), TintColor(C, 200 - 40 * i), left, 3, kSearchSteps, H - 2,
                     true);
        }
        return;
    }

    // light top band, solid middle, light bottom band; the middle covers the top band's last
    // two rows and the bottom band covers the middle's last two
    Gradient(s, TintColor(C, 150), C, 4, 3, right, 6, false);
    PaintRect(s, {4, 8, right, H - 8}, C);
    Gradient(s, C, TintColor(C, 150), 4, H - 10, right, 6, false);
}

void PaintBlockFillVertical(Surface& s, const BarState& st, const BarLayout& l) {
    const int W = st.width;
    const int H = st.height;
    const Color C = st.color;

    if (st.mode == FillMode::Searching) {
        for (int i = 0; i < kSearchBlocks; ++i) {
            const int top = l.fillTop + kSearchSpacing * i;
            Gradient(s, TintColor(C, 220 - 40 * i), TintColor(C, 200 - 40 * i), W - 2, top, 2, kSearchSteps,
                     false);
        }
        return;
    }

    // light left band, solid middle, light right band
    Gradient(s, TintColor(C, 150), C, 4, l.fillTop, 4, H, true);
    PaintRect(s, {9, l.fillTop, W - 8, H}, C);
    Gradient(s, C, TintColor(C, 150), W - 8, l.fillTop, 4, H, true);
}

void PaintBlockGaps(Surface& s, const BarState& st, BarLayout& l) {
    const int W = st.width;
    const int H = st.height;
    const int step = l.blockWidth + l.gap;
    l.gapRect = {kFillLeft, 0, W, H};
    if (st.orientation == 0) {
        for (int x = kFillLeft + l.blockWidth; x <= l.fillRight; x += step) {
            l.gapRect.left = x + 1;
            l.gapRect.right = x + 3;
            PaintRect(s, l.gapRect, kWhite);
        }
    } else {
        for (int y = H; y >= l.fillTop + l.blockWidth; y -= step) {
            l.gapRect.top = y - 2;
            l.gapRect.bottom = y;
            PaintRect(s, l.gapRect, kWhite);
        }
    }
}

void DrawBorder(Surface& s, const BarState& st) {
    const int W = st.width;
    const int H = st.height;
    Line(s, 2, 1, W - 2, 1, kBorderShade);
    Line(s, 2, H - 2, W - 2, H - 2, kBorderLight);
    Line(s, 1, 2, 1, H - 2, kBorderShade);
    Line(s, 2, 2, 2, H - 2, kBorderLight);
    Line(s, 2, 2, W - 2, 2, kBorderLight);
    Line(s, W - 2, 2, W - 2, H - 2, kBorderLight);
    OutlineRect(s, {0, 0, W, H}, kBorderOutline);
    for (const CornerPixel& p : kCornerPixels) {
        s.setPixel(p.fromRight ? W - p.dx : p.dx, p.fromBottom ? H - p.dy : p.dy, TranslateSysColor(p.color));
    }
}

void DrawBlockBar(Surface& s, const BarState& st, BarLayout& l) {
    LayoutBlocks(st, l);
    if (st.orientation == 0) {
        PaintBlockFillHorizontal(s, st, l);
    } else {
        PaintBlockFillVertical(s, st, l);
    }
    if (st.mode == FillMode::Segmented) PaintBlockGaps(s, st, l);
    // Only the fill and the gaps start at column 3; the border, and the client rectangle kept
    // for the next paint, span the whole control again.
    l.client.left = 0;
    DrawBorder(s, st);
}

// ---------------------------------------------------------------------------------------------
// Modes 3 to 9: always filled from left to right

void DrawFlatBar(Surface& s, const BarState& st, BarLayout& l) {
    OutlineRect(s, {0, 0, st.width, st.height}, TintColor(st.color, 100));
    l.fill = {1, 1, Share(st.percent, 100.0, st.width), st.height - 1};
    PaintRect(s, l.fill, TintColor(st.color, 180));
}

void DrawEtchedBar(Surface& s, const BarState& st) {
    s.drawEdge({0, 0, st.width, st.height}, edge_kind::kEtched, edge_side::kRect);
    const int n = Share(st.percent, 100.0, st.width - 4);
    Gradient(s, TintColor(st.color, 140), TintColor(st.color, 200), 2, 2, n, st.height - 3, true);
}

void DrawShadedBar(Surface& s, const BarState& st) {
    const int W = st.width;
    const int H = st.height;
    const Color C = st.color;
    OutlineRect(s, {0, 0, W, H}, TintColor(C, 10));
    // 101, not 100: a full bar stops short of the right end.
    const int right = Share(st.percent, 101.0, W);
    // track, then fill, then the separator at the fill edge
    Gradient(s, C, TintColor(C, 100), 2, 2, W - 2, H - 5, false);
    Gradient(s, TintColor(C, 250), C, 3, 3, right, H - 6, false);
    Line(s, right, 2, right, H - 2, TintColor(C, 25));
}

void DrawDarkBar(Surface& s, const BarState& st) {
    const Color C = st.color;
    OutlineRect(s, {0, 0, st.width, st.height}, MixColor(C, kBlack, 200));
    const Color lit = TintColor(MixColor(C, kBlack, 100), 10);
    const int n = Share(st.percent, 100.0, st.width - 5);
    Gradient(s, kBlack, lit, 2, 2, n, st.height - 2, true);
}

void DrawHatchedBar(Surface& s, const BarState& st, BarLayout& l) {
    s.drawEdge({0, 0, st.width, st.height}, edge_kind::kBump, edge_side::kRect);
    l.fill = {2, 2, Share(st.percent, 101.0, st.width), st.height - 2};
    // The style is a 16-bit value to the brush; the gaps take the background colour only while
    // the surface is opaque, which ends with the first percentage text drawn on it.
    const Brush hatch = Brush::Hatch(static_cast<std::int16_t>(st.brushStyle), TranslateSysColor(st.color));
    s.setBkColor(TintColor(st.color, 140));
    s.fillRect(l.fill, hatch);
}

void DrawPatternBar(Surface& s, const BarState& st) {
    s.drawEdge({0, 0, st.width, st.height}, edge_kind::kSunkenOuter, edge_side::kRect);
    if (!st.image || st.image->handle() == 0) return;
    const int width = Share(st.percent, 101.0, st.width);
    s.patBlt(2, 2, width, st.height - 4, Brush::Pattern(st.image->image()));
}

void DrawGlossyBar(Surface& s, const BarState& st) {
    const int W = st.width;
    const int H = st.height;
    const Color C = st.color;
    const int fill = Share(st.percent, 100.0, W - 4);
    const int half = RoundHalfEven((H - 3) / 2.0);
    // track: white to silver above, plain silver below (drawn over the upper half's last rows)
    Gradient(s, kWhite, kSilver, 2, 2, W - 3, half, false);
    Gradient(s, MixColor(kSilver, kBlack, 255), kSilver, 2, half, W - 3, half, false);
    // fill: light to dark above, dark to the bar colour below
    Gradient(s, TintColor(C, 150), MixColor(C, kBlack, 180), 2, 2, fill, half, false);
    Gradient(s, MixColor(C, kBlack, 190), C, 2, half, fill, half, false);
    DrawBorder(s, st);
}

}  // namespace

void PaintFillMode(Surface& s, const BarState& state, BarLayout& layout) {
    switch (state.mode) {
        case FillMode::Flat:
            DrawFlatBar(s, state, layout);
            break;
        case FillMode::Etched:
            DrawEtchedBar(s, state);
            break;
        case FillMode::Shaded:
            DrawShadedBar(s, state);
            break;
        case FillMode::Dark:
            DrawDarkBar(s, state);
            break;
        case FillMode::Hatched:
            DrawHatchedBar(s, state, layout);
            break;
        case FillMode::Pattern:
            DrawPatternBar(s, state);
            break;
        case FillMode::Glossy:
            DrawGlossyBar(s, state);
            break;
        default:
            // Segmented, Continuous, Searching, and every value outside 0 to 9, which paints
            // exactly as Continuous.
            DrawBlockBar(s, state, layout);
            break;
    }
}

}  // namespace vl::progress
