// Lists out to CSV and back: our own export comes back byte for byte, a spreadsheet's CSV
// comes in by its Name column, and a broken file is refused by its line, the list untouched.
#include "app/csv_exchange.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStringEncoder>

#include "app/import_dialog.h"
#include "app/list_actions.h"
#include "app/list_exchange.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

const QStringList kTags = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};

TEST(CsvExchange, ExportIsUtf8WithAHeaderAndEveryFieldQuoted) {
    // The Entry column carries the whole line beside the cells split out of it, so a line of
    // another form loses nothing: the loose line gives two empty cells and its text in the third.
    // Quotes inside a field are doubled.
    EXPECT_EQ(
        ExportCsv({"Name: Ann, \"the\" é | Rank: [K]", "loose € line"}, ListKind::Members, kTags),
        QByteArray("\xEF\xBB\xBFName,Rank,Entry\r\n"
                   "\"Ann, \"\"the\"\" \xC3\xA9\",\"[K]\",\"Name: Ann, \"\"the\"\" \xC3\xA9 | Rank: [K]\"\r\n"
                   "\"\",\"\",\"loose \xE2\x82\xAC line\"\r\n"));
    EXPECT_EQ(
        ExportCsv({"Clan Name: Wolves | Clan Tag: [W]"}, ListKind::ClanWars),
        QByteArray(
            "\xEF\xBB\xBF"
            "Clan Name,Clan Tag,Entry\r\n\"Wolves\",\"[W]\",\"Clan Name: Wolves | Clan Tag: [W]\"\r\n"));
}

// A cell a spreadsheet would run as a formula goes out as text; the apostrophe that makes it
// text comes off again on the way back in.
TEST(CsvExchange, CellsThatWouldBeFormulasGoOutAsText) {
    struct Case {
        const char* entry;
        const char* row;
    };
    // A cell is guarded when it starts with =, +, - or @, or with an apostrophe followed by one of
    // them. So '=x goes out as ''=x and loses just one on return, while 'plain needs no guard.
    // Each cell is judged alone: in the last case the name is guarded, but the Entry cell starts
    // with N and is not.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"\",\"\",\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "\"\",\"\",\"'+1\""},
        {"-2", "\"\",\"\",\"'-2\""},
        {"@cmd", "\"\",\"\",\"'@cmd\""},
        {"'=x", "\"\",\"\",\"''=x\""},
        {"'plain", "\"\",\"\",\"'plain\""},
        {"Name: =cmd | Rank: [K]", "\"'=cmd\",\"[K]\",\"Name: =cmd | Rank: [K]\""},
    };
    for (const Case& c : cases) {
        const QByteArray out = ExportCsv({QString::fromUtf8(c.entry)}, ListKind::Members, kTags);
        // Piece 0 is the header and piece 1 the row, with trimmed taking off the CR. This works
        // only while no entry here holds a line feed.
        EXPECT_EQ(out.split('\n').value(1).trimmed(), QByteArray(c.row)) << c.entry;
    }
    // A spreadsheet's own file with a guarded name: the name comes in without the apostrophe.
    const CsvImport in = ImportCsv("Name,Rank\r\n'=Sum,[K]\r\n", ListKind::Members);
    ASSERT_TRUE(in.ok);
    EXPECT_EQ(in.entries, QStringList{MemberEntryText({"=Sum", "[K]"})});
}

TEST(CsvExchange, AwkwardEntriesComeBackExactly) {
    const QStringList awkward = {
        "Name: A, B | Rank: [CL]",
        "Name: \"Quoted\" | Rank: [K]",
        "Name: two\r\nlines | Rank: [P]",
        "Name: lone\nfeed and lone\rreturn | Rank: [I]",
        "   leading blanks",
        "trailing blanks   ",
        "Name: Élodie € | Rank: [CL2]",
        "Name: x | Rank: y | Rank: [CL]",
        "",
        "Name:  | Rank: ",
        "\"",
        ";;\t,",
        "=1+1",
        "'=already guarded",
        "''+two apostrophes",
        "'plain apostrophe",
        "-=Slayer=-",
        "@SUM(A1)",
        QString("a NUL") + QChar(0) + "inside",  // a list file can hold one
        QString(QChar(0xFEFF)) + "starts with a byte-order mark",
        u"李小龙 🔥"_qs,
    };
    // What a list file cannot hold, a CR LF inside an entry, comes back as the lone line feed it
    // can; everything else exactly.
    QStringList expected = awkward;
    expected[2] = "Name: two\nlines | Rank: [P]";
    // Both kinds get the same entries, so lines that do not fit the kind must survive as well.
    for (ListKind kind : {ListKind::Members, ListKind::ClanWars}) {
        // "[CL]" is the rank for rows that bring none. No entry may pick it up here, not even
        // "Name:  | Rank: ", because the Entry column decides. The empty entry must come back as
        // an entry too, not be dropped as a blank row.
        const CsvImport back = ImportCsv(ExportCsv(awkward, kind, kTags), kind, "[CL]");
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        EXPECT_EQ(back.entries, expected);
    }
}

TEST(CsvExchange, SpreadsheetFilesComeInByTheirNameColumn) {
    auto utf16 = [](const QString& text) {
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The conversion to QByteArray has to happen here: encode returns a lazy object that
        // refers to enc, which is gone once the lambda returns.
        return QByteArray(enc.encode(text));
    };
    struct Case {
        const char* name;
        ListKind kind;
        QByteArray file;
        QStringList entries;
    };
    // The separator is found from the file, header names match in any case, and blanks around a
    // cell are dropped. A row with nothing but separators gives no entry. A member without a rank
    // gets the "[P]" passed below, but a clan without a tag keeps an empty one. An empty Entry
    // cell falls back to the name and rank beside it. A lone CR ends a row as well.
    const Case cases[] = {
        {"semicolons and a byte-order mark",
         ListKind::Members,
         "\xEF\xBB\xBFName;Rank\r\nAnn;[K]\r\n\"Bob; jr\";[CL]\r\n;\r\n  Cid  ; [I] \r\n",
         {"Name: Ann | Rank: [K]", "Name: Bob; jr | Rank: [CL]", "Name: Cid | Rank: [I]"}},
        {"tabs, other columns, no rank column",
         ListKind::Members,
         "Level\tname\tClass\n12\tAnn\tMage\n3\tBob\t\n",
         {"Name: Ann | Rank: [P]", "Name: Bob | Rank: [P]"}},
        {"the 8-bit code page", ListKind::Members, "Name,Rank\r\nJos\xE9,\x80\r\n", {"Name: José | Rank: €"}},
        {"UTF-16 with its mark",
         ListKind::Members,
         utf16("Name\tRank\r\nŁukasz\t[K]\r\n"),
         {"Name: Łukasz | Rank: [K]"}},
        {"UTF-16 big-endian with its mark",
         ListKind::Members,
         QByteArray(QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)
                        .encode(u"Name\tRank\r\nŁukasz\t[K]\r\n"_qs)),
         {"Name: Łukasz | Rank: [K]"}},
        {"a name typed under our own export",
         ListKind::Members,
         "Name,Rank,Entry\r\nAnn,[K],\r\n,,\"kept\"\r\n",
         {"Name: Ann | Rank: [K]", "kept"}},
        {"clan wars",
         ListKind::ClanWars,
         "Clan Name;Clan Tag\nWolves;[W]\nBears;\n",
         {"Clan Name: Wolves | Clan Tag: [W]", "Clan Name: Bears | Clan Tag: "}},
        {"a single column, no separator",
         ListKind::Members,
         "Name\rAnn\rBob",
         {"Name: Ann | Rank: [P]", "Name: Bob | Rank: [P]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport r = ImportCsv(c.file, c.kind, "[P]");
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.entries, c.entries);
        // Only a file that was not UTF-8 has its reading explained.
        EXPECT_EQ(r.note.isEmpty(), QByteArray(c.name) != "the 8-bit code page") << r.note.toStdString();
    }
    // One byte that UTF-8 cannot hold makes the whole file windows-1252, and the note says where.
    const CsvImport mixed = ImportCsv("Name\nJos\xC3\xA9\nRen\xE9\n", ListKind::Members, "[P]");
    ASSERT_TRUE(mixed.ok);
    // The bytes C3 A9 would be é in UTF-8, but the lone E9 further down rules UTF-8 out. Read one
    // by one they are Ã and ©, written here in UTF-8 as C3 83 and C2 A9.
    EXPECT_EQ(mixed.entries[0], QString::fromUtf8("Name: Jos\xC3\x83\xC2\xA9 | Rank: [P]"));
    EXPECT_TRUE(mixed.note.contains("line 3")) << mixed.note.toStdString();
}

// The preview can say what a file holds that does not come in.
TEST(CsvExchange, WhatIsLeftOutIsNamed) {
    const QStringList tags = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};
    struct Case {
        const char* name;
        QByteArray file;
        QStringList entries;
        QStringList unusedColumns;
        QStringList skippedRows;
        QStringList unknownRanks;
        QString nameColumnNote;
    };
    const Case cases[] = {
        {"columns, rows without a name or repeating one, ranks no tag has",
         "Name,Rank,Joined,Notes\nAnn,[K],2024,x\n,[CL],,\nBob,Recruit,,\nAnn,[K],2025,\nCid,recruit,,\nDee, "
         "[k] ,,\n",
         {"Name: Ann | Rank: [K]", "Name: Bob | Rank: Recruit", "Name: Cid | Rank: recruit",
          "Name: Dee | Rank: [k]"},
         {"Notes"},
         {"1 row without a name (line 3)", "1 row repeating a row above (line 5)"},
         {"Recruit (1)", "recruit (1)"},
         {}},
        {"a column of players",
         "Player;Level\nAnn;3\nBob;4\n",
         {"Name: Ann | Rank: [P]", "Name: Bob | Rank: [P]"},
         {"Level"},
         {},
         {},
         "The column \"Player\" was taken as the names."},
        {"one column under a header no one knows, or none",
         "Ann\nBob\n",
         {"Name: Ann | Rank: [P]", "Name: Bob | Rank: [P]"},
         {},
         {},
         {},
         "Line 1 names no column this list knows, so each line was taken as a name, \"Ann\" on line 1 too."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport r = ImportCsv(c.file, ListKind::Members, "[P]", tags);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(r.unusedColumns, c.unusedColumns);
        EXPECT_EQ(r.skippedRows, c.skippedRows);
        EXPECT_EQ(r.unknownRanks, c.unknownRanks);
        EXPECT_EQ(r.nameColumnNote, c.nameColumnNote);
    }
    // A member export brought to the clan-war list is refused, naming the list it belongs to.
    const CsvImport wrong = ImportCsv("Name,Rank,Entry\r\nAnn,[K],x\r\n", ListKind::ClanWars);
    // The columns together give the file away: a lone Name column is accepted for clan wars, as
    // AHugeFieldComesInWhole shows, but Name with Rank and Entry is a member export.
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.error.contains("the columns of a member list (Name, Rank): import it into the members"))
        << wrong.error.toStdString();
}

// A spreadsheet's Joined column gives each member the date they joined, in the forms
// spreadsheets write dates in; what is no date is said, and the member comes in all the same.
TEST(CsvExchange, TheDateAMemberJoinedComesWithThem) {
    const CsvImport r = ImportCsv(
        "Name;Member since\nAnn;2024-02-29\nBob;1.3.2024\nCid;2024\nDee;\n"
        "Eve;2023-11-05T20:15:00\nFay;someday\n",
        ListKind::Members, "[P]");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // "Member since" is recognised as the column of dates joined, or it would be listed here.
    EXPECT_TRUE(r.unusedColumns.isEmpty());
    ASSERT_EQ(r.entries.size(), 6);
    const QList<QDate> expected = {
        QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(), QDate(), QDate(2023, 11, 5), QDate()};
    // One date for each entry, in the same order, with an invalid QDate where there is none.
    // 1.3.2024 is read day first, as 1 March, and the time of day after Eve's date is dropped.
    EXPECT_EQ(r.joined, expected);
    EXPECT_EQ(r.joinedNote, "2 dates joined could not be read (line 4, 7)");
    // The clan-war list has no such column.
    EXPECT_FALSE(
        ImportCsv("Clan Name,Joined\nFoes,2024-01-01\n", ListKind::ClanWars).joined.value(0).isValid());
}

// A field of many megabytes comes in whole, without the reader copying it over and over.
TEST(CsvExchange, AHugeFieldComesInWhole) {
    const QByteArray name(10 * 1024 * 1024, 'x');
    const CsvImport r = ImportCsv("Name\n\"" + name + "\"\n", ListKind::ClanWars);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.entries.size(), 1);
    // The entry is the name plus the 24 characters of the fixed text around it: 10,485,760 + 24 =
    // 10,485,784.
    EXPECT_EQ(r.entries[0].size(), name.size() + QString("Clan Name:  | Clan Tag: ").size());
}

TEST(CsvExchange, BrokenFilesAreRefusedNamingTheLine) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"Name,Rank\r\nAnn,[K]\r\n\"Bob,[CL]\r\nCid,[I]\r\n",
         "Line 3 opens a quoted field that is never closed"},
        {"Name,Rank\nAn\"n,[K]\n", "Line 2 is not valid CSV"},
        {"Name,Rank\n\"Ann\"x,[K]\n", "Line 2 is not valid CSV"},
        {"Level,Class\n3,Mage\n", "Line 1 names no Name or Entry column (it names Level, Class)"},
        {"Clan Name,Clan Tag,Entry\r\nWolves,[W],x\r\n", "the columns of a clan-war list"},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Line 3 holds bytes that are not text"},
        {"", "line 1 should name the columns"},
    };
    for (const auto& [file, said] : cases) {
        const CsvImport r = ImportCsv(file, ListKind::Members);
        EXPECT_FALSE(r.ok) << said;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(said))) << r.error.toStdString();
        EXPECT_TRUE(r.entries.isEmpty());
    }
}

// Drives the import and export actions of the real main window. The fixture's prompts_ answers the
// file dialog with chosenFile and records the suggested paths, and messages_ collects the messages
// shown, so no test waits for a user.
class ListExchangeTest : public MainWindowTest {
protected:
    // Where the file dialog "goes".
    QString& chosen_ = prompts_.chosenFile;
};

TEST_F(ListExchangeTest, ExportThenImportReplacesAsOneUndoableStep) {
    // Two entries, not three: the line feed without a CR belongs to the second one. The é is a
    // single byte, as the list file stores it.
    const QByteArray wars = "Clan Name: A, \"B\" | Clan Tag: [\xE9]\r\nloose\nline\r\n";
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), wars));
    open().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    showTab(2);
    auto* list = ctl<ListBox>("lstClanWars");
    auto* exchange = list->findChild<ListExchange*>();
    ASSERT_NE(exchange, nullptr);
    const QStringList original = list->Items();

    chosen_ = dir_.filePath("wars.csv");
    exchange->exportAction()->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Exported");
    // Added after the export, so the list now differs from the CSV and a replace has to take this
    // entry out again.
    list->AddItem("Clan Name: C | Clan Tag: [C]");
    const QStringList before = list->Items();

    exchange->importAction()->trigger();
    ImportDialog* dialog = exchange->importDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog does not block: trigger has already returned, and the wait lets the event loop
    // bring the window up.
    QTRY_VERIFY(dialog->isVisible());
    ASSERT_EQ(dialog->previewList()->count(), 2);
    // The preview shows the line feed as the symbol U+240A, which keeps an entry on one row. The
    // entry itself keeps the real line feed.
    EXPECT_EQ(dialog->previewList()->item(1)->text(), QString("loose") + QChar(0x240A) + "line");
    QTest::mouseClick(dialog->replaceButton(), Qt::LeftButton);
    EXPECT_EQ(list->Items(), original);
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")), wars);  // nothing written until Save
    click("cmdSaveClanWar");
    // Saving after the round trip through CSV gives the first bytes back, with the lone line feed
    // and the one-byte é unchanged.
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")), wars);

    // The key press below reaches the list only if the window is active again after the dialog and
    // the list has the focus.
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    // One undo restores all three entries, so the replace must be recorded as a single step and
    // not as a removal followed by additions.
    EXPECT_EQ(list->Items(), before);
}

TEST_F(ListExchangeTest, ImportPreviewShowsTheFirstTenAsStoredAndAppends) {
    QByteArray csv = "Name;Rank;Level;Joined\r\n";
    // C5 81 is Ł in UTF-8, a letter windows-1252 lacks. The bare year 2024 is no readable date, so
    // all twelve rows add to the note checked below.
    for (int i = 0; i < 12; ++i) csv += "\xC5\x81ukasz " + QByteArray::number(i) + ";[K];3;2024\r\n";
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sheets"));
    chosen_ = dir_.filePath("sheets/sheet.csv");
    ASSERT_TRUE(WriteBytes(chosen_, csv));
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    open();
    showTab(1);
    auto* list = ctl<ListBox>("lstMembers");
    auto* exchange = list->findChild<ListExchange*>();
    exchange->importAction()->trigger();
    ImportDialog* dialog = exchange->importDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->previewList()->count(), 10);
    EXPECT_EQ(dialog->previewList()->item(0)->text(), QString::fromUtf8("Name: Łukasz 0 | Rank: [K]"));
    // The labels are found by position: the first holds the count and the last the notes. A label
    // added before or after them breaks these lookups.
    EXPECT_EQ(dialog->findChildren<QLabel*>()[0]->text(),
              "12 entries will come in from " + QDir::toNativeSeparators(chosen_) + ".");
    const QString said = dialog->findChildren<QLabel*>().last()->text();
    EXPECT_TRUE(said.startsWith("Columns left out: Level.\n")) << said.toStdString();
    // Eight line numbers are written out, 2 to 9, and the other four, 10 to 13, are only counted.
    EXPECT_TRUE(said.contains("12 dates joined could not be read (line 2, 3, 4, 5, 6, 7, 8, 9 and 4 more)."))
        << said.toStdString();
    QTest::mouseClick(dialog->appendButton(), Qt::LeftButton);
    ASSERT_EQ(list->Items().size(), 13);
    EXPECT_EQ(list->Items()[1], QString::fromUtf8("Name: Łukasz 0 | Rank: [K]"));
    // The entries just appended are the ones selected. Ann, who was there before, is not among
    // them.
    EXPECT_EQ(list->SelectedRows().size(), 12);

    // The next file dialog of this list starts where this one went; the other list's does not.
    chosen_.clear();
    // With no file chosen the export stops at the dialog, which is enough to record the path it
    // suggested.
    exchange->exportAction()->trigger();
    EXPECT_EQ(prompts_.suggestions.back(), dir_.filePath("sheets/Members.csv"));
    showTab(2);
    ctl<ListBox>("lstClanWars")->findChild<ListExchange*>()->importAction()->trigger();
    EXPECT_NE(prompts_.suggestions.back(), dir_.filePath("sheets"));
}

TEST_F(ListExchangeTest, BrokenFileNamesTheLineAndLeavesTheList) {
    chosen_ = dir_.filePath("broken.csv");
    ASSERT_TRUE(WriteBytes(chosen_, "Name,Rank\r\nAnn,[K]\r\n\"Bob,[CL]\r\n"));
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    open();
    showTab(1);
    auto* list = ctl<ListBox>("lstMembers");
    auto* exchange = list->findChild<ListExchange*>();
    exchange->importAction()->trigger();
    // The file is read before a dialog is made, so a refused one leads straight to the message.
    EXPECT_EQ(exchange->importDialog(), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not imported");
    EXPECT_TRUE(messages_[0].text.contains("Line 3 opens a quoted field that is never closed"))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[0].text.endsWith("The member list was left as it was."))
        << messages_[0].text.toStdString();
    EXPECT_EQ(list->Items(), QStringList{"Name: Ann | Rank: [K]"});
    // A refused import must not leave an empty step in the history, or the next undo would seem to
    // do nothing.
    EXPECT_FALSE(list->findChild<ListActions*>()->history().stack().canUndo());
}

}  // namespace
}  // namespace vl
