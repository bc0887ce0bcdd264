#include "backups.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/safe_file.h"

namespace vl {
namespace {

const QString kFolderName = QStringLiteral("backups");
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QRegularExpression NamePattern(const QString& group, const QString& suffix) {
    return QRegularExpression(
        QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+))?%2$")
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

BackupOutcome Backups::Keep(const QString& group, const QString& suffix, QByteArrayView bytes) const {
    BackupOutcome out;
    const QString where = folder();
    if (QString why = EnsureFolder(where); !why.isEmpty()) {
        out.state = BackupOutcome::State::Failed;
        out.error = why;
        return out;
    }
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    const QString base = QDir(where).filePath(group + QLatin1Char('-') + now.toString(kTimeFormat));
    QString path = base + suffix;
    for (int n = 2; KindOfPath(path) != PathKind::Missing; ++n)
        path = base + QStringLiteral("-%1").arg(n) + suffix;

    SafeFileWriter file(path);
    if (!(file.open() && file.write(bytes) && file.commit())) {
        out.state = BackupOutcome::State::Failed;
        out.error =
            QStringLiteral("%1 could not be written (%2)").arg(Shown(path), DescribeFileError(file.error()));
        return out;
    }
    out.state = BackupOutcome::State::Kept;
    out.path = path;

    const QList<BackupVersion> versions = List(group, suffix);
    for (qsizetype i = kKept; i < versions.size(); ++i) QFile::remove(versions[i].path);
    return out;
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
        if (v.when.isValid()) versions.append(v);
    }
    std::sort(versions.begin(), versions.end(), [](const BackupVersion& a, const BackupVersion& b) {
        return a.when != b.when ? a.when > b.when : a.sequence > b.sequence;
    });
    return versions;
}

QString BackupGroupOf(const QString& fileName) {
    return QFileInfo(fileName).completeBaseName();
}

QString BackupSuffixOf(const QString& fileName) {
    const QString s = QFileInfo(fileName).suffix();
    return s.isEmpty() ? QString() : QLatin1Char('.') + s;
}

qint64 CountListFileEntries(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Every CR ends an entry; what follows the last one, bar the LF of a CR LF pair, is a last
    // entry without a terminator.
    qint64 count = 0;
    bool seenCr = false;
    bool lfAfterCr = false;
    qint64 afterCr = 0;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0) return -1;
        if (n == 0) break;
        const char* data = block.constData();
        const char* end = data + n;
        const char* lastCr = nullptr;
        for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p) {
            ++count;
            lastCr = p;
        }
        if (lastCr) {
            seenCr = true;
            afterCr = end - (lastCr + 1);
            lfAfterCr = afterCr > 0 && lastCr[1] == '\n';
        } else {
            if (seenCr && afterCr == 0) lfAfterCr = data[0] == '\n';
            afterCr += n;
        }
    }
    return count + (afterCr > (lfAfterCr ? 1 : 0) ? 1 : 0);
}

}  // namespace vl
