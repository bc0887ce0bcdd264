/*
 * Checks the start-up window: its fixed design, the frame it paints, the count that opens the main
 * window, and what closing it early does. The fixture builds the splash with a callback that makes
 * the main window and notes what was visible while it ran. Where the count matters, the real timer
 * is stopped and the tests call the tick handler themselves, so the outcome hangs on the number of
 * ticks and not on time. Deferred deletions are sent by hand before a test checks that the splash
 * is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/control_kinds.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "controls/progressbar/progress_bar.h"
#include "std_controls.h"
#include "test_prompts.h"

namespace vl {
namespace {

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterControlKinds(); }
    void TearDown() override {
        // A splash that has already deleted itself leaves the QPointer null, so this deletes
        // nothing twice. The main window is a plain pointer owned by the fixture, still null if
        // the callback never ran.
        delete splash_.data();
        delete main_;
    }

    frmSplash& open() {
        splash_ = new frmSplash(splashPrompts_, [this] {
            // The main window opens while the splash is still up, and has loaded on return.
            splashUpWhenMainOpened_ = splash_ && splash_->isVisible();
            main_ = new frmMain(ClanStore(dir_.path(), dir_.filePath("settings.ini")), mainPrompts_);
            main_->Show();
            mainLoadedBeforeReturn_ = main_->isLoaded();
        });
        splash_->Show();
        // Ticks are driven by the test, never by the wall clock.
        splash_->timer("Timer1")->stop();
        return *splash_;
    }

    QTemporaryDir dir_;
    // The splash's end of the program is counted; the main window's is not this test's.
    test::RecordingPrompts splashPrompts_;
    test::RecordingPrompts mainPrompts_;
    // A reference to the live count inside splashPrompts_, not a copy, so it shows exits that
    // happen later.
    int& exits_ = splashPrompts_.exits;
    QPointer<frmSplash> splash_;
    frmMain* main_ = nullptr;
    bool splashUpWhenMainOpened_ = false;
    bool mainLoadedBeforeReturn_ = false;
};

TEST_F(SplashTest, WindowAndDesign) {
    // With an empty callback no main window can appear, and Load alone is enough to create the
    // controls and start the timer.
    splash_ = new frmSplash(splashPrompts_, [] {});
    splash_->Load();
    QTimer* timer = splash_->timer("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());  // running from the moment the window is loaded
    EXPECT_EQ(timer->interval(), 15);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);

    // The client area keeps the designed size; the window grows by the frame it draws itself.
    EXPECT_EQ(splash_->clientArea()->geometry(), QRect(3, 3, 473, 185));
    // The frame is 3 pixels on each side: 473 + 6 = 479 wide and 185 + 6 = 191 high.
    EXPECT_EQ(splash_->size(), QSize(479, 191));
    EXPECT_TRUE(splash_->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash_->windowFlags() & Qt::Tool);
    EXPECT_EQ(splash_->palette().color(QPalette::Window), QColor(255, 255, 255));

    struct LabelCase {
        const char* name;
        const char* caption;
        double points;
    };
    for (const LabelCase& c :
         {LabelCase{"Label1", "Vorlund", 48}, LabelCase{"Label2", "Loading...", 27.75}}) {
        auto* l = splash_->findControl<Label>(c.name);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->text(), c.caption);
        EXPECT_EQ(l->font().family(), "Arial");
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), c.points);
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
        EXPECT_FALSE(l->autoFillBackground());
    }

    auto* bar = splash_->findControl<ProgressBar>("progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(24, 136, 425, 25));
    EXPECT_EQ(bar->Color(), 0x00C00000u);
    EXPECT_EQ(bar->Scrolling(), 0);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(bar->Font().family(), "MS Sans Serif");
}

TEST_F(SplashTest, DrawsADialogFrameOfItsOwn) {
    splash_ = new frmSplash(splashPrompts_, [] {});
    splash_->Load();
    const QImage image = splash_->grab().toImage();
    // Asserted before the pixels are read, since the points below are fixed for this size: the
    // last column is 478 and the last row 190.
    ASSERT_EQ(image.size(), QSize(479, 191));
    const QPalette& p = splash_->palette();
    struct Pixel {
        const char* name;
        QPoint at;
        QColor expected;
    };
    const Pixel pixels[] = {
        {"outer ring, top left", {0, 0}, p.color(QPalette::Midlight)},
        {"outer ring, left", {0, 100}, p.color(QPalette::Midlight)},
        {"outer ring, right", {478, 100}, p.color(QPalette::Shadow)},
        {"outer ring, bottom", {200, 190}, p.color(QPalette::Shadow)},
        {"inner ring, top", {200, 1}, p.color(QPalette::Light)},
        {"inner ring, bottom", {200, 189}, p.color(QPalette::Dark)},
        {"face ring", {2, 100}, p.color(QPalette::Button)},
        {"client area", {3 + 4, 3 + 4}, QColor(255, 255, 255)},
    };
    for (const Pixel& px : pixels) EXPECT_EQ(image.pixel(px.at), px.expected.rgb()) << px.name;
}

TEST_F(SplashTest, MainWindowOpensOnTheHundredthTick) {
    frmSplash& s = open();
    auto* bar = s.control<ProgressBar>("progress");
    // Each tick moves the bar by one, so 99 ticks leave it one short of its maximum of 100 and
    // nothing may have opened yet.
    for (int tick = 1; tick <= 99; ++tick) s.Timer1_Timer();
    EXPECT_EQ(bar->Value(), 99);
    EXPECT_EQ(main_, nullptr);
    EXPECT_TRUE(s.isVisible());

    s.Timer1_Timer();
    ASSERT_NE(main_, nullptr);
    EXPECT_TRUE(splashUpWhenMainOpened_);
    EXPECT_TRUE(mainLoadedBeforeReturn_);
    EXPECT_TRUE(main_->isVisible());
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(s.timer("Timer1")->isActive());  // it never ticks again
    EXPECT_EQ(exits_, 0);                         // going away on its own ends nothing
    QTest::qWait(0);
    // Deferred deletion is only a posted event, so it is delivered here to make the QPointer null
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash_.isNull());
}

TEST_F(SplashTest, ClosingItWhileCountingEndsTheProgram) {
    // The callback really would make a main window, so main_ staying null at the end shows that it
    // was not called.
    splash_ = new frmSplash(splashPrompts_, [this] {
        main_ = new frmMain(ClanStore(dir_.path(), dir_.filePath("settings.ini")), mainPrompts_);
    });
    splash_->Show();
    QTimer* timer = splash_->timer("Timer1");
    ASSERT_TRUE(timer->isActive());
    splash_->close();
    EXPECT_EQ(exits_, 1);
    EXPECT_FALSE(timer->isActive());  // no later tick can open the main window
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash_.isNull());
    EXPECT_EQ(main_, nullptr);
}

}  // namespace
}  // namespace vl
