/*
 * Drives the main window as a user would and checks what its controls show and what ends up on
 * disk. Tests put records into the store or the two list files first and call open() afterwards,
 * because the form reads them as it opens; a second open() stands for a restart. showTab() brings
 * a page forward before its buttons are clicked. Confirmations, the save question and the end of
 * the program are observed through messages_, prompts_ and exits_, so a test carries on after Exit
 * and can still look at the files.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDir>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QWindow>
#include <chrono>
#include <functional>
#include <future>

#include "app/list_document.h"
#include "app/running_copy.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

TEST_F(MainWindowTest, WindowAndLayout) {
    frmMain& f = open();
    EXPECT_EQ(f.windowHandle()->title(), "Vorlund");
    // The designed client area below the menu bar; never smaller, and it may be maximised.
    EXPECT_EQ(f.clientArea()->geometry(), QRect(0, f.menuBar()->height(), 473, 335));
    // The menu bar lies inside the window and its height depends on style and font, so it is
    // measured and added to the designed 335 instead of being written as a number.
    EXPECT_EQ(f.size(), QSize(473, 335 + f.menuBar()->height()));
    EXPECT_EQ(f.minimumSize(), f.size());
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);  // kept out of the taskbar
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowIcon().isNull());

    struct Place {
        const char* name;
        QRect px;
    };
    // geometry() counts from the parent widget, not the window. cmdExit at y 304 with height 25
    // ends at 329, which leaves 6 of the 335 client rows below it.
    const Place places[] = {
        {"SSTab1", {8, 8, 457, 289}},           {"cmdExit", {8, 304, 457, 25}},
        {"txtClanName", {88, 60, 113, 21}},     {"cmdSaveClanName", {208, 56, 89, 28}},
        {"lstMembers", {16, 76, 241, 88}},      {"cmdDelMember", {264, 72, 49, 105}},
        {"cmdSaveMembers", {16, 224, 425, 28}}, {"txtNotes", {16, 80, 417, 153}},
    };
    for (const Place& p : places) EXPECT_EQ(f.control(p.name)->geometry(), p.px) << p.name;
    EXPECT_EQ(f.control("cmdExit")->parentWidget(), f.clientArea());
    for (const char* b : {"cmdExit", "cmdSaveClanName", "cmdSaveMembers", "cmdAddClanWar"}) {
        const QFont font = ctl<Button>(b)->Font();
        EXPECT_EQ(font.family(), "Arial") << b;
        // pointSizeF() is needed here: the integer pointSize() could not show the quarter point.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25) << b;
        EXPECT_TRUE(font.bold()) << b;
        EXPECT_EQ(ctl<Button>(b)->Style() == 6 || ctl<Button>(b)->Style() == 0, true) << b;
    }
    EXPECT_EQ(ctl<Button>("cmdExit")->Caption(), "Exit");
    EXPECT_EQ(ctl<TabControl>("SSTab1")->currentIndex(), 0);
}

TEST_F(MainWindowTest, EveryCommandButtonLightsUpUnderThePointer) {
    frmMain& f = open();
    // The count guards the loop itself: if no button were visible, the checks inside would be
    // skipped and the test would pass. The pages hold 2, 3, 3, 1 and 0 buttons, which makes the 9
    // below.
    int seen = 0;
    for (int tab = 0; tab < 5; ++tab) {
        showTab(tab);
        for (Button* b : f.findChildren<Button*>()) {
            // findChildren() also returns the buttons on the pages that are not showing; the
            // pointer cannot reach those.
            if (!b->isVisible()) continue;
            SCOPED_TRACE(b->Name().toStdString());
            // A new spy for each button and tab, so that the count of 1 below belongs to this one
            // visit of the pointer.
            QSignalSpy enters(b, &Button::MouseEnter);
            QTest::mouseMove(f.windowHandle(), b->mapTo(&f, b->rect().center()));
            EXPECT_EQ(b->ButtonState(), Button::kStateHot);
            // Two pixels in from the bottom left corner is clear of every button: cmdExit, the
            // lowest, starts at x 8 and ends 6 pixels above the edge. Without this move the button
            // would stay hot.
            QTest::mouseMove(f.windowHandle(), QPoint(2, f.height() - 2));
            EXPECT_EQ(b->ButtonState(), Button::kStateNormal);
            EXPECT_EQ(enters.count(), 1);
            ++seen;
        }
    }
    // Exit stands below the tabs, so it is met once on every tab.
    EXPECT_EQ(seen, 9 + 5);
}

TEST_F(MainWindowTest, AScreenReaderFindsEveryControlNamed) {
    frmMain& f = open();
    // Qt owns and caches the interfaces that queryAccessibleInterface() returns, so the test must
    // not delete them.
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(ctl<TabControl>("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 5);
    const QStringList captions = {"General", "Members", "Clan Wars", "Notes", "About"};
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* tab = tabs->child(i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), captions[i]);
        EXPECT_EQ(tab->state().selected, i == 0) << i;
        EXPECT_EQ(tab->parent(), tabs);
        // Each tab has its page as its one child. The links are checked in both directions,
        // because a screen reader walks up the tree as well as down. The assertion comes first
        // since child(0) is dereferenced next.
        ASSERT_EQ(tab->childCount(), 1);
        EXPECT_EQ(tab->child(0)->parent(), tab);
    }
    // The press goes through the action interface, with no mouse event, as assistive software does
    // it. Both the control's index and the selected state it reports must follow.
    tabs->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ctl<TabControl>("SSTab1")->currentIndex(), 3);
    EXPECT_TRUE(tabs->child(3)->state().selected);

    struct Named {
        const char* control;
        const char* name;
    };
    // Controls are found by object name because the spoken names repeat: "Clan Name" and "Clan
    // Tag" each occur on two tabs. The five rank boxes are told apart by their number.
    const Named named[] = {
        {"txtClanName", "Clan Name"},
        {"txtCLanTag", "Clan Tag"},
        {"lstMembers", "Members"},
        {"txtAddMember", "Name"},
        {"txtAddMemberClanTag", "Rank"},
        {"one", "Rank tag 1"},
        {"two", "Rank tag 2"},
        {"three", "Rank tag 3"},
        {"four", "Rank tag 4"},
        {"five", "Rank tag 5"},
        {"lstClanWars", "Current Clan Wars"},
        {"txtAddClanWarName", "Clan Name"},
        {"txtAddClanWarTag", "Clan Tag"},
        {"txtNotes", "Notes"},
        {"cmdSaveMembers", "Save"},
        {"cmdExit", "Exit"},
    };
    // The Notes tab is in front by now, so the controls of the other pages have to give their
    // names while hidden.
    for (const Named& n : named) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.control(n.control));
        ASSERT_NE(a, nullptr) << n.control;
        EXPECT_EQ(a->text(QAccessible::Name), n.name) << n.control;
    }
}

TEST_F(MainWindowTest, TheTabKeyWalksEachTabInReadingOrder) {
    frmMain& f = open();
    f.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // clicks below go to whatever it returns, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Walk {
        int tab;
        QStringList order;
    };
    // Each order is a full round: it starts after SSTab1 and ends on it. On tab 3, four presses go
    // to txtNotes, cmdSaveNotes, cmdExit and back to SSTab1, which also shows that Tab leaves the
    // notes box instead of typing a tab character.
    const Walk walks[] = {
        {0, {"txtClanName", "cmdSaveClanName", "txtCLanTag", "cmdSaveClanTag", "cmdExit", "SSTab1"}},
        {1,
         {"lstMembers", "cmdDelMember", "txtAddMember", "txtAddMemberClanTag", "cmdAddMember", "one", "two",
          "three", "four", "five", "cmdSaveMembers", "cmdExit", "SSTab1"}},
        {2,
         {"lstClanWars", "cmdDelClanWar", "txtAddClanWarName", "txtAddClanWarTag", "cmdAddClanWar",
          "cmdSaveClanWar", "cmdExit", "SSTab1"}},
        {3, {"txtNotes", "cmdSaveNotes", "cmdExit", "SSTab1"}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.tab);
        showTab(w.tab);
        ctl<TabControl>("SSTab1")->setFocus();
        QStringList seen;
        for (int i = 0; i < w.order.size(); ++i) {
            // The focus widget is looked up again for each press, so every key goes to the control
            // the previous one reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(seen, w.order);
    }
}

TEST_F(MainWindowTest, FirstRunShowsEmptyRecords) {
    open();
    for (const char* box : {"txtClanName", "txtCLanTag", "one", "two", "three", "four", "five"}) {
        EXPECT_EQ(ctl<TextBox>(box)->Text(), "") << box;  // the form texts never show
    }
    EXPECT_EQ(ctl<MultiLineTextBox>("txtNotes")->Text(), "");
    // The rank list has one entry per rank box even when the boxes are blank, so an entry's index
    // is the number of its box minus one.
    EXPECT_EQ(rankChoices(), QStringList(5, QString()));
    EXPECT_EQ(ctl<DropDownList>("txtAddMemberClanTag")->ListIndex(), -1);
    EXPECT_TRUE(items("lstMembers").isEmpty());
    EXPECT_TRUE(items("lstClanWars").isEmpty());
    EXPECT_EQ(ctl<Label>("lblNoClanMembers")->Caption(), "0");
    // Missing records are the normal state of a first run and must not be reported as a load
    // failure.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(MainWindowTest, LoadsEveryRecord) {
    ClanStore s = store();
    s.WriteSetting("General", "Clan Name", "Iron Wolves");
    s.WriteSetting("General", "Clan Tag", "[IW]");
    // The rank tags live in the settings under "Members" with the keys 1 to 5, apart from the
    // member entries, which are lines of Members.dat.
    for (int i = 1; i <= 5; ++i) s.WriteSetting("Members", QString::number(i), QString("[R%1]").arg(i));
    s.WriteSetting("Notes", "Text", "war on friday\r\nbring potions");
    ASSERT_TRUE(WriteBytes(path("Members.dat"),
                           "Name: A | Rank: [R1]\r\nName: B | Rank: \r\nName: C | Rank: [R5]\r\n"));
    // This file has no line break at its end, unlike Members.dat above. Both forms must load: the
    // last line counts without a break, and a final break adds no empty entry.
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), "Clan Name: Foes | Clan Tag: [F]"));
    open();
    EXPECT_EQ(ctl<TextBox>("txtClanName")->Text(), "Iron Wolves");
    EXPECT_EQ(ctl<TextBox>("txtCLanTag")->Text(), "[IW]");
    EXPECT_EQ(ctl<TextBox>("three")->Text(), "[R3]");
    EXPECT_EQ(rankChoices(), (QStringList{"[R1]", "[R2]", "[R3]", "[R4]", "[R5]"}));
    EXPECT_EQ(ctl<MultiLineTextBox>("txtNotes")->Text(), "war on friday\r\nbring potions");
    EXPECT_EQ(items("lstMembers"),
              (QStringList{"Name: A | Rank: [R1]", "Name: B | Rank: ", "Name: C | Rank: [R5]"}));
    EXPECT_EQ(items("lstClanWars"), QStringList{"Clan Name: Foes | Clan Tag: [F]"});
}

TEST_F(MainWindowTest, StoredValuesComeBackUnchangedWhenSavedUnedited) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* button;
        int tab;
        QString value;
    };
    // The values aim at losses Qt's text classes can cause: QTextDocument::toPlainText() turns
    // U+00A0 into an ordinary space, and QLineEdit cuts its text at 32767 characters by default.
    const Case cases[] = {
        {"non-breaking spaces in the notes", "Notes", "Text", "cmdSaveNotes", 3,
         u"Rendez-vous\u00A0: 20\u00A0h\r\nnext line"_qs},
        {"a clan name past 32767 characters", "General", "Clan Name", "cmdSaveClanName", 0,
         QString(40000, u'n')},
        {"a rank tag past 32767 characters", "Members", "3", "cmdSaveMembers", 1, QString(33000, u'r')},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store().WriteSetting(c.section, c.key, c.value).ok) << c.name;
        open();
        showTab(c.tab);
        // The stored value is wiped after the form has read it. What comes back below must
        // therefore have been written from the form; otherwise a Save that wrote nothing would
        // pass.
        ASSERT_TRUE(store().WriteSetting(c.section, c.key, QString()).ok) << c.name;
        click(c.button);
        const QString back = store().ReadSetting(c.section, c.key);
        // Compared as a plain condition, so that a failure prints the length and not 40000
        // characters.
        EXPECT_TRUE(back == c.value) << c.name << ": " << back.size() << " characters came back";
    }
}

// The count on the General tab is the roster's size from the start and after every kind of
// change, not "0" until the Members tab is first left.
TEST_F(MainWindowTest, TheMemberCountIsTheRostersSizeAtEveryMoment) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "a\r\nb\r\nc\r\n"));
    open();
    auto* count = ctl<Label>("lblNoClanMembers");
    EXPECT_EQ(count->Caption(), "3");
    showTab(1);
    QTest::keyClicks(ctl<TextBox>("txtAddMember"), "Dan");
    click("cmdAddMember");
    EXPECT_EQ(count->Caption(), "4");
    ctl<ListBox>("lstMembers")->SetListIndex(0);
    click("cmdDelMember");
    EXPECT_EQ(count->Caption(), "3");
    // The undo goes to the list's own history and not through a button, so the count has to follow
    // the list and not the clicks.
    form_->memberList()->history().stack().undo();
    EXPECT_EQ(count->Caption(), "4");
    form_->memberList()->replaceAll(EntryList(QStringList{"x"}), "Restore",
                                    EntryHistory::Origin::Restore);  // as a restore or an import
    EXPECT_EQ(count->Caption(), "1");
    showTab(2);
    EXPECT_EQ(count->Caption(), "1");
    // One entry plus 1234 gives 1235, a four-digit count that tests the label's width as well as
    // its value.
    ctl<ListBox>("lstMembers")->AddItems(QStringList(1234, "x"));
    EXPECT_EQ(count->Caption(), "1235");
    EXPECT_GE(count->width(), count->sizeHint().width());  // every digit shows
}

// Each group knows whether it holds changes not yet saved, and the title says so; undoing back
// to what was saved is no change.
TEST_F(MainWindowTest, TheTitleMarksUnsavedChangesUntilSavedOrUndone) {
    frmMain& f = open();
    // The title is read from the QWindow, where Qt has already turned any [*] placeholder into a
    // star or nothing; the widget's windowTitle() would still hold it.
    auto title = [&] { return f.windowHandle()->title(); };
    EXPECT_EQ(title(), "Vorlund");

    struct Case {
        const char* group;
        int tab;
        std::function<void()> change;
        std::function<void()> takeBack;
    };
    auto* notes = ctl<MultiLineTextBox>("txtNotes");
    // All cases run on one open window, so each must leave it unmodified for the next. takeBack
    // either saves or returns to the saved state; the clan tag does so by setting the old text
    // again, which shows that the value is compared with the saved one and not merely flagged as
    // touched.
    const Case cases[] = {
        {"clan name", 0, [&] { ctl<TextBox>("txtClanName")->SetText("Owls"); },
         [&] { click("cmdSaveClanName"); }},
        {"clan tag", 0, [&] { ctl<TextBox>("txtCLanTag")->SetText("[NO]"); },
         [&] { ctl<TextBox>("txtCLanTag")->SetText(""); }},
        {"rank tag", 1, [&] { ctl<TextBox>("three")->SetText("[K]"); }, [&] { click("cmdSaveMembers"); }},
        {"member list", 1, [&] { click("cmdAddMember"); }, [&] { f.memberList()->history().stack().undo(); }},
        {"clan wars", 2, [&] { click("cmdAddClanWar"); }, [&] { click("cmdSaveClanWar"); }},
        {"notes", 3,
         [&] {
             notes->setFocus();
             // Qt merges consecutive typed characters into one undo step, so the single undo() in
             // takeBack removes the whole phrase.
             QTest::keyClicks(notes, "war on friday");
         },
         [&] { notes->document()->undo(); }},
        {"notes again", 3,
         [&] {
             notes->setFocus();
             QTest::keyClicks(notes, "peace");
         },
         [&] { click("cmdSaveNotes"); }},
    };
    for (const Case& c : cases) {
        showTab(c.tab);
        c.change();
        EXPECT_TRUE(f.isWindowModified()) << c.group;
        EXPECT_EQ(title(), "*Vorlund") << c.group;
        c.takeBack();
        EXPECT_FALSE(f.isWindowModified()) << c.group;
        EXPECT_EQ(title(), "Vorlund") << c.group;
    }
}

// Exit and the window's close ask before unsaved work is lost: Cancel keeps the window, Discard
// ends without writing, Save writes every unsaved group as its Save button would, and a save
// that fails keeps the window open and says which.
TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksToSaveDiscardOrCancel) {
    const QByteArray members = "Name: Ann | Rank: [K]\r\n";
    struct Case {
        const char* name;
        Prompts::SaveChoice choice;
        bool byExit;
        // Puts a directory where Members.dat belongs, so that the member list cannot be written
        // while the settings still can.
        bool membersFileInTheWay;
        int exits;
        bool saved;
    };
    const Case cases[] = {
        {"cancel", Prompts::SaveChoice::Cancel, true, false, 0, false},
        {"cancel the close button", Prompts::SaveChoice::Cancel, false, false, 0, false},
        {"discard", Prompts::SaveChoice::Discard, true, false, 1, false},
        {"save", Prompts::SaveChoice::Save, true, false, 1, true},
        {"save from the close button", Prompts::SaveChoice::Save, false, false, 1, true},
        {"save that fails", Prompts::SaveChoice::Save, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears a directory left by a case with the file in the way, or the write below would
        // fail. If a plain file is there, QDir finds no directory and leaves it alone.
        QDir(path("Members.dat")).removeRecursively();
        ASSERT_TRUE(WriteBytes(path("Members.dat"), members));
        ASSERT_TRUE(store().WriteSetting("Notes", "Text", "old notes").ok);
        open();
        // Drops the questions recorded in the previous case; exactly one is expected per case. The
        // expected exits are per case as well, not a running total.
        prompts_ = {};
        prompts_.saveChoice = c.choice;
        showTab(1);
        QTest::keyClicks(ctl<TextBox>("txtAddMember"), "Bob");
        click("cmdAddMember");
        ctl<MultiLineTextBox>("txtNotes")->SetText("new notes");
        // Text set from code need not count as an edit, so the document is marked modified by
        // hand, as typing would do.
        ctl<MultiLineTextBox>("txtNotes")->document()->setModified(true);
        if (c.membersFileInTheWay) {
            // The swap comes after open(), so the list has loaded normally and only the save runs
            // into the directory.
            ASSERT_TRUE(QFile::remove(path("Members.dat")));
            ASSERT_TRUE(QDir(folder_).mkdir("Members.dat"));
        }
        if (c.byExit) {
            click("cmdExit");
        } else {
            form_->close();
        }
        // Two groups are unsaved, yet there is one question, and it names just those two.
        ASSERT_EQ(prompts_.saveQuestions.size(), 1u);
        EXPECT_EQ(prompts_.saveQuestions[0].text,
                  "Save changes to the member list and the notes before closing?");
        EXPECT_EQ(exits_, c.exits);
        if (c.exits == 0) {
            EXPECT_TRUE(form_->isVisible());
        }
        const QString notes = store().ReadSetting("Notes", "Text");
        if (c.saved) {
            EXPECT_EQ(ReadBytes(path("Members.dat")), members + "Name: Bob | Rank: \r\n");
            EXPECT_EQ(notes, "new notes");
            // A save made while closing succeeds silently; the "Saved" confirmations belong to the
            // Save buttons.
            EXPECT_TRUE(messages_.empty());
        } else if (c.membersFileInTheWay) {
            EXPECT_EQ(notes, "new notes");  // what could be saved was
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].title, "Not saved");
            EXPECT_TRUE(messages_[0].text.contains("The member list")) << messages_[0].text.toStdString();
            EXPECT_FALSE(messages_[0].text.contains("The notes")) << messages_[0].text.toStdString();
        } else {
            EXPECT_EQ(ReadBytes(path("Members.dat")), members);
            EXPECT_EQ(notes, "old notes");
        }
    }
    // The last case leaves a directory in the file's place and a window whose list is still
    // unsaved, so both are removed here.
    QDir(path("Members.dat")).removeRecursively();
    form_.reset();
}

// With nothing unsaved, Exit ends the program at once, as it always has.
TEST_F(MainWindowTest, ExitWithNothingUnsavedAsksNothing) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    open();
    showTab(1);
    // Adding even a blank entry is a change, so it is the save on the next line that makes Exit
    // silent.
    click("cmdAddMember");
    click("cmdSaveMembers");
    click("cmdExit");
    EXPECT_TRUE(prompts_.saveQuestions.empty());
    EXPECT_EQ(exits_, 1);
}

// Names in any script, typed into the window, saved and read at the next start, come back as
// they were typed; the file keeps what its code page lacks as character references.
TEST_F(MainWindowTest, NamesInAnyScriptComeBackAfterASaveAndARestart) {
    // The set covers different ways to lose a name: scripts the code page lacks, a character
    // beyond 16 bits, a word of which only one letter is missing, and text that itself looks like
    // a character reference.
    const QStringList names = {u"李小龙"_qs, u"🔥Blaze"_qs, u"Dvořák"_qs, u"Влад"_qs, u"&#65;"_qs};
    open();
    showTab(1);
    for (const QString& name : names) {
        // SetText() is used because QTest::keyClicks() reduces each character to Latin-1 and could
        // not type these names.
        ctl<TextBox>("txtAddMember")->SetText(name);
        click("cmdAddMember");
    }
    click("cmdSaveMembers");
    // The flame is one reference, 128293, not two for its surrogate halves. In "Dvořák" only ř
    // becomes a reference, while á stays the byte E1. The typed "&#65;" has its ampersand written
    // as &#38;, or it would load as "A".
    EXPECT_EQ(ReadBytes(path("Members.dat")),
              "Name: &#26446;&#23567;&#40857; | Rank: \r\nName: &#128293;Blaze | Rank: \r\n"
              "Name: Dvo&#345;\xE1k | Rank: \r\nName: &#1042;&#1083;&#1072;&#1076; | Rank: \r\n"
              "Name: &#38;#65; | Rank: \r\n");
    open();
    QStringList expected;
    for (const QString& name : names) expected.append("Name: " + name + " | Rank: ");
    EXPECT_EQ(items("lstMembers"), expected);
}

TEST_F(MainWindowTest, AddingMembersAndTheRankList) {
    open();
    showTab(1);
    click("cmdAddMember");  // empty name, no rank chosen
    EXPECT_EQ(items("lstMembers"), QStringList{"Name:  | Rank: "});

    auto* ranks = ctl<DropDownList>("txtAddMemberClanTag");
    ctl<TextBox>("two")->SetText("[CL2]");
    // The choice is made after the rank box is filled, because a change to a rank box drops it.
    // Index 1 is the box named two.
    ranks->SetListIndex(1);
    QTest::keyClicks(ctl<TextBox>("txtAddMember"), "Bob");
    click("cmdAddMember");
    EXPECT_EQ(items("lstMembers").last(), "Name: Bob | Rank: [CL2]");
    EXPECT_EQ(ctl<TextBox>("txtAddMember")->Text(), "");
    EXPECT_EQ(ranks->ListIndex(), 1);  // the rank choice stays

    // Typing into a rank box refills the list keystroke by keystroke and drops the choice.
    QTest::keyClicks(ctl<TextBox>("three"), "x");
    EXPECT_EQ(rankChoices(), (QStringList{"", "[CL2]", "x", "", ""}));
    EXPECT_EQ(ranks->ListIndex(), -1);
    EXPECT_EQ(ranks->Text(), "");
}

TEST_F(MainWindowTest, ClanWarsAddDeleteAndSave) {
    open();
    showTab(2);
    click("cmdDelClanWar");  // nothing to delete: nothing happens, nothing is said
    QTest::keyClicks(ctl<TextBox>("txtAddClanWarName"), "Foes");
    QTest::keyClicks(ctl<TextBox>("txtAddClanWarTag"), "[F]");
    click("cmdAddClanWar");
    // The first click emptied both fields, so the second adds a blank entry.
    click("cmdAddClanWar");
    EXPECT_EQ(items("lstClanWars"),
              (QStringList{"Clan Name: Foes | Clan Tag: [F]", "Clan Name:  | Clan Tag: "}));
    EXPECT_EQ(ctl<TextBox>("txtAddClanWarName")->Text(), "");
    EXPECT_EQ(ctl<TextBox>("txtAddClanWarTag")->Text(), "");
    // The entry just added is selected, so Delete takes it back.
    EXPECT_EQ(ctl<ListBox>("lstClanWars")->ListIndex(), 1);
    click("cmdDelClanWar");
    click("cmdSaveClanWar");
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")), "Clan Name: Foes | Clan Tag: [F]\r\n");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Saved");
    EXPECT_EQ(messages_[0].text, "Clan Wars Succesfully Saved!");
}

TEST_F(MainWindowTest, EachSaveWritesItsOwnGroup) {
    open();
    ctl<TextBox>("txtClanName")->SetText("Name");
    ctl<TextBox>("txtCLanTag")->SetText("Tag");
    click("cmdSaveClanName");
    EXPECT_EQ(store().ReadSetting("General", "Clan Name"), "Name");
    // Both boxes were filled before the first save, so the empty tag here shows that the button
    // wrote its own value and nothing else.
    EXPECT_EQ(store().ReadSetting("General", "Clan Tag"), "");
    click("cmdSaveClanTag");
    EXPECT_EQ(store().ReadSetting("General", "Clan Tag"), "Tag");

    showTab(3);
    auto* notes = ctl<MultiLineTextBox>("txtNotes");
    notes->setFocus();
    QTest::keyClicks(notes, "one");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "two");
    click("cmdSaveNotes");
    // The Return key is stored as a carriage return and line feed, the same form in which notes
    // are loaded.
    EXPECT_EQ(store().ReadSetting("Notes", "Text"), "one\r\ntwo");

    showTab(1);
    ctl<TextBox>("one")->SetText("[L]");
    click("cmdSaveMembers");  // an empty list still writes its file, then the rank tags
    EXPECT_TRUE(QFile::exists(path("Members.dat")));
    EXPECT_EQ(QFileInfo(path("Members.dat")).size(), 0);
    EXPECT_EQ(store().ReadSetting("Members", "1"), "[L]");
    EXPECT_FALSE(QFile::exists(path("ClanWars.dat")));

    std::vector<QString> texts;
    for (const Message& m : messages_) {
        EXPECT_EQ(m.title, "Saved");
        texts.push_back(m.text);
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Clan Name Succesfully Saved!", "Clan Tag Succesfully Saved!",
                                           "Notes Succesfully Saved!", "Members Succesfully Saved!"}));
}

TEST_F(MainWindowTest, DeleteThenSaveOrExit) {
    const QByteArray old = "Name: A | Rank: \r\nName: B | Rank: \r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), old));
    open();
    showTab(1);
    ctl<ListBox>("lstMembers")->SetListIndex(0);
    click("cmdDelMember");
    EXPECT_EQ(items("lstMembers"), QStringList{"Name: B | Rank: "});
    // The next entry is selected: a second Delete takes that one.
    EXPECT_EQ(ctl<ListBox>("lstMembers")->ListIndex(), 0);
    click("cmdDelMember");
    EXPECT_TRUE(items("lstMembers").isEmpty());
    click("cmdDelMember");  // nothing left: nothing happens
    answer_ = false;
    // Both deletions are unsaved, so Exit will ask, and the answer must be ready beforehand.
    prompts_.saveChoice = Prompts::SaveChoice::Discard;
    click("cmdExit");
    EXPECT_EQ(exits_, 1);
    EXPECT_EQ(ReadBytes(path("Members.dat")), old);  // Exit saves nothing
    // Exit was only counted, so the window is still there with its emptied list, and Save now
    // writes that over the old file.
    click("cmdSaveMembers");
    EXPECT_EQ(ReadBytes(path("Members.dat")), "");
}

TEST_F(MainWindowTest, FailedSaveSaysWhyAndNeverConfirms) {
    const QByteArray old = "Name: Old | Rank: \r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), old));
    open();
    showTab(1);
    ctl<ListBox>("lstMembers")->AddItem("Name: New | Rank: ");
    // Without write permission on the folder no file can be created or replaced in it. Read and
    // execute for others let the unprivileged user still reach it.
    QFile::setPermissions(dir_.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // The superuser is not held back by permission bits, so the click runs as another user.
        // The block ends that before the permissions are restored.
        test::AsUnprivilegedUser nobody;
        click("cmdSaveMembers");
    }
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].title, "Saved");
    EXPECT_FALSE(messages_[0].text.contains("Succesfully"));
    EXPECT_TRUE(messages_[0].text.contains("Members could not be saved")) << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.contains("Members.dat")) << messages_[0].text.toStdString();
    // A failed save must leave the earlier file whole, neither emptied nor half written.
    EXPECT_EQ(ReadBytes(path("Members.dat")), old);
}

TEST_F(MainWindowTest, ListThatFailsToLoadStaysAsItWasAndIsReported) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Members.dat"));
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), "Clan Name: X | Clan Tag: Y\r\n"));
    open();
    EXPECT_TRUE(items("lstMembers").isEmpty());
    EXPECT_EQ(items("lstClanWars").size(), 1);
    // The report may arrive through the event loop after open() has returned, so the check keeps
    // trying for a while.
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains("member list could not be loaded"))
        << messages_[0].text.toStdString();
}

// A copy started later on the same records brings this window forward and is told so; on
// other records, or once the window is gone, nobody answers.
TEST_F(MainWindowTest, ALaterCopyBringsTheWindowForward) {
    const auto ask = [](const QString& folder) {
        // launch::async forces a real thread. Under the default policy the call could be deferred;
        // wait_for() would then never report ready and the loop below would not end.
        std::future<bool> answer =
            std::async(std::launch::async, [folder] { return RunningCopy::AskToComeForward(folder); });
        // The window answers from this thread's event loop while the question waits in its own.
        while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) QTest::qWait(10);
        return answer.get();
    };
    frmMain& f = open();
    f.showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(ask(folder_));
    EXPECT_FALSE(f.isMinimized());
    QTemporaryDir other;
    EXPECT_FALSE(ask(other.path()));
    form_.reset();
    EXPECT_FALSE(ask(folder_));
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheProgram) {
    frmMain& f = open();
    // Nothing was changed, so no question stands between the close and the end of the program.
    f.close();
    EXPECT_EQ(exits_, 1);
}

}  // namespace
}  // namespace vl
