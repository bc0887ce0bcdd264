#include "tip_window.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "syscolors.h"

namespace vl {
namespace {

// How the two kinds of tip are laid out, in pixels.
struct TipMetrics {
    int padX;        // between the frame and the content, left and right
    int padY;        // the same, above and below
    int titleGap;    // between the title row and the text
    int iconGap;     // between the icon and the words after it
    int radius;      // of the balloon's corners
    int stemHeight;  // from the balloon's body to the stem's point
    int stemWidth;   // of the stem where it meets the body
    int stemInset;   // from the body's side to the stem's straight edge
};
constexpr TipMetrics kPlain{4, 2, 3, 4, 0, 0, 0, 0};
constexpr TipMetrics kBalloon{10, 7, 5, 6, 8, 14, 14, 16};

// Where a plain tip sits below the pointer: clear of an ordinary arrow cursor.
constexpr QPoint kPlainOffset{2, 20};
// The balloon's point stops just short of the pointer's hot spot, so that the pointer never
// stands on the tip.
constexpr int kStemClearance = 2;

// The desktop's own tips stay up this long, unless their text is very long.
constexpr int kAutopopMs = 10000;

QColor ToQColor(Color c) {
    return QColor::fromRgb(ToQRgb(c));
}

QStyle::StandardPixmap IconPixmapOf(int icon) {
    switch (icon) {
        case TTI_INFO:
            return QStyle::SP_MessageBoxInformation;
        case TTI_WARNING:
            return QStyle::SP_MessageBoxWarning;
        case TTI_ERROR:
            return QStyle::SP_MessageBoxCritical;
        default:
            return QStyle::SP_CustomBase;
    }
}

bool HasIcon(int icon) {
    return IconPixmapOf(icon) != QStyle::SP_CustomBase;
}

int IconSize() {
    return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
}

QFont TitleFont() {
    QFont f = QToolTip::font();
    f.setBold(true);
    return f;
}

}  // namespace

TipWindow::TipWindow(QWidget* owner, unsigned style)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      style_(style) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    initialTimer_.setSingleShot(true);
    autopopTimer_.setSingleShot(true);
    connect(&initialTimer_, &QTimer::timeout, this, [this] { Pop(lastGlobal_); });
    connect(&autopopTimer_, &QTimer::timeout, this, [this] {
        Unpop();
        dismissed_ = true;
    });
}

TipWindow::~TipWindow() {
    if (toolWindow_) toolWindow_->removeEventFilter(this);
}

void TipWindow::AddTool(const ToolInfo& info) {
    if (toolWindow_) toolWindow_->removeEventFilter(this);
    Unpop();
    dismissed_ = false;
    tool_ = info;
    toolWindow_ = info.hwnd;
    if (!toolWindow_ || !(info.uFlags & TTF_SUBCLASS)) return;

    toolWindow_->installEventFilter(this);
    // Without it the tool window hears of the pointer only while a button is held.
    toolWindow_->setMouseTracking(true);
    // The tool is usually added as the pointer comes in, so the move that brought it has passed
    // already: a pointer resting inside from now on must still bring the tip up.
    const QPoint global = QCursor::pos();
    const QPoint local = toolWindow_->mapFromGlobal(global);
    if (toolWindow_->isVisible() && toolWindow_->rect().contains(local)) toolPointerAt(local, global);
}

void TipWindow::SetTitle(int icon, const QString& title) {
    titleIcon_ = icon;
    title_ = title;
    if (isVisible()) layOut(lastGlobal_);
}

void TipWindow::SetTipTextColor(Color c) {
    // A colour that names no explicit colour (a translation that failed) leaves the system's.
    if (c & 0xFF000000u) return;
    textColor_ = c;
    if (isVisible()) layOut(lastGlobal_);
}

void TipWindow::SetTipBkColor(Color c) {
    if (c & 0xFF000000u) return;
    backColor_ = c;
    if (isVisible()) layOut(lastGlobal_);
}

void TipWindow::SetDelayTime(int which, int ms) {
    if (which == TTDT_INITIAL) initialDelay_ = ms;
    if (which == TTDT_AUTOPOP) autopopDelay_ = ms;
}

QString TipWindow::shownText() const {
    if (style_ & TTS_NOPREFIX) return tool_.lpszText;
    // A lone ampersand marks the next character and is not shown; a doubled one shows one.
    QString shown;
    const QString& text = tool_.lpszText;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (++i == text.size()) break;
        }
        shown += text[i];
    }
    return shown;
}

Color TipWindow::textColor() const {
    return textColor_.value_or(SysColor(COLOR_INFOTEXT));
}

Color TipWindow::backColor() const {
    return backColor_.value_or(SysColor(COLOR_INFOBK));
}

int TipWindow::initialDelay() const {
    if (initialDelay_ >= 0) return initialDelay_;
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

int TipWindow::autopopDelay() const {
    return autopopDelay_ >= 0 ? autopopDelay_ : kAutopopMs;
}

// ---------------------------------------------------------------------------------------------
// Following the pointer over the tool

bool TipWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != toolWindow_) return false;
    switch (event->type()) {
        case QEvent::Enter: {
            const auto* e = static_cast<QEnterEvent*>(event);
            toolPointerAt(e->position().toPoint(), e->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(event);
            toolPointerAt(e->position().toPoint(), e->globalPosition().toPoint());
            break;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            Unpop();
            dismissed_ = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            Unpop();
            dismissed_ = true;
            break;
        default:
            break;
    }
    return false;
}

bool TipWindow::inToolRect(const QPoint& local) const {
    const Rect& r = tool_.rect;
    return local.x() >= r.left && local.x() < r.right && local.y() >= r.top && local.y() < r.bottom;
}

void TipWindow::toolPointerAt(const QPoint& local, const QPoint& global) {
    if (!inToolRect(local)) {
        Unpop();
        dismissed_ = false;
        return;
    }
    lastGlobal_ = global;
    if (isVisible() || dismissed_) return;
    // Every move starts the wait again: the tip comes up once the pointer has come to rest.
    initialTimer_.start(initialDelay());
}

void TipWindow::Pop(const QPoint& globalPos) {
    initialTimer_.stop();
    if (shownText().isEmpty()) return;
    lastGlobal_ = globalPos;
    layOut(globalPos);
    show();
    autopopTimer_.start(autopopDelay());
}

void TipWindow::Unpop() {
    initialTimer_.stop();
    autopopTimer_.stop();
    hide();
}

// ---------------------------------------------------------------------------------------------
// Layout, placement and painting

void TipWindow::layOut(const QPoint& globalPos) {
    layOutContent();
    placeFor(globalPos);
    paintBody();
    update();
}

void TipWindow::layOutContent() {
    const TipMetrics& m = isBalloon() ? kBalloon : kPlain;
    const QFontMetrics textFm(QToolTip::font());
    const QFontMetrics titleFm(TitleFont());
    const QSize textSize = textFm.size(Qt::TextSingleLine, shownText());
    const bool icon = HasIcon(titleIcon_);
    const int iconSize = icon ? IconSize() : 0;
    const int iconRoom = icon ? iconSize + m.iconGap : 0;

    // The content, placed from (0, 0); the frame and padding move it once the tip is placed.
    int contentW = 0;
    int contentH = 0;
    titleRect_ = {};
    iconRect_ = {};
    if (!title_.isEmpty()) {
        const QSize titleSize = titleFm.size(Qt::TextSingleLine, title_);
        const int rowH = std::max(titleSize.height(), iconSize);
        iconRect_ = icon ? QRect(0, (rowH - iconSize) / 2, iconSize, iconSize) : QRect();
        titleRect_ = QRect(iconRoom, 0, titleSize.width(), rowH);
        textRect_ = QRect(0, rowH + m.titleGap, textSize.width(), textSize.height());
        contentW = std::max(iconRoom + titleSize.width(), textSize.width());
        contentH = rowH + m.titleGap + textSize.height();
    } else {
        // An icon without a title stands before the text.
        const int rowH = std::max(textSize.height(), iconSize);
        iconRect_ = icon ? QRect(0, (rowH - iconSize) / 2, iconSize, iconSize) : QRect();
        textRect_ = QRect(iconRoom, (rowH - textSize.height()) / 2, textSize.width(), textSize.height());
        contentW = iconRoom + textSize.width();
        contentH = rowH;
    }

    bodySize_ = QSize(contentW + 2 * m.padX + 2, contentH + 2 * m.padY + 2);
    tipSize_ = QSize(std::max(bodySize_.width(), isBalloon() ? m.stemInset + m.stemWidth + m.radius : 0),
                     bodySize_.height() + m.stemHeight);
}

void TipWindow::placeFor(const QPoint& globalPos) {
    const TipMetrics& m = isBalloon() ? kBalloon : kPlain;
    const int w = tipSize_.width();
    const int h = tipSize_.height();

    // Kept on the screen the pointer is on, near the pointer.
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const auto clampX = [&avail, w](int x) {
        return std::clamp(x, avail.left(), std::max(avail.left(), avail.right() + 1 - w));
    };

    QPoint pos;
    bodyTop_ = 0;
    stemLeft_ = true;
    if (!isBalloon()) {
        pos = globalPos + kPlainOffset;
        // No room below: above the pointer instead.
        if (pos.y() + h > avail.bottom() + 1) pos.setY(globalPos.y() - h - kStemClearance);
        pos.setX(clampX(pos.x()));
    } else {
        // The stem points up from below the pointer where there is room, and sits at the
        // body's left unless that would push the body off the right of the screen.
        stemUp_ = globalPos.y() + kStemClearance + h <= avail.bottom() + 1;
        stemLeft_ = globalPos.x() - m.stemInset + w <= avail.right() + 1;
        const int stemEdge = stemLeft_ ? m.stemInset : w - 1 - m.stemInset;
        const int y = stemUp_ ? globalPos.y() + kStemClearance : globalPos.y() - kStemClearance - h + 1;
        pos = QPoint(clampX(globalPos.x() - stemEdge), y);
        bodyTop_ = stemUp_ ? m.stemHeight : 0;
        // A body held back by the screen's edge keeps its stem on the body, as near the pointer
        // as its rounded corner lets it.
        stemX_ = stemLeft_ ? std::clamp(globalPos.x() - pos.x(), m.radius, w - 1 - m.radius - m.stemWidth)
                           : std::clamp(globalPos.x() - pos.x(), m.radius + m.stemWidth, w - 1 - m.radius);
    }
    const QPoint contentOrigin(1 + m.padX, bodyTop_ + 1 + m.padY);
    titleRect_.translate(contentOrigin);
    textRect_.translate(contentOrigin);
    iconRect_.translate(contentOrigin);

    setGeometry(QRect(pos, tipSize_));
}

void TipWindow::paintBody() {
    const TipMetrics& m = isBalloon() ? kBalloon : kPlain;
    const int w = tipSize_.width();
    const int h = tipSize_.height();
    const int bodyH = bodySize_.height();

    // The picture behind the words, and the window's shape from it.
    body_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    body_.fill(Qt::transparent);
    QPainter p(&body_);
    p.setPen(ToQColor(textColor()));
    p.setBrush(ToQColor(backColor()));
    if (!isBalloon()) {
        p.drawRect(0, 0, w - 1, h - 1);
        clearMask();
    } else {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, bodyTop_, w - 1, bodyH - 1), m.radius, m.radius);
        // The stem: one straight side square to the body, its point towards the pointer, and
        // its root sunk into the body so that the outline runs past it.
        const int across = stemLeft_ ? m.stemWidth : -m.stemWidth;
        const int tipY = stemUp_ ? 0 : h - 1;
        const int rootY = stemUp_ ? bodyTop_ + 1 : bodyTop_ + bodyH - 2;
        QPainterPath stem;
        stem.moveTo(stemX_, tipY);
        stem.lineTo(stemX_, rootY);
        stem.lineTo(stemX_ + across, rootY);
        stem.closeSubpath();
        shape = shape.united(stem).simplified();
        p.drawPath(shape);
    }
    p.end();
    if (isBalloon()) setMask(QBitmap::fromImage(body_.createAlphaMask()));

    // The icon is painted into the picture once, not at every paint.
    if (HasIcon(titleIcon_)) {
        const qreal dpr = devicePixelRatioF();
        const QPixmap pm =
            QApplication::style()->standardIcon(IconPixmapOf(titleIcon_)).pixmap(iconRect_.size(), dpr);
        QPainter ip(&body_);
        ip.drawPixmap(iconRect_, pm);
    }
}

void TipWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, body_);
    p.setPen(ToQColor(textColor()));
    if (!title_.isEmpty()) {
        p.setFont(TitleFont());
        p.drawText(titleRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
    }
    p.setFont(QToolTip::font());
    p.drawText(textRect_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

}  // namespace vl
