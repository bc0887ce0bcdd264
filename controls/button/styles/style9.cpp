#include "style9.h"

#include <array>

#include "plain_styles.h"
#include "primitives.h"
#include "syscolors.h"

namespace vl {
namespace {

// A coordinate or a step count, measured from the left or top edge, from W or H, or from half
// the height rounded half to even (an odd height puts H/2 - k on a half).
struct Place {
    enum From { Edge, Width, Height, MidHeight } from;
    int offset;

    // `mid` is the floor of H/2, worked out once per face.
    int at(int w, int h, int mid) const {
        switch (from) {
            case Width:
                return w + offset;
            case Height:
                return h + offset;
            case MidHeight:
                // H/2 + k, and for an odd H its half rounded to the even neighbour.
                return mid + offset + (h % 2 != 0 && (mid + offset) % 2 != 0);
            case Edge:
                break;
        }
        return offset;
    }
};

constexpr Place E(int d) {
    return {Place::Edge, d};
}
constexpr Place W(int d) {
    return {Place::Width, d};
}
constexpr Place H(int d) {
    return {Place::Height, d};
}
constexpr Place M(int d) {
    return {Place::MidHeight, d};
}

// VGradient: (start, end, x1, y1, x2, steps); HGradient: (start, end, x1, y1, x2, y2);
// Line: (colour, -, x1, y1, x2, y2); Pixel: (colour, -, x, y, -, -). Colours are shifts of the base.
enum class Call { VGradient, HGradient, Line, Pixel };

struct Step {
    Call call;
    int from;
    int to;
    Place x1, y1, x2, y2;
};

using enum Call;

// In the order they are drawn; later steps land on earlier ones.
// clang-format off
constexpr std::array<Step, 38> kSteps = {{
    // face and outer left column
    {VGradient,   32,  -32, E(5),     E(2),     W(-5),  H(-6)},
    {VGradient,  128, -128, E(0),     E(0),     E(1),   H(-4)},
    // left side, upper half
    {VGradient,    0,  -37, E(2),     E(4),     E(3),   M(-7)},
    {VGradient,    0,  -53, E(3),     E(3),     E(4),   M(-7)},
    {VGradient,    0,  -37, E(4),     E(2),     E(5),   M(-7)},
    {VGradient,   37,    5, E(5),     E(2),     E(6),   M(-4)},
    // left side, lower half
    {VGradient,  -37,  -32, E(2),     M(-2),    E(3),   M(-5)},
    {VGradient,  -53,  -32, E(3),     M(-3),    E(4),   M(-3)},
    {VGradient,  -37,  -32, E(4),     M(-4),    E(5),   M(-1)},
    {VGradient,    5,   -5, E(5),     M(-4),    E(6),   M(-3)},
    // left side, bottom rows
    {HGradient,  -53,  -32, E(5),     H(-5),    E(12),  H(-6)},
    {HGradient,  -56,  -32, E(4),     H(-6),    E(7),   H(-7)},
    {HGradient,  -37,  -32, E(3),     H(-7),    E(5),   H(-8)},
    // right-hand outer columns
    {VGradient,  128, -128, W(-2),    E(0),     W(-1),  H(-4)},
    {VGradient,  128,  -48, W(-1),    E(0),     W(0),   M(0)},
    {VGradient,  -64,   -8, W(-1),    M(0),     W(0),   M(-4)},
    // right side, upper half
    {VGradient,    0,  -37, W(-4),    E(4),     W(-3),  M(-5)},
    {VGradient,    0,  -48, W(-5),    E(3),     W(-4),  M(-4)},
    {VGradient,    0,  -37, W(-6),    E(2),     W(-5),  M(-3)},
    {VGradient,   37,    5, W(-7),    E(2),     W(-6),  M(-4)},
    // right side, lower half
    {VGradient,  -37,  -21, W(-4),    M(0),     W(-3),  M(-5)},
    {VGradient,  -48,  -37, W(-5),    M(0),     W(-4),  M(-5)},
    {VGradient,  -37,  -53, W(-6),    M(0),     W(-5),  M(-4)},
    {VGradient,   -5,  -37, W(-7),    M(0),     W(-6),  M(-4)},
    // right side, bottom row
    {HGradient,  -32,  -53, W(-15),   H(-4),    W(-7),  H(-3)},
    // top edge, gleam and highlight pixel
    {Line,        48,    0, E(3),     E(0),     W(-3),  E(0)},
    {Line,        48,    0, E(1),     E(1),     W(-1),  E(1)},
    {Line,         0,    0, E(5),     E(1),     W(-5),  E(1)},
    {HGradient,   32,    0, W(-11),   E(2),     W(-4),  E(3)},
    {HGradient,   32,    0, W(-10),   E(3),     W(-5),  E(4)},
    {HGradient,   32,    0, W(-9),    E(4),     W(-6),  E(5)},
    {Line,       128,    0, E(6),     E(3),     E(7),   E(3)},
    // bottom edge
    {Line,       -16,    0, E(3),     H(-1),    W(-3),  H(-1)},
    {Line,      -128,    0, E(2),     H(-2),    W(-3),  H(-2)},
    {Line,         0,    0, E(7),     H(-3),    W(-7),  H(-3)},
    {Pixel,     -112,    0, E(1),     H(-3),    E(0),   E(0)},
    {Pixel,     -112,    0, W(-3),    H(-3),    E(0),   E(0)},
    {Line,       -21,    0, W(-4),    H(-1),    W(-1),  H(-4)},
}};
// clang-format on

// The base every colour is a shift of: the resting face a little darker, the hot and pressed
// highlight a little and a lot lighter, the disabled (and any other) face a little lighter.
Color BaseColor(const ButtonLook& look) {
    using namespace button_state;
    const Color face = CustomOr(look, look.backColor, COLOR_BTNFACE);
    const Color highlight = CustomOr(look, look.highlightColor, COLOR_BTNFACE);
    switch (look.state) {
        case kNormal:
            return ShiftColor(face, -15);
        case kHot:
            return ShiftColor(highlight, 1);
        case kPressed:
            return ShiftColor(highlight, 24);
        default:
            return ShiftColor(face, 15);
    }
}

}  // namespace

FaceResult DrawStyle9(const ButtonLook& look, Surface& surface) {
    const int w = look.width;
    const int h = look.height;
    const Color base = BaseColor(look);
    const FaceResult result = ClearFace(surface, base);
    const int mid = h / 2 - (h < 0 && h % 2 != 0);  // the floor of H/2
    for (const Step& s : kSteps) {
        const Color from = ShiftColor(base, s.from);
        const Color to = ShiftColor(base, s.to);
        const int x1 = s.x1.at(w, h, mid);
        const int y1 = s.y1.at(w, h, mid);
        const int x2 = s.x2.at(w, h, mid);
        const int y2 = s.y2.at(w, h, mid);
        switch (s.call) {
            case VGradient:
                DrawVGradient(surface, from, to, x1, y1, x2, y2);
                break;
            case HGradient:
                DrawHGradient(surface, from, to, x1, y1, x2, y2);
                break;
            case Line:
                DrawLineColor(surface, x1, y1, x2, y2, from);
                break;
            case Pixel:
                surface.setPixel(x1, y1, from);
                break;
        }
    }
    return result;
}

}  // namespace vl
