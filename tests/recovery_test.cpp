// Unsaved work kept where a crash or the end of the session cannot take it: the file's format,
// and the window that keeps it a moment after each change and offers it back at the next start.
#include "app/recovery.h"

#include <QFile>

#include "app/clan_history.h"
#include "app/list_document.h"
#include "app/list_history.h"
#include "app/member_details.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

TEST(UnsavedWorkFile, EveryGroupComesBackAsItWasAndACutFileIsNeverTakenForAWholeOne) {
    UnsavedWork all;
    all.clanName = QStringLiteral("Nacht-Eulen 李");
    all.clanTag = QString();
    all.rankTags = QStringList{"[L]", "", "[O] 🔥", "end 0", "\n"};
    all.members = EntryList(QStringList{"Name: Dvořák | Rank: [L]", "", "Name: &#65; | Rank: ", "a\nb"});
    all.clanWars = EntryList();
    all.notes = QStringLiteral("War on friday\r\nend 0\n\nbring potions €");
    all.memberDetails = QByteArray("{\"members\":{\"3\":{\"notes\":\"end 0\\n\"}}}");
    UnsavedWork notesOnly;
    notesOnly.notes = QString();
    for (const UnsavedWork& work : {all, notesOnly, UnsavedWork{}}) {
        const QByteArray bytes = EncodeUnsavedWork(work);
        const std::optional<UnsavedWork> back = DecodeUnsavedWork(bytes);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == work) << bytes.toStdString();
        for (qsizetype n = 0; n < bytes.size(); ++n)
            ASSERT_FALSE(DecodeUnsavedWork(bytes.first(n))) << "cut at " << n;
        EXPECT_FALSE(DecodeUnsavedWork(bytes + "x"));
    }
    // A group a later version writes is passed over; what this one knows still comes back.
    QByteArray later = EncodeUnsavedWork(notesOnly);
    later.insert(later.indexOf("notes"), "war-scores 3\n1:0\n");
    const std::optional<UnsavedWork> back = DecodeUnsavedWork(later);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == notesOnly);
}

class Recovery : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(WriteBytes(path("Members.dat"), kMembers));
        ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), kWars));
        ASSERT_TRUE(store()
                        .WriteSettings({{"General", "Clan Name", "Owls"},
                                        {"General", "Clan Tag", "[OW]"},
                                        {"Members", "1", "[L]"},
                                        {"Notes", "Text", "old notes"}})
                        .ok);
        settings_ = ReadBytes(settingsFile_);
    }

    frmMain& openKeeping() {
        frmMain& f = open();
        f.setRecoveryDelay(std::chrono::milliseconds(0));
        return f;
    }
    QString recoveryFile() const { return path("Vorlund.recovery"); }
    // Every group changed, as a user would.
    void changeEverything() {
        ctl<TextBox>("txtClanName")->SetText("Night Owls");
        ctl<TextBox>("txtCLanTag")->SetText("[NO]");
        showTab(1);
        ctl<TextBox>("two")->SetText("[O]");
        ctl<TextBox>("txtAddMember")->SetText(QStringLiteral("李小龙"));
        click("cmdAddMember");
        showTab(2);
        QTest::keyClicks(ctl<TextBox>("txtAddClanWarName"), "Foxes");
        click("cmdAddClanWar");
        showTab(3);
        auto* notes = ctl<MultiLineTextBox>("txtNotes");
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, " and new");
    }
    void expectFilesUntouched() {
        EXPECT_EQ(ReadBytes(path("Members.dat")), kMembers);
        EXPECT_EQ(ReadBytes(path("ClanWars.dat")), kWars);
        EXPECT_EQ(ReadBytes(settingsFile_), settings_);
    }

    const QByteArray kMembers = "Name: Ann | Rank: [L]\r\n";
    const QByteArray kWars = "Clan Name: Bats | Clan Tag: [B]\r\n";
    QByteArray settings_;
};

TEST_F(Recovery, WorkLeftByACrashIsOfferedBackAsUnsavedChanges) {
    openKeeping();
    changeEverything();
    QTRY_VERIFY(QFile::exists(recoveryFile()));
    QTest::qWait(50);
    EXPECT_EQ(QFile::permissions(recoveryFile()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    form_.reset();  // gone without closing, as in a crash
    expectFilesUntouched();

    answer_ = true;
    frmMain& f = openKeeping();
    QTRY_COMPARE(prompts_.offers.size(), 1u);
    EXPECT_TRUE(prompts_.offers[0].text.startsWith(
        "Recover the changes not saved when Vorlund last closed?\n\nThey are changes to the clan name, the "
        "clan tag, the member list, the clan wars and the notes, kept at "))
        << prompts_.offers[0].text.toStdString();
    EXPECT_EQ(ctl<TextBox>("txtClanName")->Text(), "Night Owls");
    EXPECT_EQ(ctl<TextBox>("txtCLanTag")->Text(), "[NO]");
    EXPECT_EQ(ctl<TextBox>("two")->Text(), "[O]");
    EXPECT_EQ(items("lstMembers"), QStringList({"Name: Ann | Rank: [L]", "Name: 李小龙 | Rank: "}));
    EXPECT_EQ(items("lstClanWars"),
              QStringList({"Clan Name: Bats | Clan Tag: [B]", "Clan Name: Foxes | Clan Tag: "}));
    EXPECT_EQ(ctl<MultiLineTextBox>("txtNotes")->Text(), "old notes and new");
    EXPECT_TRUE(f.isWindowModified());
    expectFilesUntouched();

    // Undo takes a recovered list back to its file; Discard at Exit leaves no file to offer.
    f.memberList()->history().stack().undo();
    EXPECT_EQ(items("lstMembers"), QStringList({"Name: Ann | Rank: [L]"}));
    click("cmdExit");
    EXPECT_EQ(exits_, 1);
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    expectFilesUntouched();
}

TEST_F(Recovery, WhatIsNotWantedOrAlreadySavedIsNotOfferedAgain) {
    struct Case {
        const char* name;
        std::function<void()> after;  // what happens before the window goes
        bool answer;
        bool offered;
    };
    const Case cases[] = {
        {"declined", [] {}, false, true},
        {"changed back", [this] { form_->memberList()->history().stack().undo(); }, false, false},
        {"saved, the file left behind",
         [this] {
             const QByteArray kept = ReadBytes(recoveryFile());
             click("cmdSaveMembers");
             ASSERT_TRUE(WriteBytes(recoveryFile(), kept));
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(recoveryFile());
        ASSERT_TRUE(WriteBytes(path("Members.dat"), kMembers));
        openKeeping();
        showTab(1);
        click("cmdAddMember");
        QTRY_VERIFY(QFile::exists(recoveryFile()));
        c.after();
        QTest::qWait(20);
        const QStringList members = items("lstMembers");
        form_.reset();
        prompts_ = {};
        answer_ = c.answer;
        openKeeping();
        QTest::qWait(20);
        EXPECT_EQ(prompts_.offers.size(), c.offered ? 1u : 0u);
        EXPECT_FALSE(form_->isWindowModified());
        EXPECT_FALSE(QFile::exists(recoveryFile()));
        if (c.offered) {
            form_.reset();
            prompts_ = {};
            openKeeping();
            QTest::qWait(20);
            EXPECT_TRUE(prompts_.offers.empty());
        }
    }
}

// Told to stop, the window asks nothing and saves nothing, and keeps the work at once.
TEST_F(Recovery, TheEndOfTheSessionKeepsTheWorkWithoutAsking) {
    frmMain& f = open();  // the usual delay: nothing written yet when the session ends
    changeEverything();
    EXPECT_FALSE(QFile::exists(recoveryFile()));
    f.endSession();
    EXPECT_EQ(exits_, 1);
    EXPECT_TRUE(prompts_.saveQuestions.empty());
    EXPECT_TRUE(QFile::exists(recoveryFile()));
    expectFilesUntouched();
    form_.reset();

    // Told to stop again while the offer is open: the work stays for the start after.
    const QByteArray kept = ReadBytes(recoveryFile());
    prompts_.whileOffered = [this] { form_->endSession(); };
    openKeeping();
    QTRY_COMPARE(prompts_.offers.size(), 1u);
    EXPECT_EQ(ReadBytes(recoveryFile()), kept);
    form_.reset();

    prompts_ = {};
    answer_ = true;
    openKeeping();
    QTRY_COMPARE(prompts_.offers.size(), 1u);
    EXPECT_EQ(ctl<TextBox>("txtClanName")->Text(), "Night Owls");
}

// Notes typed into the roster table go to the recovery file with the rest, and come back as
// unsaved details that the member list's Save writes.
TEST_F(Recovery, MembersDetailsAreKeptAndOfferedBack) {
    frmMain& f = openKeeping();
    ASSERT_NE(f.clanHistory(), nullptr);
    const qint64 ann = f.clanHistory()->membersWithEntry("Name: Ann | Rank: [L]").value(0);
    ASSERT_GT(ann, 0);
    f.pendingDetails()->set(ann, {QDate(2020, 5, 17), QStringLiteral("Leads the raids 🔥")});
    EXPECT_TRUE(f.isWindowModified());
    f.endSession();
    form_.reset();

    answer_ = true;
    frmMain& again = openKeeping();
    QTRY_COMPARE(prompts_.offers.size(), 1u);
    EXPECT_TRUE(prompts_.offers[0].text.contains("the member list")) << prompts_.offers[0].text.toStdString();
    const std::optional<PendingDetails::Details> back = again.pendingDetails()->forMember(ann);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->joined, QDate(2020, 5, 17));
    EXPECT_EQ(back->notes, QStringLiteral("Leads the raids 🔥"));
    EXPECT_TRUE(again.isWindowModified());
    showTab(1);
    click("cmdSaveMembers");
    EXPECT_EQ(again.clanHistory()->member(ann)->notes, QStringLiteral("Leads the raids 🔥"));
    EXPECT_FALSE(again.isWindowModified());
    QTRY_VERIFY(!QFile::exists(recoveryFile()));
}

// The work of a copy that holds the folder is not another copy's to offer or to replace; a
// file that cannot be read is put aside and said once.
TEST_F(Recovery, OnlyTheCopyHoldingTheFolderKeepsItAndADamagedFileIsSetAside) {
    UnsavedWork others;
    others.clanName = QStringLiteral("Other");
    ASSERT_TRUE(WriteBytes(recoveryFile(), EncodeUnsavedWork(others)));
    {
        const FolderLock other = store().LockFolder();
        ASSERT_TRUE(other.lock);
        openKeeping();
        changeEverything();
        QTest::qWait(50);
        EXPECT_TRUE(prompts_.offers.empty());
        EXPECT_EQ(ReadBytes(recoveryFile()), EncodeUnsavedWork(others));
        form_.reset();
    }

    ASSERT_TRUE(WriteBytes(recoveryFile(), "Vorlund unsaved work 1\nclan-name 40\nshort"));
    prompts_ = {};
    openKeeping();
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains("could not be read")) << messages_[0].text.toStdString();
    EXPECT_TRUE(prompts_.offers.empty());
    EXPECT_EQ(ReadBytes(recoveryFile() + ".unreadable"), "Vorlund unsaved work 1\nclan-name 40\nshort");
    form_.reset();
    prompts_ = {};
    openKeeping();
    QTest::qWait(20);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace vl
