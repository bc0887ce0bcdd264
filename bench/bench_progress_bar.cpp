// DrawProgressBar of a 425 x 25 bar in each fill mode at 57 %, beside what a QProgressBar of the
// same size at 57 % costs to render into an image; and one whole splash tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>
#include <QTimer>

#include "app/frm_splash.h"
#include "app/prompts.h"
#include "controls/progressbar/progress_bar.h"

namespace {

constexpr int kWidth = 425;
constexpr int kHeight = 25;

void BM_DrawProgressBar(benchmark::State& st) {
    vl::ProgressBar bar;
    bar.resizeNow(kWidth, kHeight);
    bar.SetColor(0x00C00000);
    bar.SetBrushStyle(4);
    bar.SetScrolling(static_cast<int>(st.range(0)));
    bar.SetValue(57);
    for (auto _ : st) {
        bar.DrawProgressBar();
        benchmark::DoNotOptimize(bar.surface().image().constBits());
    }
}

void BM_QProgressBarRender(benchmark::State& st) {
    QProgressBar bar;
    bar.resize(kWidth, kHeight);
    bar.setValue(57);
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.show();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : st) {
        bar.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A tick's whole work: read Value, write Value + 1 (which repaints), read it again.
void BM_SplashTick(benchmark::State& st) {
    vl::DesktopPrompts prompts;
    auto* splash = new vl::frmSplash(prompts, [] {});
    splash->Load();
    splash->timer("Timer1")->stop();
    auto* bar = splash->control<vl::ProgressBar>("progress");
    for (auto _ : st) {
        st.PauseTiming();
        bar->SetValue(40);
        st.ResumeTiming();
        splash->Timer1_Timer();
    }
    delete splash;
}

BENCHMARK(BM_DrawProgressBar)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QProgressBarRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashTick)->Unit(benchmark::kMicrosecond);

}  // namespace
