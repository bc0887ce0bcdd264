// The store under the faults a clan's only copy of its records must survive: a full disk, files
// that are not files, a damaged settings file, other writers, and a save killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include "app/clan_store.h"
#include "fs_helpers.h"

namespace vl {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Pads the number to five places, so lines with the same tag have equal length up to member 99999.
// Roster(1) gives one line in which four spaces and a 0 follow "Member ". With the default tag a
// line is 31 characters, or 33 bytes once its CR LF is added.
QStringList Roster(int members, const QString& tag = "[CL]") {
    QStringList lines;
    for (int i = 0; i < members; ++i) lines.append(QString("Name: Member %1 | Rank: %2").arg(i, 5).arg(tag));
    return lines;
}

// The bytes expected on disk for a list: CR LF after each line, the last one included. An empty
// list gives an empty file, not a lone CR LF.
QByteArray Bytes(const QStringList& lines) {
    return (lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n")).toLatin1();
}

// Nothing but the file itself: no temporary file is left lying beside it.
QStringList FilesIn(const QString& folder) {
    // Hidden files must be listed, because the temporary files of a save have names that begin
    // with a dot. The .filler file is left out; the tests delete that one themselves.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(".filler");
    return names;
}

// How a nearly full disk is made: a small tmpfs where the test may mount one, and always a
// limit on the size of any file this process writes, which fails writes the same way.
enum class FullDiskKind { SmallDisk, FileSizeLimit };

// Runs every test once for each way of running out of room. The store works in disk_'s folder both
// times; only the way the room is limited differs.
class NearlyFullDisk : public ::testing::TestWithParam<FullDiskKind> {
protected:
    void SetUp() override {
        // Only the variant that needs the mount is skipped; the file size limit works without it.
        if (GetParam() == FullDiskKind::SmallDisk && !disk_.ok())
            GTEST_SKIP() << "tmpfs cannot be mounted here";
    }

    // Runs `save` with only about `freeBytes` left for files.
    template <class F>
    auto withLittleRoom(qint64 freeBytes, F save) {
        // The small disk stays nearly full after this returns, until the caller removes .filler.
        // The size limit below ends with its scope, once the save has returned its result.
        if (GetParam() == FullDiskKind::SmallDisk) {
            disk_.leaveFree(freeBytes);
            return save();
        }
        test::FileSizeLimit limit(freeBytes);
        return save();
    }
    // The words the message must use for the cause.
    QString cause() const {
        // The two faults reach the store as different errors, so the message has to name the one
        // that really happened.
        return GetParam() == FullDiskKind::SmallDisk ? "the disk is full" : "larger than this system allows";
    }

    // Must stay above store_, whose initializer asks disk_ for its paths; members are initialized
    // in the order they are declared.
    test::SmallDisk disk_{256};
    ClanStore store_{disk_.path(), disk_.filePath("Quelbax.conf")};
};

TEST_P(NearlyFullDisk, ListFilesAreNeverCutShort) {
    struct Case {
        const char* name;
        int oldMembers;
        int newMembers;
        qint64 freeBytes;
    };
    // A few KB free and a roster of a few KB (cut at 4096 bytes once), and a roster far larger
    // than the room left.
    const Case cases[] = {
        {"small roster, a few KB free", 20, 200, 4096},
        {"large roster on a full disk", 200, 20000, 8192},
        {"new file on a full disk", 0, 300, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = disk_.filePath(kMembersFile);
        QFile::remove(file);
        const QByteArray old = Bytes(Roster(c.oldMembers));
        // With no old members the file does not exist at all, which is not the same as an empty
        // one: the failed save must then leave no file behind.
        if (c.oldMembers) {
            ASSERT_TRUE(WriteBytes(file, old));
        }
        // At 33 bytes a line no new roster fits: 200 members need 6600 bytes and 300 need 9900
        // with 4096 free, and 20000 need 660000 with 8192 free. The old file was written before
        // the room was taken away.
        const StoreResult saved = withLittleRoom(
            c.freeBytes, [&] { return store_.SaveListFile(kMembersFile, Roster(c.newMembers)); });
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.error.contains(cause())) << saved.error.toStdString();
        if (c.oldMembers) {
            EXPECT_EQ(ReadBytes(file), old);
            EXPECT_TRUE(saved.error.contains("previous file was kept")) << saved.error.toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(file));
        }
        // A failed save has to clean up its temporary file too, so the folder holds the old list
        // file or nothing.
        EXPECT_EQ(FilesIn(disk_.path()), c.oldMembers ? QStringList{kMembersFile} : QStringList{});
        // Gives the room back for the next case. Under the size limit there may be no such file,
        // and the failed removal does no harm.
        QFile::remove(disk_.filePath(".filler"));
    }
}

TEST_P(NearlyFullDisk, SettingsAreNeverCutShort) {
    ASSERT_TRUE(store_.WriteSetting("Notes", "Text", "old notes").ok);
    ASSERT_TRUE(store_.WriteSetting("General", "Clan Name", "Iron Wolves").ok);
    const QByteArray old = ReadBytes(disk_.filePath("Quelbax.conf"));
    // 30 characters repeated 300 times make 9000, more than twice the room given below.
    const QString notes = QString("war on friday, bring potions\r\n").repeated(300);
    const StoreResult saved =
        withLittleRoom(4096, [&] { return store_.WriteSetting("Notes", "Text", notes); });
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.isEmpty());
    EXPECT_EQ(ReadBytes(disk_.filePath("Quelbax.conf")), old);
    // Reading through the same store also shows that it does not hand out the value whose save
    // failed.
    EXPECT_EQ(store_.ReadSetting("Notes", "Text"), "old notes");
    EXPECT_EQ(store_.ReadSetting("General", "Clan Name"), "Iron Wolves");
    QFile::remove(disk_.filePath(".filler"));
    // With room again, the same save goes through.
    EXPECT_TRUE(store_.WriteSetting("Notes", "Text", notes).ok);
    EXPECT_EQ(store_.ReadSetting("Notes", "Text"), notes);
}

// The last argument names the variants, so a failure reads as
// Store/NearlyFullDisk.SettingsAreNeverCutShort/SmallDisk and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Store, NearlyFullDisk,
                         ::testing::Values(FullDiskKind::SmallDisk, FullDiskKind::FileSizeLimit),
                         [](const auto& paramInfo) {
                             return paramInfo.param == FullDiskKind::SmallDisk ? "SmallDisk"
                                                                               : "FileSizeLimit";
                         });

// Gives each test a fresh folder of its own, with the settings file inside it, so that list files,
// settings, copies and the lock can all be checked in one place.
class StoreFaults : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    ClanStore store_{dir_.path(), dir_.filePath("Quelbax.conf")};

    QString path(const QString& name) const { return dir_.filePath(name); }
};

TEST_F(StoreFaults, OnlyRegularFilesAreReadOrReplaced) {
    const QByteArray fifo = QFile::encodeName(path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    // Making a device node needs privileges. Where it fails, the device case is left out and the
    // others still run.
    const bool haveDevice =
        ::mknod(QFile::encodeName(path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_TRUE(WriteBytes(path("real.dat"), "A\r\nB\r\n"));

    struct Case {
        const char* name;
        const char* linkTo;  // null: a named pipe stands there itself
        bool regular;
    };
    const Case cases[] = {
        {"named pipe", nullptr, false},  // would block the open for good
        {"link to a named pipe", "pipe", false},
        {"link to a device", "null", false},  // would never end, or be replaced by a file
        {"link to nothing", "missing", false},
        {"link to a regular file", "real.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.linkTo && QString(c.linkTo) == "null" && !haveDevice) continue;
        // Removes the link or pipe of the case before, never what a link points to, so the pipe,
        // the device and real.dat stay for the checks to come.
        QFile::remove(path(kMembersFile));
        if (c.linkTo) {
            ASSERT_TRUE(QFile::link(path(c.linkTo), path(kMembersFile)));
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path(kMembersFile)).constData(), 0644), 0);
        }
        // Loading comes before saving, so the regular file still holds A and B when it is read and
        // C only afterwards.
        const ListLoadResult loaded = store_.LoadListFile(kMembersFile);
        const StoreResult saved = store_.SaveListFile(kMembersFile, {"C"});
        EXPECT_EQ(loaded.ok, c.regular);
        EXPECT_EQ(saved.ok, c.regular) << saved.error.toStdString();
        struct stat st;
        // lstat looks at the link itself where stat would follow it, so this tells whether the
        // save put a plain file in the link's place.
        ASSERT_EQ(::lstat(QFile::encodeName(path(kMembersFile)).constData(), &st), 0);
        if (c.regular) {
            EXPECT_EQ(loaded.lines, (QStringList{"A", "B"}));
            EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link stays; the file it points to is replaced
            EXPECT_EQ(ReadBytes(path("real.dat")), "C\r\n");
            continue;
        }
        EXPECT_TRUE(loaded.notAFile);
        // A dangling link gets its own wording, because its target is missing rather than of the
        // wrong kind.
        EXPECT_TRUE(loaded.error.contains(c.linkTo && QString(c.linkTo) == "missing" ? "does not exist"
                                                                                     : "not a regular file"))
            << loaded.error.toStdString();
        EXPECT_TRUE(saved.error.contains("was not replaced") || saved.error.contains("nothing was written"))
            << saved.error.toStdString();
        // What stood there before still stands there: the pipe in the first case, a link in the
        // others.
        EXPECT_EQ(S_ISLNK(st.st_mode), c.linkTo != nullptr);
    }
    struct stat st;
    // stat at the end shows that the targets behind the links also kept their kind through all the
    // refused saves.
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (haveDevice) {
        ASSERT_EQ(::stat(QFile::encodeName(path("null")).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST_F(StoreFaults, SettingsFileThatIsNotAFileIsNeverOpened) {
    // Opening a pipe that nobody writes to would block, so a store that opened this one for
    // reading would hang here instead of reporting an error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Quelbax.conf")).constData(), 0644), 0);
    const SettingsSnapshot read = store_.ReadSettings();
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.error.contains("not a regular file")) << read.error.toStdString();
    const StoreResult saved = store_.WriteSetting("Notes", "Text", "x");
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains("not replaced")) << saved.error.toStdString();
}

TEST_F(StoreFaults, DamagedSettingsAreCopiedBeforeTheyAreRewritten) {
    // Qt cannot parse the first line, and drops the hand-typed one when it rewrites the file.
    const QByteArray damaged = "[Notes\n[Notes]\nText=kept\nhand typed line\n[General]\nClan%20Name=Wolves\n";
    ASSERT_TRUE(WriteBytes(path("Quelbax.conf"), damaged));
    const SettingsSnapshot read = store_.ReadSettings();
    EXPECT_TRUE(read.ok);
    // Readable and damaged at once: the values Qt understood can be used, while the flag warns
    // that a rewrite would lose something.
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.value("Notes", "Text"), "kept");

    const DamagedCopy copy = store_.KeepDamagedSettingsCopy();
    ASSERT_TRUE(copy.ok) << copy.error.toStdString();
    EXPECT_EQ(QFileInfo(copy.path).dir(), QDir(dir_.path()));
    EXPECT_EQ(ReadBytes(copy.path), damaged);
    // The settings file has not changed since the first call, so the second answers with the copy
    // already made.
    EXPECT_EQ(store_.KeepDamagedSettingsCopy().path, copy.path);  // one copy per content

    const StoreResult saved = store_.WriteSetting("General", "Clan Tag", "[W]");
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(store_.ReadSetting("General", "Clan Tag"), "[W]");
    EXPECT_EQ(store_.ReadSetting("Notes", "Text"), "kept");
    // The write left a file that Qt parses whole, so the flag goes away, while the copy still has
    // the damaged bytes.
    EXPECT_FALSE(store_.ReadSettings().damaged);
    EXPECT_EQ(ReadBytes(copy.path), damaged);
    // The write met content that was already kept aside, and so added no second copy.
    EXPECT_EQ(QDir(dir_.path()).entryList({"Quelbax.conf.damaged*"}).size(), 1);
}

// Damage Qt reads without reporting a format error: what its rewrite would drop is kept aside
// first, and a file it rewrites whole gets no copy.
TEST_F(StoreFaults, SettingsARewriteWouldDropAreCopiedFirst) {
    struct Case {
        const char* name;
        // A QByteArray and not a C string, because some cases hold NUL bytes, at which a C string
        // would end.
        QByteArray bytes;
        // Whether Qt's rewrite would lose part of the file. It decides both the expected damaged
        // flag and the number of copies, one or none.
        bool dropped;
    };
    const Case cases[] = {
        {"NUL bytes", QByteArray(64, '\0'), true},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x01garbage"), true},
        {"a line without =", "[Notes]\nText=kept\nhand typed line\n", true},
        {"NULs before a header", QByteArray("[Notes]\nText=kept\n\0\0[Members]\n1=[A]\n", 26), true},
        {"an unknown variant", "[Notes]\nText=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3Foo)\n", true},
        {"a key given twice", "[General]\nClan%20Tag=[A]\nClan%20Tag=[B]\n", true},
        {"a comment", "; written by hand\n[General]\nClan%20Tag=[A]\n", true},
        {"invalid UTF-8", "[General]\nClan%20Name=Jos\xe9\n", true},
        {"as Qt writes it", "[General]\nClan%20Name=Wolves\n\n[Notes]\nText=a\\r\\nb\n", false},
        {"typed with spaces and CR LF", "[General]\r\nClan%20Tag = [W]\r\n\r\n", false},
        {"a comma in the notes", "[Notes]\nText=line one, line two\n", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern also matches the copies made for the case before, so the count below belongs
        // to this case alone.
        for (const QString& name : QDir(dir_.path()).entryList({"Quelbax.conf*"})) QFile::remove(path(name));
        ASSERT_TRUE(WriteBytes(path("Quelbax.conf"), c.bytes));
        EXPECT_EQ(store_.ReadSettings().damaged, c.dropped);
        // Nobody asks for a copy here: the save itself has to notice what it would drop and keep
        // the old bytes before it writes.
        const StoreResult saved = store_.WriteSetting("General", "Clan Name", "Wolves");
        EXPECT_TRUE(saved.ok) << saved.error.toStdString();
        const QStringList copies = QDir(dir_.path()).entryList({"Quelbax.conf.damaged*"});
        ASSERT_EQ(copies.size(), c.dropped ? 1 : 0);
        if (c.dropped) {
            EXPECT_EQ(ReadBytes(path(copies[0])), c.bytes);
        }
        EXPECT_EQ(store_.ReadSetting("General", "Clan Name"), "Wolves");
        EXPECT_FALSE(store_.ReadSettings().damaged);
    }
}

TEST_F(StoreFaults, ReadOnlyFileInAWritableFolderIsNamed) {
    ASSERT_TRUE(WriteBytes(path(kMembersFile), "old\r\n"));
    // The temporary folder is open to its owner only. With 0777 the other user could replace the
    // file by a rename, so a refusal can only come from the file's own read-only mode.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0777), 0);
    QFile::setPermissions(path(kMembersFile), QFile::ReadOwner | QFile::ReadOther);
    StoreResult saved;
    {
        // Root is not held back by permission bits, so the save runs as another user. The braces
        // end that before the file is read back.
        test::AsUnprivilegedUser nobody;
        saved = store_.SaveListFile(kMembersFile, {"new"});
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.startsWith(QDir::toNativeSeparators(path(kMembersFile)) + " cannot be written"))
        << saved.error.toStdString();
    // The folder is writable here, and a message that blamed it would send the user to the wrong
    // place.
    EXPECT_FALSE(saved.error.contains("folder")) << saved.error.toStdString();
    EXPECT_EQ(ReadBytes(path(kMembersFile)), "old\r\n");
}

TEST_F(StoreFaults, WritableFileInAReadOnlyFolderIsRewrittenInPlace) {
    ASSERT_TRUE(WriteBytes(path(kMembersFile), "a much longer old roster line\r\n"));
    QFile::setPermissions(path(kMembersFile),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    // Without write permission on the folder no temporary file can be made or renamed there, which
    // leaves rewriting the file itself as the only way.
    QFile::setPermissions(dir_.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    StoreResult shorter, longer;
    {
        test::AsUnprivilegedUser nobody;
        // The first save shrinks the file, from 31 bytes to 7, and the second makes it far longer
        // than it ever was. The bytes are compared after the second.
        shorter = store_.SaveListFile(kMembersFile, {"short"});
        longer = store_.SaveListFile(kMembersFile, Roster(100));
    }
    // The folder must be writable again, or the temporary directory could not be removed at the
    // end by an ordinary user.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(shorter.ok) << shorter.error.toStdString();
    EXPECT_TRUE(shorter.inPlace);
    EXPECT_TRUE(longer.ok) << longer.error.toStdString();
    EXPECT_EQ(ReadBytes(path(kMembersFile)), Bytes(Roster(100)));
    EXPECT_EQ(FilesIn(dir_.path()), QStringList{kMembersFile});
}

TEST_F(StoreFaults, InPlaceRewriteOnAFullDiskLeavesTheOldBytes) {
    test::SmallDisk disk(256);
    if (!disk.ok()) GTEST_SKIP() << "tmpfs cannot be mounted here";
    ClanStore store(disk.path(), disk.filePath("Quelbax.conf"));
    const QByteArray old = Bytes(Roster(10));
    ASSERT_TRUE(WriteBytes(disk.filePath(kMembersFile), old));
    QFile::setPermissions(disk.filePath(kMembersFile),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    // Leaves 4096 bytes for a roster of 2000 lines, which needs 66000.
    disk.leaveFree(4096);
    // A read-only folder rules out a temporary file and a rename, so the save has to work on the
    // only copy of the old bytes. They must still be there when the room runs out.
    ASSERT_EQ(::chmod(QFile::encodeName(disk.path()).constData(), 0555), 0);
    StoreResult saved;
    {
        test::AsUnprivilegedUser nobody;
        saved = store.SaveListFile(kMembersFile, Roster(2000));
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains("the disk is full")) << saved.error.toStdString();
    EXPECT_EQ(ReadBytes(disk.filePath(kMembersFile)), old);
}

TEST_F(StoreFaults, StampShowsEveryChangeOnDisk) {
    ASSERT_TRUE(store_.SaveListFile(kMembersFile, {"A", "B"}).ok);
    // The stamp comes from this second save, the one whose file is now on disk. Stamping the file
    // and loading it must both agree with it.
    const FileStamp saved = store_.SaveListFile(kMembersFile, {"A", "B"}).stamp;
    EXPECT_TRUE(store_.StampListFile(kMembersFile).sameVersionAs(saved));
    EXPECT_TRUE(store_.LoadListFile(kMembersFile).stamp.sameVersionAs(saved));

    // The same size, the same time: only the hash tells this one.
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(path(kMembersFile)).constData(), &before), 0);
    {
        // ReadWrite does not truncate, so X replaces the A and the size stays the same. The block
        // closes the file before the times are put back; a write flushed later would change them
        // again.
        QFile f(path(kMembersFile));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("X");
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(kMembersFile)).constData(), times, 0), 0);
    EXPECT_FALSE(store_.StampListFile(kMembersFile).sameVersionAs(saved));

    QFile::remove(path(kMembersFile));
    EXPECT_FALSE(store_.StampListFile(kMembersFile).exists);
}

TEST_F(StoreFaults, ASaveGivenTheLoadedVersionReplacesNothingElse) {
    struct Case {
        const char* name;
        // What another program does to the file between the load and the save.
        std::function<void(const QString& file)> meanwhile;
        bool changed;
    };
    const Case cases[] = {
        {"nobody touched it", [](const QString&) {}, false},
        {"rewritten to the same size and time",
         [](const QString& file) {
             // Ann and Zed give lines of equal length, 23 bytes each, and the old times are
             // restored, so neither size nor time gives the change away.
             struct stat before;
             ::stat(QFile::encodeName(file).constData(), &before);
             WriteBytes(file, "Name: Zed | Rank: [K]\r\n");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
         },
         true},
        {"replaced by another file", [](const QString& file) { WriteBytes(file, "other\r\n"); }, true},
        {"removed", [](const QString& file) { QFile::remove(file); }, true},
    };
    for (const Case& c : cases) {
        const QByteArray loaded = "Name: Ann | Rank: [K]\r\n";
        ASSERT_TRUE(WriteBytes(path(kMembersFile), loaded));
        const FileStamp stamp = store_.LoadListEntries(kMembersFile).stamp;
        c.meanwhile(path(kMembersFile));
        // Taken after the interference: a refused save has to leave exactly these bytes. They are
        // empty in the case where the file was removed.
        const QByteArray onDisk = ReadBytes(path(kMembersFile));
        const StoreResult saved =
            store_.SaveListEntries(kMembersFile, EntryList({"Name: Bob | Rank: [K]"}), stamp);
        EXPECT_EQ(saved.ok, !c.changed) << c.name;
        EXPECT_EQ(saved.changedOnDisk, c.changed) << c.name;
        EXPECT_EQ(ReadBytes(path(kMembersFile)), c.changed ? onDisk : "Name: Bob | Rank: [K]\r\n") << c.name;
        // For a removed file the folder must stay empty, because a refused save may not bring the
        // file back.
        EXPECT_EQ(FilesIn(dir_.path()),
                  c.changed && onDisk.isEmpty() ? QStringList() : QStringList{kMembersFile})
            << c.name;
        if (!c.changed) {
            // The stamp returned by a save describes the new file, so it can serve as the loaded
            // version for the next save.
            EXPECT_TRUE(store_.StampListFile(kMembersFile).sameVersionAs(saved.stamp)) << c.name;
        }
    }
    // A file that was missing when loaded may be made, unless someone made it meanwhile.
    QFile::remove(path(kClanWarsFile));
    const FileStamp none = store_.LoadListEntries(kClanWarsFile).stamp;
    ASSERT_FALSE(none.exists);
    EXPECT_TRUE(store_.SaveListEntries(kClanWarsFile, EntryList({"Clan Name: A | Clan Tag: [A]"}), none).ok);
    // The same stamp says that no file exists, but the save just above made one, so this time it
    // is refused.
    EXPECT_TRUE(store_.SaveListEntries(kClanWarsFile, EntryList({"Clan Name: B | Clan Tag: [B]"}), none)
                    .changedOnDisk);
}

TEST_F(StoreFaults, ASecondCopyFindsTheFolderInUse) {
    // The lock lives as long as this object, so it must stay in scope while the second attempt is
    // made.
    const FolderLock first = store_.LockFolder();
    ASSERT_TRUE(first.lock);
    EXPECT_FALSE(first.heldByOther);
    const FolderLock second = store_.LockFolder();
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.heldByOther);
    // Both attempts come from this process, so the holder named is the test itself. Sharing a
    // process does not let the second one in.
    EXPECT_EQ(second.otherPid, QCoreApplication::applicationPid());
}

// Whatever stands where the lock belongs is never opened: a named pipe or a device would block
// the start for good.
TEST_F(StoreFaults, SomethingOtherThanAFileWhereTheLockBelongsIsLeftAlone) {
    const QString lock = path("Vorlund.lock");
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"named pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"link to a device", [&] { return QFile::link("/dev/zero", lock); }},
        {"folder", [&] { return QDir(dir_.path()).mkdir("Vorlund.lock"); }},
        {"dangling link", [&] { return QFile::link(path("nowhere"), lock); }},
    };
    for (const auto& [name, make] : cases) {
        // Each maker fails if something already stands at the path, so the removal at the end of
        // the loop is asserted as well.
        ASSERT_TRUE(make()) << name;
        const FolderLock got = store_.LockFolder();
        EXPECT_TRUE(got.inTheWay) << name;
        EXPECT_FALSE(got.lock) << name;
        EXPECT_FALSE(got.heldByOther) << name;
        // QFile::remove takes the pipe and the links without touching their targets; the folder
        // needs the second call.
        ASSERT_TRUE(QFile::remove(lock) || QDir(lock).removeRecursively()) << name;
    }
    // Nothing is remembered from the refusals: once the place is clear, the same store gets its
    // lock.
    EXPECT_TRUE(store_.LockFolder().lock);
}

// A save killed before its rename leaves its temporary file; the copy that holds the folder
// takes away those of its own saves once it holds it, and nothing else.
TEST_F(StoreFaults, TemporariesOfKilledSavesGoOnceTheFolderIsHeld) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("backups"));
    // Names the sweep must take: a leading dot, the name of a file the store writes, another dot
    // and six characters. Backups may carry a version or a number after the time.
    const QStringList ours = {".Members.dat.a1B2c3",
                              ".ClanWars.dat.XXXXXX",
                              ".Vorlund.recovery.Zx81ab",
                              "backups/.Members-20261214-093012.dat.Qw3rty",
                              "backups/.Members-20261214-093012-v17.dat.Qw3rty",
                              "backups/.Notes-20261214-093012-2.txt.abcdef"};
    // Near misses, each wrong in one respect: a suffix of eight characters, no suffix, no leading
    // dot, an unknown name or an incomplete time. The last two are real files without any suffix.
    const QStringList others = {".Members.dat.toolong7",
                                ".Members.dat",
                                "Members.dat.a1B2c3",
                                ".other.a1B2c3",
                                "backups/.Members-2026.dat.a1B2c3",
                                "Vorlund.recovery",
                                "backups/Members-20261214-093012.dat"};
    for (const QString& name : ours + others) ASSERT_TRUE(WriteBytes(path(name), "x")) << name.toStdString();

    // Held in an optional so that the lock can be let go at a chosen moment, by the reset below.
    std::optional<FolderLock> first = ClanStore(dir_.path()).LockFolder();
    ASSERT_TRUE(first->lock);
    // Those of the copy that holds the folder may be its saves under way.
    const QStringList left = {".Members.dat.a1B2c3"};
    // Written while the first copy holds the folder, as a save under way would do. The second
    // attempt gets no lock and so must not sweep.
    ASSERT_TRUE(WriteBytes(path(left[0]), "x"));
    EXPECT_TRUE(store_.LockFolder().heldByOther);
    EXPECT_TRUE(QFile::exists(path(left[0])));
    first.reset();

    // Written anew, because the first lock may already have swept the earlier ones.
    for (const QString& name : ours) ASSERT_TRUE(WriteBytes(path(name), "x")) << name.toStdString();
    ASSERT_TRUE(store_.LockFolder().lock);
    for (const QString& name : ours) EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString& name : others) EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
}

// A hand-typed value with commas in it reads as the text it holds, not as nothing.
TEST_F(StoreFaults, AValueWithCommasReadsAsItsText) {
    // QSettings reads an unquoted comma as a separator and gives back a list of two strings, which
    // as a single string would be empty.
    ASSERT_TRUE(WriteBytes(path("Quelbax.conf"), "[Notes]\nText=line one, line two\n"));
    EXPECT_EQ(store_.ReadSetting("Notes", "Text"), "line one, line two");
}

// A copy kept of the notes or of a damaged settings file is no more readable than the file.
TEST_F(StoreFaults, CopiesAreNoMoreReadableThanWhatTheyCopy) {
    const QString settings = path("Quelbax.conf");
    ASSERT_TRUE(store_.WriteSetting("Notes", "Text", "private").ok);
    // The mode is set on the settings file, where the notes are stored; the backup that SaveNotes
    // makes of the old text has to take it over.
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0600), 0);
    const StoreResult notes = store_.SaveNotes("changed");
    ASSERT_EQ(notes.backup.state, BackupOutcome::State::Kept);
    EXPECT_EQ(ModeOfFile(notes.backup.path), 0600);

    ASSERT_TRUE(WriteBytes(settings, "[Notes\n[Notes]\nText=kept\n"));
    // A different mode from the one above, so a copy that always got 0600 would not pass.
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0640), 0);
    const DamagedCopy copy = store_.KeepDamagedSettingsCopy();
    ASSERT_TRUE(copy.ok);
    ASSERT_FALSE(copy.path.isEmpty());
    EXPECT_EQ(ModeOfFile(copy.path), 0640);
}

// A save killed at a random moment, again and again: each time the file on disk is byte for
// byte the old roster or the new one, never a mix and never a stub.
TEST_F(StoreFaults, KilledSavesLeaveTheOldOrTheNewFile) {
    // Old and new differ in length and in the tag on every line, 3400000 bytes against 4100000, so
    // a file that is cut short or mixed equals neither.
    const QStringList oldRoster = Roster(100000, "[OLD]");
    const QStringList newRoster = Roster(120000, "[NEW]");
    const QByteArray oldBytes = Bytes(oldRoster);
    const QByteArray newBytes = Bytes(newRoster);
    ASSERT_TRUE(store_.SaveListFile(kMembersFile, oldRoster).ok);

    // Saves in a forked child, so that the kill hits the save and not the test. _exit ends the
    // child on the spot, before it could run on into the rest of the test. The parent gets the
    // process id and has to wait for it.
    auto startSave = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            const bool ok = store_.SaveListFile(kMembersFile, newRoster).ok;
            ::_exit(ok ? 0 : 1);
        }
        return child;
    };
    // How long a whole save takes here sets the range of the kill moments: the slowest of three,
    // so that a busy machine still sees kills inside a save.
    qint64 fullSaveUs = 1000;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        ::waitpid(startSave(), &status, 0);
        // In microseconds and never below the starting value of 1000, so the sleeps further down
        // always have a range to spread over.
        fullSaveUs = std::max(fullSaveUs, timer.nsecsElapsed() / 1000);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(ReadBytes(path(kMembersFile)), newBytes);
    }

    // The moments spread over the whole save and a little beyond, each shaken a little.
    std::mt19937 random(20261214);
    // The steps between runs are 1/25 of a save and the jitter is at most 1/30. For a save of
    // 50000 microseconds, run 0 waits 0 to 1666, run 1 waits 2000 to 3666, and run 29 waits 58000
    // to 59666, past the end of the save.
    std::uniform_int_distribution<qint64> jitter(0, fullSaveUs / 30);
    int sawOld = 0, sawNew = 0, status = 0;
    for (int run = 0; run < 30; ++run) {
        // The run before may have left the new roster, so each run puts the old one back first.
        ASSERT_TRUE(WriteBytes(path(kMembersFile), oldBytes));
        // A child that finishes before the kill stays a zombie until waitpid, so its process id
        // cannot pass to another process and the late signal does nothing.
        const pid_t child = startSave();
        ::usleep(useconds_t(fullSaveUs * run / 25 + jitter(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const QByteArray now = ReadBytes(path(kMembersFile));
        ASSERT_TRUE(now == oldBytes || now == newBytes)
            << "run " << run << ": " << now.size() << " bytes, neither the old nor the new file";
        (now == oldBytes ? sawOld : sawNew)++;
        // Leftover temporaries are expected after a kill and are not a failure here. They are
        // removed so that large files do not pile up over 30 runs.
        for (const QString& name : FilesIn(dir_.path())) {
            if (name != kMembersFile) QFile::remove(path(name));  // a killed save's temporary file
        }
    }
    // Kills must have landed inside a save, or the run proved nothing.
    EXPECT_GT(sawOld, 0) << sawOld << " old, " << sawNew << " new";
    // Only the old count is required to be above zero; both are printed to show how the kills were
    // spread.
    std::printf("killed saves: %d left the old file, %d the new one\n", sawOld, sawNew);
}

}  // namespace
}  // namespace vl
