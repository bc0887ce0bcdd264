/*
 * Turns unsaved work into bytes and back, and keeps those bytes in one file in a given folder.
 * RecoveryFile::write stores what EncodeUnsavedWork makes, and read hands the file's bytes to
 * DecodeUnsavedWork and tells a missing file from an unusable one. The two coding functions must
 * agree on the format line, the group names and the way lengths are counted, so a change to one
 * needs its match in the other. setAside renames the file so that the usual name is free again.
 */
#include "recovery.h"

#include <QDir>
#include <QFile>

#include "app/list_file.h"
#include "safe_file.h"

namespace vl {
namespace {

const QString kFileName = QStringLiteral("Vorlund.recovery");
// The line break belongs to the constant, so a first line that merely begins with the same text,
// such as one ending in 12, is refused.
constexpr QByteArrayView kFormatLine = "Vorlund unsaved work 1\n";
constexpr QByteArrayView kEnd = "end";

QByteArray ListBytes(const EntryList& entries) {
    QByteArray out;
    WriteListLines(
        entries.size(),
        [&](qsizetype i, QByteArray& buffer) { entries.appendEncoded(i, buffer, AppendListEntry); },
        [&](QByteArrayView slice) {
            // Appending to memory has no failure to report, so the slice is accepted each time.
            out.append(slice);
            return true;
        });
    return out;
}

// Notes of "a\nb" become "notes 3\na\nb\n". The length counts bytes, not characters, and lets the
// value hold line breaks without escaping. The name must hold no space or line break, since the
// decoder splits the header there.
void AppendGroup(QByteArray& out, QByteArrayView name, QByteArrayView bytes) {
    out.append(name);
    out.append(' ');
    out.append(QByteArray::number(bytes.size()));
    out.append('\n');
    out.append(bytes);
    out.append('\n');
}

}  // namespace

// A group that is set but empty still counts as work: notes the user has cleared are a change to
// keep.
bool UnsavedWork::isEmpty() const {
    return !clanName && !clanTag && !rankTags && !members && !clanWars && !notes && !memberDetails;
}

QByteArray EncodeUnsavedWork(const UnsavedWork& work) {
    QByteArray out(kFormatLine.data(), kFormatLine.size());
    if (work.clanName) AppendGroup(out, "clan-name", work.clanName->toUtf8());
    if (work.clanTag) AppendGroup(out, "clan-tag", work.clanTag->toUtf8());
    if (work.rankTags) {
        // value(i) gives an empty string past the end of a shorter list, so five groups are
        // written whatever its size. The decoder takes the rank tags only when it has seen five.
        for (int i = 0; i < 5; ++i)
            AppendGroup(out, "rank-" + QByteArray::number(i + 1), work.rankTags->value(i).toUtf8());
    }
    if (work.members) AppendGroup(out, "members", ListBytes(*work.members));
    if (work.clanWars) AppendGroup(out, "clan-wars", ListBytes(*work.clanWars));
    if (work.notes) AppendGroup(out, "notes", work.notes->toUtf8());
    if (work.memberDetails) AppendGroup(out, "member-details", *work.memberDetails);
    AppendGroup(out, kEnd, {});
    return out;
}

// Steps from group to group by their lengths, with `at` on the first byte of a header line at the
// top of each round. One malformed group refuses the whole file, so the caller never gets part of
// the work as if it were all.
std::optional<UnsavedWork> DecodeUnsavedWork(const QByteArray& bytes) {
    if (!bytes.startsWith(kFormatLine)) return std::nullopt;
    UnsavedWork work;
    QStringList ranks(5);
    int ranksSeen = 0;
    qsizetype at = kFormatLine.size();
    while (at < bytes.size()) {
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        if (lineEnd < 0) return std::nullopt;
        const QByteArrayView line = QByteArrayView(bytes).sliced(at, lineEnd - at);
        const qsizetype space = line.indexOf(' ');
        // This refuses both a line without a space (-1) and one with an empty name (0).
        if (space <= 0) return std::nullopt;
        const QByteArrayView name = line.first(space);
        bool number = false;
        const qint64 length = line.sliced(space + 1).toLongLong(&number);
        const qsizetype start = lineEnd + 1;
        // The value and its closing line break must both fit. With 20 bytes and a start of 15 the
        // length may be 4 at most, and the break is then byte 19. Subtracting from the size, not
        // adding to the length, keeps a huge length from overflowing, and the test comes before
        // the byte is read.
        if (!number || length < 0 || length > bytes.size() - start - 1 || bytes[start + length] != '\n')
            return std::nullopt;
        const QByteArray value = bytes.sliced(start, length);
        at = start + length + 1;
        if (name == kEnd) {
            // Bytes after the end group mean that this is not a file the encoder wrote.
            if (at != bytes.size()) return std::nullopt;
            if (ranksSeen == 5) work.rankTags = ranks;
            return work;
        }
        // A group of a later version is skipped: what this one knows still comes back.
        if (name == "clan-name") {
            work.clanName = QString::fromUtf8(value);
        } else if (name == "clan-tag") {
            work.clanTag = QString::fromUtf8(value);
        } else if (name.startsWith("rank-") && name.size() == 6 && name[5] >= '1' && name[5] <= '5') {
            // "rank-3" goes to index 2.
            ranks[name[5] - '1'] = QString::fromUtf8(value);
            ++ranksSeen;
        } else if (name == "members") {
            work.members = ParseListFile(value);
        } else if (name == "clan-wars") {
            work.clanWars = ParseListFile(value);
        } else if (name == "notes") {
            work.notes = QString::fromUtf8(value);
        } else if (name == "member-details") {
            work.memberDetails = value;
        }
    }
    return std::nullopt;  // cut short before its end
}

RecoveryFile::RecoveryFile(const QString& folder) : path_(QDir(folder).filePath(kFileName)) {}

QString RecoveryFile::write(const UnsavedWork& work) const {
    SafeFileWriter file(path_);
    file.setNewFileMode(0600);
    // Each step runs only if the one before it succeeded, so a failed write is never committed.
    // The writer's error then tells which failure it was.
    if (file.open() && file.write(EncodeUnsavedWork(work)) && file.commit()) return {};
    return QStringLiteral("%1 could not be written (%2)")
        .arg(QDir::toNativeSeparators(path_), DescribeFileError(file.error()));
}

void RecoveryFile::remove() const {
    // Only a file of ours is taken away; whatever else stands there is left to the user.
    if (KindOfPath(path_) == PathKind::RegularFile) QFile::remove(path_);
}

RecoveryFile::Found RecoveryFile::read() const {
    Found found;
    const FileReadResult file = ReadRegularFile(path_);
    // Only a file that is missing without an error means that there is nothing to offer; the state
    // stays None.
    if (file.kind == PathKind::Missing && file.error == 0) return found;
    // Set ahead of the checks, so that each early return below reports Unreadable; only a full
    // decode changes it to Whole.
    found.state = Found::State::Unreadable;
    if (!file.ok() || file.kind != PathKind::RegularFile) {
        found.error = file.kind == PathKind::RegularFile ? DescribeFileError(file.error)
                                                         : QStringLiteral("it is not a regular file");
        return found;
    }
    std::optional<UnsavedWork> work = DecodeUnsavedWork(file.bytes);
    if (!work) {
        found.error = QStringLiteral("it is damaged or incomplete");
        return found;
    }
    found.state = Found::State::Whole;
    found.work = std::move(*work);
    // The stamp is in nanoseconds and Qt wants milliseconds: 1500000000 becomes 1500.
    found.written = QDateTime::fromMSecsSinceEpoch(file.stamp.modifiedNs / 1000000);
    return found;
}

QString RecoveryFile::setAside() const {
    const QString base = path_ + QStringLiteral(".unreadable");
    QString aside = base;
    // Tries ".unreadable", then ".unreadable-2", ".unreadable-3" and so on until a name is free,
    // so files set aside earlier are kept.
    for (int n = 2; KindOfPath(aside) != PathKind::Missing; ++n) aside = base + QStringLiteral("-%1").arg(n);
    // An empty result means the rename failed and the file still stands under its usual name.
    return QFile::rename(path_, aside) ? aside : QString();
}

}  // namespace vl
