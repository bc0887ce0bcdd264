// The render tool, run as the user runs it: a separate process with a command line, judged by
// its exit status, its standard output and the files it writes.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "color.h"
#include "fs_helpers.h"
#include "surface.h"

namespace vl {
namespace {

// The reference table the tool pins unless told otherwise.
constexpr Color kBtnFace = 0xC8D0D4;
// Colours keep red in the lowest byte and blue in the highest of three, so this is red 10, green
// 36, blue 106.
constexpr Color kHighlight = 0x6A240A;
// A new button's surface is blue until a face sets another background colour.
constexpr Color kDesignBlue = 0xFF0000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kLiftGrey = Rgb(128, 128, 128);
// No face is drawn for this style, so only the cleared surface, caption and icon show.
constexpr int kNoFaceStyle = 11;

// Three different channel values, so an icon drawn with red and blue swapped would not match.
constexpr Color kIconColour = Rgb(0x12, 0x34, 0x56);
constexpr int kIconSize = 4;

// A multiple of 8, so a row of the one-bit region file fills whole bytes without padding.
constexpr int W = 24;
// Equal to the smallest height the resize step allows, so pictures of the default size come back
// unenlarged.
constexpr int H = 20;

struct ToolRun {
    // Stays -1 for a process that crashed, which keeps a crash apart from the statuses 0 and 2
    // that the tests expect.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end, waiting up to a minute, and collects both output channels apart, so a
// test can demand that standard output is empty while an error text goes to the other.
ToolRun RunTool(const QStringList& args, const std::vector<std::pair<QString, QString>>& env = {}) {
    QProcess p;
    // The pairs are laid over a copy of the inherited environment: a name given here replaces the
    // inherited value and the other variables stay.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env) environment.insert(name, value);
    p.setProcessEnvironment(environment);
    // QStringLiteral needs a string literal, so the macro must expand to one and the tool's path
    // is fixed when the test is compiled.
    p.start(QStringLiteral(VORLUND_GALLERY), args);
    p.waitForFinished(60000);
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The platform's tint toward white: each channel k becomes a + (255 - a) * k / 255, integer
// division.
Color Tint(Color c, int a) {
    // With a = 100, a channel of 106 gives 100 + 155 * 106 / 255 = 100 + 64 = 164. Zero becomes a
    // itself and 255 stays 255.
    const auto ch = [a](int k) { return std::min(255, a + ((255 - a) * k) / 255); };
    return Rgb(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

// An expected picture: pixels not painted by any step are not checked.
class Expected {
public:
    Expected(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w * h)) {}
    // Right and bottom lie outside the filled area, and the rectangle is clipped to the picture,
    // so index gets valid coordinates here. Later steps paint over earlier ones: a case has to
    // give its background first and its icon last.
    Expected& fill(Rect r, Color c) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, h_); ++y) {
            for (int x = std::max(r.left, 0); x < std::min(r.right, w_); ++x) pixels_[index(x, y)] = c;
        }
        return *this;
    }
    Expected& all(Color c) { return fill({0, 0, w_, h_}, c); }
    // A frame one pixel thick just inside r. The corners are painted twice, in the same colour.
    Expected& ring(Rect r, Color c) {
        fill({r.left, r.top, r.right, r.top + 1}, c);
        fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
        fill({r.left, r.top, r.left + 1, r.bottom}, c);
        return fill({r.right - 1, r.top, r.right, r.bottom}, c);
    }
    // Takes the top left corner of the icon, not its centre.
    Expected& icon(int x, int y) { return fill(Rect::FromSize(x, y, kIconSize, kIconSize), kIconColour); }
    int width() const { return w_; }
    int height() const { return h_; }
    const std::optional<Color>& at(int x, int y) const { return pixels_[index(x, y)]; }

private:
    // Row by row from the top. Nothing is checked here, so callers of at must stay within width
    // and height.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * w_ + x); }
    int w_;
    int h_;
    std::vector<std::optional<Color>> pixels_;
};

// Reads a PPM the tool wrote; fails the test unless the header is exactly "P6\n<w> <h>\n255\n"
// and the pixel data fills the rest of the file to the byte.
std::optional<std::vector<Color>> ReadPpm(const QString& path, int w, int h) {
    const QByteArray bytes = test::ReadBytes(path);
    // For 24 x 20 this is 13 bytes, followed by 3 * 480 = 1440 bytes of pixels, 1453 in all.
    const QByteArray header = "P6\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\n255\n";
    EXPECT_TRUE(bytes.startsWith(header)) << bytes.left(20).toStdString();
    EXPECT_EQ(bytes.size(), header.size() + qsizetype{3} * w * h);
    // EXPECT reports a mismatch but lets the function run on, and ASSERT cannot be used in a
    // function that returns a value. The conditions are therefore tested again before the pixels
    // are read, which keeps the loop below inside the buffer.
    if (!bytes.startsWith(header) || bytes.size() != header.size() + qsizetype{3} * w * h)
        return std::nullopt;
    std::vector<Color> pixels;
    // Plain char may be signed, and then channel values above 127 would come out negative.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + header.size());
    for (int i = 0; i < w * h; ++i) pixels.push_back(Rgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    return pixels;
}

// Each test gets a fresh temporary folder with the icon file already in it, and the folder goes
// away with the fixture, so tests cannot see one another's output.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A format without transparency, saved as PNG, which loses nothing: where the icon is
        // drawn unblended the surface should hold exactly kIconColour.
        QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
        icon.fill(ToQRgb(kIconColour));
        ASSERT_TRUE(icon.save(path("icon.png")));
    }

    // Only forms the name; no file or folder is made.
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// Gives a complete button command except for --out, which the caller appends along with further
// options. The numbers are passed on unchecked, so the error cases can ask for state 5 or width 0.
QStringList ButtonArgs(int style, int state, int w = W, int h = H) {
    return {
        "button",           "--style",  QString::number(style), "--state", QString::number(state), "--width",
        QString::number(w), "--height", QString::number(h)};
}

// The progress counterpart, likewise without --out. The value goes in as given; with --max 200 a
// value of 50 means a quarter.
QStringList ProgressArgs(int mode, int value, int w = W, int h = H) {
    return {
        "progress",         "--mode",   QString::number(mode), "--value", QString::number(value), "--width",
        QString::number(w), "--height", QString::number(h)};
}

// ---------------------------------------------------------------------------------------------
// Pixels

TEST_F(GalleryTest, WritesTheSurfaceAfterTheLastPaint) {
    const QStringList icon = {
        "--icon", path("icon.png"), "--icon-size", QString::number(kIconSize), "--icon-align", "0"};
    // A centred 4-pixel icon on 24 x 20 rests at ((24 - 4) / 2, (20 - 4) / 2).
    constexpr int ix = 10;
    constexpr int iy = 8;
    // The expected picture brings its own size, which need not be the size asked for: a 10 x 7
    // button is expected back as 20 x 20.
    struct Case {
        const char* name;
        QStringList args;
        Expected expected;
    };
    // Decimal 1193046 is 0x123456, so both spellings of the colour must give one picture. A bar at
    // 50 of 24 columns ends at column 12; since the right edge is exclusive and column 0 belongs
    // to the outline, columns 1 to 11 are filled. The fill is painted after the ring and stays one
    // row inside it at the top and bottom.
    const std::vector<Case> cases = {
        {"new button without a face shows the initial blue", ButtonArgs(kNoFaceStyle, 1),
         Expected(W, H).all(kDesignBlue)},
        {"hot without a face", ButtonArgs(kNoFaceStyle, 2), Expected(W, H).all(kDesignBlue)},
        {"disabled clears to the button face", ButtonArgs(kNoFaceStyle, 4), Expected(W, H).all(kBtnFace)},
        {"disabled and focused", ButtonArgs(kNoFaceStyle, 4) << "--focus", Expected(W, H).all(kBtnFace)},
        {"button face from --syscolor",
         ButtonArgs(kNoFaceStyle, 4) << "--syscolor"
                                     << "15=0x123456",
         Expected(W, H).all(0x123456)},
        {"decimal colour for --syscolor",
         ButtonArgs(kNoFaceStyle, 4) << "--syscolor"
                                     << "15=1193046",
         Expected(W, H).all(0x123456)},
        {"below the minimum size the resize step enlarges to 20 x 20", ButtonArgs(kNoFaceStyle, 1, 10, 7),
         Expected(20, 20).all(kDesignBlue)},
        // The style-6 face sets the background to the button face before it asks the theme, and
        // the faceless style it falls back to clears to that colour from then on.
        {"theme off: style 6 falls back to NonThemeStyle",
         ButtonArgs(6, 1) << "--no-theme"
                          << "--non-theme-style" << QString::number(kNoFaceStyle),
         Expected(W, H).all(kBtnFace)},
        // With NonThemeStyle 6 every paint tries the theme again and, failing, leaves only the
        // cleared button face.
        {"theme off: style 6 tries again on every paint",
         ButtonArgs(6, 1) << "--no-theme"
                          << "--non-theme-style"
                          << "6",
         Expected(W, H).all(kBtnFace)},
        {"normal icon rests centred", ButtonArgs(kNoFaceStyle, 1) + icon,
         Expected(W, H).all(kDesignBlue).icon(ix, iy)},
        {"hot icon rests centred", ButtonArgs(kNoFaceStyle, 2) + icon,
         Expected(W, H).all(kDesignBlue).icon(ix, iy)},
        {"pressed icon sinks one pixel", ButtonArgs(kNoFaceStyle, 3) + icon,
         Expected(W, H).all(kDesignBlue).icon(ix + 1, iy + 1)},
        {"disabled icon rests centred", ButtonArgs(kNoFaceStyle, 4) + icon,
         Expected(W, H).all(kBtnFace).icon(ix, iy)},
        {"toggle button that is on rests pressed",
         ButtonArgs(kNoFaceStyle, 2) + icon << "--button-type"
                                            << "1"
                                            << "--value"
                                            << "1",
         Expected(W, H).all(kDesignBlue).icon(ix + 1, iy + 1)},
        // As after a click that switched it off: hot, not held down.
        {"hot toggle button that is off rests hot",
         ButtonArgs(kNoFaceStyle, 2) + icon << "--button-type"
                                            << "1"
                                            << "--value"
                                            << "0",
         Expected(W, H).all(kDesignBlue).icon(ix, iy)},
        {"right-aligned icon keeps the margin of 4",
         ButtonArgs(kNoFaceStyle, 1) << "--icon" << path("icon.png") << "--icon-size"
                                     << "4"
                                     << "--icon-align"
                                     << "2",
         Expected(W, H).all(kDesignBlue).icon(W - kIconSize - 4, iy)},
        // Style 4 lifts a hot icon: the (S + 1)-square at the resting place turns grey wherever
        // it differs from pixel (1, 1), then the icon is drawn two pixels up and left.
        {"style 4 lifts a hot icon over a grey silhouette", ButtonArgs(4, 2) + icon,
         Expected(W, H).fill(Rect::FromSize(ix, iy, kIconSize, kIconSize), kLiftGrey).icon(ix - 2, iy - 2)},
        {"flat bar: outline and fill tinted from the colour",
         ProgressArgs(3, 50) << "--color"
                             << "0x000000",
         Expected(W, H).all(kWhite).ring({0, 0, W, H}, Tint(0, 100)).fill({1, 1, 12, H - 1}, Tint(0, 180))},
        {"flat bar in the system highlight colour by default", ProgressArgs(3, 50),
         Expected(W, H)
             .all(kWhite)
             .ring({0, 0, W, H}, Tint(kHighlight, 100))
             .fill({1, 1, 12, H - 1}, Tint(kHighlight, 180))},
        {"flat bar takes the highlight from --syscolor",
         ProgressArgs(3, 50) << "--syscolor"
                             << "13=0x000000",
         Expected(W, H).all(kWhite).ring({0, 0, W, H}, Tint(0, 100)).fill({1, 1, 12, H - 1}, Tint(0, 180))},
        // Max is set before Value: 50 of 200 is 25 %, a fill up to column rounded(0.25 * 24) = 6.
        {"flat bar with Max 200",
         ProgressArgs(3, 50) << "--max"
                             << "200"
                             << "--color"
                             << "0",
         Expected(W, H).all(kWhite).ring({0, 0, W, H}, Tint(0, 100)).fill({1, 1, 6, H - 1}, Tint(0, 180))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path("out.ppm");
        // Without this, a run that wrote nothing could be judged by the picture of the case before
        // it.
        QFile::remove(out);
        // The arguments of a case are const and << changes its left side, so a copy is extended.
        const ToolRun r = RunTool(QStringList(c.args) << "--out" << out);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Without --repeat the tool has nothing to print.
        EXPECT_TRUE(r.out.isEmpty());
        const Expected& e = c.expected;
        const auto pixels = ReadPpm(out, e.width(), e.height());
        // ReadPpm has already reported the failure; the other cases still run.
        if (!pixels) continue;
        int wrong = 0;
        for (int y = 0; y < e.height(); ++y) {
            for (int x = 0; x < e.width(); ++x) {
                const auto& want = e.at(x, y);
                const Color got = (*pixels)[static_cast<std::size_t>(y * e.width() + x)];
                // Unpainted pixels are passed over. The lifted icon of style 4 relies on this, as
                // its case describes no face: grey covers columns 10 to 13 and rows 8 to 11, the
                // icon then covers columns 8 to 11 and rows 6 to 9, and 12 grey pixels remain to
                // be checked.
                if (!want || got == *want) continue;
                // Names the first five wrong pixels, so a wholly wrong picture does not flood the
                // log; counting goes on and the total is reported after the loops.
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not "
                                  << *want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GalleryTest, PngOutputHoldsTheSameSurface) {
    const QString out = path("disabled.png");
    const ToolRun r = RunTool(ButtonArgs(kNoFaceStyle, 4) << "--out" << out);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QImage image(out);
    // A file that is missing or no picture gives a null image, from which no pixel may be read.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(W, H));
    // Two opposite corners stand for the whole surface, which is one flat colour for a disabled
    // button without a face.
    EXPECT_EQ(FromQRgb(image.pixel(0, 0)), kBtnFace);
    EXPECT_EQ(FromQRgb(image.pixel(W - 1, H - 1)), kBtnFace);
}

// At --scale N the file holds N x N device pixels for each logical one: the art of every face
// and fill is its ratio-1 picture blown up, and --scale 1 is the picture without the option.
TEST_F(GalleryTest, ScaleDrawsForADenseScreen) {
    struct Case {
        const char* name;
        QStringList args;
    };
    const Case cases[] = {
        {"style 3 pressed", ButtonArgs(3, 3)},
        {"style 10 hot", ButtonArgs(10, 2)},
        {"segmented fill", ProgressArgs(0, 57)},
        {"glossy fill", ProgressArgs(9, 57)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = path("plain.png");
        const QString one = path("one.png");
        ASSERT_EQ(RunTool(QStringList(c.args) << "--out" << plain).exitCode, 0);
        ASSERT_EQ(RunTool(QStringList(c.args) << "--scale"
                                              << "1"
                                              << "--out" << one)
                      .exitCode,
                  0);
        // The files are compared byte for byte, not just as pictures, so metadata that differed
        // between the two runs would fail here as well.
        EXPECT_EQ(test::ReadBytes(plain), test::ReadBytes(one));
        const QImage reference(one);
        for (const int n : {2, 3}) {
            SCOPED_TRACE(n);
            const QString dense = path("dense.png");
            const ToolRun r =
                RunTool(QStringList(c.args) << "--scale" << QString::number(n) << "--out" << dense);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            const QImage image(dense);
            // The loops below take their bounds from W, H and n, so the size has to be right
            // before they read pixels.
            ASSERT_EQ(image.size(), QSize(W * n, H * n));
            int off = 0;
            for (int y = 0; y < H * n; ++y) {
                // Integer division maps each block of n x n device pixels to one logical pixel: at
                // n = 2, x = 6 and x = 7 both compare with column 3.
                for (int x = 0; x < W * n; ++x) off += image.pixel(x, y) != reference.pixel(x / n, y / n);
            }
            EXPECT_EQ(off, 0);
        }
    }
    // The about window's surface comes at device resolution too.
    const QString about = path("about.png");
    ASSERT_EQ(RunTool({"about", "--scale", "2", "--out", about}).exitCode, 0);
    const QImage aboutImage(about);
    // These are lower bounds: the logical window may be larger than 361 x 108, but not smaller.
    EXPECT_GE(aboutImage.width(), 2 * 361);
    EXPECT_GE(aboutImage.height(), 2 * 108);
    // The sum of the two remainders is zero only if both sides are even, as twice a whole number
    // of logical pixels must be.
    EXPECT_EQ(aboutImage.width() % 2 + aboutImage.height() % 2, 0);

    // Two whole numbers outside the accepted range and one that is not whole; each must be refused
    // with status 2.
    for (const char* bad : {"0", "5", "1.5"}) {
        EXPECT_EQ(RunTool(ButtonArgs(3, 1) << "--scale" << bad << "--out" << path("bad.png")).exitCode, 2)
            << bad;
    }
}

// The caption is clipped to the text box (4, 4, W - 4, H - 4), so it can only change pixels in
// there.
TEST_F(GalleryTest, CaptionStaysInsideTheTextBox) {
    const QString out = path("caption.ppm");
    const ToolRun r = RunTool(ButtonArgs(kNoFaceStyle, 1, 40, 24) << "--caption"
                                                                  << "WWWWWWWWWW"
                                                                  << "--out" << out);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto pixels = ReadPpm(out, 40, 24);
    ASSERT_TRUE(pixels);
    int inside = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Color c = (*pixels)[static_cast<std::size_t>(y * 40 + x)];
            // For 40 x 24 the box spans columns 4 to 35 and rows 4 to 19, its right and bottom
            // edges being exclusive.
            const bool inBox = x >= 4 && x < 36 && y >= 4 && y < 20;
            if (inBox) {
                // Adds one for each pixel the caption changed. How many change depends on the
                // font, so no exact number is expected.
                inside += c != kDesignBlue;
            } else {
                EXPECT_EQ(c, kDesignBlue) << x << ", " << y;
            }
        }
    }
    // Without this, a tool that drew no caption at all would pass, since the outside would be
    // untouched too.
    EXPECT_GT(inside, 0);
}

// The theme draws a push-button bevel where the application runs a themed style, so a style-6
// face that tries the theme on every paint shows more than the flat button face unless
// --no-theme switched the service off.
TEST_F(GalleryTest, NoThemeSwitchesTheThemeServiceOff) {
    for (const bool noTheme : {false, true}) {
        SCOPED_TRACE(noTheme ? "--no-theme" : "theme on");
        const QString out = path("themed.ppm");
        // With 6 as its own fallback the face keeps asking the theme; a faceless fallback would
        // leave the flat colour in both runs and tell nothing.
        QStringList args = ButtonArgs(6, 1) << "--non-theme-style"
                                            << "6"
                                            << "--out" << out;
        if (noTheme) args << "--no-theme";
        // The variable makes Qt pick the Fusion style whatever the desktop has set, so both runs
        // start from the same themed style.
        const ToolRun r = RunTool(args, {{"QT_STYLE_OVERRIDE", "fusion"}});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const auto pixels = ReadPpm(out, W, H);
        ASSERT_TRUE(pixels);
        const bool flat = std::all_of(pixels->begin(), pixels->end(), [](Color c) { return c == kBtnFace; });
        // Checks both directions at once: with the theme at least one pixel must differ from the
        // button face, and with --no-theme none may.
        EXPECT_EQ(flat, noTheme);
    }
}

// ---------------------------------------------------------------------------------------------
// Window shape

TEST_F(GalleryTest, RegionFileHoldsTheWindowShape) {
    struct Probe {
        int x;
        int y;
        bool inside;
    };
    // Style 5 is probed at (0, 0) and at (1, 0): the first is cut off and the second is not, so
    // the top row loses a single pixel at that corner.
    struct Case {
        int style;
        std::vector<Probe> probes;
    };
    // The rounded shape and the bevel cut the corners; the bevel cuts the bottom ones by two.
    const std::vector<Case> cases = {
        {kNoFaceStyle, {{0, 0, true}, {W - 1, 0, true}, {0, H - 1, true}, {W - 1, H - 1, true}}},
        {10,
         {{0, 0, false},
          {W - 1, 0, false},
          {0, H - 1, false},
          {W - 1, H - 1, false},
          {W / 2, H / 2, true},
          {W / 2, 0, true}}},
        {5, {{0, 0, false}, {1, 0, true}, {W - 1, H - 1, false}, {W / 2, H / 2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const QString shape = path("shape.pbm");
        // The shape is an extra output; the picture itself still has to be asked for with --out.
        const ToolRun r =
            RunTool(ButtonArgs(c.style, 1) << "--out" << path("face.ppm") << "--region-out" << shape);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray bytes = test::ReadBytes(shape);
        const QByteArray header = "P4\n24 20\n";
        // Rows of a binary PBM are padded to whole bytes, hence the rounding up: (24 + 7) / 8 = 3.
        constexpr int kRowBytes = (W + 7) / 8;
        ASSERT_TRUE(bytes.startsWith(header)) << bytes.left(12).toStdString();
        // Nine bytes of header and 3 * 20 of bits make 69; checked first because the probes index
        // straight into the bytes.
        ASSERT_EQ(bytes.size(), header.size() + kRowBytes * H);
        for (const Probe& p : c.probes) {
            // Probe (12, 10) reads byte 9 + 10 * 3 + 12 / 8 = 40.
            const auto byte = static_cast<unsigned char>(bytes[header.size() + p.y * kRowBytes + p.x / 8]);
            // The leftmost pixel is the highest bit. For x = 12 the mask is 0x80 >> 4 = 0x08, and
            // a set bit means the pixel belongs to the window.
            const bool inside = (byte & (0x80 >> (p.x % 8))) != 0;
            EXPECT_EQ(inside, p.inside) << "(" << p.x << ", " << p.y << ")";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Timing and standard output

TEST_F(GalleryTest, RepeatPrintsExactlyOneMedianLine) {
    // Anchored at both ends, so text before the line or a second median line after it fails the
    // match. The fraction is optional, as a median may be whole.
    const QRegularExpression line(QStringLiteral("^paint_us_median=[0-9]+(\\.[0-9]+)?\\n$"));
    // An odd count has one middle measurement and an even count such as 4 has two; either way a
    // single number must come out.
    const std::vector<QStringList> cases = {
        ButtonArgs(kNoFaceStyle, 2) << "--repeat"
                                    << "3",
        ButtonArgs(10, 3) << "--repeat"
                          << "4",
        ProgressArgs(0, 40) << "--repeat"
                            << "3",
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun r = RunTool(QStringList(args) << "--out" << path("timed.png"));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(line.match(QString::fromUtf8(r.out)).hasMatch()) << r.out.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// About window

// The Close button's second row, from its gradient between the face colour shifted by +15 and by
// -15 in the order a press decides; the background beside it and its shadow outline.
TEST_F(GalleryTest, AboutWritesTheWindowsClientSurfaceRaisedOrPressed) {
    struct Case {
        const char* name;
        QStringList extra;
        Color face;
        bool pressed;
    };
    const Case cases[] = {
        {"raised", {}, kBtnFace, false},
        {"pressed", {"--pressed"}, kBtnFace, true},
        {"pressed on another face", {"--pressed", "--syscolor", "15=0x406080"}, 0x406080, true},
    };
    // Works out the gradient one step away from its starting colour. For the default face red runs
    // between 227 and 197: raised, 227 - 30 / 26 is about 225.85 and rounds to 226; pressed, 197 +
    // 30 / 26 is about 198.15 and rounds to 198. The two states therefore cannot pass for each
    // other.
    const auto row1 = [](Color from, Color to) {
        const auto ch = [](int a, int b) {
            // The step is narrowed to float before it is added in double, and nearbyint rounds
            // halves to even in the default mode. Another order of conversions could shift a
            // channel by one near a half.
            const float step = static_cast<float>(static_cast<double>(b - a) / 26.0);
            return static_cast<int>(std::nearbyint(a + static_cast<double>(step)));
        };
        return Rgb(ch(RedOf(from), RedOf(to)), ch(GreenOf(from), GreenOf(to)), ch(BlueOf(from), BlueOf(to)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path("about.png");
        const ToolRun r = RunTool(QStringList{"about"} + c.extra << "--out" << out);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        const QImage image(out);
        // Also catches an unreadable file, whose width is 0, and guarantees that the pixels probed
        // below exist.
        ASSERT_GE(image.width(), 361);
        ASSERT_GE(image.height(), 108);
        // The faces used here have channels from 64 to 212, so neither limit takes effect; they
        // keep a lighter or darker face within 0 to 255.
        const Color light = Rgb(std::min(RedOf(c.face) + 15, 255), std::min(GreenOf(c.face) + 15, 255),
                                std::min(BlueOf(c.face) + 15, 255));
        const Color dark = Rgb(std::max(RedOf(c.face) - 15, 0), std::max(GreenOf(c.face) - 15, 0),
                               std::max(BlueOf(c.face) - 15, 0));
        // Row 80 is taken by the shadow outline, so row 81 is the first where the gradient shows,
        // one step in.
        EXPECT_EQ(FromQRgb(image.pixel(300, 81)), c.pressed ? row1(dark, light) : row1(light, dark));
        EXPECT_EQ(FromQRgb(image.pixel(289, 90)), c.face);
        // The outline is the same grey in all three cases, whatever the face colour or state.
        EXPECT_EQ(FromQRgb(image.pixel(300, 80)), 0x808080u);
    }
}

// ---------------------------------------------------------------------------------------------
// Command line errors

TEST_F(GalleryTest, BadCommandLinesExitWithStatusTwo) {
    const QString out = path("never.ppm");
    // Wraps the extra words in a command that is otherwise complete, so the refusal can be put
    // down to those words.
    const auto button = [&out](QStringList extra) {
        return ButtonArgs(kNoFaceStyle, 1) + extra << "--out" << out;
    };
    // Several values sit just past a limit: 0x1000000 is one more than the largest 24-bit colour,
    // and 40000 exceeds 32767, the largest signed 16-bit number. In the case of an option without
    // its value, --caption has to come last, or it would take the next word as its text.
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"no command", {}},
        {"unknown command", {"frobnicate", "--out", out}},
        {"missing --out", ButtonArgs(kNoFaceStyle, 1)},
        {"missing --state", {"button", "--style", "0", "--width", "24", "--height", "20", "--out", out}},
        {"unknown option", button({"--shiny"})},
        {"state 0", ButtonArgs(0, 0) << "--out" << out},
        {"state 5", ButtonArgs(0, 5) << "--out" << out},
        {"width 0", ButtonArgs(0, 1, 0, 20) << "--out" << out},
        {"width not a number",
         {"button", "--style", "0", "--state", "1", "--width", "2x", "--height", "20", "--out", out}},
        {"colour not hex", button({"--back-color", "0xZZ"})},
        {"negative colour", button({"--font-color", "-5"})},
        {"unknown output format", ButtonArgs(0, 1) << "--out" << path("never.bmp")},
        {"region not a PBM", button({"--region-out", path("never.png")})},
        {"system colour index out of range", button({"--syscolor", "31=0"})},
        {"system colour without a value", button({"--syscolor", "15"})},
        {"system colour beyond 24 bits", button({"--syscolor", "15=0x1000000"})},
        {"unknown palette", button({"--palette", "pastel"})},
        {"repeat 0", button({"--repeat", "0"})},
        {"value 2", button({"--value", "2"})},
        {"icon size beyond 16 bits", button({"--icon-size", "40000"})},
        {"flag with a value", button({"--focus=1"})},
        {"icon that cannot be read", button({"--icon", path("missing.png")})},
        {"option without its value", ButtonArgs(0, 1) << "--out" << out << "--caption"},
        {"progress without --mode",
         {"progress", "--value", "5", "--width", "24", "--height", "20", "--out", out}},
        {"button option on progress", ProgressArgs(0, 5) << "--style"
                                                         << "1"
                                                         << "--out" << out},
        {"sheet without --out", {"sheet"}},
        {"about without --out", {"about", "--pressed"}},
        {"timing on about", {"about", "--repeat", "3", "--out", out}},
        {"a value for --pressed", {"about", "--pressed=1", "--out", out}},
    };
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.exitCode, 2);
        // Complaints belong on the error channel, so a script reading standard output gets nothing
        // from a refused command.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("vorlund-gallery: ")) << r.err.toStdString();
        // A refused command must leave no picture behind. The path is shared by the cases, so a
        // file written by one would fail those after it as well.
        EXPECT_FALSE(QFile::exists(out));
    }
}

// ---------------------------------------------------------------------------------------------
// Catalogue

TEST_F(GalleryTest, SheetWritesEveryPictureAndTheOverview) {
    // The folder does not exist yet, so the tool has to create it.
    const QString dir = path("sheet");
    const ToolRun r = RunTool({"sheet", "--out", dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    struct Case {
        const char* file;
        QSize size;
    };
    // Style numbers are padded to two digits and progress values to three. A vertical bar is
    // stored upright, 20 wide and 80 high.
    const std::vector<Case> cases = {
        {"button-style00-normal.png", {96, 32}},           {"button-style10-disabled-focus.png", {96, 32}},
        {"button-style05-custom-hot-focus.png", {96, 32}}, {"progress-mode0-value000.png", {120, 20}},
        {"progress-mode9-value100.png", {120, 20}},        {"progress-mode2-vertical-value050.png", {20, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A missing or unreadable file loads as a null image of size 0 x 0, so this checks that
        // the file exists as well as its size.
        EXPECT_EQ(QImage(dir + QLatin1Char('/') + QLatin1String(c.file)).size(), c.size);
    }
    // The overview has only to be a readable picture; its size and content are left open.
    EXPECT_FALSE(QImage(dir + QStringLiteral("/overview.png")).isNull());
    // A style without a focus look has no focused pictures.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/button-style00-normal-focus.png")));
}

}  // namespace
}  // namespace vl
