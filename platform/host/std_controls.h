#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <vector>

#include "entry_list_model.h"
#include "shown_rows_model.h"

namespace vl {

// The standard controls of a form, on Qt's widgets, with the small interfaces forms use.

class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
};

// A single-line text box. Change is raised on every change of its text, whether the user typed
// it or the program set it.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
signals:
    void Change();
};

// A multi-line text box without scroll bars. Its text uses CR LF line breaks, as the records
// keep them; Qt's own line feeds stay inside. Text the user has not edited comes back exactly
// as it was set, whatever line breaks it had.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& t);
    // Puts `t` in place of the whole text as one edit, which the box's own Undo takes back; the
    // text then counts as changed.
    void ReplaceAll(const QString& t);
    // The text as it is now becomes the text the box counts as unchanged, without touching the
    // undo history: what a Save does once the text is stored.
    void MarkUnchanged();
signals:
    void Change();

private:
    QString setText_;
};

// An unsorted list box: a view over a compact model of its entries, so a million entries cost
// what they must and no more.
class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    void AddItem(const QString& item);
    void AddItems(const QStringList& items);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    int ListCount() const;
    // The selected entry, -1 for none.
    int ListIndex() const;
    void SetListIndex(int index);
    // Every selected entry, in list order.
    QList<int> SelectedRows() const;
    // Selects exactly `rows` (in list order), the first of them the current entry, shown; none
    // selects nothing.
    void SelectRows(const QList<int>& rows);
    QStringList Items() const { return model_.stringList(); }
    // Every entry at once without decoding any: what a load puts in, what a save writes out.
    const EntryList& Entries() const { return model_.entries(); }
    void SetEntries(EntryList entries) { model_.setEntries(std::move(entries)); }
    // The entries themselves, for code that changes them in steps of its own.
    EntryListModel& Model() { return model_; }
    // Rows above are the entries' own. A filter shows only some of them; the view's index of
    // entry `row` (invalid when it is not shown) and the entry row of a view index.
    void SetShownRows(std::optional<std::vector<int>> rows);
    bool IsFiltered() const { return shown_.filtering(); }
    int ShownCount() const { return shown_.rowCount(); }
    QModelIndex ViewIndex(int row) const;
    int EntryRow(const QModelIndex& index) const;
    ShownRowsModel& Shown() { return shown_; }
    // An entry is open for editing in place.
    bool IsEditing() const { return state() == EditingState; }

    // Lets the user drag an entry to another place in the list. The list does not move it
    // itself: it raises ItemDragged, and whoever owns the entries decides.
    void SetDragToMove(bool on);

signals:
    // An entry dragged within the list and dropped so that it would end at row `to`.
    void ItemDragged(int from, int to);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    EntryListModel model_;
    ShownRowsModel shown_{model_};
};

// A drop-down list that offers a choice only: no typing.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);
    void Clear() { clear(); }
    void AddItem(const QString& item) { addItem(item); }
    // The chosen item's text, "" when nothing is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int i) { setCurrentIndex(i); }
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
};

// A modal message box with the text, the title and an OK button, no icon.
void MsgBox(QWidget* parent, const QString& text, const QString& title);

// A modal question with Yes and No buttons, No the default; true when the user chose Yes.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title);

}  // namespace vl
