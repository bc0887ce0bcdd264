#include "std_controls.h"

#include <QDrag>
#include <QDropEvent>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace vl {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts a line edit's text at 32767 characters, even text the program sets; a longer
    // stored value would come back shortened at the next save.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextBox::Change);
}

QString MultiLineTextBox::Text() const {
    // A lone CR or LF written by another program would otherwise come back as CR LF from a
    // Save that never touched the notes. Undoing every edit counts as no edit.
    if (!document()->isModified()) return setText_;
    // toPlainText() would also turn every non-breaking space into a plain one; only the line
    // breaks are the document's own.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return t;
}

void MultiLineTextBox::MarkUnchanged() {
    setText_ = Text();
    document()->setModified(false);
}

namespace {

// The document's own line breaks for a text stored with CR LF or lone CRs.
QString AsPlainLines(QString t) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace

void MultiLineTextBox::SetText(const QString& t) {
    setPlainText(AsPlainLines(t));
    setText_ = t;
    document()->setModified(false);
}

void MultiLineTextBox::ReplaceAll(const QString& t) {
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(AsPlainLines(t));
    cursor.endEditBlock();
}

ListBox::ListBox(QWidget* parent) : QListView(parent) {
    setModel(&shown_);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListBox::AddItem(const QString& item) {
    const int row = model_.rowCount();
    model_.insertRows(row, 1);
    model_.setData(model_.index(row), item);
}

void ListBox::AddItems(const QStringList& items) {
    if (items.isEmpty()) return;
    if (model_.rowCount() == 0) {
        model_.setStringList(items);
        return;
    }
    EntryList all = model_.entries();
    for (const QString& item : items) all.append(item);
    const int keep = ListIndex();
    model_.setEntries(std::move(all));
    SetListIndex(keep);
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= model_.rowCount()) return;
    const bool wasSelected = index == ListIndex();
    model_.removeRows(index, 1);
    // Qt would hand the selection to the next entry; a second Delete must not take that one too.
    if (wasSelected) SetListIndex(-1);
}

void ListBox::Clear() {
    model_.setStringList({});
}

QString ListBox::List(int index) const {
    if (index < 0 || index >= model_.rowCount()) return {};
    return model_.entries().at(index);
}

int ListBox::ListCount() const {
    return model_.rowCount();
}

int ListBox::ListIndex() const {
    const QModelIndex i = currentIndex();
    return i.isValid() && selectionModel()->isSelected(i) ? EntryRow(i) : -1;
}

void ListBox::SetListIndex(int index) {
    const QModelIndex shown = ViewIndex(index);
    if (!shown.isValid()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(shown);
}

QModelIndex ListBox::ViewIndex(int row) const {
    if (row < 0 || row >= model_.rowCount()) return {};
    const int shown = shown_.toView(row);
    return shown >= 0 ? shown_.index(shown) : QModelIndex();
}

int ListBox::EntryRow(const QModelIndex& index) const {
    return index.isValid() ? shown_.toEntry(index.row()) : -1;
}

void ListBox::SetShownRows(std::optional<std::vector<int>> rows) {
    // The selection is of entries, and stays on those still shown.
    const QList<int> selected = SelectedRows();
    const int current = EntryRow(currentIndex());
    shown_.setRows(std::move(rows));
    QList<int> keep;
    if (current >= 0 && selected.contains(current)) keep.append(current);
    for (int row : selected) {
        if (row != current) keep.append(row);
    }
    SelectRows(keep);
}

QList<int> ListBox::SelectedRows() const {
    QList<int> rows;
    // By ranges: a million selected entries are a handful of ranges, not a million indexes.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.append(shown_.toEntry(row));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListBox::SelectRows(const QList<int>& rows) {
    // The first row is the current one; the rest are taken in order, as the view shows them.
    QList<int> shown;
    for (int row : rows) {
        if (const QModelIndex i = ViewIndex(row); i.isValid()) shown.append(i.row());
    }
    const int first = shown.isEmpty() ? -1 : shown.first();
    std::sort(shown.begin(), shown.end());
    QItemSelection selection;
    for (qsizetype begin = 0; begin < shown.size();) {
        qsizetype end = begin + 1;
        while (end < shown.size() && shown[end] == shown[end - 1] + 1) ++end;
        selection.select(shown_.index(shown[begin]), shown_.index(shown[end - 1]));
        begin = end;
    }
    if (selection.isEmpty()) {
        SetListIndex(-1);
        return;
    }
    const QModelIndex current = shown_.index(first);
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    scrollTo(current);
}

void ListBox::SetDragToMove(bool on) {
    setDragEnabled(on);
    setAcceptDrops(on);
    setDropIndicatorShown(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void ListBox::startDrag(Qt::DropActions) {
    const QModelIndex i = currentIndex();
    // Among the rows a filter shows, a place to drop to means nothing in the whole list.
    if (!i.isValid() || IsFiltered()) return;
    // Qt's own drag would remove the entry from the model once the drop reports a move; here
    // the drop only asks, so nothing may be removed behind the owner's back.
    auto* drag = new QDrag(this);
    drag->setMimeData(shown_.mimeData({i}));
    drag->exec(Qt::MoveAction);
}

void ListBox::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void ListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

void ListBox::dropEvent(QDropEvent* event) {
    const int from = ListIndex() >= 0 ? ListIndex() : EntryRow(currentIndex());
    if (event->source() != this || from < 0 || IsFiltered()) {
        event->ignore();
        return;
    }
    const QModelIndex over = indexAt(event->position().toPoint());
    int before = model_.rowCount();  // dropped below the last entry
    if (over.isValid()) {
        const QRect r = visualRect(over);
        before = event->position().toPoint().y() < r.center().y() ? over.row() : over.row() + 1;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const int to = before > from ? before - 1 : before;
    if (to != from) emit ItemDragged(from, to);
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MsgBox(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vl
