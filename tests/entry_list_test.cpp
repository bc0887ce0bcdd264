// The compact list of entries behind the list boxes: changed exactly as a string list would be,
// and answering views as Qt's own string-list model does.
#include "entry_list.h"

#include <gtest/gtest.h>

#include <QStringListModel>
#include <functional>

#include "entry_list_model.h"

namespace vl {
namespace {

TEST(EntryList, ChangesAsAStringListWouldAndCopiesStandApart) {
    // Four entries lying in one block of bytes, as a reader would have found them.
    EntryList list = EntryList::FromSpans("A..B..C..D..", {{0, 1}, {3, 1}, {6, 1}, {9, 1}});
    QStringList ref = {"A", "B", "C", "D"};
    const EntryList before = list;
    list.insert(1, QStringLiteral("Łukasz"));  // kept exactly until a save writes it
    ref.insert(1, QStringLiteral("Łukasz"));
    list.replace(3, "c2");
    ref.replace(3, "c2");
    list.replace(1, "again");
    ref.replace(1, "again");
    list.remove(0);
    ref.removeAt(0);
    list.move(0, 1, 3);  // down: before the entry now at row 3
    ref.move(0, 2);
    list.move(3, 1, 0);  // up
    ref.move(3, 0);
    list.append("");
    ref.append("");
    EXPECT_EQ(list.toStringList(), ref);
    EXPECT_EQ(before.toStringList(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(list.permuted({4, 0, 3, 1, 2}).toStringList(),
              (QStringList{ref[4], ref[0], ref[3], ref[1], ref[2]}));
    QByteArray stored;
    list.appendEncoded(list.size() - 1, stored);
    EntryList wide(QStringList{QStringLiteral("Łx€")});
    wide.appendEncoded(0, stored);
    EXPECT_EQ(stored, "?x\x80");
}

TEST(EntryList, ComparedVersionsNameWhatEachHoldsMore) {
    // "B" twice in the block: a copy of one is the same entry as the other.
    const EntryList saved = EntryList::FromSpans("A..B..C..B..", {{0, 1}, {3, 1}, {6, 1}, {9, 1}});
    struct Case {
        const char* name;
        std::function<void(EntryList&)> change;
        QStringList removed;
        QStringList added;
    };
    const Case cases[] = {
        {"nothing", [](EntryList&) {}, {}, {}},
        {"reordered",
         [](EntryList& l) {
             l = l.permuted({3, 2, 1, 0});
         },
         {},
         {}},
        {"one of two alike gone", [](EntryList& l) { l.remove(3); }, {"B"}, {}},
        {"edited, and edited back", [](EntryList& l) { l.replace(1, "x"), l.replace(1, "B"); }, {}, {}},
        {"added in the middle", [](EntryList& l) { l.insert(2, "Ł"), l.insert(0, "A"); }, {}, {"A", "Ł"}},
        {"replaced, and moved", [](EntryList& l) { l.replace(2, "D"), l.move(0, 1, 4); }, {"C"}, {"D"}},
        {"a list read again",
         [](EntryList& l) {
             l = EntryList(QStringList{"B", "C", "E", "A", "B"});
         },
         {},
         {"E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryList after = saved;
        c.change(after);
        const EntryList::Difference d = EntryList::Compare(saved, after);
        EXPECT_EQ(d.removed, c.removed);
        EXPECT_EQ(d.added, c.added);
        const EntryList::Difference back = EntryList::Compare(after, saved);
        EXPECT_EQ(back.removed, c.added);
        EXPECT_EQ(back.added, c.removed);
    }
}

TEST(EntryListModel, AnswersAsQtsStringListModel) {
    const QStringList start = {"a", "b", "c", "d", "e"};
    EntryListModel ours(start);
    QStringListModel qt(start);
    for (int row : {-1, 0, 4, 5}) {
        const QModelIndex o = ours.index(row), q = qt.index(row);
        EXPECT_EQ(o.data(), q.data()) << row;
        EXPECT_EQ(ours.flags(o), qt.flags(q)) << row;
    }
    struct Move {
        int from, count, to;
    };
    for (const Move& m : {Move{0, 1, 3}, Move{4, 1, 0}, Move{1, 2, 5}, Move{2, 1, 2}, Move{2, 1, 3},
                          Move{3, 1, 9}, Move{-1, 1, 0}}) {
        EXPECT_EQ(ours.moveRows({}, m.from, m.count, {}, m.to), qt.moveRows({}, m.from, m.count, {}, m.to))
            << m.from << " " << m.to;
        EXPECT_EQ(ours.stringList(), qt.stringList()) << m.from << " " << m.to;
    }
    EXPECT_EQ(ours.insertRows(2, 2), qt.insertRows(2, 2));
    EXPECT_EQ(ours.insertRows(99, 1), qt.insertRows(99, 1));
    int oursChanged = 0, qtChanged = 0;
    QObject::connect(&ours, &QAbstractItemModel::dataChanged, [&] { ++oursChanged; });
    QObject::connect(&qt, &QAbstractItemModel::dataChanged, [&] { ++qtChanged; });
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ours.setData(ours.index(2), "x"), qt.setData(qt.index(2), "x"));
    EXPECT_EQ(oursChanged, qtChanged);  // the same text again is no change
    EXPECT_EQ(ours.removeRows(0, 2), qt.removeRows(0, 2));
    EXPECT_EQ(ours.removeRows(5, 9), qt.removeRows(5, 9));
    EXPECT_EQ(ours.stringList(), qt.stringList());
    EXPECT_EQ(ours.rowCount(), qt.rowCount());
    EXPECT_TRUE(ours.supportedDropActions() & Qt::MoveAction);
}

// A very long entry is shown by its start, decoded no further than that, and given whole to an
// editor, to a drag and to the program.
TEST(EntryListModel, AVeryLongEntryIsShownCutAndKeptWhole) {
    const QByteArray line = "Name: " + QByteArray(1 << 20, 'x') + " | Rank: [K]";
    const QString whole = QString::fromLatin1(line);
    const QString emoji = QString(kShownEntryLength - 1, QLatin1Char('e')) + QStringLiteral("🔥tail");
    std::vector<EntryList::Span> spans{{0, qint32(line.size())}, {qint64(line.size()), 3}};
    EntryList list = EntryList::FromSpans(line + "abc", spans);
    list.append(emoji);
    EntryListModel model;
    model.setEntries(list);

    const QString shown = model.index(0).data().toString();
    EXPECT_EQ(shown, whole.left(kShownEntryLength) + QStringLiteral(" \u2026"));
    EXPECT_EQ(model.index(0).data(Qt::EditRole).toString(), whole);
    EXPECT_EQ(model.itemData(model.index(0)).value(Qt::EditRole).toString(), whole);
    EXPECT_EQ(model.index(1).data().toString(), "abc");
    // Never half of a character that takes two.
    EXPECT_EQ(model.index(2).data().toString(),
              emoji.left(kShownEntryLength - 1) + QStringLiteral(" \u2026"));
    EXPECT_EQ(model.entries().at(0), whole);
    EXPECT_EQ(ShownEntry("short"), "short");
}

}  // namespace
}  // namespace vl
