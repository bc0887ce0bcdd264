/*
 * Checks that drawing at ratios 2 and 3 gives the ratio 1 picture with its pixels enlarged into
 * blocks, while text, a shrunken picture and the theme use the extra device pixels. The first
 * tests paint straight onto Surface objects, mostly in pairs at scale 1 and scale n that go to
 * IsBlownUp; MixedBlocks serves the opposite check, that detail finer than a block is present. The
 * later tests put real controls in windows and read back their surfaces, which needs a screen of
 * each ratio, so the fixture looks for the three before a test body runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <sstream>
#include <string>

#include "controls/button/button.h"
#include "controls/button/styles/face.h"
#include "controls/button/styles/style_table.h"
#include "controls/progressbar/fill_modes.h"
#include "controls/progressbar/progress_bar.h"
#include "property_bag.h"
#include "surface.h"
#include "syscolors.h"

// This binary runs on Qt's offscreen platform with three screens side by side, of device
// pixel ratios 1, 2 and 3 (hidpi_screens.json), so that a window can be put on each.

namespace vl {
namespace {

// Both surfaces of a pair start out in this colour, so a pixel painted at one density but left
// alone at the other shows up as a mismatch.
constexpr Color kStale = Rgb(0x11, 0x22, 0x33);

// Every logical pixel of `one` is an N x N block of that colour in `dense`, N its scale.
::testing::AssertionResult IsBlownUp(const Surface& one, const Surface& dense) {
    // The block size comes from the dense surface itself, so one that wrongly stayed at scale 1
    // would match trivially; tests on real controls have to check the scale or image size
    // separately.
    const int n = dense.scale();
    if (one.scale() != 1 || one.width() != dense.width() || one.height() != dense.height()) {
        return ::testing::AssertionFailure() << "the surfaces differ in size or the first is not at ratio 1";
    }
    // width() and height() count logical pixels while image() has device pixels: 92 x 28 at scale
    // 3 needs an image of 276 x 84. Checking this first keeps the pixel reads below inside the
    // image.
    if (dense.image().width() != one.width() * n || dense.image().height() != one.height() * n) {
        return ::testing::AssertionFailure()
               << "the dense image is " << dense.image().width() << " x " << dense.image().height();
    }
    std::ostringstream misses;
    int missing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb want = one.image().pixel(x, y);
            for (int dy = 0; dy < n; ++dy) {
                for (int dx = 0; dx < n; ++dx) {
                    // With n = 3, logical column 2 covers device columns 6 to 8, and dx = 1 reads
                    // column 7.
                    if (dense.image().pixel(x * n + dx, y * n + dy) == want) continue;
                    // Every miss is counted, but the first five alone are listed, to keep a
                    // failure message readable.
                    if (++missing <= 5) misses << "(" << x << ", " << y << ")+(" << dx << ", " << dy << ") ";
                }
            }
        }
    }
    if (missing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << missing << " device pixels off their block: " << misses.str();
}

// How many N x N blocks hold more than one colour: pixel art has none, text and the theme's
// smooth curves drawn at device resolution have many.
int MixedBlocks(const QImage& image, int n) {
    int mixed = 0;
    // Steps by whole blocks and leaves out a partial one at the right or bottom edge, so the reads
    // below stay in range: a width of 5 with n = 2 visits x = 0 and 2.
    for (int y = 0; y + n <= image.height(); y += n) {
        for (int x = 0; x + n <= image.width(); x += n) {
            const QRgb first = image.pixel(x, y);
            bool same = true;
            for (int dy = 0; dy < n && same; ++dy) {
                // `same` is in both loop conditions, so the first differing pixel ends the scan of
                // this block and it is counted once.
                for (int dx = 0; dx < n && same; ++dx) same = image.pixel(x + dx, y + dy) == first;
            }
            if (!same) ++mixed;
        }
    }
    return mixed;
}

// Builds the input for DrawFace with focus switched on. Rectangles hold edges, not sizes: for 92 x
// 28 the text rectangle is {4, 4, 88, 24}. The two custom colours are filled in either way;
// `custom` just sets the flag.
ButtonLook FaceLook(int style, int state, bool custom, int w, int h) {
    ButtonLook look;
    look.style = style;
    look.state = state;
    look.hasFocus = true;
    look.showFocus = true;
    look.useCustomColors = custom;
    look.clientRect = {0, 0, w, h};
    look.textRect = {4, 4, w - 4, h - 4};
    look.width = w;
    look.height = h;
    look.scaleWidth = w;
    look.scaleHeight = h;
    look.backColor = Rgb(0x30, 0x90, 0x50);
    look.highlightColor = Rgb(0xE0, 0x70, 0x20);
    look.fontColor = 0;
    look.fontHighlightColor = 0;
    return look;
}

TEST(HighDensity, EveryFaceIsItsOneToOnePictureBlownUp) {
    // The theme-drawn style is the desktop's drawing and is checked on its own below.
    for (const int n : {2, 3}) {
        for (int style = 0; style <= 10; ++style) {
            if (style == 6) continue;
            for (int state = 1; state <= 4; ++state) {
                for (const bool custom : {false, true}) {
                    // The odd size brings out rounding done in device pixels: half of 23 is 11
                    // logical pixels, but half of 46 is 23, which is not a multiple of 2 and would
                    // cut through a block.
                    for (const QSize size : {QSize(92, 28), QSize(23, 17)}) {
                        SCOPED_TRACE(testing::Message()
                                     << "ratio " << n << ", style " << style << ", state " << state
                                     << (custom ? ", own colours, " : ", system colours, ") << size.width()
                                     << " x " << size.height());
                        const ButtonLook look = FaceLook(style, state, custom, size.width(), size.height());
                        Surface one(size.width(), size.height(), kStale);
                        Surface dense(size.width(), size.height(), kStale, n);
                        DrawFace(look, one);
                        DrawFace(look, dense);
                        EXPECT_TRUE(IsBlownUp(one, dense));
                    }
                }
            }
        }
    }
}

TEST(HighDensity, EveryFillModeIsItsOneToOnePictureBlownUp) {
    // A pattern for the picture mode, with a different colour in each pixel.
    QImage pattern(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        // Red depends on x and green on y, so no two pixels match and a shifted or swapped pixel
        // is noticed; the last one, (4, 2), is (160, 160, 200).
        for (int x = 0; x < 5; ++x) pattern.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    }
    const Picture picture(pattern);
    for (const int n : {2, 3}) {
        for (int mode = 0; mode <= 9; ++mode) {
            // Empty, partial and full. 37 % of 120 is 44.4 logical pixels; worked out in device
            // pixels at ratio 3 it is 133.2, and an edge at 133 would split a block.
            for (const int percent : {0, 37, 100}) {
                for (const int orientation : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << "ratio " << n << ", mode " << mode << ", " << percent
                                                    << " %, " << (orientation ? "vertical" : "horizontal"));
                    // The state points at `picture`, which is declared outside the loops and so
                    // outlives each paint.
                    const progress::BarState st{.width = 120,
                                                .height = 21,
                                                .percent = percent,
                                                .color = Rgb(0x0A, 0x24, 0x6A),
                                                .mode = static_cast<progress::FillMode>(mode),
                                                .orientation = orientation,
                                                .brushStyle = 3,
                                                .image = &picture};
                    progress::BarLayout oneLayout;
                    oneLayout.client = {0, 0, 120, 21};
                    // Copied before either paint, so both calls start from the same layout even if
                    // painting fills in more of it.
                    progress::BarLayout denseLayout = oneLayout;
                    Surface one(120, 21, kStale);
                    Surface dense(120, 21, kStale, n);
                    progress::PaintFillMode(one, st, oneLayout);
                    progress::PaintFillMode(dense, st, denseLayout);
                    EXPECT_TRUE(IsBlownUp(one, dense));
                }
            }
        }
    }
}

TEST(HighDensity, TextPicturesAndTheThemeAreDrawnAtDeviceResolution) {
    Surface text(92, 28, Rgb(255, 255, 255), 2);
    text.setTextColor(0);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    text.setFont(font);
    text.drawText(QStringLiteral("Save"), {0, 0, 92, 28},
                  text_format::kSingleLine | text_format::kCenter | text_format::kVCenter);
    // Letters drawn at logical size and then enlarged would leave every 2 x 2 block in one colour
    // and give a count of 0.
    EXPECT_GT(MixedBlocks(text.image(), 2), 10);

    // A 2 x 2 picture drawn into one logical pixel shows all four of its pixels.
    QImage detail(2, 2, QImage::Format_ARGB32);
    detail.setPixel(0, 0, qRgb(255, 0, 0));
    detail.setPixel(1, 0, qRgb(0, 255, 0));
    detail.setPixel(0, 1, qRgb(0, 0, 255));
    detail.setPixel(1, 1, qRgb(255, 255, 0));
    // A 4 x 4 surface at scale 2 has an 8 x 8 image, and logical pixel (1, 1) covers device
    // columns and rows 2 and 3, which are the four pixels read below.
    Surface picture(4, 4, 0, 2);
    picture.paintPicture(Picture(detail), 1, 1, 1, 1);
    EXPECT_EQ(picture.image().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(picture.image().pixel(3, 2), qRgb(0, 255, 0));
    EXPECT_EQ(picture.image().pixel(2, 3), qRgb(0, 0, 255));
    EXPECT_EQ(picture.image().pixel(3, 3), qRgb(255, 255, 0));

    // The theme's bevel: its rounded, smoothed corners fall inside the blocks.
    const ButtonLook look = FaceLook(6, 1, false, 92, 28);
    Surface theme(92, 28, kStale, 2);
    const FaceResult result = DrawFace(look, theme);
    // Stops the test here, since the block count says something about the theme only if the theme
    // drew the face.
    ASSERT_FALSE(result.style.has_value()) << "no theme on this desktop";
    EXPECT_GT(MixedBlocks(theme.image(), 2), 0);
}

TEST(HighDensity, RatioOneDrawsExactlyAsBefore) {
    // The scale is a whole number of at least 1: 0.5 is raised to 1 and fractions round up, so
    // 1.25 gives 2.
    EXPECT_EQ(Surface::ScaleForRatio(1.0), 1);
    EXPECT_EQ(Surface::ScaleForRatio(0.5), 1);
    EXPECT_EQ(Surface::ScaleForRatio(1.25), 2);
    EXPECT_EQ(Surface::ScaleForRatio(1.5), 2);
    EXPECT_EQ(Surface::ScaleForRatio(2.0), 2);
    // A tiny excess from floating point must not count as a fraction; a plain ceiling would give 3
    // here.
    EXPECT_EQ(Surface::ScaleForRatio(2.0000001), 2);
    EXPECT_EQ(Surface::ScaleForRatio(2.5), 3);
    Surface s(10, 6, kStale);
    EXPECT_EQ(s.image().size(), QSize(10, 6));
    EXPECT_EQ(s.image().devicePixelRatio(), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Real controls in windows on the three screens

QScreen* ScreenOfRatio(int n) {
    // The comparison is exact, so a screen of ratio 1.5 matches no n. The first match wins, and
    // null means there is none.
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->devicePixelRatio() == n) return s;
    }
    return nullptr;
}

// A form shown on the screen of ratio n.
std::unique_ptr<QWidget> FormOn(int n) {
    auto form = std::make_unique<QWidget>();
    form->resize(300, 200);
    QScreen* screen = ScreenOfRatio(n);
    // Without such a screen the form comes back hidden and without a native window.
    if (!screen) return form;
    // Asking for the id creates the native window; before that windowHandle() is null and there is
    // nothing to assign a screen to.
    form->winId();
    form->windowHandle()->setScreen(screen);
    form->move(screen->geometry().topLeft() + QPoint(20, 20));
    form->show();
    QApplication::processEvents();
    return form;
}

// Needs a form that already has its native window, as FormOn leaves it, and a screen of ratio n,
// which is used without a null check; the fixture's SetUp establishes the latter.
void MoveTo(QWidget& form, int n) {
    QScreen* screen = ScreenOfRatio(n);
    form.windowHandle()->setScreen(screen);
    form.move(screen->geometry().topLeft() + QPoint(40, 40));
    QApplication::processEvents();
}

// The form owns the button, so the returned pointer is good as long as the form lives. The
// geometry is set after Restore, so the size is 92 x 28 whatever the design did. show() is needed
// because a child added to a visible parent stays hidden.
Button* ButtonOn(QWidget& form, const QJsonObject& design) {
    auto* b = new Button(&form);
    b->setName(QStringLiteral("cmdSave"));
    b->Restore(PropertyBag::FromJson(design));
    b->setGeometry(10, 10, 92, 28);
    b->show();
    QApplication::processEvents();
    return b;
}

// Owned by the form like the button, but no events are processed here, so a caller that reads the
// surface straight away relies on SetValue's result being there already.
ProgressBar* BarOn(QWidget& form) {
    auto* p = new ProgressBar(&form);
    p->setGeometry(10, 60, 150, 19);
    p->show();
    p->SetScrolling(0);
    p->SetValue(57);
    return p;
}

class HighDensityWindows : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a missing screen is
    // reported as a skip and not met as a null pointer in MoveTo.
    void SetUp() override {
        for (int n = 1; n <= 3; ++n) {
            if (!ScreenOfRatio(n))
                GTEST_SKIP() << "no screen of ratio " << n << ": run with hidpi_screens.json";
        }
    }
};

TEST_F(HighDensityWindows, ControlsOnADenseScreenShowTheirArtBlownUp) {
    const QJsonObject design{{"style", 3}, {"caption", ""}};
    // Kept outside the loop because the ratio 1 controls belong to it and are compared with both
    // dense forms.
    auto reference = FormOn(1);
    Button* oneButton = ButtonOn(*reference, design);
    ProgressBar* oneBar = BarOn(*reference);
    for (const int n : {2, 3}) {
        SCOPED_TRACE(n);
        auto form = FormOn(n);
        Button* b = ButtonOn(*form, design);
        ProgressBar* p = BarOn(*form);
        // Checked apart from the comparison, which would also pass if this surface had stayed at
        // scale 1.
        EXPECT_EQ(b->surface().scale(), n);
        EXPECT_TRUE(IsBlownUp(oneButton->surface(), b->surface()));
        EXPECT_TRUE(IsBlownUp(oneBar->surface(), p->surface()));
        // What reaches the screen is the surface as it is.
        EXPECT_EQ(b->grab().toImage().convertToFormat(QImage::Format_RGB32), b->surface().image());
    }
}

TEST_F(HighDensityWindows, AResizeAtRatioTwoRedrawsAtTheNewSize) {
    auto reference = FormOn(1);
    auto form = FormOn(2);
    const QJsonObject design{{"style", 4}, {"caption", ""}};
    Button* one = ButtonOn(*reference, design);
    Button* b = ButtonOn(*form, design);
    ProgressBar* oneBar = BarOn(*reference);
    ProgressBar* p = BarOn(*form);
    // The casts give the list a single element type. The reference is resized too, since IsBlownUp
    // wants equal logical sizes.
    for (QWidget* w : {static_cast<QWidget*>(one), static_cast<QWidget*>(b)}) w->resize(130, 41);
    for (QWidget* w : {static_cast<QWidget*>(oneBar), static_cast<QWidget*>(p)}) w->resize(211, 23);
    QApplication::processEvents();
    // 130 x 41 logical pixels at ratio 2; this also proves that the surface is dense before the
    // comparisons.
    EXPECT_EQ(b->surface().image().size(), QSize(260, 82));
    EXPECT_TRUE(IsBlownUp(one->surface(), b->surface()));
    EXPECT_TRUE(IsBlownUp(oneBar->surface(), p->surface()));
}

TEST_F(HighDensityWindows, AWindowMovedToAnotherScreenDrawsForIt) {
    auto form = FormOn(1);
    Button* b = ButtonOn(*form, {{"style", 3}, {"caption", "Save"}});
    ProgressBar* p = BarOn(*form);
    ASSERT_EQ(b->surface().scale(), 1);
    // Starting from 1, each step changes the ratio: up twice, then from 3 straight back down to 1.
    for (const int n : {2, 3, 1}) {
        SCOPED_TRACE(n);
        MoveTo(*form, n);
        EXPECT_EQ(b->surface().scale(), n);
        EXPECT_EQ(p->surface().scale(), n);
        EXPECT_EQ(b->surface().image().size(), QSize(92 * n, 28 * n));
        // Redrawn, not left cleared: the caption's dark ink is there.
        const QImage& image = b->surface().image();
        // Text is not an enlarged copy of its ratio 1 picture, so dark pixels are counted instead
        // of using IsBlownUp. The threshold grows with the block area: 80 at ratio 2, 180 at ratio
        // 3 and 20 at ratio 1.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 60;
        }
        EXPECT_GT(ink, 20 * n * n);
    }
}

}  // namespace
}  // namespace vl
