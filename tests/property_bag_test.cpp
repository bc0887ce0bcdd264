/*
 * Pins down what a property bag keeps and in which order it gives it back. Values go in through
 * the typed writers and are read again either directly or after the bag has gone out as JSON text
 * and been rebuilt from it, so storage and file format are checked together. Keys come back in
 * lower case and in writing order, except that the two extent keys lead. Readers that take a
 * default return it when the key is absent.
 */
#include "property_bag.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace vl {
namespace {

TEST(PropertyBag, KeysMatchWithoutRegardToCase) {
    PropertyBag bag;
    bag.writeInt("iNonThemeStyle", 7);
    bag.writeBool("USeCustomColors", true);
    // The default 5 differs from the stored 7, so a lookup that missed the key would show.
    EXPECT_EQ(bag.readInt("inonthemestyle", 5), 7);
    EXPECT_EQ(bag.readInt("INONTHEMESTYLE", 5), 7);
    EXPECT_TRUE(bag.readBool("UseCustomColors", false));
    EXPECT_EQ(bag.keys(), (std::vector<QString>{"inonthemestyle", "usecustomcolors"}));
    EXPECT_EQ(bag.readString("Caption", "Kestrune"), "Kestrune");  // absent: the default
}

TEST(PropertyBag, WriteLeavesOutValuesEqualToTheirDefault) {
    PropertyBag bag;
    bag.writeInt("Style", 3, 3);
    bag.writeInt("IconAlign", 0, 0);
    // A null QString compares equal to an empty one, so this value counts as its default and no
    // caption key is stored.
    bag.writeString("Caption", "", QString());
    bag.writeString("Tooltiptitle", "");  // no default: always stored
    bag.writeInt("ToolTipIcon", 0);
    bag.writeInt("IconSize", 24, 16);
    EXPECT_EQ(bag.keys(), (std::vector<QString>{"tooltiptitle", "tooltipicon", "iconsize"}));
    // Writing a key again replaces it; writing it at its default removes it.
    bag.writeInt("IconSize", 16, 16);
    EXPECT_FALSE(bag.contains("iconsize"));
}

TEST(PropertyBag, ExtentComesFirstAndEverythingSurvivesJson) {
    PropertyBag bag;
    bag.writeString("Caption", "Save");
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    bag.writeFont("Font", f);
    bag.writePicture("Icon", nullptr);
    // The colour does not fit a signed int; the cast keeps its 32 bits as a negative number, and
    // the cast back at the end of the test recovers it.
    bag.writeInt("BackColor", static_cast<int>(0x80000005u));
    // Written last, yet its two keys must come out ahead of those stored earlier.
    bag.writeExtent(89, 28);
    const std::vector<QString> keys = bag.keys();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], "_extentx");
    EXPECT_EQ(keys[1], "_extenty");
    EXPECT_EQ(bag.readInt("_extentx", 0), 2355);  // 89 px = 1335 twips = 2354.6 hundredths of a mm
    // 28 px = 420 twips = 740.8 hundredths of a mm, rounded to 741.
    EXPECT_EQ(bag.readInt("_extenty", 0), 741);

    const PropertyBag back =
        PropertyBag::FromJson(QJsonDocument::fromJson(QJsonDocument(bag.toJson()).toJson()).object());
    EXPECT_EQ(back.keys()[0], "_extentx");
    EXPECT_EQ(back.readString("caption", ""), "Save");
    const QFont g = back.readFont("font", QFont());
    EXPECT_EQ(g.family(), "Arial");
    EXPECT_DOUBLE_EQ(g.pointSizeF(), 8.25);
    EXPECT_TRUE(g.bold());
    const PicturePtr icon = back.readPicture("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->handle(), 0u);  // an empty picture, not a missing one
    EXPECT_EQ(static_cast<unsigned>(back.readInt("backcolor", 0)), 0x80000005u);
}

TEST(PropertyBag, ExtentKeysFromJsonMatchWithoutRegardToCase) {
    // QJsonObject keeps its keys sorted, and a capital C sorts before an underscore, so Caption is
    // met first here and the extent keys have to be moved ahead of it.
    const PropertyBag bag = PropertyBag::FromJson(
        QJsonDocument::fromJson(R"({"Caption": "Save", "_ExtentY": 741, "_EXTENTX": 2355})").object());
    EXPECT_EQ(bag.keys(), (std::vector<QString>{"_extentx", "_extenty", "caption"}));
    EXPECT_EQ(bag.readInt("_extentx", 0), 2355);
    EXPECT_EQ(bag.readInt("_ExtentY", 0), 741);
}

// Rounding comes before the range check: 4294967295.25 rounds to the highest unsigned and keeps
// its bits as -1, while 4294967295.75 rounds to 4294967296 and is held at the highest int. Below
// the int range there is no such second band, so -2147483649 is held at the lowest int.
TEST(PropertyBag, NumbersReadAsIntegers) {
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr int kIntMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        const char* json;  // the number as it stands in a design file
        int expected;
    };
    const Case cases[] = {
        {"plain", "123", 123},
        {"fraction rounded to the nearest", "2.9", 3},
        {"negative fraction rounded to the nearest", "-2.9", -3},
        {"small fraction rounded down", "7.25", 7},
        {"half to the even neighbour below", "2.5", 2},
        {"half to the even neighbour above", "3.5", 4},
        {"negative half to even", "-2.5", -2},
        {"lowest int", "-2147483648", kIntMin},
        {"highest int", "2147483647", kIntMax},
        {"colour with the top bit keeps its bits", "2147483903", static_cast<int>(0x800000FFu)},
        {"highest unsigned keeps its bits", "4294967295", -1},
        {"fraction below the highest unsigned", "4294967295.25", -1},
        {"fraction rounding past the highest unsigned", "4294967295.75", kIntMax},
        {"just above the unsigned range", "4294967296", kIntMax},
        {"just below the int range", "-2147483649", kIntMin},
        {"far above", "1e55", kIntMax},
        {"far below", "-1e55", kIntMin},
        {"largest double", "1.7976931348623157e308", kIntMax},
    };
    for (const Case& c : cases) {
        const QByteArray design = QByteArray("{\"Value\": ") + c.json + "}";
        const PropertyBag bag = PropertyBag::FromJson(QJsonDocument::fromJson(design).object());
        // Shows that the number was really stored. Without this the case 7.25 would prove nothing,
        // because its expected 7 is also the default passed to readInt.
        ASSERT_TRUE(bag.read("value").isDouble()) << c.name;
        EXPECT_EQ(bag.readInt("Value", 7), c.expected) << c.name;
    }

    // Only code can store something that is no number; it reads as no value at all.
    PropertyBag bag;
    bag.write("Value", std::nan(""));
    EXPECT_EQ(bag.readInt("Value", 7), 7);
}

TEST(PropertyBag, PicturesRoundTrip) {
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    img.setPixel(1, 2, 0xFF123456);
    PropertyBag bag;
    bag.writePicture("Icon", std::make_shared<Picture>(img));
    const PicturePtr back = bag.readPicture("Icon");
    ASSERT_NE(back, nullptr);
    // A nonzero handle tells a real picture from the empty one that a null picture turns into.
    ASSERT_NE(back->handle(), 0u);
    EXPECT_EQ(back->image().pixel(1, 2), 0xFF123456u);
    EXPECT_EQ(qAlpha(back->image().pixel(0, 0)), 0);
}

}  // namespace
}  // namespace vl
