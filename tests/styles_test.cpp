/*
 * Paints button faces in styles 0 to 5 and 7 to 10 onto off-screen surfaces and compares the
 * pixels with letter pictures or lists of named points. On the usual path a BareFace fills a
 * ButtonLook, the local DrawFace hands it to the renderer and records what comes back, and
 * Differences or ExpectPixels judges the surface. A smaller group drives real Button widgets to
 * see what the control keeps between paints. The pinned system colours are state shared between
 * tests, and the expected values rest on the reference set, so tests that pin others belong in the
 * PlainStyles fixture, whose teardown restores it.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/styles/face.h"
#include "controls/button/styles/label.h"
#include "controls/button/styles/plain_styles.h"
#include "controls/button/styles/style10_art.h"
#include "controls/button/styles/style_table.h"
#include "property_bag.h"
#include "syscolors.h"

namespace vl {
namespace {

// The reference system colours test_main pins.
constexpr Color kWindow = 0xFFFFFF;
// Colours are packed with red in the lowest byte, so a hex literal reads blue, green, red. A
// literal written in the other order would not agree with the tints below, which are worked out
// channel by channel.
constexpr Color kHighlight = 0x6A240A;  // R 10, G 36, B 106
constexpr Color kBtnFace = 0xC8D0D4;    // R 212, G 208, B 200
constexpr Color kShadow = 0x808080;
constexpr Color kHilight = 0xFFFFFF;
constexpr Color kDkShadow = 0x404040;
constexpr Color k3dLight = 0xDDE3E6;

// The control's own colours, chosen so that their channel averages fall on exact halves.
constexpr Color kOwnBack = Rgb(201, 120, 50);
// Against kOwnBack the red channels sum to 221 and the blue ones to 211, both odd, so their
// averages end in .5 and go opposite ways: 110.5 down to 110, 105.5 up to 106. Green sums to 210
// and is exact. Changing a channel of either colour can lose this check of the rounding.
constexpr Color kOwnHighlight = Rgb(20, 90, 161);

// What an earlier paint left on the surface; no rule draws with it.
constexpr Color kStale = 0x123456;
// A new control's surface background.
constexpr Color kDesignBlue = 0xFF0000;

// Averages, an exact half going to the even neighbour.
constexpr Color kEtchMeet = Rgb(192, 192, 192);     // (255 + 128) / 2 = 191.5 -> 192
constexpr Color kSysHotInner = Rgb(170, 168, 164);  // (128 + 212) / 2, (128 + 208) / 2, (128 + 200) / 2
constexpr Color kOwnHotInner = Rgb(110, 105, 106);  // (20 + 201) / 2 = 110.5 -> 110, 105, 105.5 -> 106
// Lightened by 32: c' = (223 * c) div 255 + 32.
constexpr Color kSysRestTint = Rgb(217, 213, 206);  // 185 + 32, 181 + 32, 174 + 32
// The division truncates before 32 is added: 223 * 201 / 255 is 175.8 and counts as 175, which
// gives 207. Rounding at that point would give 208.
constexpr Color kOwnRestTint = Rgb(207, 136, 75);   // 175 + 32, 104 + 32, 43 + 32
// Lightened by 176: c' = (79 * c) div 255 + 176.
constexpr Color kSysHotTint = Rgb(179, 187, 208);  // 3 + 176, 11 + 176, 32 + 176
// The factor and the added amount sum to 255 in each of the three tints (223 + 32, 79 + 176, 127 +
// 128). A channel of 255 therefore stays 255 and a channel of 0 becomes the added amount, so the
// result cannot overflow a byte.
constexpr Color kOwnHotTint = Rgb(182, 203, 225);  // 6 + 176, 27 + 176, 49 + 176
// Lightened by 128: c' = (127 * c) div 255 + 128.
constexpr Color kSysPressedTint = Rgb(132, 145, 180);  // 4 + 128, 17 + 128, 52 + 128
// Truncation shows in the red channel: 127 * 20 / 255 is 9.96 and counts as 9, so red is 137 and
// not 138.
constexpr Color kOwnPressedTint = Rgb(137, 172, 208);  // 9 + 128, 44 + 128, 80 + 128

constexpr int kRest = Button::kStateNormal;
constexpr int kHot = Button::kStateHot;
constexpr int kPressed = Button::kStatePressed;
constexpr int kDisabled = Button::kStateDisabled;
// This state is not the same as rest, and the styles treat it differently. The cases below expect
// style 0 to give it the highlight face with own colours, styles 1 to 4 to draw it as at rest,
// style 7 to draw nothing and style 10 to use its dark blue variant.
constexpr int kNew = Button::kStateNone;

// ---------------------------------------------------------------------------------------------
// Expected pictures, 12 x 10 pixels, one letter a pixel; a legend gives each letter its colour.

constexpr int kArtW = 12;
// At 12 x 10 the two rings of style 3, the band inside them and the inner rectangle still fit, the
// last one covering columns 4 to 7 and rows 4 to 5. Another size needs new pictures, because
// Differences rejects a surface with other dimensions.
constexpr int kArtH = 10;
using Art = std::array<std::string_view, kArtH>;
using Legend = std::map<char, Color>;

// Two rings: 'a' and 'A' the outer one's top-left and bottom-right colours, 'b' and 'B' the
// inner one's. The bottom and right sides run their full length, so the top-right and
// bottom-left corners of each ring take its bottom-right colour.
constexpr Art kDoubleEdge = {
    "aaaaaaaaaaaA",  //
    "abbbbbbbbbBA",  //
    "ab........BA",  //
    "ab........BA",  //
    "ab........BA",  //
    "ab........BA",  //
    "ab........BA",  //
    "ab........BA",  //
    "aBBBBBBBBBBA",  //
    "AAAAAAAAAAAA",  //
};

// One ring serves for a raised and a sunken edge. The legend tells them apart by exchanging the
// light and dark colours of 'a' and 'A'.
constexpr Art kSingleEdge = {
    "aaaaaaaaaaaA",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "a..........A",  //
    "AAAAAAAAAAAA",  //
};

// Used where a face has no edge, as for style 2 at rest. The '.' is compared like other letters,
// so a stray edge line or a pixel left unpainted is still reported.
constexpr Art kPlain = {
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
};

// The etched frame of style 3: 's' shadow ring, 'w' light ring, 'm' where they meet, 'x' the
// state colour (the inner rectangle 4 ... W - 5 by 4 ... H - 5 and the two far corners).
constexpr Art kEtched = {
    "sssssssssssx",  //
    "swwwwwwwwwmw",  //
    "sw........sw",  //
    "sw........sw",  //
    "sw..xxxx..sw",  //
    "sw..xxxx..sw",  //
    "sw........sw",  //
    "sw........sw",  //
    "smsssssssssw",  //
    "xwwwwwwwwwww",  //
};

// Style 4 hot and pressed: 'o' the outline in the base colour, 'l' the lightened fill.
constexpr Art kTinted = {
    "oooooooooooo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "ollllllllllo",  //
    "oooooooooooo",  //
};

Legend Raised(Color face) {
    return {{'.', face}, {'a', k3dLight}, {'A', kDkShadow}, {'b', kHilight}, {'B', kShadow}};
}
// This is not Raised with light and dark exchanged ring by ring. Each ring takes the other ring's
// raised colours, reversed: kHilight and kShadow from the raised inner ring become kShadow and
// kHilight on the sunken outer one.
Legend Sunken(Color face) {
    return {{'.', face}, {'a', kShadow}, {'A', kHilight}, {'b', kDkShadow}, {'B', k3dLight}};
}
Legend RaisedInner(Color face) {
    return {{'.', face}, {'a', kHilight}, {'A', kShadow}};
}
Legend SunkenOuter(Color face) {
    return {{'.', face}, {'a', kShadow}, {'A', kHilight}};
}
Legend Flat(Color face) {
    return {{'.', face}};
}
// The ring colours are the same with system and own colours. When both arguments are equal, as at
// rest, the inner rectangle and the two far corners merge into the background and just the frame
// is visible.
Legend Etched(Color background, Color state) {
    return {{'.', background}, {'s', kShadow}, {'w', kWindow}, {'m', kEtchMeet}, {'x', state}};
}
// There is no entry for '.', because the outline and the fill together cover the whole picture. A
// '.' put into kTinted by mistake would be reported as a letter without a colour.
Legend Tinted(Color outline, Color fill) {
    return {{'o', outline}, {'l', fill}};
}

// Lists every pixel of `s` that differs from the picture; empty when they agree.
std::string Differences(const Surface& s, const Art& art, const Legend& legend) {
    // Mismatches are gathered into one text instead of failing pixel by pixel, so a single failed
    // check shows the whole shape of an error, such as a ring that is one column off.
    std::ostringstream out;
    // The loops below run to kArtW and kArtH whatever the surface is, so the size is settled
    // first. A larger surface would otherwise pass with its extra pixels unchecked.
    if (s.width() != kArtW || s.height() != kArtH) return "the surface is not 12 x 10";
    for (int y = 0; y < kArtH; ++y) {
        // Indexing a string_view does no bounds check, so a row that is too short must be caught
        // before the inner loop reads past its end.
        if (art[y].size() != kArtW) return "row " + std::to_string(y) + " of the picture is not 12 wide";
        for (int x = 0; x < kArtW; ++x) {
            const auto it = legend.find(art[y][x]);
            // A letter missing from the legend is a mistake in the test, not in the drawing. It
            // gets its own message, and skipping the pixel avoids dereferencing the end iterator.
            if (it == legend.end()) {
                out << "letter '" << art[y][x] << "' has no colour\n";
                continue;
            }
            if (s.pixel(x, y) != it->second) {
                // std::hex stays in force on the stream until it is undone. Without the std::dec
                // at the end, the coordinates of the next mismatch would print in hexadecimal,
                // with column 10 shown as a.
                out << "(" << x << ", " << y << ") is 0x" << std::hex << s.pixel(x, y) << ", expected 0x"
                    << it->second << std::dec << " ('" << art[y][x] << "')\n";
            }
        }
    }
    return out.str();
}

// A face as a renderer sees it on a bare surface, with what it changed kept as the control
// would keep it: each background it set, and the style it handed over to.
struct BareFace {
    // The surface starts out filled with kStale, so a pixel the renderer leaves alone shows a
    // colour that no legend here normally contains. The client rectangle and the width and height
    // fields get the same size. The focus flags are not set here; a test that needs them sets them
    // on look before drawing.
    BareFace(int w, int h, int style, int state, bool custom, Color back = kOwnBack,
             Color highlight = kOwnHighlight)
        : surface(w, h, kStale) {
        look.style = style;
        look.state = state;
        look.useCustomColors = custom;
        look.clientRect = {0, 0, w, h};
        look.width = w;
        look.height = h;
        look.backColor = back;
        look.highlightColor = highlight;
    }

    Surface surface;
    // Stays empty while renderers leave the background alone and gains one entry for each draw
    // that sets it. Comparing the whole vector therefore catches a missing background as well as
    // an unexpected one.
    std::vector<Color> backgrounds;
    // The backColor in here is the configured input. DrawFace puts a background chosen by the
    // renderer into backgrounds and does not copy it back, so a second draw starts from the same
    // colours as the first.
    ButtonLook look;
};

// Draws the face of `style` and returns that style's icon margin.
int DrawFace(int style, BareFace& bare) {
    // The argument wins over the style already in the look, which an earlier draw may have
    // replaced through a handover.
    bare.look.style = style;
    // This resolves to the overload that takes a look and a surface, the one being tested, and not
    // to this helper.
    const FaceResult result = DrawFace(bare.look, bare.surface);
    if (result.backColor) bare.backgrounds.push_back(*result.backColor);
    // After a handover the look holds the new style, while the margin returned below is still
    // looked up for the style that was asked for.
    if (result.style) bare.look.style = *result.style;
    return ButtonStyleOf(style).iconMargin;
}

class PlainStyles : public ::testing::Test {
protected:
    // GoogleTest runs TearDown even when an ASSERT leaves the test body early. Restoring the
    // colours at the end of a body instead would let a failing test pass its pinned colours on to
    // the next one.
    void TearDown() override { PinSysColors(ReferenceSysColors()); }
};

// ---------------------------------------------------------------------------------------------
// Every style in every state, with system colours and with the control's own

struct FaceCase {
    const char* name;
    int style;
    int state;
    bool custom;
    // A reference is enough because the pictures are constants at namespace scope and outlive the
    // cases. The legend beside it is held by value, since the functions above build it as a
    // temporary.
    const Art& art;
    Legend legend;
    // The background the renderer sets; none for a renderer that leaves it alone.
    std::optional<Color> background;
};

// Checks every pixel of the small picture for styles 0 to 4, so a colour in the wrong place fails
// as surely as a missing line.
TEST_F(PlainStyles, EveryStyleAndStateDrawsItsFace) {
    // With system colours the faces of styles 0 to 2 stay kBtnFace in all the states listed. With
    // own colours the highlight choice differs: style 0 uses it for everything but rest, disabled
    // included, while styles 1 and 2 use it just for hot and pressed. Style 3 keeps the back
    // colour as background and shows the state inside the frame. Style 4 reports no background.
    const std::vector<FaceCase> cases = {
        {"0 at rest", 0, kRest, false, kDoubleEdge, Raised(kBtnFace), kBtnFace},
        {"0 at rest, own colours", 0, kRest, true, kDoubleEdge, Raised(kOwnBack), kOwnBack},
        {"0 hot", 0, kHot, false, kDoubleEdge, Raised(kBtnFace), kBtnFace},
        {"0 hot, own colours", 0, kHot, true, kDoubleEdge, Raised(kOwnHighlight), kOwnHighlight},
        {"0 pressed", 0, kPressed, false, kDoubleEdge, Sunken(kBtnFace), kBtnFace},
        {"0 pressed, own colours", 0, kPressed, true, kDoubleEdge, Sunken(kOwnHighlight), kOwnHighlight},
        {"0 disabled", 0, kDisabled, false, kDoubleEdge, Raised(kBtnFace), kBtnFace},
        {"0 disabled, own colours: the highlight face", 0, kDisabled, true, kDoubleEdge,
         Raised(kOwnHighlight), kOwnHighlight},
        {"0 new, own colours: every state but rest takes the highlight", 0, kNew, true, kDoubleEdge,
         Raised(kOwnHighlight), kOwnHighlight},

        {"1 at rest", 1, kRest, false, kSingleEdge, RaisedInner(kBtnFace), kBtnFace},
        {"1 at rest, own colours", 1, kRest, true, kSingleEdge, RaisedInner(kOwnBack), kOwnBack},
        {"1 hot", 1, kHot, false, kSingleEdge, RaisedInner(kBtnFace), kBtnFace},
        {"1 hot, own colours", 1, kHot, true, kSingleEdge, RaisedInner(kOwnHighlight), kOwnHighlight},
        {"1 pressed", 1, kPressed, false, kSingleEdge, SunkenOuter(kBtnFace), kBtnFace},
        {"1 pressed, own colours", 1, kPressed, true, kSingleEdge, SunkenOuter(kOwnHighlight), kOwnHighlight},
        {"1 disabled: no edge", 1, kDisabled, false, kPlain, Flat(kBtnFace), kBtnFace},
        {"1 disabled, own colours: the back face", 1, kDisabled, true, kPlain, Flat(kOwnBack), kOwnBack},
        {"1 new, own colours: as at rest", 1, kNew, true, kSingleEdge, RaisedInner(kOwnBack), kOwnBack},

        {"2 at rest: no edge", 2, kRest, false, kPlain, Flat(kBtnFace), kBtnFace},
        {"2 at rest, own colours", 2, kRest, true, kPlain, Flat(kOwnBack), kOwnBack},
        {"2 hot", 2, kHot, false, kSingleEdge, RaisedInner(kBtnFace), kBtnFace},
        {"2 hot, own colours", 2, kHot, true, kSingleEdge, RaisedInner(kOwnHighlight), kOwnHighlight},
        {"2 pressed", 2, kPressed, false, kSingleEdge, SunkenOuter(kBtnFace), kBtnFace},
        {"2 pressed, own colours", 2, kPressed, true, kSingleEdge, SunkenOuter(kOwnHighlight), kOwnHighlight},
        {"2 disabled", 2, kDisabled, false, kPlain, Flat(kBtnFace), kBtnFace},
        {"2 disabled, own colours: the back face", 2, kDisabled, true, kPlain, Flat(kOwnBack), kOwnBack},
        {"2 new, own colours: as at rest", 2, kNew, true, kPlain, Flat(kOwnBack), kOwnBack},

        {"3 at rest: only the frame shows", 3, kRest, false, kEtched, Etched(kBtnFace, kBtnFace), kBtnFace},
        {"3 at rest, own colours", 3, kRest, true, kEtched, Etched(kOwnBack, kOwnBack), kOwnBack},
        {"3 hot: shadow and face averaged", 3, kHot, false, kEtched, Etched(kBtnFace, kSysHotInner),
         kBtnFace},
        {"3 hot, own colours: highlight and back averaged", 3, kHot, true, kEtched,
         Etched(kOwnBack, kOwnHotInner), kOwnBack},
        {"3 pressed: the shadow colour", 3, kPressed, false, kEtched, Etched(kBtnFace, kShadow), kBtnFace},
        {"3 pressed, own colours: the highlight", 3, kPressed, true, kEtched, Etched(kOwnBack, kOwnHighlight),
         kOwnBack},
        {"3 disabled", 3, kDisabled, false, kEtched, Etched(kBtnFace, kBtnFace), kBtnFace},
        {"3 disabled, own colours", 3, kDisabled, true, kEtched, Etched(kOwnBack, kOwnBack), kOwnBack},
        {"3 new, own colours: as at rest", 3, kNew, true, kEtched, Etched(kOwnBack, kOwnBack), kOwnBack},

        {"4 at rest", 4, kRest, false, kPlain, Flat(kSysRestTint), std::nullopt},
        {"4 at rest, own colours", 4, kRest, true, kPlain, Flat(kOwnRestTint), std::nullopt},
        {"4 hot", 4, kHot, false, kTinted, Tinted(kHighlight, kSysHotTint), std::nullopt},
        {"4 hot, own colours", 4, kHot, true, kTinted, Tinted(kOwnHighlight, kOwnHotTint), std::nullopt},
        {"4 pressed: the stronger tint", 4, kPressed, false, kTinted, Tinted(kHighlight, kSysPressedTint),
         std::nullopt},
        {"4 pressed, own colours", 4, kPressed, true, kTinted, Tinted(kOwnHighlight, kOwnPressedTint),
         std::nullopt},
        {"4 disabled", 4, kDisabled, false, kPlain, Flat(kSysRestTint), std::nullopt},
        {"4 disabled, own colours", 4, kDisabled, true, kPlain, Flat(kOwnRestTint), std::nullopt},
        {"4 new, own colours: as at rest", 4, kNew, true, kPlain, Flat(kOwnRestTint), std::nullopt},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new BareFace for each case keeps pixels and recorded backgrounds of one case from
        // satisfying the next.
        BareFace bare(kArtW, kArtH, c.style, c.state, c.custom);
        // The margin comes from the style table and not from the drawing, and these five styles
        // share the default.
        EXPECT_EQ(DrawFace(c.style, bare), kIconMarginDefault);
        EXPECT_EQ(Differences(bare.surface, c.art, c.legend), "");
        // A case without a background expects an empty vector, so a renderer that sets one unasked
        // fails here even if its pixels are right.
        const std::vector<Color> expected =
            c.background ? std::vector<Color>{*c.background} : std::vector<Color>{};
        EXPECT_EQ(bare.backgrounds, expected);
        // None of these styles hands over to another, so the look must still name the style that
        // was drawn.
        EXPECT_EQ(bare.look.style, c.style);
    }
}

// ---------------------------------------------------------------------------------------------
// Single pixels at full size, the worked examples among them

struct PixelCheck {
    int x;
    int y;
    Color color;
};

struct PixelCase {
    const char* name;
    std::vector<std::pair<int, Color>> pins;  // system colours changed for this case
    int style;
    int state;
    bool custom;
    // Holds either a plain colour or a system colour reference. The last three cases pass
    // references, which the renderer has to turn into real colours before it can average or
    // lighten their channels.
    Color back;
    Color highlight;
    int w;
    int h;
    std::vector<PixelCheck> checks;
};

// At 24 x 20 the inner rectangle of style 3 runs from 4 to 19 across and 4 to 15 down, W - 5 and H
// - 5. The points sit on both sides of its borders, so an error of one pixel in either direction
// is caught.
TEST_F(PlainStyles, PixelsAtFullSize) {
    constexpr Color kGrey192 = 0xC0C0C0;
    // The average of the shadow and the pinned face: (128 + 192) / 2 = 160, or 0xA0 in each
    // channel.
    constexpr Color kGrey160 = 0xA0A0A0;
    const std::vector<PixelCase> cases = {
        {"3 hot on a 0xC0C0C0 face fills the caption rectangle 0xA0A0A0",
         {{COLOR_BTNFACE, kGrey192}},
         3,
         kHot,
         false,
         kOwnBack,
         kOwnHighlight,
         24,
         20,
         {{4, 4, kGrey160},
          {19, 15, kGrey160},
          {19, 4, kGrey160},
          {4, 15, kGrey160},
          // the band between the frame and the caption rectangle
          {3, 4, kGrey192},
          {4, 3, kGrey192},
          {20, 15, kGrey192},
          {19, 16, kGrey192},
          {2, 2, kGrey192},
          {21, 17, kGrey192},
          // the far corners take the state colour
          {0, 19, kGrey160},
          {23, 0, kGrey160}}},
        {"3 hot, the frame at 24 x 20",
         {},
         3,
         kHot,
         false,
         kOwnBack,
         kOwnHighlight,
         24,
         20,
         {{0, 0, kShadow},
          {22, 0, kShadow},
          {0, 18, kShadow},
          {22, 17, kShadow},
          {21, 18, kShadow},
          {1, 1, kWindow},
          {23, 1, kWindow},
          {23, 19, kWindow},
          {1, 19, kWindow},
          {22, 19, kWindow},
          {1, 18, kEtchMeet},
          {22, 1, kEtchMeet},
          {0, 19, kSysHotInner},
          {23, 0, kSysHotInner}}},
        {"3 at rest: the far corners have the background colour",
         {},
         3,
         kRest,
         true,
         kOwnBack,
         kOwnHighlight,
         24,
         20,
         {{0, 19, kOwnBack}, {23, 0, kOwnBack}, {4, 4, kOwnBack}, {3, 3, kOwnBack}}},
        {"3 at the smallest size keeps a caption rectangle 4 ... 15",
         {},
         3,
         kPressed,
         false,
         kOwnBack,
         kOwnHighlight,
         20,
         20,
         {{4, 4, kShadow},
          {15, 15, kShadow},
          {16, 15, kBtnFace},
          {15, 16, kBtnFace},
          {3, 4, kBtnFace},
          {4, 3, kBtnFace}}},
        {"4 hot: the last pixel has the base colour, the one before it the tint",
         {},
         4,
         kHot,
         false,
         kOwnBack,
         kOwnHighlight,
         24,
         20,
         {{23, 19, kHighlight},
          {22, 18, kSysHotTint},
          {0, 0, kHighlight},
          {1, 1, kSysHotTint},
          {23, 10, kHighlight},
          {12, 19, kHighlight}}},
        {"own colours holding system references are made explicit: 3 hot",
         {},
         3,
         kHot,
         true,
         SysColorRef(COLOR_WINDOW),
         SysColorRef(COLOR_3DDKSHADOW),
         24,
         20,
         // (64 + 255) / 2 = 159.5 -> 160
         {{10, 10, kGrey160}, {2, 2, kWindow}, {0, 19, kGrey160}}},
        {"own colours holding system references are made explicit: 1 at rest",
         {},
         1,
         kRest,
         true,
         SysColorRef(COLOR_3DDKSHADOW),
         kOwnHighlight,
         24,
         20,
         {{10, 10, kDkShadow}, {0, 0, kHilight}, {23, 19, kShadow}}},
        {"own colours holding system references are made explicit: 4 pressed",
         {},
         4,
         kPressed,
         true,
         kOwnBack,
         SysColorRef(COLOR_HIGHLIGHT),
         24,
         20,
         {{10, 10, kSysPressedTint}, {23, 19, kHighlight}}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Pins last until they are replaced, so the reference set goes back first and the case's
        // own changes follow. Without this the grey face pinned by the first case would still be
        // in force for the second, whose expected values assume kBtnFace.
        PinSysColors(ReferenceSysColors());
        for (const auto& [index, value] : c.pins) PinSysColor(index, value);
        BareFace bare(c.w, c.h, c.style, c.state, c.custom, c.back, c.highlight);
        DrawFace(c.style, bare);
        for (const PixelCheck& p : c.checks) {
            EXPECT_EQ(bare.surface.pixel(p.x, p.y), p.color) << "(" << p.x << ", " << p.y << ")";
        }
    }
}

// The expected grey follows from the lightening by 32: 223 * 192 / 255 is 167.9, truncated to 167,
// and 167 + 32 = 199, or 0xC7.
TEST_F(PlainStyles, StyleFourAtRestOnAGreyFaceCoversEveryPixel) {
    PinSysColor(COLOR_BTNFACE, 0xC0C0C0);
    BareFace bare(24, 20, 4, kRest, false);
    DrawFace(4, bare);
    for (int y = 0; y < 20; ++y) {
        // ASSERT stops at the first wrong pixel. An EXPECT could print 480 failures for a single
        // wrong fill.
        for (int x = 0; x < 24; ++x) ASSERT_EQ(bare.surface.pixel(x, y), 0xC7C7C7u) << x << ", " << y;
    }
}

TEST_F(PlainStyles, SystemColoursAreReadAtEveryPaint) {
    BareFace bare(kArtW, kArtH, 1, kHot, false);
    DrawFace(1, bare);
    EXPECT_EQ(Differences(bare.surface, kSingleEdge, RaisedInner(kBtnFace)), "");

    PinSysColor(COLOR_BTNFACE, 0x00FF00);
    PinSysColor(COLOR_3DHILIGHT, 0x0000FF);
    // Draws onto the surface that still holds the first picture. The new legend contains neither
    // the old face nor the old highlight, so this also shows that the second paint covers the
    // first completely.
    DrawFace(1, bare);
    EXPECT_EQ(Differences(bare.surface, kSingleEdge, {{'.', 0x00FF00}, {'a', 0x0000FF}, {'A', kShadow}}), "");
}

// The frame on its own, away from the origin, on a surface nothing else has drawn on.
TEST_F(PlainStyles, EtchedFrameAtAnOffset) {
    // These colours match none of the reference system colours, so the picture can come out right
    // just from the arguments passed in.
    constexpr Color kFace = 0x00AA00;
    constexpr Color kLight = 0xF0F0F0;
    constexpr Color kDark = 0x202020;
    // (240 + 32) / 2 = 136
    constexpr Color kMeet = 0x888888;
    // The width 8 and height 7 passed below are the size of one ring, not of the whole figure. The
    // dark ring starts at (2, 1), the light one a pixel further right and down at (3, 2), so the
    // figure covers 9 x 8 pixels. The rings cross at (9, 2) and (3, 7), the places marked 'm'. The
    // inside keeps the stale colour because the frame does not fill it.
    constexpr Art kOffsetFrame = {
        "............",  //
        "..ssssssssx.",  //
        "..swwwwwwmw.",  //
        "..sw.....sw.",  //
        "..sw.....sw.",  //
        "..sw.....sw.",  //
        "..sw.....sw.",  //
        "..smssssssw.",  //
        "..xwwwwwwww.",  //
        "............",  //
    };
    Surface s(kArtW, kArtH, kStale);
    DrawEtchedFrame(s, 2, 1, 8, 7, kDark, kLight, kFace);
    EXPECT_EQ(Differences(s, kOffsetFrame,
                          {{'.', kStale}, {'s', kDark}, {'w', kLight}, {'m', kMeet}, {'x', kFace}}),
              "");
}

// ---------------------------------------------------------------------------------------------
// Through a real button

class PlainStyleButtons : public PlainStyles {
protected:
    // Gives each test its own parent window, large enough for the buttons placed at (10, 10).
    // PlainStyles declares no SetUp that would have to be called first.
    void SetUp() override {
        form_ = std::make_unique<QWidget>();
        form_->resize(200, 100);
    }
    // The window goes first and takes its child buttons with it, so no button made here is still
    // alive when the colours are pinned again. The base class call is needed because this override
    // replaces it.
    void TearDown() override {
        form_.reset();
        PlainStyles::TearDown();
    }

    // The returned pointer belongs to form_ through Qt's parent ownership. Callers must not delete
    // it, and it is valid until TearDown resets the form.
    Button* Placed(int style, QSize size) {
        auto* b = new Button(form_.get());
        b->setUserMode(true);
        // The starting style goes in through the property bag, before the button gets its size and
        // is shown. Later changes in the tests go through SetStyle.
        b->Restore(PropertyBag::FromJson(QJsonObject{{"style", style}, {"caption", ""}}));
        b->setGeometry(10, 10, size.width(), size.height());
        form_->show();
        b->show();
        return b;
    }

    std::unique_ptr<QWidget> form_;
};

int CountOf(const Surface& s, Color c) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
        // The comparison binds tighter than the assignment, so its result is added as 0 or 1.
        for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == c;
    }
    return n;
}

// Goes from style 4 to style 0 and back, because a renderer that reports no background can be told
// from one that sets the usual face just by what was there before.
TEST_F(PlainStyleButtons, StyleFourNeverSetsTheBackground) {
    Button* b = Placed(4, {30, 20});
    ASSERT_EQ(b->ButtonState(), Button::kStateNormal);
    EXPECT_EQ(b->backColor(), kDesignBlue);
    // The tint has to cover all 600 pixels, since the surface background itself is still the
    // design blue.
    EXPECT_EQ(CountOf(b->surface(), kSysRestTint), 30 * 20);

    // Style 0 does set the background, which moves it from the design blue to the face colour.
    // That gives the return to style 4 a different value to preserve.
    b->SetStyle(0);
    EXPECT_EQ(b->backColor(), kBtnFace);
    EXPECT_EQ(b->surface().pixel(0, 0), k3dLight);
    EXPECT_EQ(b->surface().pixel(29, 19), kDkShadow);
    EXPECT_EQ(b->surface().pixel(15, 10), kBtnFace);

    // Back to style 4: the background stays what style 0 set.
    b->SetStyle(4);
    EXPECT_EQ(b->backColor(), kBtnFace);
    EXPECT_EQ(CountOf(b->surface(), kSysRestTint), 30 * 20);
}

TEST_F(PlainStyleButtons, DisabledStyleZeroTakesTheHighlightFaceAndStyleOneTheBackFace) {
    Button* b = Placed(0, {30, 20});
    b->SetUseCustomColors(true);
    b->SetBackColor(kOwnBack);
    b->SetHighlightColor(kOwnHighlight);
    b->SetEnabled(false);
    ASSERT_EQ(b->ButtonState(), Button::kStateDisabled);
    // The background reported here was chosen by the paint and is not the colour given to
    // SetBackColor. That colour is kept apart, which the switch to style 1 below shows by bringing
    // kOwnBack back.
    EXPECT_EQ(b->backColor(), kOwnHighlight);
    EXPECT_EQ(b->surface().pixel(15, 10), kOwnHighlight);
    EXPECT_EQ(b->surface().pixel(0, 0), k3dLight);

    b->SetStyle(1);
    EXPECT_EQ(b->backColor(), kOwnBack);
    // A disabled style 1 has no edge, so the back colour must fill the whole 600 pixels.
    EXPECT_EQ(CountOf(b->surface(), kOwnBack), 30 * 20);
}

// At 20 x 20 the crossing points of the two rings fall on (18, 1) and (1, 18), and the far corners
// on (19, 0) and (0, 19).
TEST_F(PlainStyleButtons, StyleThreeDrawsItsFrameAtTheSmallestSize) {
    Button* b = Placed(3, {20, 20});
    b->Refresh();
    const Surface& s = b->surface();
    EXPECT_EQ(b->backColor(), kBtnFace);
    EXPECT_EQ(s.pixel(0, 0), kShadow);
    EXPECT_EQ(s.pixel(19, 19), kWindow);
    EXPECT_EQ(s.pixel(1, 18), kEtchMeet);
    EXPECT_EQ(s.pixel(18, 1), kEtchMeet);
    EXPECT_EQ(s.pixel(0, 19), kBtnFace);
    EXPECT_EQ(s.pixel(19, 0), kBtnFace);
    // At rest the 16 x 16 pixels inside the rings and the two far corners are all face.
    EXPECT_EQ(CountOf(s, kBtnFace), 16 * 16 + 2);
}

// Each named pixel holds its colour.
void ExpectPixels(const Surface& surface, std::span<const std::pair<Point, Color>> pixels) {
    // The span accepts the vectors as well as the plain arrays used below. Pixels that are not
    // named go unchecked, so a caller has to list points on both sides of a border it cares about.
    for (const auto& [at, color] : pixels) {
        EXPECT_EQ(surface.pixel(at.x, at.y), color) << "(" << at.x << ", " << at.y << ")";
    }
}

// ---------------------------------------------------------------------------------------------
// The icon on a bare surface, from the look alone

TEST(IconOnABareSurface, PressedSinksHotLiftsOnlyWhereTheStyleSaysSo) {
    constexpr Color kFace = 0xC0C0C0;
    // The pure red of the QImage below appears on the surface as 0x0000FF, because Color keeps red
    // in the lowest byte.
    constexpr Color kIcon = 0x0000FF;
    constexpr Color kIconShadow = 0x808080;
    // A 2 x 2 picture is enough to follow the movement: its first pixel and its last one, a step
    // down and right, show where it starts and ends.
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    struct Case {
        const char* name;
        int style;
        int state;
        std::vector<std::pair<Point, Color>> pixels;
    };
    // Aligned left at a margin of 4 and centred in height: the icon rests at (4, 5).
    const Case cases[] = {
        {"at rest", 0, button_state::kNormal, {{{4, 5}, kIcon}, {{5, 6}, kIcon}, {{6, 7}, kFace}}},
        {"pressed: one down and right",
         0,
         button_state::kPressed,
         {{{4, 5}, kFace}, {{5, 6}, kIcon}, {{6, 7}, kIcon}}},
        {"hot, a style that does not lift", 0, button_state::kHot, {{{4, 5}, kIcon}, {{3, 4}, kFace}}},
        {"hot, a style that lifts: shadow where it rested, icon up and left",
         4,
         button_state::kHot,
         {{{4, 5}, kIconShadow},
          {{5, 6}, kIconShadow},
          {{6, 7}, kFace},
          {{2, 3}, kIcon},
          {{3, 4}, kIcon},
          {{1, 2}, kFace}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(20, 12, kFace);
        ButtonLook look;
        look.style = c.style;
        look.state = c.state;
        // The icon is placed from the scale size, so just these two are filled in and the width,
        // height and client rectangle used for faces are left out.
        look.scaleWidth = 20;
        look.scaleHeight = 12;
        look.icon = std::make_shared<Picture>(red);
        look.iconSize = 2;
        look.iconAlign = 1;
        DrawIcon(look, surface, ButtonStyleOf(c.style).iconMargin);
        ExpectPixels(surface, c.pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Style 8: the raised panel with a drop shadow

// Each channel moved by `d` and held within 0 ... 255, worked out here on its own.
Color Shifted(Color c, int d) {
    // Clamping happens per channel, before the value is shifted back, so that an overflow or a
    // borrow cannot spill into the neighbouring channel. Shifted(kHighlight, -21) takes R 10 to 0,
    // G 36 to 15 and B 106 to 85, giving 0x550F00.
    auto channel = [&](int shift) { return std::clamp(int((c >> shift) & 0xFF) + d, 0, 255) << shift; };
    return Color(channel(0) | channel(8) | channel(16));
}

// Names points around the panel, its bevel, its outline and its shadow. The outline ends at column
// W - 2 and row H - 2, which leaves the last column and row for the shadow.
TEST_F(PlainStyles, StyleEightPanelShadowAndTheCornersItLeaves) {
    constexpr int W = 24;
    constexpr int H = 20;
    struct Case {
        const char* name;
        int state;
        bool focus;
        bool custom;
        Color base;     // B
        Color outline;  // O
        bool reversed;  // pressed: gradient and bevel turned round
    };
    // Base and outline are derived separately. The outline starts from the resting face even when
    // the base is something else: hot with own colours has the highlight as base, yet its outline
    // is kOwnBack lowered by 48. Focus lowers it by 96 instead, except when pressed.
    const Case cases[] = {
        {"at rest", kRest, false, false, kBtnFace, Shifted(kBtnFace, -48), false},
        {"at rest, focused: a darker outline", kRest, true, false, kBtnFace, Shifted(kBtnFace, -96), false},
        {"hot: the system face lifted", kHot, false, false, Shifted(kBtnFace, 15), Shifted(kBtnFace, -48),
         false},
        {"hot, own colours: the highlight unchanged", kHot, false, true, kOwnHighlight,
         Shifted(kOwnBack, -48), false},
        {"disabled, focused: as hot", kDisabled, true, false, Shifted(kBtnFace, 15), Shifted(kBtnFace, -96),
         false},
        {"pressed, focused: focus does not darken", kPressed, true, false, Shifted(kBtnFace, 15),
         Shifted(kBtnFace, -48), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareFace bare(W, H, 8, c.state, c.custom);
        bare.look.hasFocus = c.focus;
        DrawFace(8, bare);
        const Color b = c.base;
        const Color o = c.outline;
        // The shadow is built up from the outline, not from the face. At rest the outline is R
        // 164, G 160, B 152, the shadow 185, 181, 173 and its softer corner 200, 196, 188.
        const Color s = Shifted(o, 21);
        const Color s2 = Shifted(s, 15);
        // On the system face this saturates to white, 200 + 96 already being above 255. On the
        // highlight it gives R 116, G 186, B 255, which shows that the channels are held
        // separately.
        const Color light = Shifted(b, 96);
        EXPECT_EQ(bare.backgrounds, std::vector<Color>{b});

        // At the bottom right the shadow runs down in two diagonals: four pixels in the shadow
        // colour, then three in the softer one, with the background beyond them.
        std::vector<std::pair<Point, Color>> pixels = {
            // gradient ends, bevel, outline, corners, shadow, shadow corner
            {{2, 2}, Shifted(b, c.reversed ? -15 : 15)},
            {{2, H - 4}, Shifted(b, c.reversed ? 15 : -15)},
            {{5, 1}, c.reversed ? b : light},
            {{1, 5}, c.reversed ? b : light},
            {{5, H - 3}, c.reversed ? light : b},
            {{5, 0}, o},
            {{0, 5}, o},
            {{5, H - 2}, o},
            {{W - 2, 5}, o},
            {{1, 1}, o},
            {{1, H - 3}, o},
            {{W - 3, 1}, o},
            {{W - 3, H - 3}, o},
            {{5, H - 1}, s},
            {{W - 1, 5}, s},
            {{W - 4, H - 1}, s},
            {{W - 3, H - 2}, s},
            {{W - 2, H - 3}, s},
            {{W - 1, H - 4}, s},
            {{W - 3, H - 1}, s2},
            {{W - 2, H - 2}, s2},
            {{W - 1, H - 3}, s2},
        };
        // The cleared background shows at 18 corner pixels and down column W-3.
        for (const Point& p :
             {Point{0, 0}, Point{1, 0}, Point{W - 3, 0}, Point{W - 2, 0}, Point{W - 1, 0}, Point{0, 1},
              Point{W - 2, 1}, Point{W - 1, 1}, Point{W - 1, 2}, Point{0, H - 3}, Point{0, H - 2},
              Point{1, H - 2}, Point{W - 1, H - 2}, Point{0, H - 1}, Point{1, H - 1}, Point{2, H - 1},
              Point{W - 2, H - 1}, Point{W - 1, H - 1}}) {
            pixels.push_back({p, b});
        }
        // Rows 1 and H - 3 of this column carry outline corners, so the bare stretch starts at 2
        // and ends at H - 4.
        for (int y = 2; y <= H - 4; ++y) pixels.push_back({{W - 3, y}, b});
        ExpectPixels(bare.surface, pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Style 9: the glassy frame

TEST_F(PlainStyles, StyleNineGlassAtAnOddHeight) {
    // Half of an odd height ends in .5, so the rows derived from it need rounding: 11.5 - 7 is 4.5
    // and goes to 4, 11.5 - 2 is 9.5 and goes to 10. An even height would land on whole rows and
    // leave the half-to-even rule unchecked.
    constexpr int W = 40;
    constexpr int H = 23;  // H/2 - k falls on a half: r(4.5) = 4, r(9.5) = 10
    constexpr Color kWhite = 0xFFFFFF;
    struct Case {
        const char* name;
        int state;
        bool custom;
        Color back;
        Color base;  // B
    };
    // The cases push the clamping from both ends. The pressed base is R 44, G 114, B 185, so
    // lowering it by 128 leaves 0, 0, 57, while on the white face every positive shift stays at
    // 255.
    const Case cases[] = {
        {"at rest: the face a little darker", kRest, false, kOwnBack, Shifted(kBtnFace, -15)},
        {"hot, system colours: one lighter than the face", kHot, false, kOwnBack, Shifted(kBtnFace, 1)},
        {"pressed, own colours: the highlight much lighter", kPressed, true, kOwnBack,
         Shifted(kOwnHighlight, 24)},
        {"disabled on a white face: every brightening saturates", kDisabled, true, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareFace bare(W, H, 9, c.state, c.custom, c.back);
        DrawFace(9, bare);
        const Color b = c.base;
        EXPECT_EQ(bare.backgrounds, std::vector<Color>{b});
        // Points come in neighbouring groups, such as rows 4, 8, 9 and 10 of column 2, to show
        // where a gradient starts, ends and leaves the base colour untouched.
        const std::pair<Point, Color> pixels[] = {
            {{0, 0}, Shifted(b, 128)},       // outer left column starts at its lightest
            {{W - 2, 0}, Shifted(b, 128)},   // and so does the right one
            {{10, 0}, Shifted(b, 48)},       // top line
            {{10, 2}, Shifted(b, 32)},       // centre gradient, first row
            {{10, H - 4}, Shifted(b, -32)},  // and last
            {{2, 4}, b},                     // left glass edge: 4 steps from row 4 ...
            {{2, 8}, Shifted(b, -37)},       // ... to row 8
            {{2, 9}, b},                     // a row no step reaches
            {{2, 10}, Shifted(b, -37)},      // the lower half starts at r(9.5) = 10
            {{6, 3}, Shifted(b, 128)},       // the highlight pixel
            {{1, 1}, Shifted(b, 48)},        // column 1: row 1 ...
            {{1, 5}, b},                     // ... not between ...
            {{1, H - 3}, Shifted(b, -112)},  // ... and row H-3
            {{W - 3, 1}, Shifted(b, 48)},    // column W-3: rows 1, H-2 and H-3 only
            {{W - 3, 5}, b},
            {{W - 3, H - 2}, Shifted(b, -21)},
            {{W - 3, H - 3}, Shifted(b, -112)},
            {{W - 4, H - 1}, Shifted(b, -21)},  // the closing diagonal
            {{W - 2, H - 3}, Shifted(b, -21)},
            {{5, H - 1}, Shifted(b, -16)},  // bottom lines
            {{5, H - 2}, Shifted(b, -128)},
            {{10, H - 3}, b},
        };
        ExpectPixels(bare.surface, pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Style 7: the soft bevel

TEST_F(PlainStyles, StyleSevenBevelBandAndSunkenLook) {
    // Compares two looks, the raised one with an optional accent band and the sunken one for
    // pressed. In the raised look a hot button gets the band, and so does a focused one at rest,
    // but a focused disabled one does not.
    constexpr int W = 24;
    constexpr int H = 20;
    constexpr Color kWhiteFace = 0xFFFFFF;
    const Color f = kBtnFace;
    const Color k = kHighlight;
    struct Case {
        const char* name;
        int state;
        bool focus;
        bool custom;
        Color back;
        std::optional<Color> background;
        std::vector<std::pair<Point, Color>> pixels;
    };
    // Some edges are shifted from this state colour and others directly from the face, and the
    // lists must keep the two apart. For the top inner line the face plus 21 gives R 233, while
    // this colour plus 21 would give 241.
    const Color rest = Shifted(f, 8);
    const Color hot = Shifted(f, 24);
    const Color disabled = Shifted(f, 18);
    const Color pressed = Shifted(f, -9);
    // The band is seen at (5, 1) and (5, H - 2), where the highlight takes the place of the face
    // as the starting colour. The pressed case has no background to set, so its corners must still
    // hold the stale colour.
    const std::vector<Case> cases = {
        {"at rest",
         kRest,
         false,
         false,
         kOwnBack,
         rest,
         {{{0, 0}, rest},
          {{1, 0}, Shifted(f, -21)},
          {{5, 0}, Shifted(rest, -96)},
          {{W - 1, 0}, Shifted(rest, -96)},
          {{W - 1, 1}, Shifted(f, -21)},
          {{1, 1}, Shifted(rest, -96)},
          {{5, 1}, Shifted(f, 21)},
          {{1, 2}, Shifted(rest, 21)},
          {{W - 2, 2}, Shifted(rest, -5)},
          {{W - 2, H - 3}, Shifted(rest, -32)},
          {{5, H - 2}, Shifted(f, -37)},
          {{5, H - 1}, Shifted(rest, -96)}}},
        {"at rest with the focus: the accent band covers the inner edges",
         kRest,
         true,
         false,
         kOwnBack,
         rest,
         {{{5, 1}, Shifted(k, 21)},
          {{1, 2}, Shifted(k, 21)},
          {{W - 2, 2}, Shifted(k, 21)},
          {{5, H - 3}, Shifted(k, -5)},
          {{5, H - 2}, Shifted(k, -21)}}},
        {"hot",
         kHot,
         false,
         false,
         kOwnBack,
         hot,
         {{{0, 0}, hot}, {{5, 1}, Shifted(k, 21)}, {{5, H - 2}, Shifted(k, -21)}}},
        {"disabled with the focus: no band, lighter corners",
         kDisabled,
         true,
         false,
         kOwnBack,
         disabled,
         {{{5, 1}, Shifted(f, 21)},
          {{5, H - 2}, Shifted(f, -37)},
          {{1, 0}, Shifted(f, 5)},
          {{1, 2}, Shifted(disabled, 21)}}},
        {"pressed: sunken, background untouched",
         kPressed,
         true,
         false,
         kOwnBack,
         std::nullopt,
         {{{0, 0}, kStale},
          {{0, H - 1}, kStale},
          {{1, 0}, Shifted(f, -21)},
          {{5, 0}, Shifted(pressed, -96)},
          {{5, 1}, Shifted(f, -21)},
          {{5, H - 2}, Shifted(f, 8)},
          {{1, 2}, Shifted(pressed, -32)},
          {{W - 2, 2}, Shifted(pressed, -21)}}},
        {"a white face saturates every brightening",
         kRest,
         false,
         true,
         kWhiteFace,
         kWhiteFace,
         {{{0, 0}, kWhiteFace},
          {{1, 2}, kWhiteFace},
          {{5, 1}, kWhiteFace},
          {{5, 0}, Shifted(kWhiteFace, -96)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareFace bare(W, H, 7, c.state, c.custom, c.back);
        // The focus flag has to be in the look before the draw, since the renderer reads it from
        // there to decide on the band.
        bare.look.hasFocus = c.focus;
        DrawFace(7, bare);
        // No background and a background in the usual colour are different results. The pressed
        // case has to report nothing at all.
        EXPECT_EQ(bare.backgrounds, c.background ? std::vector<Color>{*c.background} : std::vector<Color>{});
        ExpectPixels(bare.surface, c.pixels);
    }
}

// In this state the renderer neither paints nor reports a background, so whatever the surface held
// before stays visible.
TEST_F(PlainStyles, StyleSevenDrawsNothingForANewButton) {
    BareFace bare(24, 20, 7, kNew, false);
    DrawFace(7, bare);
    EXPECT_TRUE(bare.backgrounds.empty());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) ASSERT_EQ(bare.surface.pixel(x, y), kStale) << x << ", " << y;
    }
}

// ---------------------------------------------------------------------------------------------
// Style 5: the hand-drawn rounded button, fixed and custom

TEST_F(PlainStyles, StyleFiveBothVariantsStatesAndGlows) {
    // The fixed variant draws in set colours, the custom one derives its shades from the back
    // colour. White and black backs drive the shifts into both ends of the channel range.
    constexpr int W = 24;
    constexpr int H = 20;
    constexpr Color kWhiteBack = 0xFFFFFF;
    constexpr Color kBlackBack = 0x000000;
    struct Case {
        const char* name;
        int state;
        bool custom;
        bool focus;
        // Matters for the custom variant, where focus brings a glow only together with this flag.
        // The fixed variant glows on focus without it.
        bool showFocus;
        Color back;
        std::optional<Color> background;
        std::vector<std::pair<Point, Color>> pixels;
    };
    // The glow depends on variant and state. Custom focus takes the system highlight, custom hot
    // the control's own, and pressed shows none even with focus. On a white back the outline is
    // 255 - 128 = 127, or 0x7F, and on a black back the same lowering stops at 0. Custom pressed
    // is the one look that leaves the background alone, so its outer corners stay stale.
    const std::vector<Case> cases = {
        {"fixed, at rest: outline, corner pattern, face",
         kRest,
         false,
         false,
         false,
         kOwnBack,
         kBtnFace,
         {{{0, 0}, kBtnFace},
          {{5, 0}, 0x743C00},
          {{1, 1}, 0x906E48},
          {{0, 1}, 0xA28B6A},
          {{1, 2}, 0xCAC7BF},
          {{5, 1}, 0xFBFCFC},
          {{W - 1, H - 1}, kBtnFace}}},
        {"fixed, at rest with the focus: the blue glow, ShowFocus or not",
         kRest,
         false,
         true,
         false,
         kOwnBack,
         kBtnFace,
         {{{5, 1}, 0xFFE7CE},
          {{5, 2}, 0xF6D4BC},
          {{5, H - 3}, 0xE4AD89},
          {{5, H - 2}, 0xEE8269},
          {{1, 2}, 0xF6D4BC}}},
        {"fixed, hot: the orange glow",
         kHot,
         false,
         false,
         false,
         kOwnBack,
         kBtnFace,
         {{{5, 1}, 0xCFF0FF}, {{5, H - 2}, 0x1097E5}, {{W - 2, 2}, 0x89D8FD}}},
        {"fixed, pressed with the focus: no glow",
         kPressed,
         false,
         true,
         false,
         kOwnBack,
         kBtnFace,
         {{{5, 1}, 0xC1CCD1}, {{1, 3}, 0xCED8DA}, {{1, 2}, 0xCAC7BF}, {{0, 0}, kBtnFace}}},
        {"fixed, disabled",
         kDisabled,
         false,
         true,
         false,
         kOwnBack,
         Color(0xEAF4F5),
         {{{0, 0}, 0xBAC7C9},
          {{0, 1}, 0xC7D5D8},
          {{1, 1}, 0xC7D5D8},
          {{5, 5}, 0xEAF4F5},
          {{W - 1, H - 1}, 0xBAC7C9}}},
        {"custom, white back: brightening saturates, the outline is 0x7F7F7F",
         kRest,
         true,
         false,
         false,
         kWhiteBack,
         kWhiteBack,
         {{{5, 1}, kWhiteBack}, {{5, 2}, kWhiteBack}, {{5, 0}, 0x7F7F7F}, {{W - 1, 0}, 0x7F7F7F}}},
        {"custom, focused without ShowFocus: no glow",
         kRest,
         true,
         true,
         false,
         kWhiteBack,
         kWhiteBack,
         {{{5, 1}, kWhiteBack}}},
        {"custom, focused with ShowFocus: the system highlight glow",
         kRest,
         true,
         true,
         true,
         kWhiteBack,
         kWhiteBack,
         {{{5, 1}, Shifted(kHighlight, 85)}, {{5, 2}, Shifted(kHighlight, 69)}, {{5, H - 2}, kHighlight}}},
        {"custom, hot: the control's own highlight",
         kHot,
         true,
         false,
         false,
         kOwnBack,
         kOwnBack,
         {{{5, 1}, Shifted(kOwnHighlight, 85)}, {{5, H - 3}, Shifted(kOwnHighlight, 16)}}},
        {"custom, black back, pressed: corners untouched, outline black",
         kPressed,
         true,
         true,
         true,
         kBlackBack,
         std::nullopt,
         {{{0, 0}, kStale}, {{W - 1, H - 1}, kStale}, {{5, 0}, kBlackBack}, {{1, 1}, kBlackBack}}},
        {"custom, pressed",
         kPressed,
         true,
         false,
         false,
         kOwnBack,
         std::nullopt,
         {{{5, 1}, Shifted(kOwnBack, -37)},
          {{1, 1}, Shifted(kOwnBack, -96)},
          {{W - 2, H - 3}, Shifted(kOwnBack, 18)}}},
        {"custom, disabled",
         kDisabled,
         true,
         false,
         false,
         kOwnBack,
         kOwnBack,
         {{{0, 0}, Shifted(kOwnBack, -64)}, {{1, 1}, Shifted(kOwnBack, -53)}, {{5, 5}, kOwnBack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareFace bare(W, H, 5, c.state, c.custom, c.back);
        bare.look.hasFocus = c.focus;
        bare.look.showFocus = c.showFocus;
        // The icon margin this returns is not checked for style 5.
        DrawFace(5, bare);
        EXPECT_EQ(bare.backgrounds, c.background ? std::vector<Color>{*c.background} : std::vector<Color>{});
        ExpectPixels(bare.surface, c.pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Style 10: the glossy pixel-art button

template <size_t N, size_t M>
int Entries(const std::array<std::array<Color, N>, M>& art) {
    // Both array sizes are deduced from the argument, so the same function counts corner pictures
    // of different widths and heights.
    int n = 0;
    for (const auto& row : art) {
        // kNoEntry marks a place the picture does not paint, so the sum is the number of pixels it
        // puts down.
        for (Color c : row) n += c != style10::kNoEntry;
    }
    return n;
}

// Checks the tables without drawing. If a corner picture and the edge table next to it disagreed,
// a seam would show on larger buttons, where edges are stretched between the corners.
TEST(StyleTen, ArtFillsTheOutlineAndJoinsTheEdges) {
    using namespace style10;
    // The sum matches the first row of the expected counts below: 212 + 161 + 197 + 145 = 715.
    EXPECT_EQ(Entries(kNormalTopLeft) + Entries(kNormalBottomLeft) + Entries(kNormalTopRight) +
                  Entries(kNormalBottomRight),
              715);
    const int counts[][4] = {
        {Entries(kNormalTopLeft), Entries(kNormalBottomLeft), Entries(kNormalTopRight),
         Entries(kNormalBottomRight)},
        {Entries(kHotTopLeft), Entries(kHotBottomLeft), Entries(kHotTopRight), Entries(kHotBottomRight)},
        {Entries(kPressedTopLeft), Entries(kPressedBottomLeft), Entries(kPressedTopRight),
         Entries(kPressedBottomRight)},
    };
    // The columns follow the order of counts: top left, bottom left, top right, bottom right. The
    // hot and pressed pictures have equal counts box by box, while the normal ones are divided
    // differently.
    const int expected[][4] = {{212, 161, 197, 145}, {176, 202, 163, 187}, {176, 202, 163, 187}};
    for (int v = 0; v < 3; ++v) {
        for (int box = 0; box < 4; ++box) EXPECT_EQ(counts[v][box], expected[v][box]) << v << ", " << box;
    }
    // Seams: row 10 of a top box is the vertical edge; column 17 of a left box the horizontal
    // edge; a taller bottom box's first row repeats row 10 above it; the fill is column 17's.
    for (size_t x = 0; x < 18; ++x) EXPECT_EQ(kHotTopLeft[10][x], kHotLeftColumns[x]) << x;
    // The right boxes are 17 columns wide and the left ones 18, hence the different limits in
    // these loops.
    for (size_t x = 0; x < 17; ++x) EXPECT_EQ(kPressedTopRight[10][x], kPressedRightColumns[x]) << x;
    for (size_t y = 0; y <= 10; ++y) EXPECT_EQ(kNormalTopLeft[y][17], kNormalTopRows[y]) << y;
    // The offset differs by one because row 0 of this taller box repeats the row above it. Box row
    // 2 therefore goes with edge row 1, and box row 11 with edge row 10.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(kHotBottomLeft[2 + i][17], kHotBottomRows[1 + i]) << i;
    for (size_t x = 0; x < 18; ++x) EXPECT_EQ(kHotBottomLeft[0][x], kHotTopLeft[10][x]) << x;
    // The fill continues the last column of the left edge, so the middle of the button joins it
    // without a visible line.
    EXPECT_EQ(kNormalFill, kNormalLeftColumns[17]);
    EXPECT_EQ(kHotFill, kHotLeftColumns[17]);
    EXPECT_EQ(kPressedFill, kPressedLeftColumns[17]);
    // The fixed rows: the top outline and the ring blending toward white.
    EXPECT_EQ(kHotTopLeft[0][6], 0xFEFEFEu);
    EXPECT_EQ(kHotTopLeft[0][10], 0x482729u);
    EXPECT_EQ(kNormalTopLeft[8][0], 0xFDFDFDu);
    EXPECT_EQ(kPressedBottomLeft[11][5], 0xFCFCFCu);
}

// The fill at the centre tells which of the three variants was chosen, and a few marked pixels
// tell which places that variant leaves out.
TEST(StyleTen, VariantByStateAndFocusAndWhatStaysUndrawn) {
    constexpr int W = 60;
    constexpr int H = 30;
    constexpr Color kCleared = 0x123456;
    struct Case {
        const char* name;
        int state;
        bool focus;
        Color fill;
    };
    // Focus turns the grey look blue at rest and when disabled. Pressed and the state of a new
    // button share the dark blue variant.
    const Case cases[] = {
        {"at rest: grey", button_state::kNormal, false, 0xEAE7E8},
        {"at rest with the focus: blue", button_state::kNormal, true, 0xE2A66A},
        {"hot: blue", button_state::kHot, false, 0xE2A66A},
        {"disabled: grey", button_state::kDisabled, false, 0xEAE7E8},
        {"disabled with the focus: blue", button_state::kDisabled, true, 0xE2A66A},
        {"pressed: dark blue", button_state::kPressed, true, 0xCC9B6A},
        {"a new button: dark blue", button_state::kNone, false, 0xCC9B6A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(W, H, kCleared);
        ButtonLook look;
        look.style = 10;
        look.state = c.state;
        look.hasFocus = c.focus;
        look.width = W;
        look.height = H;
        const FaceResult result = DrawFace(look, surface);
        // The renderer reports no background, so the places it does not paint go on showing what
        // was on the surface before.
        EXPECT_FALSE(result.backColor.has_value());
        EXPECT_EQ(surface.pixel(30, 15), c.fill);  // the centre
        EXPECT_EQ(surface.pixel(0, 0), kCleared);  // the outer corners are never drawn
        EXPECT_EQ(surface.pixel(W - 1, H - 1), kCleared);
        // the normal variant's twelve places inside the outline
        EXPECT_EQ(surface.pixel(11, H - 6) == kCleared, c.fill == 0xEAE7E8);
        // Two conditions are compared with each other: the pixel is undrawn exactly when the fill
        // is the grey of the normal variant. This tests the gap in the grey cases and its absence
        // in the blue ones.
        EXPECT_EQ(surface.pixel(W - 13, H - 4) == kCleared, c.fill == 0xEAE7E8);
        // ... but not (17, H-6), which the edge of row H-6 draws
        EXPECT_NE(surface.pixel(17, H - 6), kCleared);
    }
}

// The window holds exactly what the art paints: no pixel inside the shape shows the cleared
// background but the normal variant's twelve undrawn places, and, where the corner pictures do
// not overlap, none outside it is painted (a button too small for them paints over itself).
TEST(StyleTen, TheShapeIsExactlyWhatTheArtPaints) {
    constexpr Color kCleared = 0x123456;
    const int states[] = {button_state::kNormal, button_state::kHot, button_state::kPressed};
    // A left box of 18 columns beside a right one of 17 needs a width of 35. The sizes 34 x 23 and
    // 35 x 24 fall just short of the 35 x 25 limit used below, while 60 x 30, 92 x 28 and 200 x 90
    // are above it.
    for (const auto& [w, h] :
         {std::pair{92, 28}, {20, 20}, {21, 22}, {34, 23}, {35, 24}, {60, 30}, {200, 90}}) {
        // The shape is worked out from the style and the size alone, so one region must fit the
        // pictures of all three states.
        const Region shape = WindowShapeOf(ButtonStyleOf(10), w, h);
        for (int state : states) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << ", state " << state);
            // Each state gets a newly filled surface. Pixels left from the state before would
            // count as painted and hide a hole.
            Surface surface(w, h, kCleared);
            ButtonLook look;
            look.style = 10;
            look.state = state;
            look.width = w;
            look.height = h;
            DrawFace(look, surface);
            int holes = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Painted means different from the fill colour, so this works as long as the
                    // art itself does not use 0x123456.
                    const bool painted = surface.pixel(x, y) != kCleared;
                    if (shape.contains(x, y)) {
                        holes += !painted;
                    } else if (w >= 35 && h >= 25) {
                        // Skipped for small sizes, where overlapping corner pictures can paint
                        // outside the shape. Holes inside it are counted at every size.
                        EXPECT_FALSE(painted) << "(" << x << ", " << y << ") painted outside the shape";
                    }
                }
            }
            // The hot and pressed pictures have no gaps, so even one unpainted pixel inside the
            // shape is an error.
            if (state != button_state::kNormal) {
                EXPECT_EQ(holes, 0);
            } else {
                // An upper bound, because on a small button one corner picture can cover a gap
                // left by another. At 92 x 28 there is room for all of them, so the exact number
                // is required there.
                EXPECT_LE(holes, 12);
                if (w == 92) {
                    EXPECT_EQ(holes, 12);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vl
