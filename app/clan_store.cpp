#include "clan_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/codepage.h"

namespace vl {
namespace {

const QString kApplication = QStringLiteral("Quelbax");
const QString kLockFile = QStringLiteral("Vorlund.lock");

QString SettingsKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Where Qt keeps the user's settings of this application, worked out without opening it: Qt
// would open whatever stands there, and a named pipe would block the program for good.
QString UserSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           kApplication + QStringLiteral(".conf");
}

// Qt reads a settings file only through a path, and keeps what it read in a cache shared by the
// whole process, keyed by that path and trusted while the file's size and time look unchanged.
// Each parse here reads a private copy under a name never used before, so that what it sees is
// exactly the bytes given, and what it writes is checked by a parse of its own.
class PrivateSettings {
public:
    explicit PrivateSettings(QByteArrayView bytes) {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no private copy could be made in %1 (%2)")
                         .arg(Shown(QDir::tempPath()), dir_.errorString());
            return;
        }
        path_ = dir_.filePath(QStringLiteral("settings.conf"));
        if (const int e = WriteScratchFile(path_, bytes)) {
            error_ = QStringLiteral("no private copy could be made in %1 (%2)")
                         .arg(Shown(QDir::tempPath()), DescribeFileError(e));
            return;
        }
        settings_.emplace(path_, QSettings::IniFormat);
    }

    bool ok() const { return settings_.has_value(); }
    const QString& error() const { return error_; }
    const QString& path() const { return path_; }
    QSettings& settings() { return *settings_; }

    QHash<QString, QVariant> all() {
        QHash<QString, QVariant> out;
        for (const QString& key : settings_->allKeys()) out.insert(key, settings_->value(key));
        return out;
    }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vorlund-XXXXXX")};
    QString path_;
    QString error_;
    std::optional<QSettings> settings_;  // after dir_, so that it is gone before the folder is
};

QString UnreadableReason(const FileReadResult& r, const QString& path) {
    switch (r.kind) {
        case PathKind::Folder:
            return QStringLiteral("%1 is a folder, not a file").arg(Shown(path));
        case PathKind::Other:
            return QStringLiteral("%1 is not a regular file (it is a named pipe, a device or the like)")
                .arg(Shown(path));
        case PathKind::BrokenLink:
            return QStringLiteral("%1 is a link to a file that does not exist").arg(Shown(path));
        case PathKind::Missing:
        case PathKind::RegularFile:
            break;
    }
    return QStringLiteral("%1 could not be read (%2)").arg(Shown(path), DescribeFileError(r.error));
}

// Why the safe writer did not replace `path`, in a sentence that says what became of the file.
QString WriterFailure(const SafeFileWriter& file, const QString& path) {
    const QString shown = Shown(path);
    const QString why = DescribeFileError(file.error());
    switch (file.kind()) {
        case PathKind::Folder:
            return QStringLiteral("%1 is a folder, so nothing can be written there.").arg(shown);
        case PathKind::Other:
            return QStringLiteral(
                       "%1 is not a regular file (it is a named pipe, a device or the like), so it "
                       "was not replaced.")
                .arg(shown);
        case PathKind::BrokenLink:
            return QStringLiteral("%1 is a link to a file that does not exist, so nothing was written.")
                .arg(shown);
        case PathKind::Missing:
            return QStringLiteral("%1 could not be written (%2), so nothing was saved.").arg(shown, why);
        case PathKind::RegularFile:
            break;
    }
    if (file.fileRefused())
        return QStringLiteral("%1 cannot be written (%2), so it was not saved.").arg(shown, why);
    return QStringLiteral("%1 could not be written (%2); the previous file was kept.").arg(shown, why);
}

// Writes `bytes` over `path` through the safe writer; an empty string on success.
QString ReplaceFile(const QString& path, QByteArrayView bytes) {
    SafeFileWriter file(path);
    if (file.open() && file.write(bytes) && file.commit()) return {};
    return WriterFailure(file, path);
}

// Keeps `bytes` in a file beside `file` named "<name>.damaged-<date>-<time>", unless such a copy
// with the same bytes is there already.
DamagedCopy KeepCopyBeside(const QString& file, const QByteArray& bytes) {
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QString stem = info.fileName() + QStringLiteral(".damaged");
    for (const QString& name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        if (ReadRegularFile(folder.filePath(name)).bytes == bytes) return {true, folder.filePath(name), {}};
    }
    const QString base = folder.filePath(stem + QDateTime::currentDateTime().toString("-yyyyMMdd-HHmmss"));
    QString copy = base;
    for (int n = 2; KindOfPath(copy) != PathKind::Missing; ++n) copy = base + QStringLiteral("-%1").arg(n);
    if (const QString why = ReplaceFile(copy, bytes); !why.isEmpty()) return {false, {}, why};
    return {true, copy, {}};
}

}  // namespace

QString SettingsSnapshot::value(const QString& section, const QString& key) const {
    return values.value(SettingsKey(section, key));
}

ClanStore::ClanStore(QString folder, QString settingsFile)
    : folder_(std::move(folder)),
      settingsFile_(settingsFile.isEmpty() ? UserSettingsFile() : std::move(settingsFile)) {}

ClanStore ClanStore::ForProgram() {
    return ClanStore(QCoreApplication::applicationDirPath());
}

SettingsSnapshot ClanStore::ReadSettings() const {
    SettingsSnapshot snapshot;
    const FileReadResult file = ReadRegularFile(settingsFile_);
    if (file.kind == PathKind::Missing && file.error == 0) return snapshot;
    if (!file.ok()) {
        snapshot.ok = false;
        snapshot.error = UnreadableReason(file, settingsFile_);
        return snapshot;
    }
    PrivateSettings parsed(file.bytes);
    if (!parsed.ok()) {
        snapshot.ok = false;
        snapshot.error = QStringLiteral("%1 could not be read: %2").arg(Shown(settingsFile_), parsed.error());
        return snapshot;
    }
    snapshot.damaged = parsed.settings().status() == QSettings::FormatError;
    for (const QString& key : parsed.settings().allKeys()) {
        snapshot.values.insert(key, parsed.settings().value(key).toString());
    }
    return snapshot;
}

QString ClanStore::ReadSetting(const QString& section, const QString& key) const {
    return ReadSettings().value(section, key);
}

StoreResult ClanStore::WriteSetting(const QString& section, const QString& key, const QString& value) const {
    return WriteSettings({{section, key, value}});
}

StoreResult ClanStore::WriteSettings(const QList<SettingEntry>& entries) const {
    const QString where = Shown(settingsFile_);
    const FileReadResult old = ReadRegularFile(settingsFile_);
    if (!old.ok()) {
        // Whatever else the file holds would be lost with it.
        return StoreResult::Failure(
            QStringLiteral("%1, so it was not replaced.").arg(UnreadableReason(old, settingsFile_)));
    }

    // The new file is made and checked in private first; the real one is replaced only by the
    // checked writer, because Qt's own save reports success when a full disk cut it short.
    QHash<QString, QVariant> expected;
    QByteArray bytes;
    {
        PrivateSettings draft(old.bytes);
        if (!draft.ok()) {
            return StoreResult::Failure(
                QStringLiteral("The new settings could not be prepared: %1. %2 was left as it was.")
                    .arg(draft.error(), where));
        }
        if (draft.settings().status() == QSettings::FormatError) {
            // The very bytes this save rewrites, not a second read that another writer could change.
            const DamagedCopy copy = KeepCopyBeside(settingsFile_, old.bytes);
            if (!copy.ok) {
                return StoreResult::Failure(
                    QStringLiteral("%1 is damaged, and a copy of it could not be kept beside it (%2), so "
                                   "it was left untouched.")
                        .arg(where, copy.error));
            }
        }
        for (const SettingEntry& e : entries)
            draft.settings().setValue(SettingsKey(e.section, e.key), e.value);
        draft.settings().sync();
        expected = draft.all();
        const FileReadResult drafted = ReadRegularFile(draft.path());
        bytes = drafted.bytes;
        if (draft.settings().status() == QSettings::AccessError || !drafted.ok()) expected.clear();
    }
    PrivateSettings check(bytes);
    if (expected.isEmpty() || !check.ok() || check.all() != expected) {
        return StoreResult::Failure(
            QStringLiteral("The new settings could not be prepared in full in %1 (its disk may be full). "
                           "%2 was left as it was.")
                .arg(Shown(QDir::tempPath()), where));
    }

    QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
    if (const QString why = ReplaceFile(settingsFile_, bytes); !why.isEmpty())
        return StoreResult::Failure(why);
    return StoreResult::Success();
}

DamagedCopy ClanStore::KeepDamagedSettingsCopy() const {
    const FileReadResult file = ReadRegularFile(settingsFile_);
    if (!file.ok() || file.kind != PathKind::RegularFile) return {};
    {
        PrivateSettings parsed(file.bytes);
        if (!parsed.ok()) return {false, {}, parsed.error()};
        if (parsed.settings().status() != QSettings::FormatError) return {};
    }
    return KeepCopyBeside(settingsFile_, file.bytes);
}

QStringList SplitListFile(QByteArrayView bytes) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    if (size == 0) return {};
    // The line count and the code-page check each run once over the whole file, so that per
    // line only the string itself is made.
    QStringList lines;
    qsizetype count = 1;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', data + size - p))); ++p)
        ++count;
    lines.reserve(count);
    const bool latin1 = IsLatin1Compatible(bytes);
    auto append = [&](qsizetype from, qsizetype to) {
        lines.append(latin1 ? QString::fromLatin1(data + from, to - from)
                            : DecodeAnsi(bytes.sliced(from, to - from)));
    };
    qsizetype start = 0;
    while (start < size) {
        const void* cr = std::memchr(data + start, '\r', static_cast<size_t>(size - start));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : size;
        append(start, end);
        if (end == size) break;
        start = end + 1;
        if (start < size && data[start] == '\n') ++start;
    }
    return lines;
}

ListLoadResult ClanStore::LoadListFile(const QString& fileName) const {
    ListEntriesLoad loaded = LoadListEntries(fileName);
    ListLoadResult result;
    result.ok = loaded.ok;
    result.lines = loaded.entries.toStringList();
    result.error = loaded.error;
    result.notAFile = loaded.notAFile;
    result.stamp = loaded.stamp;
    return result;
}

ListEntriesLoad ClanStore::LoadListEntries(const QString& fileName) const {
    const QString path = QDir(folder_).filePath(fileName);
    // Split while it is read, each slice still in the cache.
    EntryList::Splitter splitter;
    FileReadResult file = ReadRegularFile(path, [&](QByteArrayView slice, qsizetype offset, qsizetype size) {
        splitter.feed(slice, offset, size);
    });
    ListEntriesLoad result;
    if (file.ok()) {
        result.stamp = file.stamp;
        result.entries = splitter.finish(std::move(file.bytes));
        return result;
    }
    result.ok = false;
    result.notAFile = file.kind != PathKind::RegularFile && file.kind != PathKind::Missing;
    result.error = UnreadableReason(file, path) + QLatin1Char('.');
    return result;
}

FileStamp ClanStore::StampListFile(const QString& fileName) const {
    return StampOfFile(QDir(folder_).filePath(fileName)).stamp;
}

StoreResult ClanStore::SaveListFile(const QString& fileName, const QStringList& lines) const {
    return saveEntries(fileName, lines.size(),
                       [&](qsizetype i, QByteArray& out) { AppendAnsi(lines[i], out); });
}

StoreResult ClanStore::SaveListEntries(const QString& fileName, const EntryList& entries) const {
    return saveEntries(fileName, entries.size(),
                       [&](qsizetype i, QByteArray& out) { entries.appendAnsi(i, out); });
}

StoreResult ClanStore::saveEntries(const QString& fileName, qsizetype count,
                                   const std::function<void(qsizetype, QByteArray&)>& appendEntry) const {
    const QString path = QDir(folder_).filePath(fileName);
    // What the save replaces is compared with what it writes on the way, and read whole only if
    // it differs. A file that cannot be read is not ours to copy, and the safe writer says what
    // it makes of it; an empty list is no version worth going back to.
    SameBytesCheck old(path);

    SafeFileWriter file(path);
    if (!file.open()) {
        const int e = file.error();
        if (file.kind() == PathKind::Missing && (e == EACCES || e == EPERM || e == EROFS)) {
            return StoreResult::Failure(
                QStringLiteral("The folder %1 cannot be written (%2), so %3 was not saved.")
                    .arg(Shown(folder_), DescribeFileError(e), fileName));
        }
        return StoreResult::Failure(WriterFailure(file, path));
    }

    // Encode and write in slices so that a million-line roster never needs a second copy of
    // itself in memory; each slice is compared with the old bytes on the way.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(kChunk + 4096);
    auto flush = [&]() {
        old.add(buffer);
        const bool ok = buffer.isEmpty() || file.write(buffer);
        buffer.resize(0);  // keeps the capacity for the next slice
        return ok;
    };
    bool ok = true;
    for (qsizetype i = 0; i < count; ++i) {
        appendEntry(i, buffer);
        buffer.append("\r\n", 2);
        if (buffer.size() >= kChunk && !(ok = flush())) break;
    }
    if (!ok || !flush()) return StoreResult::Failure(WriterFailure(file, path));

    BackupOutcome backup;
    if (old.hadBytes() && !old.same()) {
        const FileReadResult replaced = ReadRegularFile(path);
        if (replaced.ok() && replaced.kind == PathKind::RegularFile) {
            backup = backups().Keep(BackupGroupOf(fileName), BackupSuffixOf(fileName), replaced.bytes);
        } else {
            backup.state = BackupOutcome::State::Failed;
            backup.error = UnreadableReason(replaced, path);
        }
    }
    if (!file.commit()) return StoreResult::Failure(WriterFailure(file, path));
    StoreResult result;
    result.inPlace = file.wroteInPlace();
    result.stamp = file.stamp();
    result.backup = backup;
    return result;
}

StoreResult ClanStore::SaveNotes(const QString& text) const {
    const SettingsSnapshot before = ReadSettings();
    const QString key = SettingsKey(QStringLiteral("Notes"), QStringLiteral("Text"));
    BackupOutcome backup;
    if (before.ok && !before.values.value(key).isEmpty() && before.values.value(key) != text) {
        backup = backups().Keep(kNotesBackupGroup, kNotesBackupSuffix, before.values.value(key).toUtf8());
    }
    StoreResult result = WriteSetting(QStringLiteral("Notes"), QStringLiteral("Text"), text);
    result.backup = backup;
    return result;
}

FolderLock ClanStore::LockFolder() const {
    FolderLock result;
    auto lock = std::make_shared<QLockFile>(QDir(folder_).filePath(kLockFile));
    // A lock whose process has ended is stale whatever its age; Qt checks that itself.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        result.lock = std::move(lock);
        return result;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        result.heldByOther = true;
        QString host, app;
        lock->getLockInfo(&result.otherPid, &host, &app);
    }
    result.folderReadOnly = lock->error() == QLockFile::PermissionError;
    return result;
}

bool ClanStore::CanRewriteInPlace(const QString& name) const {
    const QByteArray path = QFile::encodeName(QDir(folder_).filePath(name));
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Opened for writing without truncating or touching a byte; only the answer counts. A file
    // swapped for a pipe since the stat does not block.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace vl
