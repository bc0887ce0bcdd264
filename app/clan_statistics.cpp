#include "clan_statistics.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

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

namespace {

// Moments as milliseconds since the epoch: a million comparisons of date-times in the user's
// zone would each look the zone up.
qint64 Ms(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}
qint64 FromMs(const QDateTime& from) {
    return from.isValid() ? Ms(from) : std::numeric_limits<qint64>::min();
}

}  // namespace

std::vector<SizePoint> RosterSize(const std::vector<ClanHistory::Move>& moves, int membersNow,
                                  const QDateTime& from, const QDateTime& now) {
    std::vector<SizePoint> points{{now, membersNow}};
    const qint64 fromMs = FromMs(from);
    const qint64 nowMs = Ms(now);
    qint64 lastMs = nowMs;
    int size = membersNow;
    // Newest first: a save's moves share their time, and before them the roster was smaller by
    // those who joined and larger by those who left.
    size_t i = moves.size();
    while (i > 0) {
        const QDateTime& at = moves[i - 1].at;
        const qint64 atMs = Ms(at);
        if (atMs > nowMs) {
            --i;
            continue;
        }
        if (atMs < fromMs) break;
        if (atMs != lastMs) points.push_back({at, size});
        lastMs = atMs;
        for (; i > 0 && Ms(moves[i - 1].at) == atMs; --i) size += moves[i - 1].joined ? -1 : 1;
    }
    if (from.isValid() && lastMs != fromMs) points.push_back({from, size});
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<MonthFigures> MovesPerMonth(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                        const QDateTime& now) {
    const auto monthOf = [](const QDateTime& t) {
        const QDate d = t.toLocalTime().date();
        return QDate(d.year(), d.month(), 1);
    };
    const QDate first =
        from.isValid() ? monthOf(from) : (moves.empty() ? monthOf(now) : monthOf(moves.front().at));
    const QDate last = monthOf(now);
    std::vector<MonthFigures> months;
    // Where each month begins in the user's zone, and where the last ends: a move is placed
    // among them, never converted to local time itself.
    std::vector<qint64> starts;
    for (QDate m = first; m <= last; m = m.addMonths(1)) {
        months.push_back({m, 0, 0});
        starts.push_back(Ms(m.startOfDay()));
    }
    starts.push_back(Ms(last.addMonths(1).startOfDay()));
    const qint64 fromMs = FromMs(from);
    const qint64 nowMs = Ms(now);
    for (const ClanHistory::Move& move : moves) {
        const qint64 atMs = Ms(move.at);
        if (atMs < fromMs || atMs > nowMs) continue;
        const auto next = std::upper_bound(starts.begin(), starts.end(), atMs);
        if (next == starts.begin() || next == starts.end()) continue;
        MonthFigures& m = months[size_t(next - starts.begin() - 1)];
        (move.joined ? m.joined : m.left) += 1;
    }
    return months;
}

Retention StayedThirtyDays(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                           const QDateTime& now) {
    constexpr qint64 kStay = qint64(kStayDays) * 24 * 60 * 60 * 1000;
    const qint64 fromMs = FromMs(from);
    const qint64 nowMs = Ms(now);
    // Each member's moves in turn: a join is followed by the leave that ended that stay, if any.
    std::unordered_map<qint64, qint64> joinedAt;
    Retention r;
    const auto judge = [&](qint64 joined, std::optional<qint64> left) {
        if (joined < fromMs) return;
        if (left && *left < joined + kStay)
            ++r.leftSooner;
        else if (joined + kStay <= nowMs)
            ++r.stayed;
        else
            ++r.tooRecent;
    };
    for (const ClanHistory::Move& move : moves) {
        const qint64 atMs = Ms(move.at);
        // A move the history could not tie to a member cannot be paired with its other end.
        if (move.memberId == 0 || atMs > nowMs) continue;
        if (move.joined) {
            joinedAt[move.memberId] = atMs;
        } else if (const auto it = joinedAt.find(move.memberId); it != joinedAt.end()) {
            judge(it->second, atMs);
            joinedAt.erase(it);
        }
    }
    for (const auto& [member, joined] : joinedAt) judge(joined, std::nullopt);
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
