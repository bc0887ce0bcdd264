/*
 * Checks how push buttons are drawn through the theme service, first on bare surfaces and then on
 * a real Button, including what the button shows when no theme can be opened. Most tests follow
 * one path: open theme data, draw into a Surface filled with a known colour, then count or compare
 * pixels. Where the request to Qt matters as well, a recording style logs each bevel into the
 * fixture's list, and a table of looks turns the log entry back into a theme state. Application
 * style, theme service switch and system colours are process-wide, so the fixture restores them
 * after each test and ends the form's life first.
 */
#include "theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QJsonObject>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "controls/button/button.h"
#include "syscolors.h"

namespace vl {
namespace {

// The reference button face that test_main pins.
constexpr Color kBtnFace = 0xC8D0D4;
// Surfaces start out in this colour, so a pixel that differs from it has been drawn on. The check
// works only while the tested styles do not paint this pure green themselves.
constexpr Color kMarker = Rgb(0, 255, 0);
constexpr Color kIconColour = Rgb(0x12, 0x34, 0x56);
constexpr std::u16string_view kButtonClass = u"Button";

// What the application style was asked to draw for one push-button bevel.
struct Drawn {
    // Holds every flag the style was given, not just those that matter here; ThemeStateOf masks it
    // before comparing.
    QStyle::State state;
    QStyleOptionButton::ButtonFeatures features;
    QRect rect;
};

// The application style for tests that want to see what the theme service asks Qt to draw: it
// draws exactly as the style it wraps and writes down every push-button bevel on the way.
class RecordingStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the style it wraps, but the log stays the caller's and must
    // outlive this style.
    RecordingStyle(const QString& base, std::vector<Drawn>* log)
        : QProxyStyle(QStyleFactory::create(base)), log_(log) {}

    // The method is const, as QStyle demands, yet it can still log because the list is reached
    // through a pointer.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_PushButtonBevel) {
            // The cast gives null when the option is not a button option, so such a call goes
            // unlogged but is still drawn below.
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                log_->push_back({button->state, button->features, button->rect});
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    std::vector<Drawn>* log_;
};

// The option flags that tell one theme state from another, and the look each theme state asks
// of the style: a held-down or switched-on button is sunken, a disabled one lacks the enabled
// flag, the default button carries Qt's default-button feature and the keyboard-focus look.
constexpr QStyle::State kLookFlags = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver |
                                     QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus;

// One row links the state number passed to DrawThemeBackground with the flags expected in the
// style option. The table is read both ways: tests draw by themeState, and ThemeStateOf searches
// by flags, so no two rows may share both state and defaultButton.
struct Look {
    int themeState;
    QStyle::State state;
    bool defaultButton;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {PBS_NORMAL, QStyle::State_Enabled | QStyle::State_Raised, false},
        {PBS_HOT, QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver, false},
        {PBS_PRESSED, QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On, false},
        {PBS_DISABLED, QStyle::State_Raised, false},
        {PBS_DEFAULTED, QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_HasFocus, true},
    };
    return looks;
}

// The theme state whose look was drawn; 0 for a look no theme state asks for.
int ThemeStateOf(const Drawn& d) {
    const bool isDefault = d.features.testFlag(QStyleOptionButton::DefaultButton);
    for (const Look& look : Looks()) {
        // Flags outside kLookFlags are ignored, but those inside must match exactly. Enabled and
        // Raised together give PBS_NORMAL, adding MouseOver gives PBS_HOT, and Enabled with Raised
        // and Sunken matches no row and ends in 0.
        if ((d.state & kLookFlags) == look.state && isDefault == look.defaultButton) return look.themeState;
    }
    return 0;
}

// Each comparison adds 1 or 0, so the result runs from 0, when the whole surface has colour c, up
// to width times height.
int CountOtherThan(const Surface& s, Color c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) != c;
    }
    return n;
}

// A one-colour square lets a test predict every icon pixel without caring which part of the
// picture lands where.
PicturePtr SolidIcon(int size, Color c) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(ToQRgb(c)));
    return std::make_shared<Picture>(image);
}

// Every test leaves the application style, the theme service and the system colours as it found
// them; a recording style is put in place on request.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is kept rather than the pointer, because QApplication deletes the old style
        // when a new one is set.
        savedStyle_ = QApplication::style()->name();
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
    }

    void TearDown() override {
        // The form goes first and takes its buttons with it, so none of them repaints while the
        // global settings change back. Replacing the style next drops a RecordingStyle before
        // drawn_, which it points to, is destroyed with the fixture.
        form_.reset();
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        SetThemeServiceEnabled(true);
        PinSysColors(ReferenceSysColors());
    }

public:
    // The case tables act on the button through these.
    void RecordDrawsOver(const QString& base) { QApplication::setStyle(new RecordingStyle(base, &drawn_)); }

    // A style-6 button sited on the form as the form runtime sites it: restored, placed, shown.
    Button* Sited(QJsonObject json, bool userMode = true) {
        // Style 6 replaces whatever style the caller put in the object, while a caption is added
        // only if none was given. The object is passed by value, so a case table's own copy stays
        // unchanged.
        json.insert("style", 6);
        if (!json.contains("caption")) json.insert("caption", "");
        // The form owns the button, so a test may leave it there; a loop that sites several
        // deletes each one itself.
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdTheme"));
        b->setUserMode(userMode);
        // User mode is set before the properties are restored, and the button gets its size before
        // it is shown, so its first visible paint already has the final state and the 120 by 60
        // area.
        b->Restore(PropertyBag::FromJson(json));
        b->setGeometry(10, 10, 120, 60);
        form_->show();
        b->show();
        return b;
    }

    // The event is sent straight to the button, so the outcome does not depend on the window
    // system making the form active. QApplication's own record of the focus widget is not changed
    // by it.
    void Focus(Button* b) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(b, &in);
    }
    void Unfocus(Button* b) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(b, &out);
    }
    // Mouse events go to the form's window, so the point must be in form coordinates: the centre
    // (59, 29) of the 120 by 60 button, placed at (10, 10), becomes (69, 39). The window handle
    // exists once the form has been shown, so Sited has to run before Press or Click.
    QPoint Centre(Button* b) { return b->mapTo(form_.get(), b->rect().center()); }
    void Press(Button* b) { QTest::mousePress(form_->windowHandle(), Qt::LeftButton, {}, Centre(b)); }
    void Click(Button* b) { QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, Centre(b)); }

    QString savedStyle_;
    std::unique_ptr<QWidget> form_;
    std::vector<Drawn> drawn_;
};

// ---------------------------------------------------------------------------------------------
// The theme service on a bare surface

TEST_F(ThemeTest, EachPushButtonStateDrawsItsLookOverTheRectangle) {
    RecordDrawsOver(QStringLiteral("fusion"));
    for (const Look& look : Looks()) {
        SCOPED_TRACE(look.themeState);
        // The log is emptied for each look, so that exactly one entry afterwards means exactly one
        // bevel per draw call.
        drawn_.clear();
        Surface surface(80, 40, kMarker);
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        ASSERT_TRUE(theme);
        EXPECT_EQ(DrawThemeBackground(theme, surface, BP_PUSHBUTTON, look.themeState, {0, 0, 80, 40},
                                      {0, 0, 80, 40}),
                  kThemeOk);
        CloseThemeData(theme);

        ASSERT_EQ(drawn_.size(), 1u);
        EXPECT_EQ(ThemeStateOf(drawn_[0]), look.themeState);
        EXPECT_EQ(drawn_[0].rect, QRect(0, 0, 80, 40));
        EXPECT_GT(CountOtherThan(surface, kMarker), 0);
    }
}

// Fusion draws a push button under the pointer as one at rest; the hot face must still show.
TEST_F(ThemeTest, TheHotFaceIsLighterWhereTheStyleDrawsNoHoverOfItsOwn) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    // Adds up the grey values of the inner 60 by 20 pixels, leaving out a 10 pixel margin so that
    // frame and rounded corners do not count. A larger sum means a lighter face.
    auto faceSum = [](int state) {
        Surface surface(80, 40, kMarker);
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        DrawThemeBackground(theme, surface, BP_PUSHBUTTON, state, {0, 0, 80, 40}, {0, 0, 80, 40});
        CloseThemeData(theme);
        long sum = 0;
        for (int y = 10; y < 30; ++y) {
            for (int x = 10; x < 70; ++x) sum += qGray(ToQRgb(surface.pixel(x, y)));
        }
        return sum;
    };
    EXPECT_GT(faceSum(PBS_HOT), faceSum(PBS_NORMAL));
}

// The lighter hot face is made once per palette; a window whose palette changes between paints
// must still get its own colours, and going back must give the first look again.
TEST_F(ThemeTest, TheHotFaceFollowsThePaletteItIsDrawnWith) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    // Draws with a palette whose button colour is replaced and returns the pixel in the middle of
    // the 80 by 40 surface, well away from the frame. The target is a local, and the theme opened
    // on it is closed before it goes out of scope.
    const auto centre = [](const QColor& button, int state) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, button);
        const ThemeTarget target{palette, QApplication::font(), Qt::LeftToRight};
        Surface surface(80, 40, kMarker);
        ThemeData theme = OpenThemeData(&target, kButtonClass);
        DrawThemeBackground(theme, surface, BP_PUSHBUTTON, state, {0, 0, 80, 40}, {0, 0, 80, 40});
        CloseThemeData(theme);
        return QColor::fromRgb(ToQRgb(surface.pixel(40, 20)));
    };
    const QColor red(200, 60, 60);
    const QColor blue(60, 60, 200);
    const QColor redHot = centre(red, PBS_HOT);
    const QColor blueHot = centre(blue, PBS_HOT);
    EXPECT_GT(redHot.red(), redHot.blue());
    EXPECT_GT(blueHot.blue(), blueHot.red());
    // Red is drawn again after blue, so a hot face kept from the blue palette would show up here
    // as a different colour.
    EXPECT_EQ(centre(red, PBS_HOT), redHot);
    EXPECT_GT(redHot.lightness(), centre(red, PBS_NORMAL).lightness());
}

// Right and bottom edges are exclusive. The rectangle {10, 5, 50, 35} under the clip {0, 0, 30,
// 40} may therefore change columns 10 to 29 and rows 5 to 34, and nothing else.
TEST_F(ThemeTest, DrawingStaysInsideTheRectangleAndTheClip) {
    struct Case {
        const char* name;
        Rect rect;
        Rect clip;
        Rect painted;  // where the bevel may show: the rectangle within the clip and the surface
    };
    const std::vector<Case> cases = {
        {"clip wider than the rectangle", {10, 5, 50, 35}, {0, 0, 60, 40}, {10, 5, 50, 35}},
        {"clip cuts the rectangle", {10, 5, 50, 35}, {0, 0, 30, 40}, {10, 5, 30, 35}},
        {"rectangle beyond the surface", {-20, -10, 80, 60}, {-20, -10, 80, 60}, {0, 0, 60, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(60, 40, kMarker);
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        ASSERT_EQ(DrawThemeBackground(theme, surface, BP_PUSHBUTTON, PBS_NORMAL, c.rect, c.clip), kThemeOk);
        int changedInside = 0;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                const bool inside =
                    x >= c.painted.left && x < c.painted.right && y >= c.painted.top && y < c.painted.bottom;
                if (inside) {
                    // Pixels inside are only counted, not required to change, since a bevel may
                    // leave its corners untouched.
                    changedInside += surface.pixel(x, y) != kMarker;
                } else {
                    ASSERT_EQ(surface.pixel(x, y), kMarker) << x << "," << y;
                }
            }
        }
        // Without this check a call that drew nothing at all would pass.
        EXPECT_GT(changedInside, 0);
    }
}

// Names in the list are separated by semicolons, with blanks around them and letter case ignored.
// A name must match as a whole, which is why "Buttons" does not open.
TEST_F(ThemeTest, OnlyAClassListNamingTheButtonOpens) {
    struct Case {
        const char* name;
        std::u16string_view classList;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"the button class", u"Button", true},    {"in other case", u"bUTTON", true},
        {"one of a list", u"Edit; Button", true}, {"another class", u"Edit", false},
        {"a longer name", u"Buttons", false},     {"an empty list", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeData theme = OpenThemeData(nullptr, c.classList);
        EXPECT_EQ(static_cast<bool>(theme), c.opens);
    }
}

// The theme itself is valid here, so the refusal has to come from the part or state number. A
// refused call must leave the surface as it was and must not reach the style.
TEST_F(ThemeTest, OnlyThePushButtonPartInItsStatesDraws) {
    struct Case {
        const char* name;
        int part;
        int state;
    };
    const std::vector<Case> cases = {
        {"another part", 2, PBS_NORMAL},
        {"no part", 0, PBS_NORMAL},
        {"state above defaulted", BP_PUSHBUTTON, 6},
        {"negative state", BP_PUSHBUTTON, -1},
    };
    RecordDrawsOver(QStringLiteral("fusion"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(40, 20, kMarker);
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        ASSERT_TRUE(theme);
        EXPECT_NE(DrawThemeBackground(theme, surface, c.part, c.state, {0, 0, 40, 20}, {0, 0, 40, 20}),
                  kThemeOk);
        EXPECT_EQ(CountOtherThan(surface, kMarker), 0);
    }
    // The log is not cleared between cases, so this one check covers them all.
    EXPECT_TRUE(drawn_.empty());
}

TEST_F(ThemeTest, StateZeroDrawsTheCommonLookSoANewButtonKeepsItsTheme) {
    RecordDrawsOver(QStringLiteral("fusion"));
    Surface surface(40, 20, kMarker);
    ThemeData theme = OpenThemeData(nullptr, kButtonClass);
    ASSERT_TRUE(theme);
    EXPECT_EQ(DrawThemeBackground(theme, surface, BP_PUSHBUTTON, 0, {0, 0, 40, 20}, {0, 0, 40, 20}),
              kThemeOk);
    EXPECT_GT(CountOtherThan(surface, kMarker), 0);
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(ThemeStateOf(drawn_[0]), PBS_NORMAL);

    // A new button is painted by its setters before any event has given it a state.
    Button b;
    b.InitNew();
    // A fallback of 0 makes a failed theme paint visible: had state 0 been refused, the style
    // would read 0 below instead of 6.
    b.SetNonThemeStyle(0);
    b.SetStyle(6);
    EXPECT_EQ(b.Style(), 6);
}

TEST_F(ThemeTest, NoThemeOpensWhereNoVisualStyleIsInForce) {
    struct Case {
        const char* name;
        std::function<void(ThemeTest&)> arrange;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"fusion", [](ThemeTest&) { QApplication::setStyle(QStringLiteral("fusion")); }, true},
        {"service switched off",
         [](ThemeTest&) {
             QApplication::setStyle(QStringLiteral("fusion"));
             SetThemeServiceEnabled(false);
         },
         false},
        {"classic windows style", [](ThemeTest&) { QApplication::setStyle(QStringLiteral("windows")); },
         false},
        {"classic windows style under a proxy",
         [](ThemeTest& t) { t.RecordDrawsOver(QStringLiteral("windows")); }, false},
    };
    // Setting a style by an unknown name leaves the current one in place, so without this check
    // the classic cases could run against the wrong style.
    ASSERT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Windows"), Qt::CaseInsensitive));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case switches the service off, so it is switched on again before each case is
        // arranged.
        SetThemeServiceEnabled(true);
        c.arrange(*this);
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        EXPECT_EQ(static_cast<bool>(theme), c.opens);
        Surface surface(40, 20, kMarker);
        // The draw is tried even when no theme opened: an empty handle must be refused and leave
        // the surface unmarked.
        const ThemeResult result =
            DrawThemeBackground(theme, surface, BP_PUSHBUTTON, PBS_NORMAL, {0, 0, 40, 20}, {0, 0, 40, 20});
        EXPECT_EQ(result == kThemeOk, c.opens);
        EXPECT_EQ(CountOtherThan(surface, kMarker) > 0, c.opens);
    }
}

TEST_F(ThemeTest, OpenedThemeDataIsClosedOnEveryPath) {
    ASSERT_EQ(OpenThemeDataCount(), 0);
    {
        ThemeData theme = OpenThemeData(nullptr, kButtonClass);
        EXPECT_EQ(OpenThemeDataCount(), 1);
        // Moving hands the open theme over without opening a second one, so the count stays at 1.
        // The source is then empty and closes nothing when the block ends.
        ThemeData moved = std::move(theme);
        EXPECT_EQ(OpenThemeDataCount(), 1);
        EXPECT_FALSE(theme);
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(OpenThemeDataCount(), 0);

    ThemeData theme = OpenThemeData(nullptr, kButtonClass);
    CloseThemeData(theme);
    EXPECT_EQ(OpenThemeDataCount(), 0);
    Surface surface(40, 20, kMarker);
    EXPECT_EQ(DrawThemeBackground(theme, surface, BP_PUSHBUTTON, PBS_NORMAL, {0, 0, 40, 20}, {0, 0, 40, 20}),
              kThemeBadHandle);
    // Closing an already closed theme must do nothing; a second decrement would take the count to
    // -1.
    CloseThemeData(theme);
    EXPECT_EQ(OpenThemeDataCount(), 0);

    // A button's paints open and close the theme each time, drawn or not.
    Button* b = Sited({{"inonthemestyle", 6}});
    b->Refresh();
    SetThemeServiceEnabled(false);
    b->Refresh();
    EXPECT_EQ(OpenThemeDataCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// The themed button

TEST_F(ThemeTest, ThemeStateFollowsTheButtonState) {
    struct Case {
        const char* name;
        QJsonObject json;
        bool userMode;
        std::function<void(ThemeTest&, Button*)> act;
        int themeState;
    };
    const QJsonObject push;
    const QJsonObject toggledOn{{"buttontype", 1}, {"value", true}};
    const std::vector<Case> cases = {
        {"at rest, focused", push, true, [](ThemeTest& t, Button* b) { t.Focus(b); }, PBS_DEFAULTED},
        {"at rest, unfocused", push, true, [](ThemeTest& t, Button* b) { t.Unfocus(b); }, PBS_NORMAL},
        {"hot, focused", push, true,
         [](ThemeTest& t, Button* b) {
             // A click ends with the button released and the pointer still over it, which is the
             // hot state. The focus event comes last, so the final paint has the focus the case
             // names.
             t.Click(b);
             t.Focus(b);
         },
         PBS_HOT},
        {"hot, unfocused", push, true,
         [](ThemeTest& t, Button* b) {
             t.Click(b);
             t.Unfocus(b);
         },
         PBS_HOT},
        {"pressed, focused", push, true,
         [](ThemeTest& t, Button* b) {
             t.Press(b);
             t.Focus(b);
         },
         PBS_PRESSED},
        {"pressed, unfocused", push, true,
         [](ThemeTest& t, Button* b) {
             t.Press(b);
             t.Unfocus(b);
         },
         PBS_PRESSED},
        {"disabled, focused", push, true,
         [](ThemeTest& t, Button* b) {
             t.Focus(b);
             b->SetEnabled(false);
         },
         PBS_DISABLED},
        {"disabled, unfocused", push, true,
         [](ThemeTest& t, Button* b) {
             t.Unfocus(b);
             b->SetEnabled(false);
         },
         PBS_DISABLED},
        {"toggle switched on, focused", toggledOn, true, [](ThemeTest& t, Button* b) { t.Focus(b); },
         PBS_PRESSED},
        {"toggle switched on, unfocused", toggledOn, true, [](ThemeTest& t, Button* b) { t.Unfocus(b); },
         PBS_PRESSED},
        {"designer, focused", push, false, [](ThemeTest& t, Button* b) { t.Focus(b); }, PBS_HOT},
        {"designer, unfocused", push, false, [](ThemeTest& t, Button* b) { t.Unfocus(b); }, PBS_HOT},
    };
    RecordDrawsOver(QStringLiteral("fusion"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Sited(c.json, c.userMode);
        // Showing the button has already painted it. Clearing the log here makes sure the entry
        // examined below comes from the action of the case.
        drawn_.clear();
        c.act(*this, b);
        ASSERT_FALSE(drawn_.empty());
        EXPECT_EQ(ThemeStateOf(drawn_.back()), c.themeState);
        EXPECT_EQ(drawn_.back().rect, QRect(0, 0, 120, 60));
        EXPECT_EQ(b->Style(), 6);
        // A button still held down would turn the next case's press into a double click.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            QTest::mouseRelease(form_->windowHandle(), Qt::LeftButton, {}, Centre(b));
        }
        // Every button is sited at the same place, so an old one left behind would overlap the
        // next.
        delete b;
    }
}

TEST_F(ThemeTest, ThemedPaintSetsTheBackgroundToTheButtonFace) {
    // The theme draws over a surface cleared to the button face, whatever the paint before left.
    RecordDrawsOver(QStringLiteral("fusion"));
    Button* b = Sited({});
    EXPECT_EQ(b->backColor(), kBtnFace);
    EXPECT_GT(CountOtherThan(b->surface(), kBtnFace), 0);
}

// ---------------------------------------------------------------------------------------------
// Falling back

TEST_F(ThemeTest, FirstFailedPaintShowsThePlainFaceAndSwitchesStyleQuietly) {
    Button* b = Sited({{"inonthemestyle", 0}, {"iconalign", 0}});
    b->SetIcon(SolidIcon(16, kIconColour));
    ASSERT_EQ(b->Style(), 6);
    // The spy is attached after the set-up, so it would catch only a notification caused by the
    // fallback.
    QSignalSpy changes(b, &UserControl::PropertyChanged);

    SetThemeServiceEnabled(false);
    b->Refresh();

    EXPECT_EQ(b->Style(), 0);
    EXPECT_EQ(changes.count(), 0);
    // The caption is empty; the icon, 16 pixels square, is centred: ((120 - 16) / 2, (60 - 16) / 2).
    const Surface& s = b->surface();
    // This gives 52 across and 22 down, so the icon covers columns 52 to 67 and rows 22 to 37.
    // Both halves are whole numbers, so rounding has no effect at these sizes.
    const int iconX = RoundHalfEven((120 - 16) / 2.0);
    const int iconY = RoundHalfEven((60 - 16) / 2.0);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const bool onIcon = x >= iconX && x < iconX + 16 && y >= iconY && y < iconY + 16;
            ASSERT_EQ(s.pixel(x, y), onIcon ? kIconColour : kBtnFace) << x << "," << y;
        }
    }
}

// The button is built by hand instead of through Sited because the spy has to be listening before
// Restore and the first paint, where the fallback can take place.
TEST_F(ThemeTest, WithoutThemeTheSitedButtonReadsAndSavesItsFallbackStyle) {
    SetThemeServiceEnabled(false);
    auto* b = new Button(form_.get());
    QSignalSpy changes(b, &UserControl::PropertyChanged);
    b->Restore(PropertyBag::FromJson({{"style", 6}, {"inonthemestyle", 0}, {"caption", "&Save"}}));
    b->setGeometry(10, 10, 120, 60);
    form_->show();
    b->show();

    EXPECT_EQ(b->Style(), 0);
    // The default of -1 tells a saved 0 apart from a style that was not saved at all.
    EXPECT_EQ(b->Save().readInt(QStringLiteral("Style"), -1), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ThemeTest, FallbackKeepsTheWindowShapeUntilTheNextResize) {
    Button* b = Sited({{"inonthemestyle", 10}});
    const QRegion rectangle(0, 0, 120, 60);
    // The themed button's mask is its full rectangle, corners included, and this is the shape that
    // must survive the fallback.
    ASSERT_EQ(b->mask(), rectangle);

    SetThemeServiceEnabled(false);
    b->Refresh();
    EXPECT_EQ(b->Style(), 10);
    EXPECT_EQ(b->mask(), rectangle);
    // Style 10 is first drawn at the next paint; this one ends on the plain face.
    EXPECT_EQ(CountOtherThan(b->surface(), kBtnFace), 0);

    // Only a resize builds the shape anew, now from style 10: its rounded corners are cut away.
    b->resize(122, 60);
    EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(b->mask().contains(QPoint(61, 30)));
}

TEST_F(ThemeTest, NonThemeStyleDecidesWhatLaterPaintsShow) {
    struct Case {
        const char* name;
        int nonThemeStyle;
        // After the theme failed once and came back: whether the theme draws again, and whether
        // the face is the plain button colour (-1: the fallback style's own face, not looked at).
        bool themedAgain;
        // The values are 1 for a surface wholly in the button colour, 0 for one with something
        // drawn on it, and -1 for no check.
        int plainAfterReturn;
    };
    const std::vector<Case> cases = {
        {"style 6 tries the theme on every paint", 6, true, 0},
        {"a style with no face leaves the cleared background", 42, false, 1},
        {"a plain style stays when the theme comes back", 0, false, -1},
    };
    RecordDrawsOver(QStringLiteral("fusion"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Sited({{"inonthemestyle", c.nonThemeStyle}});
        QSignalSpy changes(b, &UserControl::PropertyChanged);
        drawn_.clear();

        SetThemeServiceEnabled(false);
        b->Refresh();
        EXPECT_EQ(b->Style(), c.nonThemeStyle);
        // Whatever the fallback style is, the paint in which the theme fails ends on the plain
        // face.
        EXPECT_EQ(CountOtherThan(b->surface(), kBtnFace), 0);
        if (c.nonThemeStyle == 6) {
            // Each failed attempt shows the plain face again and keeps style 6.
            b->Refresh();
            EXPECT_EQ(b->Style(), 6);
            EXPECT_EQ(CountOtherThan(b->surface(), kBtnFace), 0);
        }
        EXPECT_TRUE(drawn_.empty());

        SetThemeServiceEnabled(true);
        b->Refresh();
        b->Refresh();
        EXPECT_EQ(b->Style(), c.nonThemeStyle);
        // Two refreshes with the theme back must log two bevels when every paint tries the theme,
        // and none when the style has moved away from 6.
        EXPECT_EQ(drawn_.size(), c.themedAgain ? 2u : 0u);
        if (c.plainAfterReturn >= 0) {
            EXPECT_EQ(CountOtherThan(b->surface(), kBtnFace) == 0, c.plainAfterReturn == 1);
        }
        EXPECT_EQ(changes.count(), 0);
        delete b;
    }
}

TEST_F(ThemeTest, OnlyAssigningStyleBringsTheThemeBack) {
    RecordDrawsOver(QStringLiteral("fusion"));
    Button* b = Sited({{"inonthemestyle", 0}});
    SetThemeServiceEnabled(false);
    b->Refresh();
    ASSERT_EQ(b->Style(), 0);

    SetThemeServiceEnabled(true);
    drawn_.clear();
    // The service is available again, but the button now has style 0, so this paint does not ask
    // for a theme.
    b->Refresh();
    EXPECT_TRUE(drawn_.empty());

    b->SetStyle(6);
    EXPECT_EQ(b->Style(), 6);
    // There is no Refresh after the assignment, so the logged bevel shows that SetStyle repaints
    // by itself.
    EXPECT_FALSE(drawn_.empty());
}

TEST_F(ThemeTest, ClassicWindowsStyleMakesTheButtonFallBack) {
    QApplication::setStyle(QStringLiteral("windows"));
    // The classic style is in force before the button exists, so siting it is enough to cause the
    // fallback and no Refresh is needed.
    Button* b = Sited({{"inonthemestyle", 11}});
    EXPECT_EQ(b->Style(), 11);
    EXPECT_EQ(CountOtherThan(b->surface(), kBtnFace), 0);
}

}  // namespace
}  // namespace vl
