#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cmath>

#include "main_window_fixture.h"
#include "syscolors.h"

namespace vl {
namespace {

// The contrast ratio of two colours as accessibility guidelines measure it: 1 for the same
// colour, 21 for black on white; 4.5 is the least for ordinary text.
double Contrast(QColor a, QColor b) {
    auto luminance = [](QColor c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette DarkPalette() {
    QPalette p(QColor(0x3C, 0x3F, 0x41), QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::Base, QColor(0x23, 0x25, 0x27));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3B));
    p.setColor(QPalette::ToolTipText, QColor(0xEF, 0xF0, 0xF1));
    return p;
}

QPalette HighContrastPalette() {
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::yellow);
    p.setColor(QPalette::Highlight, QColor(0x1A, 0xEB, 0xFF));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// Every tab of the window: each button's face from the palette with a caption that reads on it,
// and each text field, list and drop-down with text that reads on its background.
void ExpectReadable(frmMain& f, const QPalette& palette) {
    auto showTab = [&f](int i) {
        f.findControl<TabControl>("SSTab1")->setCurrentIndex(i);
        QApplication::processEvents();
    };
    for (int tab = 0; tab < 5; ++tab) {
        showTab(tab);
        // Every button: a face from the palette, with a caption that reads on it.
        for (Button* b : f.findChildren<Button*>()) {
            if (!b->isVisible()) continue;
            SCOPED_TRACE(b->Name().toStdString());
            const QImage& image = b->surface().image();
            const QColor face = image.pixel(3, image.height() / 2);
            double best = 1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    best = std::max(best, Contrast(image.pixel(x, y), face));
                }
            }
            // Fusion shades its bevel a little; a face left light would be far off.
            EXPECT_LT(Contrast(face, palette.color(QPalette::Button)), 1.6);
            EXPECT_GE(best, 4.5);
        }
        // Every text field, list and drop-down: its text reads on its background.
        for (QWidget* w : f.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
                !qobject_cast<QTextEdit*>(w) && !qobject_cast<QAbstractItemView*>(w) &&
                !qobject_cast<QComboBox*>(w)) {
                continue;
            }
            SCOPED_TRACE(w->objectName().toStdString());
            const QPalette& p = w->palette();
            EXPECT_GE(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 4.5);
        }
    }
}

// The main window under a desktop palette set on the application, as a desktop's platform
// theme sets it: before the window opens, or while it is open.
class PaletteTest : public MainWindowTest {
protected:
    void TearDown() override {
        MainWindowTest::TearDown();
        QApplication::setPalette(saved_);
        PinSysColors(ReferenceSysColors());
    }
    void Use(const QPalette& p) {
        UnpinSysColors();
        QApplication::setPalette(p);
        QApplication::processEvents();
    }

    QPalette saved_ = QApplication::palette();
};

TEST_F(PaletteTest, TheMainWindowAndItsControlsFollowADarkOrHighContrastPalette) {
    struct Case {
        const char* name;
        QPalette palette;
    };
    for (const Case& c : {Case{"dark", DarkPalette()}, Case{"high contrast", HighContrastPalette()}}) {
        SCOPED_TRACE(c.name);
        Use(c.palette);
        // The system colours the controls draw with are the palette's.
        EXPECT_EQ(SysColor(COLOR_BTNFACE), FromQRgb(c.palette.color(QPalette::Button).rgb()));
        EXPECT_EQ(SysColor(COLOR_BTNTEXT), FromQRgb(c.palette.color(QPalette::ButtonText).rgb()));
        EXPECT_EQ(SysColor(COLOR_WINDOW), FromQRgb(c.palette.color(QPalette::Base).rgb()));

        frmMain& f = open();
        ExpectReadable(f, c.palette);
        EXPECT_EQ(f.palette().color(QPalette::Window), c.palette.color(QPalette::Window));
        // The Save confirmations are standard message boxes, which take the palette as well.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Saved"), QStringLiteral("Saved"));
        EXPECT_EQ(box.palette().color(QPalette::Window), c.palette.color(QPalette::Window));
        form_.reset();
    }
}

TEST_F(PaletteTest, APaletteSwitchedWhileTheWindowIsOpenIsFollowed) {
    frmMain& f = open();
    Use(DarkPalette());
    QApplication::processEvents();
    ExpectReadable(f, DarkPalette());
}

}  // namespace
}  // namespace vl
