/*
 * Gives a list box its commands: undo, edit, delete, move, sort, set rank, copy, paste, find and
 * filter, by key and by menu. Changes to the entries go through the document's history under a
 * name, which Undo and Redo then show. The model's signals bring the enabled states and an active
 * filter up to date afterwards. Find and filter share one bar: typing leads through findTyped to
 * showFound, while filterAction_ holds whether the filter is on and setFilter carries that out.
 * Commands work with an entry's row in the whole list, which differs from its row on screen while
 * a filter hides entries.
 */
#include "list_actions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

#include "app/entry_editor.h"
#include "app/list_document.h"
#include "app/prompts.h"
#include "std_controls.h"

namespace vl {
namespace {

// A platform may bind several keys to one command, so the whole list is taken.
QList<QKeySequence> Keys(QKeySequence::StandardKey key) {
    return QKeySequence::keyBindings(key);
}

// Desktops disagree on Redo; both of the usual keys work everywhere.
QList<QKeySequence> RedoKeys() {
    QList<QKeySequence> keys = Keys(QKeySequence::Redo);
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        // The platform's own keys stay in front, as the first shortcut is the one a menu shows.
        if (!keys.contains(k)) keys.append(k);
    }
    return keys;
}

// Shift is let through, so a capital can open the find. Arrow keys carry no text, Escape and
// Delete carry control characters, and a space is left to the list for selecting.
bool StartsFind(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace();
}

}  // namespace

// The order of the steps matters. The find bar connects to filterAction_ and shows its key, so
// that action is made first; the focus handler and the event filter use the bar, so they come
// after it. updateActions needs all of the actions and runs last.
ListActions::ListActions(ListDocument& document, Setup setup)
    : QObject(document.list()),
      document_(document),
      list_(document.list()),
      setup_(std::move(setup)),
      finder_(list_->Model()) {
    // Lets the history select rows without knowing the list box.
    history().setSelect([this](const EntryHistory::Rows& rows) { list_->SelectRows(rows); });
    // Shift and Ctrl pick several entries, for the commands that act on all of them at once.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The editor reports the row as shown, which a filter makes differ from the entry's own. With
    // entries 2 and 5 on view, shown row 1 is entry 5; toEntry makes that step before the history
    // is told.
    list_->setItemDelegate(new EntryDelegate(
        document_.kind(), setup_.rankTags,
        [this](int shown, const QString& entry) {
            history().edit(list_->Shown().toEntry(shown), entry, tr("Edit"));
        },
        this));
    // Typing must not open the editor, since a letter opens the find. Besides a double click, the
    // Edit action opens it by code.
    list_->setEditTriggers(QAbstractItemView::DoubleClicked);
    list_->SetDragToMove(true);
    connect(list_, &ListBox::ItemDragged, this,
            [this](int from, int to) { history().move(from, to, tr("Move")); });

    // Undo and Redo work from anywhere inside this widget; with no scope given, just from the list
    // and its children.
    QWidget* scope = setup_.undoScope ? setup_.undoScope : list_;
    QUndoStack& stack = history().stack();
    undo_ = new QAction(tr("Undo"), this);
    undo_->setShortcuts(Keys(QKeySequence::Undo));
    redo_ = new QAction(tr("Redo"), this);
    redo_->setShortcuts(RedoKeys());
    // Not Qt's own undo actions: an undo under an open editor would change the entry being
    // edited, so these wait until the edit is over.
    connect(undo_, &QAction::triggered, this, [this, &stack] {
        if (!list_->IsEditing()) stack.undo();
    });
    connect(redo_, &QAction::triggered, this, [this, &stack] {
        if (!list_->IsEditing()) stack.redo();
    });
    connect(&stack, &QUndoStack::undoTextChanged, this,
            [this](const QString& t) { undo_->setText(t.isEmpty() ? tr("Undo") : tr("Undo %1").arg(t)); });
    connect(&stack, &QUndoStack::redoTextChanged, this,
            [this](const QString& t) { redo_->setText(t.isEmpty() ? tr("Redo") : tr("Redo %1").arg(t)); });
    connect(&stack, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
    // The stack's signals tell of later changes only, so the first state is set by hand, taking
    // the stack to be empty at this point.
    undo_->setEnabled(false);
    redo_->setEnabled(false);
    for (QAction* a : {undo_, redo_}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        scope->addAction(a);
    }
    // A text box on the tab keeps Ctrl+Z for its own typing, and passes it on to the list when
    // it has nothing to undo: just after an Add the name field has the focus and is empty.
    if (scope != list_) {
        // Finds the boxes that exist now, so the tab's text boxes have to be made before this
        // object. The find field is not built yet and gets its filter in buildFindBar.
        for (QLineEdit* box : scope->findChildren<QLineEdit*>()) box->installEventFilter(this);
    }

    edit_ = makeAction(tr("Edit"), {QKeySequence(Qt::Key_F2)}, &ListActions::editSelected, list_);
    delete_ = makeAction(tr("Delete"), Keys(QKeySequence::Delete), &ListActions::deleteSelected, list_);
    // No slot is passed, as moveSelected needs a direction and a plain member slot carries none.
    moveUp_ = makeAction(tr("Move Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)}, nullptr, list_);
    connect(moveUp_, &QAction::triggered, this, [this] { moveSelected(-1); });
    moveDown_ = makeAction(tr("Move Down"), {QKeySequence(Qt::ALT | Qt::Key_Down)}, nullptr, list_);
    connect(moveDown_, &QAction::triggered, this, [this] { moveSelected(+1); });
    // Other kinds of list get no rank commands; code that uses sort_ or setRank_ therefore tests
    // them for null.
    if (document_.kind() == ListKind::Members) {
        sort_ = makeAction(tr("Sort by Rank"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, &ListActions::sortByRank,
                           list_);
    }
    if (document_.kind() == ListKind::Members) {
        setRank_ = new QMenu(tr("Set Rank"), list_);
        setRank_->setObjectName(QStringLiteral("setRankMenu"));
        // Indexes 0 to 4 get Ctrl+1 to Ctrl+5. The actions are added to the list too, so their
        // keys work with the menu closed, and their order in the menu is the tag index nameRanks
        // relies on.
        for (int i = 0; i < 5; ++i) {
            QAction* a = makeAction(QString(), {QKeySequence(Qt::CTRL | (Qt::Key_1 + i))}, nullptr, list_);
            connect(a, &QAction::triggered, this, [this, i] { setRank(i); });
            setRank_->addAction(a);
        }
        // Named by the tags as the rank boxes hold them when the menu opens.
        connect(setRank_, &QMenu::aboutToShow, this, &ListActions::nameRanks);
        nameRanks();
    }
    copy_ = makeAction(tr("Copy"), Keys(QKeySequence::Copy), &ListActions::copySelected, list_);
    copyAll_ = makeAction(tr("Copy all"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
                          &ListActions::copyAll, list_);
    paste_ = makeAction(tr("Paste"), Keys(QKeySequence::Paste), &ListActions::paste, list_);
    findAction_ = makeAction(tr("Find…"), Keys(QKeySequence::Find), nullptr, list_);
    connect(findAction_, &QAction::triggered, this, [this] { openFind(); });
    // From the list and from anything in its find bar.
    filterAction_ = makeAction(tr("Filter by Find"), {QKeySequence(Qt::ALT | Qt::Key_L)}, nullptr, list_);
    filterAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    filterAction_->setCheckable(true);
    // The action alone holds whether the filter is on. The menu, the key and the check box all
    // switch it, and setFilter follows.
    connect(filterAction_, &QAction::toggled, this, &ListActions::setFilter);
    buildMenu();

    buildFindBar();
    // Opening the rank choice moves the focus into a popup, which does not count as leaving the
    // bar.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Gone from the find bar (its field, its filter box, its rank choice) to elsewhere.
        const auto inBar = [this](QWidget* w) { return w && (w == findBar_ || findBar_->isAncestorOf(w)); };
        // A filter stays on while the user works on what it shows.
        if (inBar(old) && !inBar(now) && !QApplication::activePopupWidget() && !filterAction_->isChecked())
            closeFind();
    });

    list_->installEventFilter(this);
    viewport_ = list_->viewport();
    viewport_->installEventFilter(this);
    list_->setContextMenuPolicy(Qt::DefaultContextMenu);

    EntryListModel& m = list_->Model();
    // What can be done depends on the number of entries, their order and the selection, so a
    // change of any of these checks the commands again.
    connect(&m, &QAbstractItemModel::rowsInserted, this, &ListActions::updateActions);
    connect(&m, &QAbstractItemModel::rowsRemoved, this, &ListActions::updateActions);
    connect(&m, &QAbstractItemModel::rowsMoved, this, &ListActions::updateActions);
    connect(&m, &QAbstractItemModel::modelReset, this, &ListActions::updateActions);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListActions::updateActions);
    updateActions();
}

ListActions::~ListActions() = default;

EntryHistory& ListActions::history() {
    return document_.history();
}

// The action belongs to this object; `scope` is the widget whose focus makes its keys work. `slot`
// may be null when the caller connects the action itself.
QAction* ListActions::makeAction(const QString& text, const QList<QKeySequence>& keys,
                                 void (ListActions::*slot)(), QWidget* scope) {
    auto* a = new QAction(text, this);
    a->setShortcuts(keys);
    // The list's own keys, so that its find field and its editor keep theirs.
    a->setShortcutContext(Qt::WidgetShortcut);
    if (slot) connect(a, &QAction::triggered, this, slot);
    scope->addAction(a);
    return a;
}

void ListActions::buildMenu() {
    menu_ = new QMenu(list_);
    menu_->setObjectName(QStringLiteral("listMenu"));
    menu_->addAction(undo_);
    menu_->addAction(redo_);
    menu_->addSeparator();
    menu_->addAction(edit_);
    menu_->addAction(delete_);
    menu_->addSeparator();
    // Without this submenu two separators meet here; a menu shows neighbouring separators as one.
    if (setRank_) menu_->addMenu(setRank_);
    menu_->addSeparator();
    menu_->addAction(moveUp_);
    menu_->addAction(moveDown_);
    if (sort_) menu_->addAction(sort_);
    menu_->addSeparator();
    menu_->addAction(copy_);
    menu_->addAction(copyAll_);
    menu_->addAction(paste_);
    menu_->addSeparator();
    menu_->addAction(findAction_);
    menu_->addAction(filterAction_);
}

void ListActions::addToMenu(const QList<QAction*>& actions) {
    menu_->addSeparator();
    menu_->addActions(actions);
}

// Takes the selected rows as ascending: first() decides about moving up, last() about moving down.
// With rows 0 and 3 of four selected neither is possible, as 0 is the top and 3 + 1 is not below
// 4.
void ListActions::updateActions() {
    const QList<int> rows = list_->SelectedRows();
    const int n = list_->ListCount();
    const bool any = !rows.isEmpty();
    edit_->setEnabled(list_->ListIndex() >= 0);
    delete_->setEnabled(any);
    moveUp_->setEnabled(any && rows.first() > 0);
    moveDown_->setEnabled(any && rows.last() + 1 < n);
    if (sort_) sort_->setEnabled(n > 1);
    if (setRank_) setRank_->setEnabled(any);
    copy_->setEnabled(any);
    copyAll_->setEnabled(n > 0);
    findAction_->setEnabled(n > 0);
}

// Tags beyond the end of the list read as empty, so fewer than five do no harm. The digit is the
// menu letter; an & in a tag is doubled, or the menu would take it for a mark of its own.
void ListActions::nameRanks() {
    const QStringList tags = setup_.rankTags ? setup_.rankTags() : QStringList();
    const QList<QAction*> actions = setRank_->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QString tag = tags.value(i);
        actions[i]->setText(tag.isEmpty() ? tr("&%1 (rank tag %1 is empty)").arg(i + 1)
                                          : tr("&%1 %2").arg(i + 1).arg(QString(tag).replace('&', "&&")));
    }
}

// Does nothing while an entry is being edited, since the change could alter the text under the
// open editor.
void ListActions::setRank(int index) {
    const QList<int> rows = list_->SelectedRows();
    if (rows.isEmpty() || list_->IsEditing()) return;
    const QStringList tags = setup_.rankTags ? setup_.rankTags() : QStringList();
    const QString tag = tags.value(index);
    QStringList entries;
    // The entries stand in the order of `rows`, one new text for each, and go to the history in a
    // single call.
    for (int row : rows) entries.append(WithMemberRank(list_->List(row), tag, tags));
    history().editRows(rows, entries, tr("Set Rank"));
}

void ListActions::add(const QString& entry) {
    history().append({entry}, tr("Add"));
}

void ListActions::deleteSelected() {
    if (list_->ListCount() > 0) history().removeRows(list_->SelectedRows(), tr("Delete"));
}

void ListActions::editSelected() {
    const int row = list_->ListIndex();
    if (row < 0) return;
    // Scrolled into view first, so that the editor opens where the user can see it.
    list_->scrollTo(list_->ViewIndex(row));
    list_->edit(list_->ViewIndex(row));
}

void ListActions::moveSelected(int delta) {
    history().moveRows(list_->SelectedRows(), delta, tr("Move"));
}

// order[i] is the old row of the entry that comes to stand at row i. With order 2, 0, 1 and row 0
// selected, order[1] is 0, so the selection ends at row 1. With nothing selected both values stay
// -1.
void ListActions::sortByRank() {
    const std::vector<int> order =
        SortByRankOrder(list_->Entries(), setup_.rankTags ? setup_.rankTags() : QStringList());
    const int selected = list_->ListIndex();
    bool changed = false;
    int selectedAfter = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        changed = changed || order[i] != i;
        if (order[i] == selected) selectedAfter = i;
    }
    // A sort that changes nothing is not worth a step to undo. The sorted list shares the
    // entries themselves with the one it replaces; only their order is new.
    if (changed)
        history().replaceAll(list_->Entries().permuted(order), tr("Sort by Rank"), selectedAfter, selected);
}

// A single entry is copied as it stands; several are first put together by CopiedText. With
// nothing selected the clipboard keeps what it has.
void ListActions::copySelected() {
    const QList<int> rows = list_->SelectedRows();
    if (rows.size() == 1) {
        QGuiApplication::clipboard()->setText(list_->List(rows.first()));
    } else if (!rows.isEmpty()) {
        QStringList entries;
        for (int row : rows) entries.append(list_->List(row));
        QGuiApplication::clipboard()->setText(CopiedText(entries));
    }
}

void ListActions::copyAll() {
    QGuiApplication::clipboard()->setText(CopiedText(list_->Items()));
}

// The clipboard's text is split into entries, with the chosen rank handed along. A single entry
// goes in without a question; for more the user is asked first, and a refusal leaves the list as
// it was.
void ListActions::paste() {
    const QStringList entries = PastedEntries(QGuiApplication::clipboard()->text(), document_.kind(),
                                              setup_.chosenRank ? setup_.chosenRank() : QString());
    if (entries.isEmpty()) return;
    // Yes is the default: the user just asked for these.
    if (entries.size() > 1 &&
        !document_.prompts().offer(list_->window(),
                                   tr("Add %1 entries from the clipboard to the end of the %2?")
                                       .arg(entries.size())
                                       .arg(document_.what()),
                                   tr("Paste"))) {
        return;
    }
    // One call for all the entries, so they are added under a single name. They land at the end,
    // hence the scroll to the bottom.
    history().append(entries, tr("Paste"), EntryHistory::Origin::Paste);
    list_->scrollToBottom();
}

// The bar lies over the list and belongs to none of its layouts, so placeFind has to set its place
// and size.
void ListActions::buildFindBar() {
    findBar_ = new QWidget(list_);
    findBar_->setObjectName(QStringLiteral("findBar"));
    findBar_->setAutoFillBackground(true);
    find_ = new QLineEdit(findBar_);
    find_->setObjectName(QStringLiteral("findField"));
    find_->setPlaceholderText(tr("Find"));
    find_->setClearButtonEnabled(true);
    find_->installEventFilter(this);
    connect(find_, &QLineEdit::textEdited, this, &ListActions::findTyped);
    filterBox_ = new QCheckBox(tr("Filter"), findBar_);
    filterBox_->setObjectName(QStringLiteral("filterBox"));
    filterBox_->setToolTip(tr("Show only the entries that match (%1)")
                               .arg(filterAction_->shortcut().toString(QKeySequence::NativeText)));
    // The box sets the action and setFilter sets the box in return. This ends by itself, as
    // toggled is sent only when the state really changes.
    connect(filterBox_, &QCheckBox::toggled, filterAction_, &QAction::setChecked);
    auto* layout = new QHBoxLayout(findBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(find_, 1);
    if (document_.kind() == ListKind::Members) {
        rankLimit_ = new QComboBox(findBar_);
        rankLimit_->setObjectName(QStringLiteral("rankLimit"));
        rankLimit_->setAccessibleName(tr("Rank"));
        // activated comes from the user's choice alone, so refilling the box in setFilter does not
        // filter halfway through.
        connect(rankLimit_, &QComboBox::activated, this, [this] { applyFilter(); });
        layout->addWidget(rankLimit_);
    }
    layout->addWidget(filterBox_);
    count_ = new QLabel(findBar_);
    count_->setObjectName(QStringLiteral("filterCount"));
    layout->addWidget(count_);
    findBar_->hide();
    // While the filter is on, a change of the entries is matched again.
    OnEveryChange(list_->Model(), this, [this] {
        if (filterAction_->isChecked()) applyFilter();
    });
}

// Runs whenever filterAction_ changes, whichever control changed it. Call
// filterAction_->setChecked rather than this, or the action and the list would disagree.
void ListActions::setFilter(bool on) {
    filterBox_->setChecked(on);
    if (on && !findBar_->isVisible()) openFind();
    if (rankLimit_) {
        const QStringList tags = setup_.rankTags ? setup_.rankTags() : QStringList();
        // The tags may have changed, so the box is refilled and the old choice kept by position,
        // within range. With position 5 chosen and three tags left there are four items, and the
        // choice becomes 3. A box still empty gives -1, which becomes 0, "Any rank".
        const int chosen = rankLimit_->currentIndex();
        rankLimit_->clear();
        rankLimit_->addItem(tr("Any rank"));
        for (const QString& tag : tags) rankLimit_->addItem(tag);
        rankLimit_->setCurrentIndex(std::max(0, std::min(chosen, rankLimit_->count() - 1)));
        rankLimit_->setVisible(on);
    }
    count_->setVisible(on);
    if (on) {
        applyFilter();
    } else {
        list_->SetShownRows(std::nullopt);  // the whole list again, the selection kept
        // Turned off from the list, the find is over too.
        if (!findBar_->isAncestorOf(QApplication::focusWidget())) findBar_->hide();
    }
    // Showing or hiding parts of the bar can change the height it asks for.
    placeFind();
}

// Matches the text first, then drops the entries without the chosen rank. Item 0 of the rank box
// is "Any rank" and drops nothing.
void ListActions::applyFilter() {
    std::vector<int> rows = finder_.findAll(find_->text());
    if (rankLimit_ && rankLimit_->currentIndex() > 0) {
        const QString tag = rankLimit_->currentText();
        const EntryList& entries = list_->Entries();
        std::erase_if(rows, [&](int row) { return !HasRank(entries.at(row), tag); });
    }
    const QLocale locale;
    count_->setText(
        tr("%1 of %2").arg(locale.toString(qsizetype(rows.size())), locale.toString(list_->ListCount())));
    // The rows are moved away here, so the count has to be taken before this.
    list_->SetShownRows(std::move(rows));
}

// A strip along the bottom, inside the frame. In a list 300 high with a frame of 1 and a bar of 24
// it starts at 300 - 1 - 24 = 275.
void ListActions::placeFind() {
    const int frame = list_->frameWidth();
    const int h = findBar_->sizeHint().height();
    findBar_->setGeometry(frame, list_->height() - frame - h, list_->width() - 2 * frame, h);
}

void ListActions::openFind(const QString& text) {
    // The search opens afresh from the top, and the finder gets its copy ready before the first
    // keystroke rather than during it.
    findStart_ = 0;
    finder_.prepare();
    placeFind();
    // Takes away the tint a failed search may have left.
    find_->setPalette(QPalette());
    const bool filtering = filterAction_->isChecked();
    if (rankLimit_) rankLimit_->setVisible(filtering);
    count_->setVisible(filtering);
    placeFind();
    findBar_->show();
    findBar_->raise();
    // Focus first: a line edit given the focus by a shortcut selects all it holds, and the
    // next keystroke would replace the letter that opened it.
    find_->setFocus(Qt::ShortcutFocusReason);
    // Opened without a letter, the bar offers the last search, selected so that typing replaces
    // it.
    if (text.isEmpty()) {
        find_->selectAll();
    } else {
        // setText does not send textEdited, so the search is started by hand.
        find_->setText(text);
        findTyped();
    }
}

void ListActions::closeFind() {
    if (!findBar_->isVisible()) return;
    // Asked before the bar is hidden, as hiding it takes the focus away. The list gets the focus
    // only if the bar had it; otherwise it would be pulled from where the user has gone.
    const bool hadFocus = findBar_->isAncestorOf(QApplication::focusWidget());
    // Closed, the find shows the whole list again.
    if (filterAction_->isChecked()) filterAction_->setChecked(false);
    findBar_->hide();
    if (hadFocus) list_->setFocus(Qt::OtherFocusReason);
}

// Searches from findStart_ and not from the entry after the last hit, so going on from "a" to "an"
// can stay on the same entry.
void ListActions::findTyped() {
    if (filterAction_->isChecked()) applyFilter();
    showFound(finder_.findFrom(find_->text(), findStart_));
}

// Goes on from the current entry, or from findStart_ when there is none. Forward from row 4 starts
// at row 5, so that entry 4 is not found again. A hit becomes the place from which further typing
// searches.
void ListActions::findNext(int direction) {
    const int row = list_->ListIndex() >= 0 ? list_->ListIndex() : findStart_;
    const int found =
        direction > 0 ? finder_.findFrom(find_->text(), row + 1) : finder_.findBefore(find_->text(), row);
    if (found >= 0) findStart_ = found;
    showFound(found);
}

void ListActions::showFound(int row) {
    // Nothing found leaves the selection where it was and tints the field, as a browser does.
    QPalette p;
    // An empty field is no failed search and stays untinted.
    if (row < 0 && !find_->text().isEmpty()) p.setColor(QPalette::Base, QColor(0xff, 0xd8, 0xd8));
    find_->setPalette(p);
    if (row < 0) return;
    list_->SetListIndex(row);
    list_->scrollTo(list_->ViewIndex(row), QAbstractItemView::PositionAtCenter);
}

void ListActions::showMenu(const QPoint& globalPos) {
    // Edit depends on the current entry, whose change alone sends none of the signals connected to
    // updateActions, so the states are checked once more.
    updateActions();
    menu_->popup(globalPos);
}

// Handles three sorts of widget: the tab's text boxes for undo keys, the find field for its own
// keys, and the list with its viewport for menus, typing and size. Returning true stops the event
// there.
bool ListActions::eventFilter(QObject* watched, QEvent* event) {
    // Before a shortcut fires, Qt asks the widget with the focus whether it wants the key itself.
    // A line edit claims its undo keys even when it has nothing to undo; stopping the question
    // here leaves the key to the shortcut.
    if (event->type() == QEvent::ShortcutOverride && watched != find_) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            auto* k = static_cast<QKeyEvent*>(event);
            const bool undo = undo_->shortcuts().contains(QKeySequence(k->keyCombination()));
            const bool redo = redo_->shortcuts().contains(QKeySequence(k->keyCombination()));
            // Not taken by the box: the key goes on to the list's history.
            if ((undo && !box->isUndoAvailable()) || (redo && !box->isRedoAvailable())) return true;
        }
        return false;
    }
    // Enter and Down go to the next match, Up to the one before, Escape closes the bar. Other keys
    // reach the field as usual.
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            closeFind();
        } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down ||
                   k->matches(QKeySequence::FindNext)) {
            findNext(+1);
        } else if (k->key() == Qt::Key_Up || k->matches(QKeySequence::FindPrevious)) {
            findNext(-1);
        } else {
            return false;
        }
        return true;
    }
    // Compared with what the list had, not asked of it: while the list goes, its children still
    // send events here, and the list is no list any more.
    if (watched != list_ && watched != viewport_) return false;
    switch (event->type()) {
        case QEvent::ContextMenu: {
            auto* c = static_cast<QContextMenuEvent*>(event);
            // A click opens the menu at the pointer. The menu key has no useful position and goes
            // on to the code below, which finds one.
            if (c->reason() != QContextMenuEvent::Keyboard) {
                showMenu(c->globalPos());
                return true;
            }
            [[fallthrough]];
        }
        case QEvent::KeyPress: {
            // A context menu event also arrives here from the case above and must not be read as a
            // key event.
            if (event->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(event);
                if (watched == list_ && StartsFind(k) && list_->ListCount() > 0) {
                    // The key is used up here, so its letter is handed over as the start of the
                    // search.
                    openFind(k->text());
                    return true;
                }
                // Shift+F10 opens the menu as the menu key does; other keys go on to the list.
                if (!(k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier)) return false;
            }
            // From the keyboard the menu opens beside the selected entry.
            const QModelIndex current = list_->currentIndex();
            const QRect r = current.isValid() ? list_->visualRect(current) : QRect();
            // With no current entry, or one scrolled out of sight, the menu opens at the middle of
            // the list instead.
            const QPoint at = r.isValid() && list_->viewport()->rect().intersects(r)
                                  ? list_->viewport()->mapToGlobal(r.bottomLeft())
                                  : list_->mapToGlobal(list_->rect().center());
            showMenu(at);
            return true;
        }
        case QEvent::Resize:
            // No layout moves the bar, so it follows the list's size from here.
            if (watched == list_ && findBar_->isVisible()) placeFind();
            return false;
        default:
            return false;
    }
}

}  // namespace vl
