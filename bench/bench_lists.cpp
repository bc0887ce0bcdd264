// The list commands on a 1,000,000-member roster, each beside what plain Qt would give a user
// doing the same: a find keystroke beside QListWidget::findItems and QAbstractItemModel::match,
// the sort by rank beside QStringListModel::sort, a move and the undo of a delete beside the
// same change to a QListWidget, a keystroke with the filter on beside a QSortFilterProxyModel.
// Goals: a find or filter keystroke under 20 ms, the sort under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <memory>

#include "app/list_actions.h"
#include "app/list_document.h"
#include "app/prompts.h"
#include "std_controls.h"

namespace {

constexpr int kMembers = 1000000;
// Tags in the reverse of the order the roster uses, so that the sort has work to do.
const QStringList kTags = {"[CL4]", "[CL3]", "[CL2]", "[CL1]", "[CL0]"};
// Only the last entry holds it: the keystroke has to look through the whole roster.
const QString kLastMember = QStringLiteral("member 999999");

const QStringList& Roster() {
    static const QStringList roster = [] {
        QStringList r;
        r.reserve(kMembers);
        for (int i = 0; i < kMembers; ++i)
            r.append(QStringLiteral("Name: Member %1 | Rank: [CL%2]").arg(i).arg(i % 5));
        return r;
    }();
    return roster;
}

// The member list as the main window has it: our list box at its size, with its commands.
struct OurList {
    // Neither is asked anything here: the commands measured neither save nor ask.
    vl::ClanStore store{QDir::tempPath()};
    vl::DesktopPrompts prompts;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    vl::ListBox* list = new vl::ListBox(window.get());
    vl::ListDocument* document = new vl::ListDocument(vl::ListKind::Members, list, store, prompts);
    vl::ListActions* actions = nullptr;

    OurList() {
        list->setGeometry(16, 76, 241, 88);
        window->resize(473, 335);
        list->AddItems(Roster());
        actions = new vl::ListActions(*document, {[] { return kTags; }, {}, nullptr});
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        QApplication::processEvents();
    }
};

struct QtList {
    std::unique_ptr<QListWidget> list = std::make_unique<QListWidget>();
    QtList() {
        list->resize(241, 88);
        list->addItems(Roster());
        list->show();
        (void)QTest::qWaitForWindowExposed(list.get());
        QApplication::processEvents();
    }
};

void BM_FindKeystroke_Ours(benchmark::State& state) {
    OurList l;
    l.actions->openFind();
    QLineEdit* find = l.actions->findField();
    for (auto _ : state) {
        state.PauseTiming();
        find->setText(kLastMember.chopped(1));
        state.ResumeTiming();
        QTest::keyClick(find, Qt::Key_9);
        QApplication::processEvents();
    }
    if (l.list->ListIndex() != kMembers - 1) state.SkipWithError("the last member was not found");
}

void BM_FindKeystroke_QListWidgetFindItems(benchmark::State& state) {
    QtList l;
    for (auto _ : state) {
        const QList<QListWidgetItem*> found = l.list->findItems(kLastMember, Qt::MatchContains);
        if (!found.isEmpty()) l.list->setCurrentItem(found.first());
        QApplication::processEvents();
    }
}

// Qt's own string-list model in a plain list view.
struct QtModelList {
    std::unique_ptr<QListView> view = std::make_unique<QListView>();
    QStringListModel model{Roster()};
    QtModelList() {
        view->setUniformItemSizes(true);
        view->setModel(&model);
        view->resize(241, 88);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        QApplication::processEvents();
    }
};

void BM_FindKeystroke_ModelMatch(benchmark::State& state) {
    QtModelList l;
    QStringListModel& m = l.model;
    for (auto _ : state) {
        const QModelIndexList found = m.match(m.index(0), Qt::DisplayRole, kLastMember, 1, Qt::MatchContains);
        if (!found.isEmpty()) l.view->setCurrentIndex(found.first());
        QApplication::processEvents();
    }
}

// A keystroke with the filter on: the list then shows only what matches. Narrow: the one last
// member; broad: from every member to the 111,111 whose number starts with 1.
void FilterKeystroke(benchmark::State& state, const QString& before, Qt::Key key, int expected) {
    OurList l;
    l.actions->openFind();
    l.actions->filterAction()->setChecked(true);
    QLineEdit* find = l.actions->findField();
    for (auto _ : state) {
        state.PauseTiming();
        find->setText(before);
        l.actions->filterAction()->setChecked(false);
        l.actions->filterAction()->setChecked(true);
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::keyClick(find, key);
        QApplication::processEvents();
    }
    if (l.list->ShownCount() != expected) state.SkipWithError("the filter showed another count");
}

void BM_FilterKeystroke_Ours_Narrow(benchmark::State& state) {
    FilterKeystroke(state, kLastMember.chopped(1), Qt::Key_9, 1);
}

void BM_FilterKeystroke_Ours_Broad(benchmark::State& state) {
    FilterKeystroke(state, QStringLiteral("member "), Qt::Key_1, 111111);
}

// Qt's way to a filtered list: a QSortFilterProxyModel over the string-list model.
void ProxyKeystroke(benchmark::State& state, const QString& before, const QString& after, int expected) {
    QtModelList l;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&l.model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    l.view->setModel(&proxy);
    for (auto _ : state) {
        state.PauseTiming();
        proxy.setFilterFixedString(before);
        QApplication::processEvents();
        state.ResumeTiming();
        proxy.setFilterFixedString(after);
        QApplication::processEvents();
    }
    if (proxy.rowCount() != expected) state.SkipWithError("the filter showed another count");
}

void BM_FilterKeystroke_QSortFilterProxy_Narrow(benchmark::State& state) {
    ProxyKeystroke(state, kLastMember.chopped(1), kLastMember, 1);
}

void BM_FilterKeystroke_QSortFilterProxy_Broad(benchmark::State& state) {
    ProxyKeystroke(state, QStringLiteral("member "), QStringLiteral("member 1"), 111111);
}

// Opening the find field readies the folded copy of the roster the keystrokes search.
void BM_FindOpen_Ours(benchmark::State& state) {
    OurList l;
    for (auto _ : state) {
        state.PauseTiming();
        l.actions->closeFind();
        l.list->Model().setData(l.list->Model().index(0), Roster()[0] + " ");  // makes the copy stale
        state.ResumeTiming();
        l.actions->openFind();
        QApplication::processEvents();
    }
}

void BM_SortByRank_Ours(benchmark::State& state) {
    OurList l;
    for (auto _ : state) {
        l.actions->sortByRank();
        QApplication::processEvents();
        state.PauseTiming();
        l.actions->history().stack().undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Sort_QStringListModelSort(benchmark::State& state) {
    QtModelList l;
    for (auto _ : state) {
        l.model.sort(0);
        QApplication::processEvents();
        state.PauseTiming();
        l.model.setStringList(Roster());
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_MoveDown_Ours(benchmark::State& state) {
    OurList l;
    l.list->SetListIndex(kMembers / 2);
    for (auto _ : state) {
        l.actions->moveSelected(+1);
        QApplication::processEvents();
        state.PauseTiming();
        l.actions->moveSelected(-1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_MoveDown_QListWidget(benchmark::State& state) {
    QtList l;
    const int row = kMembers / 2;
    for (auto _ : state) {
        QListWidgetItem* item = l.list->takeItem(row);
        l.list->insertItem(row + 1, item);
        l.list->setCurrentRow(row + 1);
        QApplication::processEvents();
        state.PauseTiming();
        l.list->insertItem(row, l.list->takeItem(row + 1));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_UndoDelete_Ours(benchmark::State& state) {
    OurList l;
    for (auto _ : state) {
        state.PauseTiming();
        l.list->SetListIndex(kMembers / 2);
        l.actions->deleteSelected();
        QApplication::processEvents();
        state.ResumeTiming();
        l.actions->history().stack().undo();
        QApplication::processEvents();
    }
    if (l.list->ListCount() != kMembers) state.SkipWithError("the entry did not come back");
}

// What a plain list offers instead of an undo: adding the entry again where it was.
void BM_UndoDelete_QListWidgetInsert(benchmark::State& state) {
    QtList l;
    const int row = kMembers / 2;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = l.list->item(row)->text();
        delete l.list->takeItem(row);
        QApplication::processEvents();
        state.ResumeTiming();
        l.list->insertItem(row, text);
        l.list->setCurrentRow(row);
        QApplication::processEvents();
    }
}

BENCHMARK(BM_FindKeystroke_Ours)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FindKeystroke_QListWidgetFindItems)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindKeystroke_ModelMatch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterKeystroke_Ours_Narrow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FilterKeystroke_QSortFilterProxy_Narrow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterKeystroke_Ours_Broad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FilterKeystroke_QSortFilterProxy_Broad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindOpen_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByRank_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sort_QStringListModelSort)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MoveDown_Ours)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MoveDown_QListWidget)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoDelete_Ours)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UndoDelete_QListWidgetInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
