#include "roster_diff.h"

#include "app/list_entries.h"

namespace vl {
namespace {

struct Member {
    QString name;
    QString rank;
};

Member AsMember(const QString& entry, const QStringList& rankTags) {
    if (const std::optional<MemberEntry> m = ParseMemberEntry(entry, rankTags)) return {m->name, m->rank};
    return {entry, QString()};
}

}  // namespace

std::vector<ListEvent> DiffRoster(const QStringList& before, const QStringList& after,
                                  const QStringList& rankTags, const QHash<QString, QString>& renamed) {
    // The old members by name, each name a queue of its ranks in list order.
    QHash<QString, QList<QString>> old;
    for (const QString& entry : before) {
        const Member m = AsMember(entry, rankTags);
        old[m.name].append(m.rank);
    }
    std::vector<ListEvent> events;
    std::vector<ListEvent> later;
    for (const QString& entry : after) {
        const Member m = AsMember(entry, rankTags);
        auto take = [&](const QString& name) -> std::optional<QString> {
            const auto it = old.find(name);
            if (it == old.end() || it->isEmpty()) return std::nullopt;
            return it->takeFirst();
        };
        std::optional<QString> rank = take(m.name);
        if (!rank) {
            // Renamed in place: the old name's member, under the new name.
            const QString from = renamed.key(m.name);
            if (!from.isEmpty() && (rank = take(from))) {
                later.push_back({ListEvent::Kind::Renamed, m.name, from, m.name});
            } else {
                later.push_back({ListEvent::Kind::Joined, m.name, QString(), m.rank});
                continue;
            }
        }
        if (*rank != m.rank) later.push_back({ListEvent::Kind::RankChanged, m.name, *rank, m.rank});
    }
    // Whoever is left over left, in the old list's order.
    for (const QString& entry : before) {
        const Member m = AsMember(entry, rankTags);
        const auto it = old.find(m.name);
        if (it != old.end() && !it->isEmpty()) {
            events.push_back({ListEvent::Kind::Left, m.name, it->takeFirst(), QString()});
        }
    }
    events.insert(events.end(), later.begin(), later.end());
    return events;
}

std::vector<ListEvent> DiffClanWars(const QStringList& before, const QStringList& after) {
    QHash<QString, int> count;
    for (const QString& entry : before) ++count[entry];
    std::vector<ListEvent> added;
    for (const QString& entry : after) {
        if (count.value(entry) > 0) {
            --count[entry];
        } else {
            added.push_back({ListEvent::Kind::WarAdded, entry, QString(), QString()});
        }
    }
    std::vector<ListEvent> events;
    for (const QString& entry : before) {
        if (count.value(entry) > 0) {
            --count[entry];
            events.push_back({ListEvent::Kind::WarRemoved, entry, QString(), QString()});
        }
    }
    events.insert(events.end(), added.begin(), added.end());
    return events;
}

}  // namespace vl
