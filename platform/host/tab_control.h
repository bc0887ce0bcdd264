#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

class QStyleOptionTab;

namespace vl {

// One page of a tab control: what its tab shows when it is current.
class TabPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// A tabbed dialog: rows of tabs above a panel, one page per tab. The rows keep their places
// whichever tab is current, and every page covers the whole control, so that a control placed on
// a page sits at the same spot on every tab, measured from the control's own corner.
class TabControl : public QWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget* parent = nullptr);

    void setTabs(const QStringList& captions, int tabsPerRow, int tabHeightPx);
    int count() const { return static_cast<int>(captions_.size()); }
    QString caption(int index) const { return captions_.value(index); }
    // The tab that holds `page`, or -1.
    int indexOf(const QWidget* page) const;
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QWidget* page(int index);

    QRect tabRect(int index) const;
    QRect panelRect() const;
    void setTabFont(const QFont& font);

signals:
    // After every change of the current tab; carries the tab that was current before it.
    void Click(int previousTab);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int rowCount() const;
    int tabAt(const QPoint& pos) const;
    void step(int delta);
    QStyleOptionTab tabOption(int index) const;

    QStringList captions_;
    std::vector<QWidget*> pages_;
    int tabsPerRow_ = 1;
    int tabHeight_ = 0;
    int current_ = -1;
    int hovered_ = -1;
    QFont tabFont_;
};

}  // namespace vl
