#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vl {

// What became of the copy a save keeps of what it replaces.
struct BackupOutcome {
    enum class State {
        NotNeeded,  // nothing was replaced, or the save changed nothing
        Kept,
        Failed,
    };
    State state = State::NotNeeded;
    QString path;
    // Why no copy could be kept, for the user.
    QString error;
};

// One earlier version in the backups folder.
struct BackupVersion {
    QString path;
    QDateTime when;
    // Versions kept within the same second are told apart by a number after the time.
    int sequence = 1;
    // Where the version stands in a count that only grows, whatever the clock said; 0 for
    // versions named before the count was kept, which are older than any counted one.
    qint64 count = 0;
};

// The earlier versions of each record group, in a folder "backups" beside the list files. A
// version is named by its group, the time it was kept and its place in a count that only grows
// ("Members-20261214-093012-v17.dat"), and only the newest kKept of each group, by that count,
// stay.
class Backups {
public:
    static constexpr int kKept = 30;

    explicit Backups(QString recordsFolder, std::function<QDateTime()> clock = {});

    QString folder() const;

    // Keeps `bytes`, exactly, as the newest version of `group` ("Members", ".dat"), then lets
    // the oldest go beyond kKept.
    // A version is no more readable than what it keeps: `mode`, when given, are the permission
    // bits of the file the bytes came from.
    BackupOutcome Keep(const QString& group, const QString& suffix, QByteArrayView bytes,
                       int mode = -1) const;
    // Keeps the file at `path` as it is now as the newest version of `group`. Where `mayLink`,
    // the version is a second name of the same file, which costs no reading and no room; that
    // holds only while nobody rewrites the file where it stands, so a save that rewrites in
    // place passes false and gets a copy. A copy is also made where no link can be.
    BackupOutcome KeepFile(const QString& group, const QString& suffix, const QString& path,
                           bool mayLink) const;
    // The versions of `group` there are now, newest first, as they were kept.
    QList<BackupVersion> List(const QString& group, const QString& suffix) const;

private:
    // The path for a new version of `group`, with its folder made; empty, with `error` set,
    // when the folder cannot be had.
    QString newVersionPath(const QString& group, const QString& suffix, QString& error) const;
    void dropOldest(const QString& group, const QString& suffix, const QString& kept) const;

    QString recordsFolder_;
    std::function<QDateTime()> clock_;
};

// The group and suffix under which a list file's versions are kept: "Members.dat" gives
// "Members" and ".dat".
QString BackupGroupOf(const QString& fileName);
QString BackupSuffixOf(const QString& fileName);

inline const QString kNotesBackupGroup = QStringLiteral("Notes");
inline const QString kNotesBackupSuffix = QStringLiteral(".txt");

}  // namespace vl
