// The button's about window, shown by About and driven by real presses and clicks.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "controls/button/about_window.h"
#include "controls/button/button.h"
#include "property_bag.h"
#include "syscolors.h"

namespace vl {
namespace {

constexpr int L = AboutWindow::kCloseL;
constexpr int T = AboutWindow::kCloseT;
constexpr int R = AboutWindow::kCloseR;
constexpr int B = AboutWindow::kCloseB;

constexpr Color kBlue = Rgb(0, 0, 255);

// Each channel moved by `delta` and kept within 0 ... 255.
Color Shifted(Color c, int delta) {
    const auto ch = [delta](int k) { return std::clamp(k + delta, 0, 255); };
    return Rgb(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

// Row i of a gradient of 26 steps: the step kept in single precision, the row's channel rounded
// half to even.
Color GradientRow(Color top, Color bottom, int i) {
    const auto ch = [i](int a, int b) {
        const float step = static_cast<float>(static_cast<double>(b - a) / 26.0);
        return static_cast<int>(std::nearbyint(a + static_cast<double>(step) * i));
    };
    return Rgb(ch(RedOf(top), RedOf(bottom)), ch(GreenOf(top), GreenOf(bottom)),
               ch(BlueOf(top), BlueOf(bottom)));
}

// The Close button as the drawing rules lay it out, with a one-pixel ring of background round
// it. Pixels under the label are left out.
class ExpectedCloseButton {
public:
    ExpectedCloseButton(Color face, Color shadow, bool pressed) {
        const Color light = Shifted(face, 15);
        const Color dark = Shifted(face, -15);
        for (int y = T - 1; y <= B + 1; ++y) {
            for (int x = L - 1; x <= R + 1; ++x) set(x, y, face);
        }
        for (int i = 0; i <= 26; ++i) {
            const Color row = pressed ? GradientRow(dark, light, i) : GradientRow(light, dark, i);
            for (int x = L; x < R; ++x) set(x, T + i, row);
        }
        // outline: edges with their last pixel left out, two-pixel corner diagonals
        for (int x = L + 2; x < R - 2; ++x) {
            set(x, T, shadow);
            set(x, B, shadow);
        }
        for (int y = T + 2; y < B - 2; ++y) set(L, y, shadow);
        for (int y = T + 2; y < B; ++y) set(R, y, shadow);
        for (const auto& [x, y] : {std::pair{L + 2, T},
                                   {L + 1, T + 1},
                                   {R - 2, T},
                                   {R - 1, T + 1},
                                   {L, B - 2},
                                   {L + 1, B - 1},
                                   {R, B - 2},
                                   {R - 1, B - 1},
                                   {R - 2, B}}) {
            set(x, y, shadow);
        }
        // cut corners
        for (const auto& [x, y] : {std::pair{L, T},
                                   {L + 1, T},
                                   {L, T + 1},
                                   {R, T},
                                   {R - 1, T},
                                   {R, T + 1},
                                   {L, B},
                                   {L + 1, B},
                                   {L, B - 1},
                                   {R, B},
                                   {R - 1, B},
                                   {R, B - 1}}) {
            set(x, y, face);
        }
    }

    std::optional<Color> at(int x, int y) const {
        if (LabelBox().contains(x, y)) return std::nullopt;
        return pixels_[index(x, y)];
    }

    // Where the Close label may have drawn, with a pixel to spare all round.
    static QRect LabelBox() {
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(8);
        f.setUnderline(true);
        const QSize size = QFontMetrics(f).size(Qt::TextSingleLine, QStringLiteral("Close"));
        const QRect box(L, T, R - L, B - T);
        return QRect(QPoint(), size)
            .translated(box.center() - QRect(QPoint(), size).center())
            .adjusted(-2, -2, 2, 2);
    }

private:
    void set(int x, int y, Color c) { pixels_[index(x, y)] = c; }
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>((y - (T - 1)) * (R - L + 3) + (x - (L - 1)));
    }
    std::vector<std::optional<Color>> pixels_ = std::vector<std::optional<Color>>((R - L + 3) * (B - T + 3));
};

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<QWidget>();
        form_->resize(300, 200);
    }
    void TearDown() override {
        form_.reset();
        PinSysColors(ReferenceSysColors());
    }

    Button* NewButton(bool restored = false) {
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdAbout"));
        if (restored) {
            b->Restore(PropertyBag());
        } else {
            b->InitNew();
        }
        b->setGeometry(10, 10, 120, 40);
        form_->show();
        return b;
    }

    static AboutWindow* AboutOf(Button* b) { return b->findChild<AboutWindow*>(); }

    std::unique_ptr<QWidget> form_;
};

TEST_F(AboutTest, ShowsATitledTopmostWindowAtItsPlace) {
    struct Case {
        bool restored;
        quint32 style;  // the captured style plus the frame, added as numbers
    };
    for (const Case& c : {Case{false, 0x44000000 + 0xC60000}, Case{true, 0xC60000}}) {
        SCOPED_TRACE(c.restored);
        Button* b = NewButton(c.restored);
        AboutWindow* about = AboutOf(b);
        ASSERT_NE(about, nullptr);
        EXPECT_FALSE(about->isVisible());
        // Asked again after a click hid it, it shows the same window the same way. Under a
        // window manager the frame comes a moment later, and the window is fitted into it.
        for (int round = 0; round < 3; ++round) {
            b->About();
            EXPECT_TRUE(about->isVisible());
            if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
                QTRY_VERIFY(!about->windowHandle()->frameMargins().isNull());
                QTest::qWait(300);
            }
            EXPECT_TRUE(about->isWindow());
            EXPECT_EQ(about->windowTitle(), QStringLiteral("About Kestrune 3.0"));
            EXPECT_EQ(about->frameGeometry(), QRect(496, 416, 377, 145));
            EXPECT_EQ(about->size(), QSize(377, 145).shrunkBy(about->windowHandle()->frameMargins()));
            EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowTitleHint));
            EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_EQ(about->WindowStyle(), c.style);
            EXPECT_GE(about->surface().width(), 361);
            EXPECT_GE(about->surface().height(), 108);
            if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
                // A click through the X server, as the window manager sees a user's.
                const QPoint at = about->mapToGlobal(QPoint(40, 25));
                QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(at.x()),
                                                              QString::number(at.y()), "click", "1"});
                QTRY_VERIFY(!about->isVisible());
                QTest::qWait(500);  // the window manager takes its frame away meanwhile
            } else {
                QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(40, 25));
                EXPECT_FALSE(about->isVisible());
            }
        }
        delete b;
        EXPECT_EQ(form_->findChild<AboutWindow*>(), nullptr);
    }
}

TEST_F(AboutTest, CloseButtonIsDrawnRaisedAndPressedByTheRules) {
    struct Case {
        const char* name;
        Color face;
        Color shadow;
        bool pressed;
    };
    const Case cases[] = {
        {"raised", 0xC8D0D4, 0x808080, false},
        {"pressed", 0xC8D0D4, 0x808080, true},
        // Channels that run into 0 and 255 when shifted.
        {"raised, clamped", Rgb(250, 8, 128), Rgb(10, 20, 30), false},
        {"pressed, clamped", Rgb(250, 8, 128), Rgb(10, 20, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinSysColor(COLOR_BTNFACE, c.face);
        PinSysColor(COLOR_BTNSHADOW, c.shadow);
        Button* b = NewButton();
        b->About();
        AboutWindow* about = AboutOf(b);
        if (c.pressed) QTest::mousePress(about, Qt::LeftButton, {}, QPoint(20, 120));

        const ExpectedCloseButton expected(c.face, c.shadow, c.pressed);
        int checked = 0;
        for (int y = T - 1; y <= B + 1; ++y) {
            for (int x = L - 1; x <= R + 1; ++x) {
                const auto want = expected.at(x, y);
                if (!want) continue;
                ++checked;
                ASSERT_EQ(about->surface().pixel(x, y), *want) << "at " << x << "," << y;
            }
        }
        EXPECT_GT(checked, 1000);
        delete b;
    }
}

TEST_F(AboutTest, PressAnywhereShowsThePressedButtonAtOnceAndTheClickHides) {
    const Color face = SysColor(COLOR_BTNFACE);
    const Color raisedRow1 = GradientRow(Shifted(face, 15), Shifted(face, -15), 1);
    const Color pressedRow1 = GradientRow(Shifted(face, -15), Shifted(face, 15), 1);
    ASSERT_NE(raisedRow1, pressedRow1);
    Button* b = NewButton();
    AboutWindow* about = AboutOf(b);
    // On the product name, on the Close button, in an empty corner.
    for (const QPoint at : {QPoint(40, 25), QPoint(320, 92), QPoint(370, 140)}) {
        SCOPED_TRACE(at.x());
        b->About();
        EXPECT_EQ(about->surface().pixel(300, T + 1), raisedRow1);
        QTest::mousePress(about, Qt::LeftButton, {}, at);
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->surface().pixel(300, T + 1), pressedRow1);
        QTest::mouseRelease(about, Qt::LeftButton, {}, at);
        EXPECT_FALSE(about->isVisible());
    }
    // Any button presses it.
    b->About();
    QTest::mousePress(about, Qt::RightButton, {}, QPoint(40, 25));
    EXPECT_EQ(about->surface().pixel(300, T + 1), pressedRow1);
}

TEST_F(AboutTest, CloseLabelStaysBlueAndUnderlinedWhateverTheSystemColours) {
    for (const Color text : {Rgb(255, 0, 0), Rgb(0, 128, 0)}) {
        SCOPED_TRACE(text);
        PinSysColor(COLOR_BTNTEXT, text);
        Button* b = NewButton();
        b->About();
        const Surface& s = AboutOf(b)->surface();

        // The underline: a run of pure blue across a row of the label.
        int longestBlueRun = 0;
        int textPixelsInLabel = 0;
        for (int y = T; y < B; ++y) {
            int run = 0;
            for (int x = L; x < R; ++x) {
                run = s.pixel(x, y) == kBlue ? run + 1 : 0;
                longestBlueRun = std::max(longestBlueRun, run);
                if (s.pixel(x, y) == text) ++textPixelsInLabel;
            }
        }
        EXPECT_GE(longestBlueRun, 20);
        EXPECT_EQ(textPixelsInLabel, 0);

        // The product name follows the system's button text colour.
        int textPixelsInName = 0;
        for (int y = 10; y < 40; ++y) {
            for (int x = 20; x < 220; ++x) textPixelsInName += s.pixel(x, y) == text;
        }
        EXPECT_GT(textPixelsInName, 20);
        delete b;
    }
}

// Takes the links the desktop is asked to open, in place of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(AboutTest, OpenLinkHandsTheLinkToTheDesktop) {
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    Button* b = NewButton();
    EXPECT_GT(b->OpenLink(QString::fromLatin1(AboutWindow::kLink)), 32);
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0], QUrl(QString::fromLatin1(AboutWindow::kLink)));
    // Nothing to open: the shell's failure, 32 or less.
    EXPECT_LE(b->OpenLink(QString()), 32);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

}  // namespace
}  // namespace vl

#include "about_test.moc"
