// The figures of the statistics window, counted from hand-made histories.
#include "app/clan_statistics.h"

#include <gtest/gtest.h>

#include "entry_list_model.h"

namespace vl {
namespace {

using Move = ClanHistory::Move;

// A moment of the user's own calendar.
QDateTime At(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

Move Joined(const QDateTime& at, qint64 member) {
    return {at, true, member};
}
Move Left(const QDateTime& at, qint64 member) {
    return {at, false, member};
}

TEST(ClanStatistics, MovesCountInTheMonthOfTheUsersCalendarQuietMonthsIncluded) {
    const std::vector<Move> moves{
        Joined(At(2026, 1, 31, 23, 59, 59), 1),  // the last second of January
        Joined(At(2026, 2, 1, 0, 0, 0), 2),      // the first of February
        Left(At(2026, 2, 1, 0, 0, 0), 3),       Joined(At(2026, 2, 28, 23, 59, 59), 4),
        Left(At(2026, 4, 1, 0, 0, 0), 2),  // March was quiet
    };
    const QDateTime now = At(2026, 4, 15);
    struct Case {
        QDateTime from;
        std::vector<std::tuple<QDate, int, int>> months;
    };
    const Case cases[] = {
        // All of the history: from the month of the first move.
        {{},
         {{QDate(2026, 1, 1), 1, 0},
          {QDate(2026, 2, 1), 2, 1},
          {QDate(2026, 3, 1), 0, 0},
          {QDate(2026, 4, 1), 0, 1}}},
        // A period that starts within February counts only what came after its start.
        {At(2026, 2, 10), {{QDate(2026, 2, 1), 1, 0}, {QDate(2026, 3, 1), 0, 0}, {QDate(2026, 4, 1), 0, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<QDate, int, int>> got;
        for (const MonthFigures& m : MovesPerMonth(moves, c.from, now))
            got.emplace_back(m.month, m.joined, m.left);
        EXPECT_EQ(got, c.months) << c.from.toString().toStdString();
    }
    // No history at all: this month, empty.
    const std::vector<MonthFigures> none = MovesPerMonth({}, {}, now);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].month, QDate(2026, 4, 1));
    EXPECT_EQ(none[0].joined + none[0].left, 0);
}

TEST(ClanStatistics, TheRosterSizeIsWalkedBackFromItsSizeNowOnePointPerSave) {
    // Three saves: two joined; one left and one joined in the same save; two left.
    const QDateTime s1 = At(2026, 3, 1), s2 = At(2026, 3, 5), s3 = At(2026, 3, 20);
    const std::vector<Move> moves{Joined(s1, 1), Joined(s1, 2), Left(s2, 3),
                                  Joined(s2, 4), Left(s3, 1),   Left(s3, 4)};
    const QDateTime now = At(2026, 4, 1);
    auto points = [](const std::vector<SizePoint>& p) {
        std::vector<std::pair<QDateTime, int>> out;
        for (const SizePoint& s : p) out.emplace_back(s.at, s.members);
        return out;
    };
    using Points = std::vector<std::pair<QDateTime, int>>;
    EXPECT_EQ(points(RosterSize(moves, 10, {}, now)), (Points{{s1, 12}, {s2, 12}, {s3, 10}, {now, 10}}));
    // From within: the size the period began with, then its saves.
    EXPECT_EQ(points(RosterSize(moves, 10, At(2026, 3, 3), now)),
              (Points{{At(2026, 3, 3), 12}, {s2, 12}, {s3, 10}, {now, 10}}));
    // A save at the very start of the period is one of its own.
    EXPECT_EQ(points(RosterSize(moves, 10, s3, now)), (Points{{s3, 10}, {now, 10}}));
    // No moves: the size now, at both ends of the period.
    EXPECT_EQ(points(RosterSize({}, 4, At(2026, 3, 2), now)), (Points{{At(2026, 3, 2), 4}, {now, 4}}));
}

TEST(ClanStatistics, StayingAMonthIsJudgedEachTimeAMemberCame) {
    const QDateTime now = At(2026, 6, 30);
    const std::vector<Move> moves{
        Joined(At(2026, 1, 1), 1),  // joined before the period below, never left
        Joined(At(2026, 3, 1), 2),  // left after ten days …
        Left(At(2026, 3, 11), 2),   //
        Joined(At(2026, 4, 1), 2),  // … came back and stayed
        Joined(At(2026, 4, 2), 3),  // left exactly 30 days later: they stayed 30 days
        Left(At(2026, 5, 2), 3),    //
        Joined(At(2026, 4, 3), 4),  // left a second short of 30 days
        Left(At(2026, 5, 3, 11, 59, 59), 4),
        Joined(At(2026, 6, 20), 5),  // too recent to tell
        Joined(At(2026, 6, 21), 6),  // too recent, but already gone
        Left(At(2026, 6, 22), 6),
        Left(At(2026, 2, 1), 7),    // a leave with no join known: nothing to judge
        Joined(At(2026, 2, 1), 0),  // a join the history could not tie to a member
    };
    struct Case {
        QDateTime from;
        int stayed, leftSooner, tooRecent;
    };
    const Case cases[] = {
        {{}, 3, 3, 1},
        {At(2026, 2, 15), 2, 3, 1},
        {At(2026, 6, 1), 0, 1, 1},
    };
    for (const Case& c : cases) {
        const Retention r = StayedThirtyDays(moves, c.from, now);
        EXPECT_EQ(std::tuple(r.stayed, r.leftSooner, r.tooRecent),
                  std::tuple(c.stayed, c.leftSooner, c.tooRecent))
            << c.from.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(*StayedThirtyDays(moves, {}, now).share(), 0.5);
    EXPECT_FALSE(StayedThirtyDays({}, {}, now).share().has_value());
}

TEST(ClanStatistics, MembersPerRankFollowTheRankBoxesAsTheyStandNow) {
    const EntryListModel list(QStringList{"Name: Ann | Rank: [K]", "Name: Bob | Rank: [P]",
                                          "Name: Cid | Rank: [P]", "Name: Dee | Rank: [Old]", "a loose line",
                                          "Name: Eve | Rank: "});
    auto figures = [&](const QStringList& tags) {
        std::vector<std::pair<QString, int>> out;
        for (const RankFigure& r : MembersPerRank(list.entries(), tags, "No known rank"))
            out.emplace_back(r.rank, r.members);
        return out;
    };
    using Figures = std::vector<std::pair<QString, int>>;
    // An empty box has no bar; those of no box's rank come last.
    EXPECT_EQ(figures({"[CL]", "", "[K]", "[P]", "[Old]"}),
              (Figures{{"[CL]", 0}, {"[K]", 1}, {"[P]", 2}, {"[Old]", 1}, {"No known rank", 2}}));
    // A rank renamed in its box: the lines still carrying the old tag are of no known rank.
    EXPECT_EQ(figures({"[CL]", "", "[K]", "[P]", "[Veteran]"}),
              (Figures{{"[CL]", 0}, {"[K]", 1}, {"[P]", 2}, {"[Veteran]", 0}, {"No known rank", 3}}));
}

TEST(ClanStatistics, PeriodsReachBackFromNow) {
    const QDateTime now = At(2026, 3, 31);
    EXPECT_EQ(PeriodStart(StatsPeriod::Days30, now), At(2026, 3, 1));
    EXPECT_EQ(PeriodStart(StatsPeriod::Days90, now), At(2025, 12, 31));
    EXPECT_EQ(PeriodStart(StatsPeriod::Year, now), At(2025, 3, 31));
    EXPECT_FALSE(PeriodStart(StatsPeriod::All, now).isValid());
}

}  // namespace
}  // namespace vl
