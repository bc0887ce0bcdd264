#pragma once

#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "app/list_entries.h"

class QComboBox;
class QLineEdit;

namespace vl {

// The editor an entry opens in place: a name field and a rank drop-down for a member entry of
// the Add form, a clan name and a clan tag field for a clan-war entry, one text field for any
// other line, and for a very long entry one field for its start. It puts the entry together again exactly as
// the Add buttons do.
class EntryEditor : public QWidget {
    Q_OBJECT

public:
    EntryEditor(const QString& entry, ListKind kind, const QStringList& rankTags, QWidget* parent);
    QString entry() const;
    // The edit is being ended by a key: the focus leaving on the way is not a second ending.
    void finish() { left_ = true; }

signals:
    // The focus went somewhere outside the editor: the edit is over.
    void Left();

private:
    void focusMoved(QWidget* now);

    enum class Form { Member, ClanWar, Plain };
    Form form_ = Form::Plain;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
    QComboBox* rank_ = nullptr;
    // The rest of a very long entry, after the start that is edited.
    QString tail_;
    bool left_ = false;
};

// Opens an EntryEditor over an entry and hands the edited text to `commit`, which decides
// what to do with it; the delegate never writes to the model itself.
class EntryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Commit = std::function<void(int row, const QString& entry)>;
    EntryDelegate(ListKind kind, std::function<QStringList()> rankTags, Commit commit, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ListKind kind_;
    std::function<QStringList()> rankTags_;
    Commit commit_;
};

}  // namespace vl
