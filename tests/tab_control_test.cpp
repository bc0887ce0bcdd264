/*
 * Drives the tab control inside a shown, active window: layout, clicks, keys, focus, page
 * visibility, painting and extreme sizes. The fixture gives each page a text box and puts one more
 * outside, so that focus can be placed on either side of a tab change. Spies on the Click signal
 * count the selection changes and read the previous index it carries. Painting is checked through
 * a proxy style that records each request before passing it on.
 */
#include "tab_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTest>
#include <limits>
#include <vector>

namespace {

// The captions must differ from one another, because the drawing test finds a tab's index by its
// text.
const QStringList kCaptions = {"General", "Members", "Clan Wars", "Notes", "About"};
constexpr int kIntMax = std::numeric_limits<int>::max();

// Writes down what the control asks the style to draw.
class RecordingStyle : public QProxyStyle {
public:
    // Values are copied during the draw call, since the option and the painter's state need not
    // outlast it. Without clipping the clip stays an empty rectangle, which the drawing test
    // rejects.
    struct Tab {
        QRect rect;
        QString text;
        QStyle::State state;
        QTabBar::Shape shape;
        QFont font;
        QRectF clip;
    };

    // A named base style keeps the result independent of the platform's default. The proxy takes
    // ownership of it.
    RecordingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_TabBarTab) {
            const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
            tabs.push_back({tab->rect, tab->text, tab->state, tab->shape, painter->font(),
                            painter->hasClipping() ? painter->clipBoundingRect() : QRectF()});
        }
        // Passing the call on keeps the real drawing going, and nested parts that the base style
        // requests through its proxy come back to these overrides.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameTabWidget) frames.push_back(option->rect);
        if (element == PE_FrameFocusRect) focusRects.push_back(option->rect);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Mutable because QStyle declares its drawing functions const.
    mutable std::vector<Tab> tabs;
    mutable std::vector<QRect> frames;
    mutable std::vector<QRect> focusRects;
};

// The control as the main window holds it: five tabs, three to a row, 20 pixels high, with a
// text box at (16, 60) on every page and one more outside the control.
class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(480, 340);
        // The window owns the control, and through it the pages and text boxes, so the fixture's
        // raw pointers need no delete.
        tabs = new vl::TabControl(&window);
        tabs->setGeometry(8, 8, 457, 289);
        tabs->setTabs(kCaptions, 3, 20);
        // The drawing test looks for this family, size and weight in the painter, so they must
        // stay in step with it.
        QFont font("Arial");
        font.setPointSizeF(8.25);
        font.setBold(true);
        tabs->setTabFont(font);
        for (int i = 0; i < tabs->count(); ++i) {
            // The text box at index i belongs to page i; the tests use the two indices
            // interchangeably.
            edits.push_back(new QLineEdit(tabs->page(i)));
            edits.back()->setGeometry(16, 60, 113, 21);
        }
        outside = new QLineEdit(&window);
        outside->setGeometry(8, 305, 100, 21);
        window.show();
        window.activateWindow();
        // Focus checks need an active window, so each test stops here if activation does not
        // arrive.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Through the window, as a real click arrives: Qt hands it to whatever lies under the pointer.
    void clickAt(QPoint pos) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, tabs->mapTo(&window, pos));
    }
    // Gives the deepest visible child at a point in the control's coordinates.
    QWidget* widgetAt(QPoint pos) { return window.childAt(tabs->mapTo(&window, pos)); }

    // Declared before the window so that it is destroyed after it: setStyle does not take
    // ownership, and the control must not outlive its style.
    RecordingStyle style;
    QWidget window;
    vl::TabControl* tabs = nullptr;
    std::vector<QLineEdit*> edits;
    QLineEdit* outside = nullptr;
};

TEST_F(TabControlTest, LaysOutTwoRowsAboveThePanel) {
    EXPECT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Column edges are width times column over three, rounded down: 457 gives 0, 152, 304 and 457,
    // so the third tab gets the spare pixel. The short second row keeps the same column widths
    // instead of stretching its two tabs.
    const QRect expected[] = {
        {0, 0, 152, 20}, {152, 0, 152, 20}, {304, 0, 153, 20}, {0, 20, 152, 20}, {152, 20, 152, 20}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabRect(i), expected[i]) << "tab " << i;
    // An index past the last tab gives a null rectangle.
    EXPECT_EQ(tabs->tabRect(5), QRect());
    // Two rows of 20 leave 289 - 40 = 249 pixels for the panel.
    EXPECT_EQ(tabs->panelRect(), QRect(0, 40, 457, 249));

    // Pages cover the whole control, tab rows included, so a child's position on a page is also
    // its position in the control.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->page(i)->geometry(), QRect(0, 0, 457, 289)) << "page " << i;
    tabs->resize(300, 200);
    EXPECT_EQ(tabs->tabRect(2), QRect(200, 0, 100, 20));
    // Page 3 is hidden at this point, and still has to follow the new size.
    EXPECT_EQ(tabs->page(3)->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(TabControlTest, ClickingATabThroughItsPageSelectsIt) {
    QSignalSpy clicks(tabs, &vl::TabControl::Click);
    struct Case {
        int tab;
        int previous;
    };
    // Each case starts from the tab the one before it selected, so the order matters. The chain
    // begins and ends at tab 0 and crosses between the rows.
    for (const Case c : {Case{2, 0}, {4, 2}, {3, 4}, {1, 3}, {0, 1}}) {
        SCOPED_TRACE(c.tab);
        const QPoint centre = tabs->tabRect(c.tab).center();
        // Guards the premise of the test: the click must land on the page, not directly on the
        // control, for the selection to prove anything.
        ASSERT_EQ(widgetAt(centre), tabs->page(c.previous)) << "the current page should lie over the tab";

        clickAt(centre);
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        ASSERT_EQ(clicks.count(), 1);
        // Taking the signal out empties the spy, which lets the next case expect a count of one
        // again.
        EXPECT_EQ(clicks.takeFirst().at(0).toInt(), c.previous);
        EXPECT_TRUE(tabs->hasFocus());
    }

    // Neither the current tab, at its centre or its corner pixel, nor the bare panel may select or
    // report anything.
    clickAt(tabs->tabRect(0).center());
    clickAt(tabs->tabRect(0).topLeft());
    clickAt(tabs->panelRect().center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(TabControlTest, KeysCycleThroughTheTabs) {
    enum Focus { InPage, OnControl };
    struct Case {
        const char* name;
        Focus focus;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Qt usually delivers Shift+Tab as Key_Backtab, but Key_Tab with the shift modifier must work
    // too. Ctrl+Tab wraps round at the ends while the arrows stop there.
    const Case cases[] = {
        {"ctrl+tab in a text box", InPage, 1, Qt::Key_Tab, ctrl, 2},
        {"ctrl+tab wraps to the first tab", InPage, 4, Qt::Key_Tab, ctrl, 0},
        {"ctrl+shift+tab in a text box", InPage, 2, Qt::Key_Backtab, ctrlShift, 1},
        {"ctrl+shift+tab wraps to the last tab", InPage, 0, Qt::Key_Backtab, ctrlShift, 4},
        {"ctrl+shift+tab spelt with Key_Tab", InPage, 3, Qt::Key_Tab, ctrlShift, 2},
        {"ctrl+tab on the control", OnControl, 3, Qt::Key_Tab, ctrl, 4},
        {"ctrl+shift+tab on the control", OnControl, 0, Qt::Key_Backtab, ctrlShift, 4},
        {"right arrow", OnControl, 0, Qt::Key_Right, {}, 1},
        {"left arrow", OnControl, 4, Qt::Key_Left, {}, 3},
        {"left arrow stops at the first tab", OnControl, 0, Qt::Key_Left, {}, 0},
        {"right arrow stops at the last tab", OnControl, 4, Qt::Key_Right, {}, 4},
        {"arrows belong to the text box", InPage, 1, Qt::Key_Right, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting comes first because a text box on a hidden page cannot take the focus. The spy
        // is made after this, so the change made here is not counted.
        tabs->setCurrentIndex(c.from);
        QWidget* focused = c.focus == InPage ? static_cast<QWidget*>(edits[c.from]) : tabs;
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        QSignalSpy clicks(tabs, &vl::TabControl::Click);

        QTest::keyClick(focused, c.key, c.modifiers);
        EXPECT_EQ(tabs->currentIndex(), c.to);
        // With no change of tab the focus has to stay exactly where it was.
        if (c.to == c.from) {
            EXPECT_EQ(clicks.count(), 0);
            EXPECT_EQ(QApplication::focusWidget(), focused);
        } else {
            ASSERT_EQ(clicks.count(), 1);
            EXPECT_EQ(clicks.at(0).at(0).toInt(), c.from);
            // From a text box, the change hides the page that held the focus, so the control takes
            // it over.
            EXPECT_EQ(QApplication::focusWidget(), tabs);
        }
    }
}

TEST_F(TabControlTest, SetCurrentIndexReportsOnlyRealChanges) {
    struct Case {
        const char* name;
        int index;
        int current;
        bool reported;
    };
    // Indices out of range are ignored, not clamped: both -1 and 5 leave tab 3 current and send
    // nothing.
    const Case cases[] = {
        {"another tab", 3, 3, true},   {"the current tab", 3, 3, false},  {"negative", -1, 3, false},
        {"past the end", 5, 3, false}, {"back to the first", 0, 0, true},
    };
    QSignalSpy clicks(tabs, &vl::TabControl::Click);
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentIndex(c.index);
        EXPECT_EQ(tabs->currentIndex(), c.current);
        ASSERT_EQ(clicks.count(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(clicks.takeFirst().at(0).toInt(), previous);
        }
        // Follows the expected tab through unreported cases as well, so the final move to 0 must
        // report 3.
        previous = c.current;
    }
}

TEST_F(TabControlTest, OnlyTheCurrentPageShowsAndChildrenKeepTheirPlace) {
    for (int current = 0; current < 5; ++current) {
        SCOPED_TRACE(current);
        tabs->setCurrentIndex(current);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->page(i)->isVisible(), i == current) << "page " << i;
        // Holds even while page 2 is hidden, since its geometry does not depend on being shown.
        EXPECT_EQ(edits[2]->mapTo(tabs, QPoint(0, 0)), QPoint(16, 60));
        // The point lies 4 pixels inside the text box on both axes. All five boxes share that
        // place, so the one found tells which page is on top.
        EXPECT_EQ(widgetAt(QPoint(20, 64)), edits[current]);
    }
}

TEST_F(TabControlTest, FocusLeavesAPageAsItIsHidden) {
    // Focus inside the page about to be hidden passes to the control.
    edits[0]->setFocus();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), tabs);

    // Focus outside the control must stay there; a change of tab made by code does not grab it.
    outside->setFocus();
    tabs->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), outside);
}

TEST_F(TabControlTest, DrawsThroughTheStyle) {
    tabs->setStyle(&style);
    struct Case {
        const char* name;
        int current;
        bool focused;
        int hovered;
    };
    const Case cases[] = {
        {"first tab, no focus", 0, false, -1},
        {"lower row tab with focus", 3, true, -1},
        {"hovered tab", 1, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentIndex(c.current);
        (c.focused ? static_cast<QWidget*>(tabs) : outside)->setFocus();
        // The point (20, 200) lies in the panel, below both tab rows, and so stands for no hovered
        // tab.
        QTest::mouseMove(
            window.windowHandle(),
            tabs->mapTo(&window, c.hovered >= 0 ? tabs->tabRect(c.hovered).center() : QPoint(20, 200)));
        // Cleared only after the selection, focus and pointer have changed, because any of those
        // can trigger a repaint. What is recorded from here on comes from the grab, which paints
        // at once.
        style.tabs.clear();
        style.frames.clear();
        style.focusRects.clear();
        tabs->grab();

        ASSERT_EQ(style.frames.size(), 1u);
        EXPECT_EQ(style.frames[0], tabs->panelRect());
        ASSERT_EQ(style.tabs.size(), 5u);
        for (const RecordingStyle::Tab& tab : style.tabs) {
            // Tabs are matched by caption, so the control is free to draw them in any order, such
            // as the selected one last.
            const int i = kCaptions.indexOf(tab.text);
            ASSERT_GE(i, 0);
            EXPECT_EQ(tab.rect, tabs->tabRect(i));
            EXPECT_EQ(tab.shape, QTabBar::RoundedNorth);
            // Styles paint a selected tab on below its rectangle, over the next row.
            EXPECT_FALSE(tab.clip.isEmpty());
            EXPECT_TRUE(QRectF(tab.rect).contains(tab.clip));
            EXPECT_TRUE(tab.state & QStyle::State_Enabled);
            EXPECT_EQ(bool(tab.state & QStyle::State_Selected), i == c.current) << i;
            EXPECT_EQ(bool(tab.state & QStyle::State_HasFocus), i == c.current && c.focused) << i;
            EXPECT_EQ(bool(tab.state & QStyle::State_MouseOver), i == c.hovered) << i;
            EXPECT_EQ(tab.font.family(), "Arial");
            EXPECT_TRUE(tab.font.bold());
            EXPECT_EQ(tab.font.pointSizeF(), 8.25);
        }
        ASSERT_EQ(style.focusRects.size(), c.focused ? 1u : 0u);
        if (c.focused) {
            // The style may inset the focus rectangle, so it need only lie within the current tab.
            EXPECT_TRUE(tabs->tabRect(c.current).contains(style.focusRects[0]));
        }
    }
}

// A design may ask for any number of tabs per row and any tab height.
TEST_F(TabControlTest, HugeDesignValuesLayOutAsTheRulesSay) {
    struct Case {
        const char* name;
        int tabsPerRow;
        int tabHeight;
        QRect visiblePanel;  // what shows of the panel inside the control
        int lastTabTop;      // where the row of the fifth tab starts at the least
    };
    // One row of 20 leaves 289 - 20 = 269 pixels of panel. With rows of the largest int height,
    // the second row already starts below the control's 289 pixels and no panel shows.
    const Case cases[] = {
        {"every tab in one row", kIntMax, 20, QRect(0, 20, 457, 269), 0},
        {"two rows taller than the control", 3, kIntMax, QRect(), 289},
        {"five rows taller than the control", 1, kIntMax, QRect(), 289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setTabs(kCaptions, c.tabsPerRow, c.tabHeight);
        // Only the visible part is compared, which leaves open how far off the control the panel
        // is placed.
        EXPECT_EQ(tabs->panelRect().intersected(tabs->rect()), c.visiblePanel);
        // A lower bound, because the exact top of an enormous row is not fixed here. A sum that
        // wrapped to a negative number would fail it, as it would the height check.
        EXPECT_GE(tabs->tabRect(4).top(), c.lastTabTop);
        EXPECT_GT(tabs->tabRect(4).height(), 0);
        EXPECT_EQ(tabs->tabRect(0).top(), 0);
        // Painting goes through the same arithmetic.
        tabs->grab();
    }
}

// Each tab's edges are the row's width times its column, divided by the tabs in a row: a product
// beyond the int range for the far columns of a wide control.
TEST(TabControlWidth, FarColumnsOfAVeryWideControl) {
    QStringList captions;
    for (int i = 0; i < 200; ++i) captions << QString::number(i);
    // Has no parent and is never shown; the tab rectangles must be right from the size alone.
    vl::TabControl tabs;
    tabs.setTabs(captions, 200, 20);
    // QWIDGETSIZE_MAX, 16777215, is the widest a Qt widget may be.
    tabs.resize(QWIDGETSIZE_MAX, 100);
    // 199 * 16777215 / 200 = 16693328.9, and the last tab ends at the control's right edge.
    EXPECT_EQ(tabs.tabRect(199), QRect(16693328, 0, 16777215 - 16693328, 20));
    // Both edges are rounded down before subtracting: 100 * 16777215 / 200 = 8388607.5 and 101 *
    // 16777215 / 200 = 8472493.575, so the width is 8472493 - 8388607 = 83886.
    EXPECT_EQ(tabs.tabRect(100), QRect(8388607, 0, 83886, 20));
}

}  // namespace
