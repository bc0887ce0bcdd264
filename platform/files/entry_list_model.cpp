/*
 * Presents an ordered list of text entries to Qt views as a flat, editable, draggable list. Reads
 * go straight to the held list, so text is decoded per requested row. Each edit first checks its
 * arguments, then changes the list between the matching begin and end calls, or emits dataChanged
 * afterwards, so views and persistent indexes stay in step with the rows.
 */
#include "entry_list_model.h"

namespace vl {

EntryListModel::EntryListModel(const QStringList& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    // Entries have no children; only the invalid root index has rows.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    // What a view shows is cut short for a very long entry; an editor and a drag get it whole.
    if (role == Qt::DisplayRole) return entries_.shown(index.row());
    if (role == Qt::EditRole) return entries_.at(index.row());
    return {};
}

QMap<int, QVariant> EntryListModel::itemData(const QModelIndex& index) const {
    // A drag carries the whole entry once, not its shortened look beside it.
    return {{Qt::EditRole, data(index, Qt::EditRole)}};
}

bool EntryListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= entries_.size()) return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    // As Qt's string-list model: the same text again is no change, and says nothing.
    const QString text = value.toString();
    // Compares the whole entry, not its shortened look, so a change beyond the shown length still
    // counts.
    if (entries_.at(index.row()) == text) return true;
    entries_.replace(index.row(), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the space outside the rows; without this flag nothing could be
    // dropped between entries or into an empty list.
    if (!index.isValid()) return QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

bool EntryListModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (count < 1 || row < 0 || row > rowCount(parent) || parent.isValid()) return false;
    beginInsertRows({}, row, row + count - 1);
    // All new entries are empty, so inserting each at the same row gives the same result as
    // counting upwards.
    for (int i = 0; i < count; ++i) entries_.insert(row, QString());
    endInsertRows();
    return true;
}

bool EntryListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (count <= 0 || row < 0 || row + count > rowCount(parent) || parent.isValid()) return false;
    beginRemoveRows({}, row, row + count - 1);
    entries_.remove(row, count);
    endRemoveRows();
    return true;
}

bool EntryListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                              const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid()) return false;
    // Destinations touching the moved block would change nothing and are refused: with sourceRow 2
    // and count 3, 2 to 5 fail, while 6 puts the block before the entry now at 6.
    if (count <= 0 || sourceRow < 0 || sourceRow + count > rowCount() || destinationChild < 0 ||
        destinationChild > rowCount() ||
        (destinationChild >= sourceRow && destinationChild <= sourceRow + count))
        return false;
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild)) return false;
    entries_.move(sourceRow, count, destinationChild);
    endMoveRows();
    return true;
}

Qt::DropActions EntryListModel::supportedDropActions() const {
    return QAbstractListModel::supportedDropActions() | Qt::MoveAction;
}

void EntryListModel::setEntries(EntryList entries) {
    // A reset drops the views' selection and persistent indexes, since old rows need not match new
    // ones.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

}  // namespace vl
