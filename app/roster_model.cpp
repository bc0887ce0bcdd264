/*
 * Shows the member list as a table that can be sorted, filtered and edited, joined with each
 * member's recorded details. order_ maps a row of the table to a row of the source list, and
 * rebuild refills it when the list, the filter or the sorting changes. detailsOf finds a row's
 * record through detailOf_, which matchDetails recomputes whenever matched_ is false, and lays the
 * pending changes over it. Name and rank edits go to members_, edits of details to pending_. Take
 * care which kind of row a method expects: table row or list row.
 */
#include "roster_model.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "app/clan_history.h"
#include "app/list_entries.h"
#include "app/list_find.h"
#include "app/list_history.h"
#include "app/member_details.h"

namespace vl {
namespace {

struct Parsed {
    QString name;
    QString rank;
};

// An entry that does not parse counts as a name without a rank, so it can still be shown, filtered
// and sorted.
Parsed Parse(const QString& entry, const QStringList& tags) {
    if (const std::optional<MemberEntry> m = ParseMemberEntry(entry, tags)) return {m->name, m->rank};
    return {entry, QString()};
}

// Sorts rows by their keys as bytes, ties in list order. Each row is first known by a number
// made of eight bytes of its key, past the bytes every key starts with, so that most of the
// comparisons a million rows need are of two numbers, not of two texts far apart in memory.
void SortByText(std::vector<int>& order, const std::vector<QByteArray>& keys, bool descending) {
    if (order.empty()) return;
    const QByteArray& first = keys[size_t(order.front())];
    // The shared start begins as the whole first key and can only shrink: "clan-a" and "clan-bc"
    // leave 5. At 0 there is nothing more to lose, and the loop stops.
    qsizetype common = first.size();
    for (int row : order) {
        const QByteArray& k = keys[size_t(row)];
        const qsizetype most = std::min(common, k.size());
        qsizetype i = 0;
        while (i < most && k[i] == first[i]) ++i;
        common = i;
        if (common == 0) break;
    }
    struct Item {
        quint64 head;
        int row;
    };
    std::vector<Item> items;
    items.reserve(order.size());
    for (int row : order) {
        const QByteArray& k = keys[size_t(row)];
        quint64 head = 0;
        for (qsizetype b = 0; b < 8; ++b) {
            // The first byte ends up highest, so comparing two numbers compares their bytes in
            // order. A key that has run out leaves zeros: "ab" with no shared start gives
            // 0x6162000000000000. The cast to quint8 keeps bytes above 127 from becoming negative.
            head <<= 8;
            if (common + b < k.size()) head |= quint8(k[common + b]);
        }
        items.push_back({head, row});
    }
    const qsizetype rest = common + 8;
    // What the number does not cover: the key past the shared start and its eight bytes, or
    // nothing for a shorter key.
    auto tail = [&](int row) {
        const QByteArray& k = keys[size_t(row)];
        return k.size() > rest ? QByteArrayView(k).sliced(rest) : QByteArrayView();
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.head != b.head) return descending ? b.head < a.head : a.head < b.head;
        const QByteArrayView ta = tail(a.row);
        const QByteArrayView tb = tail(b.row);
        const size_t both = size_t(std::min(ta.size(), tb.size()));
        // memcmp is skipped when a tail is empty, because an empty view may hold a null pointer.
        int c = both ? std::memcmp(ta.data(), tb.data(), both) : 0;
        if (c == 0) c = ta.size() < tb.size() ? -1 : ta.size() > tb.size() ? 1 : 0;
        if (c != 0) return descending ? c > 0 : c < 0;
        // Ties go by list row in both directions. std::sort does not keep equal items in order by
        // itself, so this line is what does.
        return a.row < b.row;
    });
    for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].row;
}

}  // namespace

// The references and pointers are kept, not owned, so what they point to must outlive the model.
// history and pending may be null: without history there are no recorded details, and without both
// the details cannot be edited.
RosterModel::RosterModel(EntryHistory& members, std::function<QStringList()> rankTags, ClanHistory* history,
                         PendingDetails* pending, QObject* parent)
    : QAbstractTableModel(parent),
      members_(members),
      source_(members.model()),
      rankTags_(std::move(rankTags)),
      history_(history),
      pending_(pending) {
    // Rows in or out change what every row shows; an entry changed in place changes its row,
    // and the order only once the editor that changed it is done.
    connect(&source_, &QAbstractItemModel::rowsInserted, this, &RosterModel::sourceChanged);
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, &RosterModel::sourceChanged);
    connect(&source_, &QAbstractItemModel::rowsMoved, this, &RosterModel::sourceChanged);
    connect(&source_, &QAbstractItemModel::modelReset, this, &RosterModel::sourceChanged);
    connect(&source_, &QAbstractItemModel::layoutChanged, this, &RosterModel::sourceChanged);
    connect(&source_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Records are matched by the text of the line, so a changed line makes the match
                // out of date.
                matched_ = false;
                if (sortColumn_ < 0 && filterText_.isEmpty() && filterRank_ == kAnyRank) {
                    emit dataChanged(index(from.row(), 0), index(to.row(), Columns - 1));
                } else {
                    // With a sort or filter on, the changed row may have to move or vanish. The
                    // queued call puts that off until control returns to the event loop.
                    QMetaObject::invokeMethod(this, &RosterModel::relayout, Qt::QueuedConnection);
                }
            });
    if (pending_) {
        connect(pending_, &PendingDetails::changed, this, [this] {
            // Without rows the last row would be -1, and there would be no valid range to
            // announce.
            if (!order_.empty()) emit dataChanged(index(0, MemberSince), index(rowCount() - 1, Notes));
        });
    }
    reloadDetails();
}

int RosterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

int RosterModel::entryCount() const {
    return source_.rowCount();
}

// Takes a list row and returns its table row, or -1 when the filter hides it. Without sorting or
// filter the two are the same; otherwise the search is linear.
int RosterModel::viewRow(int entryRow) const {
    if (sortColumn_ < 0 && filterText_.isEmpty() && filterRank_ == kAnyRank) return entryRow;
    const auto it = std::find(order_.begin(), order_.end(), entryRow);
    return it == order_.end() ? -1 : int(it - order_.begin());
}

void RosterModel::reloadDetails() {
    beginResetModel();
    known_.clear();
    knownByEntry_.clear();
    if (history_) {
        for (ClanHistory::Member& m : history_->membersWithDetails()) {
            // Keeps positions in known_, not pointers, because known_ may move its elements as it
            // grows.
            knownByEntry_[m.entry].append(int(known_.size()));
            known_.push_back({m.id, m.joined, m.lastRankChange, std::move(m.notes)});
        }
    }
    matched_ = false;
    rebuild();
    endResetModel();
}

// Fills detailOf_ with one position in known_ for each list row, or -1 for none. It works only
// after matched_ has been cleared, so calling it for every row costs little. Whatever changes the
// list or known_ has to clear that flag.
void RosterModel::matchDetails() const {
    if (matched_) return;
    matched_ = true;
    const EntryList& entries = source_.entries();
    detailOf_.assign(size_t(entries.size()), -1);
    if (knownByEntry_.isEmpty()) return;
    // Two members of one line take its records in the order both came.
    QHash<QString, int> used;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i);
        const auto it = knownByEntry_.find(entry);
        if (it == knownByEntry_.end()) continue;
        int& n = used[entry];
        // If known_ positions 4 and 9 belong to the same line, the first row with that line gets
        // 4, the second 9 and a third keeps -1.
        if (n < it->size()) detailOf_[size_t(i)] = it->at(n++);
    }
}

// Expects a list row, not a table row, which lets rebuild call it while order_ is being filled.
RosterModel::Shown RosterModel::detailsOf(int entryRow) const {
    matchDetails();
    Shown s;
    if (const int k = detailOf_[size_t(entryRow)]; k >= 0) {
        const Known& known = known_[size_t(k)];
        s = {known.id, known.joined, known.lastRankChange, known.notes};
    }
    if (!pending_) return s;
    // A member with an id is looked up by it, others by their line, so rows with the same line and
    // no id share their pending details.
    const std::optional<ClanHistory::Details> d =
        s.id ? pending_->forMember(*s.id) : pending_->forEntry(source_.entries().at(entryRow));
    if (d) {
        // Each pending field replaces only its own value: a pending date leaves the recorded notes
        // showing.
        if (d->joined) s.joined = *d->joined;
        if (d->notes) s.notes = *d->notes;
    }
    return s;
}

std::optional<qint64> RosterModel::memberId(int row) const {
    const int entryRow = order_[size_t(row)];
    if (const Shown s = detailsOf(entryRow); s.id) return s.id;
    if (!history_) return std::nullopt;
    // A member without details: the records know them by their line, the first of a line by the
    // first row that holds it.
    const EntryList& entries = source_.entries();
    const QString entry = entries.at(entryRow);
    int before = 0;
    // Counts the equal lines above this one: the third row of a line has 2 before it and takes
    // ids[2]. When the records hold fewer members of that line, there is no id.
    for (int i = 0; i < entryRow; ++i) before += entries.at(i) == entry;
    const QList<qint64> ids = history_->membersWithEntry(entry);
    return before < ids.size() ? std::optional<qint64>(ids[before]) : std::nullopt;
}

QString RosterModel::name(int row) const {
    return Parse(source_.entries().at(order_[size_t(row)]), rankTags_()).name;
}

QString RosterModel::text(int row, int column) const {
    const int entryRow = order_[size_t(row)];
    switch (column) {
        case Name:
            // The display form is used only here. The edit role returns the name as parsed, so an
            // editor does not write the display form back into the list.
            return ShownEntry(Parse(source_.entries().at(entryRow), rankTags_()).name);
        case Rank:
            return Parse(source_.entries().at(entryRow), rankTags_()).rank;
        case MemberSince: {
            const QDate d = detailsOf(entryRow).joined;
            return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
        }
        case LastRankChange: {
            const QDateTime t = detailsOf(entryRow).lastRankChange;
            // The time is made local before its date is taken: 23:30 UTC is already the next day
            // two hours further east.
            return t.isValid() ? QLocale().toString(t.toLocalTime().date(), QLocale::ShortFormat) : QString();
        }
        case Notes:
            return detailsOf(entryRow).notes;
    }
    return {};
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int entryRow = order_[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::EditRole:
            switch (index.column()) {
                case Name:
                    return Parse(source_.entries().at(entryRow), rankTags_()).name;
                case Rank:
                    return Parse(source_.entries().at(entryRow), rankTags_()).rank;
                case MemberSince: {
                    const QDate d = detailsOf(entryRow).joined;
                    // A member without a date starts the editor on today.
                    return d.isValid() ? d : QDate::currentDate();
                }
                case Notes:
                    return detailsOf(entryRow).notes;
                default:
                    return text(index.row(), index.column());
            }
        case Qt::ToolTipRole:
            if (index.column() == Notes) return detailsOf(entryRow).notes;
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags RosterModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    switch (index.column()) {
        case Name:
        case Rank:
            f |= Qt::ItemIsEditable;
            break;
        case MemberSince:
        case Notes:
            // Without the history or the pending store these cells are read-only, and the last
            // rank change is read-only in any case.
            if (history_ && pending_) f |= Qt::ItemIsEditable;
            break;
        default:
            break;
    }
    return f;
}

bool RosterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
    const int entryRow = order_[size_t(index.row())];
    const QString entry = source_.entries().at(entryRow);
    const QStringList tags = rankTags_();
    switch (index.column()) {
        case Name: {
            const QString typed = value.toString().trimmed();
            // A name of nothing but spaces is refused, and the entry stays as it was.
            if (typed.isEmpty()) return false;
            // No dataChanged is emitted here for a name or a rank; the views hear of the edit
            // through the signals of source_.
            members_.edit(entryRow, WithMemberName(entry, typed, tags), tr("Edit"));
            return true;
        }
        case Rank:
            members_.editRows({entryRow}, {WithMemberRank(entry, value.toString().trimmed(), tags)},
                              tr("Set Rank"));
            return true;
        case MemberSince:
        case Notes: {
            if (!pending_) return false;
            Shown s = detailsOf(entryRow);
            // Only the edited field is set in `d`; the other stays unset, which detailsOf reads as
            // no change.
            ClanHistory::Details d;
            if (index.column() == MemberSince) {
                // Closing the editor without a change stores nothing. That includes comparing with
                // a pending value, since `s` already has those laid over it.
                if (value.toDate() == s.joined) return false;
                d.joined = value.toDate();
            } else {
                if (value.toString() == s.notes) return false;
                d.notes = value.toString();
            }
            // The assignment in the condition is intended. A member with no details yet may still
            // be in the records, and the id found here is used below.
            if (!s.id && (s.id = memberId(index.row()))) {
                // From now on the row has details to show: the pending ones.
                knownByEntry_[entry].append(int(known_.size()));
                known_.push_back({*s.id, s.joined, s.lastRankChange, s.notes});
                // Makes the next detailsOf match again. Until then detailOf_ has no link to the
                // record just added, and the change stored under its id would not show.
                matched_ = false;
            }
            if (s.id) {
                pending_->set(*s.id, d);
            } else {
                // A member the records do not know has no id, so the change is kept under the text
                // of the line.
                pending_->setForEntry(entry, d);
            }
            // Only an edit in the column sorted by can move the row.
            if (sortColumn_ == index.column()) {
                beginResetModel();
                rebuild();
                endResetModel();
            }
            return true;
        }
        default:
            return false;
    }
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Name:
            return tr("Name");
        case Rank:
            return tr("Rank");
        case MemberSince:
            return tr("Member since");
        case LastRankChange:
            return tr("Last rank change");
        case Notes:
            return tr("Notes");
    }
    return {};
}

void RosterModel::sort(int column, Qt::SortOrder order) {
    if (column == sortColumn_ && order == sortOrder_) return;
    // A negative column means list order, since rebuild then leaves out the sort.
    sortColumn_ = column;
    sortOrder_ = order;
    relayout();
}

// Sorts and filters again while views keep their selection. Persistent indexes are noted as list
// rows, order_ is rebuilt, and each index is then pointed at the new table row of the same entry.
void RosterModel::relayout() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> entryRows;
    entryRows.reserve(size_t(before.size()));
    // This has to come before rebuild, because it reads the old order_ to learn which entry each
    // index stood for.
    for (const QModelIndex& i : before) entryRows.push_back(order_[size_t(i.row())]);
    rebuild();
    // The selection and the current row stay on the same members.
    std::vector<int> at(size_t(source_.rowCount()), -1);
    // Turns the map round, from list row to table row: an order_ of 2, 0, 1 gives 1, 2, 0.
    for (size_t r = 0; r < order_.size(); ++r) at[size_t(order_[r])] = int(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = at[size_t(entryRows[size_t(i)])];
        // An entry that the filter now hides gets an invalid index, which drops it from the
        // selection.
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RosterModel::setFilter(const QString& text, int rank) {
    if (text == filterText_ && rank == filterRank_) return;
    // A filter can change the number of rows, so the views are reset.
    beginResetModel();
    filterText_ = text;
    filterRank_ = rank;
    rebuild();
    endResetModel();
}

void RosterModel::sourceChanged() {
    // Cleared before rebuild, which may already read details to filter or sort by notes and dates.
    matched_ = false;
    beginResetModel();
    rebuild();
    endResetModel();
}

// Recomputes order_ from the list, the filter and the sorting. It emits no signals, so each caller
// wraps it in a model reset or a layout change.
void RosterModel::rebuild() {
    const EntryList& entries = source_.entries();
    const int n = int(entries.size());
    const QStringList tags = rankTags_();
    order_.clear();
    order_.reserve(size_t(n));
    // The filter text is trimmed and then folded the same way as the names and notes it is
    // compared with. Text of nothing but spaces filters nothing.
    const QByteArray needle = FoldForFind(filterText_.trimmed());
    const bool byRank = filterRank_ != kAnyRank;
    if (needle.isEmpty() && !byRank) {
        order_.resize(size_t(n));
        std::iota(order_.begin(), order_.end(), 0);
    } else {
        int i = 0;
        entries.forEach([&](QStringView entry) {
            // Counts rejected entries too, because the row must be the entry's place in the whole
            // list. The returns below leave only the lambda, and the walk goes on.
            const int row = i++;
            if (byRank && KnownRankPosition(entry, tags) != filterRank_) return;
            if (!needle.isEmpty()) {
                const QString e = entry.toString();
                // A match in either the name or the notes is enough, and the details are looked up
                // only when the name does not match.
                if (!FoldForFind(Parse(e, tags).name).contains(needle) &&
                    !FoldForFind(detailsOf(row).notes).contains(needle))
                    return;
            }
            order_.push_back(row);
        });
    }
    if (sortColumn_ < 0 || sortColumn_ >= Columns) return;

    // Each row's key once, then one sort of the shown rows; ties stay in list order.
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    auto sortBy = [&](const auto& keys) {
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            // Descending swaps the two sides instead of negating the result, so equal keys stay
            // equal and the stable sort keeps them in list order.
            return descending ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
        });
    };
    switch (sortColumn_) {
        case Name:
        case Notes:
        case Rank: {
            // Indexed by list row, so there is room for the whole list even though only the rows
            // that passed the filter get a key.
            std::vector<QByteArray> keys(static_cast<size_t>(n));
            for (int row : order_) {
                if (sortColumn_ == Notes) {
                    keys[size_t(row)] = FoldForFind(detailsOf(row).notes);
                    continue;
                }
                const QString entry = entries.at(row);
                QByteArray& key = keys[size_t(row)];
                // By rank: in the order of the rank boxes, then by name.
                if (sortColumn_ == Rank) key.append(char(RankPosition(entry, tags) + 1));
                key.append(FoldForFind(Parse(entry, tags).name));
            }
            SortByText(order_, keys, descending);
            break;
        }
        case MemberSince:
        case LastRankChange: {
            // Not known sorts last whichever way.
            std::vector<qint64> keys(static_cast<size_t>(n));
            // Descending puts the largest key first, so the smallest possible value comes last;
            // ascending needs the largest.
            const qint64 unknown =
                descending ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
            for (int row : order_) {
                const Shown s = detailsOf(row);
                // Dates sort by day number and rank changes by milliseconds. The units never meet,
                // since one sort uses only one of the columns.
                keys[size_t(row)] =
                    sortColumn_ == MemberSince
                        ? (s.joined.isValid() ? s.joined.toJulianDay() : unknown)
                        : (s.lastRankChange.isValid() ? s.lastRankChange.toMSecsSinceEpoch() : unknown);
            }
            sortBy(keys);
            break;
        }
        default:
            break;
    }
}

}  // namespace vl
