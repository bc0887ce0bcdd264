// The paint pipeline of the progress bar: background, fill mode, percentage text, and the copy
// of the back buffer to the control's own surface; with the public drawing methods.

#include <QString>

#include "controls/progressbar/bar_primitives.h"
#include "controls/progressbar/progress_bar.h"

namespace vl {
namespace {

using progress::BarState;
using progress::FillMode;

constexpr vl::Color kDarkModeText = kSilver;

bool IsTwoColourMode(FillMode mode) {
    return mode == FillMode::Dark || mode == FillMode::Glossy;
}

// percent / 100 * W: where the fill of a two-colour mode ends, as far as the text cares.
double FillEdge(const BarState& st) {
    return st.percent / 100.0 * st.width;
}

void CenterTextBox(Surface& s, const QString& text, const BarState& st, Rect& box) {
    const QSize size = s.measureText(text);
    box.left = RoundHalfEven(st.width / 2.0 - size.width() / 2.0);
    box.top = RoundHalfEven(st.height / 2.0 - size.height() / 2.0);
    box.right = box.left + size.width();
    box.bottom = box.top + size.height();
}

// Redraws the portion of the text that lies over the fill of a two-colour bar in the second colour.
void DrawOverlayText(Surface& s, const QString& text, const BarState& st, const QFont& font, Rect& box) {
    const QFont previous = s.font();
    s.setFont(font);
    s.setBkMode(bk_mode::kTransparent);
    if (FillEdge(st) >= box.left) {
        s.setTextColor(st.mode == FillMode::Dark ? progress::TintColor(st.color, 80) : kWhite);
        // The box keeps its left edge and is cut at the fill edge; it stays so until the next paint.
        box.left = RoundHalfEven(st.width / 2.0 - (box.right - box.left) / 2.0);
        box.right = RoundHalfEven(FillEdge(st));
        s.drawText(text, box, text_format::kSingleLine);
    }
    s.setFont(previous);
}

void DrawPercentText(Surface& s, const BarState& st, const QFont& font, bool showText, Rect& box) {
    const QString text = st.mode == FillMode::Searching ? QStringLiteral("Searching..")
                                                        : QString::number(st.percent) + QStringLiteral(" %");
    if (!showText) return;

    // The background mode stays transparent after this, which mode 7's hatch gaps show.
    const QFont previous = s.font();
    s.setFont(font);
    s.setBkMode(bk_mode::kTransparent);
    s.setTextColor(st.mode == FillMode::Dark ? kDarkModeText : kBlack);
    CenterTextBox(s, text, st, box);
    const bool twoColour = IsTwoColourMode(st.mode);
    // A two-colour bar whose fill has passed the whole text needs only the overlay colour.
    if (!(twoColour && FillEdge(st) > box.right)) s.drawText(text, box, text_format::kSingleLine);
    s.setFont(previous);
    if (twoColour) DrawOverlayText(s, text, st, font, box);
}

}  // namespace

void ProgressBar::DrawProgressBar() {
    if (percent_ > 100) percent_ = 100;

    // The client rectangle is always the control's own; the buffer may be larger.
    layout_.client = {0, 0, width(), height()};
    const BarState st{
        .width = width(),
        .height = height(),
        .percent = percent_,
        .color = color_,
        .mode = static_cast<FillMode>(scrolling_),
        .orientation = orientation_,
        .brushStyle = brushStyle_,
        .image = image_.get(),
    };
    Surface& s = hdc();
    progress::PaintRect(s, layout_.client, st.mode == FillMode::Dark ? kBlack : kWhite);
    progress::PaintFillMode(s, st, layout_);
    DrawPercentText(s, st, font_, showText_, layout_.textBox);

    if (buffered_) pDraw(surface(), 0, 0, width(), height(), 0, 0);
    present();
}

void ProgressBar::DrawLine(int X, int Y, int Width, int Height, Surface& cHdc, vl::Color lColor) {
    progress::Line(cHdc, X, Y, Width, Height, lColor);
}

void ProgressBar::DrawGradient(vl::Color& lEndColor, vl::Color& lStartcolor, int X, int Y, int X2, int Y2,
                               Surface& hdc, bool bH) {
    lEndColor = progress::TranslateSysColor(lEndColor);
    lStartcolor = progress::TranslateSysColor(lStartcolor);
    progress::Gradient(hdc, lEndColor, lStartcolor, X, Y, X2, Y2, bH);
}

void ProgressBar::pDraw(Surface& hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst, int yDst) {
    // Once the buffer is released (at Terminate, or when a larger one could not be had) drawing
    // goes straight to the control's surface and there is nothing to copy.
    if (!backBuffer_) return;
    const int w = WidthSrc <= 0 ? bufferWidth_ : WidthSrc;
    const int h = HeightSrc <= 0 ? bufferHeight_ : HeightSrc;
    hdc.bitBlt(xDst, yDst, w, h, *backBuffer_, xSrc, ySrc);
}

}  // namespace vl
