#include "list_history.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "app/list_file.h"

namespace vl {

// A step reaches into the history for the model, the selection and the flag that tells the
// history the change is its own.
class EntryHistory::Step : public QUndoCommand {
public:
    Step(EntryHistory& history, const QString& text, Origin origin = Origin::Edit)
        : QUndoCommand(text), origin_(origin), history_(history) {}

    void redo() final { apply(true); }
    void undo() final { apply(false); }
    // Adds what the step does, done (`forwards`) or undone, to what has happened since the
    // clean point.
    virtual void trace(Provenance& p, bool forwards) const = 0;

protected:
    virtual void forward() = 0;
    virtual void back() = 0;
    Origin how(bool forwards) const { return forwards ? origin_ : Origin::Undo; }
    // An entry in, another out: by an edit or by its undoing. An entry added and then edited
    // before the save came as it was added.
    void traceEdit(Provenance& p, bool forwards, const QString& before, const QString& after) const {
        const QString& from = forwards ? before : after;
        const QString& to = forwards ? after : before;
        p.edits.append({from, to});
        Origin came = how(forwards);
        if (const auto it = p.added.find(from); it != p.added.end()) {
            came = *it;
            p.added.erase(it);
        } else {
            p.removed.insert(from, came);
        }
        p.added.insert(to, came);
    }
    EntryListModel& model() { return history_.model_; }
    Origin origin_;
    void select(int row) const { history_.select(row); }
    void select(const Rows& rows) const { history_.select(rows); }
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
    Insert(EntryHistory& h, const QString& text, Origin origin, int row, QStringList entries)
        : Step(h, text, origin), row_(row), entries_(std::move(entries)) {}
    void trace(Provenance& p, bool forwards) const override {
        for (const QString& e : entries_) (forwards ? p.added : p.removed).insert(e, how(forwards));
    }

protected:
    void forward() override {
        const int n = static_cast<int>(entries_.size());
        model().insertRows(row_, n);
        for (int i = 0; i < n; ++i) model().setData(model().index(row_ + i), entries_[i]);
        Rows added(n);
        for (int i = 0; i < n; ++i) added[i] = row_ + i;
        select(added);
    }
    void back() override {
        model().removeRows(row_, static_cast<int>(entries_.size()));
        // The entry the added ones followed, so that the keys go on from where the list ends.
        select(row_ - 1);
    }

private:
    int row_;
    QStringList entries_;
};

class EntryHistory::Remove : public Step {
public:
    Remove(EntryHistory& h, const QString& text, Rows rows)
        : Step(h, text, Origin::Delete), rows_(std::move(rows)) {
        entries_.reserve(rows_.size());
        for (int row : rows_) entries_.append(h.model_.entries().at(row));
    }
    void trace(Provenance& p, bool forwards) const override {
        for (const QString& e : entries_) (forwards ? p.removed : p.added).insert(e, how(forwards));
    }

protected:
    void forward() override {
        // Each run of neighbouring rows at once, from the bottom, so the rows above keep their
        // numbers.
        for (qsizetype end = rows_.size(); end > 0;) {
            qsizetype begin = end - 1;
            while (begin > 0 && rows_[begin - 1] == rows_[begin] - 1) --begin;
            model().removeRows(rows_[begin], static_cast<int>(end - begin));
            end = begin;
        }
        const int n = model().rowCount();
        select(n == 0 ? -1 : std::min(rows_.first(), n - 1));
    }
    void back() override {
        for (qsizetype begin = 0; begin < rows_.size();) {
            qsizetype end = begin + 1;
            while (end < rows_.size() && rows_[end] == rows_[end - 1] + 1) ++end;
            model().insertRows(rows_[begin], static_cast<int>(end - begin));
            for (qsizetype i = begin; i < end; ++i) model().setData(model().index(rows_[i]), entries_[i]);
            begin = end;
        }
        select(rows_);
    }

private:
    Rows rows_;
    QStringList entries_;
};

class EntryHistory::Edit : public Step {
public:
    Edit(EntryHistory& h, const QString& text, int row, QString entry)
        : Step(h, text), row_(row), before_(h.model_.entries().at(row)), after_(std::move(entry)) {}
    void trace(Provenance& p, bool forwards) const override { traceEdit(p, forwards, before_, after_); }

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

class EntryHistory::EditRows : public Step {
public:
    EditRows(EntryHistory& h, const QString& text, Rows rows, QStringList after)
        : Step(h, text), rows_(std::move(rows)), after_(std::move(after)) {
        before_.reserve(rows_.size());
        for (int row : rows_) before_.append(h.model_.entries().at(row));
    }
    void trace(Provenance& p, bool forwards) const override {
        for (qsizetype i = 0; i < rows_.size(); ++i) traceEdit(p, forwards, before_[i], after_[i]);
    }

protected:
    void forward() override { set(after_); }
    void back() override { set(before_); }

private:
    void set(const QStringList& entries) {
        for (qsizetype i = 0; i < rows_.size(); ++i) model().setData(model().index(rows_[i]), entries[i]);
        select(rows_);
    }
    Rows rows_;
    QStringList before_;
    QStringList after_;
};

class EntryHistory::Move : public Step {
public:
    Move(EntryHistory& h, const QString& text, int from, int to)
        : Step(h, text, Origin::Reorder), from_(from), to_(to) {}
    void trace(Provenance&, bool) const override {}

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
    ReplaceAll(EntryHistory& h, const QString& text, Origin origin, EntryList after, Rows selectAfter,
               Rows selectBefore)
        : Step(h, text, origin),
          before_(h.model_.entries()),
          after_(std::move(after)),
          selectAfter_(selectAfter),
          selectBefore_(selectBefore) {}
    // A sort or a move brings in nothing; what an import or a restore brought in is told apart
    // from the rest when the versions are compared.
    void trace(Provenance& p, bool forwards) const override {
        if (origin_ != Origin::Reorder) p.whole = how(forwards);
    }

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
    Rows selectAfter_;
    Rows selectBefore_;
};

EntryHistory::EntryHistory(EntryListModel& model, QObject* parent) : QObject(parent), model_(model) {
    // The view's own moves of rows while it sorts or lays out never reach the model, so any of
    // these signals outside a step is a change someone else made.
    OnEveryChange(model_, this, [this] { forgetAfterOutsideChange(); });
}

EntryHistory::~EntryHistory() = default;

void EntryHistory::forgetAfterOutsideChange() {
    if (applying_) return;
    stack_.clear();
    emit forgotten();
}

void EntryHistory::select(int row) const {
    select(row < 0 ? Rows() : Rows{row});
}

void EntryHistory::select(const Rows& rows) const {
    if (select_) select_(rows);
}

void EntryHistory::push(Step* step) {
    stack_.push(step);
}

void EntryHistory::append(const QStringList& entries, const QString& text, Origin how) {
    if (entries.isEmpty()) return;
    push(new Insert(*this, text, how, model_.rowCount(), AsListFileEntries(entries)));
}

EntryHistory::Provenance EntryHistory::sinceClean() const {
    Provenance p;
    const int clean = stack_.cleanIndex();
    const int now = stack_.index();
    if (clean < 0) {
        p.known = false;
        return p;
    }
    for (int i = clean; i < now; ++i) static_cast<const Step*>(stack_.command(i))->trace(p, true);
    for (int i = clean - 1; i >= now; --i) static_cast<const Step*>(stack_.command(i))->trace(p, false);
    return p;
}

void EntryHistory::remove(int row, const QString& text) {
    removeRows({row}, text);
}

namespace {

// The rows that exist, each once, in order.
EntryHistory::Rows ValidRows(EntryHistory::Rows rows, int count) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    return rows;
}

}  // namespace

void EntryHistory::removeRows(Rows rows, const QString& text) {
    rows = ValidRows(std::move(rows), model_.rowCount());
    if (!rows.isEmpty()) push(new Remove(*this, text, std::move(rows)));
}

void EntryHistory::editRows(Rows rows, const QStringList& typed, const QString& text) {
    if (rows.size() != typed.size()) return;
    QList<std::pair<int, QString>> edits;
    bool changes = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (row < 0 || row >= model_.rowCount()) continue;
        QString entry = AsListFileEntry(typed[i]);
        changes = changes || model_.entries().at(row) != entry;
        edits.append({row, std::move(entry)});
    }
    // Nothing to undo when every entry already is what it would become; otherwise all of them
    // are the step's, so the selection stays on every entry the command was given.
    if (!changes) return;
    std::stable_sort(edits.begin(), edits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Rows sorted;
    QStringList entries;
    for (auto& [row, entry] : edits) {
        if (!sorted.isEmpty() && sorted.last() == row) continue;
        sorted.append(row);
        entries.append(std::move(entry));
    }
    push(new EditRows(*this, text, std::move(sorted), std::move(entries)));
}

void EntryHistory::moveRows(Rows rows, int delta, const QString& text) {
    const int n = model_.rowCount();
    rows = ValidRows(std::move(rows), n);
    if (rows.isEmpty() || (delta != -1 && delta != 1)) return;
    if (rows.size() == 1) {
        move(rows.first(), rows.first() + delta, text);
        return;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> chosen(static_cast<size_t>(n), false);
    for (int row : rows) chosen[size_t(row)] = true;
    // Each chosen row swaps with the unchosen neighbour on the side it moves to; the rows nearest
    // that end go first, so a block moves as one.
    Rows after;
    bool changed = false;
    auto step = [&](int row) {
        const int to = row + delta;
        if (to >= 0 && to < n && !chosen[size_t(to)]) {
            std::swap(order[size_t(row)], order[size_t(to)]);
            chosen[size_t(to)] = true;
            chosen[size_t(row)] = false;
            after.append(to);
            changed = true;
        } else {
            after.append(row);
        }
    };
    if (delta < 0) {
        for (int row : rows) step(row);
    } else {
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) step(*it);
    }
    if (!changed) return;
    std::sort(after.begin(), after.end());
    replaceAll(model_.entries().permuted(order), text, std::move(after), std::move(rows));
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
                              int selectBefore, Origin how) {
    replaceAll(EntryList(AsListFileEntries(entries)), text, selectAfter, selectBefore, how);
}

void EntryHistory::replaceAll(EntryList entries, const QString& text, int selectAfter, int selectBefore,
                              Origin how) {
    replaceAll(std::move(entries), text, selectAfter < 0 ? Rows() : Rows{selectAfter},
               selectBefore < 0 ? Rows() : Rows{selectBefore}, how);
}

void EntryHistory::replaceAll(EntryList entries, const QString& text, Rows selectAfter, Rows selectBefore,
                              Origin how) {
    push(new ReplaceAll(*this, text, how, std::move(entries), std::move(selectAfter),
                        std::move(selectBefore)));
}

}  // namespace vl
