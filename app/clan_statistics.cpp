#include "clan_statistics.h"

#include <QHash>

#include "app/list_entries.h"
#include "entry_list.h"

namespace vl {

QDateTime PeriodStart(StatsPeriod period, const QDateTime& now) {
    switch (period) {
        case StatsPeriod::Days30:
            return now.addDays(-30);
        case StatsPeriod::Days90:
            return now.addDays(-90);
        case StatsPeriod::Year:
            return now.addYears(-1);
        case StatsPeriod::All:
            break;
    }
    return {};
}

std::vector<SizePoint> RosterSize(const std::vector<ClanHistory::Move>& moves, int membersNow,
                                  const QDateTime& from, const QDateTime& now) {
    std::vector<SizePoint> points{{now, membersNow}};
    int size = membersNow;
    // Newest first: a save's moves share their time, and before them the roster was smaller by
    // those who joined and larger by those who left.
    size_t i = moves.size();
    while (i > 0) {
        const QDateTime at = moves[i - 1].at;
        if (at > now) {
            --i;
            continue;
        }
        if (from.isValid() && at < from) break;
        if (points.back().at != at) points.push_back({at, size});
        for (; i > 0 && moves[i - 1].at == at; --i) size += moves[i - 1].joined ? -1 : 1;
    }
    if (from.isValid() && points.back().at != from) points.push_back({from, size});
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<MonthFigures> MovesPerMonth(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                        const QDateTime& now) {
    const auto monthOf = [](const QDateTime& t) {
        const QDate d = t.toLocalTime().date();
        return QDate(d.year(), d.month(), 1);
    };
    QDate first = from.isValid() ? monthOf(from) : (moves.empty() ? monthOf(now) : monthOf(moves.front().at));
    const QDate last = monthOf(now);
    std::vector<MonthFigures> months;
    for (QDate m = first; m <= last; m = m.addMonths(1)) months.push_back({m, 0, 0});
    for (const ClanHistory::Move& move : moves) {
        if ((from.isValid() && move.at < from) || move.at > now) continue;
        const QDate m = monthOf(move.at);
        const qint64 index = (m.year() - first.year()) * 12 + m.month() - first.month();
        if (index < 0 || index >= qint64(months.size())) continue;
        (move.joined ? months[size_t(index)].joined : months[size_t(index)].left) += 1;
    }
    return months;
}

Retention StayedThirtyDays(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                           const QDateTime& now) {
    // Each member's moves in turn: a join is followed by the leave that ended that stay, if any.
    QHash<qint64, QDateTime> joinedAt;
    Retention r;
    const auto judge = [&](const QDateTime& joined, const QDateTime& left) {
        if (from.isValid() && joined < from) return;
        const QDateTime enough = joined.addDays(kStayDays);
        if (left.isValid() && left < enough)
            ++r.leftSooner;
        else if (enough <= now)
            ++r.stayed;
        else
            ++r.tooRecent;
    };
    for (const ClanHistory::Move& move : moves) {
        // A move the history could not tie to a member cannot be paired with its other end.
        if (move.memberId == 0 || move.at > now) continue;
        if (move.joined) {
            joinedAt.insert(move.memberId, move.at);
        } else if (const auto it = joinedAt.find(move.memberId); it != joinedAt.end()) {
            judge(*it, move.at);
            joinedAt.erase(it);
        }
    }
    for (auto it = joinedAt.cbegin(); it != joinedAt.cend(); ++it) judge(it.value(), {});
    return r;
}

std::vector<RankFigure> MembersPerRank(const EntryList& entries, const QStringList& rankTags,
                                       const QString& noRank) {
    std::vector<int> counts(size_t(rankTags.size()) + 1, 0);
    entries.forEach([&](QStringView entry) { ++counts[size_t(KnownRankPosition(entry, rankTags))]; });
    std::vector<RankFigure> out;
    for (int i = 0; i < rankTags.size(); ++i) {
        if (!rankTags[i].trimmed().isEmpty()) out.push_back({rankTags[i], counts[size_t(i)]});
    }
    out.push_back({noRank, counts.back()});
    return out;
}

}  // namespace vl
