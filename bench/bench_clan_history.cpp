// The clan's history at the sizes a roster may reach, each beside what it is measured against:
// - a save of a million-member roster with its events recorded, beside the same save without
//   (recording must cost less than the save itself);
// - the roster table opened and sorted over a million members, beside a QSqlTableModel over the
//   members' table in the same QTableView (goal: under 1 s). A QStandardItemModel of a million
//   rows is no rival: freeing its items alone takes minutes;
// - the history of 100,000 events filtered by a member's name, beside a QSortFilterProxyModel
//   over a QStringListModel of the same names (goal: under 50 ms);
// - opening the database (with its quick check) and the start's catch-up when nothing changed;
// - the statistics of a million comings and goings (every figure, all of the history), beside a
//   QSqlQueryModel reading the same events whole, as a table of them would (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>

#include "app/clan_database.h"
#include "app/clan_history.h"
#include "app/clan_statistics.h"
#include "app/clan_store.h"
#include "app/history_window.h"
#include "app/list_history.h"
#include "app/roster_model.h"
#include "entry_list_model.h"

namespace {

constexpr int kMembers = 1'000'000;
constexpr int kEvents = 100'000;
const QStringList kTags = {"[CL0]", "[CL1]", "[CL2]", "[CL3]", "[CL4]"};

QString Member(int i) {
    // Names in no order, so that a sort has work to do.
    const int n = int((quint64(i) * 2654435761u) % 10'000'000u);
    return QStringLiteral("Name: Member %1 Ærøskøbing | Rank: %2")
        .arg(n, 7, 10, QChar('0'))
        .arg(kTags[i % 5]);
}

// A million members saved and known to the clan database.
struct Clan {
    QTemporaryDir dir;
    vl::ClanStore store{dir.path(), dir.filePath("settings.ini")};
    vl::ClanDatabase database{dir.path()};
    vl::ClanHistory history{database};
    vl::ListEntriesLoad loaded;

    Clan() {
        QStringList lines;
        lines.reserve(kMembers);
        for (int i = 0; i < kMembers; ++i) lines.append(Member(i));
        store.SaveListFile(vl::kMembersFile, lines);
        loaded = store.LoadListEntries(vl::kMembersFile);
        database.open();
        history.catchUp(vl::ListKind::Members, loaded.entries, loaded.stamp, kTags);
    }
};

Clan& TheClan() {
    static Clan c;
    return c;
}

// The window's save: the roster with one member promoted, one joined and one gone.
vl::EntryList Changed(const vl::EntryList& entries, int n) {
    vl::EntryList changed = entries;
    changed.replace(n % kMembers, QStringLiteral("Name: Promoted %1 | Rank: [CL0]").arg(n));
    changed.append(QStringLiteral("Name: Newcomer %1 | Rank: [CL4]").arg(n));
    changed.remove((n * 7919) % kMembers);
    return changed;
}

void BM_SaveWithoutHistory(benchmark::State& state) {
    Clan& c = TheClan();
    int n = 0;
    for (auto _ : state) {
        const vl::EntryList after = Changed(c.loaded.entries, ++n);
        if (!c.store.SaveListEntries("plain.dat", after).ok) state.SkipWithError("save failed");
    }
}

// Saves and records one changed roster after another; `timeSave` false leaves the save out of
// the time, for the share of it the recording is.
void SaveAndRecord(benchmark::State& state, bool timeSave, int first) {
    Clan& c = TheClan();
    vl::ListDocument::SavedVersion version;
    version.before = c.loaded.entries;
    version.beforeStamp = c.loaded.stamp;
    int n = first;
    for (auto _ : state) {
        if (!timeSave) state.PauseTiming();
        version.after = Changed(version.before, ++n);
        const vl::StoreResult saved = c.store.SaveListEntries(vl::kMembersFile, version.after);
        if (!saved.ok) state.SkipWithError("save failed");
        version.afterStamp = saved.stamp;
        if (!timeSave) state.ResumeTiming();
        if (!c.history.recordSave(vl::ListKind::Members, version, kTags).isEmpty())
            state.SkipWithError("not recorded");
        version.before = version.after;
        version.beforeStamp = version.afterStamp;
    }
    c.loaded.entries = version.before;
    c.loaded.stamp = version.beforeStamp;
}

void BM_SaveWithHistory(benchmark::State& state) {
    SaveAndRecord(state, true, 0);
}

void BM_RecordOnly(benchmark::State& state) {
    SaveAndRecord(state, false, 1000);
}

void BM_CatchUpUnchanged(benchmark::State& state) {
    Clan& c = TheClan();
    for (auto _ : state) {
        if (!c.history.catchUp(vl::ListKind::Members, c.loaded.entries, c.loaded.stamp, kTags).isEmpty())
            state.SkipWithError("catch-up failed");
    }
}

void BM_OpenDatabase(benchmark::State& state) {
    Clan& c = TheClan();
    for (auto _ : state) {
        vl::ClanDatabase db(c.dir.path());
        if (!db.open().ok) state.SkipWithError("not opened");
    }
}

// The first start with a database: a million members taken as they stand.
void BM_FirstStartTakesTheRoster(benchmark::State& state) {
    Clan& c = TheClan();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        vl::ClanDatabase db(dir.path());
        db.open();
        vl::ClanHistory history(db);
        state.ResumeTiming();
        if (!history.catchUp(vl::ListKind::Members, c.loaded.entries, c.loaded.stamp, kTags).isEmpty())
            state.SkipWithError("not taken");
    }
}

// The roster table: its model over the member list, in a view, shown.
void BM_RosterTableOpen(benchmark::State& state) {
    Clan& c = TheClan();
    vl::EntryListModel model;
    model.setEntries(c.loaded.entries);
    vl::EntryHistory history(model);
    for (auto _ : state) {
        vl::RosterModel roster(
            history, [] { return kTags; }, &c.history, nullptr);
        QTableView view;
        view.setModel(&roster);
        view.resize(760, 520);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(roster.rowCount());
    }
}

void BM_RosterTableSortByName(benchmark::State& state) {
    Clan& c = TheClan();
    vl::EntryListModel model;
    model.setEntries(c.loaded.entries);
    vl::EntryHistory history(model);
    vl::RosterModel roster(
        history, [] { return kTags; }, &c.history, nullptr);
    QTableView view;
    view.setModel(&roster);
    view.show();
    QApplication::processEvents();
    bool up = true;
    for (auto _ : state) {
        roster.sort(vl::RosterModel::Name, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        up = !up;
        QApplication::processEvents();
    }
}

// Qt's own table over the database: every row fetched, as a table that can sort needs them.
void BM_QSqlTableModelOpen(benchmark::State& state) {
    Clan& c = TheClan();
    for (auto _ : state) {
        QSqlTableModel model(nullptr, c.database.database());
        model.setTable("members");
        model.setFilter("left_at IS NULL");
        model.select();
        while (model.canFetchMore()) model.fetchMore();
        QTableView view;
        view.setModel(&model);
        view.resize(760, 520);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_QSqlTableModelSortByName(benchmark::State& state) {
    Clan& c = TheClan();
    QSqlTableModel model(nullptr, c.database.database());
    model.setTable("members");
    model.setFilter("left_at IS NULL");
    model.select();
    QTableView view;
    view.setModel(&model);
    view.show();
    bool up = true;
    for (auto _ : state) {
        model.sort(1, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        while (model.canFetchMore()) model.fetchMore();
        up = !up;
        QApplication::processEvents();
    }
}

// A history of 100,000 events over 5,000 members.
struct History {
    std::vector<vl::ClanHistory::Event> events;
    std::vector<QByteArray> folded;
    QStringListModel names;

    History() {
        events.reserve(kEvents);
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        QStringList subjects;
        for (int i = 0; i < kEvents; ++i) {
            vl::ClanHistory::Event e;
            e.id = kEvents - i;
            e.at = start.addSecs(qint64(kEvents - i) * 600);
            e.kind = vl::ListEvent::Kind(i % 4);
            e.subject = QStringLiteral("Member %1 Ærøskøbing").arg(i % 5000, 4, 10, QChar('0'));
            e.memberId = i % 5000 + 1;
            e.how = vl::ClanHistory::How::Edit;
            folded.push_back(vl::FoldedNames(e));
            subjects.append(e.subject);
            events.push_back(std::move(e));
        }
        names.setStringList(subjects);
    }
};

History& TheHistory() {
    static History h;
    return h;
}

void BM_HistoryFilterByMember(benchmark::State& state) {
    History& h = TheHistory();
    vl::HistoryFilter filter;
    int n = 0;
    for (auto _ : state) {
        filter.text = QStringLiteral("member %1 aeroskobing").arg(++n % 5000, 4, 10, QChar('0'));
        const std::vector<int> shown = vl::FilterHistory(h.events, h.folded, filter);
        if (shown.size() != kEvents / 5000) state.SkipWithError("wrong count");
    }
}

void BM_QSortFilterProxyFilterByMember(benchmark::State& state) {
    History& h = TheHistory();
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&h.names);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    int n = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(QStringLiteral("member %1 ærøskøbing").arg(++n % 5000, 4, 10, QChar('0')));
        if (proxy.rowCount() != kEvents / 5000) state.SkipWithError("wrong count");
    }
}

// Half a million members who joined over six years, fifty to a save, and left again, half of
// them within a month: a million comings and goings, recorded in the order they came.
struct Moves {
    QTemporaryDir dir;
    vl::ClanDatabase database{dir.path()};
    vl::ClanHistory history{database};
    static constexpr int kMoves = 1'000'000;

    Moves() {
        database.open();
        QSqlQuery q(database.database());
        q.exec(QStringLiteral("INSERT INTO members(id, name, left_at) "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "SELECT i, 'Member ' || (i - 1), 'gone' FROM n")
                   .arg(kMoves / 2));
        q.exec(
            QStringLiteral(
                "INSERT INTO events(at, list, kind, subject, how, member_id) "
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "SELECT strftime('%Y-%m-%dT%H:%M:%S.000Z', 1600000000 + (i / 100) * 19000 + "
                "(i % 2) * ((i / 2) % 2 * 30 + 10) * 86400, 'unixepoch'), 'members', "
                "CASE WHEN i % 2 = 1 THEN 'left' ELSE 'joined' END, 'Member ' || (i / 2), 'add', i / 2 + 1 "
                "FROM n ORDER BY 1")
                .arg(kMoves - 1));
    }
};

Moves& TheMoves() {
    static Moves m;
    return m;
}

void BM_StatisticsOfAMillionMoves(benchmark::State& state) {
    Moves& m = TheMoves();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        const std::vector<vl::ClanHistory::Move> moves = m.history.rosterMoves();
        const auto size = vl::RosterSize(moves, 1000, {}, now);
        const auto months = vl::MovesPerMonth(moves, {}, now);
        const vl::Retention stay = vl::StayedThirtyDays(moves, {}, now);
        if (moves.size() != size_t(Moves::kMoves) || size.size() < 2 || months.empty() ||
            stay.stayed != Moves::kMoves / 4 || stay.leftSooner != Moves::kMoves / 4)
            state.SkipWithError("wrong figures");
    }
}

void BM_QSqlQueryModelReadsTheEvents(benchmark::State& state) {
    Moves& m = TheMoves();
    for (auto _ : state) {
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("SELECT at, kind, member_id FROM events ORDER BY at, id"),
                       m.database.database());
        while (model.canFetchMore()) model.fetchMore();
        if (model.rowCount() != Moves::kMoves) state.SkipWithError("wrong count");
    }
}

}  // namespace

BENCHMARK(BM_SaveWithoutHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveWithHistory)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CatchUpUnchanged)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstStartTakesTheRoster)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RosterTableOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QSqlTableModelOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RosterTableSortByName)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_QSqlTableModelSortByName)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HistoryFilterByMember)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_QSortFilterProxyFilterByMember)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_StatisticsOfAMillionMoves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QSqlQueryModelReadsTheEvents)->Unit(benchmark::kMillisecond)->Iterations(2);
