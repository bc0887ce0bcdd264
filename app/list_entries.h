#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "entry_list.h"

namespace vl {

// The two entry forms the Add buttons make, taken apart and put together again, and the list
// operations built on them. Nothing here touches a widget.

struct MemberEntry {
    QString name;
    QString rank;
};

struct ClanWarEntry {
    QString name;
    QString tag;
};

// "Name: " + name + " | Rank: " + rank, exactly as the Add button builds it.
QString MemberEntryText(const MemberEntry& m);
// "Clan Name: " + name + " | Clan Tag: " + tag, exactly as the Add button builds it.
QString ClanWarEntryText(const ClanWarEntry& w);

// Takes a member entry apart so that putting it together again gives back the same text. A
// name may itself hold " | Rank: ", so the split prefers the place where what follows is one of
// the current rank tags (the first box that fits); otherwise it splits at the last separator,
// since a name is free text and a tag is short. Nothing when the entry is not of that form.
std::optional<MemberEntry> ParseMemberEntry(const QString& entry, const QStringList& rankTags = {});
// The same for a clan-war entry, split at the last " | Clan Tag: ".
std::optional<ClanWarEntry> ParseClanWarEntry(const QString& entry);

// The member entry with another rank, or another name: a line that is no member entry becomes
// one, named by the whole line.
QString WithMemberRank(const QString& entry, const QString& rank, const QStringList& rankTags);
QString WithMemberName(const QString& entry, const QString& name, const QStringList& rankTags);

// Whether a member entry carries the rank `tag`, compared without regard to case or to blanks
// around the tag.
bool HasRank(QStringView entry, QStringView tag);
// The entry with rank `to` in place of `from`; unchanged when it does not carry `from`.
QString WithRank(const QString& entry, const QString& from, const QString& to);

// Where an entry's rank stands among the rank boxes: 0 to 4, the first box whose tag the entry
// carries (HasRank); rankTags.size() when it matches none of them.
int RankPosition(QStringView entry, const QStringList& rankTags);
// The same, except that a blank rank is of no known rank even where a box is empty: how the
// roster's rank filter and its statistics count members.
int KnownRankPosition(QStringView entry, const QStringList& rankTags);

// The order that sorts entries by rank: result[i] is the old row of the entry that goes to row
// i. Stable, entries whose rank matches no box last.
std::vector<int> SortByRankOrder(const QStringList& entries, const QStringList& rankTags);
std::vector<int> SortByRankOrder(const EntryList& entries, const QStringList& rankTags);

enum class ListKind { Members, ClanWars };

// The entries a paste of `text` adds: one per line that holds more than blanks, the line
// breaks of any desktop accepted. On the member list a line that is not already a member entry
// becomes one, named by the line, with `chosenRank`; a clan-war line is taken as it stands. A
// line with tabs, as a spreadsheet copies its rows, gives the name (or clan name) from its first
// cell and the rank (or clan tag) from its second; an empty rank cell takes `chosenRank`.
QStringList PastedEntries(const QString& text, ListKind kind, const QString& chosenRank);

// Entries as plain text lines for the clipboard, each ended by a line feed.
QString CopiedText(const QStringList& entries);

}  // namespace vl
