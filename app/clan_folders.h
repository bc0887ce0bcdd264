#pragma once

#include <QList>
#include <QString>

#include "app/clan_store.h"

namespace vl {

// A clan kept in a folder of the user's choosing holds everything of that clan: its settings in
// `Clan.ini` (the same entries the first clan keeps in the user's settings store), its two list
// files, its backups, its database, its lock and its recovery file. The first clan is where it
// always was: the user's settings store and the lists beside the program.
inline const QString kClanSettingsFile = QStringLiteral("Clan.ini");

// The folders the user opened, newest first, as the first clan's settings store keeps them. An
// empty folder stands for the first clan.
class ClanPlaces {
public:
    static constexpr int kRecentCount = 10;

    // `home` is the first clan's store, whose settings keep the list.
    explicit ClanPlaces(ClanStore home);

    const ClanStore& home() const { return home_; }
    // The store of the clan in `folder`; the first clan's for an empty folder.
    ClanStore storeFor(const QString& folder) const;
    // The folder a path names, as the list keeps it: absolute and clean, and empty for the first
    // clan's folder.
    QString placeOf(const QString& path) const;

    // The clan opened last: empty (the first clan) until the user chose another.
    QString last() const;
    struct Recent {
        QString folder;  // empty: the first clan
        QString name;
        QString tag;
        bool missing = false;  // the folder is no longer there
    };
    QList<Recent> recent() const;
    // Puts `folder` first in the list and makes it the clan opened at the next start. Nothing is
    // written while the first clan is the only one the user ever opened.
    StoreResult opened(const QString& folder) const;
    // Takes a folder that is gone off the list.
    StoreResult forget(const QString& folder) const;

    // The clan to open at the start: the one named on the command line (`named`, empty when
    // none), or else the one opened last; the first clan where that one holds no clan (any
    // longer), with a notice saying so.
    struct Start {
        QString folder;
        QString notice;
    };
    Start clanToOpen(const QString& named) const;

    // Whether `folder` already holds a clan's records.
    static bool HoldsAClan(const QString& folder);
    // Makes `folder` (and the folders above it) a new clan's, its name stored. A folder that
    // holds a clan's records, or anything but a clan folder's files, is left alone.
    StoreResult createClan(const QString& folder, const QString& name) const;

    // Copies every record of the clan in `from` into the folder `to`, which must hold no clan:
    // its settings, lists, database and backups, each file read back and compared byte for byte
    // with what it copies. Whatever it wrote is taken away again when any step fails. The clan
    // must not be open while it is copied.
    StoreResult copyClan(const QString& from, const QString& to) const;
    // Takes away the records of the clan in `folder` (its settings emptied, for the first clan),
    // once they are kept elsewhere.
    StoreResult removeClan(const QString& folder) const;

private:
    QStringList folders() const;
    StoreResult keep(const QStringList& folders, const QString& last) const;

    ClanStore home_;
};

// "Night Owls [NO]", from a tag written "NO" or "[NO]"; whichever of the two is empty is left out.
QString ClanTitle(const QString& name, const QString& tag);

}  // namespace vl
