#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace vl {

class ClanHistory;
class EntryHistory;
class EntryListModel;
class PendingDetails;

// The member list as a table: name, rank, member since, last rank change and notes, sorted by
// any column and filtered by a text and a rank. Its rows are the list's own entries: a change
// of name or rank goes through the list's history, a change of the details waits in the pending
// details for the list's Save.
class RosterModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Rank, MemberSince, LastRankChange, Notes, Columns };
    // The rank filter's values besides the index of a rank box.
    static constexpr int kAnyRank = -1;

    // `history` and `pending` may be null: then the details are empty and cannot be set.
    RosterModel(EntryHistory& members, std::function<QStringList()> rankTags, ClanHistory* history,
                PendingDetails* pending, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows only the members whose name or notes hold `text` (case and accents ignored) and
    // whose rank is that of box `rank`; rankTags().size() picks those of no box's rank.
    void setFilter(const QString& text, int rank = kAnyRank);
    // The list's row shown at `row`, and where a list row is shown (-1 where it is not).
    int entryRow(int row) const { return order_[size_t(row)]; }
    int viewRow(int entryRow) const;
    int entryCount() const;
    // The member a row stands for in the records; none for one added since the last save.
    std::optional<qint64> memberId(int row) const;
    QString name(int row) const;
    // Reads the details again from the records, as after a save.
    void reloadDetails();

    // The text a cell shows.
    QString text(int row, int column) const;

private:
    struct Known {
        qint64 id = 0;
        QDate joined;
        QDateTime lastRankChange;
        QString notes;
    };
    // The details shown for a list row: the pending ones over the recorded ones.
    struct Shown {
        std::optional<qint64> id;
        QDate joined;
        QDateTime lastRankChange;
        QString notes;
    };
    Shown detailsOf(int entryRow) const;
    void matchDetails() const;
    // The rows to show again, after the list or the sort or the filter changed.
    void rebuild();
    // The same rows in a new order, or fewer of them: the selection stays on the same members.
    void relayout();
    void sourceChanged();

    EntryHistory& members_;
    EntryListModel& source_;
    std::function<QStringList()> rankTags_;
    ClanHistory* history_;
    PendingDetails* pending_;
    std::vector<int> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QString filterText_;
    int filterRank_ = kAnyRank;
    // The members of the records with any details, and which list row is whose; the rest have
    // none to show, and are not read.
    std::vector<Known> known_;
    QHash<QString, QList<int>> knownByEntry_;
    mutable std::vector<int> detailOf_;
    mutable bool matched_ = false;
};

}  // namespace vl
