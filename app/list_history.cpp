#include "list_history.h"

#include "app/list_file.h"

namespace vl {

// A step reaches into the history for the model, the selection and the flag that tells the
// history the change is its own.
class EntryHistory::Step : public QUndoCommand {
public:
    Step(EntryHistory& history, const QString& text) : QUndoCommand(text), history_(history) {}

    void redo() final { apply(true); }
    void undo() final { apply(false); }

protected:
    virtual void forward() = 0;
    virtual void back() = 0;
    EntryListModel& model() { return history_.model_; }
    void select(int row) const { history_.select(row); }
    bool first_ = true;

private:
    void apply(bool forwards) {
        history_.applying_ = true;
        forwards ? forward() : back();
        history_.applying_ = false;
        first_ = false;
    }

    EntryHistory& history_;
};

class EntryHistory::Insert : public Step {
public:
    Insert(EntryHistory& h, const QString& text, int row, QStringList entries)
        : Step(h, text), row_(row), entries_(std::move(entries)) {}

protected:
    void forward() override {
        const int n = static_cast<int>(entries_.size());
        model().insertRows(row_, n);
        for (int i = 0; i < n; ++i) model().setData(model().index(row_ + i), entries_[i]);
        if (!first_) select(row_);
    }
    void back() override {
        model().removeRows(row_, static_cast<int>(entries_.size()));
        select(-1);
    }

private:
    int row_;
    QStringList entries_;
};

class EntryHistory::Remove : public Step {
public:
    Remove(EntryHistory& h, const QString& text, int row)
        : Step(h, text), row_(row), entry_(h.model_.entries().at(row)) {}

protected:
    void forward() override {
        model().removeRows(row_, 1);
        // The delete buttons always left nothing selected, so that a second Delete cannot take
        // the neighbour by surprise.
        select(-1);
    }
    void back() override {
        model().insertRows(row_, 1);
        model().setData(model().index(row_), entry_);
        select(row_);
    }

private:
    int row_;
    QString entry_;
};

class EntryHistory::Edit : public Step {
public:
    Edit(EntryHistory& h, const QString& text, int row, QString entry)
        : Step(h, text), row_(row), before_(h.model_.entries().at(row)), after_(std::move(entry)) {}

protected:
    void forward() override { set(after_); }
    void back() override { set(before_); }

private:
    void set(const QString& entry) {
        model().setData(model().index(row_), entry);
        select(row_);
    }
    int row_;
    QString before_;
    QString after_;
};

class EntryHistory::Move : public Step {
public:
    Move(EntryHistory& h, const QString& text, int from, int to) : Step(h, text), from_(from), to_(to) {}

protected:
    void forward() override { shift(from_, to_); }
    void back() override { shift(to_, from_); }

private:
    void shift(int from, int to) {
        // Qt counts the destination in rows before the move: one further when moving down.
        model().moveRows({}, from, 1, {}, to > from ? to + 1 : to);
        select(to);
    }
    int from_;
    int to_;
};

class EntryHistory::ReplaceAll : public Step {
public:
    ReplaceAll(EntryHistory& h, const QString& text, EntryList after, int selectAfter, int selectBefore)
        : Step(h, text),
          before_(h.model_.entries()),
          after_(std::move(after)),
          selectAfter_(selectAfter),
          selectBefore_(selectBefore) {}

protected:
    void forward() override {
        model().setEntries(after_);
        select(selectAfter_);
    }
    void back() override {
        model().setEntries(before_);
        select(selectBefore_);
    }

private:
    EntryList before_;
    EntryList after_;
    int selectAfter_;
    int selectBefore_;
};

EntryHistory::EntryHistory(EntryListModel& model, QObject* parent) : QObject(parent), model_(model) {
    // The view's own moves of rows while it sorts or lays out never reach the model, so any of
    // these signals outside a step is a change someone else made.
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &EntryHistory::forgetAfterOutsideChange);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &EntryHistory::forgetAfterOutsideChange);
    connect(&model_, &QAbstractItemModel::rowsMoved, this, &EntryHistory::forgetAfterOutsideChange);
    connect(&model_, &QAbstractItemModel::dataChanged, this, &EntryHistory::forgetAfterOutsideChange);
    connect(&model_, &QAbstractItemModel::modelReset, this, &EntryHistory::forgetAfterOutsideChange);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, &EntryHistory::forgetAfterOutsideChange);
}

EntryHistory::~EntryHistory() = default;

void EntryHistory::forgetAfterOutsideChange() {
    if (applying_) return;
    stack_.clear();
    emit forgotten();
}

void EntryHistory::select(int row) const {
    if (select_) select_(row);
}

void EntryHistory::push(Step* step) {
    stack_.push(step);
}

void EntryHistory::append(const QStringList& entries, const QString& text) {
    if (entries.isEmpty()) return;
    push(new Insert(*this, text, model_.rowCount(), AsListFileEntries(entries)));
}

void EntryHistory::remove(int row, const QString& text) {
    if (row < 0 || row >= model_.rowCount()) return;
    push(new Remove(*this, text, row));
}

void EntryHistory::edit(int row, const QString& typed, const QString& text) {
    if (row < 0 || row >= model_.rowCount()) return;
    const QString entry = AsListFileEntry(typed);
    if (model_.entries().at(row) == entry) return;  // nothing to undo
    push(new Edit(*this, text, row, entry));
}

void EntryHistory::move(int from, int to, const QString& text) {
    const int n = model_.rowCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    push(new Move(*this, text, from, to));
}

void EntryHistory::replaceAll(const QStringList& entries, const QString& text, int selectAfter,
                              int selectBefore) {
    replaceAll(EntryList(AsListFileEntries(entries)), text, selectAfter, selectBefore);
}

void EntryHistory::replaceAll(EntryList entries, const QString& text, int selectAfter, int selectBefore) {
    push(new ReplaceAll(*this, text, std::move(entries), selectAfter, selectBefore));
}

}  // namespace vl
