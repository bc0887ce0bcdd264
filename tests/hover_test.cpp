/*
 * Drives a button with real pointer moves, clicks, keys and hand-made events on a shown form, then
 * checks its state, signals and painted pixels; the closing tests run the message hook on a bare
 * widget. A button brought up through Restore() in user mode gets the hook that produces hover,
 * while one set up with InitNew() gets none and serves as the contrast. The offered API functions
 * and the pinned system colours are shared beyond a single test, so the fixture puts both back
 * after each one. The pointer starts outside the button, which makes the first move onto it a true
 * crossing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

#include "api_registry.h"
#include "controls/button/button.h"
#include "message_hook.h"
#include "property_bag.h"
#include "syscolors.h"

namespace vl {
namespace {

// One past the styles 0 to 10 that the style loop walks through. Restored() falls back to it when
// a test names no style.
constexpr int kNoFaceStyle = 11;
// The face pixel the colour tests expect before they pin kNewFace over COLOR_BTNFACE.
constexpr Color kBtnFace = 0xC8D0D4;
constexpr Color kNewFace = Rgb(0x20, 0x40, 0x60);

// A form that counts the pointer movements that reach it, so that a test can see whether a
// child passed them on.
class CountingForm : public QWidget {
public:
    // Runs on until a test zeroes it; movements over the bare form count as well as those a child
    // let through.
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// Buttons sited on a form the way the form runtime sites them; pointer input goes through the
// form's window, so that Qt decides which widget is entered and left.
class HoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<CountingForm>();
        // Without tracking, Qt delivers movements only while a mouse button is held down, and the
        // counter would miss plain ones.
        form_->setMouseTracking(true);
        form_->resize(400, 300);
        form_->show();
        // The native window that Window() returns exists only once the form has been shown, so
        // this comes before the first pointer move.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QTest::mouseMove(Window(), Outside());
    }

    // Buttons still alive are children of the form and die with it, before the functions and
    // colours are put back. Both would otherwise carry over into the next test.
    void TearDown() override {
        form_.reset();
        ResetApiFunctions();
        PinSysColors(ReferenceSysColors());
    }

    // The form owns the button, but tests that loop delete it themselves so that the next round's
    // button does not share its place with an old one. The mode is set first and is therefore in
    // place when Restore() runs. Defaults fill in only the keys a test left out; the empty caption
    // keeps text off the centre pixel that the colour tests sample.
    Button* Restored(QJsonObject json = {}, bool userMode = true) {
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdTest"));
        b->setUserMode(userMode);
        if (!json.contains("caption")) json.insert("caption", "");
        if (!json.contains("style")) json.insert("style", kNoFaceStyle);
        b->Restore(PropertyBag::FromJson(json));
        Site(b);
        return b;
    }

    // Goes through InitNew() instead of Restore(), which leaves the button without a hook record
    // whatever its mode.
    Button* PlacedNew() {
        auto* b = new Button(form_.get());
        b->InitNew();
        Site(b);
        return b;
    }

    // The button covers x 20 to 139 and y 20 to 79 of the form. Its centre is (59, 29) in its own
    // coordinates and (79, 49) in the form's, so the small sideways offsets the tests use stay
    // well inside, and Outside() at (300, 250) is clear of it.
    void Site(Button* b) {
        b->setGeometry(20, 20, 120, 60);
        b->show();
    }

    QWindow* Window() { return form_->windowHandle(); }
    static QPoint Outside() { return {300, 250}; }
    // Mapped to the form because the pointer events are sent to the form's window, not to the
    // button.
    QPoint Inside(Button* b, int dx = 0) { return b->mapTo(form_.get(), b->rect().center() + QPoint(dx, 0)); }
    void MoveInto(Button* b, int dx = 0) { QTest::mouseMove(Window(), Inside(b, dx)); }
    void MoveOut() { QTest::mouseMove(Window(), Outside()); }

    std::unique_ptr<CountingForm> form_;
};

// The second round shows that entering again renews the request for a leave. In round 2 the counts
// read 2 enters and 1 leave while inside, then 2 and 2 after moving out.
TEST_F(HoverTest, EachCrossingRaisesOneEnterAndOneLeave) {
    Button* b = Restored();
    QSignalSpy enters(b, &Button::MouseEnter);
    QSignalSpy leaves(b, &Button::MouseLeave);
    for (int crossing = 1; crossing <= 2; ++crossing) {
        SCOPED_TRACE(crossing);
        MoveInto(b);
        // Movements within the button must not count as further entries.
        MoveInto(b, 5);
        MoveInto(b, -7);
        EXPECT_EQ(b->ButtonState(), Button::kStateHot);
        EXPECT_TRUE(b->MouseInside());
        EXPECT_EQ(enters.count(), crossing);
        EXPECT_EQ(leaves.count(), crossing - 1);
        MoveOut();
        EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
        EXPECT_FALSE(b->MouseInside());
        EXPECT_EQ(leaves.count(), crossing);
    }
}

TEST_F(HoverTest, EveryStyleLightsUpUnderThePointer) {
    // The faces of the normal and the hot state differ in every style but the theme-drawn one,
    // whose look is the desktop's: there only the state is checked.
    for (int style = 0; style <= 10; ++style) {
        SCOPED_TRACE(style);
        Button* b = Restored({{"style", style}, {"caption", "Save"}, {"usecustomcolors", true}});
        // A deep copy, so that painting the hot state on the surface cannot change the picture it
        // is compared with.
        const QImage normal = b->surface().image().copy();
        MoveInto(b);
        EXPECT_EQ(b->ButtonState(), Button::kStateHot);
        if (style != 6) {
            EXPECT_NE(b->surface().image(), normal);
        }
        MoveOut();
        EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
        delete b;
    }
}

TEST_F(HoverTest, PressedButtonKeepsItsLookWhileThePointerMovesAndLeavesToNormal) {
    Button* b = Restored();
    QSignalSpy leaves(b, &Button::MouseLeave);
    MoveInto(b);
    QTest::mousePress(Window(), Qt::LeftButton, {}, Inside(b));
    MoveInto(b, 9);
    EXPECT_EQ(b->ButtonState(), Button::kStatePressed);

    // The leave notification returns even a pressed button to normal.
    QEvent leave(QEvent::Leave);
    // Sent by hand because Qt keeps a widget as the mouse receiver while a button is held, so
    // moving the pointer away would bring no leave yet.
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
    EXPECT_EQ(leaves.count(), 1);
    // Qt remembers held mouse buttons for the whole application; releasing here keeps the press
    // out of later tests.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Inside(b));
}

TEST_F(HoverTest, LeaveIsDeliveredOncePerRequest) {
    Button* b = Restored();
    QSignalSpy leaves(b, &Button::MouseLeave);
    QEvent leave(QEvent::Leave);
    // Nothing requested yet: Qt's leave is no leave message.
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_EQ(leaves.count(), 0);
    MoveInto(b);
    // The first leave uses up the request that the entry made, so the second one finds none and
    // the count stays at 1.
    QCoreApplication::sendEvent(b, &leave);
    QCoreApplication::sendEvent(b, &leave);
    EXPECT_EQ(leaves.count(), 1);
}

TEST_F(HoverTest, ThemeAndColourChangesRepaintAHookedButtonAtOnce) {
    // A widget does not own the style it is given; this one outlives the buttons.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Case {
        const char* name;
        // A std::function rather than a plain function pointer, because the theme case captures
        // the style.
        std::function<void(Button&)> change;
    };
    const Case cases[] = {
        {"theme", [&fusion](Button& b) { b.setStyle(fusion.get()); }},
        {"palette", [](Button& b) { b.setPalette(QPalette(Qt::darkCyan)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* hooked = Restored({{"style", 0}});
        // It lies exactly over the hooked button. That does no harm, since the pixels are read
        // from each button's own surface and not from the screen.
        Button* unhooked = PlacedNew();
        unhooked->SetCaption(QString());
        const QPoint centre = hooked->rect().center();
        ASSERT_EQ(hooked->surface().pixel(centre.x(), centre.y()), kBtnFace);
        ASSERT_EQ(unhooked->surface().pixel(centre.x(), centre.y()), kBtnFace);

        // Pinned before the change, so that a repaint caused by the change picks up the new face.
        // The centre pixel then tells whether a repaint took place.
        PinSysColor(COLOR_BTNFACE, kNewFace);
        c.change(*hooked);
        c.change(*unhooked);
        // Read without running the event loop in between: the repaint has to happen inside the
        // setStyle() or setPalette() call.
        EXPECT_EQ(hooked->surface().pixel(centre.x(), centre.y()), kNewFace);
        // A newly placed button repaints only when something else repaints it.
        EXPECT_EQ(unhooked->surface().pixel(centre.x(), centre.y()), kBtnFace);
        // Not left to the form, which goes only in TearDown(), when the local style has already
        // been destroyed and the button would still refer to it.
        delete hooked;
        delete unhooked;
        // The next case again starts from kBtnFace.
        PinSysColors(ReferenceSysColors());
    }
}

TEST_F(HoverTest, ADesktopPaletteChangeRepaintsInTheNewColours) {
    Button* b = Restored({{"style", 0}});
    const QPalette before = QApplication::palette();
    // The expected face comes from the application palette, so the pinned colours must be off for
    // it to show. TearDown() pins them again.
    UnpinSysColors();
    QPalette dark = before;
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x38));
    // Qt passes the application palette on to the widgets through the event loop.
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const QPoint centre = b->rect().center();
    EXPECT_EQ(b->surface().pixel(centre.x(), centre.y()), Rgb(0x30, 0x30, 0x38));
    // The application palette outlives the fixture, and TearDown() does not restore it.
    QApplication::setPalette(before);
}

// A stored design that left a colour to the system takes the system's colour of the moment
// when the colours change; one the design or a setter gave stays.
TEST_F(HoverTest, ColoursLeftToTheSystemFollowAColourChange) {
    constexpr Color kOwn = Rgb(0x12, 0x34, 0x56);
    constexpr Color kLightText = Rgb(0xEE, 0xEE, 0xEE);
    Button* leftToSystem = Restored({{"style", 6}});
    // QJsonValue can be built from int or qint64 but from no unsigned integer type, hence the
    // cast.
    Button* stored = Restored({{"style", 6}, {"fontcolor", static_cast<qint64>(kOwn)}});
    Button* set = Restored({{"style", 6}});
    set->SetFontColor(kOwn);
    ASSERT_EQ(leftToSystem->FontColor(), 0u);

    PinSysColor(COLOR_BTNTEXT, kLightText);
    PinSysColor(COLOR_INFOBK, kOwn);
    // The palette serves only as the signal that colours changed; the values checked below come
    // from the two pins, not from dark grey.
    for (Button* b : {leftToSystem, stored, set}) b->setPalette(QPalette(Qt::darkGray));
    EXPECT_EQ(leftToSystem->FontColor(), kLightText);
    EXPECT_EQ(leftToSystem->FontHighlightColor(), kLightText);
    EXPECT_EQ(leftToSystem->ToolTipBackColor(), kOwn);
    EXPECT_EQ(stored->FontColor(), kOwn);
    EXPECT_EQ(set->FontColor(), kOwn);
    // Saved again, a colour that follows the system is still left out of the bag.
    EXPECT_FALSE(leftToSystem->Save().contains("fontcolor"));
}

TEST_F(HoverTest, HoverNeedsOneOfTheLeaveServices) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> removed;
        bool hooked;
    };
    const Case cases[] = {
        {"both offered", {}, true},
        {"only the common-controls one", {{"User32", "TrackMouseEvent"}}, true},
        {"only the user32 one", {{"Comctl32", "_TrackMouseEvent"}}, true},
        {"neither", {{"User32", "TrackMouseEvent"}, {"Comctl32", "_TrackMouseEvent"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removals last until reset, so each case starts from the full set. They are made before
        // the button is restored, so that it meets the services the case describes.
        ResetApiFunctions();
        for (const auto& [library, function] : c.removed) RemoveApiFunction(library, function);
        Button* b = Restored();
        QSignalSpy enters(b, &Button::MouseEnter);
        QSignalSpy clicks(b, &Button::Click);
        EXPECT_EQ(b->CanTrackLeave(), c.hooked);
        EXPECT_EQ(b->MessageHooks().records().size(), c.hooked ? 1u : 0u);
        MoveInto(b);
        EXPECT_EQ(enters.count(), c.hooked ? 1 : 0);
        EXPECT_EQ(b->ButtonState(), c.hooked ? Button::kStateHot : Button::kStateNormal);
        // The button works either way.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, Inside(b));
        EXPECT_EQ(clicks.count(), 1);
        // Leaves the pointer outside, so that the next case's button is entered by a crossing.
        MoveOut();
        delete b;
    }
}

TEST_F(HoverTest, OnlyARestoredButtonAtRunTimeIsHooked) {
    struct Case {
        const char* name;
        bool restored;
        // Read for restored buttons only; PlacedNew() takes no mode.
        bool userMode;
    };
    for (const Case& c : {Case{"newly placed", false, true}, Case{"in a designer", true, false}}) {
        SCOPED_TRACE(c.name);
        Button* b = c.restored ? Restored({}, c.userMode) : PlacedNew();
        // Compared with the state before the pointer came rather than with a fixed one, since the
        // two cases set their buttons up differently.
        const int stateBefore = b->ButtonState();
        QSignalSpy enters(b, &Button::MouseEnter);
        MoveInto(b);
        MoveOut();
        EXPECT_TRUE(b->MessageHooks().records().empty());
        EXPECT_EQ(enters.count(), 0);
        EXPECT_EQ(b->ButtonState(), stateBefore);
        delete b;
    }
}

TEST_F(HoverTest, AStoredDisabledButtonNeitherGoesHotNorTakesInput) {
    Button* b = Restored({{"enabled", false}});
    QSignalSpy enters(b, &Button::MouseEnter);
    QSignalSpy clicks(b, &Button::Click);
    EXPECT_FALSE(b->isEnabled());
    MoveInto(b);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, Inside(b));
    b->setFocus();
    // The key is sent to the button by name, so the check does not depend on setFocus() having
    // worked on a disabled widget.
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(enters.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(b->ButtonState(), Button::kStateDisabled);
}

TEST_F(HoverTest, TerminateTakesTheHookOff) {
    Button* b = Restored();
    QSignalSpy enters(b, &Button::MouseEnter);
    b->Terminate();
    // Taking the hook off clears the record's window but keeps the record, so the table still has
    // size 1.
    ASSERT_EQ(b->MessageHooks().records().size(), 1u);
    EXPECT_EQ(b->MessageHooks().records()[0].window, nullptr);
    MoveInto(b);
    EXPECT_EQ(enters.count(), 0);
}

TEST_F(HoverTest, TheFormSeesTheSameMovementsHookedOrNot) {
    // The hook asks Qt for every movement over the button; those must not spill over to the
    // form, which never saw them before.
    std::vector<int> seen;
    for (bool hooked : {false, true}) {
        Button* b = hooked ? Restored() : PlacedNew();
        // Zeroed right before the moves that count, because the move that parks the pointer
        // outside lands on the form too. For the same reason the count is read before MoveOut().
        form_->moves = 0;
        MoveInto(b);
        MoveInto(b, 4);
        seen.push_back(form_->moves);
        MoveOut();
        delete b;
    }
    EXPECT_EQ(seen[0], seen[1]);
}

// ---------------------------------------------------------------------------------------------
// The resting look after a keyboard press and for toggle buttons

TEST_F(HoverTest, AModalBoxOpenedFromTheSpaceBarLeavesNoPressedLook) {
    Button* b = Restored();
    QObject::connect(b, &Button::Click, b, [b] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Saved"), QStringLiteral("Done"),
                        QMessageBox::Ok, b);
        // The timer fires inside the event loop that exec() starts and closes the box; without it
        // exec() would never return.
        QTimer::singleShot(0, &box, &QMessageBox::accept);
        box.exec();
    });
    b->activateWindow();
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The key release goes to the box, not to the button.
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
}

TEST_F(HoverTest, LosingFocusOrActivationEndsAKeyboardPress) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, as these lambdas capture nothing.
        void (*interrupt)(Button&);
    };
    const Case cases[] = {
        {"focus",
         [](Button& b) {
             // Only the event is sent; the focus itself stays where it is.
             QFocusEvent out(QEvent::FocusOut);
             QCoreApplication::sendEvent(&b, &out);
         }},
        {"activation",
         [](Button& b) {
             QWidget other;
             other.show();
             other.activateWindow();
             // A failed ASSERT_ returns from this lambda only, and the test goes on with its own
             // checks.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             ASSERT_FALSE(b.isActiveWindow());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Restored();
        // Done in each round, since the activation case hands the active window to another widget.
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        b->setFocus();
        QTest::keyPress(b, Qt::Key_Space);
        ASSERT_EQ(b->ButtonState(), Button::kStatePressed);
        c.interrupt(*b);
        EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
        delete b;
    }
}

// Type 1 with a true value comes out of Restore() already pressed, without any press. Taking away
// either half must bring the button back to normal.
TEST_F(HoverTest, ASwitchedOffToggleButtonDoesNotRestPressed) {
    struct Case {
        const char* name;
        void (*switchOff)(Button&);
    };
    const Case cases[] = {
        {"Value cleared", [](Button& b) { b.SetValue(false); }},
        {"made a push button", [](Button& b) { b.SetButtonType(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Restored({{"buttontype", 1}, {"value", true}});
        ASSERT_EQ(b->ButtonState(), Button::kStatePressed);
        c.switchOff(*b);
        EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
        delete b;
    }
}

// ---------------------------------------------------------------------------------------------
// The hook itself, on a plain widget

// A widget that logs its own handling of events, and whether it took them.
class LoggingWidget : public QWidget {
public:
    // Not owned, and must be set before the first movement arrives, as event() writes through it
    // unchecked. The tests point it at the client's log, so one list shows the order of both
    // sides.
    std::vector<QString>* log = nullptr;
    bool takeMoves = true;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            log->push_back(QStringLiteral("own"));
            // Whether the event is accepted is separate from the true returned below, so a test
            // can have a handled but refused movement.
            e->setAccepted(takeMoves);
            return true;
        }
        return QWidget::event(e);
    }
};

class LoggingClient : public MessageHookClient {
public:
    std::vector<QString> log;
    bool handleBefore = false;
    // Stays -1 until an after call comes in.
    qint32 lastReturn = -1;

    // The arguments are references: setting bHandled in the before call tells the hook to stop
    // there, and lReturn carries the widget's answer in the after call.
    void zSubclass_Proc(bool bBefore, bool& bHandled, qint32& lReturn, qint32&, qint32& uMsg, qint32&,
                        qint32&) override {
        // Keeps other messages out of the log when a test watches all of them.
        if (uMsg != WM_MOUSEMOVE) return;
        log.push_back(bBefore ? QStringLiteral("before") : QStringLiteral("after"));
        if (bBefore && handleBefore) bHandled = true;
        if (!bBefore) lastReturn = lReturn;
    }
};

// With bHandled set in the before call, neither the widget's own handling nor the after call
// follows, so the log holds just "before".
TEST(MessageHook, CallsBackAroundTheWindowsOwnHandling) {
    struct Case {
        const char* name;
        int when;
        bool handleBefore;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"after", kWatchAfter, false, {"own", "after"}},
        {"before", kWatchBefore, false, {"before", "own"}},
        {"both", kWatchBoth, false, {"before", "own", "after"}},
        {"handled before", kWatchBoth, true, {"before"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingClient client;
        client.handleBefore = c.handleBefore;
        LoggingWidget w;
        w.log = &client.log;
        // Declared after the client and the widget, and so destroyed ahead of both.
        MessageHookTable hooks(client);
        hooks.InstallMessageHook(&w);
        hooks.WatchMessage(&w, WM_MOUSEMOVE, c.when);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
        EXPECT_EQ(client.log, c.expected);
        if ((c.when & kWatchAfter) && !c.handleBefore) {
            EXPECT_EQ(client.lastReturn, 1);
        }
    }
}

TEST(MessageHook, PassesTheWindowsAnswerThroughAndComesOffAgain) {
    LoggingClient client;
    LoggingWidget w;
    w.log = &client.log;
    w.setMouseTracking(true);
    MessageHookTable hooks(client);
    EXPECT_EQ(hooks.InstallMessageHook(&w), 0);
    hooks.WatchMessage(&w, kAllMessages, kWatchAfter);
    // Watching all messages is marked by a count of -1 instead of a list length.
    EXPECT_EQ(hooks.records()[0].afterCount, -1);
    for (bool takes : {true, false}) {
        w.takeMoves = takes;
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
        // The hook must leave the event as the widget left it, accepted or refused.
        EXPECT_EQ(move.isAccepted(), takes);
    }
    EXPECT_EQ(client.log, (std::vector<QString>{"own", "after", "own", "after"}));

    hooks.RemoveMessageHooks();
    client.log.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_EQ(client.log, std::vector<QString>{"own"});
    // The freed record is taken again before the table grows.
    EXPECT_EQ(hooks.InstallMessageHook(&w), 0);
    EXPECT_EQ(hooks.records().size(), 1u);
}

TEST(MessageHook, WatchingAMessageTwiceListsItOnce) {
    LoggingClient client;
    QWidget w;
    MessageHookTable hooks(client);
    hooks.InstallMessageHook(&w);
    // The third call repeats the first and adds nothing: two entries remain, in the order they
    // were first watched, and the before side stays empty.
    for (qint32 uMsg : {WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSEMOVE}) hooks.WatchMessage(&w, uMsg, kWatchAfter);
    EXPECT_EQ(hooks.records()[0].afterList, (std::vector<qint32>{WM_MOUSEMOVE, WM_MOUSELEAVE}));
    EXPECT_EQ(hooks.records()[0].afterCount, 2);
    EXPECT_EQ(hooks.records()[0].beforeCount, 0);
}

}  // namespace
}  // namespace vl
