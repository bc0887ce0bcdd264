#include "backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "safe_file.h"

namespace vl {
namespace {

const QString kFolderName = QStringLiteral("backups");
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// "Members-20261214-093012-v17.dat": the time for the reader, and after it the version's place
// in a count that only grows. Names kept before the count existed carry a number for versions
// of the same second instead ("Members-20261214-093012-2.dat"), or nothing.
QRegularExpression NamePattern(const QString& group, const QString& suffix) {
    return QRegularExpression(
        QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+)|-v(\\d+))?%2$")
            .arg(QRegularExpression::escape(group), QRegularExpression::escape(suffix)));
}

// Makes the backups folder if it is not there; an empty string, or why it cannot be had.
QString EnsureFolder(const QString& folder) {
    switch (KindOfPath(folder)) {
        case PathKind::Folder:
            return {};
        case PathKind::Missing:
            break;
        default:
            return QStringLiteral("%1 is in the way of the backups folder").arg(Shown(folder));
    }
    // mkdir itself, not QDir::mkpath, so that the reason for a refusal can be told.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
        return QStringLiteral("the backups folder %1 could not be made (%2)")
            .arg(Shown(folder), DescribeFileError(errno));
    }
    return {};
}

}  // namespace

Backups::Backups(QString recordsFolder, std::function<QDateTime()> clock)
    : recordsFolder_(std::move(recordsFolder)), clock_(std::move(clock)) {}

QString Backups::folder() const {
    return QDir(recordsFolder_).filePath(kFolderName);
}

QString Backups::newVersionPath(const QString& group, const QString& suffix, QString& error) const {
    const QString where = folder();
    error = EnsureFolder(where);
    if (!error.isEmpty()) return {};
    // The count, not the clock, orders the versions: the clock can be set back, change its
    // zone, or have run ahead on the machine the records came from.
    const QList<BackupVersion> versions = List(group, suffix);
    qint64 count = versions.isEmpty() ? 1 : versions.front().count + 1;
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString base = QDir(where).filePath(group + QLatin1Char('-') + now.toString(kTimeFormat));
    QString path;
    do {
        path = base + QStringLiteral("-v%1").arg(count++) + suffix;
    } while (KindOfPath(path) != PathKind::Missing);
    return path;
}

void Backups::dropOldest(const QString& group, const QString& suffix, const QString& kept) const {
    // The version just kept stays whatever its name says: after the clock was set back, or
    // records came from a machine whose clock ran ahead, it would sort as the oldest of all.
    QList<BackupVersion> versions = List(group, suffix);
    versions.removeIf([&](const BackupVersion& v) { return v.path == kept; });
    for (qsizetype i = kKept - 1; i < versions.size(); ++i) QFile::remove(versions[i].path);
}

BackupOutcome Backups::Keep(const QString& group, const QString& suffix, QByteArrayView bytes,
                            int mode) const {
    BackupOutcome out;
    const QString path = newVersionPath(group, suffix, out.error);
    if (path.isEmpty()) {
        out.state = BackupOutcome::State::Failed;
        return out;
    }
    SafeFileWriter file(path);
    if (mode >= 0) file.setNewFileMode(unsigned(mode));
    if (!(file.open() && file.write(bytes) && file.commit())) {
        out.state = BackupOutcome::State::Failed;
        out.error =
            QStringLiteral("%1 could not be written (%2)").arg(Shown(path), DescribeFileError(file.error()));
        return out;
    }
    out.state = BackupOutcome::State::Kept;
    out.path = path;
    dropOldest(group, suffix, path);
    return out;
}

BackupOutcome Backups::KeepFile(const QString& group, const QString& suffix, const QString& path,
                                bool mayLink) const {
    if (mayLink) {
        BackupOutcome out;
        const QString version = newVersionPath(group, suffix, out.error);
        if (version.isEmpty()) {
            out.state = BackupOutcome::State::Failed;
            return out;
        }
        // A link to what a link names, so that a list kept behind a link is kept itself.
        if (::linkat(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                     QFile::encodeName(version).constData(), AT_SYMLINK_FOLLOW) == 0) {
            SyncFolderOf(version);
            out.state = BackupOutcome::State::Kept;
            out.path = version;
            dropOldest(group, suffix, version);
            return out;
        }
        // Another disk, or a file system without links: a copy will do.
    }
    const FileReadResult file = ReadRegularFile(path);
    if (!file.ok() || file.kind != PathKind::RegularFile) {
        BackupOutcome out;
        out.state = BackupOutcome::State::Failed;
        out.error = QStringLiteral("%1 could not be read (%2)")
                        .arg(Shown(path), DescribeFileError(file.error ? file.error : EINVAL));
        return out;
    }
    return Keep(group, suffix, file.bytes, ModeOfFile(path));
}

QList<BackupVersion> Backups::List(const QString& group, const QString& suffix) const {
    const QDir dir(folder());
    const QRegularExpression pattern = NamePattern(group, suffix);
    QList<BackupVersion> versions;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch()) continue;
        BackupVersion v;
        v.path = dir.filePath(name);
        v.when = QDateTime::fromString(m.captured(1), kTimeFormat);
        v.sequence = m.hasCaptured(2) ? m.captured(2).toInt() : 1;
        v.count = m.hasCaptured(3) ? m.captured(3).toLongLong() : 0;
        if (v.when.isValid()) versions.append(v);
    }
    std::sort(versions.begin(), versions.end(), [](const BackupVersion& a, const BackupVersion& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.when != b.when ? a.when > b.when : a.sequence > b.sequence;
    });
    // Versions shown with the same time are numbered in the order they were kept.
    QHash<QDateTime, int> kept;
    for (auto v = versions.rbegin(); v != versions.rend(); ++v) v->sequence = ++kept[v->when];
    return versions;
}

QString BackupGroupOf(const QString& fileName) {
    return QFileInfo(fileName).completeBaseName();
}

QString BackupSuffixOf(const QString& fileName) {
    const QString s = QFileInfo(fileName).suffix();
    return s.isEmpty() ? QString() : QLatin1Char('.') + s;
}

}  // namespace vl
