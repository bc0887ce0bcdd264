/*
 * Drives real buttons on a form, and the face renderers on bare surfaces, then checks saved
 * properties, input handling, painted pixels and window shapes. The fixture creates a button,
 * restores or initialises it, then places and shows it; tests send pointer events through the
 * form's window and read state, surface or region back. The property tests take their rows from
 * Button::kProperties and join them by name to the values in PropertyCases. Pixel checks compare
 * exact colours, so they depend on pinned system colours, a font without smoothing and a style
 * with no face. The pinned colours are shared between tests: a test may change them, and TearDown
 * puts them back.
 */
#include "controls/button/button.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "controls/button/styles/face.h"
#include "controls/button/styles/style10.h"
#include "controls/button/styles/style_table.h"
#include "property_bag.h"
#include "region.h"
#include "syscolors.h"

// Readable failure messages for key lists and captions.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vl {

// A row of the property table shows as its name where a test reports it.
void PrintTo(const Button::Property& row, std::ostream* os) {
    *os << row.name;
}

namespace {

// The reference system colours that test_main pins.
constexpr Color kBtnFace = 0xC8D0D4;
// Colours keep red in the low byte and blue in the high one, so 0xFF0000 below is blue and
// 0x0000C0 further down is a dark red.
constexpr Color kHighlight = 0x6A240A;
constexpr Color kGrayText = 0x808080;
constexpr Color kBtnText = 0x000000;
// Zero is also the tooltip text colour of a new button, which is why a new button's saved keys
// lack ttforecolor. Pinning another value here would add that key to the expected list.
constexpr Color kInfoText = 0x000000;
constexpr Color kInfoBk = 0xE1FFFF;

// A new control's surface starts blue.
constexpr Color kDesignBlue = 0xFF0000;
// What a hot style 4 button turns the icon's square into, beneath the lifted icon.
constexpr Color kLiftGrey = Rgb(128, 128, 128);

// A style number that has no face, now or later: such a button shows its cleared surface with
// only the caption and icon on it, so every pixel can be predicted.
constexpr int kNoFaceStyle = 11;

// The icon and caption colours must differ from each other and from whatever else a tested surface
// shows, because BoxOf finds a shape by its colour alone.
constexpr Color kIconColour = Rgb(0x12, 0x34, 0x56);
constexpr Color kCaptionRed = Rgb(255, 0, 0);
constexpr Color kCaptionGreen = Rgb(0, 160, 0);

// Bounds of the pixels of one colour. The right and bottom edges are the last matching pixels, so
// a 16 pixel icon at x = 4 has left 4 and right 19.
struct Box {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive
    int bottom = -1;
    int count = 0;
};

// Where the pixels of colour `c` lie, and how many there are.
Box BoxOf(const Surface& s, Color c) {
    // Starts inside out, so the first match sets all four edges. Without a match it stays that
    // way, on a 200 x 80 surface left 200, top 80, right -1 and bottom -1, so a caller has to look
    // at the count before it trusts the edges.
    Box b{s.width(), s.height(), -1, -1, 0};
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            // An exact comparison: a pixel blended at a smoothed edge would be missed, and the box
            // would come out too small.
            if (s.pixel(x, y) != c) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    }
    return b;
}

// Scans the whole surface, so a result of width times height proves that nothing else was drawn on
// it.
int CountOf(const Surface& s, Color c) {
    return BoxOf(s, c).count;
}

// A heavy font drawn without anti-aliasing: every caption pixel is exactly the text colour.
QFont CaptionFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(18);
    f.setBold(true);
    // Smoothing would blend the glyph edges into the surface colour, and those pixels would escape
    // the exact comparison in BoxOf.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

PicturePtr SolidIcon(int w, int h, Color c) {
    QImage image(w, h, QImage::Format_ARGB32);
    // ToQRgb turns the colour into Qt's channel order, and fromRgb makes it fully opaque, so every
    // pixel of the icon is drawn.
    image.fill(QColor::fromRgb(ToQRgb(c)));
    return std::make_shared<Picture>(image);
}

// An icon whose left half is transparent.
PicturePtr HalfTransparentIcon(int size, Color c) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the left half has to be cleared explicitly before
    // the right half is coloured.
    image.fill(Qt::transparent);
    for (int y = 0; y < size; ++y) {
        // For size 16 this fills columns 8 to 15 and leaves 0 to 7 transparent.
        for (int x = size / 2; x < size; ++x) image.setPixel(x, y, ToQRgb(c));
    }
    return std::make_shared<Picture>(image);
}

// A form that sites buttons as the form runtime does: created, restored or initialised, placed,
// then shown. Pointer input goes through the form's window, so that window shapes decide which
// widget receives it.
class ButtonTest : public ::testing::Test {
protected:
    // The form is larger than any button placed on it, which leaves room for a release that is
    // outside the button but still inside the form.
    void SetUp() override {
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
    }

    void TearDown() override {
        // The form deletes its child buttons, so none of them is left when the system colours
        // change back. Without the second step a colour pinned by one test would leak into the
        // next.
        form_.reset();
        PinSysColors(ReferenceSysColors());
    }

    // Returns a button that the form owns; a test may delete it earlier. The name is set before
    // anything else because InitNew takes the caption from it, and userMode false gives the button
    // as a designer shows it.
    Button* Create(bool userMode = true) {
        auto* b = new Button(form_.get());
        b->setName(QStringLiteral("cmdTest"));
        b->setUserMode(userMode);
        return b;
    }

    // Buttons are all placed at (10, 10), so a later one covers an earlier one. Showing the form
    // creates the native window that pointer input needs; the button's own show matters when the
    // form is already visible, since a child added then stays hidden.
    void Site(Button* b, QSize size) {
        b->setGeometry(10, 10, size.width(), size.height());
        form_->show();
        b->show();
    }

    // Restores before placing, so the first show already works with the stored values. A key left
    // out of the JSON takes its reading default, which is why tests that want no caption pass an
    // empty one: a missing caption would show the product name.
    Button* Restored(const QJsonObject& json, QSize size = {120, 60}, bool userMode = true) {
        Button* b = Create(userMode);
        b->Restore(PropertyBag::FromJson(json));
        Site(b, size);
        return b;
    }

    // A button with the values of a new instance, in user mode. These differ from what an empty
    // bag gives: Style is 0 here and 3 there.
    Button* PlacedNew(QSize size = {120, 60}) {
        Button* b = Create();
        b->InitNew();
        Site(b, size);
        return b;
    }

    // Null until Site has shown the form, so the pointer helpers may be used only after that.
    QWindow* Window() { return form_->windowHandle(); }
    // The form is the top-level widget, so its coordinates are also those of the window that
    // receives the event.
    QPoint At(Button* b, QPoint local) { return b->mapTo(form_.get(), local); }
    QPoint Centre(Button* b) { return At(b, b->rect().center()); }

    // Leaves the mouse button held. Qt then keeps sending pointer events to the pressed widget, so
    // a test should release before it deletes the button or moves on to another.
    void Press(Button* b, Qt::MouseButton which = Qt::LeftButton) {
        QTest::mousePress(Window(), which, {}, Centre(b));
    }
    void Release(Button* b, Qt::MouseButton which = Qt::LeftButton) {
        QTest::mouseRelease(Window(), which, {}, Centre(b));
    }
    // The point may lie in a corner that the button's mask cuts away. Qt then gives the click to
    // what is beneath, which a call straight to the widget would not show.
    void ClickAt(Button* b, QPoint local, Qt::MouseButton which = Qt::LeftButton) {
        QTest::mouseClick(Window(), which, {}, At(b, local));
    }
    void Click(Button* b, Qt::MouseButton which = Qt::LeftButton) { ClickAt(b, b->rect().center(), which); }

    std::unique_ptr<QWidget> form_;
};

// The font the host of a new button has.
QFont NewButtonFont() {
    // Asks a temporary button instead of naming a font, so the answer follows the control. It
    // creates a widget and therefore needs the application object to exist.
    return Button().Font();
}

// One case per stored property: a value that differs from both its defaults, that value read
// back, and what the property reads as when its key is missing, with the system colours pinned
// as PinReadingSystemColours does and "from the container" as the container's tooltip text.
struct PropertyCase {
    const char* name;  // as PropertyChanged announces it
    const char* key;   // as saved designs spell it
    // One test applies the setters of all the cases to a single button, so a value chosen here
    // must not disturb what another case has set.
    std::function<void(Button&)> set;
    std::function<void(const Button&)> readBack;
    std::function<void(const Button&)> readingDefault;
    bool resizeStep;  // the setter runs the resize step
};

// The values differ from one another, so a property that reads the wrong system colour is noticed.
// They must match the reading defaults in PropertyCases; FontColor and FontHighlightColor both
// expect the button text colour, 0x070809.
void PinReadingSystemColours() {
    PinSysColor(COLOR_BTNFACE, 0x010203);
    PinSysColor(COLOR_HIGHLIGHT, 0x040506);
    PinSysColor(COLOR_BTNTEXT, 0x070809);
    PinSysColor(COLOR_INFOBK, 0x0A0B0C);
    PinSysColor(COLOR_INFOTEXT, 0x0D0E0F);
}

// A property whose value reads back through its getter as it was set.
template <typename V, typename Setter, typename Getter>
PropertyCase Plain(const char* name, const char* key, Setter set, Getter get, V value, V readingDefault,
                   bool resizeStep) {
    // The lambdas capture by value because they outlive this call in a static table. Where a row
    // names V, as in Plain<Color>, both numbers are converted to the property's own type before
    // they are compared with the getter's result.
    return {name,
            key,
            [=](Button& b) { (b.*set)(value); },
            [=](const Button& b) { EXPECT_EQ((b.*get)(), value); },
            [=](const Button& b) { EXPECT_EQ((b.*get)(), readingDefault); },
            resizeStep};
}

// Built on the first call and then shared. A value must differ from the writing default, or its
// key would not be saved, and from the reading default, or a lost value would go unnoticed.
// IconAlign shows both: 0 is left out of the bag and a missing key reads as 1, so the case uses 2.
const std::vector<PropertyCase>& PropertyCases() {
    using B = Button;
    // clang-format off
    static const std::vector<PropertyCase> cases = {
        {"Icon", "Icon", [](Button& b) { b.SetIcon(SolidIcon(4, 4, kIconColour)); },
         [](const Button& b) { EXPECT_EQ(b.Icon()->image().size(), QSize(4, 4)); },
         [](const Button& b) { EXPECT_EQ(b.Icon(), nullptr); }, true},
        //    name                         key                   setter                     getter                  value                         reading default                       resize step
        Plain("Style",                     "Style",              &B::SetStyle,              &B::Style,              9,                            3,                                    true),
        Plain("Caption",                   "Caption",            &B::SetCaption,            &B::Caption,            QStringLiteral("&Go"),        QStringLiteral("Kestrune"),           true),
        Plain<qint16>("IconSize",          "IconSize",           &B::SetIconSize,           &B::IconSize,           24,                           16,                                   true),
        Plain("IconAlign",                 "IconAlign",          &B::SetIconAlign,          &B::IconAlign,          2,                            1,                                    true),
        Plain("CaptionAlign",              "CaptionAlign",       &B::SetCaptionAlign,       &B::CaptionAlign,       4,                            0,                                    true),
        Plain("NonThemeStyle",             "iNonThemeStyle",     &B::SetNonThemeStyle,      &B::NonThemeStyle,      7,                            5,                                    true),
        Plain("Enabled",                   "Enabled",            &B::SetEnabled,            &B::Enabled,            false,                        true,                                 false),
        Plain("ShowFocus",                 "ShowFocus",          &B::SetShowFocus,          &B::ShowFocus,          true,                         false,                                false),
        Plain("UseCustomColors",           "USeCustomColors",    &B::SetUseCustomColors,    &B::UseCustomColors,    true,                         false,                                false),
        Plain<Color>("BackColor",          "BackColor",          &B::SetBackColor,          &B::BackColor,          0x111111,                     0x010203,                             false),
        // A system-colour reference is kept as the reference it is.
        Plain<Color>("HighlightColor",     "HighlightColor",     &B::SetHighlightColor,     &B::HighlightColor,     SysColorRef(COLOR_HIGHLIGHT), 0x040506,                             false),
        Plain<Color>("FontColor",          "FontColor",          &B::SetFontColor,          &B::FontColor,          0x333333,                     0x070809,                             false),
        Plain<Color>("FontHighlightColor", "FontHighlightColor", &B::SetFontHighlightColor, &B::FontHighlightColor, 0x444444,                     0x070809,                             false),
        Plain("ToolTipText",               "ToolTipText",        &B::SetToolTip,            &B::ToolTip,            QStringLiteral("tip"),        QStringLiteral("from the container"), false),
        Plain("TooltipTitle",              "Tooltiptitle",       &B::SetToolTipTitle,       &B::ToolTipTitle,       QStringLiteral("title"),      QString(),                            false),
        Plain("TooltipIcon",               "ToolTipIcon",        &B::SetToolTipIcon,        &B::ToolTipIcon,        2,                            0,                                    false),
        Plain("ToolTipType",               "ToolTipType",        &B::SetToolTipType,        &B::ToolTipType,        0,                            1,                                    false),
        Plain<Color>("ToolTipBackColor",   "ttBackColor",        &B::SetToolTipBackColor,   &B::ToolTipBackColor,   0x555555,                     0x0A0B0C,                             false),
        Plain<Color>("ToolTipForeColor",   "ttForeColor",        &B::SetToolTipForeColor,   &B::ToolTipForeColor,   0x666666,                     0x0D0E0F,                             false),
        // The bag keeps a font's family, size and styles, not how it is drawn.
        {"Font", "Font", [](Button& b) { b.SetFont(CaptionFont()); },
         [](const Button& b) {
             EXPECT_EQ(b.Font().family(), QStringLiteral("DejaVu Sans"));
             EXPECT_EQ(b.Font().pointSize(), 18);
             EXPECT_TRUE(b.Font().bold());
         },
         [](const Button& b) { EXPECT_EQ(b.Font(), NewButtonFont()); }, false},
        Plain("ButtonType",                "ButtonType",         &B::SetButtonType,         &B::ButtonType,         1,                            0,                                    false),
        Plain("Value",                     "Value",              &B::SetValue,              &B::Value,              true,                         false,                                false),
    };
    // clang-format on
    return cases;
}

// Joins a row of the control's table to its case by the announced name. The order of the two lists
// does not matter.
const PropertyCase& CaseOf(const Button::Property& row) {
    const auto& cases = PropertyCases();
    const auto it = std::find_if(cases.begin(), cases.end(), [&row](const PropertyCase& c) {
        // The string_view makes this compare text; two char pointers would be compared by address.
        return std::string_view(c.name) == row.name;
    });
    // A property added to the button without a case here makes its tests fail by name instead of
    // being passed over.
    if (it == cases.end()) throw std::logic_error(std::string("no case for the property ") + row.name);
    return *it;
}

// Walks every row of the button's property table.
class ButtonPropertyTest : public ButtonTest, public ::testing::WithParamInterface<Button::Property> {};

// Becomes the suffix of the test's name, so property names have to be unique and made of letters,
// digits or underscores, as the test framework demands.
std::string RowName(const ::testing::TestParamInfo<Button::Property>& row) {
    return row.param.name;
}

// Runs each TEST_P of this suite once for every row of the button's table. A new row joins by
// itself and then needs an entry in PropertyCases.
INSTANTIATE_TEST_SUITE_P(Rows, ButtonPropertyTest, ::testing::ValuesIn(Button::kProperties), RowName);

// ---------------------------------------------------------------------------------------------
// Instances and persistence

TEST_F(ButtonTest, NewInstanceTakesTheDesignValues) {
    Button* b = Create();
    EXPECT_EQ(b->width(), 220);
    EXPECT_EQ(b->height(), 98);
    EXPECT_EQ(b->backColor(), kDesignBlue);
    EXPECT_EQ(b->Font().family(), QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);
    EXPECT_EQ(b->Version(), QStringLiteral("3.0"));

    // Size, surface colour, font and version are checked before this call, as they belong to a
    // button that has been neither initialised nor restored. The property values are checked after
    // it.
    b->InitNew();
    EXPECT_EQ(b->Style(), 0);
    EXPECT_EQ(b->Caption(), QStringLiteral("cmdTest"));
    EXPECT_EQ(b->IconSize(), 16);
    ASSERT_NE(b->Icon(), nullptr);
    // The icon of a new button is an empty picture, not a null one. A restored button whose icon
    // key is missing has null instead.
    EXPECT_EQ(b->Icon()->handle(), 0u);
    EXPECT_FALSE(b->ShowFocus());
    EXPECT_FALSE(b->UseCustomColors());
    EXPECT_TRUE(b->Enabled());
    // Wrapped and centred, although CaptionAlign is 0, which gives a single line once it is
    // applied. The two agree only after the alignment has been worked out again.
    EXPECT_EQ(b->TextFormat(), text_format::kWordBreak | text_format::kCenter);
    EXPECT_EQ(b->BackColor(), kBtnFace);
    EXPECT_EQ(b->HighlightColor(), kHighlight);
    EXPECT_EQ(b->FontColor(), kBtnText);
    EXPECT_EQ(b->FontHighlightColor(), kBtnText);
    // The colours are cast so that the list has one element type. ButtonState 0 comes before the
    // states 1 to 4 that a shown button takes, and the tooltip colours are plain zeros rather than
    // the system's.
    for (int zero : {b->IconAlign(), b->CaptionAlign(), b->NonThemeStyle(), b->ToolTipIcon(),
                     b->ToolTipType(), b->ButtonType(), b->ButtonState(),
                     static_cast<int>(b->ToolTipBackColor()), static_cast<int>(b->ToolTipForeColor())}) {
        EXPECT_EQ(zero, 0);
    }
    EXPECT_FALSE(b->Value());
    EXPECT_TRUE(b->ToolTip().isEmpty());
    EXPECT_TRUE(b->ToolTipTitle().isEmpty());
}

TEST_F(ButtonTest, RestoringAnEmptyBagTakesEveryReadingDefault) {
    Button* b = Create();
    // Must come before Restore, which reads the container's text as the default of the missing
    // tooltip key. The colours are pinned first for the same reason.
    b->setToolTipText(QStringLiteral("from the container"));
    PinReadingSystemColours();
    b->Restore(PropertyBag());

    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
    for (const PropertyCase& c : PropertyCases()) {
        SCOPED_TRACE(c.name);
        c.readingDefault(*b);
    }
    // The button has only been restored, not shown. CaptionAlign already reads 0, yet no format
    // has been derived from it; on a shown button that alignment gives 0x25.
    EXPECT_EQ(b->TextFormat(), 0u);
}

TEST_F(ButtonTest, ReadingAnnouncesNoProperty) {
    Button* b = Create();
    QSignalSpy spy(b, &UserControl::PropertyChanged);
    // Restore fills the same properties as the setters do, but without their notice, so loading a
    // design does not look like a series of edits to a listener.
    b->Restore(PropertyBag());
    EXPECT_EQ(spy.count(), 0);
}

TEST_P(ButtonPropertyTest, AMissingKeyReadsAsTheReadingDefault) {
    const PropertyCase& c = CaseOf(GetParam());
    Button* b = PlacedNew();
    // With every property away from its defaults, the bag holds every key. Removing one then shows
    // that its default does not depend on the others being absent too.
    for (const PropertyCase& other : PropertyCases()) other.set(*b);
    QJsonObject json = b->Save().toJson();
    // Guards the test: if the key had not been saved, removing it would prove nothing. The JSON
    // spells keys in lower case, so USeCustomColors is looked up as usecustomcolors.
    ASSERT_TRUE(json.contains(QString::fromLatin1(c.key).toLower()));
    json.remove(QString::fromLatin1(c.key).toLower());

    Button* restored = Create();
    restored->setToolTipText(QStringLiteral("from the container"));
    PinReadingSystemColours();
    restored->Restore(PropertyBag::FromJson(json));
    c.readingDefault(*restored);
}

TEST_F(ButtonTest, NewInstanceSavesOnlyWhatDiffersFromTheDefaultsAndTheAlwaysWrittenKeys) {
    Button* b = PlacedNew();
    const PropertyBag bag = b->Save();
    // Style 0 and NonThemeStyle 0 differ from their defaults; the tooltip background 0 differs
    // from the system's, the tooltip text colour 0 equals it.
    const std::vector<QString> expected = {"_extentx",    "_extenty",       "icon",         "style",
                                           "caption",     "inonthemestyle", "tooltiptitle", "tooltipicon",
                                           "tooltiptype", "ttbackcolor",    "font"};
    // Compares the order as well as the set of keys.
    EXPECT_EQ(bag.keys(), expected);
    // The fallback -1 tells a stored 0 from a missing key, and the "x" below does the same for the
    // empty icon string. Lookups ignore case, since the stored key is ttbackcolor.
    EXPECT_EQ(bag.readInt("ttBackColor", -1), 0);
    EXPECT_EQ(bag.readString("Icon", "x"), QString());
}

TEST_F(ButtonTest, EveryKeyIsWrittenInItsOrder) {
    Button* b = PlacedNew();
    // After this no property equals its writing default, so no key may be left out of the list
    // below.
    for (const PropertyCase& c : PropertyCases()) c.set(*b);

    const std::vector<QString> expected = {
        "_extentx",           "_extenty",        "icon",         "style",          "caption",
        "iconsize",           "iconalign",       "captionalign", "inonthemestyle", "enabled",
        "showfocus",          "usecustomcolors", "backcolor",    "highlightcolor", "fontcolor",
        "fonthighlightcolor", "tooltiptext",     "tooltiptitle", "tooltipicon",    "tooltiptype",
        "ttbackcolor",        "ttforecolor",     "font",         "buttontype",     "value"};
    const PropertyBag bag = b->Save();
    EXPECT_EQ(bag.keys(), expected);

    // Read back into a second control, every value comes back. (Showing it would replace the
    // tooltip text with the container's.)
    Button* c = Create();
    // Hands the bag over directly, without the JSON step that Restored goes through.
    c->Restore(bag);
    for (const PropertyCase& pc : PropertyCases()) {
        SCOPED_TRACE(pc.name);
        pc.readBack(*c);
    }
}

TEST_P(ButtonPropertyTest, AValueOfItsOwnIsWrittenUnderItsKeyAndReadBack) {
    const Button::Property& row = GetParam();
    const PropertyCase& c = CaseOf(row);
    // Pins the exact spelling, capitals included. The bag's lookups ignore case, so the checks
    // below would pass with any capitals.
    EXPECT_STREQ(row.key, c.key);
    Button* b = PlacedNew();
    c.set(*b);
    const PropertyBag bag = b->Save();
    // Checked apart from the round trip, so a failure shows whether the writing or the reading
    // lost the value.
    EXPECT_TRUE(bag.contains(QString::fromLatin1(c.key)));

    // Not shown: showing would replace the tooltip text with the container's.
    Button* restored = Create();
    restored->Restore(bag);
    c.readBack(*restored);
}

TEST_F(ButtonTest, ValuesEqualToTheirWritingDefaultsAreLeftOutAndReadBackByTheirReadingDefaults) {
    struct Case {
        const char* name;
        std::function<void(Button&)> set;
        const char* key;
        std::function<void(const Button&)> check;
    };
    // Here the writing default and the value read for a missing key differ, so saving and
    // restoring changes the property: an empty caption comes back as the product name and a
    // centred icon as a left one.
    const std::vector<Case> cases = {
        {"empty caption reads as the product name", [](Button& b) { b.SetCaption(QString()); }, "caption",
         [](const Button& b) { EXPECT_EQ(b.Caption(), QStringLiteral("Kestrune")); }},
        {"centred icon reads back as left", [](Button& b) { b.SetIconAlign(0); }, "iconalign",
         [](const Button& b) { EXPECT_EQ(b.IconAlign(), 1); }},
        {"system face colour follows the system", [](Button& b) { b.SetBackColor(kBtnFace); }, "backcolor",
         [](const Button& b) { EXPECT_EQ(b.BackColor(), 0x0000AAu); }},
        {"system tooltip text colour follows the system", [](Button& b) { b.SetToolTipForeColor(kInfoText); },
         "ttforecolor", [](const Button& b) { EXPECT_EQ(b.ToolTipForeColor(), 0x0000BBu); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = PlacedNew();
        c.set(*b);
        const PropertyBag bag = b->Save();
        EXPECT_FALSE(bag.contains(c.key));
        // The system colours change between saving and restoring. A background of 0xC8D0D4 that
        // was left out of the bag therefore comes back as 0x0000AA, which a stored value would
        // not.
        PinSysColor(COLOR_BTNFACE, 0x0000AA);
        PinSysColor(COLOR_INFOTEXT, 0x0000BB);
        c.check(*Restored(bag.toJson()));
        // The next round saves under the reference colours again. Were 0x0000AA still pinned,
        // kBtnFace would no longer equal the system colour and its key would be written.
        PinSysColors(ReferenceSysColors());
    }
}

TEST_F(ButtonTest, ARightAlignedIconOrAnExplicitLeftOneIsStored) {
    // Only 0 is left out. An explicit 1 has to be written although a missing key also reads as 1,
    // because the writer compares with 0.
    for (int align : {1, 2}) {
        Button* b = PlacedNew();
        b->SetIconAlign(align);
        const PropertyBag bag = b->Save();
        EXPECT_EQ(bag.readInt("IconAlign", -1), align);
        EXPECT_EQ(Restored(bag.toJson())->IconAlign(), align);
    }
}

TEST_F(ButtonTest, SystemColoursAreTakenWhenTheBagIsWritten) {
    Button* b = PlacedNew();
    b->SetHighlightColor(0x123456);
    // The property stays 0x123456 throughout and only the system colour moves. The key is absent
    // while the two are equal and present once they differ, so the comparison takes place in Save
    // and not in the setter.
    PinSysColor(COLOR_HIGHLIGHT, 0x123456);
    EXPECT_FALSE(b->Save().contains("HighlightColor"));
    PinSysColor(COLOR_HIGHLIGHT, kHighlight);
    EXPECT_EQ(b->Save().readInt("HighlightColor", -1), 0x123456);
}

TEST_F(ButtonTest, MainWindowButtonRestoresAsSaved) {
    // A design with only some of its keys. Those present must win even when they are zero or
    // empty, and the others, such as iconsize and enabled, take their reading defaults.
    const QJsonObject json{
        {"_extentx", 2143},    {"_extenty", 661},
        {"icon", ""},          {"style", 6},
        {"caption", "&Save"},  {"iconalign", 1},
        {"inonthemestyle", 0}, {"tooltiptitle", ""},
        {"tooltipicon", 0},    {"tooltiptype", 0},
        {"ttforecolor", 0},    {"font", QJsonObject{{"name", "Arial"}, {"size", 8.25}, {"bold", true}}},
    };
    Button* b = Create();
    b->Restore(PropertyBag::FromJson(json));

    EXPECT_EQ(b->Style(), 6);
    EXPECT_EQ(b->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(b->IconAlign(), 1);
    EXPECT_EQ(b->NonThemeStyle(), 0);
    EXPECT_EQ(b->ToolTipTitle(), QString());
    EXPECT_EQ(b->ToolTipIcon(), 0);
    EXPECT_EQ(b->ToolTipType(), 0);
    EXPECT_EQ(b->ToolTipForeColor(), 0u);
    // The bag has no ttbackcolor, so this is the system's colour, while the stored ttforecolor of
    // 0 above is taken as it is.
    EXPECT_EQ(b->ToolTipBackColor(), kInfoBk);
    // An icon key with an empty string gives an empty picture; only a missing key gives null.
    ASSERT_NE(b->Icon(), nullptr);
    EXPECT_EQ(b->Icon()->handle(), 0u);
    EXPECT_EQ(b->Font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 8.25);
    EXPECT_TRUE(b->Font().bold());
    EXPECT_EQ(b->controlFont(), b->Font());
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->ButtonType(), 0);
    EXPECT_EQ(b->IconSize(), 16);
    EXPECT_EQ(b->CaptionAlign(), 0);
    EXPECT_EQ(b->BackColor(), kBtnFace);
    EXPECT_EQ(b->HighlightColor(), kHighlight);
    EXPECT_EQ(b->FontColor(), kBtnText);
    EXPECT_EQ(b->FontHighlightColor(), kBtnText);
    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
}

TEST_F(ButtonTest, IconSizeReadsBackAsASixteenBitValue) {
    Button* b = Restored({{"iconsize", 70000}});
    // The stored number is cut to sixteen bits: 70000 - 65536 = 4464.
    EXPECT_EQ(b->IconSize(), static_cast<qint16>(70000 - 65536));
}

TEST_F(ButtonTest, ShowHandsTheContainersTooltipToTheControlAndHideHandsItBack) {
    Button* b = Create();
    b->setToolTipText(QStringLiteral("Saves the roster"));
    b->Restore(PropertyBag());
    Site(b, {120, 60});
    // The text is moved, not copied: while the button is shown the container's own tooltip is
    // empty, and hiding the button puts it back.
    EXPECT_EQ(b->ToolTip(), QStringLiteral("Saves the roster"));
    EXPECT_EQ(b->ToolTipText(), QString());

    b->hide();
    EXPECT_EQ(b->ToolTipText(), QStringLiteral("Saves the roster"));
}

// ---------------------------------------------------------------------------------------------
// Setters

TEST_P(ButtonPropertyTest, SetterNotifiesByNameAndTheGeometricOnesRunTheResizeStep) {
    const PropertyCase& c = CaseOf(GetParam());
    // A hidden control gets no Resize when it is made smaller than the minimum, so only a
    // setter that runs the resize step itself brings it back to 20 x 20 pixels.
    Button* b = Create();
    b->InitNew();
    // Stands below the minimum on purpose, and the button is not shown, so the size at the end
    // tells whether the setter ran the resize step.
    b->resize(10, 10);
    QSignalSpy spy(b, &UserControl::PropertyChanged);
    c.set(*b);
    // Exactly one notice for one call; a second would mean that the setter went through another
    // property's setter. The assertion stops here because the next line reads the first entry.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.name));
    EXPECT_EQ(b->size(), c.resizeStep ? QSize(20, 20) : QSize(10, 10));
}

TEST_F(ButtonTest, EnabledSetterRepaintsAndNotifiesBeforeTheHostFlagFollows) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    struct Seen {
        bool hostEnabled;
        int state;
    };
    std::vector<Seen> seen;
    // Records what a listener sees during the notice. After SetEnabled returns, the state and the
    // host flag agree again and the order could no longer be told.
    QObject::connect(b, &UserControl::PropertyChanged, [&](const QString&) {
        seen.push_back({b->hostEnabled(), b->ButtonState()});
    });
    b->SetEnabled(false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].hostEnabled);
    EXPECT_EQ(seen[0].state, Button::kStateDisabled);
    EXPECT_FALSE(b->hostEnabled());
}

TEST_F(ButtonTest, FontSetterPutsTheFontOnTheHostBeforeNotifying) {
    Button* b = Restored({});
    const QFont font = CaptionFont();
    QFont atNotify;
    // Reads the font inside the notice, so a setter that notified first and changed the font
    // afterwards would show the old one here.
    QObject::connect(b, &UserControl::PropertyChanged, [&](const QString&) { atNotify = b->Font(); });
    b->SetFont(font);
    EXPECT_EQ(atNotify, font);
    EXPECT_EQ(b->controlFont(), font);
    EXPECT_EQ(b->surface().font(), font);
}

// ---------------------------------------------------------------------------------------------
// Interaction

TEST_F(ButtonTest, PrimaryClickPressesThenRaisesOneClick) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    QSignalSpy clicks(b, &Button::Click);
    Press(b);
    EXPECT_EQ(b->ButtonState(), Button::kStatePressed);
    // With the mouse the click belongs to the release. Raising it on the press would leave no way
    // to back out by moving off the button.
    EXPECT_EQ(clicks.count(), 0);
    Release(b);
    EXPECT_EQ(b->ButtonState(), Button::kStateHot);
    EXPECT_EQ(b->LastMouseButton(), UserControl::kLeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonTest, ReleasingOutsideTheButtonRaisesNoClick) {
    struct Case {
        const char* name;
        int buttonType;
        int stateAfter;
    };
    // The release itself leaves a push button hot and a toggle button that is still off pressed,
    // but the pointer's leave that Qt delivers with a release outside takes both back to normal.
    for (const Case& c : {Case{"push button", 0, 1}, Case{"toggle button", 1, 1}}) {
        SCOPED_TRACE(c.name);
        Button* b = Restored({{"style", kNoFaceStyle}, {"buttontype", c.buttonType}});
        QSignalSpy clicks(b, &Button::Click);
        Press(b);
        // For a 120 x 60 button this is (140, 80) in its own coordinates, outside the button but
        // inside the form. The button still receives the release, as Qt sends it to the widget
        // that took the press.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(b, {b->width() + 20, b->height() + 20}));
        EXPECT_EQ(b->ButtonState(), c.stateAfter);
        EXPECT_EQ(b->LastMouseButton(), UserControl::kLeftButton);
        EXPECT_FALSE(b->Value());
        EXPECT_EQ(clicks.count(), 0);
        delete b;
    }
}

TEST_F(ButtonTest, OtherMouseButtonsNeitherPressNorClick) {
    struct Case {
        const char* name;
        Qt::MouseButton which;
        int number;
    };
    for (const Case& c : {Case{"secondary", Qt::RightButton, 2}, Case{"middle", Qt::MiddleButton, 4}}) {
        SCOPED_TRACE(c.name);
        Button* b = Restored({{"style", kNoFaceStyle}});
        QSignalSpy clicks(b, &Button::Click);
        // A primary click first brings the button to hot with one click counted. The other mouse
        // buttons must leave both alone, which says more than a button that merely stays at rest.
        Click(b);
        ASSERT_EQ(b->ButtonState(), Button::kStateHot);

        Press(b, c.which);
        EXPECT_EQ(b->ButtonState(), Button::kStateHot);
        Release(b, c.which);
        EXPECT_EQ(b->ButtonState(), Button::kStateHot);
        // The press is ignored as an action but still recorded, so a handler can see which mouse
        // button was used last.
        EXPECT_EQ(b->LastMouseButton(), c.number);
        EXPECT_EQ(clicks.count(), 1);
        delete b;
    }
}

// The state a button shows as each release reaches it, before the release itself is handled.
class StateAtRelease : public QObject {
public:
    // Watches the button as an event filter, which Qt runs before the button's own handler. It
    // does not own the button.
    explicit StateAtRelease(Button* b) : button_(b) { b->installEventFilter(this); }
    std::vector<int> states;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) states.push_back(button_->ButtonState());
        // Lets the release go on to the button; returning true would swallow it, and no click
        // would follow.
        return false;
    }

private:
    Button* button_;
};

TEST_F(ButtonTest, DoubleClickRaisesOneClickAndShowsTheSecondPress) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    QSignalSpy clicks(b, &Button::Click);
    StateAtRelease seen(b);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Centre(b));
    // A double click is two presses and two releases, so there are two entries. The second press
    // shows the pressed look like the first but adds no click.
    EXPECT_EQ(seen.states, (std::vector<int>{Button::kStatePressed, Button::kStatePressed}));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(b->ButtonState(), Button::kStateHot);
}

TEST_F(ButtonTest, SecondPressOnAnotherControlIsAClickOfItsOwn) {
    // The upper button hides when clicked, so the second press of a quick double click lands on
    // the button beneath it, which has seen only that one press.
    Button* below = Restored({{"style", kNoFaceStyle}});
    // Placed after the other button at the same spot, so it lies on top and takes the first press
    // and release.
    Button* above = Restored({{"style", kNoFaceStyle}});
    QObject::connect(above, &Button::Click, above, &QWidget::hide);
    QSignalSpy aboveClicks(above, &Button::Click);
    QSignalSpy belowClicks(below, &Button::Click);
    StateAtRelease seen(below);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Centre(below));
    EXPECT_EQ(aboveClicks.count(), 1);
    // A single entry: the lower button saw only the second press. Qt may deliver that as a double
    // click event, so a button that ignored any such event would lose this click.
    EXPECT_EQ(seen.states, std::vector<int>{Button::kStatePressed});
    EXPECT_EQ(belowClicks.count(), 1);
    EXPECT_EQ(below->ButtonState(), Button::kStateHot);
    EXPECT_EQ(below->LastMouseButton(), UserControl::kLeftButton);
}

TEST_F(ButtonTest, SpaceStrokeShowsThePressAndClicksOnceEvenAsTheFirstInteraction) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    // Makes sure that no mouse button has been recorded yet. A space bar that relied on an earlier
    // left click would fail below.
    ASSERT_EQ(b->LastMouseButton(), 0);
    QSignalSpy clicks(b, &Button::Click);
    QTest::keyPress(b, Qt::Key_Space);
    EXPECT_EQ(b->ButtonState(), Button::kStatePressed);
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(b->ButtonState(), Button::kStateHot);
    // The space bar counts as the left button, so what asks for the last button treats it as a
    // primary activation.
    EXPECT_EQ(b->LastMouseButton(), UserControl::kLeftButton);
    EXPECT_EQ(clicks.count(), 1);

    // After a secondary click the space bar still activates exactly once.
    Click(b, Qt::RightButton);
    // The right click has just left 2 as the last mouse button. The space bar must not be held
    // back by that value.
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ButtonTest, OtherKeysDoNothing) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    QSignalSpy clicks(b, &Button::Click);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Escape}) {
        QTest::keyPress(b, key);
        // Checked while the key is down, since a press shown only for that time would be gone
        // after the release.
        EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
        QTest::keyRelease(b, key);
    }
    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ButtonTest, ToggleButtonInvertsOncePerClickAndRestsByItsValue) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"buttontype", 1}});
    QSignalSpy clicks(b, &Button::Click);
    struct After {
        bool value;
        int state;
    };
    // The button starts off. The first click turns it on and it rests pressed, the second turns it
    // off and it rests hot, the third turns it on again. While held it looks pressed whatever its
    // value is.
    const std::array<After, 3> expected = {{{true, 3}, {false, 2}, {true, 3}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        Press(b);
        EXPECT_EQ(b->ButtonState(), Button::kStatePressed);
        Release(b);
        EXPECT_EQ(b->Value(), expected[i].value);
        EXPECT_EQ(b->ButtonState(), expected[i].state);
        EXPECT_EQ(clicks.count(), static_cast<int>(i) + 1);
    }
}

TEST_F(ButtonTest, ToggleButtonInvertsOncePerSpaceStroke) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"buttontype", 1}});
    QSignalSpy clicks(b, &Button::Click);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_TRUE(b->Value());
    // The key is already up: the pressed look here comes from the value being on, not from the
    // stroke.
    EXPECT_EQ(b->ButtonState(), Button::kStatePressed);
    EXPECT_EQ(clicks.count(), 1);

    // Switched off by the space bar, it rests hot as after a click, not in the pressed look.
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(b->ButtonState(), Button::kStateHot);
    EXPECT_EQ(clicks.count(), 2);
}

// The second press of a double click raises no click, so its release leaves the toggle button
// resting by its value: pressed when on, hot when off.
TEST_F(ButtonTest, ToggleButtonRestsByItsValueAfterADoubleClick) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        Button* b = Restored({{"style", kNoFaceStyle}, {"buttontype", 1}, {"value", on}});
        QSignalSpy clicks(b, &Button::Click);
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, Centre(b));
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(b->Value(), !on);
        // Only the first of the two presses inverts the value. A button that was on is off
        // afterwards and rests hot; one that was off is on and rests pressed.
        EXPECT_EQ(b->ButtonState(), on ? Button::kStateHot : Button::kStatePressed);
        delete b;
    }
}

// What the click opens may take the space bar's release while the button keeps the focus (a
// message box where no window manager activates it): the press ends with the click.
TEST_F(ButtonTest, ASpaceReleaseTakenByWhatTheClickOpenedEndsThePress) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    b->setFocus();
    QWidget box;
    // Runs inside the click and sends the release to another widget, so the button itself never
    // receives it.
    QObject::connect(b, &Button::Click, &box, [&box] { QTest::keyRelease(&box, Qt::Key_Space); });
    QSignalSpy clicks(b, &Button::Click);
    // The second stroke shows that the first left nothing behind: a button that still took the
    // space bar as held would not click again.
    for (int stroke = 0; stroke < 2; ++stroke) {
        // The click is counted after the key press alone, so the space bar raises it on the way
        // down, unlike the mouse, which raises it on release.
        QTest::keyPress(b, Qt::Key_Space);
        EXPECT_EQ(clicks.count(), stroke + 1);
        EXPECT_NE(b->ButtonState(), Button::kStatePressed) << stroke;
    }
}

TEST_F(ButtonTest, RestoredToggleButtonThatIsOnRestsPressed) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"buttontype", 1}, {"value", true}});
    // No click has taken place: the resting state is derived from the stored value when the button
    // is restored and shown.
    EXPECT_EQ(b->ButtonState(), Button::kStatePressed);
}

TEST_F(ButtonTest, DisabledButtonTakesNoInputUntilEnabledAgain) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    QSignalSpy clicks(b, &Button::Click);
    b->SetEnabled(false);
    EXPECT_EQ(b->ButtonState(), Button::kStateDisabled);
    EXPECT_FALSE(b->isEnabled());
    Click(b);
    QTest::keyClick(b, Qt::Key_Space);
    // A direct call does not pass through Qt's event delivery, which already keeps input from a
    // disabled widget, so the button has to refuse this one itself.
    b->Press();  // from code, as a mnemonic does
    EXPECT_EQ(b->ButtonState(), Button::kStateDisabled);
    EXPECT_EQ(clicks.count(), 0);

    b->SetEnabled(true);
    // Enabling brings it back to normal, and the attempts made while it was disabled are not
    // caught up on.
    EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
    EXPECT_TRUE(b->isEnabled());
    Click(b);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonTest, FocusChangesSetAndClearTheFocusFlag) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    // The events are sent directly, as real focus would depend on the window being activated.
    // HasFocus reports the flag that the button keeps from these events.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &in);
    EXPECT_TRUE(b->HasFocus());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &out);
    EXPECT_FALSE(b->HasFocus());
    EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
}

// ---------------------------------------------------------------------------------------------
// Painting

TEST_F(ButtonTest, DesignerShowsEveryStyleButFiveHot) {
    // Runs from one below the styles with a face to one above them. Both style keys get the same
    // number, so the result does not depend on which of the two the button goes by.
    for (int style = -1; style <= 11; ++style) {
        SCOPED_TRACE(style);
        Button* b = Restored({{"style", style}, {"inonthemestyle", style}}, {120, 60}, false);
        EXPECT_EQ(b->ButtonState(), style == 5 ? Button::kStateNormal : Button::kStateHot);
        delete b;
    }
}

TEST_F(ButtonTest, StyleWithoutAFaceShowsOnlyTheClearedSurface) {
    // The empty caption has to be given, since a missing one would draw the product name. The full
    // 120 x 60 = 7200 pixels then show the surface colour.
    Button* b = Restored({{"style", kNoFaceStyle}, {"caption", ""}});
    EXPECT_EQ(CountOf(b->surface(), kDesignBlue), 120 * 60);

    // The surface keeps the colour the disabled look set, also once enabled again.
    b->SetEnabled(false);
    EXPECT_EQ(CountOf(b->surface(), kBtnFace), 120 * 60);
    b->SetEnabled(true);
    EXPECT_EQ(CountOf(b->surface(), kBtnFace), 120 * 60);
}

TEST_F(ButtonTest, CaptionColourFollowsTheStateAndTheCustomColours) {
    // Moved away from the reference black so that system text can be told from the custom red and
    // green and from the disabled grey.
    PinSysColor(COLOR_BTNTEXT, 0x0000C0);
    constexpr Color kSystemText = 0x0000C0;
    enum class Drive { Rest, Clicked, Pressed, Disabled, Designer };
    struct Case {
        const char* name;
        bool custom;
        Drive drive;
        int state;
        Color expected;
    };
    // Custom colours use the font colour at rest and the highlight font colour when hot or
    // pressed. A disabled caption is grey with or without them.
    const std::vector<Case> cases = {
        {"custom at rest", true, Drive::Rest, 1, kCaptionRed},
        {"custom hot", true, Drive::Clicked, 2, kCaptionGreen},
        {"custom pressed", true, Drive::Pressed, 3, kCaptionGreen},
        {"custom in a designer", true, Drive::Designer, 2, kCaptionGreen},
        {"custom disabled", true, Drive::Disabled, 4, kGrayText},
        {"system at rest", false, Drive::Rest, 1, kSystemText},
        {"system pressed", false, Drive::Pressed, 3, kSystemText},
        {"system disabled", false, Drive::Disabled, 4, kGrayText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject json{{"style", kNoFaceStyle},
                               {"caption", "MMMM"},
                               {"usecustomcolors", c.custom},
                               {"fontcolor", static_cast<qint64>(kCaptionRed)},
                               {"fonthighlightcolor", static_cast<qint64>(kCaptionGreen)}};
        Button* b = Restored(json, {160, 60}, c.drive != Drive::Designer);
        // A marker that no caption uses. Painting sets the surface's text colour for its own
        // needs, and the check at the end shows that it puts the earlier one back.
        b->surface().setTextColor(0x0F0F0F);
        // Has to come before the pixels are counted, because the button's restored font may be
        // smoothed and would give blended colours.
        b->SetFont(CaptionFont());
        switch (c.drive) {
            case Drive::Rest:
            case Drive::Designer:
                break;
            case Drive::Clicked:
                Click(b);
                break;
            case Drive::Pressed:
                Press(b);
                break;
            case Drive::Disabled:
                b->SetEnabled(false);
                break;
        }
        ASSERT_EQ(b->ButtonState(), c.state);
        const Surface& s = b->surface();
        // A lower bound and not an exact number, since the pixel count of the glyphs depends on
        // how the font is drawn. The loop below is exact: no pixel may have one of the other
        // colours.
        EXPECT_GT(CountOf(s, c.expected), 100);
        for (Color other : {kCaptionRed, kCaptionGreen, kSystemText, kGrayText}) {
            if (other != c.expected) {
                EXPECT_EQ(CountOf(s, other), 0) << std::hex << other;
            }
        }
        EXPECT_EQ(s.textColor(), 0x0F0F0Fu);
        // Ends the held press before the button is deleted, so the next case starts with no mouse
        // button down.
        if (c.drive == Drive::Pressed) Release(b);
        delete b;
    }
}

TEST_F(ButtonTest, CaptionStaysInsideItsBoxWhereCaptionAlignPutsIt) {
    constexpr int W = 200;
    constexpr int H = 80;
    struct Case {
        int align;
        unsigned format;
        std::function<void(const Box&)> check;
    };
    // Each format is a set of flags; 0x26 for alignment 2 is single line, vertically centred and
    // right together. The extra 3 to 8 pixels in the checks allow for the space a font leaves
    // around its letters.
    const std::vector<Case> cases = {
        {0, 0x25, [](const Box& box) { EXPECT_NEAR((box.left + box.right) / 2.0, W / 2.0, 3); }},
        {1, 0x24, [](const Box& box) { EXPECT_LE(box.left, 4 + 3); }},
        {2, 0x26, [](const Box& box) { EXPECT_GE(box.right, W - 4 - 4); }},
        {3, 0x21, [](const Box& box) { EXPECT_LE(box.top, 4 + 8); }},
        {4, 0x29, [](const Box& box) { EXPECT_GE(box.bottom, H - 4 - 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Button* b = Restored({{"style", kNoFaceStyle}, {"caption", "MM"}, {"captionalign", c.align}}, {W, H});
        b->SetFont(CaptionFont());
        EXPECT_EQ(b->TextFormat(), c.format);
        const Box box = BoxOf(b->surface(), kBtnText);
        // An empty box, with left 200, top 80, right -1 and bottom -1, would pass all four bounds
        // below, so the caption must be shown to exist first.
        ASSERT_GT(box.count, 0);
        EXPECT_GE(box.left, 4);
        EXPECT_GE(box.top, 4);
        // The text box ends at W - 4 = 196 and that column is outside it, so the last caption
        // pixel may lie at 195.
        EXPECT_LT(box.right, W - 4);
        EXPECT_LT(box.bottom, H - 4);
        c.check(box);
        delete b;
    }

    // A caption far wider than its box fills it and is cut at its edges.
    Button* b = Restored({{"style", kNoFaceStyle}, {"caption", "MMMMMMMMMMMMMMMMMMMM"}}, {W, H});
    b->SetFont(CaptionFont());
    const Box box = BoxOf(b->surface(), kBtnText);
    EXPECT_GE(box.left, 4);
    // The row of letters starts within six pixels of the box's left edge and ends between 189 and
    // 195 at the right, so it is cut at both sides and not shrunk or wrapped away.
    EXPECT_LE(box.left, 4 + 6);
    EXPECT_LE(box.right, W - 5);
    EXPECT_GE(box.right, W - 5 - 6);
}

TEST_F(ButtonTest, UnknownCaptionAlignKeepsThePreviousTextFormat) {
    // A new instance starts wrapped and centred.
    Button* fresh = Create();
    fresh->InitNew();
    // 7 is stored as the alignment but has no format of its own, so the one already set stays,
    // here that of a new button.
    fresh->SetCaptionAlign(7);
    Site(fresh, {120, 60});
    EXPECT_EQ(fresh->TextFormat(), text_format::kWordBreak | text_format::kCenter);

    // A restored one has had no format yet.
    EXPECT_EQ(Restored({{"captionalign", 7}})->TextFormat(), 0u);

    Button* b = Restored({{"captionalign", 2}});
    // The format follows the last alignment that was known, 2, and does not fall back to centred.
    b->SetCaptionAlign(-1);
    EXPECT_EQ(b->TextFormat(), text_format::kSingleLine | text_format::kVCenter | text_format::kRight);
}

TEST_F(ButtonTest, AmpersandUnderlinesTheNextCharacterInsteadOfShowing) {
    auto textPixels = [&](const QString& caption) {
        Button* b = Restored({{"style", kNoFaceStyle}, {"caption", caption}}, {120, 60});
        b->SetFont(CaptionFont());
        std::vector<QPoint> out;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                if (b->surface().pixel(x, y) == kBtnText) out.emplace_back(x, y);
            }
        }
        delete b;
        return out;
    };
    const std::vector<QPoint> plain = textPixels(QStringLiteral("A"));
    const std::vector<QPoint> marked = textPixels(QStringLiteral("&A"));
    // If both captions were empty, the comparisons below would pass without checking anything.
    ASSERT_FALSE(plain.empty());
    // y grows downwards, so the lowest glyph pixel is the one with the largest y.
    int lowest = 0;
    for (const QPoint& p : plain) lowest = std::max(lowest, p.y());
    // The glyph is where it was; everything added is the underline below it.
    for (const QPoint& p : plain) EXPECT_NE(std::find(marked.begin(), marked.end(), p), marked.end());
    int added = 0;
    for (const QPoint& p : marked) {
        if (std::find(plain.begin(), plain.end(), p) != plain.end()) continue;
        ++added;
        // Had the ampersand been drawn or given any width, the centred letter would have moved and
        // there would be new pixels beside it, not only below.
        EXPECT_GT(p.y(), lowest);
    }
    EXPECT_GT(added, 0);
}

TEST_F(ButtonTest, PressedLookLeavesTheCaptionWhereItIs) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"caption", "Save"}});
    b->SetFont(CaptionFont());
    // A deep copy, so the picture of the resting look cannot change when the press repaints the
    // surface.
    const QImage resting = b->surface().image().copy();
    Press(b);
    ASSERT_EQ(b->ButtonState(), Button::kStatePressed);
    // Compares the whole picture. The restored button has no icon, which would sink by a pixel
    // when pressed, so any difference comes from the caption or the surface.
    EXPECT_EQ(b->surface().image(), resting);
    Release(b);
}

// A button of w by h pixels with the given alignment, and where the top left pixel of its icon is
// expected.
struct IconCase {
    const char* name;
    int style;
    int w;
    int h;
    int align;
    int expectX;
    int expectY;
};

TEST_F(ButtonTest, IconIsPlacedByItsAlignmentAndTheStylesMargin) {
    constexpr int S = 16;
    // Centring halves the free space and rounds a half to the even number: (25 - 16) / 2 = 4.5
    // gives 4, (27 - 16) / 2 = 5.5 gives 6 and (41 - 16) / 2 = 12.5 gives 12. Right and bottom
    // subtract the icon and the style's margin, as in 60 - 16 - 4 = 40. An alignment outside 0 to
    // 4 puts the icon at (0, 0).
    const std::vector<IconCase> cases = {
        {"centre, 4.5 rounds to 4", kNoFaceStyle, 25, 40, 0, 4, 12},
        {"centre, 5.5 rounds to 6", kNoFaceStyle, 27, 41, 0, 6, 12},
        {"left", kNoFaceStyle, 60, 40, 1, 4, 12},
        {"right", kNoFaceStyle, 60, 40, 2, 60 - 16 - 4, 12},
        {"top", kNoFaceStyle, 60, 40, 3, 22, 4},
        {"bottom", kNoFaceStyle, 60, 40, 4, 22, 40 - 16 - 4},
        {"out of range", kNoFaceStyle, 60, 40, 5, 0, 0},
        {"negative", kNoFaceStyle, 60, 40, -1, 0, 0},
        {"left, bevel margin", 5, 60, 40, 1, 5, 12},
        {"right, bevel margin", 7, 60, 40, 2, 60 - 16 - 5, 12},
        {"top, wide margin", 9, 60, 40, 3, 22, 7},
        {"bottom, wide margin", 10, 60, 40, 4, 22, 40 - 16 - 7},
        {"left, plain margin", 8, 60, 40, 1, 4, 12},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = Restored({{"style", c.style}, {"caption", ""}, {"iconalign", c.align}}, {c.w, c.h});
        // The icon size key is missing and reads as 16, the size of this picture, so it is drawn
        // unscaled.
        b->SetIcon(SolidIcon(S, S, kIconColour));
        const Box box = BoxOf(b->surface(), kIconColour);
        EXPECT_EQ(box.left, c.expectX);
        EXPECT_EQ(box.top, c.expectY);
        EXPECT_EQ(box.right, c.expectX + S - 1);
        EXPECT_EQ(box.bottom, c.expectY + S - 1);
        // The count together with the edges proves a full square: no pixel missing inside and none
        // of its colour elsewhere in the face.
        EXPECT_EQ(box.count, S * S);
        delete b;
    }
}

TEST_F(ButtonTest, IconIsScaledToItsSizeAndItsTransparentPartsAreLeftUndrawn) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"caption", ""}, {"iconalign", 0}, {"iconsize", 24}});
    // 5 x 3 pixels are stretched to 24 x 24 without keeping their proportions. Centred on 120 x 60
    // that puts the icon at (120 - 24) / 2 = 48 and (60 - 24) / 2 = 18.
    b->SetIcon(SolidIcon(5, 3, kIconColour));
    Box box = BoxOf(b->surface(), kIconColour);
    EXPECT_EQ(box.left, 48);
    EXPECT_EQ(box.top, 18);
    EXPECT_EQ(box.count, 24 * 24);

    b->SetIcon(HalfTransparentIcon(16, kIconColour));
    b->SetIconSize(16);
    box = BoxOf(b->surface(), kIconColour);
    // At size 16 the icon starts at x = 52, and its first eight columns are transparent. Colour is
    // therefore found from 60 to 67 only, 16 rows of 8 pixels.
    EXPECT_EQ(box.left, 52 + 8);
    EXPECT_EQ(box.right, 52 + 15);
    EXPECT_EQ(box.count, 16 * 8);
    // The top left pixel of the icon's square still shows the surface, so transparent parts are
    // neither filled nor drawn black.
    EXPECT_EQ(b->surface().pixel(52, 22), kDesignBlue);
}

TEST_F(ButtonTest, EmptyOrMissingIconDrawsNothing) {
    Button* missing = Restored({{"style", kNoFaceStyle}, {"caption", ""}});
    // A missing key gives a null icon and an empty string gives a picture without an image. The
    // painting code has to cope with both.
    EXPECT_EQ(missing->Icon(), nullptr);
    EXPECT_EQ(CountOf(missing->surface(), kDesignBlue), 120 * 60);
    Button* empty = Restored({{"style", kNoFaceStyle}, {"caption", ""}, {"icon", ""}});
    ASSERT_NE(empty->Icon(), nullptr);
    EXPECT_EQ(CountOf(empty->surface(), kDesignBlue), 120 * 60);
}

TEST_F(ButtonTest, PressedIconSinksByOnePixel) {
    Button* b = Restored({{"style", kNoFaceStyle}, {"caption", ""}, {"iconalign", 0}}, {60, 40});
    b->SetIcon(SolidIcon(16, 16, kIconColour));
    Press(b);
    const Box box = BoxOf(b->surface(), kIconColour);
    // At rest the centred icon would be at ((60 - 16) / 2, (40 - 16) / 2) = (22, 12). Pressed, it
    // moves by one pixel to the right and down with its size unchanged.
    EXPECT_EQ(box.left, 23);
    EXPECT_EQ(box.top, 13);
    EXPECT_EQ(box.count, 256);
    Release(b);
}

TEST_F(ButtonTest, HotStyleFourLiftsTheIconOverAGreySilhouette) {
    constexpr int S = 16;
    constexpr int W = 160;
    constexpr int H = 60;
    // Centred: x = (160 - 16) / 2 = 72, y = (60 - 16) / 2 = 22.
    constexpr int X = 72;
    constexpr int Y = 22;
    // A caption of full blocks lies under the whole icon square, so every pixel of the square
    // differs from the surface at (1, 1).
    const QString blocks = QString(8, QChar(0x2588));
    // Both font colours are the same green, so the caption looks alike at rest and when hot, and a
    // grey pixel can come only from the silhouette.
    const QJsonObject json{{"style", 4},
                           {"caption", blocks},
                           {"iconalign", 0},
                           {"usecustomcolors", true},
                           {"fonthighlightcolor", static_cast<qint64>(kCaptionGreen)},
                           {"fontcolor", static_cast<qint64>(kCaptionGreen)}};
    // A designer button is hot without any pointer, which keeps the look steady while the pixels
    // are read.
    Button* b = Restored(json, {W, H}, /*userMode=*/false);
    b->SetFont(CaptionFont());
    b->SetIcon(SolidIcon(S, S, kIconColour));
    ASSERT_EQ(b->ButtonState(), Button::kStateHot);
    const Surface& s = b->surface();

    // At rest the caption covers the square, its last row and column included.
    auto atRest = [&] {
        // Turns the designer button into a running one. SetEnabled follows because it works out
        // the state again and repaints, which brings the button to normal.
        b->setUserMode(true);
        b->SetEnabled(true);
        ASSERT_EQ(b->ButtonState(), Button::kStateNormal);
        const Box icon = BoxOf(s, kIconColour);
        EXPECT_EQ(icon.left, X);
        EXPECT_EQ(icon.top, Y);
        // Runs to S inclusive, one pixel past the icon: column 88 and row 38. They are green at
        // rest, so their grey in the hot look belongs to the silhouette.
        for (int k = 0; k <= S; ++k) {
            EXPECT_EQ(s.pixel(X + k, Y + S), kCaptionGreen) << k;
            EXPECT_EQ(s.pixel(X + S, Y + k), kCaptionGreen) << k;
        }
    };

    const Box icon = BoxOf(s, kIconColour);
    // The hot icon is lifted two pixels to the left and up, from (72, 22) to (70, 20), at its full
    // size.
    EXPECT_EQ(icon.left, X - 2);
    EXPECT_EQ(icon.top, Y - 2);
    EXPECT_EQ(icon.count, S * S);
    // The whole (S + 1)-square turned grey where the lifted icon does not cover it.
    for (int j = Y; j <= Y + S; ++j) {
        for (int i = X; i <= X + S; ++i) {
            // The icon now covers columns 70 to 85 and rows 20 to 35. Of the square from (72, 22)
            // to (88, 38), the last three columns and rows stay visible and must be grey.
            const bool underIcon = i < X - 2 + S && j < Y - 2 + S;
            EXPECT_EQ(s.pixel(i, j), underIcon ? kIconColour : kLiftGrey) << i << "," << j;
        }
    }
    // Just outside the square the caption keeps its colour.
    for (int k = Y; k <= Y + S; ++k) EXPECT_EQ(s.pixel(X + S + 1, k), kCaptionGreen) << k;
    for (int k = X; k <= X + S; ++k) EXPECT_EQ(s.pixel(k, Y + S + 1), kCaptionGreen) << k;
    EXPECT_EQ(s.pixel(X - 3, Y), kCaptionGreen);

    // Comes last because it takes the button out of the designer mode that the checks above need.
    atRest();
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_F(ButtonTest, ResizeStepKeepsTheMinimumAndTheRectangles) {
    struct Case {
        QSize placed;
        QSize expected;
    };
    // Each side is raised to 20 on its own: 10 x 50 becomes 20 x 50. 19 and 20 stand on either
    // side of the limit.
    const std::vector<Case> cases = {
        {{10, 10}, {20, 20}}, {{10, 50}, {20, 50}}, {{50, 10}, {50, 20}},
        {{19, 30}, {20, 30}}, {{20, 20}, {20, 20}}, {{120, 60}, {120, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placed.width() << "x" << c.placed.height());
        Button* b = Restored({{"style", kNoFaceStyle}}, c.placed);
        const int w = c.expected.width();
        const int h = c.expected.height();
        EXPECT_EQ(b->size(), c.expected);
        EXPECT_EQ(b->ClientRect(), (Rect{0, 0, w, h}));
        // The text rectangle is the client rectangle less 4 pixels on each side. At the minimum of
        // 20 x 20 it runs from 4 to 16, so it cannot turn inside out.
        EXPECT_EQ(b->TextRect(), (Rect{4, 4, w - 4, h - 4}));
        // The surface has to grow along with the control, or the raised part would have nothing to
        // be painted on.
        EXPECT_EQ(b->surface().width(), w);
        EXPECT_EQ(b->surface().height(), h);
        delete b;
    }
}

TEST_F(ButtonTest, LaterResizeKeepsTheMinimumToo) {
    Button* b = Restored({{"style", kNoFaceStyle}});
    b->resize(5, 8);
    EXPECT_EQ(b->size(), QSize(20, 20));
    EXPECT_EQ(b->ClientRect(), (Rect{0, 0, 20, 20}));
    // The window region must be made from the corrected size. One made from 5 x 8 would cut off
    // most of the button.
    EXPECT_EQ(b->WindowRegion().toQRegion(), QRegion(0, 0, 20, 20));
}

// Corners of the shape in drawing order, starting at the left. The coordinates are edges and not
// pixels, so w lies one past the last column. The top corners lose 1 pixel and the bottom ones 2:
// for 61 x 23 the right side runs from (61, 1) to (61, 21).
std::vector<Point> BevelVertices(int w, int h) {
    return {{0, 1}, {1, 0}, {w - 1, 0}, {w, 1}, {w, h - 2}, {w - 2, h}, {2, h}, {0, h - 2}};
}

// The cuts are uneven: 2 at the top left, 3 at both right corners and 4 at the bottom left.
// Mirroring one corner to get another would give a different region.
std::vector<Point> WideBevelVertices(int w, int h) {
    return {{0, 2}, {2, 0}, {w - 3, 0}, {w, 3}, {w, h - 3}, {w - 3, h}, {4, h}, {0, h - 4}};
}

TEST_F(ButtonTest, WindowShapeFollowsTheStyle) {
    // Width and height differ, so a shape built with the two swapped would not match.
    constexpr int W = 61;
    constexpr int H = 23;
    enum class Shape { Rectangle, Bevel, WideBevel, Round };
    struct Case {
        int style;
        Shape shape;
    };
    const std::vector<Case> cases = {
        {0, Shape::Rectangle},  {1, Shape::Rectangle}, {2, Shape::Rectangle}, {3, Shape::Rectangle},
        {4, Shape::Rectangle},  {5, Shape::Bevel},     {6, Shape::Rectangle}, {7, Shape::Bevel},
        {8, Shape::WideBevel},  {9, Shape::WideBevel}, {10, Shape::Round},    {11, Shape::Rectangle},
        {-3, Shape::Rectangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Both style keys get the same number, so the expected shape holds whichever of them the
        // button goes by.
        Button* b = Restored({{"style", c.style}, {"inonthemestyle", c.style}}, {W, H});
        Region expected;
        switch (c.shape) {
            case Shape::Rectangle:
                expected = Region::FromRect({0, 0, W, H});
                break;
            case Shape::Bevel:
                expected = Region::FromPolygon(BevelVertices(W, H));
                break;
            case Shape::WideBevel:
                expected = Region::FromPolygon(WideBevelVertices(W, H));
                break;
            case Shape::Round:
                // Taken from the style's own function, so for this style the comparison shows only
                // that the button uses it. The corner and centre checks below hold without it.
                expected = Style10Shape(W, H);
                break;
        }
        EXPECT_EQ(b->WindowRegion().toQRegion(), expected.toQRegion());
        // The mask decides which widget Qt gives a click to, so it has to be the same shape as the
        // region that the button reports.
        EXPECT_EQ(b->mask(), expected.toQRegion());
        const bool cut = c.shape != Shape::Rectangle;
        for (QPoint corner : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)}) {
            // Independent of the expected region: a shaped window must lose all four corner pixels
            // and a rectangular one must keep them.
            EXPECT_EQ(b->WindowRegion().contains(corner.x(), corner.y()), !cut)
                << corner.x() << "," << corner.y();
        }
        EXPECT_TRUE(b->WindowRegion().contains(W / 2, H / 2));
        delete b;
    }
}

TEST_F(ButtonTest, StyleSetterReshapesTheWindow) {
    Button* b = Restored({{"style", 0}});
    EXPECT_TRUE(b->WindowRegion().contains(0, 0));
    b->SetStyle(10);
    EXPECT_FALSE(b->WindowRegion().contains(0, 0));
    // Going back to a rectangular style has to undo the round shape, or the corners would stay
    // cut.
    b->SetStyle(2);
    EXPECT_TRUE(b->WindowRegion().contains(0, 0));
}

TEST_F(ButtonTest, ClickOutsideTheRoundShapeDoesNotReachTheButton) {
    Button* b = Restored({{"style", 10}}, {80, 30});
    QSignalSpy clicks(b, &Button::Click);
    ClickAt(b, {0, 0});
    EXPECT_EQ(clicks.count(), 0);
    // Not even the press arrived. A button that took it and merely raised no click would have
    // recorded the left button.
    EXPECT_EQ(b->LastMouseButton(), 0);
    ClickAt(b, {40, 15});
    EXPECT_EQ(clicks.count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Style dispatch

// A face at rest on a bare 40 x 20 surface, as a renderer sees it without any button around.
ButtonLook BareLook(int style) {
    // Fields not set here keep their defaults. The rectangle and the width and height state the
    // same size twice and have to agree with the surface that is passed along with the look.
    ButtonLook look;
    look.style = style;
    look.state = Button::kStateNormal;
    look.clientRect = {0, 0, 40, 20};
    look.width = 40;
    look.height = 20;
    look.backColor = kBtnFace;
    look.highlightColor = kHighlight;
    look.fontColor = kBtnText;
    look.fontHighlightColor = kBtnText;
    return look;
}

TEST(FaceDispatch, EachStyleReturnsItsIconMargin) {
    struct Case {
        int style;
        int margin;
    };
    // Numbers outside 0 to 10 get the plain margin of 4, so an unknown style still has a usable
    // place for its icon. The icon placement test above relies on the same margins.
    const std::vector<Case> cases = {{0, 4}, {1, 4}, {2, 4}, {3, 4},  {4, 4},  {5, 5},  {6, 4},
                                     {7, 5}, {8, 4}, {9, 7}, {10, 7}, {11, 4}, {-1, 4}, {1000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Surface surface(40, 20, 0x00FF00);
        // Draws the face first, which shows that each of these numbers can be drawn without a
        // button around it, far ones such as 1000 included.
        DrawFace(BareLook(c.style), surface);
        EXPECT_EQ(ButtonStyleOf(c.style).iconMargin, c.margin);
    }
}

TEST(FaceDispatch, StylesOutsideTheRangeLeaveTheSurfaceAlone) {
    // Both neighbours of the valid range, and a number large enough to run far past any table that
    // were indexed without a check.
    for (int style : {-1, 11, 12, 1 << 20}) {
        Surface surface(40, 20, 0x00FF00);
        const FaceResult result = DrawFace(BareLook(style), surface);
        // Empty results tell the caller that the face asks for no change of its surface colour or
        // style.
        EXPECT_FALSE(result.backColor.has_value());
        EXPECT_FALSE(result.style.has_value());
        for (int y = 0; y < 20; ++y) {
            // Stops at the first changed pixel instead of reporting up to 800 failures.
            for (int x = 0; x < 40; ++x) ASSERT_EQ(surface.pixel(x, y), 0x00FF00u);
        }
    }
}

}  // namespace
}  // namespace vl
