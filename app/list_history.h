#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <functional>
#include <optional>

#include "entry_list_model.h"

namespace vl {

// The undo history of one list. Every change of the list's entries goes through here as one
// step that can be undone and done again, each entry as a list file can hold it. A change made to the model
// behind the history's back would leave its steps pointing at the wrong rows, so it forgets them instead.
class EntryHistory : public QObject {
    Q_OBJECT

public:
    explicit EntryHistory(EntryListModel& model, QObject* parent = nullptr);
    ~EntryHistory() override;

    QUndoStack& stack() { return stack_; }
    const QUndoStack& stack() const { return stack_; }
    EntryListModel& model() { return model_; }

    // Rows of the list, in ascending order.
    using Rows = QList<int>;

    // How a step came about, as the clan's history tells it; a step undone counts as Undo.
    enum class Origin { Add, Delete, Edit, Paste, Import, Restore, Recover, Reorder, Undo };
    // What the steps between the clean point and now did to the entries: each entry they brought
    // in or took out, by how the last step to do so came, and the entries edited in place, from
    // what to what, in the order of the edits. A step that put in a whole new list (an import, a
    // restore) is `whole`, for entries no other step accounts for. Not `known` when the clean
    // point has left the history.
    struct Provenance {
        bool known = true;
        QHash<QString, Origin> added;
        QHash<QString, Origin> removed;
        QList<std::pair<QString, QString>> edits;
        std::optional<Origin> whole;
    };
    Provenance sinceClean() const;
    // Called after a step with the rows to select, the first of them the current one; none to
    // select nothing.
    void setSelect(std::function<void(const Rows& rows)> select) { select_ = std::move(select); }

    // Adds entries at the end, and selects them.
    void append(const QStringList& entries, const QString& text, Origin how = Origin::Add);
    // Removes the rows; the entry after the first of them is selected, so that Delete pressed
    // again takes the next one. Undone, the entries come back selected.
    void remove(int row, const QString& text);
    void removeRows(Rows rows, const QString& text);
    void edit(int row, const QString& entry, const QString& text);
    // Puts `entries[i]` in place of row `rows[i]`, all as one step.
    void editRows(Rows rows, const QStringList& entries, const QString& text);
    // Moves the entry at `from` so that it ends at row `to`.
    void move(int from, int to, const QString& text);
    // Moves each of the rows one place up (`delta` -1) or down (+1), as a block would move; a
    // row already at the end it moves to stays, and so do the rows that would pass it.
    void moveRows(Rows rows, int delta, const QString& text);
    // Replaces every entry at once: a sort, an import, a restore. `selectAfter` is selected when
    // the step is done, `selectBefore` when it is undone.
    void replaceAll(const QStringList& entries, const QString& text, int selectAfter = -1,
                    int selectBefore = -1, Origin how = Origin::Reorder);
    void replaceAll(EntryList entries, const QString& text, int selectAfter = -1, int selectBefore = -1,
                    Origin how = Origin::Reorder);
    void replaceAll(EntryList entries, const QString& text, Rows selectAfter, Rows selectBefore,
                    Origin how = Origin::Reorder);

signals:
    // A change made behind the history's back made it forget its steps.
    void forgotten();

private:
    class Step;
    class Insert;
    class Remove;
    class Edit;
    class EditRows;
    class Move;
    class ReplaceAll;

    void push(Step* step);
    void forgetAfterOutsideChange();
    void select(int row) const;
    void select(const Rows& rows) const;

    EntryListModel& model_;
    QUndoStack stack_;
    std::function<void(const Rows& rows)> select_;
    bool applying_ = false;
};

}  // namespace vl
