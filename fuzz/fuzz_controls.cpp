// The control driver: the input is a script of property changes, sizes and input events,
// applied to a Button and a ProgressBar, each repainted after every step as the controls
// repaint themselves. Sizes stay at or below 1024 pixels and fonts below 200 pixels, so that one
// run stays quick; every other number may be anything a caller could pass.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "controls/button/button.h"
#include "controls/progressbar/progress_bar.h"
#include "fuzz_support.h"
#include "property_bag.h"
#include "surface.h"

namespace {

using vl::fuzz::ByteReader;

constexpr int kMaxSteps = 64;
constexpr int kMaxExtent = 1024;
constexpr int kMaxPicture = 24;
constexpr int kMaxCaption = 48;

// An explicit colour, a system-colour reference in or out of the table, or any 32 bits.
vl::Color AnyColor(ByteReader& in) {
    switch (in.u8() % 4) {
        case 0:
            return in.u32() & 0x00FFFFFFu;
        case 1:
            return vl::SysColorRef(in.u8() % 40);
        case 2:
            return vl::SysColorRef(in.u8());
        default:
            return in.u32();
    }
}

QFont AnyFont(ByteReader& in) {
    static const char* const kFamilies[] = {"DejaVu Sans", "Liberation Sans", "Arial", "Verdana", ""};
    QFont f(QString::fromLatin1(kFamilies[in.u8() % std::size(kFamilies)]));
    const int size = in.u8();
    if (size % 5 == 0) {
        f.setPixelSize(std::max(size % 200, 1));
    } else {
        f.setPointSizeF(std::max(size / 4.0 * (in.u8() % 4 + 1) / 4.0, 0.25));
    }
    const int style = in.u8();
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

// Null, an empty picture, or a small one whose pixels (alpha included) come from the input.
vl::PicturePtr AnyPicture(ByteReader& in) {
    const int kind = in.u8() % 3;
    if (kind == 0) return nullptr;
    if (kind == 1) return std::make_shared<vl::Picture>();
    const int w = in.u8() % kMaxPicture + 1;
    const int h = in.u8() % kMaxPicture + 1;
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, in.u32());
    }
    return std::make_shared<vl::Picture>(image);
}

// A bag with some of the keys the controls read, each holding a value of any JSON kind.
vl::PropertyBag AnyBag(ByteReader& in) {
    // The button's keys, then the progress bar's.
    static const QStringList kKeys =
        QStringLiteral(
            "Icon Style Caption IconSize CaptionAlign IconAlign iNonThemeStyle Enabled ShowFocus "
            "USeCustomColors BackColor HighlightColor FontColor FontHighlightColor ToolTipText Tooltiptitle "
            "ToolTipIcon ToolTipType ttBackColor ttForeColor Font ButtonType Value "
            "BrushStyle Color Image Max Min Orientation Scrolling ShowText")
            .split(u' ');
    vl::PropertyBag bag;
    const int count = in.u8() % 12;
    for (int i = 0; i < count && !in.empty(); ++i) {
        const QString key = kKeys[in.u8() % kKeys.size()];
        switch (in.u8() % 6) {
            case 0:
                bag.write(key, in.anyInt());
                break;
            case 1:
                bag.write(key, static_cast<qint64>(AnyColor(in)));
                break;
            case 2: {
                // Any double, read from its bits: huge, tiny, fractional or infinite.
                const std::uint64_t high = in.u32();
                bag.write(key, std::bit_cast<double>((high << 32) | in.u32()));
                break;
            }
            case 3:
                bag.write(key, in.flag());
                break;
            case 4:
                bag.write(key, in.text(16));
                break;
            default:
                bag.writeFont(key, AnyFont(in));
                break;
        }
    }
    return bag;
}

// Input events go through the application as the platform's would, so that a disabled control
// is left out as it is on the screen.
void Send(QWidget& w, QEvent& e) {
    QCoreApplication::sendEvent(&w, &e);
}

class Driver {
public:
    explicit Driver(ByteReader& in) : in_(in) {}

    void Run(vl::Button& button, vl::ProgressBar& bar) {
        // The script sizes the controls before its first step.
        Resize(button);
        Resize(bar);
        for (int step = 0; step < kMaxSteps && !in_.empty(); ++step) {
            const std::uint8_t op = in_.u8();
            // Every step ends with the full repaint of the control it touched, as that control
            // repaints itself, after which what the control promises must hold: the bar's
            // percentage is at most 100 and its colour explicit, the button is in one of its
            // five states.
            if (op & 0x80) {
                StepBar(bar, op & 0x7F);
                bar.DrawProgressBar();
                if (bar.Percent() > 100 || vl::IsSysColorRef(bar.Color())) std::abort();
            } else {
                StepButton(button, op);
                button.Refresh();
                const int state = button.ButtonState();
                if (state < vl::Button::kStateNone || state > vl::Button::kStateDisabled) std::abort();
            }
        }
        // And once through Qt's paint of each widget.
        button.grab();
        bar.grab();
    }

private:
    QPoint AnyPoint(const QWidget& w) {
        return {in_.size(w.width() + 40) - 20, in_.size(w.height() + 40) - 20};
    }

    // Press, release, double click or move; of any button, at a point in or near the control.
    void Mouse(QWidget& w) {
        static constexpr QEvent::Type kTypes[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                  QEvent::MouseButtonDblClick, QEvent::MouseMove};
        static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                                       Qt::BackButton};
        const QEvent::Type type = kTypes[in_.u8() % std::size(kTypes)];
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : kButtons[in_.u8() % 4];
        const QPointF pos = AnyPoint(w);
        // After a release the button is no longer among those held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, pos, w.mapToGlobal(pos), button, held, Qt::NoModifier);
        // The clock only moves on, by up to a second, so double clicks are sometimes in time.
        clock_ += in_.u16() % 1000;
        e.setTimestamp(clock_);
        Send(w, e);
    }

    void Key(QWidget& w) {
        static constexpr int kKeys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_A,
                                        Qt::Key_Escape};
        const bool press = in_.flag();
        const int key = in_.flag() ? kKeys[in_.u8() % std::size(kKeys)] : in_.u16();
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : in_.text(2);
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text, in_.flag());
        Send(w, e);
    }

    void Focus(QWidget& w) {
        QFocusEvent e(in_.flag() ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
        Send(w, e);
    }

    void EnterOrLeave(QWidget& w) {
        if (in_.flag()) {
            const QPointF pos = AnyPoint(w);
            QEnterEvent e(pos, pos, w.mapToGlobal(pos));
            Send(w, e);
        } else {
            QEvent e(QEvent::Leave);
            Send(w, e);
        }
    }

    // Showing a control shows the window it sits on too, so that it really becomes visible.
    void ShowOrHide(QWidget& w) {
        if (in_.flag()) {
            w.show();
            w.window()->show();
        } else {
            w.hide();
        }
    }

    // Function arguments are evaluated in no fixed order, so values are read into locals first:
    // a saved input must mean the same to every compiler.
    template <std::size_t N>
    std::array<int, N> Ints() {
        std::array<int, N> values;
        for (int& v : values) v = in_.anyInt();
        return values;
    }

    vl::Surface SmallSurface() {
        const int w = in_.size(64);
        const int h = in_.size(64);
        return vl::Surface(w, h, 0x123456);
    }

    void Resize(vl::UserControl& c) {
        const int w = in_.size(kMaxExtent);
        const int h = in_.size(kMaxExtent);
        c.resizeNow(w, h);
    }

    void StepButton(vl::Button& b, int op) {
        switch (op % 32) {
            case 0:
                b.SetStyle(in_.anyInt());
                break;
            case 1:
                b.SetCaption(in_.text(kMaxCaption));
                break;
            case 2:
                b.SetIcon(AnyPicture(in_));
                break;
            case 3:
                b.SetIconAlign(in_.anyInt());
                break;
            case 4:
                b.SetIconSize(static_cast<qint16>(in_.anyInt()));
                break;
            case 5:
                b.SetCaptionAlign(in_.anyInt());
                break;
            case 6:
                b.SetNonThemeStyle(in_.anyInt());
                break;
            case 7:
                b.SetEnabled(in_.flag());
                break;
            case 8:
                b.SetShowFocus(in_.flag());
                break;
            case 9:
                b.SetUseCustomColors(in_.flag());
                break;
            case 10:
                b.SetBackColor(AnyColor(in_));
                break;
            case 11:
                b.SetHighlightColor(AnyColor(in_));
                break;
            case 12:
                b.SetFontColor(AnyColor(in_));
                break;
            case 13:
                b.SetFontHighlightColor(AnyColor(in_));
                break;
            case 14:
                b.SetToolTip(in_.text(kMaxCaption));
                break;
            case 15:
                b.SetToolTipTitle(in_.text(kMaxCaption));
                break;
            case 16:
                b.SetToolTipIcon(in_.anyInt());
                break;
            case 17:
                b.SetToolTipType(in_.anyInt());
                break;
            case 18:
                b.SetToolTipBackColor(AnyColor(in_));
                break;
            case 19:
                b.SetToolTipForeColor(AnyColor(in_));
                break;
            case 20:
                b.SetFont(AnyFont(in_));
                break;
            case 21:
                b.SetButtonType(in_.anyInt());
                break;
            case 22:
                b.SetValue(in_.flag());
                break;
            case 23:
                Resize(b);
                break;
            case 24:
            case 25:
                Mouse(b);
                break;
            case 26:
                Key(b);
                break;
            case 27:
                Focus(b);
                break;
            case 28:
                EnterOrLeave(b);
                break;
            case 29:
                ShowOrHide(b);
                break;
            case 30:
                b.Restore(AnyBag(in_));
                break;
            default:
                // What the control writes, it must read back.
                b.setUserMode(in_.flag());
                b.Restore(b.Save());
                break;
        }
    }

    void StepBar(vl::ProgressBar& p, int op) {
        switch (op % 20) {
            case 0:
                p.SetBrushStyle(in_.anyInt());
                break;
            case 1:
                p.SetColor(AnyColor(in_));
                break;
            case 2:
                p.SetFont(AnyFont(in_));
                break;
            case 3:
                p.SetImage(AnyPicture(in_));
                break;
            case 4:
                p.SetMax(in_.anyInt());
                break;
            case 5:
                p.SetMin(in_.anyInt());
                break;
            case 6:
                p.SetOrientation(in_.anyInt());
                break;
            case 7:
                p.SetScrolling(in_.anyInt());
                break;
            case 8:
                p.SetShowText(in_.flag());
                break;
            case 9:
                p.SetValue(in_.anyInt());
                break;
            case 10:
                p.SetHdc(nullptr);
                break;
            case 11:
                Resize(p);
                break;
            case 12: {
                vl::Surface target = SmallSurface();
                const auto [xSrc, ySrc, w, h, xDst, yDst] = Ints<6>();
                p.pDraw(target, xSrc, ySrc, w, h, xDst, yDst);
                break;
            }
            case 13: {
                vl::Surface target = SmallSurface();
                const auto [x, y, x2, y2] = Ints<4>();
                p.DrawLine(x, y, x2, y2, target, AnyColor(in_));
                break;
            }
            case 14: {
                vl::Surface target = SmallSurface();
                vl::Color first = AnyColor(in_);
                vl::Color second = AnyColor(in_);
                const auto [x, y, x2, y2] = Ints<4>();
                p.DrawGradient(first, second, x, y, x2, y2, target, in_.flag());
                break;
            }
            case 15:
                p.SetHwnd(in_.flag() ? &p : nullptr);
                break;
            case 16:
                ShowOrHide(p);
                break;
            case 17:
                p.Restore(AnyBag(in_));
                break;
            case 18:
                p.Restore(p.Save());
                break;
            default:
                p.Terminate();
                break;
        }
    }

    ByteReader& in_;
    quint64 clock_ = 1000;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    // The controls sit on a window as on a form; a control made without one would be a window
    // of its own, 640 x 480 and painted at that size before the script could size it.
    QWidget window;
    vl::Button button(&window);
    vl::ProgressBar bar(&window);
    // A control starts either new or from a saved design, as a form sites it.
    if (in.flag()) {
        button.InitNew();
    } else {
        button.Restore(AnyBag(in));
    }
    Driver(in).Run(button, bar);
    // What the controls left for the event loop (repaint requests of a shown window) is
    // delivered, so that nothing of this run is still queued when the next one starts.
    QCoreApplication::sendPostedEvents();
    return 0;
}
