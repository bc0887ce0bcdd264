#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/list_document.h"
#include "app/list_entries.h"
#include "app/roster_diff.h"

namespace vl {

class ClanDatabase;

// The history of the two lists and each member's details, as the clan database keeps them.
// The lists' files stay the truth for the entries: the database follows them, save by save, and
// at start catches up with whatever changed without it, so that no change goes unrecorded.
class ClanHistory {
public:
    explicit ClanHistory(ClanDatabase& database);

    // When events happen; tests set their own.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // How a change came about, as the history shows it.
    enum class How { Add, Delete, Edit, Paste, Import, Restore, Recover, Undo, FoundAtStart, Unknown };
    static QString HowKey(How how);
    static How HowFromKey(const QString& key);
    // "Add", "Found at start", as a user reads it.
    static QString HowText(How how);

    // Records what a save of `list` changed since the version it replaced. Empty, or why the
    // events could not be recorded; they are then found at the next start.
    QString recordSave(ListKind list, const ListDocument::SavedVersion& saved, const QStringList& rankTags);
    // Called at start with the list as its file holds it: records, as found at start, what
    // changed since the last version the database saw. The first time, the list is taken as
    // it stands, without events: nobody knows when its members joined.
    QString catchUp(ListKind list, const EntryList& entries, const FileStamp& stamp,
                    const QStringList& rankTags);

    struct Event {
        qint64 id = 0;
        QDateTime at;
        ListKind list = ListKind::Members;
        ListEvent::Kind kind = ListEvent::Kind::Joined;
        QString subject;
        QString oldValue;
        QString newValue;
        How how = How::Unknown;
        // The member it concerns, whatever their name is now; 0 for a clan war.
        qint64 memberId = 0;
    };
    // Every event, newest first; or only the events of one member.
    std::vector<Event> events(std::optional<qint64> memberId = std::nullopt) const;

    struct Member {
        qint64 id = 0;
        QString name;
        QString rank;
        // The line the member list holds for them; for a former member, the last it held.
        QString entry;
        QDate joined;
        QDateTime lastRankChange;
        QString notes;
        // When they left; not valid while they are a member.
        QDateTime leftAt;
        // Earlier names, the most recent first.
        QStringList formerNames;
    };
    // A member coming into the roster or leaving it, oldest first: what the roster's size and
    // its comings and goings are counted from.
    struct Move {
        QDateTime at;
        bool joined = true;  // joined or joined again; false: left
        qint64 memberId = 0;
    };
    std::vector<Move> rosterMoves() const;
    // How many members the roster held at its last recorded save.
    int memberCount() const;

    // The members now, in the order they joined the records; or those who left.
    std::vector<Member> members(bool former = false) const;
    // The members now who have any details: a date joined, a rank change, notes.
    std::vector<Member> membersWithDetails() const;
    std::optional<Member> member(qint64 id) const;
    // The ids of the members the list holds now under `entry`, in the order they came.
    QList<qint64> membersWithEntry(const QString& entry) const;

    // Details a user sets, each only where it is given (a date not valid clears the date).
    // Empty, or why they could not be written.
    struct Details {
        std::optional<QDate> joined;
        std::optional<QString> notes;
    };
    QString setDetails(const QHash<qint64, Details>& details);

    // A clan war's record, kept beside its line in the clan-war list.
    enum class WarResult { NotYet, Won, Lost, Draw };
    struct WarDetails {
        QDate foughtOn;
        WarResult result = WarResult::NotYet;
        std::optional<int> ourScore;
        std::optional<int> theirScore;
        QString notes;
        bool operator==(const WarDetails&) const = default;
    };
    struct War {
        qint64 id = 0;
        QString entry;
        WarDetails details;
        // When the war was added to and taken off the list; not valid where not known.
        QDateTime addedAt;
        QDateTime removedAt;
    };
    // The wars the list holds now, in its order; or, with `past`, also those taken off it.
    std::vector<War> wars(bool past = false) const;
    // The ids of the wars the list holds now under `entry`, in the order they came.
    QList<qint64> warsWithEntry(const QString& entry) const;
    // Empty, or why the record could not be written.
    QString setWarDetails(qint64 id, const WarDetails& details);

private:
    QString apply(ListKind list, const QStringList& removed, const QStringList& added,
                  const QStringList& rankTags, const EntryHistory::Provenance& provenance,
                  std::optional<How> how, const FileStamp& stamp);
    QString takeAsItStands(ListKind list, const EntryList& entries, const FileStamp& stamp,
                           const QStringList& rankTags);
    // The version of the list the database last saw, by its file's stamp: null when it has seen
    // none.
    std::optional<QString> knownVersion(ListKind list) const;
    // The entries the database holds for the list now.
    QStringList knownEntries(ListKind list) const;
    // The ids of the list's members or wars now under `entry`, in the order they came.
    QList<qint64> idsWithEntry(ListKind list, const QString& entry) const;
    QString now() const;
    // The members the clause picks, `id` bound to its one value if it has one.
    std::vector<Member> readMembers(const char* where, std::optional<qint64> id) const;

    ClanDatabase& database_;
    std::function<QDateTime()> clock_;
    mutable QString error_;
};

}  // namespace vl
