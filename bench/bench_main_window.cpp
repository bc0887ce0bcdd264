// The main window's load with a stored roster of 1,000 / 100,000 / 1,000,000 members: time to
// a shown window and the memory it holds, beside a QListWidget filled with the same entries
// (what a plain Qt list would cost).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <map>
#include <string>

#include "app/clan_store.h"
#include "app/frm_main.h"
#include "app/prompts.h"
#include "syscolors.h"

namespace {

// Resident and peak resident memory of this process, in MiB.
double StatusField(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        // The prefix test keeps a field name found further along a line from matching. stod skips
        // the padding and stops at the unit, and the kernel counts in kB: "VmRSS:   204800 kB"
        // gives 200.0.
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    }
    // No such field, or no /proc to read, yields 0 rather than an error.
    return 0;
}

struct Roster {
    QTemporaryDir dir;
    QStringList lines;
};

Roster& RosterOf(int n) {
    static std::map<int, std::unique_ptr<Roster>> rosters;
    // A size asked for the first time gets a null pointer here, which the test below fills; later
    // calls reuse the stored file. The roster sits behind a pointer in a static map, so the
    // returned reference stays valid until exit.
    auto& r = rosters[n];
    if (!r) {
        r = std::make_unique<Roster>();
        for (int i = 0; i < n; ++i)
            r->lines.append(QStringLiteral("Name: Member %1 | Rank: [CL%2]").arg(i).arg(i % 5));
        vl::ClanStore(r->dir.path(), r->dir.filePath("settings.ini"))
            .SaveListFile(vl::kMembersFile, r->lines);
    }
    return *r;
}

void BM_MainWindowLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Roster& r = RosterOf(n);
    // Read after RosterOf, so the roster's own lines are in the baseline and not in held_MiB.
    const double before = StatusField("VmRSS");
    double held = 0;
    vl::DesktopPrompts prompts;
    for (auto _ : state) {
        auto* form = new vl::frmMain(vl::ClanStore(r.dir.path(), r.dir.filePath("settings.ini")), prompts);
        form->Show();
        if (!QTest::qWaitForWindowExposed(form)) state.SkipWithError("window not shown");
        QApplication::processEvents();
        state.PauseTiming();
        // Measured while the window still exists, and overwritten at each pass: the last pass is
        // the one reported.
        held = StatusField("VmRSS") - before;
        delete form;
        state.ResumeTiming();
    }
    state.counters["held_MiB"] = held;
    // The kernel's high-water mark covers the whole process since its start, so it includes the
    // peaks of benchmarks run earlier.
    state.counters["peak_MiB"] = StatusField("VmHWM");
}

void BM_QListWidgetFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Roster& r = RosterOf(n);
    const double before = StatusField("VmRSS");
    double held = 0;
    for (auto _ : state) {
        auto* list = new QListWidget;
        list->resize(241, 88);
        QFile f(r.dir.filePath(vl::kMembersFile));
        f.open(QIODevice::ReadOnly);
        // Reading and splitting are timed too, since the window's load also starts from the file.
        // SkipEmptyParts keeps a closing line break from adding a blank entry.
        list->addItems(QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        list->show();
        if (!QTest::qWaitForWindowExposed(list)) state.SkipWithError("window not shown");
        QApplication::processEvents();
        state.PauseTiming();
        held = StatusField("VmRSS") - before;
        delete list;
        state.ResumeTiming();
    }
    state.counters["held_MiB"] = held;
    state.counters["peak_MiB"] = StatusField("VmHWM");
}

// Each Arg reaches the function as range(0); the fixed count stops the library from choosing its
// own number of passes.
BENCHMARK(BM_MainWindowLoad)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_QListWidgetFill)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
