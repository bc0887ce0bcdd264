#include "tab_control.h"

#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>
#include <utility>

#include "tab_control_accessible.h"

namespace vl {
namespace {

struct Tabs {
    static constexpr QKeyCombination nextKey = Qt::CTRL | Qt::Key_Tab;
    // Shift turns Tab into Backtab on its way in; Qt's shortcut map matches that to this too.
    static constexpr QKeyCombination previousKey = Qt::CTRL | Qt::SHIFT | Qt::Key_Tab;
    // From a tab's edges to its focus rectangle.
    static constexpr int focusInset = 3;
};

// However many rows there are and however tall a tab, a tab's rectangle stays within this
// distance of the control's top: no widget is taller, and Qt's rectangles would overflow past it.
int RowsHeight(qint64 rows, int tabHeight) {
    return static_cast<int>(std::min<qint64>(rows * tabHeight, QWIDGETSIZE_MAX));
}

QStyleOptionTab::TabPosition positionInRow(int column, int tabsInRow) {
    if (tabsInRow == 1) return QStyleOptionTab::OnlyOneTab;
    if (column == 0) return QStyleOptionTab::Beginning;
    return column == tabsInRow - 1 ? QStyleOptionTab::End : QStyleOptionTab::Middle;
}

}  // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent), tabFont_(font()) {
    RegisterTabControlAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);

    // Bound to the control and its children, so the keys also work while a control on the
    // current page has the focus.
    for (auto [key, delta] : {std::pair{Tabs::nextKey, +1}, std::pair{Tabs::previousKey, -1}}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Capturing a structured binding is new in C++20 and clang 14 refuses it, so the lambda
        // takes a copy of its own.
        connect(shortcut, &QShortcut::activated, this, [this, delta = delta] { step(delta); });
    }
}

void TabControl::setTabs(const QStringList& captions, int tabsPerRow, int tabHeightPx) {
    captions_ = captions;
    tabsPerRow_ = std::max(tabsPerRow, 1);
    // A tab taller than any widget can be would look no different from one as tall as that.
    tabHeight_ = std::clamp(tabHeightPx, 0, QWIDGETSIZE_MAX);

    while (static_cast<int>(pages_.size()) > count()) {
        delete pages_.back();
        pages_.pop_back();
    }
    while (static_cast<int>(pages_.size()) < count()) {
        auto* page = new TabPage(this);
        page->setGeometry(rect());
        page->hide();
        pages_.push_back(page);
    }

    current_ = count() == 0 ? -1 : std::clamp(current_, 0, count() - 1);
    if (current_ >= 0) pages_[current_]->show();
    hovered_ = -1;
    update();
}

QWidget* TabControl::page(int index) {
    return index >= 0 && index < count() ? pages_[index] : nullptr;
}

int TabControl::indexOf(const QWidget* page) const {
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TabControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_) return;
    const int previous = current_;

    // Qt would otherwise pass the focus on to the next control in the chain, which may sit on a
    // page nobody can see.
    QWidget* focused = window()->focusWidget();
    if (focused && pages_[previous]->isAncestorOf(focused)) setFocus(Qt::OtherFocusReason);

    pages_[previous]->hide();
    pages_[index]->show();
    current_ = index;
    update();
    AnnounceCurrentTab(*this);
    emit Click(previous);
}

void TabControl::setTabFont(const QFont& font) {
    tabFont_ = font;
    update();
}

int TabControl::rowCount() const {
    // Rounded up without adding first, which a design's huge tabs-per-row would overflow.
    return count() == 0 ? 0 : (count() - 1) / tabsPerRow_ + 1;
}

// The rows share the width equally and keep their order; the last row may be short, its tabs
// as wide as those above.
QRect TabControl::tabRect(int index) const {
    if (index < 0 || index >= count()) return {};
    const int row = index / tabsPerRow_;
    const int column = index % tabsPerRow_;
    const int left = static_cast<int>(qint64{column} * width() / tabsPerRow_);
    const int right = static_cast<int>((qint64{column} + 1) * width() / tabsPerRow_);
    return QRect(left, RowsHeight(row, tabHeight_), right - left, tabHeight_);
}

QRect TabControl::panelRect() const {
    return rect().adjusted(0, RowsHeight(rowCount(), tabHeight_), 0, 0);
}

int TabControl::tabAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(pos)) return i;
    return -1;
}

void TabControl::step(int delta) {
    if (count() > 0) setCurrentIndex((current_ + delta + count()) % count());
}

QStyleOptionTab TabControl::tabOption(int index) const {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.rect = tabRect(index);
    opt.text = captions_[index];
    opt.fontMetrics = QFontMetrics(tabFont_);
    opt.shape = QTabBar::RoundedNorth;

    const int column = index % tabsPerRow_;
    const int rowStart = index - column;
    opt.row = index / tabsPerRow_;
    opt.position = positionInRow(column, std::min(tabsPerRow_, count() - rowStart));
    if (current_ == index - 1 && column > 0)
        opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (current_ == index + 1 && column < tabsPerRow_ - 1)
        opt.selectedPosition = QStyleOptionTab::NextIsSelected;

    if (index == current_) {
        opt.state |= QStyle::State_Selected;
        if (hasFocus()) opt.state |= QStyle::State_HasFocus;
    }
    if (index == hovered_) opt.state |= QStyle::State_MouseOver;
    return opt;
}

void TabControl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = panelRect();
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarSize = QSize(width(), RowsHeight(rowCount(), tabHeight_));
    // Only a tab of the lowest row touches the panel and opens its top edge.
    if (current_ >= 0 && current_ / tabsPerRow_ == rowCount() - 1) frame.selectedTabRect = tabRect(current_);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    // The current tab goes last, so that a style that draws it larger overlaps its neighbours.
    // Each tab is clipped to its own rectangle: styles draw the selected tab on into the space
    // below it, which a one-row tab bar hides but would cover our next row.
    painter.setFont(tabFont_);
    const auto drawTab = [&](const QStyleOptionTab& tab) {
        painter.setClipRect(tab.rect);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    };
    for (int i = 0; i < count(); ++i)
        if (i != current_) drawTab(tabOption(i));
    if (current_ < 0) return;
    const QStyleOptionTab current = tabOption(current_);
    drawTab(current);

    if (current.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect =
            current.rect.adjusted(Tabs::focusInset, Tabs::focusInset, -Tabs::focusInset, -Tabs::focusInset);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TabControl::resizeEvent(QResizeEvent*) {
    for (QWidget* page : pages_) page->setGeometry(rect());
}

bool TabControl::event(QEvent* event) {
    // Hover arrives here even while the pointer is over a page, which mouse moves do not.
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave) {
        const int hovered = event->type() == QEvent::HoverMove
                                ? tabAt(static_cast<QHoverEvent*>(event)->position().toPoint())
                                : -1;
        if (hovered != hovered_) {
            hovered_ = hovered;
            update();
        }
    }
    return QWidget::event(event);
}

// Presses on a tab reach us through the page above it, which leaves them unhandled.
void TabControl::mousePressEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    if (index < 0) {
        event->ignore();
        return;
    }
    setCurrentIndex(index);
}

// The arrows stop at the ends, as in other tab controls; only Ctrl+Tab wraps around.
void TabControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            setCurrentIndex(current_ - 1);
            break;
        case Qt::Key_Right:
            setCurrentIndex(current_ + 1);
            break;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace vl
