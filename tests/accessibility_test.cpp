/*
 * Reads a button and a progress bar through the interfaces Qt offers to assistive technology and
 * compares what they report with what the controls do. The fixture keeps a parent form; a button
 * is restored onto it from a JSON design, and Qt is then asked for the widget's interface. Names,
 * states and values are read through it, while actions are run through it and judged by the
 * button's Click signal, value and drawn state. Tests that need real focus or mnemonics first wait
 * for the form to be the active window, because Qt gives neither to an inactive one.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "controls/button/button.h"
#include "controls/progressbar/progress_bar.h"
#include "property_bag.h"

namespace vl {
namespace {

// The controls as a screen reader finds them, through Qt's accessibility interfaces.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<QWidget>();
        form_->resize(300, 200);
    }

    // The form is the parent, so a button that a test doesn't delete itself goes when form_ is
    // destroyed. The design comes by value, which lets the default style be added without touching
    // the caller's object.
    Button* Sited(QJsonObject design) {
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdTest"));
        // Style 3 is filled in only when the key is missing, so a design can still choose its own.
        if (!design.contains("style")) design.insert("style", 3);
        b->Restore(PropertyBag::FromJson(design));
        b->setGeometry(10, 10, 100, 30);
        form_->show();
        b->show();
        return b;
    }

    // Qt owns the interface and drops it with its widget, so the pointer must be asked for again
    // for each new button and not used after delete.
    static QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

    std::unique_ptr<QWidget> form_;
};

TEST_F(AccessibilityTest, AButtonIsAPushButtonNamedByItsCaption) {
    struct Case {
        const char* caption;
        const char* name;
        const char* accelerator;
    };
    // One ampersand marks the next character as the mnemonic and vanishes from the name; a doubled
    // one stands for a literal ampersand. "Save && E&xit" therefore reads as "Save & Exit" with
    // Alt+X, and an empty caption yields an empty name and no accelerator.
    const Case cases[] = {
        {"Save", "Save", ""},
        {"&Save", "Save", "Alt+S"},
        {"Save && E&xit", "Save & Exit", "Alt+X"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Button* b = Sited({{"caption", c.caption}});
        QAccessibleInterface* a = Of(b);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Accelerator), QString::fromUtf8(c.accelerator));
        delete b;
    }
}

TEST_F(AccessibilityTest, AButtonReportsItsStates) {
    Button* b = Sited({{"caption", "Save"}});
    // One interface is kept through all the changes below, so state() has to answer for the button
    // as it is at each call.
    QAccessibleInterface* a = Of(b);
    EXPECT_TRUE(a->state().focusable);
    EXPECT_FALSE(a->state().focused);
    EXPECT_FALSE(a->state().pressed);
    EXPECT_FALSE(a->state().checkable);

    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    b->setFocus();
    EXPECT_TRUE(a->state().focused);
    // Press and release are sent separately so that the state can be read while the button is held
    // down.
    QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(a->state().pressed);
    QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_FALSE(a->state().pressed);

    b->SetEnabled(false);
    EXPECT_TRUE(a->state().disabled);
    EXPECT_FALSE(a->state().focusable);

    // Button type 1 with value true is restored already switched on, so checked is tested without
    // any click.
    Button* toggle = Sited({{"caption", "Locked"}, {"buttontype", 1}, {"value", true}});
    EXPECT_TRUE(Of(toggle)->state().checkable);
    EXPECT_TRUE(Of(toggle)->state().checked);
    // A toggle that is on rests pressed-looking, but it is checked, not being pressed.
    EXPECT_FALSE(Of(toggle)->state().pressed);
}

TEST_F(AccessibilityTest, ThePressActionClicksTheButton) {
    struct Case {
        const char* name;
        int buttonType;
        QString action;
    };
    // The action on offer depends on the button type: type 0 offers press, type 1 offers toggle.
    const Case cases[] = {
        {"push button", 0, QAccessibleActionInterface::pressAction()},
        {"toggle button", 1, QAccessibleActionInterface::toggleAction()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Sited({{"caption", "&Save"}, {"buttontype", c.buttonType}});
        QSignalSpy clicks(b, &Button::Click);
        QAccessibleActionInterface* actions = Of(b)->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(c.action));
        EXPECT_EQ(actions->keyBindingsForAction(c.action), QStringList{"Alt+S"});
        // No events are processed between this call and the checks, so Click must have been
        // emitted by the time doAction returns.
        actions->doAction(c.action);
        EXPECT_EQ(clicks.count(), 1);
        // Starting from off, one action turns the toggle on, while the push button's value stays
        // false.
        EXPECT_EQ(b->Value(), c.buttonType == 1);
        // Released again at once: a push button rests hot, a switched-on toggle button pressed.
        EXPECT_EQ(b->ButtonState(), c.buttonType == 1 ? Button::kStatePressed : Button::kStateHot);

        // Unavailable: nothing to press.
        b->SetEnabled(false);
        EXPECT_FALSE(actions->actionNames().contains(c.action));
        // The action is run although it is no longer listed: the disabled button has to ignore it,
        // leaving the count at 1.
        actions->doAction(c.action);
        EXPECT_EQ(clicks.count(), 1);
        delete b;
    }
}

TEST_F(AccessibilityTest, TheCaptionsMnemonicClicksTheButton) {
    Button* save = Sited({{"caption", "&Save"}});
    // A second widget holds the focus, which shows that the mnemonic works from elsewhere in the
    // window and moves the focus to the button.
    auto* elsewhere = new QWidget(form_.get());
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(150, 10, 50, 20);
    elsewhere->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    elsewhere->setFocus();
    QSignalSpy clicks(save, &Button::Click);

    QTest::keyClick(elsewhere, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(save->hasFocus());

    // A new caption brings its own mnemonic and gives up the old one.
    save->SetCaption(QStringLiteral("E&xport"));
    QTest::keyClick(elsewhere, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(elsewhere, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2);

    save->SetEnabled(false);
    QTest::keyClick(elsewhere, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(AccessibilityTest, AProgressBarTellsItsValueAndRange) {
    auto* p = new ProgressBar(form_.get());
    p->setGeometry(10, 60, 200, 20);
    form_->show();
    QAccessibleInterface* a = Of(p);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = a->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    EXPECT_EQ(value->currentValue().toInt(), 0);
    p->SetValue(57);
    EXPECT_EQ(value->currentValue().toInt(), 57);
    // The text is a percentage of the range: 57 between 0 and 100 reads as "57%".
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("57%"));
    // The bar is shown, not set, by its user.
    value->setCurrentValue(10);
    EXPECT_EQ(p->Value(), 57);
}

}  // namespace
}  // namespace vl
