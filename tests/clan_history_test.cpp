// The roster's history in a real SQLite database: what each save records, what the start finds
// changed without the program, and the members' details.
#include "app/clan_history.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/clan_database.h"
#include "app/clan_statistics.h"
#include "app/list_history.h"

namespace vl {
namespace {

using Kind = ListEvent::Kind;
using How = ClanHistory::How;
using Origin = EntryHistory::Origin;

const QStringList kTags = {"[CL]", "[CL2]", "[K]", "[P]", "[I]"};

QString M(const QString& name, const QString& rank) {
    return "Name: " + name + " | Rank: " + rank;
}

// One list as the window holds it: its entries, its undo history, and the stamp of the version
// its file holds, each save a new version.
class Roster {
public:
    explicit Roster(const QStringList& entries) : model_(entries), history_(model_) { stamp_ = next(); }

    EntryHistory& history() { return history_; }
    const EntryList& entries() const { return model_.entries(); }
    const FileStamp& stamp() const { return stamp_; }

    ListDocument::SavedVersion save() {
        ListDocument::SavedVersion v;
        v.before = saved_;
        v.beforeStamp = stamp_;
        v.provenance = history_.sinceClean();
        history_.stack().setClean();
        saved_ = model_.entries();
        stamp_ = next();
        v.after = saved_;
        v.afterStamp = stamp_;
        return v;
    }

    // The file changed without the window: what it holds now, a new version.
    void changeOutside(const QStringList& entries) {
        model_.setStringList(entries);
        saved_ = model_.entries();
        history_.stack().clear();
        stamp_ = next();
    }

private:
    FileStamp next() {
        FileStamp s;
        s.exists = s.hashed = true;
        s.size = ++version_;
        s.hash = 0x1000 + version_;
        return s;
    }

    EntryListModel model_;
    EntryHistory history_;
    EntryList saved_ = model_.entries();
    FileStamp stamp_;
    int version_ = 0;
};

struct Seen {
    Kind kind;
    QString subject;
    QString oldValue;
    QString newValue;
    How how;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& e, std::ostream* os) {
    *os << int(e.kind) << " " << e.subject.toStdString() << " [" << e.oldValue.toStdString() << " -> "
        << e.newValue.toStdString() << "] how " << int(e.how);
}

class ClanHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db_.open().ok);
        history_.setClock([this] { return clock_; });
    }

    // The events since the last call, oldest first.
    std::vector<Seen> newEvents() {
        std::vector<Seen> out;
        for (const ClanHistory::Event& e : history_.events()) {
            if (e.id <= seen_) break;
            out.insert(out.begin(), {e.kind, e.subject, e.oldValue, e.newValue, e.how});
        }
        const auto all = history_.events();
        if (!all.empty()) seen_ = all.front().id;
        return out;
    }

    const ClanHistory::Member* current(const QString& name) {
        members_ = history_.members();
        for (const auto& m : members_) {
            if (m.name == name) return &m;
        }
        return nullptr;
    }

    QTemporaryDir dir_;
    ClanDatabase db_{dir_.path()};
    ClanHistory history_{db_};
    QDateTime clock_{QDate(2026, 12, 1), QTime(12, 0), Qt::UTC};
    qint64 seen_ = 0;
    std::vector<ClanHistory::Member> members_;
};

TEST_F(ClanHistoryTest, EachSaveRecordsWhatChangedAndHowItCame) {
    Roster roster({M("Ann", "[K]"), M("Bob", "[P]"), M("Bob", "[P]"), "a loose line"});
    // The first start takes the roster as it stands: nobody knows when they joined.
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_TRUE(newEvents().empty());
    ASSERT_EQ(history_.members().size(), 4u);
    EXPECT_FALSE(current("Ann")->joined.isValid());
    EXPECT_EQ(current("Ann")->rank, "[K]");
    EXPECT_EQ(current("a loose line")->rank, "");

    EntryHistory& h = roster.history();
    h.append({M("Cid", "[I]")}, "Add");
    h.append({M("Dee", "[I]"), M("Eve", "[I]")}, "Paste", Origin::Paste);
    h.removeRows({2}, "Delete");                     // one of the two Bobs
    h.edit(0, M("Anna", "[K]"), "Edit");             // renamed in place
    h.edit(0, M("Anna", "[CL2]"), "Edit");           // and promoted
    h.editRows({3}, {M("Cid", "[P]")}, "Set Rank");  // the new one promoted before the save
    h.append({M("Zed", "[I]")}, "Add");
    h.stack().undo();      // added and taken back: no event
    h.move(0, 1, "Move");  // a move is no event
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    const std::vector<Seen> first = {
        {Kind::Left, "Bob", "[P]", "", How::Delete},
        {Kind::Renamed, "Anna", "Ann", "Anna", How::Edit},
        {Kind::RankChanged, "Anna", "[K]", "[CL2]", How::Edit},
        {Kind::Joined, "Cid", "", "[P]", How::Add},
        {Kind::Joined, "Dee", "", "[I]", How::Paste},
        {Kind::Joined, "Eve", "", "[I]", How::Paste},
    };
    EXPECT_EQ(newEvents(), first);
    const ClanHistory::Member* anna = current("Anna");
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->formerNames, QStringList{"Ann"});
    EXPECT_EQ(anna->lastRankChange, clock_);
    EXPECT_EQ(current("Dee")->joined, clock_.date());
    EXPECT_EQ(current("Bob")->entry, M("Bob", "[P]"));  // the other Bob stays

    // A member who left and comes back is the same person again, with their history.
    clock_ = clock_.addDays(3);
    const qint64 eve = current("Eve")->id;
    ASSERT_EQ(roster.entries().at(5), M("Eve", "[I]"));
    roster.history().removeRows({5}, "Delete");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    ASSERT_EQ(history_.members(true).size(), 2u);  // Bob left before
    EXPECT_EQ(history_.members(true).front().name, "Eve");
    EXPECT_EQ(history_.members(true).front().leftAt, clock_);
    clock_ = clock_.addDays(1);
    roster.history().replaceAll(EntryList(QStringList{M("Eve", "[K]")} + roster.entries().toStringList()),
                                "Import", -1, -1, Origin::Import);
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    EXPECT_EQ(newEvents(), (std::vector<Seen>{{Kind::Left, "Eve", "[I]", "", How::Delete},
                                              {Kind::Rejoined, "Eve", "", "[K]", How::Import}}));
    EXPECT_EQ(current("Eve")->id, eve);
    EXPECT_EQ(history_.members(true).size(), 1u);
    EXPECT_EQ(history_.events(eve).size(), 3u);  // joined, left, joined again

    // A sort changes nothing the history keeps.
    roster.history().replaceAll(EntryList(roster.entries().permuted({5, 4, 3, 2, 1, 0})), "Sort");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    EXPECT_TRUE(newEvents().empty());
}

TEST_F(ClanHistoryTest, TheStartRecordsWhatChangedWithoutTheProgram) {
    Roster roster({M("Ann", "[K]"), M("Bob", "[P]")});
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    // The same version again: nothing to do.
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_TRUE(newEvents().empty());

    // Edited in another program, or saved by a copy that died before it recorded the save.
    roster.changeOutside({M("Bob", "[CL]"), M("Cid", "[I]")});
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_EQ(newEvents(), (std::vector<Seen>{{Kind::Left, "Ann", "[K]", "", How::FoundAtStart},
                                              {Kind::RankChanged, "Bob", "[P]", "[CL]", How::FoundAtStart},
                                              {Kind::Joined, "Cid", "", "[I]", How::FoundAtStart}}));

    // A save from a version the database does not know compares with what the database holds.
    roster.changeOutside({M("Bob", "[CL]"), M("Cid", "[I]"), M("Dan", "[I]")});
    roster.history().append({M("Eli", "[I]")}, "Add");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    EXPECT_EQ(newEvents(), (std::vector<Seen>{{Kind::Joined, "Dan", "", "[I]", How::Unknown},
                                              {Kind::Joined, "Eli", "", "[I]", How::Add}}));
    // And the database follows the file from then on.
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_TRUE(newEvents().empty());

    // Members but no version of the list (its record lost): compared, never taken in twice.
    QSqlQuery q(db_.database());
    ASSERT_TRUE(q.exec("DELETE FROM known_lists"));
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_TRUE(newEvents().empty());
    EXPECT_EQ(history_.members().size(), 4u);
}

TEST_F(ClanHistoryTest, ClanWarsAddedAndRemoved) {
    const QString a = "Clan Name: Foes | Clan Tag: [F]";
    const QString b = "Clan Name: Rivals | Clan Tag: [R]";
    Roster wars({a});
    ASSERT_EQ(history_.catchUp(ListKind::ClanWars, wars.entries(), wars.stamp(), {}), "");
    wars.history().append({b}, "Add");
    wars.history().removeRows({0}, "Delete");
    ASSERT_EQ(history_.recordSave(ListKind::ClanWars, wars.save(), {}), "");
    EXPECT_EQ(newEvents(), (std::vector<Seen>{{Kind::WarRemoved, a, "", "", How::Delete},
                                              {Kind::WarAdded, b, "", "", How::Add}}));
    for (const ClanHistory::Event& e : history_.events()) EXPECT_EQ(e.list, ListKind::ClanWars);
    // The member list's history is apart from it.
    Roster roster({M("Ann", "[K]")});
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    EXPECT_EQ(history_.members().size(), 1u);
}

// What the statistics count: the roster's comings and goings, one member through leaving and
// coming back, and renames and rank changes left out.
TEST_F(ClanHistoryTest, TheRostersMovesFollowAMemberWhoLeftAndCameBack) {
    Roster roster({M("Ann", "[K]"), M("Bob", "[P]")});
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    const QDateTime t1 = clock_, t2 = clock_.addDays(3), t3 = clock_.addDays(40);
    roster.history().append({M("Cid", "[I]")}, "Add");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    clock_ = t2;
    roster.history().removeRows({2}, "Delete");
    roster.history().edit(0, M("Anna", "[CL]"), "Edit");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");
    clock_ = t3;
    roster.history().append({M("Cid", "[I]")}, "Bring Back");
    ASSERT_EQ(history_.recordSave(ListKind::Members, roster.save(), kTags), "");

    const std::vector<ClanHistory::Move> moves = history_.rosterMoves();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(std::tuple(moves[0].at, moves[0].joined), std::tuple(t1, true));
    EXPECT_EQ(std::tuple(moves[1].at, moves[1].joined), std::tuple(t2, false));
    EXPECT_EQ(std::tuple(moves[2].at, moves[2].joined), std::tuple(t3, true));
    EXPECT_TRUE(moves[0].memberId == moves[1].memberId && moves[1].memberId == moves[2].memberId);
    EXPECT_EQ(history_.memberCount(), 3);

    const QDateTime now = t3.addDays(31);
    const Retention stay = StayedThirtyDays(moves, {}, now);
    EXPECT_EQ(std::tuple(stay.stayed, stay.leftSooner), std::tuple(1, 1));
    std::vector<int> sizes;
    for (const SizePoint& p : RosterSize(moves, history_.memberCount(), {}, now)) sizes.push_back(p.members);
    EXPECT_EQ(sizes, (std::vector<int>{3, 2, 3, 3}));
}

// A clan war's record: kept for the war it was given to when its line is there twice, cleared
// field by field, kept when the war is taken off the list, and bound as values.
TEST_F(ClanHistoryTest, AWarsRecordIsKeptWithTheWar) {
    const QString foes = "Clan Name: Foes | Clan Tag: [F]";
    const QString sql = "Clan Name: x'); DELETE FROM wars; -- | Clan Tag: [X]";
    Roster wars({foes, sql, foes});
    ASSERT_EQ(history_.catchUp(ListKind::ClanWars, wars.entries(), wars.stamp(), {}), "");
    const QList<qint64> twice = history_.warsWithEntry(foes);
    ASSERT_EQ(twice.size(), 2);
    using Result = ClanHistory::WarResult;
    const ClanHistory::WarDetails won{QDate(2026, 11, 7), Result::Won, 12, 8, "Close; \"ask\" Ada"};
    ASSERT_EQ(history_.setWarDetails(twice[1], won), "");
    ASSERT_EQ(history_.setWarDetails(history_.warsWithEntry(sql).value(0), {{}, Result::Draw, 3, {}, sql}),
              "");
    std::vector<ClanHistory::War> now = history_.wars();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0].details, ClanHistory::WarDetails{});
    EXPECT_EQ(now[1].details, (ClanHistory::WarDetails{{}, Result::Draw, 3, std::nullopt, sql}));
    EXPECT_EQ(now[2].details, won);
    EXPECT_NE(history_.setWarDetails(now[2].id + 100, won), "");

    // Taken off the list: a past war, its record kept.
    wars.history().removeRows({1}, "Delete");
    ASSERT_EQ(history_.recordSave(ListKind::ClanWars, wars.save(), {}), "");
    EXPECT_EQ(history_.wars().size(), 2u);
    now = history_.wars(true);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(now[1].removedAt.isValid());
    EXPECT_EQ(now[1].details.notes, sql);
}

TEST_F(ClanHistoryTest, DetailsAreKeptAndValuesStayValues) {
    const QString sql = "Bob'); DROP TABLE members; --";
    Roster roster({M(sql, "[P]")});
    ASSERT_EQ(history_.catchUp(ListKind::Members, roster.entries(), roster.stamp(), kTags), "");
    const qint64 id = history_.members().front().id;
    ASSERT_EQ(history_.setDetails({{id, {QDate(2024, 2, 29), "Leads the raids; \"ask\" first"}}}), "");
    const std::optional<ClanHistory::Member> m = history_.member(id);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, sql);
    EXPECT_EQ(m->joined, QDate(2024, 2, 29));
    EXPECT_EQ(m->notes, "Leads the raids; \"ask\" first");
    EXPECT_FALSE(history_.member(id + 1));
}

TEST(ClanDatabaseMigration, AFirstVersionDatabaseIsBroughtForwardWithItsRecords) {
    QTemporaryDir dir;
    {
        // What the first version of the schema made.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(dir.filePath(ClanDatabase::kFileName));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* s :
             {"CREATE TABLE members (id INTEGER PRIMARY KEY, name TEXT NOT NULL, joined TEXT, "
              "last_rank_change "
              "TEXT, notes TEXT NOT NULL DEFAULT '', left_at TEXT)",
              "CREATE INDEX members_by_name ON members(name)",
              "CREATE TABLE former_names (member_id INTEGER NOT NULL REFERENCES members(id) ON DELETE "
              "CASCADE, "
              "name TEXT NOT NULL, until TEXT NOT NULL)",
              "CREATE TABLE events (id INTEGER PRIMARY KEY, at TEXT NOT NULL, list TEXT NOT NULL, kind TEXT "
              "NOT "
              "NULL, subject TEXT NOT NULL, old_value TEXT, new_value TEXT, how TEXT NOT NULL)",
              "CREATE TABLE known_lists (list TEXT PRIMARY KEY, entries BLOB NOT NULL, seen_at TEXT NOT "
              "NULL)",
              "INSERT INTO members (name, notes) VALUES ('Ann', 'kept')", "PRAGMA user_version = 1"}) {
            ASSERT_TRUE(q.exec(s)) << s;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");
    ClanDatabase db(dir.path());
    ASSERT_TRUE(db.open().ok);
    EXPECT_EQ(db.schemaVersion(), ClanDatabase::kSchemaVersion);
    ClanHistory history(db);
    const std::vector<ClanHistory::Member> members = history.members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.front().notes, "kept");
}

}  // namespace
}  // namespace vl
