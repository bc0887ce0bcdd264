#pragma once

#include <QAbstractListModel>
#include <optional>
#include <vector>

namespace vl {

class EntryListModel;

// What a list box shows of its entries: all of them, passed through change by change, or only
// the rows a filter chose, in their order. Rows here are rows of the view; the entries keep
// their own numbers, and the two are translated both ways. While a filter is on, a change of the
// entries shows once whoever set it chooses the rows again.
class ShownRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ShownRowsModel(EntryListModel& entries, QObject* parent = nullptr);

    // Shows only `rows` (entry rows, ascending), or every entry again with nothing.
    void setRows(std::optional<std::vector<int>> rows);
    bool filtering() const { return rows_.has_value(); }

    // The entry row shown at view row `row`, and the view row of entry `row` (-1 when hidden).
    int toEntry(int row) const;
    int toView(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void follow();

    EntryListModel& entries_;
    std::optional<std::vector<int>> rows_;
};

}  // namespace vl
