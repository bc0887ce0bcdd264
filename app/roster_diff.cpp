/*
 * Works out which events lead from one version of a list to another. In both functions an entry of
 * the new list uses up one match from the old, so duplicates pair off one by one and what is left
 * over was removed. Members are matched by parsed name, with renames and rank changes found on the
 * way, while clan wars are matched by the whole line. Removals come first in both results, and a
 * mere change of order gives no event.
 */
#include "roster_diff.h"

#include "app/list_entries.h"

namespace vl {
namespace {

struct Member {
    QString name;
    QString rank;
    QString entry;
};

Member AsMember(const QString& entry, const QStringList& rankTags) {
    if (const std::optional<MemberEntry> m = ParseMemberEntry(entry, rankTags))
        return {m->name, m->rank, entry};
    return {entry, QString(), entry};
}

}  // namespace

std::vector<ListEvent> DiffRoster(const QStringList& before, const QStringList& after,
                                  const QStringList& rankTags, const QHash<QString, QString>& renamed) {
    // The old members by name, each name a queue of its members in list order.
    QHash<QString, QList<Member>> old;
    for (const QString& entry : before) {
        Member m = AsMember(entry, rankTags);
        old[m.name].append(std::move(m));
    }
    std::vector<ListEvent> events;
    // Who has left is known only after the whole new list has been matched, yet those events come
    // first, so the others wait here.
    std::vector<ListEvent> later;
    for (const QString& entry : after) {
        const Member m = AsMember(entry, rankTags);
        // Removes and returns the first old member of that name still waiting, or nothing when
        // there is none. Taking it out keeps a second entry of the same name from matching the
        // same member.
        auto take = [&](const QString& name) -> std::optional<Member> {
            const auto it = old.find(name);
            if (it == old.end() || it->isEmpty()) return std::nullopt;
            return it->takeFirst();
        };
        std::optional<Member> was = take(m.name);
        if (!was) {
            // Renamed in place: the old name's member, under the new name.
            const QString from = renamed.key(m.name);
            // A rename is tried only when no old member of the new name is left. With Ann renamed
            // to Anna, the new entry Anna takes the old member Ann. The assignment inside the
            // condition is intended: the rank check below needs `was`.
            if (!from.isEmpty() && (was = take(from))) {
                later.push_back({ListEvent::Kind::Renamed, m.name, from, m.name, was->entry, m.entry});
            } else {
                later.push_back({ListEvent::Kind::Joined, m.name, QString(), m.rank, QString(), m.entry});
                continue;
            }
        }
        // This runs after a rename too, so a member both renamed and given another rank yields two
        // events.
        if (was->rank != m.rank)
            later.push_back({ListEvent::Kind::RankChanged, m.name, was->rank, m.rank, was->entry, m.entry});
    }
    // Whoever is left over left, in the old list's order.
    for (const QString& entry : before) {
        const Member m = AsMember(entry, rankTags);
        const auto it = old.find(m.name);
        if (it != old.end() && !it->isEmpty()) {
            // The details come from the member left in the queue, not from the line being visited.
            // With two old members named A and one new, the first A pairs off, and the walk
            // reports the second one's rank and entry.
            const Member gone = it->takeFirst();
            events.push_back({ListEvent::Kind::Left, m.name, gone.rank, QString(), gone.entry, QString()});
        }
    }
    events.insert(events.end(), later.begin(), later.end());
    return events;
}

// From x, x to x, y the count of x falls from 2 to 1 and y is added. The walk over the old list
// then finds one x left and removes it, so the result is x removed, y added.
std::vector<ListEvent> DiffClanWars(const QStringList& before, const QStringList& after) {
    QHash<QString, int> count;
    for (const QString& entry : before) ++count[entry];
    std::vector<ListEvent> added;
    for (const QString& entry : after) {
        // value reads the count without inserting a key, so entries found only in the new list do
        // not enter the hash.
        if (count.value(entry) > 0) {
            --count[entry];
        } else {
            added.push_back({ListEvent::Kind::WarAdded, entry, QString(), QString(), QString(), entry});
        }
    }
    std::vector<ListEvent> events;
    for (const QString& entry : before) {
        if (count.value(entry) > 0) {
            --count[entry];
            events.push_back({ListEvent::Kind::WarRemoved, entry, QString(), QString(), entry, QString()});
        }
    }
    events.insert(events.end(), added.begin(), added.end());
    return events;
}

}  // namespace vl
