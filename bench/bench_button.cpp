// Refresh of a 92 x 28 "Save" button in styles 0 to 4 and 6, each state, beside what a plain
// QPushButton of the same size, font and caption costs to render into an image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "controls/button/button.h"
#include "platform/syscolors.h"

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
std::unique_ptr<vl::Button> MakeButton(int style, int state) {
    auto b = std::make_unique<vl::Button>();
    b->InitNew();
    b->SetFont(CaptionFont());
    b->SetCaption("Save");
    b->SetNonThemeStyle(0);
    b->SetStyle(style);
    b->resizeNow(kWidth, kHeight);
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
    auto b = MakeButton(style, state);
    for (auto _ : st) {
        b->Refresh();
        benchmark::DoNotOptimize(b->surface().image().constBits());
    }
    if (b->Style() != style) st.SkipWithError("the button fell back to another style");
    static const char* const kStates[] = {"", "normal", "hot", "pressed", "disabled"};
    st.SetLabel(kStates[state]);
}

void BM_QPushButtonRender(benchmark::State& st) {
    QPushButton button("Save");
    button.setFont(CaptionFont());
    button.resize(kWidth, kHeight);
    button.setAttribute(Qt::WA_DontShowOnScreen);
    button.show();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : st) {
        button.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_ButtonRefresh)->ArgsProduct({{0, 1, 2, 3, 4, 6}, {1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPushButtonRender)->Unit(benchmark::kMicrosecond);

}  // namespace
