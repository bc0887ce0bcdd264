#include "clan_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "codepage.h"

namespace vl {
namespace {

const QString kApplication = QStringLiteral("Quelbax");
const QString kLockFile = QStringLiteral("Vorlund.lock");

QString SettingsKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// A value as the text it holds. Qt reads an unquoted value with commas in it, as a hand-typed
// "Text=line one, line two" is, as a list, which would show as nothing at all.
QString AsText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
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

// Whether rewriting the file Qt parsed from `bytes` would lose anything it holds. Qt reports a
// format error for a broken section header only; stray bytes, a line without "=", a comment, a
// second value for a key and a value of a type it does not know it skips without a word, and
// its rewrite keeps only what it understood.
bool RewriteWouldDrop(QByteArrayView bytes, QSettings& parsed) {
    if (parsed.status() == QSettings::FormatError || bytes.contains('\0')) return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return true;
    qsizetype keyLines = 0;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        for (QStringView part : QStringTokenizer(line, u'\r')) {
            const QStringView trimmed = part.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(u'[')) continue;
            if (!trimmed.contains(u'=')) return true;
            ++keyLines;
        }
    }
    const QStringList keys = parsed.allKeys();
    if (keyLines != keys.size()) return true;
    // A value Qt could not read comes back as "@Invalid()"; only one that already said so is kept.
    const qsizetype invalid = std::count_if(keys.begin(), keys.end(),
                                            [&](const QString& key) { return !parsed.value(key).isValid(); });
    static const QRegularExpression saidInvalid(QStringLiteral("=\\s*@Invalid\\(\\)\\s*$"),
                                                QRegularExpression::MultilineOption);
    qsizetype already = 0;
    for (auto it = saidInvalid.globalMatch(text); it.hasNext(); it.next()) ++already;
    return invalid > already;
}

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

// Writes `bytes` over `path` through the safe writer; an empty string on success. A file made
// anew gets `newMode` as its permission bits, where one is given.
QString ReplaceFile(const QString& path, QByteArrayView bytes, int newMode = -1) {
    SafeFileWriter file(path);
    if (newMode >= 0) file.setNewFileMode(unsigned(newMode));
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
    if (const QString why = ReplaceFile(copy, bytes, ModeOfFile(file)); !why.isEmpty())
        return {false, {}, why};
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
    snapshot.damaged = RewriteWouldDrop(file.bytes, parsed.settings());
    for (const QString& key : parsed.settings().allKeys()) {
        snapshot.values.insert(key, AsText(parsed.settings().value(key)));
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
        if (RewriteWouldDrop(old.bytes, draft.settings())) {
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
        if (!RewriteWouldDrop(file.bytes, parsed.settings())) return {};
    }
    return KeepCopyBeside(settingsFile_, file.bytes);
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
    ListFileSplitter splitter;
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
    return saveEntries(
        fileName, lines.size(), [&](qsizetype i, QByteArray& out) { AppendListEntry(lines[i], out); },
        std::nullopt);
}

StoreResult ClanStore::SaveListEntries(const QString& fileName, const EntryList& entries,
                                       const std::optional<FileStamp>& expected) const {
    return saveEntries(
        fileName, entries.size(),
        [&](qsizetype i, QByteArray& out) { entries.appendEncoded(i, out, AppendListEntry); }, expected);
}

StoreResult ClanStore::saveEntries(const QString& fileName, qsizetype count,
                                   const std::function<void(qsizetype, QByteArray&)>& appendEntry,
                                   const std::optional<FileStamp>& expected) const {
    const QString path = QDir(folder_).filePath(fileName);
    // The file this save replaces is read once, alongside the new bytes as they are written: to
    // tell whether they differ from it, and whether it is still the version the caller loaded.
    SameBytesCheck old(path);
    SafeFileWriter file(path);
    const bool opened = file.open();
    const bool written = opened && WriteListLines(count, appendEntry, [&](QByteArrayView slice) {
                             old.add(slice);
                             return file.write(slice);
                         });
    // Only a caller that loaded a version needs the old file's stamp, and so the rest of it read.
    if (expected) old.finish();
    if (expected && !old.stamp().sameVersionAs(*expected)) {
        file.cancel();
        StoreResult changed = StoreResult::Failure(
            QStringLiteral("%1 has been changed on disk since it was loaded, so it was not replaced.")
                .arg(Shown(path)));
        changed.changedOnDisk = true;
        return changed;
    }
    if (!opened) {
        const int e = file.error();
        if (file.kind() == PathKind::Missing && (e == EACCES || e == EPERM || e == EROFS)) {
            return StoreResult::Failure(
                QStringLiteral("The folder %1 cannot be written (%2), so %3 was not saved.")
                    .arg(Shown(folder_), DescribeFileError(e), fileName));
        }
        return StoreResult::Failure(WriterFailure(file, path));
    }
    if (!written) return StoreResult::Failure(WriterFailure(file, path));

    // A file that cannot be read is not ours to keep, and the safe writer says what it makes of
    // it; an empty list is no version worth going back to.
    BackupOutcome backup;
    if (old.hadBytes() && !old.same()) {
        backup =
            backups().KeepFile(BackupGroupOf(fileName), BackupSuffixOf(fileName), path, !file.wroteInPlace());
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
        backup = backups().Keep(kNotesBackupGroup, kNotesBackupSuffix, before.values.value(key).toUtf8(),
                                ModeOfFile(settingsFile_));
    }
    StoreResult result = WriteSetting(QStringLiteral("Notes"), QStringLiteral("Text"), text);
    result.backup = backup;
    return result;
}

FolderLock ClanStore::LockFolder() const {
    FolderLock result;
    result.lockPath = QDir(folder_).filePath(kLockFile);
    if (const PathKind kind = KindOfPath(result.lockPath);
        kind != PathKind::Missing && kind != PathKind::RegularFile) {
        result.inTheWay = true;
        return result;
    }
    auto lock = std::make_shared<QLockFile>(result.lockPath);
    // A lock whose process has ended is stale whatever its age; Qt checks that itself.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        result.lock = std::move(lock);
        removeStaleTemporaries();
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

void ClanStore::removeStaleTemporaries() const {
    // What a safe save leaves behind when it is killed before its rename: ".Members.dat.a1B2c3"
    // beside the lists and the recovery file, the same beside each kept version. Only the holder of the
    // folder's lock may take them, as no other copy can be saving here then; nobody else's files match.
    static const QRegularExpression lists(
        QStringLiteral("^\\.(Members\\.dat|ClanWars\\.dat|Vorlund\\.recovery)\\.[A-Za-z0-9]{6}$"));
    static const QRegularExpression kept(
        QStringLiteral("^\\.(Members|ClanWars|Notes)-\\d{8}-\\d{6}(-v?\\d+)?\\.(dat|txt)\\.[A-Za-z0-9]{6}$"));
    const std::pair<QString, const QRegularExpression*> places[] = {{folder_, &lists},
                                                                    {backups().folder(), &kept}};
    for (const auto& [where, pattern] : places) {
        const QDir dir(where);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (pattern->match(name).hasMatch() && KindOfPath(dir.filePath(name)) == PathKind::RegularFile)
                QFile::remove(dir.filePath(name));
        }
    }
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
