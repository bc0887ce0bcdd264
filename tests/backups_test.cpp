// The copies a Save keeps of what it replaces: byte for byte, named by list and time, the
// newest thirty of each, none for a save that changes nothing, and the save itself going ahead
// when no copy can be made.
#include "app/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/clan_store.h"
#include "fs_helpers.h"

namespace vl {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class BackupsTest : public ::testing::Test {
public:
    void SetUp() override {
        // One second further at each backup, from a fixed moment.
        store_.SetClock(
            [this] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 12)).addSecs(ticks_++); });
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString backupsFolder() const { return dir_.filePath("backups"); }
    QStringList backupNames() const { return QDir(backupsFolder()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir_;
    ClanStore store_{dir_.path(), dir_.filePath("settings.ini")};
    int ticks_ = 0;
};

TEST_F(BackupsTest, EachChangingSaveKeepsTheReplacedFileAndTheNewestThirtyStay) {
    // The first save replaces nothing, so nothing is kept.
    StoreResult r = store_.SaveListFile(kMembersFile, {"Name: v0 | Rank: [CL]"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.backup.state, BackupOutcome::State::NotNeeded);
    EXPECT_TRUE(backupNames().isEmpty());

    QList<QByteArray> versions{ReadBytes(path(kMembersFile))};
    for (int i = 1; i <= 32; ++i) {
        // Bytes the code page keeps as they are, a lone LF and no terminator on the last line.
        const QByteArray bytes = "Name: v" + QByteArray::number(i) + " \xe9\x80\nx | Rank: [K]\r\nlast";
        ASSERT_TRUE(WriteBytes(path(kMembersFile), bytes));
        versions.append(bytes);
        r = store_.SaveListFile(kMembersFile, {QStringLiteral("Name: v%1 | Rank: [CL]").arg(i + 1)});
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.backup.state, BackupOutcome::State::Kept);
        EXPECT_EQ(ReadBytes(r.backup.path), bytes);
    }
    EXPECT_EQ(backupNames().size(), Backups::kKept);
    const QList<BackupVersion> kept = store_.backups().List("Members", ".dat");
    ASSERT_EQ(kept.size(), Backups::kKept);
    EXPECT_EQ(QFileInfo(kept.front().path).fileName(), "Members-20261214-093043-v32.dat");
    EXPECT_EQ(ReadBytes(kept.front().path), versions[32]);
    EXPECT_EQ(ReadBytes(kept.back().path), versions[3]);  // the three oldest are gone

    // A save of exactly what the file holds keeps nothing, and the other list keeps its own.
    const QStringList same = store_.LoadListFile(kMembersFile).lines;
    r = store_.SaveListFile(kMembersFile, same);
    EXPECT_EQ(r.backup.state, BackupOutcome::State::NotNeeded);
    ASSERT_TRUE(store_.SaveListFile(kClanWarsFile, {"Clan Name: A | Clan Tag: [A]"}).ok);
    ASSERT_TRUE(store_.SaveListFile(kClanWarsFile, {"Clan Name: B | Clan Tag: [B]"}).ok);
    EXPECT_EQ(store_.backups().List("ClanWars", ".dat").size(), 1);
    EXPECT_EQ(backupNames().size(), Backups::kKept + 1);
}

TEST_F(BackupsTest, VersionsOfOneSecondAreToldApartNewestFirst) {
    store_.SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 12)); });
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(store_.SaveListFile(kMembersFile, {QString::number(i)}).ok);
    const QList<BackupVersion> kept = store_.backups().List("Members", ".dat");
    ASSERT_EQ(kept.size(), 11);
    EXPECT_EQ(QFileInfo(kept[0].path).fileName(), "Members-20261214-093012-v11.dat");
    EXPECT_EQ(QFileInfo(kept[10].path).fileName(), "Members-20261214-093012-v1.dat");
    EXPECT_EQ(kept[0].sequence, 11);
    EXPECT_EQ(kept[10].sequence, 1);
    EXPECT_EQ(ReadBytes(kept[0].path), "10\r\n");
    EXPECT_EQ(ReadBytes(kept[10].path), "0\r\n");
}

TEST_F(BackupsTest, NoCopyPossibleStillSavesAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(BackupsTest&)> spoil;
        const char* why;
    };
    const Case cases[] = {
        {"a file where the backups folder goes",
         [](BackupsTest& t) { ASSERT_TRUE(WriteBytes(t.backupsFolder(), "not a folder")); },
         "in the way of the backups folder"},
        {"a backups folder that takes no new files",
         [](BackupsTest& t) {
             ASSERT_TRUE(QDir().mkpath(t.backupsFolder()));
             ASSERT_EQ(::chmod(QFile::encodeName(t.backupsFolder()).constData(), 0555), 0);
         },
         "permission was denied"},
        {"a records folder that takes no new folder",
         [](BackupsTest& t) { ASSERT_EQ(::chmod(QFile::encodeName(t.dir_.path()).constData(), 0755), 0); },
         "could not be made (permission was denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(backupsFolder()).removeRecursively();
        QFile::remove(backupsFolder());
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
        ASSERT_TRUE(WriteBytes(path(kMembersFile), "old\r\n"));
        ::chmod(QFile::encodeName(path(kMembersFile)).constData(), 0666);
        c.spoil(*this);
        StoreResult r;
        {
            test::AsUnprivilegedUser nobody;
            r = store_.SaveListFile(kMembersFile, {"new"});
        }
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
        ::chmod(QFile::encodeName(backupsFolder()).constData(), 0700);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(ReadBytes(path(kMembersFile)), "new\r\n");
        EXPECT_EQ(r.backup.state, BackupOutcome::State::Failed);
        EXPECT_TRUE(r.backup.error.contains(c.why)) << r.backup.error.toStdString();
    }
}

TEST_F(BackupsTest, NotesSaveKeepsTheNotesItReplacesAsUtf8) {
    const QString first = QStringLiteral("War on friday, é and €\r\nbring potions");
    StoreResult r = store_.SaveNotes(first);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.backup.state, BackupOutcome::State::NotNeeded);  // there were none before
    r = store_.SaveNotes(first);
    EXPECT_EQ(r.backup.state, BackupOutcome::State::NotNeeded);  // nothing changed
    r = store_.SaveNotes("peace");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.backup.state, BackupOutcome::State::Kept);
    EXPECT_EQ(QFileInfo(r.backup.path).fileName(), "Notes-20261214-093012-v1.txt");
    EXPECT_EQ(ReadBytes(r.backup.path), first.toUtf8());
    EXPECT_EQ(store_.ReadSetting("Notes", "Text"), "peace");
}

// After the clock was set back, the version just kept sorts as the oldest by its name; it is
// kept all the same, and the oldest other one goes instead.
TEST_F(BackupsTest, AVersionJustKeptStaysWhateverTheClockSaid) {
    for (int i = 0; i < Backups::kKept; ++i)
        ASSERT_EQ(store_.backups().Keep("Members", ".dat", "v").state, BackupOutcome::State::Kept);
    store_.SetClock([] { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)); });
    const BackupOutcome kept = store_.backups().Keep("Members", ".dat", "after the clock went back");
    ASSERT_EQ(kept.state, BackupOutcome::State::Kept);
    EXPECT_EQ(ReadBytes(kept.path), "after the clock went back");
    EXPECT_EQ(backupNames().size(), Backups::kKept);
    EXPECT_FALSE(backupNames().contains("Members-20261214-093012-v1.dat"));  // the oldest before it
}

// The order is the order they were kept in, whatever the clock said: after it was set back or
// changed its zone, and for versions named before the count existed (older than any counted).
TEST_F(BackupsTest, VersionsAreListedInTheOrderTheyWereKept) {
    ASSERT_TRUE(QDir().mkpath(backupsFolder()));
    ASSERT_TRUE(WriteBytes(backupsFolder() + "/Members-20300101-000000.dat", "from a clock ahead"));
    ASSERT_TRUE(WriteBytes(backupsFolder() + "/Members-20300101-000000-2.dat", "same second, later"));
    const QDateTime times[] = {QDateTime(QDate(2026, 12, 14), QTime(10, 0)),
                               QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                               QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    for (int i = 0; i < 3; ++i) {
        store_.SetClock([t = times[i]] { return t; });
        ASSERT_EQ(store_.backups().Keep("Members", ".dat", QByteArray::number(i)).state,
                  BackupOutcome::State::Kept);
    }
    QStringList order;
    QList<int> sequences;
    for (const BackupVersion& v : store_.backups().List("Members", ".dat")) {
        order.append(QString::fromLatin1(ReadBytes(v.path)));
        sequences.append(v.sequence);
    }
    EXPECT_EQ(order, QStringList({"2", "1", "0", "same second, later", "from a clock ahead"}));
    EXPECT_EQ(sequences, QList<int>({2, 1, 1, 2, 1}));
}

// The version a save keeps costs no second read where it can be a second name of the replaced
// file; a save that rewrites the file where it stands must keep a copy instead, or the version
// would change with it.
TEST_F(BackupsTest, AKeptVersionIsTheReplacedFileItselfUnlessTheSaveRewritesInPlace) {
    auto inode = [](const QString& file) {
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_ino;
    };
    ASSERT_TRUE(WriteBytes(path(kMembersFile), "old\r\n"));
    const ino_t old = inode(path(kMembersFile));
    StoreResult r = store_.SaveListFile(kMembersFile, {"new"});
    ASSERT_EQ(r.backup.state, BackupOutcome::State::Kept);
    EXPECT_EQ(inode(r.backup.path), old);
    EXPECT_EQ(ReadBytes(r.backup.path), "old\r\n");
    EXPECT_EQ(ReadBytes(path(kMembersFile)), "new\r\n");

    // The records folder takes no new file, but its backups folder does.
    ASSERT_EQ(::chmod(QFile::encodeName(backupsFolder()).constData(), 0777), 0);
    QFile::setPermissions(path(kMembersFile),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(dir_.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        test::AsUnprivilegedUser nobody;
        r = store_.SaveListFile(kMembersFile, {"newer"});
    }
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(r.inPlace);
    ASSERT_EQ(r.backup.state, BackupOutcome::State::Kept) << r.backup.error.toStdString();
    EXPECT_NE(inode(r.backup.path), inode(path(kMembersFile)));
    EXPECT_EQ(ReadBytes(r.backup.path), "new\r\n");
    EXPECT_EQ(ReadBytes(path(kMembersFile)), "newer\r\n");
}

}  // namespace
}  // namespace vl
