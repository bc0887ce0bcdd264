/*
 * Runs ClanDatabase on real SQLite files in temporary folders and checks both what open() reports
 * and what it leaves on disk. The first test makes a database, closes it and opens it again to see
 * that a stored row survives. The others start from a file or path that is not a usable database
 * and check which of two things happens: the file is renamed and replaced, or open() fails and the
 * bytes stay as they were. Expected file contents are compared as raw bytes.
 */
#include "app/clan_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "fs_helpers.h"

namespace vl {
namespace {

using test::ReadBytes;
using test::WriteBytes;

QStringList Tables(const QSqlDatabase& db) {
    QStringList names = db.tables();
    names.sort();
    return names;
}

QString Pragma(const QSqlDatabase& db, const QString& name) {
    QSqlQuery q(db);
    return q.exec("PRAGMA " + name) && q.next() ? q.value(0).toString() : QString();
}

TEST(ClanDatabase, MadeWhenMissingAndOpenedAgainAsItIs) {
    QTemporaryDir dir;
    {
        // The inner block ends this object and its query before the same folder is opened a second
        // time below.
        ClanDatabase db(dir.path());
        const ClanDatabase::Opened opened = db.open();
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        EXPECT_TRUE(opened.created);
        EXPECT_TRUE(opened.setAside.isEmpty());
        EXPECT_EQ(db.schemaVersion(), ClanDatabase::kSchemaVersion);
        EXPECT_EQ(Pragma(db.database(), "journal_mode"), "wal");
        EXPECT_EQ(Tables(db.database()),
                  QStringList({"events", "former_names", "known_lists", "members", "wars"}));
        // Values go in bound: a name that is SQL stays a name.
        QSqlQuery q(db.database());
        ASSERT_TRUE(q.prepare("INSERT INTO members (name) VALUES (?)"));
        q.addBindValue("Bob'); DROP TABLE members; --");
        ASSERT_TRUE(q.exec());
    }
    ClanDatabase again(dir.path());
    const ClanDatabase::Opened opened = again.open();
    ASSERT_TRUE(opened.ok);
    EXPECT_FALSE(opened.created);
    QSqlQuery q(again.database());
    ASSERT_TRUE(q.exec("SELECT name FROM members") && q.next());
    EXPECT_EQ(q.value(0).toString(), "Bob'); DROP TABLE members; --");
}

// A file SQLite cannot take as a sound database is kept, renamed, and a new one made; one a
// newer program made is left as it is.
TEST(ClanDatabase, DamagedIsSetAsideAndNewerLeftAlone) {
    // Fixed so that the name of the set-aside file can be foretold: 14 December 2026, 20:05:09
    // becomes "20261214-200509".
    const QDateTime when(QDate(2026, 12, 14), QTime(20, 5, 9));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray torn;
    {
        // A real database cut short in the middle of its pages.
        QTemporaryDir scratch;
        ClanDatabase db(scratch.path());
        ASSERT_TRUE(db.open().ok);
        QSqlQuery q(db.database());
        // With a rollback journal the committed rows are in the main file itself, the one read as
        // raw bytes below, and not in a separate WAL file.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=DELETE"));
        // 300 subjects of 200 letters are 60,000 bytes of text, enough to pass the size check and
        // reach beyond the range that is overwritten.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(
                q.prepare("INSERT INTO events (at, list, kind, subject, how) VALUES (?, 'members', 'joined', "
                          "?, 'Add')"));
            q.addBindValue(when.toString(Qt::ISODate));
            q.addBindValue(QString(200, QChar('a' + i % 26)));
            ASSERT_TRUE(q.exec());
        }
        db.close();
        torn = ReadBytes(QDir(scratch.path()).filePath(ClanDatabase::kFileName));
        ASSERT_GT(torn.size(), 16384);
        // Overwrites bytes 4096 to 12287 and keeps the length. The SQLite header at the start
        // stays intact, so the file still looks like a database until its later pages are read.
        for (int i = 4096; i < 12288; ++i) torn[i] = char(0x5A);
    }
    const Case cases[] = {
        {"text, not a database", "Name: Ann | Rank: [K]\r\n"},
        {"pages that do not hold together", torn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(ClanDatabase::kFileName);
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        ClanDatabase db(dir.path());
        // Set before open(), because the set-aside name is made from the clock during that call.
        db.setClock([&] { return when; });
        const ClanDatabase::Opened opened = db.open();
        ASSERT_TRUE(opened.ok) << opened.error.toStdString();
        EXPECT_TRUE(opened.created);
        EXPECT_EQ(opened.setAside, file + ".damaged-20261214-200509");
        EXPECT_EQ(ReadBytes(opened.setAside), c.bytes);  // kept whole
        EXPECT_EQ(db.schemaVersion(), ClanDatabase::kSchemaVersion);
    }

    QTemporaryDir dir;
    {
        ClanDatabase db(dir.path());
        ASSERT_TRUE(db.open().ok);
        QSqlQuery q(db.database());
        ASSERT_TRUE(q.exec("PRAGMA user_version = 99"));
        // Moves the content into the one main file, so that comparing its bytes before and after
        // covers the whole database.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=DELETE"));
    }
    const QString file = QDir(dir.path()).filePath(ClanDatabase::kFileName);
    const QByteArray newer = ReadBytes(file);
    ClanDatabase db(dir.path());
    const ClanDatabase::Opened opened = db.open();
    EXPECT_FALSE(opened.ok);
    EXPECT_TRUE(opened.error.contains("newer version of Vorlund")) << opened.error.toStdString();
    EXPECT_TRUE(opened.setAside.isEmpty());
    EXPECT_FALSE(db.isOpen());
    // Refusing the file must not alter it: the bytes read before open() are still there.
    EXPECT_EQ(ReadBytes(file), newer);
}

TEST(ClanDatabase, AFolderThatIsNoneSaysSo) {
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("file");
    ASSERT_TRUE(WriteBytes(notAFolder, "x"));
    ClanDatabase db(notAFolder);
    const ClanDatabase::Opened opened = db.open();
    EXPECT_FALSE(opened.ok);
    EXPECT_FALSE(opened.error.isEmpty());
    EXPECT_TRUE(opened.setAside.isEmpty());
    EXPECT_EQ(ReadBytes(notAFolder), "x");
}

}  // namespace
}  // namespace vl
