#include "bar_primitives.h"

#include "syscolors.h"

namespace vl::progress {

Color TranslateSysColor(Color c) {
    return TranslateIfSysColorRef(c);
}

Color MixColor(Color c1, Color c2, int alpha) {
    return MixColors(TranslateSysColor(c1), TranslateSysColor(c2), alpha);
}

void PaintRect(Surface& s, const Rect& r, Color c) {
    s.fillRect(r, Brush::Solid(TranslateSysColor(c)));
}

void OutlineRect(Surface& s, const Rect& r, Color c) {
    s.frameRect(r, Brush::Solid(c));
}

void Line(Surface& s, int x1, int y1, int x2, int y2, Color c) {
    s.line(x1, y1, x2, y2, TranslateSysColor(c));
}

void Gradient(Surface& s, Color first, Color second, int x, int y, int x2, int y2, bool horizontal) {
    // The bar's rules call the first colour "end" yet put it at the left or top, and count in x2 or y2.
    first = TranslateSysColor(first);
    second = TranslateSysColor(second);
    if (horizontal) {
        DrawGradientLines(s, first, second, x2, GradientLines::Columns, x, y, y2);
    } else {
        DrawGradientLines(s, first, second, y2, GradientLines::Rows, y, x, x2);
    }
}

}  // namespace vl::progress
