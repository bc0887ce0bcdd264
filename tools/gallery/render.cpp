#include "render.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "controls/button/about_window.h"
#include "image_files.h"
#include "syscolors.h"
#include "theme.h"

namespace vl::gallery {
namespace {

void SendMouse(QWidget& control, QEvent::Type type, QPointF pos, Qt::MouseButtons buttonsHeld) {
    QMouseEvent event(type, pos, control.mapToGlobal(pos), Qt::LeftButton, buttonsHeld, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &event);
}

// States 1 to 3 are reached through the button's own events on an enabled button: Enabled set
// to true rests it in state 1, a primary press shows it pressed, and a release after the press
// leaves it hot. The release happens outside the control, as when the pointer slides off before
// letting go, so the host raises no Click and a toggle button keeps the Value it was given.
// A toggle button that is off leaves a release still pressed, waiting for the click that would
// switch it on; it rests hot only once a click has switched it off. So that it shows hot with
// the Value it was given, it is released as a push button and gets its type back afterwards; a
// repaint puts a toggle button into state 3 only while its Value is true.
void PutIntoState(Button& b, int state) {
    b.SetEnabled(state != Button::kStateDisabled);
    if (state != Button::kStatePressed && state != Button::kStateHot) return;
    const QPointF centre(b.width() / 2, b.height() / 2);
    SendMouse(b, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    if (state != Button::kStateHot) return;
    const int type = b.ButtonType();
    const bool waitsForClick = type == Button::kToggleButton && !b.Value();
    if (waitsForClick) b.SetButtonType(0);
    SendMouse(b, QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::NoButton);
    if (waitsForClick) b.SetButtonType(type);
}

void PrintMedian(double micros) {
    std::printf("paint_us_median=%.3f\n", micros);
    std::fflush(stdout);
}

}  // namespace

void SetUpSysColors(const SysColorSetup& setup) {
    if (!setup.systemPalette) {
        PinSysColors(ReferenceSysColors());
    } else {
        UnpinSysColors();
        if (setup.overrides.empty()) return;
        // Overrides need a pinned table; pinning the palette's present values keeps every other
        // entry as the desktop has it.
        SysColorTable table{};
        for (int i = 0; i < kSysColorCount; ++i) table[static_cast<std::size_t>(i)] = SysColor(i);
        PinSysColors(table);
    }
    for (const auto& [index, value] : setup.overrides) PinSysColor(index, value);
}

PicturePtr LoadPicture(const QString& file, std::string_view option) {
    QImage image(file);
    if (image.isNull()) {
        throw UsageError("cannot read the picture " + file.toStdString() + " for " + std::string(option));
    }
    return std::make_shared<Picture>(std::move(image));
}

std::unique_ptr<Button> MakeButton(const ButtonJob& job, const PicturePtr& icon) {
    SetThemeServiceEnabled(!job.noTheme);

    auto b = std::make_unique<Button>();
    b->setUserMode(true);
    b->InitNew();

    // Every setter paints, and a face may set the background colour that later paints start
    // from, so Style goes first: no other face paints before it. Only a given NonThemeStyle goes
    // ahead of it, since the theme-drawn style falls back to it for good at its first paint
    // without a theme.
    if (job.nonThemeStyle) b->SetNonThemeStyle(*job.nonThemeStyle);
    b->SetStyle(job.style);
    if (job.buttonType) b->SetButtonType(*job.buttonType);
    if (job.value) b->SetValue(*job.value);
    if (job.customColors) b->SetUseCustomColors(true);
    if (job.showFocus) b->SetShowFocus(true);
    if (job.backColor) b->SetBackColor(*job.backColor);
    if (job.highlightColor) b->SetHighlightColor(*job.highlightColor);
    if (job.fontColor) b->SetFontColor(*job.fontColor);
    if (job.fontHighlightColor) b->SetFontHighlightColor(*job.fontHighlightColor);
    if (job.caption) b->SetCaption(*job.caption);
    if (job.captionAlign) b->SetCaptionAlign(*job.captionAlign);
    if (icon) b->SetIcon(icon);
    if (job.iconAlign) b->SetIconAlign(*job.iconAlign);
    if (job.iconSize) b->SetIconSize(static_cast<qint16>(*job.iconSize));

    // The tool never shows a control: a shown top-level window may be activated by the platform
    // and hand the control the focus on its own.
    b->resizeNow(job.width, job.height);
    const Rect client{0, 0, b->width(), b->height()};
    if (b->ClientRect() != client || b->surface().width() != b->width() ||
        b->surface().height() != b->height()) {
        throw RenderError("the button's resize step did not take the size " + std::to_string(job.width) +
                          " x " + std::to_string(job.height));
    }
    if (b->width() != job.width || b->height() != job.height) {
        std::fprintf(stderr, "vorlund-gallery: note: a button is at least 20 x 20 pixels; drawn at %d x %d\n",
                     b->width(), b->height());
    }

    PutIntoState(*b, job.state);
    if (job.focus) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(b.get(), &focusIn);
    }
    b->Refresh();
    return b;
}

std::unique_ptr<ProgressBar> MakeProgressBar(const ProgressJob& job, const PicturePtr& image) {
    auto p = std::make_unique<ProgressBar>();
    p->resizeNow(job.width, job.height);
    if (p->surface().width() != job.width || p->surface().height() != job.height) {
        throw RenderError("the progress bar did not take the size " + std::to_string(job.width) + " x " +
                          std::to_string(job.height));
    }

    if (job.max) p->SetMax(*job.max);
    if (job.min) p->SetMin(*job.min);
    p->SetScrolling(job.mode);
    if (job.color) p->SetColor(*job.color);
    if (job.orientation) p->SetOrientation(*job.orientation);
    if (job.showText) p->SetShowText(true);
    if (job.brushStyle) p->SetBrushStyle(*job.brushStyle);
    if (image) p->SetImage(image);
    p->SetValue(job.value);
    return p;
}

double MedianPaintMicros(int n, const std::function<void()>& paint) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Clock::time_point start = Clock::now();
        paint();
        const Clock::time_point end = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const std::size_t mid = micros.size() / 2;
    return micros.size() % 2 == 1 ? micros[mid] : (micros[mid - 1] + micros[mid]) / 2;
}

void RunButton(const Command& command) {
    const ButtonJob& job = command.button;
    const PicturePtr icon = job.iconFile ? LoadPicture(*job.iconFile, "--icon") : nullptr;
    SetUpSysColors(command.colors);
    const std::unique_ptr<Button> b = MakeButton(job, icon);

    // The whole surface is written, not cut by the window shape; the shape has its own file.
    const Surface& surface = b->surface();
    WriteImage(surface.image(), command.output.file);
    if (!command.output.regionFile.isEmpty()) {
        WriteShape(b->WindowRegion(), surface.width(), surface.height(), command.output.regionFile);
    }
    if (command.output.repeat > 0)
        PrintMedian(MedianPaintMicros(command.output.repeat, [&b] { b->Refresh(); }));
}

void RunProgress(const Command& command) {
    const ProgressJob& job = command.progress;
    const PicturePtr image = job.imageFile ? LoadPicture(*job.imageFile, "--image") : nullptr;
    SetUpSysColors(command.colors);
    const std::unique_ptr<ProgressBar> p = MakeProgressBar(job, image);

    // The control's own surface, which every paint ends by copying the back buffer onto; the
    // buffer itself may be larger than the control.
    WriteImage(p->surface().image(), command.output.file);
    if (command.output.repeat > 0) {
        PrintMedian(MedianPaintMicros(command.output.repeat, [&p] { p->DrawProgressBar(); }));
    }
}

void RunAbout(const Command& command) {
    SetUpSysColors(command.colors);
    auto b = std::make_unique<Button>();
    b->setUserMode(true);
    b->InitNew();
    b->About();
    auto* about = b->findChild<AboutWindow*>();
    if (!about || !about->isVisible()) throw RenderError("the button's about window did not show");
    if (command.about.pressed) {
        const QPointF at(about->width() / 2, about->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, about->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(about, &press);
    }
    WriteImage(about->surface().image(), command.output.file);
}

}  // namespace vl::gallery
