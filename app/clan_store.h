#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/backups.h"
#include "app/list_file.h"
#include "entry_list.h"
#include "safe_file.h"

class QLockFile;

namespace vl {

// The outcome of a store call that can fail; `error` is a readable reason for the user.
struct StoreResult {
    bool ok = true;
    QString error;
    // Saved, but rewritten in place because the folder takes no new files: an interruption
    // during that save could have damaged the file.
    bool inPlace = false;
    // The saved file as it now is on disk (list files only).
    FileStamp stamp;
    // The copy kept of what the save replaced (list files and the notes).
    BackupOutcome backup;
    // The list file is no longer the version the caller expected: someone else changed it, so
    // nothing was written.
    bool changedOnDisk = false;

    static StoreResult Success() { return {}; }
    static StoreResult Failure(QString why) {
        StoreResult r;
        r.ok = false;
        r.error = std::move(why);
        return r;
    }
};

// A list file read into the compact form the list boxes keep.
struct ListEntriesLoad {
    bool ok = true;
    EntryList entries;  // empty whenever ok is false
    QString error;
    bool notAFile = false;
    FileStamp stamp;
};

struct ListLoadResult {
    bool ok = true;
    QStringList lines;  // empty whenever ok is false
    QString error;
    // Something other than a regular file stands where the list should be; it is never opened
    // for reading and never replaced.
    bool notAFile = false;
    // The file as read; `exists` is false when there was none.
    FileStamp stamp;
};

// Every entry of the settings store as it was read at one moment.
struct SettingsSnapshot {
    bool ok = true;
    // Qt could not make sense of every line of the file; what it could read is here.
    bool damaged = false;
    QString error;
    QHash<QString, QString> values;  // keyed "section/key"

    QString value(const QString& section, const QString& key) const;
};

struct SettingEntry {
    QString section;
    QString key;
    QString value;
};

// Where the exact bytes of a damaged settings file were kept before anything rewrote it.
struct DamagedCopy {
    bool ok = true;
    QString path;
    QString error;
};

// Another copy of the program working on the same folder.
struct FolderLock {
    std::shared_ptr<QLockFile> lock;  // held while this copy runs; null when none could be had
    bool heldByOther = false;
    qint64 otherPid = 0;
    // No file can be made in the folder: the lock, like a safe save's temporary file, could not.
    bool folderReadOnly = false;
    // Something other than a regular file stands where the lock belongs (a folder, a named
    // pipe, a device, a dangling link), so whether another copy runs cannot be told. It is never
    // opened: a pipe would block the start for good.
    bool inTheWay = false;
    QString lockPath;
};

// The clan's records: eight entries in the per-user settings store of application "Quelbax",
// and the two line files in the program's folder. The store keeps no state between calls; each
// call opens what it needs and closes it again.
class ClanStore {
public:
    // `folder` holds the line files. An empty `settingsFile` means the user's own settings
    // store; tests pass a file of their own.
    ClanStore(QString folder, QString settingsFile = {});

    // The store the program uses: the folder of the program file and the user's settings.
    static ClanStore ForProgram();

    const QString& folder() const { return folder_; }
    // Whether the list file `name` is a regular file this user may write to where it stands.
    bool CanRewriteInPlace(const QString& name) const;
    const QString& settingsFile() const { return settingsFile_; }

    SettingsSnapshot ReadSettings() const;
    // The value of (section, key), or "" when there is none.
    QString ReadSetting(const QString& section, const QString& key) const;
    StoreResult WriteSetting(const QString& section, const QString& key, const QString& value) const;
    // Writes several entries as one change of the file: all of them are saved, or none.
    StoreResult WriteSettings(const QList<SettingEntry>& entries) const;
    // Keeps the bytes of a settings file Qt cannot fully read in a copy beside it, once per
    // distinct content; does nothing when the file is sound.
    DamagedCopy KeepDamagedSettingsCopy() const;

    // One entry per line, in file order. A missing file is an empty list (a first run has
    // none); a file that cannot be read gives ok = false and no lines.
    ListLoadResult LoadListFile(const QString& fileName) const;
    // The same, the entries kept as the file's bytes and decoded only when shown.
    ListEntriesLoad LoadListEntries(const QString& fileName) const;
    // The list file as it is on disk now, to tell whether someone else changed it.
    FileStamp StampListFile(const QString& fileName) const;
    // Writes every entry as a line of the list file. The old file is replaced only once every
    // byte is on disk, so a failed save leaves it whole; just before it is replaced, it is kept
    // among the backups, unless the save changes nothing. Given the stamp of the version the
    // caller loaded, a file that is no longer that version is left as it is, and the result says
    // `changedOnDisk`. The old file is read once, while the new one is written.
    StoreResult SaveListFile(const QString& fileName, const QStringList& lines) const;
    StoreResult SaveListEntries(const QString& fileName, const EntryList& entries,
                                const std::optional<FileStamp>& expected = std::nullopt) const;

    // Saves the notes, first keeping the notes they replace among the backups as UTF-8 text.
    StoreResult SaveNotes(const QString& text) const;

    // The earlier versions kept of the records in this folder.
    Backups backups() const { return Backups(folder_, clock_); }
    // The time backups are named by; tests set their own.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Marks the folder as in use by this copy of the program. Once it is, the temporary files
    // that saves killed half-way left in the folder are taken away.
    FolderLock LockFolder() const;

private:
    void removeStaleTemporaries() const;
    // Writes `count` entries, each put into the buffer in the code page by `appendEntry`.
    StoreResult saveEntries(const QString& fileName, qsizetype count,
                            const std::function<void(qsizetype, QByteArray&)>& appendEntry,
                            const std::optional<FileStamp>& expected) const;

    QString folder_;
    QString settingsFile_;
    std::function<QDateTime()> clock_;
};

inline const QString kMembersFile = QStringLiteral("Members.dat");
inline const QString kClanWarsFile = QStringLiteral("ClanWars.dat");

}  // namespace vl
