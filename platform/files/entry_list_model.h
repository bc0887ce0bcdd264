#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include "entry_list.h"

namespace vl {

// The model behind a list box: an EntryList shown one entry per row, decoded only for the rows
// a view asks for, and shown no longer than kShownEntryLength; the edit role gives it whole. It answers as
// Qt's string-list model does, so that views, editors and drags work as they always have.
class EntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit EntryListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    explicit EntryListModel(const QStringList& entries, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    Qt::DropActions supportedDropActions() const override;

    const EntryList& entries() const { return entries_; }
    void setEntries(EntryList entries);
    QStringList stringList() const { return entries_.toStringList(); }
    void setStringList(const QStringList& entries) { setEntries(EntryList(entries)); }

private:
    EntryList entries_;
};

// Calls `f` after every change of the entries a model shows, whatever its kind: rows in, out or
// moved, an entry changed, the whole list replaced or reordered.
template <class F>
void OnEveryChange(const QAbstractItemModel& model, const QObject* receiver, F f) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, receiver, f);
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, receiver, f);
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, receiver, f);
    QObject::connect(&model, &QAbstractItemModel::dataChanged, receiver, f);
    QObject::connect(&model, &QAbstractItemModel::modelReset, receiver, f);
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, receiver, f);
}

}  // namespace vl
