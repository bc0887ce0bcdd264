#include "clan_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "app/clan_database.h"
#include "safe_file.h"

namespace vl {
namespace {

const QString kSection = QStringLiteral("Clans");
const QString kLastKey = QStringLiteral("Last");
// One key per place: a folder's name may hold any character a list of names would split on.
QString RecentKey(int i) {
    return QStringLiteral("Recent%1").arg(i + 1);
}
// How the list writes the first clan, which has no folder of its own to name; no folder the
// list holds is anything but an absolute path.
const QString kFirstClan = QStringLiteral("first");

QString Stored(const QString& folder) {
    return folder.isEmpty() ? kFirstClan : folder;
}
QString FromStored(const QString& value) {
    return value == kFirstClan ? QString() : value;
}

// The files a clan folder holds, by which a folder is told to be a clan's.
bool HoldsClanFiles(const QDir& dir) {
    for (const QString& name : {kClanSettingsFile, kMembersFile, kClanWarsFile, ClanDatabase::kFileName}) {
        if (KindOfPath(dir.filePath(name)) != PathKind::Missing) return true;
    }
    return false;
}

}  // namespace

ClanPlaces::ClanPlaces(ClanStore home) : home_(std::move(home)) {}

ClanStore ClanPlaces::storeFor(const QString& folder) const {
    if (folder.isEmpty()) return home_;
    return ClanStore(folder, QDir(folder).filePath(kClanSettingsFile));
}

QString ClanPlaces::placeOf(const QString& path) const {
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return folder == QDir::cleanPath(QFileInfo(home_.folder()).absoluteFilePath()) ? QString() : folder;
}

QString ClanPlaces::last() const {
    return FromStored(home_.ReadSetting(kSection, kLastKey));
}

QStringList ClanPlaces::folders() const {
    const SettingsSnapshot settings = home_.ReadSettings();
    QStringList out;
    for (int i = 0; i < kRecentCount; ++i) {
        const QString value = settings.value(kSection, RecentKey(i));
        if (value.isEmpty()) continue;
        const QString folder = FromStored(value);
        if (!out.contains(folder)) out.append(folder);
    }
    return out;
}

QList<ClanPlaces::Recent> ClanPlaces::recent() const {
    QList<Recent> out;
    for (const QString& folder : folders()) {
        Recent r;
        r.folder = folder;
        r.missing = !folder.isEmpty() && KindOfPath(folder) != PathKind::Folder;
        if (!r.missing) {
            const SettingsSnapshot settings = storeFor(folder).ReadSettings();
            r.name = settings.value(QStringLiteral("General"), QStringLiteral("Clan Name"));
            r.tag = settings.value(QStringLiteral("General"), QStringLiteral("Clan Tag"));
        }
        out.append(r);
    }
    return out;
}

StoreResult ClanPlaces::keep(const QStringList& list, const QString& lastFolder) const {
    QList<SettingEntry> entries{{kSection, kLastKey, Stored(lastFolder)}};
    for (int i = 0; i < kRecentCount; ++i)
        entries.append({kSection, RecentKey(i), i < list.size() ? Stored(list[i]) : QString()});
    return home_.WriteSettings(entries);
}

StoreResult ClanPlaces::opened(const QString& folder) const {
    QStringList list = folders();
    // Until the user chooses another clan, the first clan's settings are left exactly as they were.
    // The first clan was the one in use until now, so the list starts with it behind.
    if (list.isEmpty()) {
        if (folder.isEmpty()) return StoreResult::Success();
        list.append(QString());
    }
    list.removeAll(folder);
    list.prepend(folder);
    return keep(list.mid(0, kRecentCount), folder);
}

StoreResult ClanPlaces::forget(const QString& folder) const {
    QStringList list = folders();
    list.removeAll(folder);
    const QString lastFolder = last();
    return keep(list, lastFolder == folder ? QString() : lastFolder);
}

ClanPlaces::Start ClanPlaces::clanToOpen(const QString& named) const {
    Start start{last(), {}};
    if (!named.isEmpty()) {
        const QString place = placeOf(named);
        if (place.isEmpty() || HoldsAClan(place)) return {place, {}};
        start.notice = QCoreApplication::translate("vl::ClanPlaces", "%1 holds no clan's records.")
                           .arg(QDir::toNativeSeparators(named));
    }
    if (!start.folder.isEmpty() && !HoldsAClan(start.folder)) {
        start.notice.append(start.notice.isEmpty() ? QString() : QStringLiteral(" "));
        start.notice.append(
            QCoreApplication::translate("vl::ClanPlaces", "The clan opened last, in %1, is no longer there.")
                .arg(QDir::toNativeSeparators(start.folder)));
        start.folder.clear();
    }
    if (!start.notice.isEmpty()) {
        start.notice.append(QLatin1Char(' '));
        start.notice.append(
            start.folder.isEmpty()
                ? QCoreApplication::translate("vl::ClanPlaces", "The first clan is open.")
                : QCoreApplication::translate("vl::ClanPlaces", "The clan opened last is open."));
    }
    return start;
}

bool ClanPlaces::HoldsAClan(const QString& folder) {
    return KindOfPath(folder) == PathKind::Folder && HoldsClanFiles(QDir(folder));
}

StoreResult ClanPlaces::createClan(const QString& folder, const QString& name) const {
    const QString shown = QDir::toNativeSeparators(folder);
    switch (KindOfPath(folder)) {
        case PathKind::Missing:
            if (!QDir().mkpath(folder))
                return StoreResult::Failure(
                    QCoreApplication::translate("vl::ClanPlaces", "The folder %1 could not be made.")
                        .arg(shown));
            break;
        case PathKind::Folder:
            if (HoldsClanFiles(QDir(folder)))
                return StoreResult::Failure(
                    QCoreApplication::translate("vl::ClanPlaces", "%1 already holds a clan's records.")
                        .arg(shown));
            break;
        default:
            return StoreResult::Failure(
                QCoreApplication::translate("vl::ClanPlaces", "%1 is not a folder.").arg(shown));
    }
    if (placeOf(folder).isEmpty())
        return StoreResult::Failure(
            QCoreApplication::translate("vl::ClanPlaces", "%1 keeps the first clan's lists.").arg(shown));
    // The settings file is what makes the folder a clan's, so it is written even for a clan with
    // no name yet.
    return storeFor(folder).WriteSetting(QStringLiteral("General"), QStringLiteral("Clan Name"), name);
}

namespace {

// The files of a clan's folder that are its records, relative to the folder: the lists, the
// database (with its write-ahead log, should a crash have left one) and every backup. The lock
// and the recovery file belong to the copy of the program that has the clan open.
QStringList RecordFiles(const QString& folder) {
    QStringList files;
    for (const QString& name : {kMembersFile, kClanWarsFile, ClanDatabase::kFileName,
                                ClanDatabase::kFileName + QStringLiteral("-wal")}) {
        if (KindOfPath(QDir(folder).filePath(name)) == PathKind::RegularFile) files.append(name);
    }
    const QDir dir(folder);
    QDirIterator it(dir.filePath(QStringLiteral("backups")), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(dir.relativeFilePath(it.next()));
    return files;
}

// The settings a clan keeps, without the list of clans the first clan's settings also hold.
QList<SettingEntry> ClanSettings(const SettingsSnapshot& settings) {
    QList<SettingEntry> entries;
    for (auto it = settings.values.cbegin(); it != settings.values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = it.key().left(slash);
        if (section == kSection) continue;
        entries.append({section, it.key().mid(slash + 1), it.value()});
    }
    return entries;
}

QString Failed(const QString& what, const QString& path, int error) {
    return QCoreApplication::translate("vl::ClanPlaces", "%1 %2: %3")
        .arg(what, QDir::toNativeSeparators(path), DescribeFileError(error));
}

// One file copied and read back: every byte as in the original.
QString CopyChecked(const QString& from, const QString& to) {
    const FileReadResult source = ReadRegularFile(from);
    if (!source.ok())
        return Failed(QCoreApplication::translate("vl::ClanPlaces", "Could not read"), from, source.error);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return Failed(QCoreApplication::translate("vl::ClanPlaces", "Could not make the folder of"), to,
                      EACCES);
    SafeFileWriter writer(to);
    writer.setNewFileMode(unsigned(std::max(ModeOfFile(from), 0600)));
    if (!writer.open() || !writer.write(source.bytes) || !writer.commit())
        return Failed(QCoreApplication::translate("vl::ClanPlaces", "Could not write"), to, writer.error());
    const FileReadResult copy = ReadRegularFile(to);
    if (!copy.ok() || copy.bytes != source.bytes)
        return QCoreApplication::translate("vl::ClanPlaces", "The copy %1 does not read back as %2 does.")
            .arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from));
    return {};
}

}  // namespace

StoreResult ClanPlaces::copyClan(const QString& from, const QString& to) const {
    if (HoldsAClan(to))
        return StoreResult::Failure(
            QCoreApplication::translate("vl::ClanPlaces", "%1 already holds a clan's records.")
                .arg(QDir::toNativeSeparators(to)));
    const ClanStore source = storeFor(from);
    const SettingsSnapshot settings = source.ReadSettings();
    if (!settings.ok) return StoreResult::Failure(settings.error);
    QStringList written;
    const auto undo = [&](const QString& why) {
        for (const QString& name : written) QFile::remove(QDir(to).filePath(name));
        QDir(to).rmpath(QStringLiteral("backups"));
        return StoreResult::Failure(why);
    };
    // The lists and the rest first, the settings last: they make the folder a clan's.
    for (const QString& name : RecordFiles(source.folder())) {
        if (const QString why = CopyChecked(QDir(source.folder()).filePath(name), QDir(to).filePath(name));
            !why.isEmpty())
            return undo(why);
        written.append(name);
    }
    const QList<SettingEntry> entries = ClanSettings(settings);
    const ClanStore target = storeFor(to);
    written.append(kClanSettingsFile);
    if (const StoreResult r = target.WriteSettings(
            entries.isEmpty()
                ? QList<SettingEntry>{{QStringLiteral("General"), QStringLiteral("Clan Name"), QString()}}
                : entries);
        !r.ok)
        return undo(r.error);
    const SettingsSnapshot copied = target.ReadSettings();
    for (const SettingEntry& e : entries) {
        if (copied.value(e.section, e.key) != e.value)
            return undo(QCoreApplication::translate(
                            "vl::ClanPlaces", "The settings copied to %1 do not read back as they were.")
                            .arg(QDir::toNativeSeparators(target.settingsFile())));
    }
    return StoreResult::Success();
}

StoreResult ClanPlaces::removeClan(const QString& folder) const {
    const ClanStore store = storeFor(folder);
    QStringList failed;
    for (const QString& name : RecordFiles(store.folder())) {
        const QString path = QDir(store.folder()).filePath(name);
        if (!QFile::remove(path)) failed.append(QDir::toNativeSeparators(path));
    }
    QDir(store.folder()).rmpath(QStringLiteral("backups"));
    if (folder.isEmpty()) {
        // The first clan's settings share their file with the list of clans, which stays.
        QList<SettingEntry> emptied = ClanSettings(store.ReadSettings());
        for (SettingEntry& e : emptied) e.value.clear();
        if (const StoreResult r = store.WriteSettings(emptied); !r.ok) failed.append(r.error);
    } else {
        if (!QFile::remove(store.settingsFile()))
            failed.append(QDir::toNativeSeparators(store.settingsFile()));
        QDir().rmdir(folder);  // only when nothing else is left in it
    }
    if (failed.isEmpty()) return StoreResult::Success();
    return StoreResult::Failure(
        QCoreApplication::translate("vl::ClanPlaces", "These could not be removed: %1")
            .arg(failed.join(QStringLiteral(", "))));
}

QString ClanTitle(const QString& name, const QString& tag) {
    if (tag.isEmpty()) return name;
    // Most leaders write the tag as the game shows it, in its brackets already.
    static const QString kOpening = QStringLiteral("[({<");
    const QString shownTag = kOpening.contains(tag.front()) ? tag : QStringLiteral("[%1]").arg(tag);
    return name.isEmpty() ? shownTag : QStringLiteral("%1 %2").arg(name, shownTag);
}

}  // namespace vl
