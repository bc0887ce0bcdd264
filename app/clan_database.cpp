#include "clan_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace vl {
namespace {

// Each step brings the schema from the version before it to its own; a step is never changed
// once released, only followed by another.
const char* const kSteps[] = {
    // 1: members as people, the events of both lists, and the last version of each list the
    // database has seen, to tell at start what changed without it.
    "CREATE TABLE members ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  joined TEXT,"
    "  last_rank_change TEXT,"
    "  notes TEXT NOT NULL DEFAULT '',"
    "  left_at TEXT);"
    "CREATE INDEX members_by_name ON members(name);"
    "CREATE TABLE former_names ("
    "  member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE CASCADE,"
    "  name TEXT NOT NULL,"
    "  until TEXT NOT NULL);"
    "CREATE TABLE events ("
    "  id INTEGER PRIMARY KEY,"
    "  at TEXT NOT NULL,"
    "  list TEXT NOT NULL,"
    "  kind TEXT NOT NULL,"
    "  subject TEXT NOT NULL,"
    "  old_value TEXT,"
    "  new_value TEXT,"
    "  how TEXT NOT NULL);"
    "CREATE INDEX events_by_subject ON events(subject);"
    "CREATE INDEX events_by_time ON events(at);"
    "CREATE TABLE known_lists ("
    "  list TEXT PRIMARY KEY,"
    "  entries BLOB NOT NULL,"
    "  seen_at TEXT NOT NULL);",
    // 2: the lines the lists hold now, so that the database can tell what changed without it,
    // each found by a number made from its text (an index of numbers is built in a moment where
    // one of a million texts takes seconds); the names of those who left, to know them again;
    // each event tied to its member through renames; the version of each list the database
    // follows, by its file's stamp rather than a copy of it.
    "ALTER TABLE members ADD COLUMN rank TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE members ADD COLUMN entry TEXT;"
    "ALTER TABLE members ADD COLUMN entry_key INTEGER;"
    "DROP INDEX members_by_name;"
    "CREATE INDEX former_members_by_name ON members(name) WHERE left_at IS NOT NULL;"
    "CREATE INDEX members_now ON members(entry_key) WHERE left_at IS NULL;"
    "CREATE TABLE wars ("
    "  id INTEGER PRIMARY KEY,"
    "  entry TEXT NOT NULL,"
    "  entry_key INTEGER NOT NULL,"
    "  added_at TEXT,"
    "  removed_at TEXT);"
    "CREATE INDEX wars_now ON wars(entry_key) WHERE removed_at IS NULL;"
    "ALTER TABLE events ADD COLUMN member_id INTEGER REFERENCES members(id) ON DELETE SET NULL;"
    "CREATE INDEX events_by_member ON events(member_id);"
    "CREATE INDEX former_names_by_member ON former_names(member_id);"
    "DROP TABLE known_lists;"
    "CREATE TABLE known_lists ("
    "  list TEXT PRIMARY KEY,"
    "  version TEXT NOT NULL,"
    "  seen_at TEXT NOT NULL);",
    // 3: each clan war's record: the day it was fought, how it ended, the scores, notes.
    "ALTER TABLE wars ADD COLUMN fought_on TEXT;"
    "ALTER TABLE wars ADD COLUMN result TEXT;"
    "ALTER TABLE wars ADD COLUMN our_score INTEGER;"
    "ALTER TABLE wars ADD COLUMN their_score INTEGER;"
    "ALTER TABLE wars ADD COLUMN notes TEXT NOT NULL DEFAULT '';",
};
static_assert(std::size(kSteps) == ClanDatabase::kSchemaVersion);

// SQLite's own word for a file it cannot take as a database, or one whose pages do not hold
// together.
bool IsDamage(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("26") /* SQLITE_NOTADB */ ||
           code == QLatin1String("11") /* SQLITE_CORRUPT */;
}

}  // namespace

ClanDatabase::ClanDatabase(QString folder)
    : folder_(std::move(folder)),
      connection_(QStringLiteral("clan-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))),
      clock_([] { return QDateTime::currentDateTime(); }) {}

ClanDatabase::~ClanDatabase() {
    close();
}

QString ClanDatabase::path() const {
    return QDir(folder_).filePath(kFileName);
}

bool ClanDatabase::isOpen() const {
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

QSqlDatabase ClanDatabase::database() const {
    return QSqlDatabase::database(connection_, false);
}

void ClanDatabase::close() {
    if (!QSqlDatabase::contains(connection_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

int ClanDatabase::schemaVersion() const {
    QSqlQuery q(database());
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}

ClanDatabase::Opened ClanDatabase::open() {
    Opened result;
    close();
    const bool existed = QFileInfo::exists(path());
    QString error;
    bool damaged = false;
    if (!connect(error, damaged)) {
        if (!damaged) {
            result.error = error;
            close();
            return result;
        }
        close();
        result.setAside = setAsideDamaged();
        if (result.setAside.isEmpty()) {
            result.error = QStringLiteral("%1 is damaged (%2), and could not be set aside.")
                               .arg(QDir::toNativeSeparators(path()), error);
            return result;
        }
        if (!connect(error, damaged)) {
            result.error = error;
            close();
            return result;
        }
    }
    result.created = !existed || !result.setAside.isEmpty();
    const int version = schemaVersion();
    if (version > kSchemaVersion) {
        // A newer program's records: never written by an older one, which could not know them.
        result.error = QStringLiteral(
                           "%1 was made by a newer version of Vorlund (its schema is version %2; this "
                           "one knows up to %3), so it was left as it is.")
                           .arg(QDir::toNativeSeparators(path()))
                           .arg(version)
                           .arg(kSchemaVersion);
        close();
        return result;
    }
    // Readers never wait for the writer, and a crash mid-write leaves the last commit whole.
    bool ready = false;
    {
        QSqlQuery q(database());
        ready = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        if (!ready) error = q.lastError().text();
    }
    if (!ready || !migrate(error)) {
        result.error = error;
        close();
        return result;
    }
    result.ok = true;
    return result;
}

bool ClanDatabase::connect(QString& error, bool& damaged) {
    damaged = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path());
    if (!db.open()) {
        error = db.lastError().text();
        damaged = IsDamage(db.lastError());
        return false;
    }
    QSqlQuery q(db);
    // A file that is no database fails at its first read, which the check below makes.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        error = q.lastError().text();
        damaged = IsDamage(q.lastError());
        return false;
    }
    if (const QString said = q.value(0).toString(); said != QLatin1String("ok")) {
        error = said;
        damaged = true;
        return false;
    }
    return true;
}

bool ClanDatabase::migrate(QString& error) {
    QSqlDatabase db = database();
    for (int version = schemaVersion(); version < kSchemaVersion; ++version) {
        if (!db.transaction()) {
            error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        bool ok = true;
        for (const QString& statement :
             QString::fromLatin1(kSteps[version]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty()) continue;
            if (!q.exec(statement)) {
                ok = false;
                break;
            }
        }
        // The version is the program's own constant, never a value from outside.
        ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        if (!ok) {
            error = q.lastError().text();
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            error = db.lastError().text();
            return false;
        }
    }
    return true;
}

QString ClanDatabase::setAsideDamaged() {
    const QString stamp = clock_().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path() + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path() + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path(), aside)) return {};
    // Its journal belongs with it; left beside a new file it would be read into that one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString side = path() + QLatin1String(suffix);
        if (QFileInfo::exists(side)) QFile::rename(side, aside + QLatin1String(suffix));
    }
    return aside;
}

}  // namespace vl
