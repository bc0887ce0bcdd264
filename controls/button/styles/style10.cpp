#include "style10.h"

#include <algorithm>
#include <span>
#include <vector>

#include "primitives.h"
#include "style10_art.h"

namespace vl {
namespace {

using namespace style10;

template <size_t N>
using ArtRows = std::span<const std::array<Color, N>>;

// One variant's art and edges.
struct Variant {
    Color fill;
    ArtRows<18> topLeft;
    ArtRows<18> bottomLeft;
    ArtRows<17> topRight;
    ArtRows<17> bottomRight;
    const std::array<Color, 18>& leftColumns;
    const std::array<Color, 17>& rightColumns;
    const std::array<Color, 12>& topRows;
    const std::array<Color, 11>& bottomRows;
};

const Variant kNormalVariant{kNormalFill,         kNormalTopLeft,     kNormalBottomLeft,
                             kNormalTopRight,     kNormalBottomRight, kNormalLeftColumns,
                             kNormalRightColumns, kNormalTopRows,     kNormalBottomRows};
const Variant kHotVariant{kHotFill,        kHotTopLeft,      kHotBottomLeft, kHotTopRight,  kHotBottomRight,
                          kHotLeftColumns, kHotRightColumns, kHotTopRows,    kHotBottomRows};
const Variant kPressedVariant{kPressedFill,         kPressedTopLeft,     kPressedBottomLeft,
                              kPressedTopRight,     kPressedBottomRight, kPressedLeftColumns,
                              kPressedRightColumns, kPressedTopRows,     kPressedBottomRows};

// Sets every entry of a corner picture whose top-left pixel lands on (x0, y0).
template <size_t N>
void DrawCorner(Surface& surface, ArtRows<N> rows, int x0, int y0) {
    for (size_t j = 0; j < rows.size(); ++j) surface.setPixels(x0, y0 + int(j), rows[j], kNoEntry);
}

FaceResult DrawVariant(const Variant& v, const ButtonLook& look, Surface& surface) {
    const int w = look.width;
    const int h = look.height;
    // centre
    FillBoxColor(surface, 18, 11, w - 34, h - 19, v.fill);
    // corner pictures: top left, bottom left, top right, bottom right
    DrawCorner(surface, v.topLeft, 0, 0);
    DrawCorner(surface, v.bottomLeft, 0, h - int(v.bottomLeft.size()));
    DrawCorner(surface, v.topRight, w - 17, 0);
    DrawCorner(surface, v.bottomRight, w - 17, h - int(v.bottomRight.size()));
    // vertical edges, left then right; the right-hand loop keeps its own colours even where a
    // narrow button puts its columns on the left-hand ones
    surface.columns(0, v.leftColumns, 11, h - 10);
    surface.columns(w - 17, v.rightColumns, 11, h - 10);
    // horizontal edges, top then bottom
    surface.rows(0, v.topRows, 17, w - 17);
    surface.rows(h - 11, v.bottomRows, 17, w - 17);
    // The style never sets the background: what no slice reaches keeps what the paint cleared.
    return {};
}

// Where a corner picture's row starts (a left box) or ends (a right box).
template <size_t N>
int FirstEntry(const std::array<Color, N>& row) {
    for (size_t i = 0; i < N; ++i) {
        if (row[i] != kNoEntry) return int(i);
    }
    return int(N);
}
template <size_t N>
int LastEntry(const std::array<Color, N>& row) {
    for (size_t i = N; i-- > 0;) {
        if (row[i] != kNoEntry) return int(i);
    }
    return -1;
}

}  // namespace

Region Style10Shape(int w, int h) {
    // The variants share the outline; the normal one's boxes hold its every row.
    const Variant& v = kNormalVariant;
    std::vector<RowSpan> rows(size_t(std::max(h, 0)), RowSpan{0, w});
    const int top = int(v.topLeft.size());
    const int bottom = int(v.bottomLeft.size());
    // Where a short button's top and bottom pictures share a row, only what both take is inside.
    auto narrow = [&](int y, int left, int right) {
        if (y < 0 || y >= h) return;
        RowSpan& r = rows[size_t(y)];
        r = {std::max(r.left, left), std::min(r.right, right)};
    };
    for (int j = 0; j < top; ++j)
        narrow(j, FirstEntry(v.topLeft[size_t(j)]), w - 17 + LastEntry(v.topRight[size_t(j)]) + 1);
    for (int j = 0; j < bottom; ++j) {
        narrow(h - bottom + j, FirstEntry(v.bottomLeft[size_t(j)]),
               w - 17 + LastEntry(v.bottomRight[size_t(j)]) + 1);
    }
    return Region::FromRows(0, rows);
}

FaceResult DrawStyle10Normal(const ButtonLook& look, Surface& surface) {
    return DrawVariant(kNormalVariant, look, surface);
}

FaceResult DrawStyle10Hot(const ButtonLook& look, Surface& surface) {
    return DrawVariant(kHotVariant, look, surface);
}

FaceResult DrawStyle10Pressed(const ButtonLook& look, Surface& surface) {
    return DrawVariant(kPressedVariant, look, surface);
}

FaceResult DrawStyle10(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    switch (look.state) {
        case kHot:
            return DrawStyle10Hot(look, surface);
        case kNormal:
        case kDisabled:
            // The disabled button has no look of its own; its caption is greyed.
            return look.hasFocus ? DrawStyle10Hot(look, surface) : DrawStyle10Normal(look, surface);
        default:
            // Pressed, and a new button's state 0.
            return DrawStyle10Pressed(look, surface);
    }
}

}  // namespace vl
