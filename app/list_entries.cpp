/*
 * Puts names, ranks and clan tags into one-line entry texts and finds them again inside such
 * lines. A member's rank lives in that text, so editing, sorting and pasting all split or match
 * it. A rank is read in two ways: ParseMemberEntry compares tags exactly and gives a split that
 * rebuilds the same text, while HasRank ignores case and surrounding blanks, and RankPosition,
 * WithRank and the sort build on HasRank.
 */
#include "list_entries.h"

#include <QRegularExpression>

namespace vl {
namespace {

const QString kNamePrefix = QStringLiteral("Name: ");
const QString kRankSeparator = QStringLiteral(" | Rank: ");
const QString kClanNamePrefix = QStringLiteral("Clan Name: ");
const QString kTagSeparator = QStringLiteral(" | Clan Tag: ");

// An entry built by the Add button with `tag` as its rank ends with the separator and the tag,
// after at least the prefix.
bool EndsWithRank(QStringView entry, const QString& tag) {
    const qsizetype tail = kRankSeparator.size() + tag.size();
    // Keeps the separator from overlapping the prefix, which ends in the same blank the separator
    // starts with: "Name: | Rank: X" is one character too short.
    if (entry.size() < kNamePrefix.size() + tail) return false;
    return entry.right(tail).startsWith(kRankSeparator) && entry.endsWith(tag);
}

// A counting sort: one pass to find each entry's rank, one to lay the ranks out in turn. It is
// stable by construction and linear, which a million-member roster needs.
template <class ForEach>
std::vector<int> CountingSortByRank(qsizetype n, ForEach forEach, const QStringList& rankTags) {
    // The extra bucket takes entries that match no tag, for which RankPosition returns
    // rankTags.size().
    const int buckets = static_cast<int>(rankTags.size()) + 1;
    std::vector<int> rank(static_cast<size_t>(n));
    std::vector<int> start(buckets + 1, 0);
    qsizetype i = 0;
    forEach([&](QStringView entry) {
        rank[size_t(i)] = RankPosition(entry, rankTags);
        // Counted one slot up, so that the running sum below leaves start[r] at the first row of
        // rank r. Ranks 1, 0, 1 with two tags count to 0, 1, 2, 0, sum to 0, 1, 3, 3 and give the
        // order 1, 0, 2.
        ++start[rank[size_t(i)] + 1];
        ++i;
    });
    for (int b = 0; b < buckets; ++b) start[b + 1] += start[b];
    std::vector<int> order(static_cast<size_t>(n));
    for (qsizetype j = 0; j < n; ++j) order[start[rank[size_t(j)]]++] = static_cast<int>(j);
    return order;
}

QStringView RightTrimmed(QStringView s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}

}  // namespace

QString MemberEntryText(const MemberEntry& m) {
    return kNamePrefix + m.name + kRankSeparator + m.rank;
}

QString ClanWarEntryText(const ClanWarEntry& w) {
    return kClanNamePrefix + w.name + kTagSeparator + w.tag;
}

std::optional<MemberEntry> ParseMemberEntry(const QString& entry, const QStringList& rankTags) {
    if (!entry.startsWith(kNamePrefix)) return std::nullopt;
    qsizetype split = -1;
    // Tags matter where one holds the separator itself: "Name: Al | Rank: a | Rank: b" gives the
    // name "Al" if "a | Rank: b" is a tag, else "Al | Rank: a".
    for (const QString& tag : rankTags) {
        if (EndsWithRank(entry, tag)) {
            split = entry.size() - tag.size() - kRankSeparator.size();
            break;
        }
    }
    if (split < 0) split = entry.lastIndexOf(kRankSeparator);
    // Covers both no separator (-1) and one that starts on the prefix's own blank, found at 5 in
    // "Name: | Rank: X". A split at 6 is an entry with an empty name.
    if (split < kNamePrefix.size()) return std::nullopt;
    return MemberEntry{entry.mid(kNamePrefix.size(), split - kNamePrefix.size()),
                       entry.mid(split + kRankSeparator.size())};
}

std::optional<ClanWarEntry> ParseClanWarEntry(const QString& entry) {
    if (!entry.startsWith(kClanNamePrefix)) return std::nullopt;
    const qsizetype split = entry.lastIndexOf(kTagSeparator);
    if (split < kClanNamePrefix.size()) return std::nullopt;
    return ClanWarEntry{entry.mid(kClanNamePrefix.size(), split - kClanNamePrefix.size()),
                        entry.mid(split + kTagSeparator.size())};
}

QString WithMemberRank(const QString& entry, const QString& rank, const QStringList& rankTags) {
    const std::optional<MemberEntry> member = ParseMemberEntry(entry, rankTags);
    return MemberEntryText({member ? member->name : entry, rank});
}

// A line that does not parse has no rank to keep, so the new name alone replaces it, without
// prefix or separator.
QString WithMemberName(const QString& entry, const QString& name, const QStringList& rankTags) {
    const std::optional<MemberEntry> member = ParseMemberEntry(entry, rankTags);
    return member ? MemberEntryText({name, member->rank}) : name;
}

bool HasRank(QStringView entry, QStringView tag) {
    static const QString kSeparator = kRankSeparator.trimmed().prepend(QLatin1Char(' '));  // " | Rank:"
    if (!entry.startsWith(kNamePrefix)) return false;
    entry = RightTrimmed(entry);
    tag = tag.trimmed();
    if (!entry.endsWith(tag, Qt::CaseInsensitive)) return false;
    const QStringView head = RightTrimmed(entry.chopped(tag.size()));
    // The separator must stand right before the tag, so "Leader" does not match "Name: Al | Rank:
    // Co-Leader". A blank tag matches an entry whose rank is blank.
    return head.size() >= kNamePrefix.size() + kSeparator.size() && head.endsWith(kSeparator);
}

int RankPosition(QStringView entry, const QStringList& rankTags) {
    if (!entry.startsWith(kNamePrefix)) return static_cast<int>(rankTags.size());
    for (int i = 0; i < rankTags.size(); ++i) {
        if (HasRank(entry, rankTags[i])) return i;
    }
    return static_cast<int>(rankTags.size());
}

int KnownRankPosition(QStringView entry, const QStringList& rankTags) {
    const int at = RankPosition(entry, rankTags);
    // A blank box matches a blank rank, so that match is turned into the no-match value: with the
    // tags "" and "Elder", "Name: Al | Rank: " gives 2 here but 0 from RankPosition.
    return at < rankTags.size() && rankTags[at].trimmed().isEmpty() ? int(rankTags.size()) : at;
}

QString WithRank(const QString& entry, const QString& from, const QString& to) {
    // The chop below relies on this test, which has shown that the trimmed entry ends in the
    // trimmed tag.
    if (!HasRank(entry, from)) return entry;
    // The tag and the blanks around it give way to the new tag, after one blank, as Add puts it.
    QStringView head = RightTrimmed(entry);
    head.chop(from.trimmed().size());
    return RightTrimmed(head).toString() + QLatin1Char(' ') + to;
}

std::vector<int> SortByRankOrder(const QStringList& entries, const QStringList& rankTags) {
    return CountingSortByRank(
        entries.size(),
        [&](auto f) {
            for (const QString& e : entries) f(QStringView(e));
        },
        rankTags);
}

std::vector<int> SortByRankOrder(const EntryList& entries, const QStringList& rankTags) {
    return CountingSortByRank(
        entries.size(), [&](auto f) { entries.forEach(f); }, rankTags);
}

QStringList PastedEntries(const QString& text, ListKind kind, const QString& chosenRank) {
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const QString& line : text.split(kLineBreak)) {
        if (line.trimmed().isEmpty()) continue;
        // A row a spreadsheet copied: the name in the first cell, the rank or tag in the second.
        if (line.contains(QLatin1Char('\t'))) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            const QString second = cells.value(1);
            if (kind == ListKind::Members) {
                out.append(MemberEntryText({cells[0], second.isEmpty() ? chosenRank : second}));
            } else {
                out.append(ClanWarEntryText({cells[0], second}));
            }
            continue;
        }
        // No tags are passed because they can only move the split, not decide whether the line has
        // one.
        if (kind == ListKind::Members && !ParseMemberEntry(line)) {
            out.append(MemberEntryText({line, chosenRank}));
        } else {
            out.append(line);
        }
    }
    return out;
}

// PastedEntries can take this text back, since it skips the empty piece after the last line feed.
QString CopiedText(const QStringList& entries) {
    QString out;
    for (const QString& e : entries) out += e + QLatin1Char('\n');
    return out;
}

}  // namespace vl
