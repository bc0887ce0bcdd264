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
};

// The earlier versions of each record group, in a folder "backups" beside the list files. A
// version is named by its group and the time it was kept ("Members-20261214-093012.dat"), and
// only the newest kKept of each group stay.
class Backups {
public:
    static constexpr int kKept = 30;

    explicit Backups(QString recordsFolder, std::function<QDateTime()> clock = {});

    QString folder() const;

    // Keeps `bytes`, exactly, as the newest version of `group` ("Members", ".dat"), then lets
    // the oldest go beyond kKept.
    BackupOutcome Keep(const QString& group, const QString& suffix, QByteArrayView bytes) const;
    // The versions of `group` there are now, newest first.
    QList<BackupVersion> List(const QString& group, const QString& suffix) const;

private:
    QString recordsFolder_;
    std::function<QDateTime()> clock_;
};

// The group and suffix under which a list file's versions are kept: "Members.dat" gives
// "Members" and ".dat".
QString BackupGroupOf(const QString& fileName);
QString BackupSuffixOf(const QString& fileName);

inline const QString kNotesBackupGroup = QStringLiteral("Notes");
inline const QString kNotesBackupSuffix = QStringLiteral(".txt");

// How many entries a list file holds, counted without decoding it, the same way the load
// splits it; -1 when it cannot be read.
qint64 CountListFileEntries(const QString& path);

}  // namespace vl
