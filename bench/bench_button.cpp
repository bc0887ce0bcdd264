// Refresh of a 92 x 28 "Save" button in every style and state, beside what a plain QPushButton
// of the same size, font and caption costs to render into an image; and the same at device
// pixel ratio 2, as on a dense laptop screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "controls/button/button.h"
#include "syscolors.h"

namespace {

constexpr int kWidth = 92;
constexpr int kHeight = 28;

QFont CaptionFont() {
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

void Send(QWidget& w, QEvent::Type type, Qt::MouseButtons held) {
    const QPointF centre(w.width() / 2, w.height() / 2);
    QMouseEvent e(type, centre, w.mapToGlobal(centre), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// A button as the main window has it, put into `state` through its own events.
std::unique_ptr<vl::Button> MakeButton(int style, int state, int ratio = 1) {
    auto b = std::make_unique<vl::Button>();
    b->InitNew();
    b->SetFont(CaptionFont());
    b->SetCaption("Save");
    b->SetNonThemeStyle(0);
    b->SetStyle(style);
    b->resizeNow(kWidth, kHeight);
    // As a window on a screen of that ratio would have it; the control is never shown here, so
    // it cannot learn the ratio from a screen.
    b->surface().setScale(ratio);
    b->SetEnabled(state != vl::Button::kStateDisabled);
    if (state == vl::Button::kStateHot || state == vl::Button::kStatePressed) {
        Send(*b, QEvent::MouseButtonPress, Qt::LeftButton);
        if (state == vl::Button::kStateHot) Send(*b, QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return b;
}

void BM_ButtonRefresh(benchmark::State& st) {
    const int style = static_cast<int>(st.range(0));
    const int state = static_cast<int>(st.range(1));
    const int ratio = static_cast<int>(st.range(2));
    auto b = MakeButton(style, state, ratio);
    for (auto _ : st) {
        b->Refresh();
        benchmark::DoNotOptimize(b->surface().image().constBits());
    }
    if (b->Style() != style) st.SkipWithError("the button fell back to another style");
    if (b->surface().scale() != ratio) st.SkipWithError("the surface lost its ratio");
    static const char* const kStates[] = {"", "normal", "hot", "pressed", "disabled"};
    st.SetLabel(kStates[state]);
}

void BM_QPushButtonRender(benchmark::State& st) {
    const int ratio = static_cast<int>(st.range(0));
    QPushButton button("Save");
    button.setFont(CaptionFont());
    button.resize(kWidth, kHeight);
    button.setAttribute(Qt::WA_DontShowOnScreen);
    button.show();
    QImage image(kWidth * ratio, kHeight * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : st) {
        button.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_ButtonRefresh)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonRefresh)->ArgsProduct({{0, 3, 5, 6, 9, 10}, {1, 2}, {2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPushButtonRender)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
