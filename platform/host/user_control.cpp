#include "user_control.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleHints>
#include <algorithm>

namespace vl {
namespace {

int HostButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return UserControl::kLeftButton;
        case Qt::RightButton:
            return UserControl::kRightButton;
        case Qt::MiddleButton:
            return UserControl::kMiddleButton;
        default:
            return 0;
    }
}

}  // namespace

UserControl::UserControl(QWidget* parent) : QWidget(parent) {
    // The surface paints every pixel itself; Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    surface_.setScale(Surface::ScaleForRatio(devicePixelRatioF()), backColor_);
}

void UserControl::followScreenRatio() {
    const int scale = Surface::ScaleForRatio(devicePixelRatioF());
    if (scale == surface_.scale()) return;
    surface_.setScale(scale, backColor_);
    OnScaleChange();
    update();
}

bool UserControl::event(QEvent* e) {
    // Moved to a screen of another density, or the density of this one changed.
    if (e->type() == QEvent::ScreenChangeInternal || e->type() == QEvent::WindowChangeInternal)
        followScreenRatio();
    return QWidget::event(e);
}

UserControl::~UserControl() = default;

void UserControl::setBackColor(Color c) {
    backColor_ = c;
    Cls();
}

void UserControl::Cls() {
    surface_.clear(backColor_);
}

void UserControl::setControlFont(const QFont& f) {
    surface_.setFont(f);
    QWidget::setFont(f);
}

void UserControl::setShape(const Region& r) {
    setMask(r.toQRegion());
    update();
}

void UserControl::PaintPicture(const Picture& picture, int x, int y, int w, int h) {
    surface_.paintPicture(picture, x, y, w, h);
}

void UserControl::setTwipsGeometry(int left, int top, int w, int h) {
    setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(w), TwipsToPixels(h));
}

void UserControl::resizeNow(int w, int h) {
    const QSize old = size();
    resize(w, h);
    if (isVisible() || !testAttribute(Qt::WA_PendingResizeEvent)) return;
    QResizeEvent event(size(), old);
    QCoreApplication::sendEvent(this, &event);
    // Delivered now, so showing the control later brings no second one.
    setAttribute(Qt::WA_PendingResizeEvent, false);
}

void UserControl::InitNew() {
    InitProperties();
}

void UserControl::Restore(const PropertyBag& bag) {
    ReadProperties(bag);
}

PropertyBag UserControl::Save() const {
    PropertyBag bag;
    WriteProperties(bag);
    bag.writeExtent(width(), height());
    return bag;
}

void UserControl::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    OnTerminate();
}

void UserControl::paintEvent(QPaintEvent*) {
    // The last chance to notice a new screen density before the picture goes out.
    followScreenRatio();
    QPainter p(this);
    // At a fractional ratio the surface is drawn a little larger than the screen needs and is
    // scaled down here; smoothing keeps its text clean.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, surface_.image());
}

void UserControl::resizeEvent(QResizeEvent*) {
    // The persistent image follows the client size; what was drawn is redrawn by the control.
    if (surface_.width() != width() || surface_.height() != height()) {
        surface_.resize(width(), height(), backColor_);
    }
    followScreenRatio();
    OnResize();
}

void UserControl::showEvent(QShowEvent*) {
    followScreenRatio();
    OnShow();
}

void UserControl::hideEvent(QHideEvent*) {
    OnHide();
}

void UserControl::mousePressEvent(QMouseEvent* e) {
    const int b = HostButton(e->button());
    if (!b) return;
    lastPressButton_ = b;
    lastPressTime_ = e->timestamp();
    // A fresh press starts a new click, even if the release of a double click never came.
    secondPressIsDouble_ = false;
    OnMouseDown(b, e->position().toPoint().x(), e->position().toPoint().y());
}

void UserControl::mouseDoubleClickEvent(QMouseEvent* e) {
    const int b = HostButton(e->button());
    if (!b) return;
    // Qt pairs two quick presses wherever they land; a double click is two presses on this
    // control, so a second press whose first went elsewhere is a single press here.
    const bool firstPressHere =
        b == lastPressButton_ &&
        e->timestamp() - lastPressTime_ <=
            static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (!firstPressHere) {
        mousePressEvent(e);
        return;
    }
    // The release that ends a double click raises no second Click.
    secondPressIsDouble_ = true;
    OnDblClick();
}

void UserControl::mouseReleaseEvent(QMouseEvent* e) {
    const int b = HostButton(e->button());
    if (!b) return;
    const QPoint pos = e->position().toPoint();
    OnMouseUp(b, pos.x(), pos.y());
    const bool wasDouble = std::exchange(secondPressIsDouble_, false);
    if (!wasDouble && rect().contains(pos) && (mask().isEmpty() || mask().contains(pos))) OnClick();
}

void UserControl::keyPressEvent(QKeyEvent* e) {
    // A held key is one stroke: its repeats would otherwise activate a button over and over.
    if (e->isAutoRepeat()) return;
    // Qt's codes for the keys a control looks at (space, letters, digits) equal the platform's
    // virtual-key codes.
    OnKeyDown(e->key());
    const QString text = e->text();
    if (!text.isEmpty()) OnKeyPress(text.at(0).unicode());
}

void UserControl::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    OnKeyUp(e->key());
}

void UserControl::focusInEvent(QFocusEvent*) {
    OnGotFocus();
}

void UserControl::focusOutEvent(QFocusEvent*) {
    OnLostFocus();
    OnExitFocus();
}

void UserControl::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) OnWindowDeactivate();
    QWidget::changeEvent(e);
}

}  // namespace vl
