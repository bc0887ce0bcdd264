/*
 * Follows the member and war lists in the clan database: each new version of a list is compared
 * with the rows already held, and the differences are written as events along with the changed
 * rows. catchUp takes a list as it stands in its file, recordSave one the program has just saved;
 * both hand a first-seen list to takeAsItStands and other differences to apply. Each of those two
 * works in a single transaction that also stores the list's version, so rows, events and version
 * move together. The reading methods turn the rows back into structs. They leave a failed query's
 * text in error_, which catchUp and recordSave clear before they rely on it.
 */
#include "clan_history.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "app/clan_database.h"

namespace vl {
namespace {

// These words are stored in known_lists and events, and events() and rosterMoves() also spell them
// out in their own code. A changed word would leave the stored versions and events unmatched.
const char* ListKey(ListKind list) {
    return list == ListKind::Members ? "members" : "wars";
}

struct KindName {
    ListEvent::Kind kind;
    const char* key;
};
// Read in both directions, by KindKey when an event is written and by KindFromKey when it is read.
// The keys are stored in the events table, and rosterMoves names three of them in its SQL, so a
// key has to stay as it is once rows carry it.
const KindName kKinds[] = {
    {ListEvent::Kind::Joined, "joined"},      {ListEvent::Kind::Left, "left"},
    {ListEvent::Kind::RankChanged, "rank"},   {ListEvent::Kind::Renamed, "renamed"},
    {ListEvent::Kind::WarAdded, "war-added"}, {ListEvent::Kind::WarRemoved, "war-removed"},
    {ListEvent::Kind::Rejoined, "rejoined"},
};

QString KindKey(ListEvent::Kind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) return QLatin1String(k.key);
    }
    return {};
}

std::optional<ListEvent::Kind> KindFromKey(const QString& key) {
    for (const KindName& k : kKinds) {
        if (key == QLatin1String(k.key)) return k.kind;
    }
    return std::nullopt;
}

struct HowName {
    ClanHistory::How how;
    const char* key;
    const char* text;
};
// The key is what the database stores and the text is what the user sees. The texts are marked
// here for the translators and looked up in HowText; the context "ClanHistory" must be the same in
// both places, or the translation isn't found.
const HowName kHows[] = {
    {ClanHistory::How::Add, "add", QT_TRANSLATE_NOOP("ClanHistory", "Add")},
    {ClanHistory::How::Delete, "delete", QT_TRANSLATE_NOOP("ClanHistory", "Delete")},
    {ClanHistory::How::Edit, "edit", QT_TRANSLATE_NOOP("ClanHistory", "Edit")},
    {ClanHistory::How::Paste, "paste", QT_TRANSLATE_NOOP("ClanHistory", "Paste")},
    {ClanHistory::How::Import, "import", QT_TRANSLATE_NOOP("ClanHistory", "Import")},
    {ClanHistory::How::Restore, "restore", QT_TRANSLATE_NOOP("ClanHistory", "Restore")},
    {ClanHistory::How::Recover, "recover", QT_TRANSLATE_NOOP("ClanHistory", "Recover")},
    {ClanHistory::How::Undo, "undo", QT_TRANSLATE_NOOP("ClanHistory", "Undo")},
    {ClanHistory::How::FoundAtStart, "start", QT_TRANSLATE_NOOP("ClanHistory", "Found at start")},
    {ClanHistory::How::Unknown, "unknown", QT_TRANSLATE_NOOP("ClanHistory", "Changed")},
};

ClanHistory::How FromOrigin(EntryHistory::Origin origin) {
    using O = EntryHistory::Origin;
    using H = ClanHistory::How;
    switch (origin) {
        case O::Add:
            return H::Add;
        case O::Delete:
            return H::Delete;
        // A reorder has no How of its own and counts as an edit.
        case O::Edit:
        case O::Reorder:
            return H::Edit;
        case O::Paste:
            return H::Paste;
        case O::Import:
            return H::Import;
        case O::Restore:
            return H::Restore;
        case O::Recover:
            return H::Recover;
        case O::Undo:
            return H::Undo;
    }
    return H::Unknown;
}

// A file's version as the database remembers it: its size and the hash of its bytes. A file
// without a hash has no version to remember, and is always compared entry by entry.
QString VersionOf(const FileStamp& stamp) {
    // A missing file has a version too, "none", so a list that is still missing at the next start
    // matches and isn't compared again. The empty string below is different: both callers refuse
    // to match on it.
    if (!stamp.exists) return QStringLiteral("none");
    if (!stamp.hashed) return {};
    // The hash is padded to 16 hex digits. A size of 10 with a hash of 0xab gives
    // "10:00000000000000ab". The text is compared whole, so a change to its form makes every
    // stored version look outdated once.
    return QStringLiteral("%1:%2").arg(stamp.size).arg(stamp.hash, 16, 16, QLatin1Char('0'));
}

// NULL becomes an invalid QDateTime, which is how the structs say that a time isn't set. The
// format has to match the one now() writes.
QDateTime FromStored(const QVariant& v) {
    if (v.isNull()) return {};
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

// The names the in-place edits gave, each old name to the one it has now.
QHash<QString, QString> Renames(const EntryHistory::Provenance& p, ListKind list,
                                const QStringList& rankTags) {
    QHash<QString, QString> renamed;
    if (list != ListKind::Members) return renamed;
    // A line that doesn't parse as a member goes by its whole text, the same rule takeAsItStands
    // uses for the name column.
    auto name = [&](const QString& entry) {
        const std::optional<MemberEntry> m = ParseMemberEntry(entry, rankTags);
        return m ? m->name : entry;
    };
    // The edits have to be walked in the order they were made. With A to B and then B to C, the
    // second finds B as a value and turns the first into A to C. A further C to A makes it A to A,
    // which is dropped at the end.
    for (const auto& [before, after] : p.edits) {
        const QString from = name(before);
        const QString to = name(after);
        // An edit that kept the name, such as a change of rank, is no rename.
        if (from == to) continue;
        // A name edited twice: the first name goes to the last.
        bool chained = false;
        for (auto it = renamed.begin(); it != renamed.end(); ++it) {
            if (it.value() == from) {
                it.value() = to;
                chained = true;
            }
        }
        if (!chained) renamed.insert(from, to);
    }
    // Edited back to where it started: no rename at all.
    renamed.removeIf([](const auto& it) { return it.key() == it.value(); });
    return renamed;
}

// Runs a statement with its values bound in order; false with the error kept.
class Statement {
public:
    // The statement is prepared once and then run for many events. A failed prepare is remembered
    // instead of reported here; the first run() then returns false, and error() still has the
    // reason.
    Statement(const QSqlDatabase& db, const char* sql) : q_(db) {
        prepared_ = q_.prepare(QLatin1String(sql));
    }
    bool run(std::initializer_list<QVariant> values) {
        if (!prepared_) return false;
        // Values go to the question marks by position, counted from 0, so their order in the call
        // must be that of the SQL. A later run binds over the values of the one before and
        // discards its rows, so query() must be read first.
        for (int i = 0; const QVariant& v : values) q_.bindValue(i++, v);
        return q_.exec();
    }
    QSqlQuery& query() { return q_; }
    QString error() const { return q_.lastError().text(); }

private:
    QSqlQuery q_;
    bool prepared_ = false;
};

// The number an entry is found by: FNV-1a over its UTF-16 units, the same in every version of
// the program and of Qt, as the database keeps it from one to the next.
qint64 EntryKey(QStringView entry) {
    // The start value and the multiplier are the 64-bit FNV ones, and the product wraps modulo
    // 2^64, which unsigned arithmetic defines. Each step mixes in a whole 16-bit unit, so the
    // result differs from that of FNV-1a over the bytes. Changing any of this would make stored
    // rows unfindable by their key.
    quint64 h = 14695981039346656037ull;
    for (QChar c : entry) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    // SQLite's integers are signed, so about half the keys come out negative. That does no harm,
    // as keys are looked up by equality. Two entries can share a key, which is why the lookups
    // compare the entry text as well.
    return qint64(h);
}

// Qt binds a null QString as SQL NULL. This turns it into an empty string that isn't null, so a
// member without a rank is stored with '' in the column.
QVariant Text(const QString& s) {
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

}  // namespace

// clock_ is called again each time a moment is needed. Code that wants one time for several rows
// has to call now() once and keep the result, as apply does.
ClanHistory::ClanHistory(ClanDatabase& database)
    : database_(database), clock_([] { return QDateTime::currentDateTimeUtc(); }) {}

QString ClanHistory::HowKey(How how) {
    for (const HowName& h : kHows) {
        if (h.how == how) return QLatin1String(h.key);
    }
    return QStringLiteral("unknown");
}

ClanHistory::How ClanHistory::HowFromKey(const QString& key) {
    for (const HowName& h : kHows) {
        if (key == QLatin1String(h.key)) return h.how;
    }
    // An unrecognised key still yields an event, shown as "Changed". An unrecognised kind is
    // treated more strictly: events() leaves that row out.
    return How::Unknown;
}

QString ClanHistory::HowText(How how) {
    for (const HowName& h : kHows) {
        if (h.how == how) return QCoreApplication::translate("ClanHistory", h.text);
    }
    return {};
}

// Times are stored as UTC text of one fixed form, so sorting the text sorts the times. The queries
// that order by at, left_at or until depend on this; a local time or another format would mix up
// their order.
QString ClanHistory::now() const {
    return clock_().toUTC().toString(Qt::ISODateWithMs);
}

// No value can mean that the list was never recorded or that the query failed. The two are told
// apart by error_, so a caller clears it first and checks it right after.
std::optional<QString> ClanHistory::knownVersion(ListKind list) const {
    QSqlQuery q(database_.database());
    q.prepare(QStringLiteral("SELECT version FROM known_lists WHERE list = ?"));
    q.addBindValue(QLatin1String(ListKey(list)));
    if (!q.exec()) {
        error_ = q.lastError().text();
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

QStringList ClanHistory::knownEntries(ListKind list) const {
    // One value for the whole list: a row at a time costs more than the list is worth here.
    QSqlQuery q(database_.database());
    // The inner SELECT puts the rows in id order before they are gathered into one JSON array.
    // Only current rows count: members who left and wars taken off the list stay in their tables
    // but are filtered out here.
    q.exec(list == ListKind::Members
               ? QStringLiteral("SELECT json_group_array(entry) FROM (SELECT entry FROM members "
                                "WHERE left_at IS NULL AND entry IS NOT NULL ORDER BY id)")
               : QStringLiteral("SELECT json_group_array(entry) FROM (SELECT entry FROM wars "
                                "WHERE removed_at IS NULL ORDER BY id)"));
    QStringList entries;
    if (!q.next()) return entries;
    const QJsonArray array = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
    entries.reserve(array.size());
    for (const QJsonValue& v : array) entries.append(v.toString());
    return entries;
}

QString ClanHistory::catchUp(ListKind list, const EntryList& entries, const FileStamp& stamp,
                             const QStringList& rankTags) {
    // Without an open database there is no history to keep, and that isn't an error. An empty
    // string means success throughout the methods that write.
    if (!database_.isOpen()) return {};
    error_.clear();
    const std::optional<QString> known = knownVersion(list);
    if (!error_.isEmpty()) return error_;
    const QString version = VersionOf(stamp);
    if (known && !version.isEmpty() && *known == version) return {};
    // The whole list read once: a million entries are worth reading only when they differ.
    const QStringList held = knownEntries(list);
    // Entries without a recorded version are not a first sight of the list. They go through the
    // comparison below, so that differences become events instead of second rows for the same
    // members.
    if (!known && held.isEmpty()) return takeAsItStands(list, entries, stamp, rankTags);
    const EntryList::Difference d = EntryList::Compare(EntryList(held), entries);
    return apply(list, d.removed, d.added, rankTags, {}, How::FoundAtStart, stamp);
}

QString ClanHistory::recordSave(ListKind list, const ListDocument::SavedVersion& saved,
                                const QStringList& rankTags) {
    if (!database_.isOpen()) return {};
    error_.clear();
    const std::optional<QString> known = knownVersion(list);
    if (!error_.isEmpty()) return error_;
    // The version the save replaced is the one the database follows: only what the window holds
    // needs comparing. Otherwise the database missed a change, and its own entries are compared.
    const QString before = VersionOf(saved.beforeStamp);
    // Equal versions mean the database already matches what the save replaced, so the two lists in
    // memory can be compared without reading the table. An empty version never passes, since it
    // says nothing about the contents.
    if (known && saved.beforeKnown && !before.isEmpty() && *known == before) {
        const EntryList::Difference d = EntryList::Compare(saved.before, saved.after);
        // No fixed How is passed on, so apply works out for each event which step of the window
        // caused it.
        return apply(list, d.removed, d.added, rankTags, saved.provenance, std::nullopt, saved.afterStamp);
    }
    // Nothing seen yet: the list as the save left it is where the history starts. A database
    // that holds members but no version of the list compares with them.
    const QStringList held = knownEntries(list);
    if (!known && held.isEmpty()) return takeAsItStands(list, saved.after, saved.afterStamp, rankTags);
    // Whatever the window's history cannot account for came in some way nobody saw.
    EntryHistory::Provenance partial = saved.provenance;
    // The steps the window knows of still explain their own entries. Clearing this flag changes
    // just the last resort in apply's cameBy, from Edit to Unknown.
    partial.known = false;
    const EntryList::Difference d = EntryList::Compare(EntryList(held), saved.after);
    return apply(list, d.removed, d.added, rankTags, partial, std::nullopt, saved.afterStamp);
}

QString ClanHistory::takeAsItStands(ListKind list, const EntryList& entries, const FileStamp& stamp,
                                    const QStringList& rankTags) {
    // No events are written and no joining day is set: these entries were there before the history
    // began, and when they came isn't known.
    QSqlDatabase db = database_.database();
    if (!db.transaction()) return db.lastError().text();
    // A roster of a million comes in within seconds, not minutes: many rows to a statement, and
    // the index built once they are all in, from the numbers sorted, rather than row by row.
    const bool members = list == ListKind::Members;
    // The index is dropped inside the transaction, so a rollback brings it back along with the old
    // rows. Its definition below must stay in step with the lookups by entry_key, which cover
    // current rows only.
    const char* const dropIndex = members ? "DROP INDEX members_now" : "DROP INDEX wars_now";
    const char* const makeIndex = members
                                      ? "CREATE INDEX members_now ON members(entry_key) WHERE left_at IS NULL"
                                      : "CREATE INDEX wars_now ON wars(entry_key) WHERE removed_at IS NULL";
    const int columns = members ? 4 : 2;
    constexpr qsizetype kRowsPerStatement = 500;
    auto insertOf = [&](qsizetype rows) {
        QString sql = members ? QStringLiteral("INSERT INTO members(name, rank, entry, entry_key) VALUES ")
                              : QStringLiteral("INSERT INTO wars(entry, entry_key) VALUES ");
        const QString row = members ? QStringLiteral("(?,?,?,?)") : QStringLiteral("(?,?)");
        for (qsizetype i = 0; i < rows; ++i) sql += (i ? QStringLiteral(",") : QString()) + row;
        return sql;
    };
    QSqlQuery q(db);
    // An empty list skips the prepare, because an INSERT with no rows after VALUES isn't valid
    // SQL. The walk then runs nothing, but the index is still rebuilt and the version stored.
    bool ok = q.exec(QLatin1String(dropIndex)) &&
              (entries.isEmpty() || q.prepare(insertOf(std::min(kRowsPerStatement, entries.size()))));
    qsizetype inStatement = 0;
    qsizetype done = 0;
    entries.forEach([&](QStringView e) {
        // The callback can't end the walk, so after a failure it passes over the remaining
        // entries.
        if (!ok) return;
        const QString entry = e.toString();
        // Each row takes the next group of question marks. For members, with 4 columns, the third
        // row of a statement starts at position 8.
        const int at = int(inStatement) * columns;
        if (members) {
            const std::optional<MemberEntry> m = ParseMemberEntry(entry, rankTags);
            q.bindValue(at, m ? m->name : entry);
            q.bindValue(at + 1, Text(m ? m->rank : QString()));
            q.bindValue(at + 2, entry);
            q.bindValue(at + 3, EntryKey(entry));
        } else {
            q.bindValue(at, entry);
            q.bindValue(at + 1, EntryKey(entry));
        }
        ++done;
        if (++inStatement < kRowsPerStatement && done < entries.size()) return;
        ok = q.exec();
        inStatement = 0;
        // The statement is prepared anew only for a shorter last batch. With 1200 entries the
        // first runs at 500, leaving 700, so the same statement serves again; at 1000 done, 200
        // are left and one of 200 rows is prepared. With exactly 1000 entries nothing is left and
        // no second prepare happens.
        const qsizetype left = entries.size() - done;
        if (ok && left > 0 && left < kRowsPerStatement) ok = q.prepare(insertOf(left));
    });
    ok = ok && q.exec(QLatin1String(makeIndex));
    Statement version(db, "INSERT OR REPLACE INTO known_lists(list, version, seen_at) VALUES (?, ?, ?)");
    ok = ok && version.run({QLatin1String(ListKey(list)), VersionOf(stamp), now()});
    if (!ok || !db.commit()) {
        // The error text is picked up before the rollback, which could replace the connection's
        // last error. The failure may lie with the inserts and index or with the version
        // statement, so whichever of them has an error is asked.
        const QString error =
            !ok ? (q.lastError().isValid() ? q.lastError().text() : version.error()) : db.lastError().text();
        db.rollback();
        return error;
    }
    return {};
}

QString ClanHistory::apply(ListKind list, const QStringList& removed, const QStringList& added,
                           const QStringList& rankTags, const EntryHistory::Provenance& provenance,
                           std::optional<How> how, const FileStamp& stamp) {
    const std::vector<ListEvent> events =
        list == ListKind::Members ? DiffRoster(removed, added, rankTags, Renames(provenance, list, rankTags))
                                  : DiffClanWars(removed, added);
    // How each event came: the step that brought its entry in or took it out, else a step that
    // put in a whole list, else an edit the history could not follow.
    auto cameBy = [&](const ListEvent& e) {
        // A fixed How, as catchUp gives, overrides everything. Otherwise the entry is looked up in
        // the window's steps: a departure by its old text, any other event by its new one. If a
        // paste brought in "X", the event whose new entry is "X" gets Paste.
        if (how) return *how;
        const bool out = e.kind == ListEvent::Kind::Left || e.kind == ListEvent::Kind::WarRemoved;
        const QHash<QString, EntryHistory::Origin>& steps = out ? provenance.removed : provenance.added;
        if (const auto it = steps.find(out ? e.oldEntry : e.newEntry); it != steps.end())
            return FromOrigin(*it);
        if (provenance.whole) return FromOrigin(*provenance.whole);
        return provenance.known ? How::Edit : How::Unknown;
    };

    QSqlDatabase db = database_.database();
    if (!db.transaction()) return db.lastError().text();
    // One time serves every event of this call. rosterMoves makes use of that, and within it the
    // event id keeps the order.
    const QString at = now();
    // The day as the user counts days.
    const QString today = clock_().toLocalTime().date().toString(Qt::ISODate);
    QString error;
    // Keeps the first error and returns false, so that a failed run can be written as "run(...) ||
    // fail(...)" and end up in ok.
    auto fail = [&](const Statement& s) {
        if (error.isEmpty()) error = s.error();
        return false;
    };

    Statement findNow(db,
                      list == ListKind::Members
                          ? "SELECT id FROM members WHERE entry_key = ? AND entry = ? AND left_at IS NULL "
                            "ORDER BY id"
                          : "SELECT id FROM wars WHERE entry_key = ? AND entry = ? AND removed_at IS NULL "
                            "ORDER BY id");
    Statement findFormer(db,
                         "SELECT id FROM members WHERE name = ? AND left_at IS NOT NULL "
                         "ORDER BY left_at DESC, id DESC LIMIT 1");
    Statement joinNew(db, "INSERT INTO members(name, rank, entry, entry_key, joined) VALUES (?, ?, ?, ?, ?)");
    Statement rejoin(db,
                     "UPDATE members SET name = ?, rank = ?, entry = ?, entry_key = ?, left_at = NULL "
                     "WHERE id = ?");
    Statement leave(db, "UPDATE members SET left_at = ? WHERE id = ?");
    Statement leaveUnknown(
        db, "INSERT INTO members(name, rank, entry, entry_key, left_at) VALUES (?, ?, ?, ?, ?)");
    Statement rank(
        db, "UPDATE members SET rank = ?, entry = ?, entry_key = ?, last_rank_change = ? WHERE id = ?");
    Statement rename(db, "UPDATE members SET name = ?, entry = ?, entry_key = ? WHERE id = ?");
    Statement formerName(db, "INSERT INTO former_names(member_id, name, until) VALUES (?, ?, ?)");
    Statement warAdd(db, "INSERT INTO wars(entry, entry_key, added_at) VALUES (?, ?, ?)");
    Statement warRemove(db, "UPDATE wars SET removed_at = ? WHERE id = ?");
    Statement warRemoveUnknown(db, "INSERT INTO wars(entry, entry_key, removed_at) VALUES (?, ?, ?)");
    Statement record(db,
                     "INSERT INTO events(at, list, kind, subject, old_value, new_value, how, member_id) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

    // Rows already taken by an event of this save, so that two members of one line stay two.
    QSet<qint64> taken;
    // The member a rename found, for the rank change of the same edit.
    QHash<QString, qint64> movedTo;
    // Gives the id of a current row with this very text, 0 when there is none and -1 when the
    // query failed. Callers have to test for the negative value before they treat 0 as "not in the
    // records".
    auto rowOf = [&](const QString& entry) -> qint64 {
        if (!findNow.run({EntryKey(entry), entry})) {
            fail(findNow);
            return -1;
        }
        while (findNow.query().next()) {
            const qint64 id = findNow.query().value(0).toLongLong();
            // A row changed earlier in this call may now carry the text a later event looks for.
            // Say row 5 went from "x" to "y": a different member whose old line is "y" must not be
            // given row 5, so taken ids are skipped and the next row with that text is used.
            if (!taken.contains(id)) {
                taken.insert(id);
                return id;
            }
        }
        return 0;
    };

    bool ok = true;
    for (const ListEvent& e : events) {
        if (!ok) break;
        // The database may know more than the comparison did: a Joined event becomes Rejoined when
        // a former member of that name is on record. The event is stored with this kind, not with
        // e.kind.
        ListEvent::Kind kind = e.kind;
        QVariant member;
        switch (e.kind) {
            case ListEvent::Kind::Joined:
            case ListEvent::Kind::Rejoined: {
                ok = findFormer.run({e.subject}) || fail(findFormer);
                if (ok && findFormer.query().next()) {
                    const qint64 id = findFormer.query().value(0).toLongLong();
                    kind = ListEvent::Kind::Rejoined;
                    member = id;
                    // The old row is taken up again under its id, so its joining day, notes and
                    // former names stay with the member. Clearing left_at is what makes it
                    // current.
                    ok = rejoin.run({e.subject, Text(e.newValue), e.newEntry, EntryKey(e.newEntry), id}) ||
                         fail(rejoin);
                } else if (ok) {
                    ok =
                        joinNew.run({e.subject, Text(e.newValue), e.newEntry, EntryKey(e.newEntry), today}) ||
                        fail(joinNew);
                    member = joinNew.query().lastInsertId();
                }
                // A row that has just joined is taken as well, so a later event of this call that
                // looks for the same text can't pick it.
                taken.insert(member.toLongLong());
                break;
            }
            case ListEvent::Kind::Left: {
                const qint64 id = rowOf(e.oldEntry);
                ok = id >= 0;
                if (ok && id > 0) {
                    member = id;
                    ok = leave.run({at, id}) || fail(leave);
                } else if (ok) {
                    // A member the database never knew: kept as one who left.
                    ok = leaveUnknown.run(
                             {e.subject, Text(e.oldValue), e.oldEntry, EntryKey(e.oldEntry), at}) ||
                         fail(leaveUnknown);
                    member = leaveUnknown.query().lastInsertId();
                }
                break;
            }
            case ListEvent::Kind::Renamed:
            case ListEvent::Kind::RankChanged: {
                // The separator keeps the pair "ab", "c" apart from "a", "bc". One edit can change
                // both name and rank and so give two events with the same pair. The first already
                // stores the new text in the row, so the second would no longer find it by the old
                // one and takes the id from movedTo.
                const QString key = e.oldEntry + QChar(0) + e.newEntry;
                qint64 id = movedTo.value(key);
                if (!id) id = rowOf(e.oldEntry);
                ok = id >= 0;
                if (ok && id == 0) {
                    // Not in the records: from now on it is.
                    ok = joinNew.run({e.subject, QString(), e.oldEntry, EntryKey(e.oldEntry), QVariant()}) ||
                         fail(joinNew);
                    id = joinNew.query().lastInsertId().toLongLong();
                }
                // This leaves the switch, not the loop. With ok false the event isn't recorded,
                // and the loop stops at its next turn.
                if (!ok) break;
                movedTo.insert(key, id);
                member = id;
                if (e.kind == ListEvent::Kind::Renamed) {
                    // The name given up goes to former_names with the time until which it was in
                    // use; readMembers lists these names newest first.
                    ok = (formerName.run({id, e.oldValue, at}) || fail(formerName)) &&
                         (rename.run({e.newValue, e.newEntry, EntryKey(e.newEntry), id}) || fail(rename));
                } else {
                    ok = rank.run({Text(e.newValue), e.newEntry, EntryKey(e.newEntry), at, id}) || fail(rank);
                }
                break;
            }
            case ListEvent::Kind::WarAdded:
                ok = warAdd.run({e.newEntry, EntryKey(e.newEntry), at}) || fail(warAdd);
                break;
            case ListEvent::Kind::WarRemoved: {
                // As with members, a war the database never held is added as one already removed,
                // so the table still shows that it was there.
                const qint64 id = rowOf(e.oldEntry);
                ok = id >= 0 && (id > 0 ? (warRemove.run({at, id}) || fail(warRemove))
                                        : (warRemoveUnknown.run({e.oldEntry, EntryKey(e.oldEntry), at}) ||
                                           fail(warRemoveUnknown)));
                break;
            }
        }
        // The event comes after the row it tells of, because its member id may come from an insert
        // just made. War events leave that id NULL.
        ok = ok && (record.run({at, QLatin1String(ListKey(list)), KindKey(kind), e.subject, e.oldValue,
                                e.newValue, HowKey(cameBy(e)), member}) ||
                    fail(record));
    }
    // The version goes into the same transaction as the events. If anything fails, the old version
    // stays, and the next catchUp finds the difference again instead of losing it.
    Statement version(db, "INSERT OR REPLACE INTO known_lists(list, version, seen_at) VALUES (?, ?, ?)");
    ok = ok && (version.run({QLatin1String(ListKey(list)), VersionOf(stamp), at}) || fail(version));
    if (ok && db.commit()) return {};
    // No statement has reported an error here, so it was the commit that failed.
    if (error.isEmpty()) error = db.lastError().text();
    db.rollback();
    return error;
}

// Newest first. The events of one save share their time, so the id decides between them.
std::vector<ClanHistory::Event> ClanHistory::events(std::optional<qint64> memberId) const {
    std::vector<Event> out;
    QSqlQuery q(database_.database());
    q.setForwardOnly(true);
    q.prepare(memberId
                  ? QStringLiteral("SELECT id, at, list, kind, subject, old_value, new_value, how, member_id "
                                   "FROM events WHERE member_id = ? ORDER BY at DESC, id DESC")
                  : QStringLiteral("SELECT id, at, list, kind, subject, old_value, new_value, how, member_id "
                                   "FROM events ORDER BY at DESC, id DESC"));
    if (memberId) q.addBindValue(*memberId);
    if (!q.exec()) {
        error_ = q.lastError().text();
        return out;
    }
    while (q.next()) {
        const std::optional<ListEvent::Kind> kind = KindFromKey(q.value(3).toString());
        if (!kind) continue;  // a kind a later version records
        Event e;
        e.id = q.value(0).toLongLong();
        e.at = FromStored(q.value(1));
        e.list = q.value(2).toString() == QLatin1String("wars") ? ListKind::ClanWars : ListKind::Members;
        e.kind = *kind;
        e.subject = q.value(4).toString();
        e.oldValue = q.value(5).toString();
        e.newValue = q.value(6).toString();
        e.how = HowFromKey(q.value(7).toString());
        // NULL reads as 0, so a memberId of 0 means that the event names no member.
        e.memberId = q.value(8).toLongLong();
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ClanHistory::Move> ClanHistory::rosterMoves() const {
    std::vector<Move> out;
    QSqlQuery q(database_.database());
    q.setForwardOnly(true);
    // Read in the order they were recorded, which is their order in time but for a clock set
    // back: a walk through the table, where the order of times would look each one up apart.
    if (!q.exec(QStringLiteral("SELECT at, kind = 'left', member_id FROM events WHERE list = 'members' "
                               "AND kind IN ('joined', 'rejoined', 'left') ORDER BY id"))) {
        error_ = q.lastError().text();
        return out;
    }
    // A save's events share their time: each is read once.
    QString lastText;
    QDateTime last;
    while (q.next()) {
        const QString text = q.value(0).toString();
        // With three events of one time, the text is parsed once and the result used three times.
        // The text starts out null, which equals an empty one, and for that the invalid time in
        // `last` is already right.
        if (text != lastText) {
            lastText = text;
            last = FromStored(text);
        }
        out.push_back({last, !q.value(1).toBool(), q.value(2).toLongLong()});
    }
    const auto earlier = [](const Move& a, const Move& b) { return a.at < b.at; };
    // The check costs one pass and usually spares the sort. When a sort is needed it is a stable
    // one, so moves of the same time keep the order they were recorded in.
    if (!std::is_sorted(out.begin(), out.end(), earlier)) std::stable_sort(out.begin(), out.end(), earlier);
    return out;
}

int ClanHistory::memberCount() const {
    QSqlQuery q(database_.database());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM members WHERE left_at IS NULL")) && q.next()
               ? q.value(0).toInt()
               : 0;
}

std::vector<ClanHistory::Member> ClanHistory::members(bool former) const {
    return readMembers(former ? "WHERE left_at IS NOT NULL ORDER BY left_at DESC, id DESC"
                              : "WHERE left_at IS NULL ORDER BY id",
                       std::nullopt);
}

// A NULL in notes doesn't satisfy the comparison with '', so such a member counts as having no
// notes.
std::vector<ClanHistory::Member> ClanHistory::membersWithDetails() const {
    return readMembers(
        "WHERE left_at IS NULL AND (joined IS NOT NULL OR last_rank_change IS NOT NULL OR "
        "notes <> '') ORDER BY id",
        std::nullopt);
}

// `where` is pasted into the SQL as it stands, so it must be fixed text from this class. When `id`
// is given it must hold exactly one question mark, to which the id is bound.
std::vector<ClanHistory::Member> ClanHistory::readMembers(const char* where, std::optional<qint64> id) const {
    std::vector<Member> out;
    QSqlQuery q(database_.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, name, rank, entry, joined, last_rank_change, notes, left_at "
                             "FROM members ") +
              QLatin1String(where));
    if (id) q.addBindValue(*id);
    if (!q.exec()) error_ = q.lastError().text();
    // Maps an id to its position in `out`. A pointer to the member would go stale as the vector
    // grows.
    QHash<qint64, size_t> at;
    while (q.next()) {
        Member m;
        m.id = q.value(0).toLongLong();
        m.name = q.value(1).toString();
        m.rank = q.value(2).toString();
        m.entry = q.value(3).toString();
        m.joined = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        m.lastRankChange = FromStored(q.value(5));
        m.notes = q.value(6).toString();
        m.leftAt = FromStored(q.value(7));
        at.insert(m.id, out.size());
        out.push_back(std::move(m));
    }
    // Former names come from a query of their own, as a join would repeat a member for each name.
    // Without an id this reads the names of all members, and those outside the selection are
    // passed over below.
    QSqlQuery names(database_.database());
    names.setForwardOnly(true);
    names.prepare(
        id ? QStringLiteral("SELECT member_id, name FROM former_names WHERE member_id = ? "
                            "ORDER BY until DESC, rowid DESC")
           : QStringLiteral("SELECT member_id, name FROM former_names ORDER BY until DESC, rowid DESC"));
    if (id) names.addBindValue(*id);
    names.exec();
    while (names.next()) {
        if (const auto it = at.find(names.value(0).toLongLong()); it != at.end())
            out[*it].formerNames.append(names.value(1).toString());
    }
    return out;
}

QList<qint64> ClanHistory::membersWithEntry(const QString& entry) const {
    return idsWithEntry(ListKind::Members, entry);
}

// Several members or wars may have the same line, so this gives a list. It is in id order, the
// order in which apply takes rows for equal lines.
QList<qint64> ClanHistory::idsWithEntry(ListKind list, const QString& entry) const {
    QList<qint64> ids;
    QSqlQuery q(database_.database());
    q.prepare(
        list == ListKind::Members
            ? QStringLiteral("SELECT id FROM members WHERE entry_key = ? AND entry = ? AND left_at IS NULL "
                             "ORDER BY id")
            : QStringLiteral("SELECT id FROM wars WHERE entry_key = ? AND entry = ? AND removed_at IS NULL "
                             "ORDER BY id"));
    q.addBindValue(EntryKey(entry));
    q.addBindValue(entry);
    if (!q.exec()) error_ = q.lastError().text();
    while (q.next()) ids.append(q.value(0).toLongLong());
    return ids;
}

// Finds former members too, since the condition tests nothing but the id.
std::optional<ClanHistory::Member> ClanHistory::member(qint64 id) const {
    std::vector<Member> found = readMembers("WHERE id = ?", id);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// All the changes are stored or none: the first failure rolls back those already made. An id with
// no row changes nothing and isn't reported.
QString ClanHistory::setDetails(const QHash<qint64, Details>& details) {
    if (details.isEmpty()) return {};
    QSqlDatabase db = database_.database();
    if (!db.transaction()) return db.lastError().text();
    Statement joined(db, "UPDATE members SET joined = ? WHERE id = ?");
    Statement notes(db, "UPDATE members SET notes = ? WHERE id = ?");
    for (auto it = details.begin(); it != details.end(); ++it) {
        bool ok = true;
        QString error;
        if (it->joined) {
            // There are three cases: no value leaves the stored day alone, an invalid date clears
            // it to NULL, and a valid one replaces it.
            const QDate d = *it->joined;
            ok = joined.run({d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(), it.key()});
            if (!ok) error = joined.error();
        }
        if (ok && it->notes) {
            ok = notes.run({Text(*it->notes), it.key()});
            if (!ok) error = notes.error();
        }
        if (!ok) {
            db.rollback();
            return error;
        }
    }
    if (db.commit()) return {};
    const QString error = db.lastError().text();
    db.rollback();
    return error;
}

namespace {

struct ResultName {
    ClanHistory::WarResult result;
    const char* key;
};
// NotYet has no key. It is stored as NULL, and whatever matches no key here is read back as
// NotYet.
const ResultName kResults[] = {
    {ClanHistory::WarResult::Won, "won"},
    {ClanHistory::WarResult::Lost, "lost"},
    {ClanHistory::WarResult::Draw, "draw"},
};

QVariant ResultKey(ClanHistory::WarResult result) {
    for (const ResultName& r : kResults) {
        if (r.result == result) return QString::fromLatin1(r.key);
    }
    return QVariant(QMetaType::fromType<QString>());  // not yet
}

ClanHistory::WarResult ResultFromKey(const QString& key) {
    for (const ResultName& r : kResults) {
        if (key == QLatin1String(r.key)) return r.result;
    }
    return ClanHistory::WarResult::NotYet;
}

// A score of 0 is a real score, so an unknown one is stored as NULL and not as a number.
QVariant Score(std::optional<int> score) {
    return score ? QVariant(*score) : QVariant(QMetaType::fromType<int>());
}

// The test for NULL has to come first, because toInt() would turn NULL into 0.
std::optional<int> ScoreFrom(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

}  // namespace

// `past` adds the removed wars to the current ones. This differs from members(), where `former`
// gives those who left and nobody else.
std::vector<ClanHistory::War> ClanHistory::wars(bool past) const {
    std::vector<War> out;
    QSqlQuery q(database_.database());
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT id, entry, fought_on, result, our_score, their_score, notes, added_at, "
                           "removed_at FROM wars ") +
            QLatin1String(past ? "ORDER BY id" : "WHERE removed_at IS NULL ORDER BY id"))) {
        error_ = q.lastError().text();
        return out;
    }
    while (q.next()) {
        War w;
        w.id = q.value(0).toLongLong();
        w.entry = q.value(1).toString();
        w.details.foughtOn = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        w.details.result = ResultFromKey(q.value(3).toString());
        w.details.ourScore = ScoreFrom(q.value(4));
        w.details.theirScore = ScoreFrom(q.value(5));
        w.details.notes = q.value(6).toString();
        w.addedAt = FromStored(q.value(7));
        w.removedAt = FromStored(q.value(8));
        out.push_back(std::move(w));
    }
    return out;
}

QList<qint64> ClanHistory::warsWithEntry(const QString& entry) const {
    return idsWithEntry(ListKind::ClanWars, entry);
}

// Writes all five columns at once, so the caller must pass the full details: a field left at its
// default clears what was stored. One statement is atomic by itself and needs no transaction.
QString ClanHistory::setWarDetails(qint64 id, const WarDetails& details) {
    Statement set(database_.database(),
                  "UPDATE wars SET fought_on = ?, result = ?, our_score = ?, their_score = ?, notes = ? "
                  "WHERE id = ?");
    if (!set.run({details.foughtOn.isValid() ? QVariant(details.foughtOn.toString(Qt::ISODate))
                                             : QVariant(QMetaType::fromType<QString>()),
                  ResultKey(details.result), Score(details.ourScore), Score(details.theirScore),
                  details.notes, id}))
        return set.error();
    // An UPDATE that finds no row still succeeds, so the count is what shows an unknown id. SQLite
    // counts the rows matched, even when the values are the same as before, so storing unchanged
    // details gives 1 and passes.
    if (set.query().numRowsAffected() != 1)
        return QCoreApplication::translate("ClanHistory", "the war is not in the records");
    return {};
}

}  // namespace vl
