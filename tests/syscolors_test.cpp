/*
 * Checks colour packing, rounding and twip conversion as plain functions, then the system colour
 * table and the translation of flagged references into it. The table is state shared by the whole
 * process, and the tests that read it expect the reference values to be in force already. The last
 * test pins, unpins and repaints that table through the application palette, so it pins the
 * reference values again before it ends.
 */
#include "syscolors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <limits>
#include <random>

namespace vl {
namespace {

TEST(Color, ChannelsAndRounding) {
    // Red sits in the lowest byte, so 0x12, 0x34, 0x56 pack to 0x563412. Qt's order has red and
    // blue the other way round and carries an opaque 0xFF alpha on top.
    EXPECT_EQ(Rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RedOf(0x563412), 0x12);
    EXPECT_EQ(GreenOf(0x563412), 0x34);
    EXPECT_EQ(BlueOf(0x563412), 0x56);
    EXPECT_EQ(ToQRgb(0x563412), 0xFF123456u);
    EXPECT_EQ(FromQRgb(0xFF123456u), 0x563412u);

    // Exact halves go to the even neighbour on both sides of zero, while 2.4999 and 2.5001 go to
    // the nearer integer.
    const std::pair<double, int> halves[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},   {-0.5, 0},
                                             {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (auto [v, r] : halves) EXPECT_EQ(RoundHalfEven(v), r) << v;
    // Values beyond int stop at its ends and NaN gives 0; a bare cast of any of these would be
    // undefined.
    EXPECT_EQ(RoundHalfEven(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfEven(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    // The same as the library's rounding to nearest, on halves, near-halves and the ends of the
    // range.
    std::mt19937_64 random(7);
    // Wider than int's range of about 2.147e9 either way, so the random values reach both limits
    // too.
    std::uniform_real_distribution<double> spread(-3e9, 3e9);
    for (int i = 0; i < 200000; ++i) {
        // Takes turns between exact halves, the nearest double to a half on the side of zero,
        // values within 3000 of zero, and the full spread.
        const double v = i % 4 == 0   ? std::floor(spread(random)) + 0.5
                         : i % 4 == 1 ? std::nextafter(std::floor(spread(random) / 1e6) + 0.5, 0.0)
                         : i % 4 == 2 ? spread(random) / 1e6
                                      : spread(random);
        const double r = std::nearbyint(v);
        // The limits are tested before the cast, which is defined only for values that fit an int.
        const int expected = r >= 2147483647.0    ? std::numeric_limits<int>::max()
                             : r <= -2147483648.0 ? std::numeric_limits<int>::min()
                                                  : static_cast<int>(r);
        ASSERT_EQ(RoundHalfEven(v), expected) << v;
    }

    // Fifteen twips make a pixel: 7095 / 15 = 473.
    EXPECT_EQ(TwipsToPixels(7095), 473);
    EXPECT_EQ(TwipsToPixels(300), 20);
    EXPECT_EQ(TwipsToPixels(22.5), 2);  // 1.5 pixels go to the even neighbour
    EXPECT_EQ(TwipsToPixels(37.5), 2);  // 2.5 as well
    EXPECT_EQ(PixelsToTwips(473), 7095);
}

TEST(SysColors, ReferenceTableAndTranslation) {
    const std::pair<int, Color> pinned[] = {
        {COLOR_WINDOW, 0xFFFFFF},    {COLOR_HIGHLIGHT, 0x6A240A},  {COLOR_BTNFACE, 0xC8D0D4},
        {COLOR_BTNSHADOW, 0x808080}, {COLOR_GRAYTEXT, 0x808080},   {COLOR_BTNTEXT, 0x000000},
        {COLOR_3DHILIGHT, 0xFFFFFF}, {COLOR_3DDKSHADOW, 0x404040}, {COLOR_3DLIGHT, 0xDDE3E6},
        {COLOR_INFOTEXT, 0x000000},  {COLOR_INFOBK, 0xE1FFFF},
    };
    for (auto [index, value] : pinned) {
        EXPECT_EQ(SysColor(index), value) << index;
        EXPECT_EQ(TranslateColorOrInvalid(SysColorRef(index)), value) << index;
    }
    // The high byte 0x80 marks a reference and the low part is the index: 0x0D is 13,
    // COLOR_HIGHLIGHT. A zero high byte means an explicit colour, and 0x81 or 0x01 is refused.
    EXPECT_EQ(TranslateColorOrInvalid(0x8000000D), 0x6A240Au);
    EXPECT_EQ(TranslateColorOrInvalid(0x00C00000), 0x00C00000u);
    EXPECT_EQ(TranslateColorOrInvalid(0x80000063), kInvalidColor);  // no such system colour
    EXPECT_EQ(TranslateColorOrInvalid(0x81000005), kInvalidColor);
    EXPECT_EQ(TranslateColorOrInvalid(0x01000005), kInvalidColor);
    Color out = 0;
    // A failed translation also writes the output, replacing the 0 set above.
    EXPECT_FALSE(TranslateColor(0x8000FFFF, &out));
    EXPECT_EQ(out, kInvalidColor);
}

TEST(SysColors, TranslateIfRefLeavesUnflaggedValuesAlone) {
    struct Case {
        const char* name;
        Color in;
        Color expected;
    };
    const Case cases[] = {
        {"a reference gives its system colour", SysColorRef(COLOR_HIGHLIGHT), 0x6A240A},
        {"an explicit colour is kept", 0x00C00000, 0x00C00000},
        // TranslateColorOrInvalid fails on this one; the progress bar draws it as it is.
        {"another high byte without the flag is kept", 0x01000005, 0x01000005},
        {"a reference past the table fails", 0x80000063, kInvalidColor},
        {"the flag under another high byte fails", 0x81000005, kInvalidColor},
        {"-1 stays -1", kInvalidColor, kInvalidColor},
    };
    // The -1 case has the flag bit set as well, yet must come out as kInvalidColor.
    for (const Case& c : cases) EXPECT_EQ(TranslateIfSysColorRef(c.in), c.expected) << c.name;
}

TEST(SysColors, OverrideAndFollowThePalette) {
    PinSysColor(COLOR_BTNFACE, 0x123456);
    EXPECT_EQ(SysColor(COLOR_BTNFACE), 0x123456u);
    PinSysColors(ReferenceSysColors());
    EXPECT_EQ(SysColor(COLOR_BTNFACE), 0xC8D0D4u);

    // Unpinned, the table follows the application palette and notices when it changes.
    UnpinSysColors();
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Button, QColor(0x11, 0x22, 0x33));
    QApplication::setPalette(p);
    EXPECT_EQ(SysColor(COLOR_BTNFACE), Rgb(0x11, 0x22, 0x33));
    // A second change shows that the table is not merely read once after unpinning.
    p.setColor(QPalette::Button, QColor(0x44, 0x55, 0x66));
    QApplication::setPalette(p);
    EXPECT_EQ(SysColor(COLOR_BTNFACE), Rgb(0x44, 0x55, 0x66));
    PinSysColors(ReferenceSysColors());
}

}  // namespace
}  // namespace vl
