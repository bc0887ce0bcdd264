#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vl {

// What changed in a list between the version a save replaced and the one it wrote, as the
// events the history keeps.
struct ListEvent {
    // A member who left and joined again is Rejoined, which only the clan's records can tell.
    enum class Kind { Joined, Left, RankChanged, Renamed, WarAdded, WarRemoved, Rejoined };
    Kind kind;
    // The member's name (after a rename, the new one), or the clan-war entry.
    QString subject;
    QString oldValue;
    QString newValue;
    // The entries the event took out of the list and put in, as the list holds them.
    QString oldEntry = {};
    QString newEntry = {};

    bool operator==(const ListEvent&) const = default;
};

// The member list's changes. Members are matched by name, each name as often as it stands in
// the list (two members may share one); an entry not of the Add form is a member named by the
// whole line, without a rank. `renamed` maps names the user changed by editing an entry in
// place to their new names, so that such a member is renamed rather than gone and new. Events
// come in the order of the entries: those who left as the old list had them, then the others as
// the new list has them.
std::vector<ListEvent> DiffRoster(const QStringList& before, const QStringList& after,
                                  const QStringList& rankTags, const QHash<QString, QString>& renamed = {});

// The clan-war list's changes: each entry added or removed, as often as it was.
std::vector<ListEvent> DiffClanWars(const QStringList& before, const QStringList& after);

}  // namespace vl
