/*
 * Checks how two states of a list become the events that lead from one to the other. Each case
 * hands the lines before and after to the diff and compares the whole result, so the order of the
 * events counts as well as their content. Members are matched by name, with a map of known renames
 * to link an old name to a new one; clan wars are matched by their whole line and by how often it
 * occurs.
 */
#include "app/roster_diff.h"

#include <gtest/gtest.h>

namespace vl {

// How a failing comparison shows an event.
void PrintTo(const ListEvent& e, std::ostream* os) {
    *os << int(e.kind) << " " << e.subject.toStdString() << " [" << e.oldValue.toStdString() << " -> "
        << e.newValue.toStdString() << "]";
}

namespace {

using Kind = ListEvent::Kind;

// Builds a line in the form the diff splits into name and rank. A line in another form is taken
// whole as the member's name, with an empty rank.
QString M(const QString& name, const QString& rank) {
    return "Name: " + name + " | Rank: " + rank;
}

// The events without the entries they name, which one case checks on its own.
std::vector<ListEvent> Bare(std::vector<ListEvent> events) {
    // The parameter is a copy, so blanking the entries leaves the caller's events alone and lets
    // the cases below omit those two fields.
    for (ListEvent& e : events) e.oldEntry = e.newEntry = QString();
    return events;
}

TEST(RosterDiff, EachChangeOfTheRosterIsOneEvent) {
    const QStringList tags = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        // Old name to new name. With Ann mapped to Anna the diff reports a rename; with the map
        // empty the same two lines give one Left and one Joined.
        QHash<QString, QString> renamed;
        std::vector<ListEvent> events;
    };
    // Where a name occurs twice, equal ranks pair up first: of Ann [K] and Ann [P] before and Ann
    // [K] after, the one reported as gone is [P]. A rename is reported under the new name and
    // precedes the rank change that came with it.
    const Case cases[] = {
        {"joined and left",
         {M("Ann", "[K]"), M("Bob", "[P]")},
         {M("Bob", "[P]"), M("Cid", "[I]")},
         {},
         {{Kind::Left, "Ann", "[K]", ""}, {Kind::Joined, "Cid", "", "[I]"}}},
        {"a rank changed",
         {M("Ann", "[K]")},
         {M("Ann", "[CL2]")},
         {},
         {{Kind::RankChanged, "Ann", "[K]", "[CL2]"}}},
        {"a sort, or a move, is no event",
         {M("Ann", "[K]"), M("Bob", "[CL]")},
         {M("Bob", "[CL]"), M("Ann", "[K]")},
         {},
         {}},
        {"renamed in place, and promoted on the way",
         {M("Ann", "[K]")},
         {M("Anna", "[CL]")},
         {{"Ann", "Anna"}},
         {{Kind::Renamed, "Anna", "Ann", "Anna"}, {Kind::RankChanged, "Anna", "[K]", "[CL]"}}},
        {"a new name without an edit is one who left and one who joined",
         {M("Ann", "[K]")},
         {M("Anna", "[K]")},
         {},
         {{Kind::Left, "Ann", "[K]", ""}, {Kind::Joined, "Anna", "", "[K]"}}},
        {"two of one name: one of them left",
         {M("Ann", "[K]"), M("Ann", "[P]")},
         {M("Ann", "[K]")},
         {},
         {{Kind::Left, "Ann", "[P]", ""}}},
        {"a second of one name joined",
         {M("Ann", "[K]")},
         {M("Ann", "[K]"), M("Ann", "[I]")},
         {},
         {{Kind::Joined, "Ann", "", "[I]"}}},
        {"a line not of the Add form is a member by that line",
         {"loose line"},
         {"loose line", "another"},
         {},
         {{Kind::Joined, "another", "", ""}}},
        {"nothing before", {}, {M("Ann", "[K]")}, {}, {{Kind::Joined, "Ann", "", "[K]"}}},
        {"nothing after", {M("Ann", "[K]")}, {}, {}, {{Kind::Left, "Ann", "[K]", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bare(DiffRoster(c.before, c.after, tags, c.renamed)), c.events);
    }
    // Each event names the entries it took out and put in, so the records follow the lines.
    const std::vector<ListEvent> renamed =
        DiffRoster({M("Ann", "[K]"), "gone"}, {M("Anna", "[CL]")}, tags, {{"Ann", "Anna"}});
    // The rename and the promotion come from one changed line, so both carry the same old and new
    // entry. The member who left has no new entry.
    const std::vector<ListEvent> expected = {
        {Kind::Left, "gone", "", "", "gone", ""},
        {Kind::Renamed, "Anna", "Ann", "Anna", M("Ann", "[K]"), M("Anna", "[CL]")},
        {Kind::RankChanged, "Anna", "[K]", "[CL]", M("Ann", "[K]"), M("Anna", "[CL]")}};
    EXPECT_EQ(renamed, expected);
}

TEST(RosterDiff, ClanWarsAddedAndRemovedAsOftenAsTheyWere) {
    const QStringList before = {"Clan Name: A | Clan Tag: [A]", "Clan Name: B | Clan Tag: [B]",
                                "Clan Name: B | Clan Tag: [B]"};
    const QStringList after = {"Clan Name: B | Clan Tag: [B]", "Clan Name: C | Clan Tag: [C]"};
    // B stands twice before and once after, so one removal is reported for it, not two and not
    // none. Removals precede additions.
    const std::vector<ListEvent> expected = {{Kind::WarRemoved, before[0], "", ""},
                                             {Kind::WarRemoved, before[1], "", ""},
                                             {Kind::WarAdded, after[1], "", ""}};
    EXPECT_EQ(Bare(DiffClanWars(before, after)), expected);
    EXPECT_TRUE(DiffClanWars(after, after).empty());
}

}  // namespace
}  // namespace vl
