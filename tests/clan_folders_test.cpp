/*
 * Tests how clans are kept in folders, first through ClanPlaces alone and then through real
 * windows. An empty folder string stands for the first clan, whose lists and settings lie in the
 * home folder; other clans have folders of their own with a Clan.ini. The first fixture supplies
 * temporary folders for both, and the window fixture adds a ClanWindows whose questions are
 * answered by recorded prompts. Window tests set the answers, trigger a command, let deferred
 * deletions run and then look at the open windows, the files and the prompts.
 */
#include "app/clan_folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "app/clan_database.h"
#include "app/clan_windows.h"
#include "app/control_kinds.h"
#include "app/frm_main.h"
#include "fs_helpers.h"
#include "std_controls.h"
#include "test_prompts.h"

namespace vl {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class ClanPlacesTest : public ::testing::Test {
protected:
    // Each call builds a new store, and places() a new ClanPlaces on top of it, so what one call
    // wrote and a later one sees does not depend on keeping the same object.
    ClanStore home() const { return ClanStore(home_.path(), home_.filePath("settings.ini")); }
    ClanPlaces places() const { return ClanPlaces(home()); }
    // Cleaned, so the string can be compared directly with the folders that ClanPlaces returns.
    QString folder(const QString& name) const { return QDir::cleanPath(work_.filePath(name)); }
    // A clan folder with its settings, as New Clan leaves it.
    QString clan(const QString& name, const QString& clanName, const QString& tag = {}) {
        const QString f = folder(name);
        // EXPECT and not ASSERT: the fatal form returns without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(places().createClan(f, clanName).ok);
        if (!tag.isEmpty()) places().storeFor(f).WriteSetting("General", "Clan Tag", tag);
        return f;
    }

    // home_ is the first clan's place and also holds settings.ini, where the list of clans is
    // kept; work_ is the parent of the other clans' folders.
    QTemporaryDir home_;
    QTemporaryDir work_;
};

TEST_F(ClanPlacesTest, TheFirstClanStaysWhereItWasUntilAnotherIsChosen) {
    const ClanPlaces p = places();
    EXPECT_EQ(p.last(), QString());
    EXPECT_EQ(p.storeFor({}).folder(), home_.path());
    EXPECT_EQ(p.storeFor({}).settingsFile(), home_.filePath("settings.ini"));
    // Another spelling of the home path is still recognised as the first clan and turned into the
    // empty string.
    EXPECT_EQ(p.placeOf(home_.path() + "/./"), QString());
    EXPECT_EQ(p.clanToOpen({}).folder, QString());
    EXPECT_EQ(p.clanToOpen({}).notice, QString());
    // Opening the first clan alone leaves its settings file as it was.
    ASSERT_TRUE(p.opened({}).ok);
    EXPECT_FALSE(QFile::exists(home_.filePath("settings.ini")));

    // A clan folder keeps its settings in a file of its own.
    const QString owls = clan("owls", "Night Owls");
    EXPECT_EQ(p.storeFor(owls).settingsFile(), QDir(owls).filePath("Clan.ini"));
    EXPECT_EQ(p.storeFor(owls).ReadSetting("General", "Clan Name"), "Night Owls");
    // The name went into the clan's own file; the first clan's settings did not take it on.
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), QString());
    ASSERT_TRUE(p.opened(owls).ok);
    EXPECT_EQ(p.last(), owls);
    EXPECT_EQ(p.clanToOpen({}).folder, owls);
    // Named on the command line, by any spelling of its path.
    EXPECT_EQ(p.clanToOpen(home_.path()).folder, QString());
    // The path is normalised before it is used: "owls/../owls" comes back as the plain folder.
    EXPECT_EQ(p.clanToOpen(owls + "/../owls").folder, owls);
}

TEST_F(ClanPlacesTest, ANamedFolderWithoutAClanOrALastClanGoneOpensAnother) {
    const QString owls = clan("owls", "Night Owls");
    ASSERT_TRUE(places().opened(owls).ok);
    // This folder was not created. The start falls back to the clan opened last and explains why
    // in the notice.
    const ClanPlaces::Start named = places().clanToOpen(folder("nothing here"));
    EXPECT_EQ(named.folder, owls);
    EXPECT_TRUE(named.notice.contains("holds no clan's records")) << named.notice.toStdString();

    // With the last clan's folder gone and none named, the fallback is the first clan, again with
    // a notice.
    ASSERT_TRUE(QDir(owls).removeRecursively());
    const ClanPlaces::Start gone = places().clanToOpen({});
    EXPECT_EQ(gone.folder, QString());
    EXPECT_TRUE(gone.notice.contains("is no longer there")) << gone.notice.toStdString();
    EXPECT_TRUE(gone.notice.endsWith("The first clan is open.")) << gone.notice.toStdString();
}

TEST_F(ClanPlacesTest, RecentClansComeNewestFirstTenAtMostWithTheirNames) {
    const ClanPlaces p = places();
    const QString owls = clan("owls", "Night Owls", "NO");
    const QString wolves = clan("wolves", "Iron Wolves");
    // Opened in the order first clan, owls, wolves, owls. The second opening of owls moves its
    // entry to the top, which gives owls, wolves, first clan: three entries from four openings.
    ASSERT_TRUE(p.opened({}).ok);
    ASSERT_TRUE(p.opened(owls).ok);
    ASSERT_TRUE(p.opened(wolves).ok);
    ASSERT_TRUE(p.opened(owls).ok);  // again: moves up, not in twice
    const QList<ClanPlaces::Recent> recent = p.recent();
    ASSERT_EQ(recent.size(), 3);
    EXPECT_EQ(recent[0].folder, owls);
    EXPECT_EQ(recent[0].name, "Night Owls");
    EXPECT_EQ(recent[0].tag, "NO");
    EXPECT_EQ(recent[1].folder, wolves);
    EXPECT_EQ(recent[2].folder, QString());  // the first clan
    EXPECT_FALSE(recent[2].missing);

    // Twelve more clans, c0 to c11, meet a limit of ten: c11 down to c2 stay, while c1, c0 and the
    // three earlier clans drop off the end.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(p.opened(clan(QString("c%1").arg(i), "C")).ok);
    QStringList kept;
    for (const ClanPlaces::Recent& r : p.recent()) kept << QDir(r.folder).dirName();
    EXPECT_EQ(kept, QStringList({"c11", "c10", "c9", "c8", "c7", "c6", "c5", "c4", "c3", "c2"}));

    // A folder taken away shows as missing until it is forgotten; forgetting the last clan
    // makes the first clan the one opened next.
    ASSERT_TRUE(QDir(folder("c9")).removeRecursively());
    // Index 2 is c9, after c11 and c10. The entry stays in the list although its folder is gone.
    EXPECT_TRUE(p.recent()[2].missing);
    ASSERT_TRUE(p.forget(folder("c9")).ok);
    ASSERT_TRUE(p.forget(folder("c11")).ok);
    // Ten entries less the two forgotten. c11 was the clan opened last, so last() falls back to
    // the empty string instead of moving on to c10.
    EXPECT_EQ(p.recent().size(), 8);
    EXPECT_EQ(p.last(), QString());
}

TEST_F(ClanPlacesTest, ANewClanTakesOnlyAFolderThatHoldsNoClan) {
    WriteBytes(folder("a file"), "x");
    const QString taken = clan("taken", "Taken");
    const QByteArray takenBytes = ReadBytes(QDir(taken).filePath("Clan.ini"));
    QDir().mkpath(folder("empty"));
    QDir().mkpath(folder("lists only"));
    // A member list without a Clan.ini is enough for the folder to count as holding a clan's
    // records.
    WriteBytes(folder("lists only/Members.dat"), "Name: A | Rank: X\r\n");
    struct Case {
        const char* name;
        QString folder;
        bool made;
        const char* why;
    };
    const Case cases[] = {
        {"a folder not there yet, two deep", folder("new/Night Owls"), true, ""},
        {"an empty folder", folder("empty"), true, ""},
        {"a clan's folder", taken, false, "already holds a clan's records"},
        {"a folder with a member list", folder("lists only"), false, "already holds a clan's records"},
        {"a file", folder("a file"), false, "is not a folder"},
        {"under a file", folder("a file/clan"), false, "could not be made"},
        {"the first clan's folder", home_.path(), false, "keeps the first clan's lists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreResult r = places().createClan(c.folder, "Night Owls");
        EXPECT_EQ(r.ok, c.made) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.why)) << r.error.toStdString();
        if (c.made) {
            EXPECT_EQ(places().storeFor(c.folder).ReadSetting("General", "Clan Name"), "Night Owls");
        }
    }
    // A refused createClan() must not have rewritten the settings of the clan already there.
    EXPECT_EQ(ReadBytes(QDir(taken).filePath("Clan.ini")), takenBytes);
    // A path below a plain file counts as missing, not as a file, which is why its case in the
    // table fails at making the folder.
    EXPECT_EQ(KindOfPath(folder("a file/clan")), PathKind::Missing);
}

TEST_F(ClanPlacesTest, ANewClanWhereNothingCanBeWrittenIsNotMade) {
    QDir().mkpath(folder("locked"));
    QFile::setPermissions(folder("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther);
    {
        // Permission bits do not hold back a superuser, so the attempt is made while this object
        // is in scope.
        test::AsUnprivilegedUser nobody;
        const StoreResult r = places().createClan(folder("locked/clan"), "Night Owls");
        EXPECT_FALSE(r.ok);
    }
    test::SmallDisk disk(64);
    if (!disk.ok()) GTEST_SKIP() << "no small disk to fill";
    // The folder is made while there is still room. The failure then has to come from writing the
    // settings, whose 4096-letter name cannot fit once the free space is gone.
    QDir().mkpath(disk.filePath("clan"));
    disk.leaveFree(0);
    const StoreResult r = places().createClan(disk.filePath("clan"), QString(4096, 'N'));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // A failed write must not leave something that counts as a clan, or a second try in the same
    // folder would be refused.
    EXPECT_FALSE(ClanPlaces::HoldsAClan(disk.filePath("clan")));
}

// A clan's records as a user's would stand: settings, lists, a backup and a database.
void FillClan(const ClanStore& store) {
    // Five settings, a number the copy test checks later. The note's line break and the "==" at
    // the end of the geometry are values an INI file has to escape or quote correctly to give back
    // unchanged.
    ASSERT_TRUE(store
                    .WriteSettings({{"General", "Clan Name", "Night Owls"},
                                    {"General", "Clan Tag", "NO"},
                                    {"Members", "1", "Leader"},
                                    {"Notes", "Text", "Line one\r\nLine two"},
                                    {"Window", "Geometry", "AdnQyw=="}})
                    .ok);
    ASSERT_TRUE(WriteBytes(QDir(store.folder()).filePath("Members.dat"), "Name: Ann | Rank: Leader\r\n"));
    // The byte C6 followed by "s" is not valid UTF-8, so a copy that went through decoded text
    // could change it.
    ASSERT_TRUE(WriteBytes(QDir(store.folder()).filePath("ClanWars.dat"),
                           QByteArray("Clan Name: \xC6sir | Clan Tag: A\r\n")));
    QDir().mkpath(QDir(store.folder()).filePath("backups"));
    ASSERT_TRUE(WriteBytes(QDir(store.folder()).filePath("backups/Members-20261201-100000.dat"), "old\r\n"));
    // Filler bytes and not a database. That is enough for copying, but a test that opens a window
    // on this folder removes the file first.
    ASSERT_TRUE(WriteBytes(QDir(store.folder()).filePath(ClanDatabase::kFileName), QByteArray(5000, '\x01')));
}

TEST_F(ClanPlacesTest, AClanCopiedReadsBackByteForByteAndTheOldRecordsCanGo) {
    FillClan(home());
    ASSERT_TRUE(places().opened(clan("elsewhere", "E")).ok);  // the list of clans, which stays
    const QString to = folder("moved");
    ASSERT_TRUE(places().copyClan({}, to).ok);
    for (const QString name :
         {"Members.dat", "ClanWars.dat", "backups/Members-20261201-100000.dat", "Clan.db"})
        EXPECT_EQ(ReadBytes(QDir(to).filePath(name)), ReadBytes(QDir(home_.path()).filePath(name)))
            << name.toStdString();
    const SettingsSnapshot copied = places().storeFor(to).ReadSettings();
    EXPECT_EQ(copied.value("Notes", "Text"), "Line one\r\nLine two");
    EXPECT_EQ(copied.value("Window", "Geometry"), "AdnQyw==");
    // The home settings also hold the list of clans, written by opened() above. It belongs to the
    // program and not to the clan, so the copy has FillClan's five values and nothing more.
    EXPECT_EQ(copied.value("Clans", "Last"), QString());
    EXPECT_EQ(copied.values.size(), 5);
    // Into a clan's folder: refused, that clan untouched.
    EXPECT_FALSE(places().copyClan({}, to).ok);
    EXPECT_EQ(places().storeFor(to).ReadSettings().values, copied.values);

    // Removing the first clan takes its lists, backups, database and settings but keeps the list
    // of clans in the same settings file: last() still names "elsewhere".
    ASSERT_TRUE(places().removeClan({}).ok);
    for (const QString name : {"Members.dat", "ClanWars.dat", "backups", "Clan.db"})
        EXPECT_FALSE(QFileInfo::exists(QDir(home_.path()).filePath(name))) << name.toStdString();
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), QString());
    EXPECT_EQ(places().last(), folder("elsewhere"));
    // For a clan with a folder of its own, the folder itself goes too.
    ASSERT_TRUE(places().removeClan(to).ok);
    EXPECT_FALSE(QFileInfo::exists(to));
}

TEST_F(ClanPlacesTest, ACopyThatRunsOutOfRoomLeavesNothingBehind) {
    FillClan(home());
    test::SmallDisk disk(64);
    if (!disk.ok()) GTEST_SKIP() << "no small disk to fill";
    disk.leaveFree(6000);
    const QString to = disk.filePath("moved");
    const StoreResult r = places().copyClan({}, to);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(to)) << r.error.toStdString();
    EXPECT_FALSE(ClanPlaces::HoldsAClan(to));
    // Hidden entries are included so that leftover temporary files would be noticed. The check
    // passes whether the folder was removed or left empty.
    EXPECT_TRUE(QDir(to).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The source must survive a failed copy.
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), "Night Owls");
}

// A bare tag gains square brackets, so "NO" becomes "[NO]", while a tag already in square or angle
// brackets is used as it is. When the name or the tag is empty, the separating space goes as well.
TEST(ClanTitle, PutsTheTagInBracketsUnlessItHasThem) {
    const struct {
        QString name, tag, title;
    } cases[] = {
        {"Night Owls", "NO", "Night Owls [NO]"},
        {"Night Owls", "[NO]", "Night Owls [NO]"},
        {"Night Owls", "<NO>", "Night Owls <NO>"},
        {"Night Owls", "", "Night Owls"},
        {"", "NO", "[NO]"},
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ClanTitle(c.name, c.tag), c.title) << c.tag.toStdString();
}

// --- windows -------------------------------------------------------------------------------

class ClanWindowsTest : public ClanPlacesTest {
protected:
    void SetUp() override { RegisterControlKinds(); }
    // Destroys the windows and runs their deferred deletions while the prompts and the temporary
    // folders still exist; those members go after TearDown.
    void TearDown() override {
        windows_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Made on first use, so a test can prepare folders and settings beforehand. Later calls return
    // the same object, which keeps the test's windows in one list.
    ClanWindows& windows() {
        if (!windows_) windows_ = std::make_unique<ClanWindows>(places(), prompts_);
        return *windows_;
    }
    // Waits until the window is really shown before the test goes on. For a clan that is already
    // open, the reference is to the existing window.
    frmMain& open(const QString& f) {
        frmMain* w = windows().open(f);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return *w;
    }
    static void type(frmMain& w, const char* box, const QString& text) {
        w.findControl<TextBox>(box)->SetText(text);
    }
    // A window set for deferred deletion stays alive until the event loop handles it. This
    // delivers those deletions at once, so pointers to closed windows must not be used afterwards.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before windows_ so that it is destroyed after it: ClanWindows is given these
    // prompts when it is made.
    test::RecordingPrompts prompts_;
    std::unique_ptr<ClanWindows> windows_;
};

TEST_F(ClanWindowsTest, AClanWindowKeepsEverythingOfItsClanInItsFolder) {
    const QString owls = clan("owls", {});
    frmMain& w = open(owls);
    // Without a clan name the title uses the folder's name. "[*]" is Qt's placeholder for the
    // unsaved-changes mark, and windowTitle() returns it as written.
    EXPECT_EQ(w.windowTitle(), "[*]Vorlund — owls");
    EXPECT_TRUE(QFile::exists(QDir(owls).filePath("Vorlund.lock")));
    EXPECT_TRUE(QFile::exists(QDir(owls).filePath(ClanDatabase::kFileName)));
    type(w, "txtClanName", "Night Owls");
    type(w, "txtCLanTag", "NO");
    type(w, "one", "Leader");
    w.memberList()->list()->AddItem("Name: Ann | Rank: Leader");
    w.command("saveAll")->trigger();
    EXPECT_EQ(w.windowTitle(), "[*]Vorlund — Night Owls [NO]");
    EXPECT_EQ(ReadBytes(QDir(owls).filePath("Members.dat")), "Name: Ann | Rank: Leader\r\n");
    // An empty war list is saved as an empty file; the file is not left out.
    EXPECT_EQ(ReadBytes(QDir(owls).filePath("ClanWars.dat")), "");
    const SettingsSnapshot settings = places().storeFor(owls).ReadSettings();
    EXPECT_EQ(settings.value("General", "Clan Name"), "Night Owls");
    EXPECT_EQ(settings.value("Members", "1"), "Leader");
    // Nothing of it beside the program or in the user's settings, but the clan opened last.
    EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("Members.dat")));
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), QString());
    EXPECT_EQ(places().last(), owls);
}

TEST_F(ClanWindowsTest, TheSameClanTwiceIsOneWindowAndTheProgramEndsWithTheLast) {
    const QString owls = clan("owls", "Night Owls", "NO");
    frmMain& first = open({});
    EXPECT_EQ(first.windowTitle(), "[*]Vorlund");
    frmMain& second = open(owls);
    // Compares addresses: asking for an open clan again must return the very same window, whether
    // it is the first clan or one in a folder.
    EXPECT_EQ(&open(owls), &second);
    EXPECT_EQ(&open({}), &first);
    EXPECT_EQ(windows().windows().size(), 2);

    second.close();
    gone();
    EXPECT_EQ(windows().windows(), QList<frmMain*>{&first});
    // Closing one of two windows does not end the program; the count goes to 1 when the last one
    // closes.
    EXPECT_EQ(prompts_.exits, 0);
    first.close();
    gone();
    EXPECT_TRUE(windows().windows().isEmpty());
    EXPECT_EQ(prompts_.exits, 1);
}

TEST_F(ClanWindowsTest, SwitchingClansAsksAboutUnsavedChangesFirst) {
    const QString owls = clan("owls", "Night Owls");
    frmMain* w = &open({});
    type(*w, "txtClanName", "Typed, not saved");

    prompts_.saveChoice = Prompts::SaveChoice::Cancel;
    // Cancel stops the switch before anything happens: same window, same unsaved text.
    EXPECT_FALSE(windows().switchTo(w, owls));
    ASSERT_EQ(windows().windows(), QList<frmMain*>{w});
    EXPECT_EQ(w->findControl<TextBox>("txtClanName")->Text(), "Typed, not saved");
    EXPECT_EQ(prompts_.saveQuestions.size(), 1u);

    prompts_.saveChoice = Prompts::SaveChoice::Save;
    EXPECT_TRUE(windows().switchTo(w, owls));
    gone();
    ASSERT_EQ(windows().windows().size(), 1);
    EXPECT_EQ(windows().windows()[0]->clanFolder(), owls);
    // The typed name was saved to the clan being left, not to the one switched to.
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), "Typed, not saved");
    // The only window was exchanged for another, and that does not count as closing the last one.
    EXPECT_EQ(prompts_.exits, 0);

    // Back to a clan with nothing unsaved: nothing asked.
    w = windows().windows()[0];
    EXPECT_TRUE(windows().switchTo(w, {}));
    gone();
    // Still two questions, one from the cancelled switch and one from the saved one.
    EXPECT_EQ(prompts_.saveQuestions.size(), 2u);
    EXPECT_EQ(windows().windows()[0]->clanFolder(), QString());
}

TEST_F(ClanWindowsTest, TheFileMenuMakesOpensAndListsClans) {
    frmMain* w = &open({});
    // New Clan in a folder holding other things: the clan gets a folder of its own there.
    WriteBytes(work_.filePath("notes.txt"), "x");
    // These two fields are the answers the prompts will give: the clan's name and the folder
    // chosen for it.
    prompts_.typedText = "Night Owls";
    prompts_.chosenFolder = work_.path();
    w->command("newClan")->trigger();
    gone();
    const QString owls = folder("Night Owls");
    ASSERT_EQ(windows().windows().size(), 1);
    // New Clan replaced the window the command came from, so the old pointer is no longer valid.
    w = windows().windows()[0];
    EXPECT_EQ(w->clanFolder(), owls);
    EXPECT_EQ(w->windowTitle(), "[*]Vorlund — Night Owls");

    // Opening a folder without a clan says so and changes nothing.
    prompts_.chosenFolder = folder("nothing");
    QDir().mkpath(prompts_.chosenFolder);
    w->command("openClan")->trigger();
    EXPECT_EQ(prompts_.messages.back().title, "Open Clan");
    EXPECT_EQ(windows().windows(), QList<frmMain*>{w});

    // In a new window: both open.
    prompts_.chosenFolder = home_.path();
    w->command("openClanWindow")->trigger();
    EXPECT_EQ(windows().windows().size(), 2);

    // The recent clans, newest first, the one shown checked.
    auto* recent = w->findChild<QMenu*>("recentClans");
    ASSERT_NE(recent, nullptr);
    // The menu is not shown here, so the signal is sent by hand before the entries are read.
    emit recent->aboutToShow();
    const QList<QAction*> entries = recent->actions();
    ASSERT_EQ(entries.size(), 2);
    // The first clan was opened last and therefore leads. The check mark follows the clan of the
    // window that owns the menu, so it is on the second entry.
    EXPECT_TRUE(entries[0]->text().startsWith("&1 The first clan — beside the program"))
        << entries[0]->text().toStdString();
    EXPECT_TRUE(entries[1]->text().startsWith("&2 Night Owls — ")) << entries[1]->text().toStdString();
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_FALSE(entries[0]->isChecked());
}

TEST_F(ClanWindowsTest, AClanFolderThatCannotBeWrittenIsSaidAtTheStart) {
    const QString owls = clan("owls", "Night Owls");
    // A temporary folder is open to its owner alone. Another user needs read and execute rights
    // here to reach the clan's folder inside it.
    QFile::setPermissions(work_.path(),
                          QFile::permissions(work_.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Readable by all and writable by none, so the clan can be opened but not saved.
    QFile::setPermissions(owls, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    {
        test::AsUnprivilegedUser nobody;
        open(owls);
    }
    // The message may come after open() has returned, so the event loop runs until it is there.
    QTRY_COMPARE(prompts_.messages.size(), 1u);
    const test::Message& said = prompts_.messages[0];
    EXPECT_EQ(said.title, "Read-only folder");
    EXPECT_TRUE(
        said.text.contains("the clan's folder " + QDir::toNativeSeparators(owls) + " cannot be written to"))
        << said.text.toStdString();
    EXPECT_FALSE(said.text.contains("install Vorlund")) << said.text.toStdString();
    windows_.reset();
    gone();
    // Write permission is given back so that work_ can delete what the folder contains.
    QFile::setPermissions(owls, QFile::permissions(owls) | QFileDevice::WriteOwner);
}

TEST_F(ClanWindowsTest, MovingTheRecordsOpensThemFromTheirNewFolder) {
    FillClan(home());
    QFile::remove(QDir(home_.path()).filePath(ClanDatabase::kFileName));  // the window makes its own
    frmMain* w = &open({});
    // Left unsaved on purpose. The Save answer below must write it before the copy is made, or the
    // new folder would show the old name.
    type(*w, "txtClanName", "Night Owls, renamed");
    prompts_.saveChoice = Prompts::SaveChoice::Save;
    prompts_.chosenFolder = folder("new home");
    QDir().mkpath(prompts_.chosenFolder);
    prompts_.answer = true;  // remove the old ones
    w->command("moveRecords")->trigger();
    // Waits for the offer to remove the old records, which may come in a later turn of the event
    // loop.
    QTRY_COMPARE(prompts_.offers.size(), 1u);
    gone();
    ASSERT_EQ(windows().windows().size(), 1);
    w = windows().windows()[0];
    EXPECT_EQ(w->clanFolder(), folder("new home"));
    EXPECT_EQ(w->memberList()->list()->Items(), QStringList{"Name: Ann | Rank: Leader"});
    EXPECT_EQ(w->findControl<TextBox>("txtClanName")->Text(), "Night Owls, renamed");
    EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("Members.dat")));
    EXPECT_EQ(home().ReadSetting("General", "Clan Name"), QString());
    EXPECT_EQ(prompts_.exits, 0);

    // Where the copy cannot be made, the clan opens again where it was.
    test::SmallDisk disk(64);
    if (!disk.ok()) GTEST_SKIP() << "no small disk to fill";
    disk.leaveFree(2000);
    prompts_.chosenFolder = disk.path();
    // Where the records lie now. The failed move below has to leave the clan open from this
    // folder.
    const QString before = folder("new home");
    w->command("moveRecords")->trigger();
    // The failure is reported by one message; once it has come, the windows can be checked.
    QTRY_COMPARE(prompts_.messages.size(), 1u);
    gone();
    EXPECT_EQ(prompts_.messages[0].title, "Move These Records");
    ASSERT_EQ(windows().windows().size(), 1);
    EXPECT_EQ(windows().windows()[0]->clanFolder(), before);
    EXPECT_EQ(windows().windows()[0]->memberList()->list()->Items(), QStringList{"Name: Ann | Rank: Leader"});
    // Neither the successful move nor the failed one was taken for the end of the program.
    EXPECT_EQ(prompts_.exits, 0);
}

}  // namespace
}  // namespace vl
