// The tooltip window on its own, driven by real pointer moves over a tool widget in a shown form.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "controls/button/button.h"
#include "property_bag.h"
#include "syscolors.h"
#include "tip_window.h"

namespace vl {
namespace {

constexpr QPoint kFormPos{100, 100};
constexpr QRect kToolGeometry{20, 20, 120, 40};
constexpr Rect kToolRect{0, 0, 120, 40};
// A resting place inside the tool, near its top so that the tip below never covers the pointer.
constexpr QPoint kInside{30, 8};
// Somewhere in the form but off the tool.
constexpr QPoint kOffTool{200, 150};

constexpr unsigned kPlainStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;
constexpr unsigned kBalloonStyle = TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON;

constexpr Color kReferenceInfoText = 0x000000;
constexpr Color kReferenceInfoBk = 0xE1FFFF;

Color PixelOf(const QImage& image, QPoint p) {
    return FromQRgb(image.pixel(p));
}

// The picture the user sees, from the window's own paint.
QImage Picture(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether `piece` appears, pixel for pixel, somewhere in `whole`.
bool Contains(const QImage& whole, const QImage& piece) {
    for (int y = 0; y + piece.height() <= whole.height(); ++y) {
        for (int x = 0; x + piece.width() <= whole.width(); ++x) {
            bool same = true;
            for (int py = 0; same && py < piece.height(); ++py) {
                for (int px = 0; same && px < piece.width(); ++px) {
                    same = whole.pixel(x + px, y + py) == piece.pixel(px, py);
                }
            }
            if (same) return true;
        }
    }
    return false;
}

// The standard icon as the desktop style draws it at the small icon size, over a background.
QImage StandardIcon(QStyle::StandardPixmap which, Color background) {
    const int size = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(ToQRgb(background));
    QPainter p(&image);
    p.drawPixmap(0, 0, QApplication::style()->standardIcon(which).pixmap(size, size));
    return image;
}

class TipWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCursor::setPos(0, 0);
        form_ = std::make_unique<QWidget>();
        form_->setGeometry(QRect(kFormPos, QSize(400, 300)));
        tool_ = new QWidget(form_.get());
        tool_->setGeometry(kToolGeometry);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    void TearDown() override {
        form_.reset();
        QCursor::setPos(0, 0);
        PinSysColors(ReferenceSysColors());
    }

    // A tip for the tool, as the button makes one, that comes up as soon as the pointer rests.
    TipWindow* Tip(unsigned style, const QString& text, Rect rect = kToolRect) {
        auto* tip = new TipWindow(tool_, style);
        tip->SetDelayTime(TTDT_INITIAL, 0);
        ToolInfo info;
        info.cbSize = ToolInfo::kSize;
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = tool_;
        info.rect = rect;
        info.hinst = qApp;
        info.lpszText = text;
        tip->AddTool(info);
        return tip;
    }

    void MoveTo(QPoint toolLocal) { QTest::mouseMove(tool_, toolLocal); }
    void MoveOff() { QTest::mouseMove(form_.get(), kOffTool); }
    // Rests the pointer in the tool and waits for the tip.
    bool Hover(TipWindow* tip, QPoint at = kInside) {
        MoveTo(at);
        return QTest::qWaitFor([tip] { return tip->isVisible(); }, 2000);
    }
    // Lets the event loop run long enough for a tip with no delay to have come up.
    void Settle() { QTest::qWait(50); }

    std::unique_ptr<QWidget> form_;
    QWidget* tool_ = nullptr;
};

TEST_F(TipWindowTest, ComesUpWhenThePointerRestsAndNeverTakesTheFocus) {
    tool_->setFocus();
    TipWindow* tip = Tip(kPlainStyle, QStringLiteral("Save the roster"));
    EXPECT_FALSE(tip->isVisible());
    ASSERT_TRUE(Hover(tip));
    EXPECT_TRUE(tip->isWindow());
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(tip->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::focusWidget(), tool_);
    EXPECT_NE(QApplication::activeWindow(), tip);
}

TEST_F(TipWindowTest, DefaultDelayIsTheDesktops) {
    auto* tip = new TipWindow(tool_, kPlainStyle);
    EXPECT_EQ(tip->initialDelay(), QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

TEST_F(TipWindowTest, BalloonHasARoundedBodyAndAStemPointingAtThePointer) {
    struct Case {
        unsigned style;
        bool balloon;
    };
    for (const Case& c : {Case{kBalloonStyle, true}, Case{kPlainStyle, false}, Case{TTS_BALLOON, true}}) {
        SCOPED_TRACE(c.style);
        TipWindow* tip = Tip(c.style, QStringLiteral("Members"));
        ASSERT_TRUE(Hover(tip));
        EXPECT_EQ(tip->isBalloon(), c.balloon);
        const QRect g = tip->geometry();
        const QPoint pointer = tool_->mapToGlobal(kInside);
        if (c.balloon) {
            // The stem's point is the topmost row, right under the pointer; the body's corners
            // are cut round.
            ASSERT_TRUE(tip->stemPointsUp());
            EXPECT_EQ(g.top(), pointer.y() + 2);
            EXPECT_TRUE(tip->mask().contains(QPoint(pointer.x() - g.left(), 0)));
            EXPECT_EQ(tip->mask().boundingRect().top(), 0);
            EXPECT_FALSE(tip->mask().contains(QPoint(0, g.height() - 1)));
            EXPECT_FALSE(tip->mask().contains(QPoint(g.width() - 1, g.height() - 1)));
            EXPECT_TRUE(tip->mask().contains(QPoint(g.width() / 2, g.height() - 1)));
        } else {
            // A plain rectangle below the pointer, framed all round.
            EXPECT_TRUE(tip->mask().isEmpty());
            EXPECT_GT(g.top(), pointer.y());
            const QImage picture = Picture(tip);
            EXPECT_EQ(PixelOf(picture, {0, 0}), tip->textColor());
            EXPECT_EQ(PixelOf(picture, {g.width() - 1, g.height() - 1}), tip->textColor());
        }
        MoveOff();
        delete tip;
    }
}

TEST_F(TipWindowTest, StaysOnTheScreenNearThePointer) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form_->move(screen.right() - 150, screen.bottom() - 70);
    for (const unsigned style : {kBalloonStyle, kPlainStyle}) {
        SCOPED_TRACE(style);
        TipWindow* tip = Tip(style, QStringLiteral("A tip long enough to run past the right of the screen"));
        ASSERT_TRUE(Hover(tip, {100, 30}));
        const QPoint pointer = tool_->mapToGlobal(QPoint(100, 30));
        EXPECT_TRUE(screen.contains(tip->geometry())) << tip->geometry().x() << "," << tip->geometry().y();
        // No room below: above the pointer, the balloon's stem pointing down at it.
        EXPECT_LT(tip->geometry().bottom(), pointer.y());
        if (style == kBalloonStyle) {
            EXPECT_FALSE(tip->stemPointsUp());
        }
        MoveOff();
        delete tip;
    }
}

TEST_F(TipWindowTest, TitleAndIconShowAsTheyAreGiven) {
    struct Case {
        const char* title;
        int icon;
        QStyle::StandardPixmap pixmap;  // SP_CustomBase: no icon
    };
    const Case cases[] = {
        {"", TTI_NONE, QStyle::SP_CustomBase},
        {"Heads up", TTI_NONE, QStyle::SP_CustomBase},
        {"Heads up", TTI_INFO, QStyle::SP_MessageBoxInformation},
        {"Heads up", TTI_WARNING, QStyle::SP_MessageBoxWarning},
        {"Heads up", TTI_ERROR, QStyle::SP_MessageBoxCritical},
        // An icon without a title still shows, before the text.
        {"", TTI_WARNING, QStyle::SP_MessageBoxWarning},
        // Numbers with no icon of their own show none.
        {"Heads up", 7, QStyle::SP_CustomBase},
    };
    const QString text = QStringLiteral("Saves the roster");
    const QFontMetrics textFm(QToolTip::font());
    QFont bold = QToolTip::font();
    bold.setBold(true);
    const QFontMetrics titleFm(bold);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + std::to_string(c.icon));
        TipWindow* tip = Tip(kPlainStyle, text);
        const QString title = QString::fromLatin1(c.title);
        tip->SetTitle(c.icon, title);
        ASSERT_TRUE(Hover(tip));
        EXPECT_EQ(tip->title(), title);
        EXPECT_EQ(tip->titleIcon(), c.icon);

        const QImage picture = Picture(tip);
        for (const auto which : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                 QStyle::SP_MessageBoxCritical}) {
            EXPECT_EQ(Contains(picture, StandardIcon(which, tip->backColor())), which == c.pixmap) << which;
        }
        // A title is a line of its own above the text.
        const int lines = title.isEmpty() ? textFm.height() : textFm.height() + titleFm.height();
        EXPECT_GE(tip->height(), lines);
        EXPECT_LT(tip->height(), lines + textFm.height());
        EXPECT_GE(tip->width(), titleFm.horizontalAdvance(title));
        MoveOff();
        delete tip;
    }
}

TEST_F(TipWindowTest, TextIsShownAsItStandsOnOneLine) {
    struct Case {
        unsigned style;
        QString text;
        QString shown;
    };
    const QString longText = QStringLiteral(
        "Keeps every member of the clan, their ranks and the wars the clan is "
        "fighting in one list that never wraps however long it grows");
    const Case cases[] = {
        {kPlainStyle, QStringLiteral("Save & Exit"), QStringLiteral("Save & Exit")},
        {kBalloonStyle, QStringLiteral("&Members && wars"), QStringLiteral("&Members && wars")},
        {kPlainStyle, QStringLiteral("<b>not bold</b>"), QStringLiteral("<b>not bold</b>")},
        {kPlainStyle, longText, longText},
        // Only a tip made without TTS_NOPREFIX takes ampersands as prefixes.
        {TTS_ALWAYSTIP, QStringLiteral("&Members && wars&"), QStringLiteral("Members & wars")},
    };
    const QFontMetrics fm(QToolTip::font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TipWindow* tip = Tip(c.style, c.text);
        ASSERT_TRUE(Hover(tip));
        EXPECT_EQ(tip->shownText(), c.shown);
        EXPECT_GE(tip->width(), fm.horizontalAdvance(c.shown));
        EXPECT_LT(tip->height(), (c.style & TTS_BALLOON ? 40 : 0) + 2 * fm.height());
        MoveOff();
        delete tip;
    }
}

TEST_F(TipWindowTest, EmptyTextShowsNoTip) {
    TipWindow* tip = Tip(kBalloonStyle, QString());
    MoveTo(kInside);
    Settle();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipWindowTest, ColoursAreTheSystemTooltipColoursUnlessGiven) {
    struct Case {
        Color text;  // 0: not given
        Color back;
        Color expectText;
        Color expectBack;
    };
    const Case cases[] = {
        {0, 0, kReferenceInfoText, kReferenceInfoBk},
        {Rgb(200, 0, 0), 0, Rgb(200, 0, 0), kReferenceInfoBk},
        {0, Rgb(10, 40, 90), kReferenceInfoText, Rgb(10, 40, 90)},
        {Rgb(1, 2, 3), Rgb(250, 240, 230), Rgb(1, 2, 3), Rgb(250, 240, 230)},
        // A failed translation gives no colour; the system's stays.
        {kInvalidColor, kInvalidColor, kReferenceInfoText, kReferenceInfoBk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const unsigned style : {kPlainStyle, kBalloonStyle}) {
            TipWindow* tip = Tip(style, QStringLiteral("Clan Wars"));
            if (c.text) tip->SetTipTextColor(c.text);
            if (c.back) tip->SetTipBkColor(c.back);
            ASSERT_TRUE(Hover(tip));
            EXPECT_EQ(tip->textColor(), c.expectText);
            EXPECT_EQ(tip->backColor(), c.expectBack);
            // The frame is drawn in the text colour; inside it, by the frame, the background.
            const QImage picture = Picture(tip);
            const int y = tip->height() - 3;
            const int x = tip->width() / 2;
            EXPECT_EQ(PixelOf(picture, {x, tip->height() - 1}), c.expectText);
            EXPECT_EQ(PixelOf(picture, {x, y}), c.expectBack);
            MoveOff();
            delete tip;
        }
    }
}

TEST_F(TipWindowTest, SystemColoursComeFromThePalettesTooltipRoles) {
    UnpinSysColors();
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::ToolTipBase, QColor(12, 34, 56));
    palette.setColor(QPalette::ToolTipText, QColor(200, 180, 160));
    QApplication::setPalette(palette);
    TipWindow* tip = Tip(kPlainStyle, QStringLiteral("Notes"));
    const bool shown = Hover(tip);
    const Color text = tip->textColor();
    const Color back = tip->backColor();
    QApplication::setPalette(saved);
    ASSERT_TRUE(shown);
    EXPECT_EQ(text, Rgb(200, 180, 160));
    EXPECT_EQ(back, Rgb(12, 34, 56));
}

TEST_F(TipWindowTest, GoesAwayWhenThePointerLeavesOrAButtonIsPressed) {
    TipWindow* tip = Tip(kBalloonStyle, QStringLiteral("Delete the member"));
    ASSERT_TRUE(Hover(tip));
    MoveOff();
    EXPECT_FALSE(tip->isVisible());

    ASSERT_TRUE(Hover(tip));
    QTest::mousePress(tool_, Qt::LeftButton, {}, kInside);
    EXPECT_FALSE(tip->isVisible());
    QTest::mouseRelease(tool_, Qt::LeftButton, {}, kInside);
    // Pressed away, it stays away while the pointer stays in.
    MoveTo(kInside + QPoint(5, 0));
    Settle();
    EXPECT_FALSE(tip->isVisible());

    // Out and back in brings it back.
    MoveOff();
    EXPECT_TRUE(Hover(tip));
}

TEST_F(TipWindowTest, ToolRectangleIsTheOneGivenWhenTheToolWasAdded) {
    TipWindow* tip = Tip(kPlainStyle, QStringLiteral("Add a war"));
    tool_->resize(240, 40);
    MoveTo({200, 8});
    Settle();
    EXPECT_FALSE(tip->isVisible());

    ASSERT_TRUE(Hover(tip));
    EXPECT_EQ(tip->tool().rect, kToolRect);
    // Still inside the window, but past the rectangle: as good as gone.
    MoveTo({200, 8});
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipWindowTest, PointerAlreadyInsideWhenTheToolIsAddedBringsTheTipUp) {
    MoveTo(kInside);
    TipWindow* tip = Tip(kBalloonStyle, QStringLiteral("Rank tags"));
    EXPECT_TRUE(QTest::qWaitFor([tip] { return tip->isVisible(); }, 2000));
}

// ---------------------------------------------------------------------------------------------
// The tip a button makes

// A button restored from its stored design in a running program, whose container gives it the
// tooltip text, as a form sites it.
class ButtonTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCursor::setPos(0, 0);
        form_ = std::make_unique<QWidget>();
        form_->setGeometry(QRect(kFormPos, QSize(400, 300)));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        form_.reset();
        QCursor::setPos(0, 0);
    }

    Button* Restored(const QString& tip, const QJsonObject& json) {
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdSaveMembers"));
        b->setToolTipText(tip);
        b->Restore(PropertyBag::FromJson(json));
        b->setGeometry(20, 20, 120, 40);
        b->show();
        return b;
    }

    static TipWindow* TipOf(Button* b) { return b->findChild<TipWindow*>(); }
    // The pointer comes in and rests; the tip has the desktop's own delay.
    static TipWindow* HoverFor(Button* b) {
        QTest::mouseMove(b, kInside);
        const bool shown = QTest::qWaitFor([b] { return TipOf(b) && TipOf(b)->isVisible(); }, 3000);
        return shown ? TipOf(b) : nullptr;
    }
    void MoveOff() { QTest::mouseMove(form_.get(), kOffTool); }

    std::unique_ptr<QWidget> form_;
};

TEST_F(ButtonTipTest, PointerEntryBringsUpATipMadeFromTheButtonsProperties) {
    struct Case {
        const char* name;
        QJsonObject json;
        bool balloon;
        QString title;
        int icon;
        Color text;
        Color back;
    };
    const Case cases[] = {
        // A stored 0 stands for the system's colour.
        {"balloon in the system colours",
         {{"tooltiptype", 1}, {"ttforecolor", 0}, {"ttbackcolor", 0}},
         true,
         "",
         TTI_NONE,
         kReferenceInfoText,
         kReferenceInfoBk},
        {"plain, titled, own colours, the background a system colour",
         {{"tooltiptype", 0},
          {"tooltiptitle", "Members"},
          {"tooltipicon", TTI_WARNING},
          {"ttforecolor", 0xC00000},
          {"ttbackcolor", static_cast<qint64>(SysColorRef(COLOR_HIGHLIGHT))}},
         false,
         "Members",
         TTI_WARNING,
         0xC00000,
         0x6A240A},
        // Any type but 1 is a plain tip; an icon goes along without a title.
        {"other type, icon without a title",
         {{"tooltiptype", 5}, {"tooltipicon", TTI_ERROR}, {"ttforecolor", 0}},
         false,
         "",
         TTI_ERROR,
         kReferenceInfoText,
         kReferenceInfoBk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Restored(QStringLiteral("Save & close the roster"), c.json);
        EXPECT_EQ(TipOf(b), nullptr);
        TipWindow* tip = HoverFor(b);
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->isBalloon(), c.balloon);
        EXPECT_EQ(tip->windowStyle(), c.balloon ? 67u : 3u);
        EXPECT_EQ(tip->shownText(), QStringLiteral("Save & close the roster"));
        EXPECT_EQ(tip->title(), c.title);
        EXPECT_EQ(tip->titleIcon(), c.icon);
        EXPECT_EQ(tip->textColor(), c.text);
        EXPECT_EQ(tip->backColor(), c.back);
        const ToolInfo& tool = tip->tool();
        EXPECT_EQ(tool.cbSize, 44u);
        EXPECT_EQ(tool.uFlags, TTF_SUBCLASS);
        EXPECT_EQ(tool.hwnd, b);
        EXPECT_EQ(tool.rect, (Rect{0, 0, 120, 40}));
        MoveOff();
        EXPECT_FALSE(tip->isVisible());
        delete b;
    }
}

TEST_F(ButtonTipTest, EachEntryMakesTheTipAfreshWithTheRectangleOfThatMoment) {
    Button* b = Restored(QStringLiteral("Add a member"), {{"tooltiptype", 1}});
    QPointer<TipWindow> first = HoverFor(b);
    ASSERT_TRUE(first && first->isVisible());
    // Changes while the pointer is inside wait for the next entry.
    b->resize(160, 50);
    b->SetToolTipType(0);
    EXPECT_EQ(first->tool().rect, (Rect{0, 0, 120, 40}));
    EXPECT_TRUE(first->isBalloon());

    MoveOff();
    TipWindow* second = HoverFor(b);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tool().rect, (Rect{0, 0, 160, 50}));
    EXPECT_FALSE(second->isBalloon());
}

TEST_F(ButtonTipTest, EmptyTextShowsNoTip) {
    Button* b = Restored(QString(), {{"tooltiptype", 1}});
    QTest::mouseMove(b, kInside);
    ASSERT_NE(TipOf(b), nullptr);
    QTest::qWait(TipOf(b)->initialDelay() + 200);
    EXPECT_FALSE(TipOf(b)->isVisible());
}

}  // namespace
}  // namespace vl
