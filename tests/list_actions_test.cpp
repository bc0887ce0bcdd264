// The lists' own commands on the main window, each driven by the keys a user presses.
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "app/list_entries.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

class ListActionsTest : public MainWindowTest {
public:
    // Opens the window on a roster and the tab of `listName`, and gives that list the focus.
    ListBox* openOn(const char* listName, const QByteArray& members = kRoster, const QByteArray& wars = {}) {
        EXPECT_TRUE(WriteBytes(path("Members.dat"), members));
        EXPECT_TRUE(WriteBytes(path("ClanWars.dat"), wars));
        ClanStore s = store();
        const char* tags[] = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};
        for (int i = 0; i < 5; ++i) s.WriteSetting("Members", QString::number(i + 1), tags[i]);
        frmMain& f = open();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        showTab(QByteArray(listName) == "lstMembers" ? 1 : 2);
        auto* list = ctl<ListBox>(listName);
        list->setFocus();
        return list;
    }
    // A key as the user presses it, to whatever has the focus.
    void press(int key, Qt::KeyboardModifiers mods = {}) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    }
    // Each character to whatever has the focus then, as typing does.
    void type(const QString& text) {
        for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

protected:
    static inline const QByteArray kRoster =
        "Name: Ann | Rank: [K]\r\nName: Bob | Rank: [CL]\r\nName: Cid | Rank: [I]\r\nName: Bobby | Rank: "
        "[CL2]\r\n";
    const QStringList roster_ = {"Name: Ann | Rank: [K]", "Name: Bob | Rank: [CL]", "Name: Cid | Rank: [I]",
                                 "Name: Bobby | Rank: [CL2]"};
    const QStringList rankTags_ = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};
};

TEST_F(ListActionsTest, EditInPlaceKeepsThePlaceEnterKeepsEscapeDrops) {
    struct Case {
        const char* name;
        const char* list;
        QByteArray file;
        int row;
        std::function<void(ListActionsTest&)> keys;
        QString entry;
    };
    std::vector<Case> cases = {
        {"member: new name, next rank, Enter", "lstMembers", kRoster, 1,
         [](ListActionsTest& t) {
             t.type("Rob");
             t.press(Qt::Key_Tab);
             t.press(Qt::Key_Down);
             t.press(Qt::Key_Return);
         },
         "Name: Rob | Rank: [CL2]"},
        {"member: Escape drops the change", "lstMembers", kRoster, 1,
         [](ListActionsTest& t) {
             t.type("Rob");
             t.press(Qt::Key_Escape);
         },
         "Name: Bob | Rank: [CL]"},
        {"member: a rank no box holds stays when only the name changes", "lstMembers",
         "Name: Old | Rank: [Gone]\r\n", 0,
         [](ListActionsTest& t) {
             t.type("New");
             t.press(Qt::Key_Return);
         },
         "Name: New | Rank: [Gone]"},
        {"clan war: name and tag fields", "lstClanWars", "Clan Name: Foes | Clan Tag: [F]\r\n", 0,
         [](ListActionsTest& t) {
             t.press(Qt::Key_Tab);
             t.press(Qt::Key_End);
             t.type("2");
             t.press(Qt::Key_Return);
         },
         "Clan Name: Foes | Clan Tag: [F]2"},
        {"any other line as plain text", "lstMembers", "a loose line\r\n", 0,
         [](ListActionsTest& t) {
             t.press(Qt::Key_End);
             t.type("!");
             t.press(Qt::Key_Enter);
         },
         "a loose line!"},
    };
    // Only the start of a very long entry is in the field; the rest stays as it was.
    const QString longName = QString(200000, QLatin1Char('x'));
    cases.push_back({"a very long entry: its start edited", "lstMembers",
                     "Name: " + longName.toLatin1() + " | Rank: [K]\r\n", 0,
                     [](ListActionsTest& t) {
                         auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                         ASSERT_NE(field, nullptr);
                         EXPECT_EQ(field->text().size(), kShownEntryLength);
                         t.press(Qt::Key_Home);
                         t.type("My");
                         t.press(Qt::Key_Return);
                     },
                     "MyName: " + longName + " | Rank: [K]"});
    for (const Case& c : cases) {
        ListBox* list =
            QByteArray(c.list) == "lstMembers" ? openOn(c.list, c.file) : openOn(c.list, {}, c.file);
        const QStringList before = list->Items();
        list->SetListIndex(c.row);
        press(Qt::Key_F2);
        ASSERT_TRUE(list->IsEditing()) << c.name;
        c.keys(*this);
        QTRY_VERIFY2(!list->IsEditing(), c.name);
        QStringList expected = before;
        expected[c.row] = c.entry;
        EXPECT_EQ(list->Items(), expected) << c.name;
        EXPECT_EQ(list->ListIndex(), c.row) << c.name;
        // The keys go on working on the list, from the edited entry.
        EXPECT_EQ(QApplication::focusWidget(), list) << c.name;
    }
}

TEST_F(ListActionsTest, DeleteKeyIsTheDeleteButton) {
    ListBox* list = openOn("lstMembers");
    press(Qt::Key_Delete);  // nothing selected: nothing happens
    EXPECT_EQ(list->Items(), roster_);
    list->SetListIndex(1);
    press(Qt::Key_Delete);
    EXPECT_EQ(list->Items(), (QStringList{roster_[0], roster_[2], roster_[3]}));
    EXPECT_EQ(list->ListIndex(), 1);  // the next entry, so that Delete again takes that one
    press(Qt::Key_Delete);
    EXPECT_EQ(list->Items(), (QStringList{roster_[0], roster_[3]}));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedRows(), QList<int>{1});  // what the undo brought back
    EXPECT_EQ(list->List(1), roster_[2]);
}

// Shift and Ctrl pick several entries; Delete, move, copy and Set Rank take them all as one step.
TEST_F(ListActionsTest, SeveralEntriesAtOnce) {
    ListBox* list = openOn("lstMembers");
    list->SetListIndex(0);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{0, 1}));
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(list->Items(), (QStringList{roster_[2], roster_[0], roster_[1], roster_[3]}));
    EXPECT_EQ(list->SelectedRows(), (QList<int>{1, 2}));

    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), roster_[0] + "\n" + roster_[1] + "\n");

    // Ctrl+3: the third rank tag for both, keeping their names.
    press(Qt::Key_3, Qt::ControlModifier);
    for (int row : {1, 2}) EXPECT_TRUE(list->List(row).endsWith(" | Rank: " + rankTags_[2])) << row;
    EXPECT_EQ(list->List(1), MemberEntryText({"Ann", rankTags_[2]}));
    EXPECT_EQ(list->SelectedRows(), (QList<int>{1, 2}));

    // A click with Ctrl adds an entry further away; Delete takes all three, and one undo each
    // brings them back.
    const QRect last = list->visualRect(list->ViewIndex(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, last.center());
    EXPECT_EQ(list->SelectedRows(), (QList<int>{1, 2, 3}));
    press(Qt::Key_Delete);
    EXPECT_EQ(list->Items(), QStringList{roster_[2]});
    for (int i = 0; i < 3; ++i) press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_);
}

TEST_F(ListActionsTest, EnterInAnAddRowAddsShowsTheEntryAndKeepsTheFocusForTheNext) {
    ListBox* list = openOn("lstMembers", kRoster.repeated(10));
    auto* name = ctl<TextBox>("txtAddMember");
    name->setFocus();
    type("Zed");
    press(Qt::Key_Return);
    ASSERT_EQ(list->ListCount(), 41);
    EXPECT_EQ(list->List(40), "Name: Zed | Rank: ");
    EXPECT_EQ(list->SelectedRows(), QList<int>{40});
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->ViewIndex(40))));
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(name->Text(), "");
    click("cmdAddMember");  // the button's work is the same, the focus back in the field
    EXPECT_EQ(QApplication::focusWidget(), name);

    showTab(2);
    ctl<TextBox>("txtAddClanWarName")->setFocus();
    type("Foes");
    press(Qt::Key_Tab);
    type("[F]");
    press(Qt::Key_Return);
    EXPECT_EQ(items("lstClanWars"), QStringList{"Clan Name: Foes | Clan Tag: [F]"});
    EXPECT_EQ(QApplication::focusWidget(), ctl<TextBox>("txtAddClanWarName"));
}

TEST_F(ListActionsTest, ARankTagRenamedIsOfferedToTheEntriesThatCarryIt) {
    ListBox* list = openOn("lstMembers", kRoster + "Name: Dee | Rank:  [k] \r\n");
    auto* three = ctl<TextBox>("three");
    auto rename = [&](const QString& to) {
        three->setFocus();
        three->selectAll();
        type(to);
        press(Qt::Key_Tab);  // the edit of the box ends as the focus leaves it
    };
    rename("[K]");  // the same tag again: nothing to ask
    EXPECT_TRUE(questions_.empty());

    answer_ = false;
    rename("[Knight]");
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "2 members have the rank [K]. Rename it to [Knight] in their entries?");
    EXPECT_EQ(list->Items(), QStringList(roster_) << "Name: Dee | Rank:  [k] ");

    answer_ = true;
    rename("[K]");  // back, and this time the other way: nobody carries [Knight] yet
    EXPECT_EQ(questions_.size(), 1u);
    rename("[Knight]");
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_EQ(list->List(0), "Name: Ann | Rank: [Knight]");
    EXPECT_EQ(list->List(4), "Name: Dee | Rank: [Knight]");
    EXPECT_EQ(list->SelectedRows(), (QList<int>{0, 4}));
    list->setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);  // one step for all of them
    EXPECT_EQ(list->Items(), QStringList(roster_) << "Name: Dee | Rank:  [k] ");
}

TEST_F(ListActionsTest, AltArrowsAndDragMoveTheEntry) {
    ListBox* list = openOn("lstMembers");
    list->SetListIndex(0);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(list->Items(), (QStringList{roster_[1], roster_[0], roster_[2], roster_[3]}));
    EXPECT_EQ(list->ListIndex(), 1);
    press(Qt::Key_Up, Qt::AltModifier);
    press(Qt::Key_Up, Qt::AltModifier);  // already at the top
    EXPECT_EQ(list->Items(), roster_);
    EXPECT_EQ(list->ListIndex(), 0);

    // A drop is reported by the list as the rows it would move between (a real drag needs a
    // window system's drag loop, which the offscreen platform does not run); the move is a step.
    emit list->ItemDragged(0, 2);
    EXPECT_EQ(list->Items(), (QStringList{roster_[1], roster_[2], roster_[0], roster_[3]}));
    EXPECT_EQ(list->ListIndex(), 2);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_);
}

TEST_F(ListActionsTest, CtrlRSortsByRank) {
    ListBox* list = openOn("lstMembers", kRoster + "a loose line\r\n");
    list->SetListIndex(0);  // Ann, [K]
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), (QStringList{roster_[1], roster_[3], roster_[0], roster_[2], "a loose line"}));
    EXPECT_EQ(list->ListIndex(), 2);  // the selected entry is followed to its new place
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_ + QStringList{"a loose line"});
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(ListActionsTest, FindSelectsAsYouTypeAndSteps) {
    ListBox* list = openOn("lstMembers");
    press(Qt::Key_F, Qt::ControlModifier);
    auto* find = list->findChild<QLineEdit*>("findField");
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    EXPECT_TRUE(find->hasFocus());
    EXPECT_GE(find->mapTo(list, QPoint()).y(), list->height() / 2);  // over the lower edge
    type("B");
    EXPECT_EQ(list->ListIndex(), 1);
    type("OBB");  // ignoring case
    EXPECT_EQ(list->ListIndex(), 3);
    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(list->ListIndex(), 1);
    press(Qt::Key_F3);
    EXPECT_EQ(list->ListIndex(), 3);
    press(Qt::Key_Return);  // wraps round
    EXPECT_EQ(list->ListIndex(), 1);
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(list->ListIndex(), 3);
    type("zz");  // nothing found: the selection stays
    EXPECT_EQ(list->ListIndex(), 3);
    press(Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->Items(), roster_);  // nothing filtered away

    // Typing while the list has the focus opens the field with that text.
    type("ci");
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->text(), "ci");
    EXPECT_EQ(list->ListIndex(), 2);
}

TEST_F(ListActionsTest, TheFilterShowsOnlyWhatMatchesAndEveryCommandWorksOnIt) {
    ListBox* list = openOn("lstMembers", kRoster + QByteArray("Name: Bj\xF6rn | Rank: [K]\r\n"));
    const QStringList all = roster_ + QStringList{"Name: Björn | Rank: [K]"};
    press(Qt::Key_F, Qt::ControlModifier);
    type("b");
    press(Qt::Key_L, Qt::AltModifier);
    auto* count = list->findChild<QLabel*>("filterCount");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(list->IsFiltered());
    EXPECT_EQ(list->ShownCount(), 3);  // Bob, Bobby, Björn
    EXPECT_EQ(count->text(), "3 of 5");
    type("jorn");  // "bjorn" finds Björn
    EXPECT_EQ(list->ShownCount(), 1);
    EXPECT_EQ(count->text(), "1 of 5");
    EXPECT_EQ(list->ViewIndex(4).row(), 0);

    // Limited to a rank: every [K] member whatever the text, once the text is gone.
    for (int i = 0; i < 5; ++i) press(Qt::Key_Backspace);
    auto* rank = list->findChild<QComboBox*>("rankLimit");
    ASSERT_NE(rank, nullptr);
    rank->setCurrentIndex(3);  // [K]
    emit rank->activated(3);
    EXPECT_EQ(count->text(), "2 of 5");

    // The commands act on what is shown: select both, give them another rank, delete one.
    list->setFocus();
    press(Qt::Key_Home);
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{0, 4}));
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), all[0] + "\n" + all[4] + "\n");
    press(Qt::Key_Delete);
    EXPECT_EQ(list->Items(), (QStringList{all[1], all[2], all[3]}));
    EXPECT_EQ(count->text(), "0 of 3");  // the filter follows the change
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), all);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{0, 4}));

    // Off again: the whole list, the selection kept.
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_FALSE(list->IsFiltered());
    EXPECT_EQ(list->ShownCount(), 5);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{0, 4}));
}

TEST_F(ListActionsTest, CopyAndCopyAllArePlainLines) {
    ListBox* list = openOn("lstMembers");
    list->SetListIndex(2);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), roster_[2]);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), roster_.join('\n') + '\n');
}

TEST_F(ListActionsTest, PasteManyAsksNamingTheCountAndIsOneStep) {
    ListBox* list = openOn("lstMembers");
    auto* rank = ctl<DropDownList>("txtAddMemberClanTag");
    rank->SetListIndex(3);  // [P]
    QGuiApplication::clipboard()->setText("Dee\n\nName: Eve | Rank: [I]\nFay\n");
    // Asked with Yes as the default (the user just asked for them); answered No here.
    press(Qt::Key_V, Qt::ControlModifier);
    std::vector<Message>& offers = prompts_.offers;
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].text.contains("Add 3 entries")) << offers[0].text.toStdString();
    EXPECT_TRUE(offers[0].text.contains("member list")) << offers[0].text.toStdString();
    EXPECT_EQ(list->Items(), roster_);
    answer_ = true;
    press(Qt::Key_V, Qt::ControlModifier);
    const QStringList pasted = {"Name: Dee | Rank: [P]", "Name: Eve | Rank: [I]", "Name: Fay | Rank: [P]"};
    EXPECT_EQ(list->Items(), roster_ + pasted);
    EXPECT_EQ(list->SelectedRows(), (QList<int>{4, 5, 6}));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_);

    // Rows copied from a spreadsheet: name, then rank.
    QGuiApplication::clipboard()->setText("Gus\t[CL]\nHal\t\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_ + QStringList({"Name: Gus | Rank: [CL]", "Name: Hal | Rank: [P]"}));

    // One line adds without a question; a clan-war line goes in as it stands.
    offers.clear();
    QGuiApplication::clipboard()->setText("Foes\n");
    ListBox* wars = openOn("lstClanWars");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(wars->Items(), QStringList{"Foes"});
}

TEST_F(ListActionsTest, UndoRedoPerListWhileTextBoxesKeepTheirOwn) {
    ListBox* list = openOn("lstMembers", kRoster, "Clan Name: X | Clan Tag: Y\r\n");
    list->SetListIndex(0);
    press(Qt::Key_Delete);
    ASSERT_EQ(list->Items().size(), 3);
    click("cmdSaveMembers");  // a save keeps the history
    click("cmdAddMember");    // after a click on a button, Ctrl+Z still reaches the list
    ASSERT_EQ(list->Items().size(), 4);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items().size(), 3);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->Items(), roster_);
    EXPECT_EQ(list->ListIndex(), 0);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list->Items().size(), 3);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(list->Items().size(), 4);

    // A text box undoes its own typing, not the list.
    auto* name = ctl<TextBox>("txtAddMember");
    name->setFocus();
    type("Gus");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->Text(), "");
    EXPECT_EQ(list->Items().size(), 4);

    // The clan-war list has a history of its own.
    showTab(2);
    auto* wars = ctl<ListBox>("lstClanWars");
    wars->setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(wars->Items().size(), 1);
    EXPECT_EQ(list->Items().size(), 4);
}

TEST_F(ListActionsTest, ContextMenuShowsEachCommandWithItsKey) {
    ListBox* list = openOn("lstMembers");
    list->SetListIndex(1);
    auto* menu = list->findChild<QMenu*>("listMenu");
    ASSERT_NE(menu, nullptr);
    press(Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    QStringList shown;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) shown << a->text() + " | " + a->shortcut().toString();
    }
    // Which of the two Redo keys a desktop shows first is its own choice; both work.
    const QList<QKeySequence> redo = menu->actions()[1]->shortcuts();
    EXPECT_TRUE(redo.contains(QKeySequence("Ctrl+Y")) && redo.contains(QKeySequence("Ctrl+Shift+Z")));
    shown.removeAt(1);
    EXPECT_EQ(shown, (QStringList{"Undo | Ctrl+Z", "Edit | F2", "Delete | Del", "Set Rank | ",
                                  "Move Up | Alt+Up", "Move Down | Alt+Down", "Sort by Rank | Ctrl+R",
                                  "Copy | Ctrl+C", "Copy all | Ctrl+Shift+C", "Paste | Ctrl+V",
                                  "Find… | Ctrl+F", "Filter by Find | Alt+L",
                                  "Restore an earlier version… | ", "Export… | ", "Import… | "}));
    // Chosen from the menu with the keyboard: Delete, the fourth command.
    for (int i = 0; i < 2; ++i) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    EXPECT_EQ(list->Items(), (QStringList{roster_[0], roster_[2], roster_[3]}));

    // A right click opens it where the pointer is.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(10, 5),
                            list->viewport()->mapToGlobal(QPoint(10, 5)));
    QCoreApplication::sendEvent(list->viewport(), &right);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

// A run of every kind of change on the member list, each undone again with Ctrl+Z: the file a
// Save then writes is byte for byte the one the window opened with.
TEST_F(ListActionsTest, UndoingEverythingGivesBackTheFileByteForByte) {
    const QByteArray original = kRoster + "a loose line\r\n\r\nName:  | Rank: \r\n";
    ListBox* list = openOn("lstMembers", original);
    list->SetListIndex(0);
    press(Qt::Key_F2);
    type("Zed");
    press(Qt::Key_Return);
    QTRY_VERIFY(!list->IsEditing());
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_R, Qt::ControlModifier);
    list->SetListIndex(4);
    press(Qt::Key_Delete);
    answer_ = true;
    QGuiApplication::clipboard()->setText("Hal\nIda");
    press(Qt::Key_V, Qt::ControlModifier);
    click("cmdAddMember");
    list->setFocus();
    ASSERT_NE(list->Items().join('\n').toUtf8() + "\r\n", original);
    for (int i = 0; i < 7; ++i) press(Qt::Key_Z, Qt::ControlModifier);
    click("cmdSaveMembers");
    EXPECT_EQ(ReadBytes(path("Members.dat")), original);
}

}  // namespace
}  // namespace vl
