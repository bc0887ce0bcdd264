#include "controls/progressbar/progress_bar.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "controls/progressbar/bar_primitives.h"
#include "property_bag.h"
#include "syscolors.h"

namespace vl {

// A row of the property table shows as its name where a test reports it.
void PrintTo(const ProgressBar::Property& row, std::ostream* os) {
    *os << row.name;
}

namespace {

using progress::MixColor;
using progress::TintColor;
using progress::TranslateSysColor;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color kMarker = 0x123456;

// The reference system colours test_main pins.
constexpr Color kHighlight = 0x6A240A;
constexpr Color kButtonFace = 0xC8D0D4;
constexpr Color k3DShadow = 0x808080;
constexpr Color k3DHilight = 0xFFFFFF;
constexpr Color k3DDkShadow = 0x404040;
constexpr Color k3DLight = 0xDDE3E6;

// The splash bar's colour: red and green 0, blue 192. Its tints follow k' = a + (255 - a) * k
// div 255 per channel, so red and green become a and blue a + (255 - a) * 192 div 255.
constexpr Color C = 0xC00000;
constexpr Color kTint10 = 0xC20A0A;   // blue 10 + 184
constexpr Color kTint25 = 0xC61919;   // blue 25 + 173
constexpr Color kTint80 = 0xD35050;   // blue 80 + 131
constexpr Color kTint100 = 0xD86464;  // blue 100 + 116
constexpr Color kTint140 = 0xE28C8C;  // blue 140 + 86
constexpr Color kTint150 = 0xE59696;  // blue 150 + 79
constexpr Color kTint180 = 0xECB4B4;  // blue 180 + 56
constexpr Color kTint200 = 0xF1C8C8;  // blue 200 + 41
constexpr Color kTint220 = 0xF6DCDC;  // blue 220 + 26
constexpr Color kTint250 = 0xFDFAFA;  // blue 250 + 3
// Mixes with black keep alpha / 255 of the blue channel, rounded half to even.
constexpr Color kMix190 = 0x8F0000;  // 143.06 -> 143
constexpr Color kMix200 = 0x970000;  // 150.59 -> 151
// Mode 6's fill end: TintColor(MixColor(C, black, 100) = 0x4B0000, 10).
constexpr Color kDarkLit = 0x520A0A;

// The grey rounded border of modes 0, 1, 2 and 9.
constexpr Color kShade = 0xBEBEBE;
constexpr Color kLight = 0xEFEFEF;
constexpr Color kOutline = 0x686868;

struct Probe {
    int x;
    int y;
    Color expected;
};

void ExpectProbes(const Surface& s, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(s.pixel(p.x, p.y), p.expected) << "pixel (" << p.x << ", " << p.y << ")";
    }
}

// Reports the first differing pixel rather than two whole images.
void ExpectSameImage(const Surface& actual, const Surface& expected) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex
                              << actual.pixel(x, y) << " instead of " << expected.pixel(x, y);
                return;
            }
        }
    }
}

// A shown control of the given size: showing delivers the resize that sizes its surface.
std::unique_ptr<ProgressBar> MakeBar(int w, int h, int mode = 0, int percent = 0) {
    auto bar = std::make_unique<ProgressBar>();
    bar->resize(w, h);
    bar->show();
    bar->SetColor(C);
    bar->SetScrolling(mode);
    bar->SetValue(percent);
    return bar;
}

// A 3 x 2 tile of distinct colours for fill mode 8.
const Color kTile[2][3] = {{0x0000FF, 0x00FF00, 0xFF0000}, {0x112233, 0x445566, 0x778899}};

PicturePtr TilePicture() {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) image.setPixel(x, y, ToQRgb(kTile[y][x]));
    }
    return std::make_shared<Picture>(image);
}

// ---------------------------------------------------------------------------------------------
// Colour routines

TEST(ProgressBarColours, TintMovesEachChannelTowardWhite) {
    struct Case {
        const char* name;
        Color c;
        int amount;
        Color expected;
    };
    const Case cases[] = {
        {"worked example", C, 100, 0xD86464},
        {"amount 0 keeps the colour", 0x123456, 0, 0x123456},
        {"amount 255 gives white", 0x123456, 255, kWhite},
        {"integer division truncates", C, 150, kTint150},
        {"each channel on its own", 0x0080FF, 128, Rgb(255, 191, 128)},
    };
    for (const Case& c : cases) EXPECT_EQ(TintColor(c.c, c.amount), c.expected) << c.name;
}

TEST(ProgressBarColours, MixRoundsTheSumOfTwoQuotients) {
    struct Case {
        const char* name;
        Color c1;
        Color c2;
        int alpha;
        Color expected;
    };
    const Case cases[] = {
        {"worked example", C, kBlack, 200, 0x970000},
        {"alpha 255 gives the first colour", 0x123456, 0xABCDEF, 255, 0x123456},
        {"alpha 0 gives the second colour", 0x123456, 0xABCDEF, 0, 0xABCDEF},
        // 254 * 254 / 255 + 1 * 255 / 255 = 253.0039 + 1 -> 254
        {"small alpha", kWhite, 0xFEFEFE, 1, 0xFEFEFE},
        {"system colours are translated first", SysColorRef(COLOR_BTNFACE), kBlack, 255, kButtonFace},
    };
    for (const Case& c : cases) EXPECT_EQ(MixColor(c.c1, c.c2, c.alpha), c.expected) << c.name;
}

TEST(ProgressBarColours, TranslateSysColorResolvesOnlyReferences) {
    EXPECT_EQ(TranslateSysColor(SysColorRef(COLOR_HIGHLIGHT)), kHighlight);
    EXPECT_EQ(TranslateSysColor(0x8000000F), kButtonFace);
    EXPECT_EQ(TranslateSysColor(0x00C00000), 0x00C00000u);
    EXPECT_EQ(TranslateSysColor(0), 0u);
}

// ---------------------------------------------------------------------------------------------
// DrawLine and DrawGradient on a bare surface

TEST(ProgressBarDrawLine, StartDrawnEndLeftOutInEitherDirection) {
    auto bar = MakeBar(40, 20);
    Surface s(10, 6, kMarker);
    bar->DrawLine(2, 1, 6, 1, s, 0x0000FF);
    bar->DrawLine(6, 3, 2, 3, s, SysColorRef(COLOR_BTNFACE));
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(s.pixel(x, 1), x >= 2 && x <= 5 ? 0x0000FFu : kMarker) << "rightwards, column " << x;
        EXPECT_EQ(s.pixel(x, 3), x >= 3 && x <= 6 ? kButtonFace : kMarker) << "leftwards, column " << x;
    }
}

TEST(ProgressBarDrawGradient, VerticalWorkedExample) {
    auto bar = MakeBar(40, 20);
    Surface s(12, 8, kMarker);
    Color first = kBlack;
    Color second = 0x0000FF;
    bar->DrawGradient(first, second, 0, 0, 10, 5, s, false);
    // Six rows from black to pure red in steps of 51, each from column 0 to 9.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const Color expected = (y <= 5 && x <= 9) ? Rgb(51 * y, 0, 0) : kMarker;
            EXPECT_EQ(s.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ProgressBarDrawGradient, HorizontalPaintsStepCountPlusOneColumns) {
    auto bar = MakeBar(40, 20);
    Surface s(12, 6, kMarker);
    Color first = kWhite;
    Color second = kBlack;
    bar->DrawGradient(first, second, 3, 1, 4, 5, s, true);
    // Four steps of -63.75: 255, 191.25, 127.5, 63.75, 0, rounded half to even.
    const int shade[] = {255, 191, 128, 64, 0};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x <= 7 && y >= 1 && y <= 4;
            const Color expected = inside ? Rgb(shade[x - 3], shade[x - 3], shade[x - 3]) : kMarker;
            EXPECT_EQ(s.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ProgressBarDrawGradient, StepsAreSinglePrecision) {
    auto bar = MakeBar(40, 20);
    // Blue runs 229 -> 192 over six steps. The exact step -37/6 would put row 3 at 210.5, which
    // rounds to 210; the single-precision step -6.1666665 puts it at 210.5000005, which rounds to
    // 211. Going the other way, 192 + 3 * 6.1666665 = 210.4999995 rounds to 210.
    Surface s(4, 7, kMarker);
    Color down = kTint150;
    Color up = C;
    bar->DrawGradient(down, up, 0, 0, 2, 6, s, false);
    EXPECT_EQ(s.pixel(0, 3), Rgb(75, 75, 211));
    bar->DrawGradient(up, down, 2, 0, 4, 6, s, false);
    EXPECT_EQ(s.pixel(2, 3), Rgb(75, 75, 210));
}

TEST(ProgressBarDrawGradient, ColoursComeBackTranslated) {
    auto bar = MakeBar(40, 20);
    Surface s(4, 4, kMarker);
    Color first = SysColorRef(COLOR_BTNFACE);
    Color second = 0x00ABCDEF;
    bar->DrawGradient(first, second, 0, 0, 4, 0, s, false);
    EXPECT_EQ(first, kButtonFace);
    EXPECT_EQ(second, 0x00ABCDEFu);
    EXPECT_EQ(s.pixel(0, 0), kButtonFace);
}

TEST(ProgressBarDrawGradient, DegenerateStepCounts) {
    auto bar = MakeBar(40, 20);
    struct Case {
        const char* name;
        int x, y, x2, y2;
        bool horizontal;
        std::vector<Probe> painted;  // every pixel not listed keeps the marker
    };
    const Case cases[] = {
        {"no steps: one line of the first colour, vertical",
         1,
         2,
         4,
         0,
         false,
         {{1, 2, 0xFF}, {2, 2, 0xFF}, {3, 2, 0xFF}}},
        {"no steps: one line of the first colour, horizontal",
         2,
         1,
         0,
         3,
         true,
         {{2, 1, 0xFF}, {2, 2, 0xFF}}},
        {"negative steps draw nothing", 1, 1, 5, -1, false, {}},
        {"negative steps draw nothing, horizontal", 1, 1, -3, 5, true, {}},
    };
    for (const Case& c : cases) {
        Surface s(6, 5, kMarker);
        Color first = 0x0000FF;
        Color second = 0x00FF00;
        bar->DrawGradient(first, second, c.x, c.y, c.x2, c.y2, s, c.horizontal);
        Surface expected(6, 5, kMarker);
        for (const Probe& p : c.painted) expected.setPixel(p.x, p.y, p.expected);
        SCOPED_TRACE(c.name);
        ExpectSameImage(s, expected);
    }
}

TEST(ProgressBarDrawGradient, ExtremeStepCountsAndPositionsFinish) {
    auto bar = MakeBar(40, 20);
    Surface s(8, 4, kMarker);
    Color first = kBlack;
    Color second = kWhite;
    // Two billion steps of 255 / 2^31 each: every visible column is still black.
    bar->DrawGradient(first, second, 0, 0, kIntMax, 4, s, true);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(s.pixel(x, 2), kBlack) << x;
    // Starting far left, the last line lands in column -1: nothing shows.
    Surface t(8, 4, kMarker);
    bar->DrawGradient(first, second, kIntMin, 0, kIntMax, 4, t, true);
    ExpectSameImage(t, Surface(8, 4, kMarker));
}

// ---------------------------------------------------------------------------------------------
// Model: creation, properties, Value mapping

TEST(ProgressBarModel, NewControlValues) {
    ProgressBar bar;
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Scrolling(), 0);
    EXPECT_EQ(bar.Orientation(), 0);
    EXPECT_FALSE(bar.ShowText());
    EXPECT_EQ(bar.Color(), kHighlight);
    EXPECT_EQ(bar.Image(), nullptr);
    EXPECT_EQ(bar.Font(), QFont());
    EXPECT_EQ(bar.hwnd(), &bar);
    EXPECT_EQ(bar.backColor(), kWhite);
    // The control had a size at creation, so it draws into a back buffer of that size.
    EXPECT_TRUE(bar.Buffered());
    EXPECT_EQ(bar.BackBufferWidth(), bar.width());
    EXPECT_EQ(bar.BackBufferHeight(), bar.height());
    EXPECT_NE(&bar.hdc(), &bar.surface());
}

TEST(ProgressBarModel, ColorIsStoredTranslated) {
    auto bar = MakeBar(40, 20);
    bar->SetColor(0x8000000F);
    EXPECT_EQ(bar->Color(), kButtonFace);
    bar->SetColor(0x00123456);
    EXPECT_EQ(bar->Color(), 0x00123456u);
}

TEST(ProgressBarModel, AReferenceToNoSystemColourKeepsTheColour) {
    struct Case {
        const char* name;
        Color ref;
    };
    const Case cases[] = {
        {"first index past the table", SysColorRef(kSysColorCount)},
        {"index 255", 0x800000FF},
        {"every bit set", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(40, 20, 1, 0);
        bar->SetColor(c.ref);
        EXPECT_EQ(bar->Color(), C);
        // The repaint shows the kept colour where mode 1 draws its fill at 0 %; -1 would be white.
        ExpectProbes(bar->surface(), {{4, 10, C}, {11, 10, C}});

        // Read from a design, the colour kept is the one the control was created with.
        ProgressBar fresh;
        fresh.Restore(PropertyBag::FromJson(QJsonObject{{"Color", qint64{c.ref}}}));
        EXPECT_EQ(fresh.Color(), kHighlight);
    }
}

TEST(ProgressBarModel, SettersNotifyAndRepaintAsEachPropertyDoes) {
    struct Case {
        const char* name;
        std::function<void(ProgressBar&)> set;
        std::optional<QString> notifies;
        bool repaints;
    };
    const Case cases[] = {
        {"BrushStyle", [](ProgressBar& b) { b.SetBrushStyle(5); }, "BrushStyle", false},
        {"Color", [](ProgressBar& b) { b.SetColor(0x00FF00); }, std::nullopt, true},
        {"Font", [](ProgressBar& b) { b.SetFont(QFont("DejaVu Serif", 20)); }, std::nullopt, false},
        {"hwnd", [](ProgressBar& b) { b.SetHwnd(nullptr); }, std::nullopt, false},
        {"hdc", [](ProgressBar& b) { b.SetHdc(nullptr); }, std::nullopt, false},
        {"Image", [](ProgressBar& b) { b.SetImage(TilePicture()); }, "Image", true},
        {"Max", [](ProgressBar& b) { b.SetMax(200); }, "Max", false},
        {"Min", [](ProgressBar& b) { b.SetMin(5); }, "Min", false},
        {"Orientation", [](ProgressBar& b) { b.SetOrientation(1); }, "Orientation", true},
        {"Scrolling", [](ProgressBar& b) { b.SetScrolling(3); }, "Scrolling", true},
        {"ShowText", [](ProgressBar& b) { b.SetShowText(true); }, "ShowText", true},
        {"Value", [](ProgressBar& b) { b.SetValue(20); }, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(60, 20, 1, 50);
        QStringList changed;
        QObject::connect(bar.get(), &UserControl::PropertyChanged,
                         [&changed](const QString& name) { changed << name; });
        // A marker in the fill on both surfaces survives only where nothing repaints.
        bar->hdc().setPixel(30, 10, kMarker);
        bar->surface().setPixel(30, 10, kMarker);
        c.set(*bar);
        EXPECT_EQ(changed, c.notifies ? QStringList{*c.notifies} : QStringList{});
        EXPECT_EQ(bar->surface().pixel(30, 10) != kMarker, c.repaints);
    }
}

TEST(ProgressBarModel, GettersReturnWhatWasStored) {
    auto bar = MakeBar(40, 20);
    const PicturePtr tile = TilePicture();
    const QFont font("DejaVu Serif", 14);
    bar->SetMax(-7);
    bar->SetMin(33);
    bar->SetOrientation(12);
    bar->SetScrolling(-4);
    bar->SetShowText(true);
    bar->SetImage(tile);
    bar->SetFont(font);
    bar->SetHwnd(nullptr);
    EXPECT_EQ(bar->Max(), -7);
    EXPECT_EQ(bar->Min(), 33);
    EXPECT_EQ(bar->Orientation(), 12);
    EXPECT_EQ(bar->Scrolling(), -4);
    EXPECT_TRUE(bar->ShowText());
    EXPECT_EQ(bar->Image(), tile);
    EXPECT_EQ(bar->Font(), font);
    EXPECT_EQ(bar->hwnd(), nullptr);
}

TEST(ProgressBarValue, MapsToPercentAndBack) {
    struct Case {
        const char* name;
        int max;
        int min;
        int value;
        int percent;  // after the setter's paint
        int readBack;
    };
    const Case cases[] = {
        {"in range", 100, 0, 37, 37, 37},
        {"above 100 is drawn and stored as 100", 100, 0, 150, 100, 100},
        {"negative stays", 100, 0, -5, -5, -5},
        {"Max 200", 200, 0, 50, 25, 50},
        {"Max 200, 1.5 rounds half to even", 200, 0, 3, 2, 4},
        {"Max 400, 0.5 rounds to 0", 400, 0, 2, 0, 0},
        {"Max 400, 2.5 rounds to 2", 400, 0, 10, 2, 8},
        {"Max 400, 3.5 rounds to 4", 400, 0, 14, 4, 16},
        // Min is added going in and divides coming out: 5 + 10 = 15; 15 / 100 * 100 / 10 = 1.5.
        {"positive Min", 100, 10, 5, 15, 2},
        // A Min of 0 or less divides by 1.
        {"negative Min", 100, -10, 50, 40, 40},
        {"negative Max", -100, 0, 50, -50, 50},
        // The largest product that still fits 32 bits.
        {"large value", 100, 0, 21474836, 100, 100},
    };
    for (const Case& c : cases) {
        auto bar = MakeBar(40, 20);
        bar->SetMax(c.max);
        bar->SetMin(c.min);
        bar->SetValue(c.value);
        EXPECT_EQ(bar->Percent(), c.percent) << c.name;
        EXPECT_EQ(bar->Value(), c.readBack) << c.name;
    }
}

TEST(ProgressBarValue, UnmappableValuesLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        int max;
        int min;
        int value;
    };
    const Case cases[] = {
        {"Max 0", 0, 0, 5},
        {"Max 0 and value 0", 0, 0, 0},
        {"product beyond 32 bits", 100, 0, 21474837},
        {"product below 32 bits", 100, 0, -21474837},
        {"largest value", 100, 0, kIntMax},
        {"smallest value", 100, 0, kIntMin},
        {"percent beyond 32 bits", 1, 48, 21474836},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(40, 20, 3, 30);
        bar->SetMax(c.max);
        bar->SetMin(c.min);
        bar->hdc().setPixel(5, 5, kMarker);
        bar->SetValue(c.value);
        EXPECT_EQ(bar->Percent(), 30);
        EXPECT_EQ(bar->hdc().pixel(5, 5), kMarker) << "no repaint";
    }
}

TEST(ProgressBarValue, ReadBackSaturatesAtTheIntRange) {
    auto bar = MakeBar(40, 20);
    // -21474836 * 100 / 1 - 48 is exactly the smallest 32-bit percent.
    bar->SetMax(1);
    bar->SetMin(-48);
    bar->SetValue(-21474836);
    ASSERT_EQ(bar->Percent(), kIntMin);
    EXPECT_EQ(bar->Value(), -21474836);  // -21474836.48
    bar->SetMax(kIntMax);
    EXPECT_EQ(bar->Value(), kIntMin);
    bar->SetMax(kIntMin);
    EXPECT_EQ(bar->Value(), kIntMax);
}

// ---------------------------------------------------------------------------------------------
// Persistence

TEST(ProgressBarPersistence, DefaultControlWritesFontBrushStyleAndColor) {
    ProgressBar bar;
    const PropertyBag bag = bar.Save();
    EXPECT_EQ(bag.keys(), (std::vector<QString>{"_extentx", "_extenty", "font", "brushstyle", "color"}));
    // BrushStyle is 0 on a control that never had one, and the stored colour is explicit.
    EXPECT_EQ(bag.readInt("BrushStyle", -1), 0);
    EXPECT_EQ(bag.read("Color").toInteger(), qint64{kHighlight});
    EXPECT_EQ(PropertyBag::FontFromJson(bag.read("Font").toObject(), QFont("DejaVu Serif", 30)), QFont());
}

// One case per stored property: a value that differs from both its defaults, that value as the
// bag holds it and as a control reads it back, and what the property reads as from an empty bag.
struct PropertyCase {
    const char* name;
    const char* key;  // as saved designs spell it
    std::function<void(ProgressBar&)> set;
    std::function<void(const PropertyBag&)> stored;
    std::function<void(const ProgressBar&)> readBack;
    std::function<void(const ProgressBar&)> readingDefault;
};

QFont BoldSerif() {
    QFont font("DejaVu Serif", 12);
    font.setBold(true);
    return font;
}

// A property the bag holds as the number it was set to, and whose getter gives it back.
template <typename V, typename Setter, typename Getter>
PropertyCase Plain(const char* name, const char* key, Setter set, Getter get, V value, V readingDefault) {
    const QString bagKey = QString::fromLatin1(key);
    return {name,
            key,
            [=](ProgressBar& b) { (b.*set)(value); },
            [=](const PropertyBag& bag) {
                if constexpr (std::is_same_v<V, bool>) {
                    EXPECT_EQ(bag.readBool(bagKey, !value), value);
                } else {
                    EXPECT_EQ(static_cast<V>(bag.readInt(bagKey, 0)), value);
                }
            },
            [=](const ProgressBar& b) { EXPECT_EQ((b.*get)(), value); },
            [=](const ProgressBar& b) { EXPECT_EQ((b.*get)(), readingDefault); }};
}

const std::vector<PropertyCase>& PropertyCases() {
    using P = ProgressBar;
    static const PicturePtr tile = TilePicture();
    // clang-format off
    static const std::vector<PropertyCase> cases = {
        {"Font", "Font", [](ProgressBar& b) { b.SetFont(BoldSerif()); },
         [](const PropertyBag& bag) {
             EXPECT_EQ(PropertyBag::FontFromJson(bag.read("Font").toObject(), QFont()), BoldSerif());
         },
         [](const ProgressBar& b) { EXPECT_EQ(b.Font(), BoldSerif()); },
         [](const ProgressBar& b) { EXPECT_EQ(b.Font(), QFont()); }},
        // BrushStyle has no getter; it shows in what is written back, and 4 not at all.
        {"BrushStyle", "BrushStyle", [](ProgressBar& b) { b.SetBrushStyle(2); },
         [](const PropertyBag& bag) { EXPECT_EQ(bag.readInt("BrushStyle", 0), 2); },
         [](const ProgressBar& b) { EXPECT_EQ(b.Save().readInt("BrushStyle", 0), 2); },
         [](const ProgressBar& b) { EXPECT_FALSE(b.Save().contains("BrushStyle")); }},
        //           name     key            setter              getter           value       reading default
        Plain<Color>("Color", "Color",       &P::SetColor,       &P::Color,       0x00123456, kHighlight),
        {"Image", "Image", [](ProgressBar& b) { b.SetImage(tile); },
         [](const PropertyBag& bag) { EXPECT_TRUE(bag.contains("Image")); },
         [](const ProgressBar& b) {
             ASSERT_NE(b.Image(), nullptr);
             EXPECT_EQ(b.Image()->image().convertToFormat(QImage::Format_RGB32), tile->image());
         },
         [](const ProgressBar& b) { EXPECT_EQ(b.Image(), nullptr); }},
        Plain("Max",          "Max",         &P::SetMax,         &P::Max,         300,        100),
        Plain("Min",          "Min",         &P::SetMin,         &P::Min,         -3,         0),
        Plain("Orientation",  "Orientation", &P::SetOrientation, &P::Orientation, 1,          0),
        Plain("Scrolling",    "Scrolling",   &P::SetScrolling,   &P::Scrolling,   7,          0),
        Plain("ShowText",     "ShowText",    &P::SetShowText,    &P::ShowText,    true,       false),
        // With Max 100 and Min 0 the value is the percent kept, and comes back as it went in.
        Plain("Value",        "Value",       &P::SetValue,       &P::Value,       60,         0),
    };
    // clang-format on
    return cases;
}

const PropertyCase& CaseNamed(std::string_view name) {
    const auto& cases = PropertyCases();
    const auto it = std::find_if(cases.begin(), cases.end(),
                                 [name](const PropertyCase& c) { return std::string_view(c.name) == name; });
    if (it == cases.end()) throw std::logic_error("no case for the property " + std::string(name));
    return *it;
}

// Walks every row of the bar's property table.
class ProgressBarPropertyTest : public ::testing::TestWithParam<ProgressBar::Property> {};

std::string RowName(const ::testing::TestParamInfo<ProgressBar::Property>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgressBarPropertyTest, ::testing::ValuesIn(ProgressBar::kProperties),
                         RowName);

TEST_P(ProgressBarPropertyTest, AValueOfItsOwnIsWrittenUnderItsKeyAndReadBack) {
    const ProgressBar::Property& row = GetParam();
    const PropertyCase& c = CaseNamed(row.name);
    EXPECT_STREQ(row.key, c.key);
    auto bar = MakeBar(40, 20);
    c.set(*bar);
    const PropertyBag bag = bar->Save();
    c.stored(bag);

    auto copy = MakeBar(40, 20);
    copy->Restore(bag);
    c.readBack(*copy);
}

TEST(ProgressBarPersistence, EmptyBagGivesTheDefaults) {
    auto bar = MakeBar(40, 20, 5, 70);
    bar->SetFont(QFont("DejaVu Serif", 14));
    bar->Restore(PropertyBag());
    for (const PropertyCase& c : PropertyCases()) {
        SCOPED_TRACE(c.name);
        c.readingDefault(*bar);
    }
    EXPECT_EQ(bar->Save().keys(), (std::vector<QString>{"_extentx", "_extenty", "font", "color"}));
}

TEST(ProgressBarPersistence, ReadingAnnouncesWhatItSetsThroughTheSetters) {
    auto bar = MakeBar(40, 20);
    QStringList changed;
    QObject::connect(bar.get(), &UserControl::PropertyChanged,
                     [&changed](const QString& name) { changed << name; });
    bar->Restore(PropertyBag());
    EXPECT_EQ(changed, (QStringList{"Max", "Min", "Orientation", "Scrolling", "ShowText"}));
}

TEST(ProgressBarPersistence, EverySettingRoundTripsInOrder) {
    // Every setting as its case has it, but Max last: Value goes in while Max is still 100, so
    // the percent kept is 60 - 3 = 57.
    auto bar = MakeBar(40, 20);
    for (const PropertyCase& c : PropertyCases()) {
        if (std::string_view(c.name) != "Max") c.set(*bar);
    }
    CaseNamed("Max").set(*bar);
    const PropertyBag bag = bar->Save();
    EXPECT_EQ(bag.keys(),
              (std::vector<QString>{"_extentx", "_extenty", "font", "brushstyle", "color", "image", "max",
                                    "min", "orientation", "scrolling", "showtext", "value"}));
    for (const PropertyCase& c : PropertyCases()) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) != "Value") c.stored(bag);
    }
    EXPECT_EQ(bag.readInt("Value", 0), 57);  // the percent, not the value

    auto copy = MakeBar(40, 20);
    copy->Restore(bag);
    for (const PropertyCase& c : PropertyCases()) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) != "Value") c.readBack(*copy);
    }
    // "Value" goes back through the Value setter: 57 * 100 / 300 - 3 = 16.
    EXPECT_EQ(copy->Percent(), 16);
}

TEST(ProgressBarPersistence, StoredReferencesAndKeyCase) {
    const PropertyBag bag = PropertyBag::FromJson(
        QJsonObject{{"COLOR", qint64{0x8000000F}}, {"max", 200}, {"VALUE", 50}, {"brushStyle", 1}});
    auto bar = MakeBar(40, 20);
    bar->Restore(bag);
    EXPECT_EQ(bar->Color(), kButtonFace);
    // Max is read before Value: 50 * 100 / 200.
    EXPECT_EQ(bar->Percent(), 25);
    EXPECT_EQ(bar->Save().readInt("BrushStyle", 0), 1);
}

// ---------------------------------------------------------------------------------------------
// Back buffer and pDraw

TEST(ProgressBarBackBuffer, GrowsWithTheControlAndNeverShrinks) {
    auto bar = MakeBar(700, 500);
    EXPECT_EQ(bar->BackBufferWidth(), 700);
    EXPECT_EQ(bar->BackBufferHeight(), 500);
    bar->resize(50, 20);
    EXPECT_EQ(bar->BackBufferWidth(), 700);
    EXPECT_EQ(bar->BackBufferHeight(), 500);
    EXPECT_EQ(bar->surface().width(), 50);
    bar->resize(900, 600);
    EXPECT_EQ(bar->BackBufferWidth(), 900);
    EXPECT_EQ(bar->BackBufferHeight(), 600);
}

TEST(ProgressBarBackBuffer, ResizeRepaintsTheControlSurface) {
    auto bar = MakeBar(40, 20, 3, 50);
    bar->resize(60, 20);
    // Mode 3 at 50 % of 60: fill columns 1 to 29.
    ExpectProbes(bar->surface(), {{29, 10, kTint180}, {30, 10, kWhite}, {59, 10, kTint100}});
}

TEST(ProgressBarBackBuffer, AfterTerminateDrawingGoesToTheControlSurface) {
    auto bar = MakeBar(40, 20, 3, 50);
    bar->Terminate();
    EXPECT_EQ(bar->BackBufferWidth(), 0);
    EXPECT_EQ(bar->BackBufferHeight(), 0);
    EXPECT_EQ(&bar->hdc(), &bar->surface());
    EXPECT_TRUE(bar->Buffered());
    bar->SetValue(25);
    ExpectProbes(bar->surface(), {{9, 10, kTint180}, {10, 10, kWhite}});
}

TEST(ProgressBarBackBuffer, PDrawCopiesWholeBufferForSizesOfZeroOrLess) {
    auto bar = MakeBar(700, 500, 9, 40);
    const Surface& buffer = bar->hdc();
    for (auto [w, h] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{0, -5}, std::pair{-3, -3}}) {
        Surface target(700, 500, kMarker);
        bar->pDraw(target, 0, 0, w, h, 0, 0);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        ExpectSameImage(target, buffer);
    }
    Surface block(20, 20, kMarker);
    bar->pDraw(block, 1, 2, 3, 4, 5, 6);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 8 && y >= 6 && y < 10;
            EXPECT_EQ(block.pixel(x, y), inside ? buffer.pixel(x - 4, y - 4) : kMarker) << x << "," << y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Mode 0 on the splash window's bar: 425 x 25

TEST(ProgressBarSplash, WorkedValuesOfTheSegmentedFill) {
    struct Case {
        int percent;
        int fillRight;
        int right;  // R: the fill covers columns 4 .. R - 1
        int gaps;   // white gaps drawn, including any outside the control
        int lastGap;
    };
    const Case cases[] = {
        {0, 12, 12, 1, 10},      {1, 12, 12, 1, 10},      {50, 211, 211, 26, 210},
        {97, 419, 419, 52, 418}, {98, 419, 419, 52, 418}, {100, 427, 423, 53, 426},
    };
    constexpr int W = 425;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        auto bar = MakeBar(W, 25, 0, c.percent);
        EXPECT_EQ(bar->Layout().fillRight, c.fillRight);
        ASSERT_EQ(10 + 8 * (c.gaps - 1), c.lastGap);
        // Row 12 lies in the solid middle of the fill.
        std::vector<Color> row(W, kWhite);
        row[0] = kOutline;
        row[1] = kShade;
        row[2] = kLight;
        for (int x = 4; x < c.right; ++x) row[x] = C;
        for (int g = 0; g < c.gaps; ++g) {
            for (int x : {10 + 8 * g, 11 + 8 * g}) {
                if (x < W) row[x] = kWhite;
            }
        }
        row[W - 2] = kLight;
        row[W - 1] = kOutline;
        for (int x = 0; x < W; ++x) EXPECT_EQ(bar->surface().pixel(x, 12), row[x]) << "column " << x;
    }
}

TEST(ProgressBarSplash, ShadingOfAColumnThroughTheFill) {
    auto bar = MakeBar(425, 25, 0, 50);
    // Top band: T(C, 150) to C in six steps (red and green -25, blue -37/6 as a float), rows 3 to
    // 7 left of the solid middle; bottom band C to T(C, 150) in rows 15 to 21. Row 6 and row 18
    // differ in blue by the single-precision step.
    const Color column[25] = {
        kOutline, kShade,   kLight,   kTint150, 0xDF7D7D, 0xD96464, 0xD34B4B, 0xCC3232, C,
        C,        C,        C,        C,        C,        C,        C,        0xC61919, 0xCC3232,
        0xD24B4B, 0xD96464, 0xDF7D7D, kTint150, kWhite,   kLight,   kOutline,
    };
    for (int y = 0; y < 25; ++y) EXPECT_EQ(bar->surface().pixel(5, y), column[y]) << "row " << y;
}

TEST(ProgressBarSplash, NeighbouringPercentagesThatDrawTheSameBar) {
    for (auto [a, b] : {std::pair{97, 98}, std::pair{99, 100}, std::pair{0, 1}, std::pair{-10, 0}}) {
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        ExpectSameImage(MakeBar(425, 25, 0, a)->surface(), MakeBar(425, 25, 0, b)->surface());
    }
    // At 99 % and 100 % the fill stops at column 422, next to the border.
    auto full = MakeBar(425, 25, 0, 100);
    ExpectProbes(full->surface(), {{421, 12, C}, {422, 12, C}, {423, 12, kLight}});
}

TEST(ProgressBarSplash, VerticalHalfFill) {
    auto bar = MakeBar(25, 200, 0, 50);
    bar->SetOrientation(1);
    EXPECT_EQ(bar->Layout().fillTop, 104);
    // Column 12 runs through the solid middle (columns 9 to 16); gaps at rows 190-191 .. 110-111;
    // the gap at 198-199 lies under the border.
    std::vector<Color> column(200, kWhite);
    column[0] = kOutline;
    column[1] = kShade;
    column[2] = kLight;
    for (int y = 104; y < 198; ++y) column[y] = C;
    for (int y = 192; y >= 112; y -= 8) column[y - 2] = column[y - 1] = kWhite;
    column[198] = kLight;
    column[199] = kOutline;
    for (int y = 0; y < 200; ++y) EXPECT_EQ(bar->surface().pixel(12, y), column[y]) << "row " << y;
    // Row 148 across: light band 4-8 (steps of -37.5 and -9.25), solid 9-16, light band 17-21.
    const Color row[25] = {kOutline, kShade,   kLight,   kWhite,   kTint150, 0xDC7070, 0xD24B4B, 0xC92626, C,
                           C,        C,        C,        C,        C,        C,        C,        C,        C,
                           0xC92626, 0xD24B4B, 0xDC7070, kTint150, kWhite,   kLight,   kOutline};
    for (int x = 0; x < 25; ++x) EXPECT_EQ(bar->surface().pixel(x, 148), row[x]) << "column " << x;
}

TEST(ProgressBarSplash, LayoutKeptFromThePaint) {
    struct Case {
        const char* name;
        int w, h, mode, orientation, percent;
        Rect fill;
        std::optional<Rect> gapRect;  // mode 0 only; the last gap painted
        int blockWidth;
        double fraction;
    };
    const Case cases[] = {
        // Gaps at x = 9, 17, ..., 209 <= fill right 211: the last one covers columns 210 and 211.
        {"mode 0", 425, 25, 0, 0, 50, {3, 0, 425, 25}, Rect{210, 0, 212, 25}, 6, 50 / 98.0},
        {"mode 1", 425, 25, 1, 0, 50, {3, 0, 425, 25}, std::nullopt, 0, 50 / 98.0},
        // Gaps at y = 200, 192, ..., 112 >= fill top 104 + 6: the last one covers rows 110 and 111.
        {"mode 0 upright", 25, 200, 0, 1, 50, {3, 0, 25, 200}, Rect{3, 110, 25, 112}, 6, 1 - 50 / 98.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(c.w, c.h, c.mode, c.percent);
        bar->SetOrientation(c.orientation);
        const progress::BarLayout& l = bar->Layout();
        // The fill starts at column 3, but the border takes the whole client rectangle back.
        EXPECT_EQ(l.client, (Rect{0, 0, c.w, c.h}));
        EXPECT_EQ(l.fill, c.fill);
        if (c.gapRect) {
            EXPECT_EQ(l.gapRect, *c.gapRect);
        }
        EXPECT_EQ(l.blockWidth, c.blockWidth);
        EXPECT_EQ(l.gap, 2);
        EXPECT_DOUBLE_EQ(l.fraction, c.fraction);
    }
}

// ---------------------------------------------------------------------------------------------
// Every fill mode at 30 x 20

struct ModeCase {
    const char* name;
    int mode;
    int percent;
    std::vector<Probe> probes;
    int brushStyle = 0;
    bool tile = false;
};

// The grey rounded border at 30 x 20: lines, outline and every corner pixel.
std::vector<Probe> BorderProbes() {
    return {
        {10, 1, kShade},    {27, 1, kShade},    {10, 18, kLight},   {1, 10, kShade},    {2, 10, kLight},
        {10, 2, kLight},    {28, 10, kLight},   {10, 0, kOutline},  {0, 10, kOutline},  {29, 10, kOutline},
        {10, 19, kOutline}, {0, 0, 0xFFFFFF},   {0, 1, 0xA6ABAC},   {0, 2, 0x7D7E7F},   {1, 0, 0xA7ABAC},
        {1, 1, 0x777777},   {2, 0, 0x7D7E7F},   {2, 2, 0xBEBEBE},   {0, 19, 0xFFFFFF},  {1, 19, 0xA6ABAC},
        {2, 19, 0x7D7E7F},  {0, 17, 0x7D7E7F},  {0, 18, 0xA7ABAC},  {1, 18, 0x777777},  {29, 0, 0xFFFFFF},
        {29, 1, 0xBEBEBE},  {29, 2, 0x7D7E7F},  {28, 2, 0xBEBEBE},  {28, 1, 0x686868},  {29, 19, 0xFFFFFF},
        {29, 18, 0xBEBEBE}, {29, 17, 0x7D7E7F}, {28, 18, 0x777777}, {28, 19, 0xBEBEBE}, {27, 19, 0x7D7E7F},
    };
}

std::vector<Probe> Join(std::vector<Probe> a, const std::vector<Probe>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ProgressBarFillModes, CharacteristicPixels) {
    const ModeCase cases[] = {
        // x = round(80/98 * 27 + 3) = 25, cut to 25 - 22 mod 8 = 19: blocks 4-9 and 12-17, gaps
        // 10-11 and 18-19.
        {"mode 0", 0, 80,
         Join(BorderProbes(), {{3, 10, kWhite},
                               {4, 10, C},
                               {9, 10, C},
                               {10, 10, kWhite},
                               {11, 10, kWhite},
                               {12, 10, C},
                               {17, 10, C},
                               {18, 10, kWhite},
                               {19, 10, kWhite},
                               {4, 3, kTint150},
                               {17, 3, kTint150},
                               {4, 13, 0xD24B4B},
                               {4, 16, kTint150}})},
        // Without blocks the cut is to even widths: fill right 25, columns 4 to 24.
        {"mode 1", 1, 80,
         Join(BorderProbes(),
              {{3, 10, kWhite}, {4, 10, C}, {10, 10, C}, {24, 10, C}, {25, 10, kWhite}, {27, 10, kWhite}})},
        // At 0 % the fill is widened to end at column 11.
        {"mode 1 at 0 %", 1, 0, {{4, 10, C}, {11, 10, C}, {12, 10, kWhite}}},
        // x = round(88/98 * 27 + 3) = 27; 27 + 4 passes the right edge, so the fill stops at R = 23.
        {"mode 1 near the right edge", 1, 88, {{22, 10, C}, {23, 10, kWhite}, {27, 10, kWhite}}},
        // Fill right 25; block i starts at 25 + 12 i - 20/100 * 45 = 16 + 12 i and shades
        // T(C, 220 - 40 i) to T(C, 200 - 40 i) over columns L .. L + 9, rows 3 to 17.
        {"mode 2", 2, 80,
         Join(BorderProbes(), {{15, 10, kWhite},
                               {16, 10, kTint220},
                               {16, 3, kTint220},
                               {16, 17, kTint220},
                               {16, 18, kLight},
                               {20, 10, 0xF4D3D3},
                               {25, 10, kTint200},
                               {26, 10, kWhite},
                               {27, 10, kWhite},
                               {4, 10, kWhite}})},
        // Fill right round(50/98 * 27 + 3) = 17; the blocks start at 17 + 12 i - 22.5, rounded half
        // to even: -6, 6 and 18.
        {"mode 2 at 50 %",
         2,
         50,
         {{3, 10, kTint200},
          {5, 10, kWhite},
          {6, 10, kTint180},
          {15, 10, 0xE7A0A0},
          {16, 10, kWhite},
          {17, 10, kWhite},
          {18, 10, kTint140},
          {27, 10, 0xDD7878}}},
        // Light outline; fill (1, 1, 15, 19).
        {"mode 3",
         3,
         50,
         {{0, 0, kTint100},
          {29, 19, kTint100},
          {15, 0, kTint100},
          {1, 1, kTint180},
          {14, 18, kTint180},
          {15, 10, kWhite},
          {28, 10, kWhite}}},
        {"mode 3 at 0 %", 3, 0, {{1, 1, kWhite}, {1, 18, kWhite}, {0, 10, kTint100}}},
        // Etched edge; 13 steps from T(C, 140) to T(C, 200) over columns 2 to 15, rows 2 to 16.
        {"mode 4",
         4,
         50,
         {{5, 0, k3DShadow},
          {0, 5, k3DShadow},
          {29, 5, k3DHilight},
          {5, 19, k3DHilight},
          {5, 1, k3DHilight},
          {1, 5, k3DHilight},
          {28, 5, k3DShadow},
          {5, 18, k3DShadow},
          {2, 2, kTint140},
          {2, 16, kTint140},
          {8, 10, 0xE9A8A8},
          {15, 10, kTint200},
          {16, 10, kWhite},
          {5, 17, kWhite}}},
        {"mode 4 at 0 %", 4, 0, {{2, 10, kTint140}, {3, 10, kWhite}}},
        // Track C to T(C, 100) over rows 2 to 17 and columns 2 to 27; R = round(50/101 * 30) = 15;
        // fill T(C, 250) to C over rows 3 to 17 and columns 3 to 14; separator in column 15.
        {"mode 5",
         5,
         50,
         {{0, 0, kTint10},
          {29, 19, kTint10},
          {1, 1, kWhite},
          {2, 2, C},
          {27, 2, C},
          {28, 2, kWhite},
          {20, 17, kTint100},
          {20, 18, kWhite},
          {2, 10, 0xCD3535},
          {3, 3, kTint250},
          {14, 17, C},
          {3, 10, 0xDE7D7D},
          {15, 1, kWhite},
          {15, 2, kTint25},
          {15, 17, kTint25},
          {15, 18, kWhite},
          {16, 10, 0xCD3535}}},
        // R = round(45/101 * 30) = 13 (13.5, and so 14, with 100).
        {"mode 5 at 45 %", 5, 45, {{12, 10, 0xDE7D7D}, {13, 10, kTint25}, {14, 10, 0xCD3535}}},
        // The fill lines run leftwards from column 3 to column 1; the separator stands in column 0.
        {"mode 5 at 0 %",
         5,
         0,
         {{1, 10, 0xDE7D7D}, {3, 10, 0xDE7D7D}, {4, 10, 0xCD3535}, {0, 10, kTint25}, {0, 1, kTint10}}},
        // R = round(-10/101 * 30) = -3: the fill lines run from column 3 leftwards over the outline
        // in column 0, and the separator falls outside the control.
        {"mode 5 at -10 %",
         5,
         -10,
         {{0, 10, 0xDE7D7D}, {3, 10, 0xDE7D7D}, {4, 10, 0xCD3535}, {0, 1, kTint10}, {0, 18, kTint10}}},
        // Black background; n = round(0.5 * 25) = 12 (12.5 to even): columns 2 to 14, rows 2 to 17.
        {"mode 6",
         6,
         50,
         {{0, 0, kMix200},
          {29, 19, kMix200},
          {1, 1, kBlack},
          {2, 5, kBlack},
          {3, 5, 0x070101},
          {14, 5, kDarkLit},
          {14, 17, kDarkLit},
          {14, 18, kBlack},
          {15, 5, kBlack}}},
        // Bump edge; cross hatch in C over T(C, 140), aligned to the surface origin, in (2, 2, 15, 18).
        {"mode 7",
         7,
         50,
         {{5, 0, k3DLight},
          {0, 5, k3DLight},
          {29, 5, k3DDkShadow},
          {5, 19, k3DDkShadow},
          {5, 1, k3DDkShadow},
          {1, 5, k3DDkShadow},
          {28, 5, k3DLight},
          {5, 18, k3DLight},
          {8, 5, C},
          {5, 8, C},
          {5, 16, C},
          {5, 5, kTint140},
          {14, 17, kTint140},
          {15, 10, kWhite},
          {16, 8, kWhite}},
         4},
        {"mode 7 at 45 %", 7, 45, {{12, 5, kTint140}, {13, 5, kWhite}}, 4},
        {"mode 7 at 0 %", 7, 0, {{2, 8, kWhite}, {8, 2, kWhite}, {5, 5, kWhite}}, 4},
        // Sunken outer edge; the tile from the surface origin in a block of width R = 15 at (2, 2).
        {"mode 8",
         8,
         50,
         {{5, 0, k3DShadow},
          {0, 5, k3DShadow},
          {29, 5, k3DHilight},
          {5, 19, k3DHilight},
          {1, 5, kWhite},
          {2, 2, kTile[0][2]},
          {3, 2, kTile[0][0]},
          {4, 3, kTile[1][1]},
          {16, 17, kTile[1][1]},
          {17, 10, kWhite},
          {10, 18, kWhite}},
         0,
         true},
        {"mode 8 at 45 %", 8, 45, {{14, 5, kTile[1][2]}, {15, 5, kWhite}}, 0, true},
        {"mode 8 at 0 %", 8, 0, {{2, 2, kWhite}, {2, 17, kWhite}, {1, 5, kWhite}}, 0, true},
        {"mode 8 without a picture",
         8,
         50,
         {{5, 0, k3DShadow}, {29, 5, k3DHilight}, {2, 2, kWhite}, {10, 10, kWhite}}},
        // F = round(0.5 * 26) = 13, h = round(17 / 2) = 8 (8.5 to even). Track white to silver over
        // rows 2 to 10, silver from row 8 to 16; fill T(C, 150) to M(C, 180) and M(C, 190) to C.
        {"mode 9", 9, 50,
         Join(BorderProbes(), {{20, 3, 0xF7F7F7},
                               {20, 7, 0xD8D8D8},
                               {20, 8, 0xC0C0C0},
                               {20, 16, 0xC0C0C0},
                               {20, 17, kWhite},
                               {26, 5, 0xE7E7E7},
                               {27, 5, kWhite},
                               {5, 3, 0xD98383},
                               {12, 3, 0xD98383},
                               {13, 3, 0xF7F7F7},
                               {5, 8, kMix190},
                               {5, 10, 0x9B0000},
                               {5, 16, C},
                               {12, 16, C},
                               {13, 16, 0xC0C0C0}})},
        // F = 0: the fill lines cover columns 1 and 2 only, under the border; column 3 is track.
        {"mode 9 at 0 %", 9, 0, {{1, 10, kShade}, {2, 10, kLight}, {3, 3, 0xF7F7F7}, {3, 10, 0xC0C0C0}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(30, 20);
        bar->SetBrushStyle(c.brushStyle);
        if (c.tile) bar->SetImage(TilePicture());
        bar->SetScrolling(c.mode);
        bar->SetValue(c.percent);
        ExpectProbes(bar->surface(), c.probes);
    }
}

TEST(ProgressBarFillModes, VerticalSearchBlocks) {
    // f = 1 - 50/98, y = round(60 * 0.4898) = 29, cut to 29 - (29 - 60) mod 2 = 30. The blocks
    // fill rows 30-39, 42-51 and 54-57 (the rest under the border), from column W - 2 leftwards
    // to column 3.
    auto bar = MakeBar(20, 60, 2, 50);
    bar->SetOrientation(1);
    EXPECT_EQ(bar->Layout().fillTop, 30);
    ExpectProbes(bar->surface(), {{10, 29, kWhite},
                                  {10, 30, kTint220},
                                  {3, 30, kTint220},
                                  {17, 30, kTint220},
                                  {18, 30, kLight},
                                  {10, 39, kTint200},
                                  {10, 40, kWhite},
                                  {10, 42, kTint180},
                                  {10, 54, 0xE28C8C},
                                  {10, 57, 0xE08585}});
}

TEST(ProgressBarFillModes, ValuesOutsideZeroToNinePaintAsModeOne) {
    for (int mode : {10, 12, -1, kIntMin, kIntMax}) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(std::to_string(mode) + " orientation " + std::to_string(orientation));
            auto bar = MakeBar(60, 40, mode, 60);
            auto one = MakeBar(60, 40, 1, 60);
            for (ProgressBar* b : {bar.get(), one.get()}) {
                b->SetOrientation(orientation);
                b->SetShowText(true);
            }
            ExpectSameImage(bar->surface(), one->surface());
            EXPECT_EQ(bar->Layout().blockWidth, 0);
        }
    }
}

TEST(ProgressBarFillModes, OnlyModesZeroToTwoHeedOrientation) {
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        auto across = MakeBar(60, 40, mode, 60);
        auto upright = MakeBar(60, 40, mode, 60);
        upright->SetOrientation(-3);
        const QImage a = across->surface().image();
        const QImage b = upright->surface().image();
        EXPECT_EQ(a == b, mode > 2);
    }
}

TEST(ProgressBarFillModes, HatchGapsTakeTheBackgroundUntilTextTurnsItTransparent) {
    auto bar = MakeBar(30, 20, 7, 50);
    // The style is taken as 16 bits: 0x10001 is the vertical hatch, with a line in column 8.
    bar->SetBrushStyle(0x10001);
    bar->DrawProgressBar();
    ExpectProbes(bar->surface(), {{8, 5, C}, {8, 16, C}, {5, 8, kTint140}, {5, 5, kTint140}});
    bar->SetShowText(true);
    bar->SetShowText(false);
    ExpectProbes(bar->surface(), {{8, 5, C}, {5, 8, kWhite}, {5, 5, kWhite}});
}

TEST(ProgressBarFillModes, BrushStyleShowsOnlyWithTheNextPaint) {
    auto bar = MakeBar(30, 20, 7, 50);
    bar->SetBrushStyle(1);  // from horizontal lines to vertical ones
    EXPECT_EQ(bar->surface().pixel(8, 5), kTint140);
    bar->DrawProgressBar();
    EXPECT_EQ(bar->surface().pixel(8, 5), C);
    EXPECT_EQ(bar->surface().pixel(5, 8), kTint140);
}

TEST(ProgressBarFillModes, ExtremePercentagesDrawWithoutFault) {
    // 200 pixels wide, so that INT_MIN / 100 * W leaves the int range.
    constexpr int W = 200;
    for (int mode = 0; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        auto lowest = MakeBar(W, 20, mode, 0);
        auto minus10 = MakeBar(W, 20, mode, -10);
        auto highest = MakeBar(W, 20, mode, 0);
        auto full = MakeBar(W, 20, mode, 100);
        for (ProgressBar* b : {lowest.get(), minus10.get(), highest.get(), full.get()}) {
            b->SetBrushStyle(4);
            b->SetImage(TilePicture());
        }
        lowest->SetMax(1);
        lowest->SetMin(-48);
        lowest->SetValue(-21474836);
        ASSERT_EQ(lowest->Percent(), kIntMin);
        highest->SetMax(1);
        highest->SetMin(47);
        highest->SetValue(21474836);  // percent INT_MAX, lowered to 100 by the paint
        EXPECT_EQ(highest->Percent(), 100);
        // Far left of the start every fill edge is as empty as at -10 %.
        ExpectSameImage(lowest->surface(), minus10->surface());
        ExpectSameImage(highest->surface(), full->surface());
        // The text of such a percentage is measured and drawn, and the overlay finds nothing to cover.
        lowest->SetShowText(true);
        EXPECT_EQ(lowest->Percent(), kIntMin);
    }
}

// ---------------------------------------------------------------------------------------------
// Percentage text

// Where the fill edge of a two-colour case stands against the text box.
enum class Edge { Any, LeftOfText, InsideText, PastText };

struct TextCase {
    const char* name;
    int mode;
    int percent;
    QString text;
    Color colour;
    std::optional<Color> overlay;  // the two-colour modes' second colour
    Edge edge = Edge::Any;
};

// The text box of CenterTextBox: the measured line centred, rounded half to even.
Rect CentredBox(const QString& text, const QFont& font, int W, int H) {
    Surface measure(1, 1);
    measure.setFont(font);
    const QSize size = measure.measureText(text);
    const int left = static_cast<int>(std::nearbyint(W / 2.0 - size.width() / 2.0));
    const int top = static_cast<int>(std::nearbyint(H / 2.0 - size.height() / 2.0));
    return {left, top, left + size.width(), top + size.height()};
}

void DrawTextOn(Surface& s, const QString& text, const QFont& font, const Rect& box, Color colour) {
    s.setFont(font);
    s.setBkMode(bk_mode::kTransparent);
    s.setTextColor(colour);
    s.drawText(text, box, text_format::kSingleLine);
}

TEST(ProgressBarText, DrawnCentredInItsColours) {
    constexpr int W = 200;
    constexpr int H = 25;
    const QFont font("DejaVu Sans", 10);
    const TextCase cases[] = {
        {"percentage in black", 0, 57, "57 %", kBlack, std::nullopt},
        {"mode 2 searches", 2, 57, "Searching..", kBlack, std::nullopt},
        {"mode 3", 3, 100, "100 %", kBlack, std::nullopt},
        {"negative percentage", 4, -10, "-10 %", kBlack, std::nullopt},
        {"mode 6, fill edge left of the text", 6, 20, "20 %", 0xC0C0C0, kTint80, Edge::LeftOfText},
        {"mode 6, fill edge inside the text", 6, 50, "50 %", 0xC0C0C0, kTint80, Edge::InsideText},
        {"mode 6, fill edge past the text", 6, 80, "80 %", 0xC0C0C0, kTint80, Edge::PastText},
        {"mode 9, fill edge left of the text", 9, 20, "20 %", kBlack, kWhite, Edge::LeftOfText},
        {"mode 9, fill edge inside the text", 9, 50, "50 %", kBlack, kWhite, Edge::InsideText},
        {"mode 9, fill edge past the text", 9, 80, "80 %", kBlack, kWhite, Edge::PastText},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = MakeBar(W, H, c.mode, c.percent);
        bar->SetFont(font);
        Surface expected = bar->surface();  // the bar without text
        bar->SetShowText(true);

        Rect box = CentredBox(c.text, font, W, H);
        ASSERT_GT(box.width(), 0);
        const double edge = c.percent / 100.0 * W;
        switch (c.edge) {
            case Edge::Any:
                break;
            case Edge::LeftOfText:
                ASSERT_LT(edge, box.left);
                break;
            case Edge::InsideText:
                ASSERT_GT(edge, box.left);
                ASSERT_LT(edge, box.right);
                break;
            case Edge::PastText:
                ASSERT_GT(edge, box.right);
                break;
        }
        // A two-colour bar draws the first colour unless the fill has passed the whole text,
        // then the stretch left of the fill edge in the second colour.
        if (!(c.overlay && edge > box.right)) DrawTextOn(expected, c.text, font, box, c.colour);
        if (c.overlay && edge >= box.left) {
            box.right = static_cast<int>(std::nearbyint(edge));
            DrawTextOn(expected, c.text, font, box, *c.overlay);
        }
        EXPECT_EQ(bar->Layout().textBox, box);
        ExpectSameImage(bar->surface(), expected);
    }
}

TEST(ProgressBarText, OffByDefaultAndTheFontIsPutBack) {
    auto bar = MakeBar(200, 25, 0, 57);
    const Surface plain = bar->surface();
    bar->SetFont(QFont("DejaVu Sans", 10));
    bar->DrawProgressBar();
    ExpectSameImage(bar->surface(), plain);
    const QFont before = bar->hdc().font();
    bar->SetShowText(true);
    EXPECT_EQ(bar->hdc().font(), before);
    EXPECT_EQ(bar->hdc().bkMode(), bk_mode::kTransparent);
}

}  // namespace
}  // namespace vl
