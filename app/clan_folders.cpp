#include "clan_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    ClanStore store(folder, QDir(folder).filePath(kClanSettingsFile));
    return store;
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

QString ClanTitle(const QString& name, const QString& tag) {
    if (tag.isEmpty()) return name;
    if (name.isEmpty()) return QStringLiteral("[%1]").arg(tag);
    return QStringLiteral("%1 [%2]").arg(name, tag);
}

}  // namespace vl
