// The clan's history as the window keeps it: each save recorded, a recording that failed told
// truthfully and caught up at the next start; the roster table and the history window driven
// through their keys.
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "app/chat_copy_dialog.h"
#include "app/clan_database.h"
#include "app/clan_history.h"
#include "app/history_window.h"
#include "app/import_dialog.h"
#include "app/list_exchange.h"
#include "app/member_details.h"
#include "app/roster_model.h"
#include "app/roster_window.h"
#include "app/statistics_window.h"
#include "app/war_record.h"
#include "entry_list_model.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

using MainWindowHistory = MainWindowTest;
using Kind = ListEvent::Kind;
using How = ClanHistory::How;

struct Seen {
    Kind kind;
    QString subject;
    How how;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& e, std::ostream* os) {
    *os << int(e.kind) << " " << e.subject.toStdString() << " how " << int(e.how);
}

std::vector<Seen> Events(const frmMain& f) {
    std::vector<Seen> out;
    for (const ClanHistory::Event& e : f.clanHistory()->events())
        out.insert(out.begin(), {e.kind, e.subject, e.how});
    return out;
}

TEST_F(MainWindowHistory, SavesAreRecordedAndARecordingThatFailedIsCaughtUpAtTheNextStart) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\nName: Bob | Rank: [P]\r\n"));
    frmMain& f = open();
    ASSERT_NE(f.clanHistory(), nullptr);
    showTab(1);
    auto* name = ctl<TextBox>("txtAddMember");
    name->setFocus();
    QTest::keyClicks(name, "Cid");
    QTest::keyClick(name, Qt::Key_Return);
    click("cmdSaveMembers");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Members Succesfully Saved!");
    EXPECT_EQ(Events(f), (std::vector<Seen>{{Kind::Joined, "Cid", How::Add}}));

    // The database refuses to be written: the list is saved all the same, and the message says
    // what became of its history.
    {
        QSqlQuery q(f.database()->database());
        ASSERT_TRUE(q.exec("PRAGMA query_only = ON"));
    }
    auto* list = ctl<ListBox>("lstMembers");
    list->setFocus();
    list->SelectRows({0});
    QTest::keyClick(list, Qt::Key_Delete);
    click("cmdSaveMembers");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(
        messages_[1].text.startsWith("Members Succesfully Saved!\n\nThe changes could not be recorded"))
        << messages_[1].text.toStdString();
    EXPECT_TRUE(messages_[1].text.contains("They will be recorded when Vorlund next starts."));
    EXPECT_EQ(ReadBytes(path("Members.dat")), "Name: Bob | Rank: [P]\r\nName: Cid | Rank: \r\n");

    messages_.clear();
    frmMain& again = open();
    QApplication::processEvents();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Events(again),
              (std::vector<Seen>{{Kind::Joined, "Cid", How::Add}, {Kind::Left, "Ann", How::FoundAtStart}}));
}

// Sorting compares names as the find folds them, long shared beginnings and all; names alike
// keep their list order whichever way.
TEST(RosterModelSort, ByNameWithSharedBeginningsAndTies) {
    EntryListModel list(QStringList{"Name: Member 0000002 | Rank: x", "Name: member 0000001 | Rank: x",
                                    "Name: Member 000000 | Rank: x", "Name: MEMBER 0000001 | Rank: x",
                                    "Name: Member 00000011 | Rank: x", "loose line"});
    EntryHistory history(list);
    RosterModel model(
        history, [] { return QStringList(); }, nullptr, nullptr);
    auto rows = [&] {
        QList<int> out;
        for (int r = 0; r < model.rowCount(); ++r) out.append(model.entryRow(r));
        return out;
    };
    model.sort(RosterModel::Name, Qt::AscendingOrder);
    EXPECT_EQ(rows(), (QList<int>{5, 2, 1, 3, 4, 0}));
    model.sort(RosterModel::Name, Qt::DescendingOrder);
    EXPECT_EQ(rows(), (QList<int>{0, 4, 1, 3, 2, 5}));
}

// A member whose rank is blank is of no known rank, even where a rank box is empty.
TEST(RosterModelFilter, ABlankRankIsNoKnownRankWhereABoxIsEmpty) {
    EntryListModel list(QStringList{"Name: Ann | Rank: [K]", "Name: Eve | Rank: ", "loose line"});
    EntryHistory history(list);
    const QStringList tags{"[CL]", "", "[K]", "", ""};
    RosterModel model(
        history, [&] { return tags; }, nullptr, nullptr);
    model.setFilter("", int(tags.size()));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.entryRow(0), 1);
    EXPECT_EQ(model.entryRow(1), 2);
    model.setFilter("", 2);
    EXPECT_EQ(model.rowCount(), 1);
}

// The roster table over a saved roster of four, opened from the main window's keys.
class RosterTable : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(WriteBytes(path("Members.dat"),
                               "Name: Dee | Rank: [P]\r\nName: Ann | Rank: [K]\r\nName: Cid | Rank: [I]\r\n"
                               "Name: Bob | Rank: [P]\r\n"));
        ASSERT_TRUE(WriteBytes(settingsFile_, "[Members]\n1=[CL]\n2=[K]\n3=[P]\n4=[I]\n5=[R]\n"));
        open();
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        roster_ = form_->rosterWindow();
        ASSERT_NE(roster_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(roster_));
        roster_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(roster_));
        table_ = roster_->table();
    }

    // Types `text` over what cell (row, column) holds, as F2, the keys and Enter do.
    void edit(int row, int column, const char* text) {
        table_->setFocus();
        table_->setCurrentIndex(table_->model()->index(row, column));
        key(Qt::Key_F2);
        QWidget* editor = nullptr;
        for (QWidget* w : table_->viewport()->findChildren<QWidget*>()) {
            if (w->isVisible() && qobject_cast<QLineEdit*>(w)) editor = w;
        }
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the view commits what was typed a moment later
    }

    // The names and ranks the table shows, top to bottom.
    QStringList shown() const {
        QStringList out;
        for (int r = 0; r < table_->model()->rowCount(); ++r)
            out.append(table_->model()->index(r, 0).data().toString() + " " +
                       table_->model()->index(r, 1).data().toString());
        return out;
    }
    // Clicks row `row` with `modifiers` held, as a user picks members.
    void pick(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = table_->visualRect(table_->model()->index(row, 0));
        QTest::mouseClick(table_->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(table_, Qt::Key(k), modifiers); }
    QString count() const { return roster_->findChild<QLabel*>("rosterCount")->text(); }

    RosterWindow* roster_ = nullptr;
    QTableView* table_ = nullptr;
};

TEST_F(RosterTable, SortsFiltersAndChangesTheListThroughItsHistory) {
    EXPECT_EQ(shown(), (QStringList{"Dee [P]", "Ann [K]", "Cid [I]", "Bob [P]"}));
    EXPECT_EQ(count(), "4 members");
    // A click on a header sorts by it; a second click turns the order round.
    QHeaderView* header = table_->horizontalHeader();
    auto clickHeader = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(RosterModel::Name);
    EXPECT_EQ(shown(), (QStringList{"Ann [K]", "Bob [P]", "Cid [I]", "Dee [P]"}));
    clickHeader(RosterModel::Name);
    EXPECT_EQ(shown(), (QStringList{"Dee [P]", "Cid [I]", "Bob [P]", "Ann [K]"}));
    clickHeader(RosterModel::Rank);  // in the order of the rank boxes
    EXPECT_EQ(shown(), (QStringList{"Ann [K]", "Bob [P]", "Dee [P]", "Cid [I]"}));

    // Two members picked and promoted with one key: the main window's list follows, one Undo
    // takes both back.
    table_->setFocus();
    pick(1);
    pick(2, Qt::ControlModifier);
    key(Qt::Key_1, Qt::ControlModifier);
    QApplication::processEvents();  // sorted again once the change is done
    EXPECT_EQ(items("lstMembers"), (QStringList{"Name: Dee | Rank: [CL]", "Name: Ann | Rank: [K]",
                                                "Name: Cid | Rank: [I]", "Name: Bob | Rank: [CL]"}));
    EXPECT_EQ(shown(), (QStringList{"Bob [CL]", "Dee [CL]", "Ann [K]", "Cid [I]"}));
    EXPECT_EQ(roster_->selectedEntryRows(), (QList<int>{0, 3}));
    EXPECT_TRUE(form_->isWindowModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(items("lstMembers")[3], "Name: Bob | Rank: [P]");

    // Filtered by a name typed without its accents, and by rank.
    auto* find = roster_->findChild<QLineEdit*>("rosterFind");
    QTest::keyClick(roster_, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->hasFocus());
    QTest::keyClicks(find, "AN");
    EXPECT_EQ(shown(), QStringList{"Ann [K]"});
    EXPECT_EQ(count(), "1 of 4 members");
    // Keys typed in the find box are the box's own: Delete takes a letter, not a member.
    table_->selectRow(0);
    find->setFocus();
    QTest::keyClick(find, Qt::Key_Home);
    QTest::keyClick(find, Qt::Key_Delete);
    EXPECT_EQ(find->text(), "N");
    QTest::keyClick(find, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "AN");
    EXPECT_EQ(items("lstMembers").size(), 4);
    find->clear();
    auto* rank = roster_->findChild<QComboBox*>("rosterRank");
    rank->setCurrentIndex(rank->findText("[P]"));
    EXPECT_EQ(shown(), (QStringList{"Bob [P]", "Dee [P]"}));

    // Removed with Delete: the next member is picked, so Delete goes on down the table.
    table_->setFocus();
    pick(0);
    key(Qt::Key_Delete);
    EXPECT_EQ(items("lstMembers"),
              (QStringList{"Name: Dee | Rank: [P]", "Name: Ann | Rank: [K]", "Name: Cid | Rank: [I]"}));
    EXPECT_EQ(shown(), QStringList{"Dee [P]"});
    EXPECT_EQ(roster_->selectedEntryRows(), QList<int>{0});
}

// What the table shows, as a chat takes it: a Markdown table or columns of plain text.
TEST_F(RosterTable, TheMembersShownAreCopiedForAChat) {
    auto* rank = roster_->findChild<QComboBox*>("rosterRank");
    rank->setCurrentIndex(rank->findText("[P]"));
    table_->setFocus();
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = roster_->findChild<ChatCopyDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->pieces().size(), 1);
    EXPECT_EQ(dialog->pieces()[0],
              "| Name | Rank | Member since |\n| --- | --- | --- |\n| Dee | [P] |  |\n"
              "| Bob | [P] |  |");
    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), dialog->pieces()[0]);
    dialog->setFormat(ChatCopyDialog::Format::PlainText);
    EXPECT_EQ(dialog->pieces()[0],
              "```\nName  Rank  Member since\n----  ----  ------------\nDee   [P]\nBob   [P]\n```");
}

TEST(TablePrinter, RowsGoOnPagesInTurn) {
    struct Case {
        int rows;
        int perPage;
        std::vector<int> pages;
    };
    const Case cases[] = {{0, 10, {0}}, {10, 10, {10}}, {25, 10, {10, 10, 5}}, {3, 0, {1, 1, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(RowsPerPage(c.rows, c.perPage), c.pages) << c.rows << " " << c.perPage;
}

// Columns share the page by weight, but no title is cut where the page has room for all.
TEST(TablePrinter, ColumnsMakeRoomForTheirTitles) {
    struct Case {
        int width;
        std::vector<int> weights, least, edges;
    };
    const Case cases[] = {
        {1000, {50, 10, 40}, {0, 0, 0}, {0, 500, 600, 1000}},
        // The narrow column takes its title's width; the others share the rest by weight.
        {1000, {50, 10, 40}, {0, 300, 0}, {0, 388, 688, 1000}},
        // Holding one squeezes another below its own: both held.
        {1000, {50, 10, 40}, {0, 300, 320}, {0, 380, 680, 1000}},
        // Every title at its width, the last column taking what is left.
        {1000, {1, 1}, {600, 300}, {0, 600, 1000}},
        // Titles wider than the page together: the weights alone.
        {1000, {50, 50}, {700, 700}, {0, 500, 1000}},
        // Weights missing: even shares.
        {900, {}, {0, 0, 0}, {0, 300, 600, 900}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnEdges(c.width, c.weights, c.least), c.edges) << c.width << " " << c.least.size();
}

// The table as a PDF: what it shows, a page after another, each headed; written whole.
TEST_F(RosterTable, TheRosterShownIsExportedAsAPdf) {
    auto pages = [](const QByteArray& pdf) {
        return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
               pdf.count("/Type /Page/") + pdf.count("/Type /Page>");
    };
    // Headed by the clan as its boxes name it.
    ctl<TextBox>("txtClanName")->SetText("Night Owls");
    ctl<TextBox>("txtCLanTag")->SetText("[NO]");
    const PrintedTable printed = roster_->printed();
    EXPECT_EQ(printed.title, "Night Owls [NO]");
    EXPECT_EQ(printed.header.first(), "Name");
    ASSERT_EQ(printed.rows.size(), 4);
    EXPECT_EQ(printed.rows[0].mid(0, 2), (QStringList{"Dee", "[P]"}));
    prompts_.chosenFile = path("Roster.pdf");
    roster_->command("exportPdf")->trigger();
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back().title, "Exported");
    EXPECT_EQ(messages_.back().text,
              "The roster was exported to " + QDir::toNativeSeparators(path("Roster.pdf")) + " (1 page).");
    QByteArray pdf = ReadBytes(path("Roster.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pages(pdf), 1);

    QStringList many;
    for (int i = 0; i < 300; ++i) many.append(QStringLiteral("Name: Member %1 | Rank: [P]").arg(i));
    form_->memberList()->history().append(many, "Paste");
    ASSERT_TRUE(roster_->exportPdfTo(path("Roster.pdf")));
    pdf = ReadBytes(path("Roster.pdf"));
    EXPECT_GT(pages(pdf), 3);
    EXPECT_TRUE(messages_.back().text.endsWith(QStringLiteral(" (%1 pages).").arg(pages(pdf))))
        << messages_.back().text.toStdString();
}

TEST_F(RosterTable, NamesAndRanksAreEditedInPlaceAndColumnsRemembered) {
    edit(1, RosterModel::Name, "Anna");
    EXPECT_EQ(items("lstMembers")[1], "Name: Anna | Rank: [K]");
    edit(1, RosterModel::Rank, "[CL]");
    EXPECT_EQ(items("lstMembers")[1], "Name: Anna | Rank: [CL]");

    table_->setColumnWidth(RosterModel::Name, 321);
    table_->horizontalHeader()->moveSection(RosterModel::Notes, 0);
    roster_->close();
    QApplication::processEvents();
    EXPECT_FALSE(store().ReadSetting("Roster", "Columns").isEmpty());
    EXPECT_EQ(form_->rosterWindow(), nullptr);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(form_->rosterWindow(), nullptr);
    QTableView* again = form_->rosterWindow()->table();
    EXPECT_EQ(again->columnWidth(RosterModel::Name), 321);
    EXPECT_EQ(again->horizontalHeader()->visualIndex(RosterModel::Notes), 0);
}

TEST_F(RosterTable, DetailsWaitForTheSaveAndTheHistoryFollowsAMemberThroughARename) {
    // Notes typed into the table are unsaved changes of the member list.
    edit(2, RosterModel::Notes, "Leads the raids");
    EXPECT_EQ(table_->model()->index(2, RosterModel::Notes).data().toString(), "Leads the raids");
    EXPECT_TRUE(form_->isWindowModified());
    const qint64 cid = form_->clanHistory()->membersWithEntry("Name: Cid | Rank: [I]").value(0);
    EXPECT_TRUE(form_->clanHistory()->member(cid)->notes.isEmpty());

    // Renamed and promoted in the table, then saved: the details go with the member.
    edit(2, RosterModel::Name, "Cidney");
    key(Qt::Key_2, Qt::ControlModifier);
    key(Qt::Key_S, Qt::ControlModifier);  // the member list's Save, from the table
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back().text, "Members Succesfully Saved!");
    EXPECT_FALSE(form_->isWindowModified());
    const std::optional<ClanHistory::Member> saved = form_->clanHistory()->member(cid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Cidney");
    EXPECT_EQ(saved->notes, "Leads the raids");
    EXPECT_EQ(saved->formerNames, QStringList{"Cid"});
    EXPECT_TRUE(form_->pendingDetails()->isEmpty());
    // The table shows what the records now hold.
    const int row = roster_->model()->viewRow(2);
    EXPECT_EQ(table_->model()->index(row, RosterModel::Notes).data().toString(), "Leads the raids");
    EXPECT_EQ(table_->model()->index(row, RosterModel::LastRankChange).data().toString(),
              QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));

    // A member added and saved is one since today.
    form_->memberList()->history().append({"Name: Eve | Rank: [R]"}, "Add");
    key(Qt::Key_S, Qt::ControlModifier);
    const int eve = roster_->model()->viewRow(4);
    EXPECT_EQ(table_->model()->index(eve, RosterModel::MemberSince).data().toString(),
              QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    table_->setCurrentIndex(table_->model()->index(row, RosterModel::Name));

    // Her timeline, from the table's key, holds the rename and the promotion.
    key(Qt::Key_I, Qt::ControlModifier);
    HistoryWindow* history = form_->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->filter().member, cid);
    const QStringList rows = history->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains("\tRank changed\tCidney\t[I] \u2192 [K]\tEdit")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains("\tRenamed\tCidney\tCid \u2192 Cidney\tEdit")) << rows[1].toStdString();
}

TEST_F(RosterTable, FormerMembersAreListedAndBroughtBack) {
    table_->setFocus();
    pick(0);
    key(Qt::Key_Delete);
    key(Qt::Key_S, Qt::ControlModifier);
    auto* former = roster_->findChild<QCheckBox*>("rosterFormer");
    former->click();
    QTableView* formerTable = roster_->formerTable();
    ASSERT_TRUE(formerTable->isVisible());
    ASSERT_EQ(formerTable->model()->rowCount(), 1);
    EXPECT_EQ(formerTable->model()->index(0, 0).data().toString(), "Dee");
    EXPECT_EQ(count(), "1 former member");
    // Found as the members are.
    auto* find = roster_->findChild<QLineEdit*>("rosterFind");
    QTest::keyClicks(find, "zed");
    EXPECT_EQ(formerTable->model()->rowCount(), 0);
    EXPECT_EQ(count(), "0 of 1 former member");
    find->clear();
    QTest::keyClicks(find, "DEE");
    EXPECT_EQ(formerTable->model()->rowCount(), 1);
    find->clear();
    formerTable->setFocus();
    formerTable->selectRow(0);
    roster_->command("bringBack")->trigger();
    EXPECT_FALSE(formerTable->isVisible());
    EXPECT_EQ(items("lstMembers").last(), "Name: Dee | Rank: [P]");
    key(Qt::Key_S, Qt::ControlModifier);
    const std::vector<ClanHistory::Event> events = form_->clanHistory()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, Kind::Rejoined);
    EXPECT_EQ(events.front().subject, "Dee");
    EXPECT_EQ(form_->clanHistory()->events(events.front().memberId).size(), 2u);  // left, back
}

// The date a spreadsheet says a member joined comes in with them, waits for the Save, and then
// is theirs in the records.
TEST_F(MainWindowHistory, AnImportsJoinedDatesAreKeptWithTheSave) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    ASSERT_TRUE(
        WriteBytes(path("sheet.csv"), "Name,Rank,Joined\r\nAnn,[K],2021-06-01\r\nBob,[P],2024-02-29\r\n"));
    frmMain& f = open();
    showTab(1);
    auto* exchange = ctl<ListBox>("lstMembers")->findChild<ListExchange*>();
    ASSERT_TRUE(exchange->importFrom(path("sheet.csv")));
    QTest::mouseClick(exchange->importDialog()->replaceButton(), Qt::LeftButton);
    EXPECT_TRUE(f.isWindowModified());
    const qint64 ann = f.clanHistory()->membersWithEntry("Name: Ann | Rank: [K]").value(0);
    EXPECT_FALSE(f.clanHistory()->member(ann)->joined.isValid());
    click("cmdSaveMembers");
    EXPECT_EQ(f.clanHistory()->member(ann)->joined, QDate(2021, 6, 1));
    const qint64 bob = f.clanHistory()->membersWithEntry("Name: Bob | Rank: [P]").value(0);
    EXPECT_EQ(f.clanHistory()->member(bob)->joined, QDate(2024, 2, 29));
    EXPECT_TRUE(f.pendingDetails()->isEmpty());
}

TEST_F(MainWindowHistory, TheHistoryWindowFiltersAndExports) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    frmMain& f = open();
    showTab(1);
    auto* name = ctl<TextBox>("txtAddMember");
    for (const char* n : {"Bob", "Björn"}) {
        name->setFocus();
        name->insert(QString::fromUtf8(n));  // typed: the test's keys know only ASCII
        QTest::keyClick(name, Qt::Key_Return);
    }
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    showTab(2);
    ctl<TextBox>("txtAddClanWarName")->setFocus();
    QTest::keyClicks(ctl<TextBox>("txtAddClanWarName"), "Foes");
    QTest::keyClick(ctl<TextBox>("txtAddClanWarName"), Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);

    QTest::keyClick(&f, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    HistoryWindow* history = f.historyWindow();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->rows().size(), 3);
    EXPECT_TRUE(history->rows()[0].contains("\tClan war added\tClan Name: Foes | Clan Tag: \t"))
        << history->rows()[0].toStdString();
    EXPECT_TRUE(history->rows()[2].contains("\tJoined\tBob\t\tAdd"));
    // A member found by the name typed without its accents.
    auto* text = history->findChild<QLineEdit*>("historyText");
    text->setFocus();
    QTest::keyClicks(text, "bjorn");
    ASSERT_EQ(history->rows().size(), 1);
    EXPECT_TRUE(history->rows()[0].contains("\tBjörn\t"));
    EXPECT_EQ(history->findChild<QLabel*>("historyCount")->text(), "1 of 3 events");
    text->clear();
    QTest::keyClicks(text, "x");
    QTest::keyClick(text, Qt::Key_Backspace);
    auto* kind = history->findChild<QComboBox*>("historyKind");
    kind->setCurrentIndex(kind->findText("Clan war added"));
    EXPECT_EQ(history->rows().size(), 1);
    kind->setCurrentIndex(0);
    // A range of days that holds none of them.
    auto* from = history->findChild<QDateEdit*>("historyFrom");
    from->setDate(QDate::currentDate().addDays(1));
    EXPECT_TRUE(history->rows().isEmpty());
    from->setDate(QDate::currentDate());
    EXPECT_EQ(history->rows().size(), 3);

    // Exported as the table shows them, newest first.
    prompts_.chosenFile = path("history.csv");
    history->findChild<QPushButton*>("historyExport")->click();
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back().title, "Exported");
    const QByteArray csv = ReadBytes(path("history.csv"));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBFTime (UTC),List,Event,Member or clan war,Before,After,How\r\n"));
    const QStringList lines = QString::fromUtf8(csv).split("\r\n");
    ASSERT_EQ(lines.size(), 5);  // header, three events, the end
    EXPECT_TRUE(lines[3].contains(",\"Members\",\"Joined\",\"Bob\",\"\",\"\",\"Add\""))
        << lines[3].toStdString();
    EXPECT_EQ(store().ReadSetting("Folders", "History"), folder_);
}

// The statistics of a roster saved twice: the figures beside each chart, the period remembered,
// the charts saved and copied as pictures, and drawn in a dark palette's colours.
TEST_F(MainWindowHistory, TheStatisticsWindowChartsTheSavedHistory) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\nName: Bob | Rank: [P]\r\n"));
    ASSERT_TRUE(WriteBytes(settingsFile_, "[Members]\n1=[CL]\n2=[K]\n3=[P]\n4=[I]\n5=[R]\n"));
    frmMain& f = open();
    showTab(1);
    auto* name = ctl<TextBox>("txtAddMember");
    name->setFocus();
    QTest::keyClicks(name, "Cid");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    auto* list = ctl<ListBox>("lstMembers");
    list->setFocus();
    list->SelectRows({1});
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);

    QTest::keyClick(&f, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    StatisticsWindow* stats = f.statisticsWindow();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stats));
    auto cells = [stats](const char* chart) {
        QStringList rows;
        QTableWidget* t = stats->table(chart);
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columnCount(); ++c) row.append(t->item(r, c) ? t->item(r, c)->text() : "");
            rows.append(row.join('|'));
        }
        return rows;
    };
    // Newest first: 2 now, 3 after Cid came, 2 before.
    QStringList sizes;
    for (const QString& row : cells("size")) sizes.append(row.section('|', 1));
    EXPECT_EQ(sizes, (QStringList{"2", "2", "3", "2"}));
    EXPECT_EQ(cells("ranks"), (QStringList{"[CL]|0|0%", "[K]|1|50%", "[P]|0|0%", "[I]|0|0%", "[R]|0|0%",
                                           "No known rank|1|50%", "All members|2|"}));
    ASSERT_FALSE(cells("months").isEmpty());
    EXPECT_EQ(cells("months")[0].section('|', 1), "1|1|0");
    EXPECT_EQ(cells("stayed"),
              (QStringList{"Joined in this period|1", "Stayed 30 days|0", "Left within 30 days|0",
                           "Joined less than 30 days ago|1", "Share who stayed|not known yet"}));
    // The ranks follow the list as it is edited, before it is saved.
    name->setFocus();
    QTest::keyClicks(name, "Dee");
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE(cells("ranks").last(), "All members|3|");

    // The period chosen is kept for the next time.
    auto* period = stats->findChild<QComboBox*>("statisticsPeriod");
    EXPECT_EQ(period->currentText(), "The last year");
    period->setCurrentIndex(period->findText("All of the history"));
    EXPECT_EQ(store().ReadSetting("Statistics", "Period"), "all");
    stats->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(f.statisticsWindow(), nullptr);
    f.command("statistics")->trigger();
    stats = f.statisticsWindow();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->period(), StatsPeriod::All);

    // Saved as pictures: a PNG at twice the screen's pixels, an SVG drawing; copied as an image.
    stats->pages()->setCurrentIndex(0);
    const QSize shown = stats->chart("size")->size();
    prompts_.chosenFile = path("size.png");
    stats->findChild<QPushButton*>("save-size")->click();
    const QImage png(path("size.png"));
    EXPECT_EQ(png.size(), shown * 2);
    prompts_.chosenFile = path("size");  // no suffix: a PNG
    stats->findChild<QPushButton*>("save-size")->click();
    EXPECT_FALSE(QImage(path("size.png")).isNull());
    prompts_.chosenFile = path("size.svg");
    stats->findChild<QPushButton*>("save-size")->click();
    const QByteArray svg = ReadBytes(path("size.svg"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_TRUE(svg.contains("Members"));
    stats->findChild<QPushButton*>("copy-size")->click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), shown * 2);
    // A folder that cannot be written to: said, nothing left behind.
    prompts_.chosenFile = path("missing/size.png");
    messages_.clear();
    stats->findChild<QPushButton*>("save-size")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not saved");

    // A dark palette: the charts take its colours.
    QPalette dark = stats->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 34));
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    stats->setPalette(dark);
    for (const QString& chart : StatisticsWindow::chartNames()) {
        EXPECT_EQ(stats->chart(chart)->chart()->backgroundBrush().color(), QColor(30, 30, 34));
        EXPECT_EQ(stats->chart(chart)->chart()->titleBrush().color(), QColor(230, 230, 230));
    }
}

TEST(WarTally, SaysTheRecord) {
    struct Case {
        int won, lost, draws, notYet;
        const char* text;
    };
    const Case cases[] = {
        {8, 3, 1, 0, "12 wars: 8 won, 3 lost, 1 draw"},
        {1, 0, 0, 0, "1 war: 1 won, 0 lost, 0 draws"},
        {0, 0, 0, 0, "0 wars: 0 won, 0 lost, 0 draws"},
        {2, 1, 0, 3, "6 wars: 2 won, 1 lost, 0 draws, 3 not fought yet"},
        {1200, 0, 2, 0, "1,202 wars: 1,200 won, 0 lost, 2 draws"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WarTally({c.won, c.lost, c.draws, c.notYet}).text(), c.text);
    }
}

// Fills the war form that is about to open, as a user would, and says OK.
void AnswerWarForm(std::function<void(WarDetailsDialog&)> fill) {
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<WarDetailsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        fill(*dialog);
        dialog->accept();
    });
}

// A clan war's record set from the clan-war list's menu and from the war record's table, which
// tallies, finds, lists past wars and exports what it shows.
TEST_F(MainWindowHistory, WarsCarryARecordThatTheWarRecordTallies) {
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"),
                           "Clan Name: Foes | Clan Tag: [F]\r\nClan Name: Rivals | Clan Tag: "
                           "[R]\r\nClan Name: Foes | Clan Tag: [F]\r\n"));
    frmMain& f = open();
    showTab(2);
    auto* list = ctl<ListBox>("lstClanWars");
    auto* details = f.findChild<QAction*>("warDetails");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isEnabled());
    // The second Foes, won 12 to 8 on a day, with notes.
    list->SetListIndex(2);
    AnswerWarForm([](WarDetailsDialog& d) {
        d.findChild<QCheckBox*>("warDated")->setChecked(true);
        d.findChild<QDateEdit*>("warDate")->setDate(QDate(2026, 11, 7));
        auto* result = d.findChild<QComboBox*>("warResult");
        result->setCurrentIndex(result->findText("Won"));
        QTest::keyClicks(d.findChild<QLineEdit*>("warOurScore"), "12");
        QTest::keyClicks(d.findChild<QLineEdit*>("warTheirScore"), "-8");  // no minus in a score
        d.findChild<QPlainTextEdit*>("warNotes")->setPlainText("Close one");
    });
    details->trigger();
    std::vector<ClanHistory::War> wars = f.clanHistory()->wars();
    ASSERT_EQ(wars.size(), 3u);
    EXPECT_EQ(wars[2].details,
              (ClanHistory::WarDetails{QDate(2026, 11, 7), ClanHistory::WarResult::Won, 12, 8, "Close one"}));
    EXPECT_EQ(wars[0].details, ClanHistory::WarDetails{});

    // A war added and not saved has no record yet: the form waits for the Save.
    ctl<TextBox>("txtAddClanWarName")->setFocus();
    QTest::keyClicks(ctl<TextBox>("txtAddClanWarName"), "Newcomers");
    QTest::keyClick(ctl<TextBox>("txtAddClanWarName"), Qt::Key_Return);
    list->SetListIndex(3);
    messages_.clear();
    details->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith("Save the clan wars first")) << messages_[0].text.toStdString();
    click("cmdSaveClanWar");

    f.command("warRecord")->trigger();
    WarsWindow* record = f.warsWindow();
    ASSERT_NE(record, nullptr);
    auto* label = record->findChild<QLabel*>("warsRecord");
    EXPECT_EQ(label->text(), "4 wars: 1 won, 0 lost, 0 draws, 3 not fought yet");
    // Newest first: the wars without a day (to come) on top, then the one fought.
    QTableView* table = record->table();
    ASSERT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(table->model()->index(3, 3).data().toString(), "12 – 8");
    // Set from the table: Rivals lost.
    for (int r = 0; r < 4; ++r) {
        if (table->model()->index(r, 0).data().toString().contains("Rivals"))
            table->setCurrentIndex(table->model()->index(r, 0));
    }
    AnswerWarForm([](WarDetailsDialog& d) {
        auto* result = d.findChild<QComboBox*>("warResult");
        result->setCurrentIndex(result->findText("Lost"));
    });
    record->command("details")->trigger();
    EXPECT_EQ(label->text(), "4 wars: 1 won, 1 lost, 0 draws, 2 not fought yet");
    // Found by result and by notes.
    auto* result = record->findChild<QComboBox*>("warsResult");
    result->setCurrentIndex(result->findText("Won"));
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(label->text(), "1 war: 1 won, 0 lost, 0 draws");
    result->setCurrentIndex(0);
    QTest::keyClicks(record->findChild<QLineEdit*>("warsFind"), "close");
    EXPECT_EQ(table->model()->rowCount(), 1);
    record->findChild<QLineEdit*>("warsFind")->clear();

    // A war taken off the list is a past war, its record kept.
    list->setFocus();
    list->SelectRows({1});
    click("cmdDelClanWar");
    ASSERT_EQ(f.clanWarList()->entries().size(), 3u);
    click("cmdSaveClanWar");
    EXPECT_EQ(label->text(), "3 wars: 1 won, 0 lost, 0 draws, 2 not fought yet");
    record->findChild<QCheckBox*>("warsPast")->setChecked(true);
    EXPECT_EQ(label->text(), "4 wars: 1 won, 1 lost, 0 draws, 2 not fought yet");

    // Exported as it shows, headed by its record.
    messages_.clear();
    ASSERT_TRUE(record->exportPdfTo(path("wars.pdf")));
    EXPECT_TRUE(ReadBytes(path("wars.pdf")).startsWith("%PDF"));
    EXPECT_EQ(messages_.back().text,
              "The war record was exported to " + QDir::toNativeSeparators(path("wars.pdf")) + " (1 page).");
    EXPECT_TRUE(record->printed().subtitle.endsWith(": 4 wars: 1 won, 1 lost, 0 draws, 2 not fought yet"));
    EXPECT_EQ(record->printed().rows.size(), 4);
}

}  // namespace
}  // namespace vl
