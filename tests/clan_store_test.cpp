/*
 * Runs a ClanStore against a temporary folder and compares what it reports with the bytes that end
 * up on disk. List files go in and out as lines of text, settings by section and key through an
 * ini file in a subfolder. Each call reports through ok and error, so the failure tests check both
 * and, where a save was tried, that the old content is still there. To provoke failures some tests
 * take permissions away or cap the file size, and make the store call inside a small block so that
 * the checks run under normal conditions again.
 */
#include "app/clan_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "fs_helpers.h"

namespace vl {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// GoogleTest builds a new fixture for each test, so no test sees the files or settings of another.
class ClanStoreTest : public ::testing::Test {
protected:
    // Must stay declared before store_: members are initialised in this order and store_ takes
    // both its paths from here.
    QTemporaryDir dir_;
    // No test makes the settings folder itself, so writing a setting has to work from an empty
    // folder.
    ClanStore store_{dir_.path(), dir_.filePath("settings/Quelbax.ini")};

    QString path(const QString& name) const { return dir_.filePath(name); }
};

TEST_F(ClanStoreTest, FirstRunReadsEveryEntryAsEmpty) {
    const std::pair<const char*, const char*> entries[] = {
        {"General", "Clan Name"}, {"General", "Clan Tag"}, {"Members", "1"}, {"Members", "2"},
        {"Members", "3"},         {"Members", "4"},        {"Members", "5"}, {"Notes", "Text"},
    };
    for (const auto& [section, key] : entries) {
        EXPECT_EQ(store_.ReadSetting(section, key), QString()) << section << "/" << key;
    }
    // A list file that does not exist is a normal first run: ok with no lines, not an error.
    const ListLoadResult members = store_.LoadListFile(kMembersFile);
    EXPECT_TRUE(members.ok);
    EXPECT_TRUE(members.lines.isEmpty());
}

TEST_F(ClanStoreTest, SettingsComeBackExactlyAsWritten) {
    // Values the INI format of QSettings would change if written raw: a comma makes a list, a
    // leading @ marks an encoded type, a semicolon starts a comment.
    const QString values[] = {
        "",
        "Kestrune Raiders",
        "line one\r\nline two\r\n\r\nlast",
        "a, b, c",
        "@starts with at",
        "quotes \" and ; semicolons = equals",
        "ünïcödé € 中文",
        "[CL]",
        "true",
    };
    // One key takes the values in turn, so each must also fully replace the one before, as when
    // the four-line text gives way to "a, b, c".
    for (const QString& v : values) {
        ASSERT_TRUE(store_.WriteSetting("Notes", "Text", v).ok);
        EXPECT_EQ(store_.ReadSetting("Notes", "Text"), v);
    }
    // Sections and keys are kept apart.
    ASSERT_TRUE(store_.WriteSetting("General", "Clan Name", "Name").ok);
    ASSERT_TRUE(store_.WriteSetting("General", "Clan Tag", "Tag").ok);
    ASSERT_TRUE(store_.WriteSetting("Members", "1", "[L]").ok);
    EXPECT_EQ(store_.ReadSetting("General", "Clan Name"), "Name");
    EXPECT_EQ(store_.ReadSetting("General", "Clan Tag"), "Tag");
    EXPECT_EQ(store_.ReadSetting("Members", "1"), "[L]");
    // The section exists by now but this key was never written, and it still reads as empty.
    EXPECT_EQ(store_.ReadSetting("Members", "2"), "");
}

TEST_F(ClanStoreTest, SavesExactBytesAndLoadsThemBack) {
    // The repeated Rank and Clan Tag parts and the blank after "Rank: " must survive, so the store
    // may not parse or trim a line.
    const QStringList lines = {
        "Name: Aldo | Rank: [CL]",
        "Name: Bea | Rank: ",
        "Name: x | Rank: y | Rank: z | Clan Tag: q | Clan Tag: r",
    };
    ASSERT_TRUE(store_.SaveListFile(kMembersFile, lines).ok);
    // The last line ends in CR LF like the others.
    EXPECT_EQ(ReadBytes(path(kMembersFile)),
              QByteArray("Name: Aldo | Rank: [CL]\r\nName: Bea | Rank: \r\n"
                         "Name: x | Rank: y | Rank: z | Clan Tag: q | Clan Tag: r\r\n"));
    const ListLoadResult back = store_.LoadListFile(kMembersFile);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.lines, lines);
}

TEST_F(ClanStoreTest, EmptyListIsAnEmptyFile) {
    // Old content goes in first, so a save that did nothing for an empty list would show.
    ASSERT_TRUE(WriteBytes(path(kClanWarsFile), "old\r\n"));
    ASSERT_TRUE(store_.SaveListFile(kClanWarsFile, {}).ok);
    EXPECT_TRUE(QFile::exists(path(kClanWarsFile)));
    EXPECT_EQ(QFileInfo(path(kClanWarsFile)).size(), 0);
    const ListLoadResult back = store_.LoadListFile(kClanWarsFile);
    EXPECT_TRUE(back.ok);
    EXPECT_TRUE(back.lines.isEmpty());
}

TEST_F(ClanStoreTest, CodePageRoundTrip) {
    ASSERT_TRUE(store_.SaveListFile(kMembersFile, {u"é€ß"_qs, u"中 and 😀"_qs}).ok);
    // Characters of windows-1252 take one byte each. Others become a decimal reference to the
    // whole code point: 中 is U+4E2D, 20013, and the emoji is U+1F600, 128512, one reference and
    // not one for each surrogate. Loading turns them back.
    EXPECT_EQ(ReadBytes(path(kMembersFile)), QByteArray("\xE9\x80\xDF\r\n&#20013; and &#128512;\r\n"));
    EXPECT_EQ(store_.LoadListFile(kMembersFile).lines, (QStringList{u"é€ß"_qs, u"中 and 😀"_qs}));
}

TEST_F(ClanStoreTest, BytesThatAreNotTextSurviveALoadAndSave) {
    // NUL and the bytes windows-1252 leaves undefined must neither crash nor be lost.
    QByteArray bytes("a\0b\x81\x8D\x8F\x90\x9D\xFF\r\n", 11);
    ASSERT_TRUE(WriteBytes(path(kMembersFile), bytes));
    const ListLoadResult loaded = store_.LoadListFile(kMembersFile);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.lines.size(), 1);
    // The 11 bytes less CR LF leave 9 characters, one for each byte, so the NUL at index 1 does
    // not cut the line short.
    EXPECT_EQ(loaded.lines[0].size(), 9);
    EXPECT_EQ(loaded.lines[0][1], QChar(0));
    EXPECT_EQ(loaded.lines[0][3], QChar(0x81));
    ASSERT_TRUE(store_.SaveListFile(kMembersFile, loaded.lines).ok);
    EXPECT_EQ(ReadBytes(path(kMembersFile)), bytes);
}

TEST_F(ClanStoreTest, HundredMegabyteLineIsOneEntry) {
    QByteArray big(100 * 1024 * 1024, 'x');
    big.append("\r\nshort");
    ASSERT_TRUE(WriteBytes(path(kMembersFile), big));
    const ListLoadResult loaded = store_.LoadListFile(kMembersFile);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.lines.size(), 2);
    EXPECT_EQ(loaded.lines[0].size(), 100 * 1024 * 1024);
    // The last line has no line end after it and still counts.
    EXPECT_EQ(loaded.lines[1], "short");
}

TEST_F(ClanStoreTest, FolderInPlaceOfTheFileFailsWithoutHarm) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(kMembersFile));
    const ListLoadResult loaded = store_.LoadListFile(kMembersFile);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.lines.isEmpty());
    EXPECT_TRUE(loaded.error.contains("folder"));

    const StoreResult saved = store_.SaveListFile(kMembersFile, {"A"});
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.isEmpty());
    // A failed save must not remove or replace what stands in the file's place.
    EXPECT_TRUE(QFileInfo(path(kMembersFile)).isDir());
}

TEST_F(ClanStoreTest, ReadOnlyFolderKeepsTheOldFileAndSaysSo) {
    const QByteArray old = "Name: Old | Rank: [CL]\r\n";
    ASSERT_TRUE(WriteBytes(path(kMembersFile), old));
    // Only the folder loses its write permission, not the file. Others keep read and execute, so
    // that another user can still reach the file and load it.
    QFile::setPermissions(dir_.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    StoreResult saved;
    ListLoadResult loaded;
    {
        // Permission bits do not hold back root, so the calls run as a user they do apply to.
        test::AsUnprivilegedUser nobody;
        saved = store_.SaveListFile(kMembersFile, {"Name: New | Rank: "});
        loaded = store_.LoadListFile(kMembersFile);
    }
    // Without write permission on the folder its owner could not delete the files in it when dir_
    // is cleaned up.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains("cannot be written")) << saved.error.toStdString();
    EXPECT_EQ(ReadBytes(path(kMembersFile)), old);
    EXPECT_TRUE(loaded.ok);  // reading a read-only folder is fine
    EXPECT_EQ(loaded.lines, QStringList{"Name: Old | Rank: [CL]"});
}

TEST_F(ClanStoreTest, WriteFailureHalfwayKeepsTheOldFile) {
    const QByteArray old = "keep me\r\n";
    ASSERT_TRUE(WriteBytes(path(kClanWarsFile), old));
    // Each entry is 36 characters plus CR LF, so the file would need 1,900,000 bytes, far over the
    // limit of 65,536 set below, and the write breaks off partway.
    const QStringList many(50000, "Clan Name: Somebody | Clan Tag: [SB]");
    StoreResult saved;
    {
        test::FileSizeLimit limit(64 * 1024);
        saved = store_.SaveListFile(kClanWarsFile, many);
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains("previous file was kept")) << saved.error.toStdString();
    EXPECT_EQ(ReadBytes(path(kClanWarsFile)), old);
    // No half-written temporary file is left lying beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{kClanWarsFile});
}

TEST_F(ClanStoreTest, UnreadableFileReportsAndReturnsNothing) {
    ASSERT_TRUE(WriteBytes(path(kMembersFile), "A\r\n"));
    QFile::setPermissions(path(kMembersFile), QFileDevice::Permissions());
    ListLoadResult loaded;
    {
        test::AsUnprivilegedUser nobody;
        loaded = store_.LoadListFile(kMembersFile);
    }
    // Unlike a missing file, one that is there but cannot be read is a failure. Taken for an empty
    // list, it could be saved over.
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.lines.isEmpty());
    EXPECT_FALSE(loaded.error.isEmpty());
}

TEST_F(ClanStoreTest, UnwritableSettingsAreReported) {
    ASSERT_TRUE(store_.WriteSetting("General", "Clan Name", "Before").ok);
    const QString settingsDir = dir_.filePath("settings");
    // A temporary folder is open to its owner alone. The execute bit for others lets the
    // unprivileged user pass through to the settings folder.
    QFile::setPermissions(dir_.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    // Folder and file are both closed to writing, so neither changing the file in place nor
    // putting a new one in its place can succeed.
    QFile::setPermissions(settingsDir,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(dir_.filePath("settings/Quelbax.ini"), QFile::ReadOwner | QFile::ReadOther);
    StoreResult saved;
    {
        test::AsUnprivilegedUser nobody;
        saved = store_.WriteSetting("General", "Clan Name", "After");
    }
    QFile::setPermissions(settingsDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.error.contains("cannot be written")) << saved.error.toStdString();
    // Read through the same store_, so a value that failed to reach the disk must not linger in
    // memory either.
    EXPECT_EQ(store_.ReadSetting("General", "Clan Name"), "Before");
}

TEST(ClanStoreProgram, UsesTheProgramFolderAndTheUsersOwnSettings) {
    EXPECT_EQ(ClanStore::ForProgram().folder(), QCoreApplication::applicationDirPath());
    // Worked out without opening it, and the very file Qt's own user settings would use.
    EXPECT_EQ(ClanStore::ForProgram().settingsFile(),
              QSettings(QSettings::NativeFormat, QSettings::UserScope, "Quelbax").fileName());
}

}  // namespace
}  // namespace vl
