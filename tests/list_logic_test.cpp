// The list logic on its own: entries taken apart and put together, sort by rank, paste, find,
// and the undo history over a bare model.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringListModel>

#include "app/list_entries.h"
#include "app/list_file.h"
#include "app/list_find.h"
#include "app/list_history.h"

namespace vl {
namespace {

// The order matters: a tag's index is its place in the sort by rank, so "[CL]" comes first and
// "[I]" last.
const QStringList kTags = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};

TEST(MemberEntry, TakenApartAndPutBackUnchanged) {
    struct Case {
        const char* name;
        QString entry;
        QStringList tags;
        bool parses;
        QString memberName;
        QString rank;
    };
    // An entry must start with "Name: " and hold " | Rank: ". A known tag that fits the end
    // decides the split; otherwise the last separator does. So "Name: a | Rank: b | Rank: c" gives
    // name "a" with the tag "b | Rank: c", but name "a | Rank: b" and rank "c" without tags. An
    // unknown rank such as "[Old]" still parses.
    const Case cases[] = {
        {"the Add form", "Name: Bob | Rank: [K]", kTags, true, "Bob", "[K]"},
        {"empty name and rank", "Name:  | Rank: ", kTags, true, "", ""},
        {"a rank no box holds any more", "Name: Bob | Rank: [Old]", kTags, true, "Bob", "[Old]"},
        {"a name holding the separator, rank a known tag", "Name: a | Rank: b | Rank: [K]", kTags, true,
         "a | Rank: b", "[K]"},
        {"a tag holding the separator wins where it fits",
         "Name: a | Rank: b | Rank: c",
         {"b | Rank: c"},
         true,
         "a",
         "b | Rank: c"},
        {"no tags: split at the last separator", "Name: a | Rank: b | Rank: c", {}, true, "a | Rank: b", "c"},
        {"an empty tag matches an empty rank", "Name: x | Rank: ", {"[A]", ""}, true, "x", ""},
        {"no prefix", "Bob | Rank: [K]", kTags, false, "", ""},
        {"no separator", "Name: Bob", kTags, false, "", ""},
        {"a plain line", "just a line", kTags, false, "", ""},
        {"a clan-war entry", "Clan Name: X | Clan Tag: Y", kTags, false, "", ""},
        {"empty", "", kTags, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto m = ParseMemberEntry(c.entry, c.tags);
        // This stops the test on a mismatch, so the lines below dereference m only when a member
        // was both expected and found.
        ASSERT_EQ(m.has_value(), c.parses) << c.name;
        if (!m) continue;
        EXPECT_EQ(m->name, c.memberName) << c.name;
        EXPECT_EQ(m->rank, c.rank) << c.name;
        // Wherever the split fell, joining the parts must give the entry back character for
        // character, or a mere parse and rewrite would alter the list.
        EXPECT_EQ(MemberEntryText(*m), c.entry) << c.name;
    }
}

TEST(ClanWarEntry, TakenApartAndPutBackUnchanged) {
    struct Case {
        QString entry;
        bool parses;
        QString name;
        QString tag;
    };
    // No tags are passed here, so the last " | Clan Tag: " always decides and an earlier one stays
    // in the name. A member entry fails on its prefix, "Clan Name: no tag" on the absent
    // separator.
    const Case cases[] = {
        {"Clan Name: Foes | Clan Tag: [F]", true, "Foes", "[F]"},
        {"Clan Name:  | Clan Tag: ", true, "", ""},
        {"Clan Name: a | Clan Tag: b | Clan Tag: c", true, "a | Clan Tag: b", "c"},
        {"Name: Bob | Rank: [K]", false, "", ""},
        {"Clan Name: no tag", false, "", ""},
    };
    for (const Case& c : cases) {
        const auto w = ParseClanWarEntry(c.entry);
        ASSERT_EQ(w.has_value(), c.parses) << c.entry.toStdString();
        if (!w) continue;
        EXPECT_EQ(w->name, c.name);
        EXPECT_EQ(w->tag, c.tag);
        EXPECT_EQ(ClanWarEntryText(*w), c.entry);
    }
}

TEST(SortByRank, StableByBoxOrderUnmatchedLast) {
    struct Case {
        const char* name;
        QStringList tags;
        QStringList in;
        QStringList out;
    };
    // An entry's place is the index of the first box whose tag equals its whole rank, with case
    // and outer blanks ignored; entries without such a box share one place after the last. Equal
    // places keep list order. With boxes "[K]", "[A]", "[K]" and the ranks A, K, A, K, the places
    // are 1, 0, 1, 0 and the rows come out as 1, 3, 0, 2.
    const Case cases[] = {
        {"by box order, names keep their order within a rank",
         kTags,
         {"Name: e | Rank: [I]", "Name: a | Rank: [K]", "Name: b | Rank: [CL]", "Name: c | Rank: [K]",
          "Name: d | Rank: [CL]"},
         {"Name: b | Rank: [CL]", "Name: d | Rank: [CL]", "Name: a | Rank: [K]", "Name: c | Rank: [K]",
          "Name: e | Rank: [I]"}},
        {"lines not of the Add form and stale ranks go last, in their order",
         kTags,
         {"loose line", "Name: a | Rank: [Old]", "Name: b | Rank: [P]", "", "Name: c | Rank: [CL2]"},
         {"Name: c | Rank: [CL2]", "Name: b | Rank: [P]", "loose line", "Name: a | Rank: [Old]", ""}},
        {"a rank tag edited after the entries were added",
         {"[Boss]", "[CL2]", "[K]", "[P]", "[I]"},
         {"Name: a | Rank: [K]", "Name: b | Rank: [CL]", "Name: c | Rank: [Boss]"},
         {"Name: c | Rank: [Boss]", "Name: a | Rank: [K]", "Name: b | Rank: [CL]"}},
        {"empty boxes: an empty rank sorts where the first empty box stands",
         {"[A]", "", "[B]", "", ""},
         {"Name: x | Rank: [B]", "Name: y | Rank: ", "Name: z | Rank: [A]"},
         {"Name: z | Rank: [A]", "Name: y | Rank: ", "Name: x | Rank: [B]"}},
        {"duplicate tags: the first box counts; duplicate names stay in order",
         {"[K]", "[A]", "[K]", "", ""},
         {"Name: n | Rank: [A]", "Name: n | Rank: [K]", "Name: n | Rank: [A]", "Name: m | Rank: [K]"},
         {"Name: n | Rank: [K]", "Name: m | Rank: [K]", "Name: n | Rank: [A]", "Name: n | Rank: [A]"}},
        {"a tag that ends another tag does not match it",
         {"K]", "[K]", "", "", ""},
         {"Name: a | Rank: [K]", "Name: b | Rank: K]"},
         {"Name: b | Rank: K]", "Name: a | Rank: [K]"}},
        {"case and blanks round a tag do not count",
         {"[CL]", " [k] ", "", "", ""},
         {"Name: a | Rank: [x]", "Name: b | Rank:  [K]  ", "Name: c | Rank: [cl]", "Name: d | Rank: [K]x"},
         {"Name: c | Rank: [cl]", "Name: b | Rank:  [K]  ", "Name: a | Rank: [x]", "Name: d | Rank: [K]x"}},
        {"empty list", kTags, {}, {}},
    };
    for (const Case& c : cases) {
        QStringList out;
        // The function returns row numbers of the input, not texts, so a row left out or given
        // twice shows up in the comparison.
        for (int row : SortByRankOrder(c.in, c.tags)) out.append(c.in[row]);
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(RankRename, OnlyEntriesWithTheOldTagChange) {
    // The old tag has to be the whole rank, compared without case and outer blanks, so "Recruits"
    // stays. A changed entry is written in the plain form, which drops the blanks round " recruit
    // ". Only the part behind the last separator counts as the rank, and a name equal to the tag
    // is left alone.
    const struct {
        const char* entry;
        const char* renamed;  // from "Recruit" to "Trial"
    } cases[] = {
        {"Name: Ann | Rank: Recruit", "Name: Ann | Rank: Trial"},
        {"Name: Bob | Rank:  recruit ", "Name: Bob | Rank: Trial"},
        {"Name: Recruit | Rank: [K]", "Name: Recruit | Rank: [K]"},
        {"Name: Cid | Rank: Recruits", "Name: Cid | Rank: Recruits"},
        {"Recruit", "Recruit"},
        {"Name: Dee | Rank: Recruit | Rank: Recruit", "Name: Dee | Rank: Recruit | Rank: Trial"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithRank(c.entry, "Recruit", "Trial"), c.renamed) << c.entry;
}

TEST(Paste, LinesBecomeEntries) {
    struct Case {
        const char* name;
        ListKind kind;
        QString clipboard;
        QStringList entries;
    };
    // LF, CR LF and a lone CR all end a pasted line. In a member list a plain line is wrapped with
    // the chosen rank, while a line already in the entry form is kept. With tabs, the second
    // column replaces the chosen rank unless it is empty, as for Bob. "\t[K]" is not blank, so it
    // gives a member with an empty name.
    const Case cases[] = {
        {"names from a chat become members with the chosen rank",
         ListKind::Members,
         "Ann\nBob\r\nCid\rDee",
         {"Name: Ann | Rank: [K]", "Name: Bob | Rank: [K]", "Name: Cid | Rank: [K]",
          "Name: Dee | Rank: [K]"}},
        {"blank lines are skipped, the rest kept as typed",
         ListKind::Members,
         "\n  \nAnn \n\n",
         {"Name: Ann  | Rank: [K]"}},
        {"member entries stay as they are",
         ListKind::Members,
         "Name: Ann | Rank: [CL]\nName:  | Rank: \nBob",
         {"Name: Ann | Rank: [CL]", "Name:  | Rank: ", "Name: Bob | Rank: [K]"}},
        {"duplicates are added like the Add button adds them",
         ListKind::Members,
         "Ann\nAnn",
         {"Name: Ann | Rank: [K]", "Name: Ann | Rank: [K]"}},
        {"clan-war lines are taken as they stand",
         ListKind::ClanWars,
         "Foes\nClan Name: X | Clan Tag: Y\n",
         {"Foes", "Clan Name: X | Clan Tag: Y"}},
        {"spreadsheet rows: the name, then the rank; further columns are left out",
         ListKind::Members,
         "Ann\t[CL]\nBob\t\t2024-01-02\nCid\t[P]\tjoined in May\n\t[K]",
         {"Name: Ann | Rank: [CL]", "Name: Bob | Rank: [K]", "Name: Cid | Rank: [P]", "Name:  | Rank: [K]"}},
        {"a clan-war row: the clan name, then its tag",
         ListKind::ClanWars,
         "Iron Wolves\t[IW]\nFoes",
         {"Clan Name: Iron Wolves | Clan Tag: [IW]", "Foes"}},
        {"nothing", ListKind::ClanWars, "", {}},
    };
    // The chosen rank "[K]" is passed for both kinds, yet a clan-war list must show no trace of
    // it.
    for (const Case& c : cases) EXPECT_EQ(PastedEntries(c.clipboard, c.kind, "[K]"), c.entries) << c.name;
}

TEST(Copy, EveryEntryALine) {
    // The last entry gets a line end too, and an empty entry becomes an empty line. Pasting this
    // text into a member list would drop that entry, since PastedEntries skips blank lines.
    EXPECT_EQ(CopiedText({"a", "", "Name: b | Rank: "}), "a\n\nName: b | Rank: \n");
    EXPECT_EQ(CopiedText({}), "");
}

TEST(Find, FirstMatchIgnoringCaseWrappingRound) {
    EntryListModel model({"Name: Anna | Rank: [K]", "Name: BOB | Rank: [CL]", "Name: Ærle | Rank: [K]",
                          "Name: bobby | Rank: "});
    // The finder is built once and used through the model changes at the end, so whatever it keeps
    // for searching has to follow the model.
    EntryFinder finder(model);
    struct Case {
        const char* name;
        QString text;
        int start;
        int forward;
        int backward;
    };
    // "bob" fits rows 1 and 3. From row 2 the search forward gives 3 and the one backward gives 1;
    // from row 0 backward it wraps to 3. A match must lie within one entry: "[K]Name" would only
    // fit where the end of row 0 meets the start of row 1. No match and an empty text both give
    // -1.
    const Case cases[] = {
        {"from the top", "bob", 0, 1, 3},
        {"from a later row, backwards wraps round", "bob", 2, 3, 1},
        {"from the last row forwards wraps round", "anna", 3, 0, 0},
        {"from past the end starts at the top", "bob", 4, 1, 3},
        {"beyond ASCII", "ÆRLE", 0, 2, 2},
        {"a letter of its own shape, typed plainly", "aerle", 0, 2, 2},
        {"the separator of two entries is never matched", "[k]\nname", 0, -1, -1},
        {"across two entries", "[K]Name", 0, -1, -1},
        {"nothing", "zed", 0, -1, -1},
        {"empty text", "", 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finder.findFrom(c.text, c.start), c.forward) << c.name;
        EXPECT_EQ(finder.findBefore(c.text, c.start), c.backward) << c.name;
    }
    // A change to the list is seen by the next search.
    model.setData(model.index(0), "Name: Zed | Rank: ");
    EXPECT_EQ(finder.findFrom("zed", 0), 0);
    model.removeRows(0, 1);
    EXPECT_EQ(finder.findFrom("zed", 0), -1);
    // "bobby" stood in row 3 before the removal. An index left from the old rows would give 3
    // instead of 2.
    EXPECT_EQ(finder.findFrom("bobby", 0), 2);
}

// Accents and letters of their own shape are found as a plain keyboard types them, and every
// match is listed for a filter.
TEST(Find, AllMatchesIgnoringAccents) {
    EntryListModel model({"Name: Björn | Rank: [K]", "Name: Ørjan | Rank: [CL]", "Name: BJORN2 | Rank: ",
                          "Name: Straße | Rank: [K]", "Name: Łukasz | Rank: [P]", "Name: Zoë | Rank: [I]"});
    EntryFinder finder(model);
    // The search text and the entries are both reduced to plain letters, so "BJÖRN" also finds
    // "BJORN2". One letter may become two, as in "strasse" for "Straße", so positions in the
    // reduced text need not match those in the entry. An empty text gives every row, unlike
    // findFrom, which gives -1: an empty filter hides nothing.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"bjorn", {0, 2}}, {"BJÖRN", {0, 2}}, {"orjan", {1}}, {"strasse", {3}},         {"lukasz", {4}},
        {"zoe", {5}},      {"[k]", {0, 3}},   {"nobody", {}}, {"", {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(finder.findAll(text), rows) << text;
}

// The history over a bare model: each step does what it says, undoing it brings back the list
// exactly, and the selection lands on what the step or its undo touched.
TEST(History, EveryStepUndoesAndRedoes) {
    using Rows = EntryHistory::Rows;
    const QStringList start = {"a", "b", "c", "d"};
    struct Case {
        const char* name;
        std::function<void(EntryHistory&)> step;
        QStringList after;
        Rows selected;  // after the step is done again by redo
        Rows undone;    // after it is undone
    };
    const Case cases[] = {
        {"append",
         [](EntryHistory& h) {
             // Undo takes rows 4 and 5 away, so the selection falls back to the last row left, 3.
             h.append({"e", "f"}, "Paste");
         },
         {"a", "b", "c", "d", "e", "f"},
         {4, 5},
         {3}},
        {"remove: the next entry is selected",
         [](EntryHistory& h) { h.remove(1, "Delete"); },
         {"a", "c", "d"},
         {1},
         {1}},
        {"remove the last", [](EntryHistory& h) { h.remove(3, "Delete"); }, {"a", "b", "c"}, {2}, {3}},
        {"remove several",
         [](EntryHistory& h) {
             // The rows may come in any order and all refer to the list before the step. Removing
             // them one by one as given would go wrong: once row 0 is gone, row 1 is "c" rather
             // than "b". The undo reports them sorted.
             h.removeRows({3, 0, 1}, "Delete");
         },
         {"c"},
         {0},
         {0, 1, 3}},
        {"remove all",
         [](EntryHistory& h) {
             h.removeRows({0, 1, 2, 3}, "Delete");
         },
         {},
         {},
         {0, 1, 2, 3}},
        {"edit", [](EntryHistory& h) { h.edit(2, "C", "Edit"); }, {"a", "b", "C", "d"}, {2}, {2}},
        {"edit several",
         [](EntryHistory& h) {
             // Texts belong to rows by position in the two lists: row 3 gets "D" and row 0 gets
             // "A". Sorting the rows alone would swap them.
             h.editRows({3, 0}, {"D", "A"}, "Set Rank");
         },
         {"A", "b", "c", "D"},
         {0, 3},
         {0, 3}},
        {"move down", [](EntryHistory& h) { h.move(0, 1, "Move"); }, {"b", "a", "c", "d"}, {1}, {0}},
        {"move up", [](EntryHistory& h) { h.move(3, 2, "Move"); }, {"a", "b", "d", "c"}, {2}, {3}},
        {"move far", [](EntryHistory& h) { h.move(0, 3, "Move"); }, {"b", "c", "d", "a"}, {3}, {0}},
        {"move a block up",
         [](EntryHistory& h) {
             // Seen from the other side, only "b" moves, from row 1 to row 3, and the block keeps
             // its inner order.
             h.moveRows({2, 3}, -1, "Move");
         },
         {"a", "c", "d", "b"},
         {1, 2},
         {2, 3}},
        {"move apart rows down",
         [](EntryHistory& h) {
             h.moveRows({0, 2}, +1, "Move");
         },
         {"b", "a", "d", "c"},
         {1, 3},
         {0, 2}},
        {"move up, the top row stays",
         [](EntryHistory& h) {
             // Row 0 has no room above and stays, but it doesn't hold back row 2, which still goes
             // up to row 1. Both remain selected.
             h.moveRows({0, 2}, -1, "Move");
         },
         {"a", "c", "b", "d"},
         {0, 1},
         {0, 2}},
        {"replace all", [](EntryHistory& h) { h.replaceAll({"z"}, "Import", 0, -1); }, {"z"}, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryListModel model(start);
        EntryHistory history(model);
        // No step reports row -2, so a callback that never ran is noticed, even where the expected
        // selection is empty, as after undoing "replace all".
        Rows selected = {-2};
        history.setSelect([&](const Rows& rows) { selected = rows; });
        c.step(history);
        EXPECT_EQ(model.stringList(), c.after);
        // A step over several rows must be one entry on the stack, or the single undo below would
        // bring back only part of the list.
        ASSERT_EQ(history.stack().count(), 1);
        history.stack().undo();
        EXPECT_EQ(model.stringList(), start);
        // The selection is checked after undo and after redo, not after the first run of the step.
        EXPECT_EQ(selected, c.undone);
        history.stack().redo();
        EXPECT_EQ(model.stringList(), c.after);
        EXPECT_EQ(selected, c.selected);
    }
}

// A move of any length, either way, and back.
TEST(History, MovesNearAndFar) {
    // Each list holds far + 1 rows, so row far is the last one and the first move spans the whole
    // list.
    for (const int far : {3, 65, 66, 200}) {
        QStringList start;
        for (int i = 0; i <= far; ++i) start.append(QString::number(i));
        EntryListModel model(start);
        EntryHistory history(model);
        history.move(0, far, "Move");
        QStringList down = start;
        // QStringList::move serves as the reference: taking the row out and putting it in at the
        // target index. For far = 3, "0 1 2 3" becomes "1 2 3 0".
        down.move(0, far);
        EXPECT_EQ(model.stringList(), down) << far;
        // The way back stops at row 1 instead of 0, so the result is a new order, "1 0 2 3" for
        // far = 3, and not the start again.
        history.move(far, 1, "Move");
        QStringList up = down;
        up.move(far, 1);
        EXPECT_EQ(model.stringList(), up) << far;
        history.stack().undo();
        history.stack().undo();
        EXPECT_EQ(model.stringList(), start) << far;
    }
}

TEST(History, StepsThatChangeNothingAreNotKept) {
    EntryListModel model({"a", "b"});
    EntryHistory history(model);
    // Each call below is empty in its own way: the same text, a row's own place, a target past the
    // end, a row past the end, a negative row and no entries. None may leave a step, or the user
    // would undo without seeing a change.
    history.edit(0, "a", "Edit");
    history.move(0, 0, "Move");
    history.move(1, 2, "Move");
    history.remove(2, "Delete");
    history.remove(-1, "Delete");
    history.append({}, "Paste");
    EXPECT_EQ(history.stack().count(), 0);
}

// A CR inside an entry would end its line at the next load, so every door into a list (add,
// paste, edit, import) takes a line break inside an entry as the lone LF a line can keep.
TEST(History, EntriesComeInAsAListFileCanHoldThem) {
    EntryListModel model({"a"});
    EntryHistory history(model);
    // A CR and a CR LF each become one LF, so "one\r\ntwo" doesn't gain an empty line.
    history.append({"first\rsecond", "one\r\ntwo", "lone\nfeed"}, "Paste");
    history.edit(0, "x\ry", "Edit");
    EXPECT_EQ(model.stringList(), (QStringList{"x\ny", "first\nsecond", "one\ntwo", "lone\nfeed"}));
    history.replaceAll(QStringList{"import\red"}, "Import");
    EXPECT_EQ(model.stringList(), QStringList{"import\ned"});
    QByteArray saved;
    for (const QString& e : model.stringList()) saved += EncodeListEntry(e) + "\r\n";
    // This is the reason for the rule: a kept CR would make "import\red" load as the two entries
    // "import" and "ed".
    EXPECT_EQ(SplitListFile(saved), model.stringList());
}

TEST(History, AChangeBehindItsBackForgetsTheSteps) {
    EntryListModel model({"a", "b"});
    EntryHistory history(model);
    history.remove(0, "Delete");
    ASSERT_TRUE(history.stack().canUndo());
    // The list is now "", "b". Undoing the removal would put "a" back at row 0 and give a list
    // that never existed, so the whole stack is dropped.
    model.insertRows(0, 1);  // not through the history: its rows no longer fit
    EXPECT_FALSE(history.stack().canUndo());
}

TEST(History, ManyStepsUndoneLeaveTheListExactly) {
    const QStringList start = {"Name: A | Rank: [K]", "Name: B | Rank: ", "", "x"};
    EntryListModel model(start);
    EntryHistory history(model);
    // The steps depend on each other, as each row number refers to the list left by the step
    // before. The new entry lands in row 4, the move takes it to the top, and so row 1 is "A" for
    // the edit and row 3 the empty entry for the removal.
    history.append({"Name: C | Rank: [P]"}, "Add");
    history.move(4, 0, "Move");
    history.edit(1, "Name: A2 | Rank: [K]", "Edit");
    history.remove(3, "Delete");
    history.replaceAll({"y", "z"}, "Import");
    history.append({"1", "2", "3"}, "Paste");
    history.move(0, 4, "Move");
    history.remove(0, "Delete");
    // After the import and the paste the list is y, z, 1, 2, 3; the move puts "y" last and the
    // removal takes "z", which leaves 1, 2, 3, y.
    const QStringList end = model.stringList();
    while (history.stack().canUndo()) history.stack().undo();
    // Comparing with the very first list also shows that the import's undo restored the exact rows
    // the five earlier undos rely on.
    EXPECT_EQ(model.stringList(), start);
    while (history.stack().canRedo()) history.stack().redo();
    EXPECT_EQ(model.stringList(), end);
}

}  // namespace
}  // namespace vl
