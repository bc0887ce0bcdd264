#include "shown_rows_model.h"

#include <algorithm>

#include "entry_list_model.h"

namespace vl {

ShownRowsModel::ShownRowsModel(EntryListModel& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries) {
    follow();
}

void ShownRowsModel::follow() {
    // Every entry shown: each change passes through as it is, so the view keeps its place and
    // its selection, and a million entries cost nothing more. Filtered: the owner chooses again.
    auto filtered = [this] { return rows_.has_value(); };
    connect(&entries_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [=, this](const QModelIndex&, int a, int b) {
                if (!filtered()) beginInsertRows({}, a, b);
            });
    connect(&entries_, &QAbstractItemModel::rowsInserted, this, [=, this] {
        if (!filtered()) endInsertRows();
    });
    connect(&entries_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [=, this](const QModelIndex&, int a, int b) {
                if (!filtered()) beginRemoveRows({}, a, b);
            });
    connect(&entries_, &QAbstractItemModel::rowsRemoved, this, [=, this] {
        if (!filtered()) endRemoveRows();
    });
    connect(&entries_, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [=, this](const QModelIndex&, int a, int b, const QModelIndex&, int to) {
                if (!filtered()) beginMoveRows({}, a, b, {}, to);
            });
    connect(&entries_, &QAbstractItemModel::rowsMoved, this, [=, this] {
        if (!filtered()) endMoveRows();
    });
    connect(&entries_, &QAbstractItemModel::dataChanged, this,
            [=, this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roles) {
                if (!filtered()) {
                    emit dataChanged(index(a.row()), index(b.row()), roles);
                    return;
                }
                // An entry on show is redrawn at once; whether it still matches is the owner's
                // question.
                for (int row = a.row(); row <= b.row(); ++row) {
                    if (const int shown = toView(row); shown >= 0)
                        emit dataChanged(index(shown), index(shown), roles);
                }
            });
    connect(&entries_, &QAbstractItemModel::modelAboutToBeReset, this, [=, this] {
        if (!filtered()) beginResetModel();
    });
    connect(&entries_, &QAbstractItemModel::modelReset, this, [=, this] {
        if (!filtered()) endResetModel();
    });
    connect(&entries_, &QAbstractItemModel::layoutAboutToBeChanged, this, [=, this] {
        if (!filtered()) emit layoutAboutToBeChanged();
    });
    connect(&entries_, &QAbstractItemModel::layoutChanged, this, [=, this] {
        if (!filtered()) emit layoutChanged();
    });
}

void ShownRowsModel::setRows(std::optional<std::vector<int>> rows) {
    // Every entry, listed one by one, is every entry: shown without a table to look through.
    if (rows && rows->size() == size_t(entries_.rowCount())) rows.reset();
    // The same rows again leave the view as it is, its place and its selection too.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ShownRowsModel::toEntry(int row) const {
    if (!rows_) return row;
    return row >= 0 && size_t(row) < rows_->size() ? (*rows_)[size_t(row)] : -1;
}

int ShownRowsModel::toView(int row) const {
    if (!rows_) return row;
    const auto it = std::lower_bound(rows_->begin(), rows_->end(), row);
    return it != rows_->end() && *it == row ? static_cast<int>(it - rows_->begin()) : -1;
}

int ShownRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return rows_ ? static_cast<int>(rows_->size()) : entries_.rowCount();
}

QVariant ShownRowsModel::data(const QModelIndex& index, int role) const {
    const int row = toEntry(index.row());
    // A row the entries no longer have, between a change and the filter chosen again.
    if (row < 0 || row >= entries_.rowCount()) return {};
    return entries_.data(entries_.index(row), role);
}

Qt::ItemFlags ShownRowsModel::flags(const QModelIndex& index) const {
    const int row = toEntry(index.row());
    return entries_.flags(row >= 0 && row < entries_.rowCount() ? entries_.index(row) : QModelIndex());
}

QMimeData* ShownRowsModel::mimeData(const QModelIndexList& indexes) const {
    QModelIndexList mapped;
    for (const QModelIndex& i : indexes) mapped.append(entries_.index(toEntry(i.row())));
    return entries_.mimeData(mapped);
}

QStringList ShownRowsModel::mimeTypes() const {
    return entries_.mimeTypes();
}

Qt::DropActions ShownRowsModel::supportedDropActions() const {
    return entries_.supportedDropActions();
}

}  // namespace vl
