#include "about_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "styles/primitives.h"
#include "syscolors.h"

namespace vl {
namespace {

// The panel as placed in the control, in twips.
constexpr int kPanelWidthTwips = 5655;
constexpr int kPanelHeightTwips = 2175;
static_assert(kPanelWidthTwips / kTwipsPerPixel == AboutWindow::kOuterSize.width());
static_assert(kPanelHeightTwips / kTwipsPerPixel == AboutWindow::kOuterSize.height());

constexpr quint32 kPanelStyle = WS_CHILD | WS_CLIPSIBLINGS;

constexpr double kFontPoints = 9.75;
constexpr double kProductPoints = 18;
constexpr double kTextPoints = 10;
constexpr double kClosePoints = 8;

constexpr Rect kProductRect{20, 10, 220, 40};
constexpr Rect kVersionRect{160, 20, 300, 70};
constexpr Rect kLinkRect{20, 20, 250, 140};
constexpr Rect kCloseRect{AboutWindow::kCloseL, AboutWindow::kCloseT, AboutWindow::kCloseR,
                          AboutWindow::kCloseB};

// The Close label keeps its own colour whatever the desktop's colours are.
constexpr Color kCloseBlue = Rgb(0, 0, 255);

constexpr int kFaceShift = 15;

}  // namespace

AboutWindow::AboutWindow(QWidget* owner, const QString& version)
    : QWidget(owner, Qt::Window), version_(version), style_(kPanelStyle), font_(QStringLiteral("Verdana")) {
    font_.setPointSizeF(kFontPoints);
    setFont(font_);
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(kScreenPos);
    resize(kOuterSize);
}

void AboutWindow::SetWindowStyle(quint32 style) {
    style_ = style;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowStaysOnTopHint;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // Without a system menu the title bar carries no buttons at all.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    // Another kind of frame will not be the size of the last one.
    if (flags != windowFlags()) lastFrame_ = {};
    setWindowFlags(flags);
    if (style & WS_THICKFRAME) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void AboutWindow::ShowTopmost() {
    fitting_ = true;
    move(kScreenPos);
    show();
    fitFrame();
}

void AboutWindow::fitFrame() {
    if (!fitting_ || !windowHandle()) return;
    const QMargins known = windowHandle()->frameMargins();
    if (!known.isNull()) lastFrame_ = known;
    // Shown again, the window has no frame until the desktop puts one round it, at the same place
    // and so without a move to tell of it: the frame it had last time stands in meanwhile.
    const QMargins frame = known.isNull() ? lastFrame_ : known;
    const QSize client = kOuterSize.shrunkBy(frame);
    if (size() != client) resize(client);
    if (pos() != kScreenPos) move(kScreenPos);
    // A desktop that frames windows tells the frame's size only once it has put one around this
    // one; where it never does, the client area is the whole window.
    if (!known.isNull()) fitting_ = false;
}

bool AboutWindow::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Move) fitFrame();
    if (e->type() == QEvent::ScreenChangeInternal) followScreenRatio();
    return handled;
}

void AboutWindow::followScreenRatio() {
    const int scale = Surface::ScaleForRatio(devicePixelRatioF());
    if (scale == surface_.scale()) return;
    surface_.setScale(scale, SysColor(COLOR_BTNFACE));
    Paint();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void AboutWindow::Paint() {
    surface_.clear(SysColor(COLOR_BTNFACE));
    surface_.setBkMode(bk_mode::kTransparent);
    surface_.setTextColor(SysColor(COLOR_BTNTEXT));
    QFont f = font_;
    f.setUnderline(false);
    f.setPointSizeF(kProductPoints);
    surface_.setFont(f);
    surface_.drawText(QStringLiteral("Kestrune"), kProductRect,
                      text_format::kSingleLine | text_format::kVCenter);
    f.setPointSizeF(kTextPoints);
    surface_.setFont(f);
    surface_.drawText(QStringLiteral("Version ") + version_, kVersionRect,
                      text_format::kSingleLine | text_format::kVCenter);
    surface_.drawText(QString::fromLatin1(kLink), kLinkRect,
                      text_format::kSingleLine | text_format::kVCenter);
    DrawCloseButton(false);
}

void AboutWindow::DrawCloseButton(bool pressed) {
    constexpr int L = kCloseL, T = kCloseT, R = kCloseR, B = kCloseB;
    const Color face = SysColor(COLOR_BTNFACE);
    const Color light = ShiftColor(face, kFaceShift);
    const Color dark = ShiftColor(face, -kFaceShift);
    DrawVGradientOnDC(surface_, pressed ? dark : light, pressed ? light : dark, L, T, R, B - T);

    // outline with cut corners
    const Color shadow = SysColor(COLOR_BTNSHADOW);
    DrawLineOnDC(surface_, L + 2, T, R - 2, T, shadow);
    DrawLineOnDC(surface_, L + 2, T, L, T + 2, shadow);
    DrawLineOnDC(surface_, R - 2, T, R, T + 2, shadow);
    DrawLineOnDC(surface_, L, T + 2, L, B - 2, shadow);
    DrawLineOnDC(surface_, R, T + 2, R, B, shadow);
    DrawLineOnDC(surface_, L, B - 2, L + 2, B, shadow);
    DrawLineOnDC(surface_, R, B - 2, R - 3, B + 1, shadow);
    DrawLineOnDC(surface_, L + 2, B, R - 2, B, shadow);

    // corner pixels back to the face
    constexpr QPoint kCut[] = {{L, T}, {L + 1, T}, {L, T + 1}, {R, T}, {R - 1, T}, {R, T + 1},
                               {L, B}, {L + 1, B}, {L, B - 1}, {R, B}, {R - 1, B}, {R, B - 1}};
    for (const QPoint& p : kCut) surface_.setPixel(p.x(), p.y(), face);

    QFont f = font_;
    f.setPointSizeF(kClosePoints);
    f.setUnderline(true);
    surface_.setFont(f);
    surface_.setTextColor(kCloseBlue);
    surface_.setBkMode(bk_mode::kTransparent);
    surface_.drawText(QStringLiteral("Close"), kCloseRect,
                      text_format::kSingleLine | text_format::kVCenter | text_format::kCenter);
    update();
}

void AboutWindow::paintEvent(QPaintEvent*) {
    followScreenRatio();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, surface_.image());
}

void AboutWindow::resizeEvent(QResizeEvent*) {
    if (surface_.width() == width() && surface_.height() == height()) return;
    surface_.resize(width(), height(), SysColor(COLOR_BTNFACE));
    Paint();
}

void AboutWindow::showEvent(QShowEvent*) {
    surface_.setScale(Surface::ScaleForRatio(devicePixelRatioF()), SysColor(COLOR_BTNFACE));
    if (surface_.width() != width() || surface_.height() != height()) {
        surface_.resize(width(), height(), SysColor(COLOR_BTNFACE));
    }
    // Shown afresh, the window is drawn afresh: a pressed look left from before is gone.
    Paint();
}

// ---------------------------------------------------------------------------------------------
// Pointer

void AboutWindow::mousePressEvent(QMouseEvent*) {
    fitting_ = false;
    MouseDown();
}

void AboutWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Click();
}

void AboutWindow::MouseDown() {
    // Any button, anywhere: the whole window is the Close button.
    DrawCloseButton(true);
    repaint();
}

void AboutWindow::Click() {
    hide();
}

}  // namespace vl
