// Load and save of a million-member roster, each beside the plain file operation that is its
// floor: QFile::readAll for a load, QFile::write of the same bytes (and an fsync, as every
// save of ours makes) for a save. Goals for the compact entries the window keeps: a load within
// 1.5x of readAll, a save within 2x of write and fsync, and under twice the file's size held.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/clan_store.h"

namespace {

constexpr int kMembers = 1'000'000;

struct Roster {
    QTemporaryDir dir;
    vl::ClanStore store{dir.path(), dir.filePath("settings.ini")};
    QStringList lines;
    QByteArray bytes;

    Roster() {
        lines.reserve(kMembers);
        for (int i = 0; i < kMembers; ++i) {
            lines.append(QStringLiteral("Name: Member %1 Ærøskøbing | Rank: [CL%2]")
                             .arg(i, 7, 10, QChar('0'))
                             .arg(i % 5));
        }
        store.SaveListFile(vl::kMembersFile, lines);
        QFile f(dir.filePath(vl::kMembersFile));
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
};

Roster& TheRoster() {
    static Roster r;
    return r;
}

void BM_ReadAllFloor(benchmark::State& state) {
    Roster& r = TheRoster();
    for (auto _ : state) {
        QFile f(r.dir.filePath(vl::kMembersFile));
        f.open(QIODevice::ReadOnly);
        QByteArray b = f.readAll();
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void BM_LoadListFile(benchmark::State& state) {
    Roster& r = TheRoster();
    for (auto _ : state) {
        vl::ListLoadResult res = r.store.LoadListFile(vl::kMembersFile);
        if (res.lines.size() != kMembers) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(res.lines.data());
        // A loaded roster lives as long as the window; its release is not counted in the load.
        state.PauseTiming();
        res = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void BM_WriteFloor(benchmark::State& state) {
    Roster& r = TheRoster();
    for (auto _ : state) {
        QFile f(r.dir.filePath("floor.dat"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(r.bytes);
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void BM_WriteFsyncFloor(benchmark::State& state) {
    Roster& r = TheRoster();
    for (auto _ : state) {
        QFile f(r.dir.filePath("floor.dat"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(r.bytes);
        f.flush();
        ::fsync(f.handle());
        f.close();
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void BM_LoadListEntries(benchmark::State& state) {
    Roster& r = TheRoster();
    double held = 0;
    for (auto _ : state) {
        vl::ListEntriesLoad res = r.store.LoadListEntries(vl::kMembersFile);
        if (res.entries.size() != kMembers) state.SkipWithError("wrong line count");
        benchmark::DoNotOptimize(&res.entries);
        state.PauseTiming();
        held = double(res.entries.memoryBytes()) / double(r.bytes.size());
        res = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
    // Memory the loaded roster holds, as a multiple of the file's size.
    state.counters["held_x_file"] = held;
}

// The save the window makes: the entries as loaded, one of them changed.
void BM_SaveListEntries(benchmark::State& state) {
    Roster& r = TheRoster();
    vl::EntryList entries = r.store.LoadListEntries(vl::kMembersFile).entries;
    entries.replace(kMembers / 2, QStringLiteral("Name: Changed | Rank: [CL1]"));
    for (auto _ : state) {
        if (!r.store.SaveListEntries("saved-entries.dat", entries).ok) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

void BM_SaveListFile(benchmark::State& state) {
    Roster& r = TheRoster();
    for (auto _ : state) {
        if (!r.store.SaveListFile("saved.dat", r.lines).ok) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * r.bytes.size());
}

BENCHMARK(BM_ReadAllFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadListFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveListFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadListEntries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteFsyncFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveListEntries)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
