#pragma once

#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <functional>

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

    // Called after a step with the row to select, -1 for none.
    void setSelect(std::function<void(int row)> select) { select_ = std::move(select); }

    // Adds entries at the end. The first time leaves the selection alone, as the Add buttons
    // always have.
    void append(const QStringList& entries, const QString& text);
    void remove(int row, const QString& text);
    void edit(int row, const QString& entry, const QString& text);
    // Moves the entry at `from` so that it ends at row `to`.
    void move(int from, int to, const QString& text);
    // Replaces every entry at once: a sort, an import, a restore. `selectAfter` is selected when
    // the step is done, `selectBefore` when it is undone.
    void replaceAll(const QStringList& entries, const QString& text, int selectAfter = -1,
                    int selectBefore = -1);
    void replaceAll(EntryList entries, const QString& text, int selectAfter = -1, int selectBefore = -1);

signals:
    // A change made behind the history's back made it forget its steps.
    void forgotten();

private:
    class Step;
    class Insert;
    class Remove;
    class Edit;
    class Move;
    class ReplaceAll;

    void push(Step* step);
    void forgetAfterOutsideChange();
    void select(int row) const;

    EntryListModel& model_;
    QUndoStack stack_;
    std::function<void(int row)> select_;
    bool applying_ = false;
};

}  // namespace vl
