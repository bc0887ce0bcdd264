#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace vl {

// The clan's database beside the list files (SQLite, `Clan.db`): what the line files and the
// settings cannot hold, each member's details and the events of the roster and the clan wars.
// The lists and the settings stay the truth for the entries; nothing needs the database to read
// them, and the program works on without it. Its schema carries its version and is brought
// forward when opened; every statement takes its values bound, never spliced into its text.
class ClanDatabase {
public:
    static constexpr int kSchemaVersion = 3;
    static inline const QString kFileName = QStringLiteral("Clan.db");

    explicit ClanDatabase(QString folder);
    ~ClanDatabase();
    ClanDatabase(const ClanDatabase&) = delete;
    ClanDatabase& operator=(const ClanDatabase&) = delete;

    struct Opened {
        bool ok = false;
        // For the user, when the database could not be had.
        QString error;
        // A new database was made (none was there, or a damaged one was set aside).
        bool created = false;
        // Where a damaged or unreadable database was kept, renamed, before a new one was made.
        QString setAside;
    };
    // Opens the database, making it when there is none and bringing its schema forward. A file
    // SQLite cannot read as a sound database is set aside, kept whole, and a new one made; one
    // made by a newer version of the program is left as it is and not opened.
    Opened open();
    void close();

    bool isOpen() const;
    QSqlDatabase database() const;
    QString path() const;
    // The schema version the file says it has: PRAGMA user_version.
    int schemaVersion() const;

    // The time the set-aside copies are named by; tests set their own.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    // Opens the file as it is; false with `error` when it is no sound SQLite database.
    bool connect(QString& error, bool& damaged);
    bool migrate(QString& error);
    QString setAsideDamaged();

    QString folder_;
    QString connection_;
    std::function<QDateTime()> clock_;
};

}  // namespace vl
