#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/clan_history.h"

class EntryList;

namespace vl {

// The figures the statistics window draws, counted from the roster's comings and goings as
// the history holds them. Each takes the moment it counts up to, so that tests can fix it.

enum class StatsPeriod { Days30, Days90, Year, All };
// The first moment a period counts; not valid for all of the history.
QDateTime PeriodStart(StatsPeriod period, const QDateTime& now);

struct SizePoint {
    QDateTime at;
    int members = 0;
};
// The roster's size after each save that changed it, walked back from its size now: from the
// size at `from` (when the history reaches back that far) to the size at `now`.
std::vector<SizePoint> RosterSize(const std::vector<ClanHistory::Move>& moves, int membersNow,
                                  const QDateTime& from, const QDateTime& now);

struct MonthFigures {
    QDate month;  // its first day
    int joined = 0;
    int left = 0;
};
// Those who joined (or joined again) and those who left in each month of the user's calendar
// from `from` (or the first move) to `now`, quiet months included.
std::vector<MonthFigures> MovesPerMonth(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                        const QDateTime& now);

inline constexpr int kStayDays = 30;
struct Retention {
    int stayed = 0;      // still in the clan 30 days after they joined
    int leftSooner = 0;  // left within 30 days
    int tooRecent = 0;   // joined less than 30 days ago and still here
    // The share of those who can be judged that stayed, 0 to 1; none when nobody can be.
    std::optional<double> share() const {
        const int judged = stayed + leftSooner;
        return judged == 0 ? std::nullopt : std::optional<double>(double(stayed) / judged);
    }
};
// Of the members who joined from `from` on, each time they joined: who stayed 30 days. A member
// who left and came back counts once for each time they came.
Retention StayedThirtyDays(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                           const QDateTime& now);

struct RankFigure {
    QString rank;
    int members = 0;
};
// Members per rank, in the order of the rank boxes (empty boxes left out), then those whose line
// carries no box's tag as `noRank`.
std::vector<RankFigure> MembersPerRank(const EntryList& entries, const QStringList& rankTags,
                                       const QString& noRank);

}  // namespace vl
