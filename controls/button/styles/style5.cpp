/*
 * Paints a rounded push button in layers, either from a fixed palette or from shades of the look's
 * back colour. DrawStyle5 picks the variant, and both variants share the helpers for the inner
 * corners, the glow and the disabled look. Later layers overwrite earlier ones, so the order is
 * part of the picture: background, face gradients, outline and corner pixels, then the glow.
 * Nothing is kept between calls. The result is ClearFace's where the background was set and an
 * empty one where it was not.
 */
#include "style5.h"

#include <array>

#include "plain_styles.h"
#include "primitives.h"
#include "region.h"
#include "syscolors.h"

namespace vl {
namespace {

// The fixed palette, 0xBBGGRR.
constexpr Color kOutline = 0x743C00;
constexpr Color kInnerCorner = 0x906E48;
constexpr Color kOuterCorner = 0xA28B6A;
constexpr Color kGlint = 0xCAC7BF;
// Blue is the high byte: the first hot entry is red 255, green 240, blue 207, a warm tint, while
// the first focus entry is red 206, green 231, blue 255, a cool one. DrawGlow relies on the order
// within each array.
constexpr std::array<Color, 4> kHotGlow = {0xCFF0FF, 0x89D8FD, 0x30B3F8, 0x1097E5};
constexpr std::array<Color, 4> kFocusGlow = {0xFFE7CE, 0xF6D4BC, 0xE4AD89, 0xEE8269};
constexpr Color kDisabledFace = 0xEAF4F5;
constexpr Color kDisabledOutline = 0xBAC7C9;
constexpr Color kDisabledCorner = 0xC7D5D8;

// One vertical gradient of a face: (start, end; x1, y1, x2, steps), each place measured from
// the left or top edge or back from W or H.
struct FaceGradient {
    Color start;
    Color end;
    bool x1FromRight;
    int x1;
    bool y1FromBottom;
    int y1;
    bool x2FromRight;
    int x2;
    // When set, the count is h - steps. The second raised band starts at row 4 with h - 8 steps,
    // so at h = 23 it takes 15 and the third band starts at 4 + 15 = 19, which is h - 4.
    bool stepsFromHeight;
    int steps;
};

// clang-format off
constexpr std::array<FaceGradient, 5> kRaisedFace = {{
    {0xFBFCFC, 0xF0F0F0, false, 1, false, 1, true, 2, false, 4},
    {0xF9FAFA, 0xEAF0F0, false, 1, false, 4, true, 2, true,  8},
    {0xE6EBEB, 0xC5D0D6, false, 1, true,  4, true, 2, false, 3},
    {0xFAFBFB, 0xDAE2E4, true,  3, false, 3, true, 2, true,  5},
    {0xF2F4F5, 0xCDD7DB, true,  2, false, 3, true, 1, true,  5},
}};
// The first three bands join without a jump, each starting in the colour the one above ended on.
// The last two entries are narrow strips that shade the left side.
constexpr std::array<FaceGradient, 5> kPressedFace = {{
    {0xC1CCD1, 0xDCE3E4, false, 2, false, 1, true,  1, false, 4},
    {0xDCE3E4, 0xDBE2E3, false, 2, false, 4, true,  1, true,  8},
    {0xDBE2E3, 0xEEF1F2, false, 3, true,  4, true,  1, false, 3},
    {0xCED8DA, 0xDBE2E3, false, 1, false, 3, false, 2, true,  5},
    {0xCED8DA, 0xDBE2E3, false, 2, false, 4, false, 3, true,  7},
}};
// clang-format on

void DrawFaceGradients(Surface& surface, int w, int h, const std::array<FaceGradient, 5>& face) {
    // Table order matters: the one-column strips come last because some of them lie on columns the
    // wide bands have already filled.
    for (const FaceGradient& g : face) {
        DrawVGradient(surface, g.start, g.end, g.x1FromRight ? w - g.x1 : g.x1,
                      g.y1FromBottom ? h - g.y1 : g.y1, g.x2FromRight ? w - g.x2 : g.x2,
                      g.stepsFromHeight ? h - g.steps : g.steps);
    }
}

void SetPixels(Surface& surface, std::initializer_list<Point> points, Color color) {
    for (const Point& p : points) surface.setPixel(p.x, p.y, color);
}

// The corner pattern: inner corners, outer corners and glints, each group in its order.
void DrawInnerCorners(Surface& surface, int w, int h, Color color) {
    SetPixels(surface, {{1, 1}, {1, h - 2}, {w - 2, 1}, {w - 2, h - 2}}, color);
}
// These eight pixels lie on the outline itself, two beside each cut corner, so they have to be set
// after it.
void DrawOuterCorners(Surface& surface, int w, int h, Color color) {
    SetPixels(
        surface,
        {{0, 1}, {1, 0}, {1, h - 1}, {0, h - 2}, {w - 1, h - 2}, {w - 2, h - 1}, {w - 2, 0}, {w - 1, 1}},
        color);
}
void DrawGlints(Surface& surface, int w, int h, Color color) {
    SetPixels(
        surface,
        {{1, 2}, {2, 1}, {2, h - 2}, {1, h - 3}, {w - 2, h - 3}, {w - 3, h - 2}, {w - 3, 1}, {w - 2, 2}},
        color);
}

// The outline with all four corner pixels left out.
void DrawCutOutline(Surface& surface, int w, int h, Color color) {
    // A line stops short of its end point: at w = 75 this one covers columns 1 to 73, leaving 0
    // and 74 to the background.
    DrawLineColor(surface, 1, 0, w - 1, 0, color);
    DrawLineColor(surface, 0, 1, 0, h - 1, color);
    DrawLineColor(surface, w - 1, 1, w - 1, h - 1, color);
    DrawLineColor(surface, 1, h - 1, w - 1, h - 1, color);
}

// The inner glow along the top, bottom and sides, c[0] lightest to c[3] darkest. Its rows do
// not overlap, so the order of the four lines does not matter.
void DrawGlow(Surface& surface, int w, int h, const std::array<Color, 4>& c) {
    DrawLineColor(surface, 2, 1, w - 2, 1, c[0]);
    DrawLineColor(surface, 2, 2, w - 2, 2, c[1]);
    DrawLineColor(surface, 2, h - 3, w - 2, h - 3, c[2]);
    DrawLineColor(surface, 2, h - 2, w - 2, h - 2, c[3]);
    // Each side is two columns wide and runs from the colour of the upper line at row 2 to that of
    // the lower line at h - 3, joining the two.
    DrawVGradient(surface, c[1], c[2], 1, 2, 3, h - 5);
    DrawVGradient(surface, c[1], c[2], w - 3, 2, w - 1, h - 5);
}

// The disabled look of both variants: a plain face, a frame and twelve softened corner pixels.
FaceResult DrawDisabled(Surface& surface, int w, int h, Color face, Color frame, Color corner) {
    const FaceResult result = ClearFace(surface, face);
    // Unlike the cut outline, this frame includes the four extreme corners, and they keep its
    // colour because the pixels softened below are only their neighbours.
    FrameBoxColor(surface, 0, 0, w - 1, h - 1, frame);
    SetPixels(surface,
              {{0, 1},
               {1, 1},
               {1, 0},
               {0, h - 2},
               {1, h - 2},
               {1, h - 1},
               {w - 1, 1},
               {w - 2, 1},
               {w - 2, 0},
               {w - 1, h - 2},
               {w - 2, h - 2},
               {w - 2, h - 1}},
              corner);
    return result;
}

}  // namespace

FaceResult DrawStyle5Fixed(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const int w = look.width;
    const int h = look.height;
    if (look.state == kDisabled) {
        return DrawDisabled(surface, w, h, kDisabledFace, kDisabledOutline, kDisabledCorner);
    }
    const FaceResult result = ClearFace(surface, SysColor(COLOR_BTNFACE));
    // Any other state, such as a new button's 0, ends here as a plain face.
    if (look.state != kNormal && look.state != kHot && look.state != kPressed) return result;

    DrawFaceGradients(surface, w, h, look.state == kPressed ? kPressedFace : kRaisedFace);
    DrawCutOutline(surface, w, h, kOutline);
    DrawInnerCorners(surface, w, h, kInnerCorner);
    DrawOuterCorners(surface, w, h, kOuterCorner);
    // Set before the glow, which covers some of them, (2, 1) and (w - 3, 1) among them.
    DrawGlints(surface, w, h, kGlint);
    // The focus glow shows whatever ShowFocus holds.
    if (look.state == kHot) {
        DrawGlow(surface, w, h, kHotGlow);
    } else if (look.state == kNormal && look.hasFocus) {
        DrawGlow(surface, w, h, kFocusGlow);
    }
    return result;
}

FaceResult DrawStyle5Custom(const ButtonLook& look, Surface& surface) {
    using namespace button_state;
    const int w = look.width;
    const int h = look.height;
    const Color b = TranslateColorRef(look.backColor);
    auto s = [b](int d) { return ShiftColor(b, d); };

    if (look.state == kDisabled) return DrawDisabled(surface, w, h, b, s(-64), s(-53));

    if (look.state == kPressed) {
        // The background is not set: the four corner pixels keep the colour the paint cleared to.
        DrawVGradient(surface, s(-37), s(-21), 2, 1, w - 1, 4);
        // The same geometry as kPressedFace, with shifts that also meet: -37 to -21, -21 to -5,
        // then -5 to 5.
        DrawVGradient(surface, s(-21), s(-5), 2, 4, w - 1, h - 8);
        DrawVGradient(surface, s(-5), s(5), 3, h - 4, w - 1, 3);
        DrawVGradient(surface, s(-32), s(-22), 1, 3, 2, h - 5);
        DrawVGradient(surface, s(-24), s(-15), 2, 4, 3, h - 7);
        // The eight places DrawGlints uses, but shaded one by one, from -48 near the top left to
        // 18 near the bottom right.
        surface.setPixel(1, 2, s(-48));
        surface.setPixel(2, 1, s(-48));
        surface.setPixel(2, h - 2, s(-5));
        surface.setPixel(1, h - 3, s(-16));
        surface.setPixel(w - 2, h - 3, s(18));
        surface.setPixel(w - 3, h - 2, s(8));
        surface.setPixel(w - 3, 1, s(-48));
        surface.setPixel(w - 2, 2, s(-37));
        DrawCutOutline(surface, w, h, s(-128));
        // Must follow the gradients, whose top band reaches column w - 2 and so paints (w - 2, 1).
        DrawInnerCorners(surface, w, h, s(-96));
        return {};
    }
    // Unlike the fixed variant, this returns before any background is set, so the surface is left
    // untouched.
    if (look.state != kNormal && look.state != kHot) return {};

    const FaceResult result = ClearFace(surface, b);
    DrawVGradient(surface, b, s(-15), 1, 1, w - 2, h - 3);
    DrawVGradient(surface, s(21), s(-21), 1, 2, 2, h - 5);
    DrawVGradient(surface, s(-5), s(-32), w - 2, 2, w - 3, h - 5);
    DrawLineColor(surface, 2, 1, w - 2, 1, s(5));
    DrawLineColor(surface, 1, 2, w - 1, 2, s(2));
    DrawLineColor(surface, 2, h - 4, w - 2, h - 4, s(-16));
    DrawLineColor(surface, 2, h - 3, w - 2, h - 3, s(-24));
    DrawLineColor(surface, 2, h - 2, w - 2, h - 2, s(-37));
    // outline: the right-hand line runs the full height, the others stop two short of each end
    DrawLineColor(surface, 2, 0, w - 2, 0, s(-128));
    DrawLineColor(surface, 0, 2, 0, h - 2, s(-128));
    DrawLineColor(surface, 2, h - 1, w - 2, h - 1, s(-128));
    DrawLineColor(surface, w - 1, 0, w - 1, h, s(-128));
    DrawInnerCorners(surface, w, h, s(-128));
    // The same places as DrawOuterCorners. They come after the outline because (w - 1, 1) and (w -
    // 1, h - 2) lie on its full-height right-hand line.
    SetPixels(
        surface,
        {{1, 0}, {w - 2, 0}, {0, 1}, {0, h - 2}, {1, h - 1}, {w - 2, h - 1}, {w - 1, 1}, {w - 1, h - 2}},
        s(-21));

    const bool hot = look.state == kHot;
    // Hot wins over focus. Here the focus glow also needs showFocus, which the fixed variant
    // ignores.
    if (hot || (look.hasFocus && look.showFocus)) {
        // The focus glow takes the system highlight even though custom colours are in use; only
        // the hot glow follows highlightColor.
        const Color a = hot ? TranslateColorRef(look.highlightColor) : SysColor(COLOR_HIGHLIGHT);
        // Lightest first, as DrawGlow expects. Of the five inner lines drawn above, only the one
        // at h - 4 still shows between the glow's sides.
        DrawGlow(surface, w, h, {ShiftColor(a, 85), ShiftColor(a, 69), ShiftColor(a, 16), a});
    }
    return result;
}

FaceResult DrawStyle5(const ButtonLook& look, Surface& surface) {
    return look.useCustomColors ? DrawStyle5Custom(look, surface) : DrawStyle5Fixed(look, surface);
}

}  // namespace vl
