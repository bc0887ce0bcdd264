// The main window when the store fails under it: after each fault nothing is lost, the message
// tells the truth, and what the window holds is still there for another try.
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "app/clan_database.h"
#include "main_window_fixture.h"

namespace vl {
namespace {

using MainWindowFaults = MainWindowTest;

// Looks for a piece of the wording, so a test pins down what a message must tell and leaves the
// rest of the sentence free.
bool Contains(const Message& m, const char* text) {
    return m.text.contains(QString::fromUtf8(text));
}

// A failed chmod ends this helper, not the test that called it: the failure is recorded and the
// caller runs on.
void ChangeMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A list that could not be read may hold records the window knows nothing of, so the save has to
// ask first. No must leave the file and the window's list as they were; Yes replaces the file.
TEST_F(MainWindowFaults, UnreadableListIsReplacedOnlyWhenTheUserSaysSo) {
    const QByteArray unknown = "Name: Hidden | Rank: [CL]\r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), unknown));
    // QTemporaryDir makes the folder for its owner alone. Other users need access here, or the
    // failure would come from the folder and not from the list's own mode.
    ChangeMode(dir_.path(), 0777);
    ChangeMode(path("Members.dat"), 0222);  // may be written, not read
    {
        // Root is not held back by mode bits, so the window opens as another user. The block ends
        // before the checks because ReadBytes() must later read this file of mode 0222.
        test::AsUnprivilegedUser nobody;
        open();
    }
    // The message may arrive after open() has returned, so the event loop runs until it is there
    // or the wait times out.
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not loaded");
    EXPECT_TRUE(Contains(messages_[0], "member list could not be loaded")) << messages_[0].text.toStdString();
    EXPECT_TRUE(Contains(messages_[0], "you will be asked")) << messages_[0].text.toStdString();
    messages_.clear();

    showTab(1);
    ctl<ListBox>("lstMembers")->AddItem("Name: New | Rank: ");
    {
        test::AsUnprivilegedUser nobody;
        click("cmdSaveMembers");  // answered No
    }
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].title, "Replace Members.dat?");
    EXPECT_TRUE(Contains(questions_[0], "could not be read")) << questions_[0].text.toStdString();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadBytes(path("Members.dat")), unknown);
    EXPECT_EQ(items("lstMembers"), QStringList{"Name: New | Rank: "});

    answer_ = true;
    {
        test::AsUnprivilegedUser nobody;
        click("cmdSaveMembers");
        click("cmdSaveMembers");  // the file is known now: no second question
    }
    // Three clicks gave two questions, the one answered No and the one answered Yes. The last two
    // clicks each saved, hence two messages.
    EXPECT_EQ(questions_.size(), 2u);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text, "Members Succesfully Saved!");
    EXPECT_EQ(ReadBytes(path("Members.dat")), "Name: New | Rank: \r\n");
}

// The folder has mode 0555 in both cases and the files make the difference. Without them no list
// can be created; with files of mode 0666 the contents can be written, though no new file can be
// put beside them.
TEST_F(MainWindowFaults, AReadOnlyProgramFolderIsSaidOnceAtTheStart) {
    struct Case {
        const char* name;
        bool listsWritable;
        const char* says;
    };
    const Case cases[] = {
        {"no list can be saved", false, "cannot save the member list or the clan wars"},
        {"lists rewritten in place", true, "rewrites the lists in place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // The round before left the folder at 0555, where its owner, unless root, could neither
        // remove nor create the files below.
        ChangeMode(dir_.path(), 0777);
        for (const char* file : {"Members.dat", "ClanWars.dat"}) {
            QFile::remove(path(file));
            if (c.listsWritable) {
                ASSERT_TRUE(WriteBytes(path(file), ""));
                ChangeMode(path(file), 0666);
            }
        }
        ChangeMode(dir_.path(), 0555);
        {
            test::AsUnprivilegedUser nobody;
            open();
        }
        QTRY_COMPARE(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].title, "Read-only folder");
        EXPECT_TRUE(Contains(messages_[0], c.says)) << messages_[0].text.toStdString();
        EXPECT_TRUE(messages_[0].text.contains(QDir::toNativeSeparators(dir_.path())));
        EXPECT_TRUE(Contains(messages_[0], "install Vorlund into a folder of your own"));
        // The window goes before the next round clears the messages and removes the files it was
        // opened on.
        form_.reset();
    }
    // Write permission is also needed to empty the temporary folder when the test ends.
    ChangeMode(dir_.path(), 0777);

    // A folder the user may write to says nothing.
    messages_.clear();
    open();
    // There is no message to wait for, so a late one gets a moment to turn up before the check.
    QTest::qWait(20);
    EXPECT_TRUE(messages_.empty());
}

// With a folder in the list's place the save is refused without a question, since a Yes could not
// help. The rank tags are stored apart from the list, so they are saved all the same and the
// message must tell the two results apart.
TEST_F(MainWindowFaults, FolderWhereTheListShouldBeIsNeverReplaced) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Members.dat"));
    open();
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_FALSE(Contains(messages_[0], "would replace")) << messages_[0].text.toStdString();
    EXPECT_TRUE(Contains(messages_[0], "will not be read or replaced")) << messages_[0].text.toStdString();
    messages_.clear();

    showTab(1);
    ctl<TextBox>("one")->SetText("[L]");
    ctl<ListBox>("lstMembers")->AddItem("Name: A | Rank: [L]");
    click("cmdSaveMembers");
    EXPECT_TRUE(questions_.empty());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not saved");
    EXPECT_TRUE(Contains(messages_[0], "Members could not be saved")) << messages_[0].text.toStdString();
    EXPECT_TRUE(Contains(messages_[0], "is a folder")) << messages_[0].text.toStdString();
    EXPECT_TRUE(Contains(messages_[0], "The five rank tags were saved.")) << messages_[0].text.toStdString();
    EXPECT_EQ(store().ReadSetting("Members", "1"), "[L]");
    EXPECT_TRUE(QFileInfo(path("Members.dat")).isDir());
    EXPECT_EQ(items("lstMembers"), QStringList{"Name: A | Rank: [L]"});
}

TEST_F(MainWindowFaults, DamagedSettingsAreReportedOnceAndKept) {
    // The first line lacks its closing bracket and the last has no equals sign, but the section
    // between them is sound, so its text must still reach the notes box.
    const QByteArray damaged = "[Notes\n[Notes]\nText=kept notes\nhand typed line\n";
    ASSERT_TRUE(WriteBytes(settingsFile_, damaged));
    open();
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Not loaded");
    EXPECT_TRUE(Contains(messages_[0], "is damaged")) << messages_[0].text.toStdString();
    // The copy's name is matched by its beginning and then taken from the folder, so the message
    // can be checked for the very name on disk.
    const QStringList copies = QDir(dir_.path()).entryList({"settings.ini.damaged*"});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(messages_[0].text.contains(copies[0])) << messages_[0].text.toStdString();
    EXPECT_EQ(ReadBytes(dir_.filePath(copies[0])), damaged);
    EXPECT_EQ(ctl<MultiLineTextBox>("txtNotes")->Text(), "kept notes");
    messages_.clear();

    showTab(1);
    ctl<ListBox>("lstMembers")->AddItem("Name: A | Rank: ");
    click("cmdSaveMembers");
    // One message means that the save went through and the damage was not reported a second time.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Members Succesfully Saved!");
    EXPECT_EQ(ReadBytes(path("Members.dat")), "Name: A | Rank: \r\n");
    EXPECT_EQ(store().ReadSetting("Notes", "Text"), "kept notes");
    // The save wrote to the settings again, and the copy must still hold the damaged bytes
    // unchanged.
    EXPECT_EQ(ReadBytes(dir_.filePath(copies[0])), damaged);
}

TEST_F(MainWindowFaults, ListChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), "Clan Name: A | Clan Tag: [A]\r\n"));
    open();
    showTab(2);
    const QByteArray theirs = "Clan Name: B | Clan Tag: [B]\r\n";  // another copy saved this
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), theirs));
    // The window now holds A, which it loaded, and C; the file holds B, which the window has not
    // seen.
    ctl<ListBox>("lstClanWars")->AddItem("Clan Name: C | Clan Tag: [C]");
    click("cmdSaveClanWar");
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_TRUE(Contains(questions_[0], "changed on disk")) << questions_[0].text.toStdString();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")), theirs);
    EXPECT_EQ(items("lstClanWars").size(), 2);

    answer_ = true;
    click("cmdSaveClanWar");
    // Back to No, so that an unwanted question would also stop the save and the second message
    // would be missing.
    answer_ = false;
    click("cmdSaveClanWar");  // saved by this window since: nothing to ask
    EXPECT_EQ(questions_.size(), 2u);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, "Clan Wars Succesfully Saved!");
    // The window's list replaces the file and is not merged with it: B is gone.
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")),
              "Clan Name: A | Clan Tag: [A]\r\nClan Name: C | Clan Tag: [C]\r\n");
}

TEST_F(MainWindowFaults, SecondCopySaysAnotherIsRunningAndStillShowsTheRecords) {
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: A | Rank: \r\n"));
    open();
    // Built directly because open() would close the first window. Both windows share prompts_, so
    // the single message below also shows that the first one stayed silent.
    frmMain second(store(), prompts_);
    second.Show();
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Already running");
    EXPECT_TRUE(Contains(messages_[0], "Another copy of Vorlund")) << messages_[0].text.toStdString();
    EXPECT_EQ(second.control<ListBox>("lstMembers")->Items(), QStringList{"Name: A | Rank: "});
    // One writer of the clan database: the copy holding the folder.
    EXPECT_NE(form_->database(), nullptr);
    EXPECT_EQ(second.database(), nullptr);
    EXPECT_FALSE(second.command("history")->isEnabled());
}

TEST_F(MainWindowFaults, UneditedNotesAreSavedExactlyAsRead) {
    // Between them these hold CR, LF and CR LF breaks, and the last one mixes them and ends in an
    // LF followed by a CR.
    const QString stored[] = {"one\rtwo", "one\ntwo", "a\r\nb\rc\nd\n\r"};
    for (const QString& notes : stored) {
        ASSERT_TRUE(store().WriteSetting("Notes", "Text", notes).ok);
        open();
        showTab(3);
        // Emptied behind the window's back, so that finding the notes again proves the save wrote
        // them.
        ASSERT_TRUE(store().WriteSetting("Notes", "Text", "").ok);
        click("cmdSaveNotes");
        EXPECT_EQ(store().ReadSetting("Notes", "Text"), notes) << notes.toStdString();
    }
    // Once edited, the text box's own line breaks are written, CR LF.
    auto* box = ctl<MultiLineTextBox>("txtNotes");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, "x");
    click("cmdSaveNotes");
    // The third text has five breaks, after a, b, c and d and then one for the empty line, and so
    // five CR LF pairs come before the x.
    EXPECT_EQ(store().ReadSetting("Notes", "Text"), "a\r\nb\r\nc\r\nd\r\n\r\nx");
}

TEST_F(MainWindowFaults, FullDiskSaysSoAndKeepsTheListForAnotherTry) {
    // Room for the lists, their backups and the clan database once the disk has some again.
    test::SmallDisk disk(1024);
    // path() and store() read these two members, so they must change before the first file is
    // written and before open().
    folder_ = disk.path();
    settingsFile_ = disk.filePath("settings.ini");
    const QByteArray old = "Name: Old | Rank: \r\n";
    ASSERT_TRUE(WriteBytes(path("Members.dat"), old));
    open();
    showTab(1);
    // Each line takes 46 bytes with its CR LF, so 400 make 18,400, too much for the 4096 set
    // below.
    const QStringList roster(400, "Name: Somebody with a long name | Rank: [CL]");
    ctl<ListBox>("lstMembers")->AddItems(roster);
    ctl<TextBox>("one")->SetText("[CL]");
    {
        // Declared outside the if so that the limit lasts through the click; it ends with the
        // block. It stands in where the small disk could not be had, and the disk-full wording is
        // then not checked.
        std::unique_ptr<test::FileSizeLimit> limit;
        if (disk.ok()) {
            disk.leaveFree(4096);
        } else {
            limit = std::make_unique<test::FileSizeLimit>(4096);
        }
        click("cmdSaveMembers");
    }
    ASSERT_EQ(messages_.size(), 1u);
    // This refers into the vector, which may move when the second save adds its message, so it
    // must not be used after that click.
    const Message& said = messages_[0];
    EXPECT_EQ(said.title, "Not saved");
    EXPECT_TRUE(Contains(said, "Members could not be saved")) << said.text.toStdString();
    if (disk.ok()) {
        EXPECT_TRUE(Contains(said, "the disk is full")) << said.text.toStdString();
    }
    // Whatever happened to the rank tags is what the message says happened.
    const bool tagsSaved = store().ReadSetting("Members", "1") == "[CL]";
    EXPECT_EQ(Contains(said, "The five rank tags were saved."), tagsSaved) << said.text.toStdString();
    EXPECT_EQ(Contains(said, "were not saved either"), !tagsSaved) << said.text.toStdString();
    EXPECT_EQ(ReadBytes(path("Members.dat")), old);
    EXPECT_EQ(items("lstMembers").size(), 401);

    // This gives the disk its room back. Where the size limit was used there may be no such file,
    // and remove() then just returns false.
    QFile::remove(disk.filePath(".filler"));
    click("cmdSaveMembers");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, "Members Succesfully Saved!") << messages_[1].text.toStdString();
    EXPECT_EQ(store().LoadListFile("Members.dat").lines.size(), 401);
    form_.reset();  // before the disk goes
}

TEST_F(MainWindowFaults, RewriteInPlaceIsSavedButSaysItWasNotSafe) {
    ASSERT_TRUE(WriteBytes(path("ClanWars.dat"), "Clan Name: A | Clan Tag: [A]\r\n"));
    // Another user may write this file but, with the folder at 0755, may not create one beside it,
    // which leaves writing over the old contents.
    ChangeMode(path("ClanWars.dat"), 0666);
    ChangeMode(dir_.path(), 0755);
    open();
    showTab(2);
    ctl<ListBox>("lstClanWars")->AddItem("Clan Name: B | Clan Tag: [B]");
    {
        test::AsUnprivilegedUser nobody;
        click("cmdSaveClanWar");
    }
    ChangeMode(dir_.path(), 0700);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Saved");
    EXPECT_TRUE(messages_[0].text.startsWith("Clan Wars Succesfully Saved!"));
    EXPECT_TRUE(Contains(messages_[0], "could not be made safe against an interruption"))
        << messages_[0].text.toStdString();
    EXPECT_EQ(ReadBytes(path("ClanWars.dat")),
              "Clan Name: A | Clan Tag: [A]\r\nClan Name: B | Clan Tag: [B]\r\n");
}

// A damaged clan database costs the history only: kept aside, a new one made, said once, and
// the records load as always.
TEST_F(MainWindowFaults, ADamagedClanDatabaseIsSetAsideWithOneMessage) {
    ASSERT_TRUE(WriteBytes(path(ClanDatabase::kFileName), "not a database at all"));
    ASSERT_TRUE(WriteBytes(path("Members.dat"), "Name: Ann | Rank: [K]\r\n"));
    // This reference is good until the second open() below, which destroys the window.
    frmMain& f = open();
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, "Clan database");
    EXPECT_TRUE(messages_[0].text.contains("was damaged. It was kept as")) << messages_[0].text.toStdString();
    ASSERT_NE(f.database(), nullptr);
    EXPECT_EQ(f.database()->schemaVersion(), ClanDatabase::kSchemaVersion);
    const QStringList aside = QDir(folder_).entryList({"Clan.db.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadBytes(path(aside[0])), "not a database at all");
    EXPECT_EQ(items("lstMembers"), QStringList{"Name: Ann | Rank: [K]"});

    // The next start finds a sound database and says nothing.
    messages_.clear();
    open();
    QApplication::processEvents();
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace vl
