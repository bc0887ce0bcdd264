/*
 * Shows the clan's members in a window of their own, with a second table for those who left, and
 * passes each change on to the list's history instead of editing rows itself. The find box and the
 * rank box feed the filters, the selection decides which commands are enabled, and menus, keys and
 * buttons share the same actions. Table rows and list rows differ once the table is sorted or
 * filtered, so commands work on list rows and use the model to translate both ways. The former
 * members' check box decides which table is visible, and the commands and the count read it.
 * Column layout is written to the store after a short delay, or at once when the window hides or
 * is destroyed.
 */
#include "roster_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/chat_copy_dialog.h"
#include "app/clan_history.h"
#include "app/clan_store.h"
#include "app/list_document.h"
#include "app/list_entries.h"
#include "app/list_find.h"
#include "app/member_details.h"
#include "app/prompts.h"
#include "app/record_table.h"
#include "app/roster_model.h"

namespace vl {
namespace {

const QString kSection = QStringLiteral("Roster");
const QString kColumnsKey = QStringLiteral("Columns");

// The rank is chosen among the rank boxes' tags, or typed.
class RankDelegate : public QStyledItemDelegate {
public:
    // The tags are held as a function, not a list, so that every editor opened offers the ranks as
    // they are at that moment.
    RankDelegate(std::function<QStringList()> tags, QObject* parent)
        : QStyledItemDelegate(parent), tags_(std::move(tags)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        // Editable, so that a rank in no box can be typed, and one the member already has can be
        // shown by setEditorData.
        box->setEditable(true);
        for (const QString& tag : tags_()) {
            if (!tag.isEmpty()) box->addItem(tag);
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The cast holds because createEditor makes nothing but a QComboBox. On an editable box
        // setCurrentText puts in the text even when no item matches it.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Goes through the model's setData, so a rank chosen here takes the same way as any other
        // edit of a cell.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    std::function<QStringList()> tags_;
};

// The order must match the header labels in the constructor and the order in which fillFormer
// appends the cells. FormerColumns comes last and so is the number of columns.
enum FormerColumn { FormerName, FormerRank, FormerJoined, FormerLeft, FormerNotes, FormerColumns };

// Those who left, found as the members are: by name, a former name or the notes, case and
// accents ignored.
class FormerFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString& text) {
        // The needle is folded once here and each cell's text is folded by the same function when
        // compared, so the two stay comparable. Text of blanks alone becomes an empty needle,
        // which accepts every row.
        needle_ = FoldForFind(text.trimmed());
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (needle_.isEmpty()) return true;
        const QAbstractItemModel* m = sourceModel();
        const QModelIndex name = m->index(row, FormerName, parent);
        // The name cell's tooltip is searched because fillFormer puts the former names there and
        // in no column of their own.
        for (const QVariant& text :
             {name.data(), name.data(Qt::ToolTipRole), m->index(row, FormerNotes, parent).data()}) {
            if (FoldForFind(text.toString()).contains(needle_)) return true;
        }
        return false;
    }

private:
    QByteArray needle_;
};

}  // namespace

// A null history leaves the former members' box and the Timeline command disabled. The save and
// clan title functions may be empty and are tested before they are called, but the rank tags
// function is called without a test, already in this constructor, and must be set.
RosterWindow::RosterWindow(const Setup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window),
      members_(setup.members),
      rankTags_(setup.rankTags),
      history_(setup.history),
      pending_(setup.pending),
      store_(setup.store),
      prompts_(setup.prompts),
      save_(setup.save),
      clanTitle_(setup.clanTitle) {
    setWindowTitle(tr("Roster"));
    setObjectName(QStringLiteral("rosterWindow"));

    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("rosterFind"));
    find_->setPlaceholderText(tr("Name or notes"));
    find_->setClearButtonEnabled(true);
    rank_ = new QComboBox(this);
    rank_->setObjectName(QStringLiteral("rosterRank"));
    showFormer_ = new QCheckBox(tr("F&ormer members"), this);
    showFormer_->setObjectName(QStringLiteral("rosterFormer"));
    showFormer_->setEnabled(history_ != nullptr);
    auto* filters = new QHBoxLayout;
    auto labelled = [&](QWidget* w, const QString& text, int stretch) {
        auto* l = new QLabel(text, this);
        l->setBuddy(w);
        filters->addWidget(l);
        filters->addWidget(w, stretch);
    };
    labelled(find_, tr("&Find:"), 2);
    labelled(rank_, tr("&Rank:"), 0);
    filters->addWidget(showFormer_);

    model_ = new RosterModel(members_.history(), rankTags_, history_, pending_, this);
    table_ = MakeRecordTable(this, "rosterTable");
    // Setting the model gives the table a new selection model, so the connections to
    // selectionModel() further down have to come after this.
    table_->setModel(model_);
    // In the list's own order until a header is clicked.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, which is why the indicator is
    // cleared before this and not after.
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setSectionsMovable(true);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setItemDelegateForColumn(RosterModel::Rank, new RankDelegate(rankTags_, this));
    table_->setColumnWidth(RosterModel::Name, 200);
    table_->setColumnWidth(RosterModel::Rank, 90);
    table_->setColumnWidth(RosterModel::MemberSince, 110);
    table_->setColumnWidth(RosterModel::LastRankChange, 120);
    // The header state is binary and the settings hold text, so it is stored as base64. The
    // decoded bytes are kept for rememberColumns to compare with; they are empty when nothing was
    // saved yet.
    savedColumns_ = QByteArray::fromBase64(store_.ReadSetting(kSection, kColumnsKey).toLatin1());
    // Comes after the default widths, so that a saved layout overrides them.
    if (!savedColumns_.isEmpty()) table_->horizontalHeader()->restoreState(savedColumns_);

    former_ = new QStandardItemModel(0, FormerColumns, this);
    former_->setHorizontalHeaderLabels(
        {tr("Name"), tr("Last rank"), tr("Member since"), tr("Left on"), tr("Notes")});
    formerTable_ = MakeRecordTable(this, "rosterFormerTable");
    formerFilter_ = new FormerFilter(this);
    formerFilter_->setSourceModel(former_);
    formerTable_->setModel(formerFilter_);
    formerTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    formerTable_->setSortingEnabled(true);
    formerTable_->setColumnWidth(FormerName, 200);
    formerTable_->hide();

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("rosterCount"));

    // Commands, on the window's keys, its context menu and its buttons.
    auto* rankMenu = new QMenu(tr("Set &Rank"), this);
    for (int i = 0; i < 5; ++i) {
        // The text is left empty because fillRanks sets it. Command names and keys count from 1
        // while setRank takes the box from 0: Ctrl+3 triggers "rank3", which calls setRank(2).
        QAction* a = addCommand(QStringLiteral("rank%1").arg(i + 1), QString(),
                                {QKeySequence(Qt::CTRL | (Qt::Key_1 + i))});
        connect(a, &QAction::triggered, this, [this, i] { setRank(i); });
        rankMenu->addAction(a);
    }
    connect(rankMenu, &QMenu::aboutToShow, this, &RosterWindow::fillRanks);
    QAction* remove =
        addCommand(QStringLiteral("remove"), tr("Re&move"), QKeySequence::keyBindings(QKeySequence::Delete));
    connect(remove, &QAction::triggered, this, &RosterWindow::removeSelected);
    QAction* timeline =
        addCommand(QStringLiteral("timeline"), tr("&Timeline"), {QKeySequence(Qt::CTRL | Qt::Key_I)});
    connect(timeline, &QAction::triggered, this, &RosterWindow::showTimeline);
    QAction* chat = addCommand(QStringLiteral("copyForChat"), tr("Copy for &Chat…"),
                               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    connect(chat, &QAction::triggered, this, &RosterWindow::copyForChat);
    QAction* print =
        addCommand(QStringLiteral("print"), tr("&Print…"), QKeySequence::keyBindings(QKeySequence::Print));
    connect(print, &QAction::triggered, this, &RosterWindow::print);
    QAction* pdf = addCommand(QStringLiteral("exportPdf"), tr("Export as P&DF…"), {});
    connect(pdf, &QAction::triggered, this, &RosterWindow::exportPdf);
    QAction* bring = addCommand(QStringLiteral("bringBack"), tr("&Bring Back"), {});
    connect(bring, &QAction::triggered, this, &RosterWindow::bringBack);
    QAction* find =
        addCommand(QStringLiteral("find"), tr("Find"), QKeySequence::keyBindings(QKeySequence::Find));
    connect(find, &QAction::triggered, this, [this] {
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    });
    // Undo and redo act on the list's own stack, the one that holds the changes made through its
    // history, and not on a stack of this window.
    QUndoStack& stack = members_.history().stack();
    QAction* undo =
        addCommand(QStringLiteral("undo"), tr("Undo"), QKeySequence::keyBindings(QKeySequence::Undo));
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    QAction* redo =
        addCommand(QStringLiteral("redo"), tr("Redo"),
                   {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    QAction* save =
        addCommand(QStringLiteral("save"), tr("Save"), QKeySequence::keyBindings(QKeySequence::Save));
    connect(save, &QAction::triggered, this, [this] {
        if (save_) save_();
    });
    // Needs the five rank commands and the rank box to exist already, since it sets the texts of
    // the former and fills the latter.
    fillRanks();

    auto* menu = new QMenu(this);
    menu->addMenu(rankMenu);
    menu->addAction(remove);
    menu->addSeparator();
    menu->addAction(timeline);
    menu->addAction(bring);
    menu->addSeparator();
    menu->addAction(chat);
    menu->addAction(print);
    menu->addAction(pdf);
    // Both tables share one menu. What does not apply to the visible table is disabled by
    // updateCommands, not taken out.
    for (QTableView* t : {table_, formerTable_}) {
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        // An item view reports the position in its viewport's coordinates, so it is the viewport
        // that maps it; mapping by the table would be off by the size of the headers.
        connect(t, &QWidget::customContextMenuRequested, this,
                [menu, t](const QPoint& at) { menu->popup(t->viewport()->mapToGlobal(at)); });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A button has no link to its action by itself: the click triggers the action, and the
    // action's changed signal carries its enabled state back. So updateCommands sets only the
    // actions and the buttons follow.
    auto button = [&](QAction* a, const char* name) {
        auto* b = buttons->addButton(a->text(), QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        return b;
    };
    QPushButton* rankButton = buttons->addButton(tr("Set &Rank"), QDialogButtonBox::ActionRole);
    rankButton->setMenu(rankMenu);
    button(remove, "rosterRemove");
    button(timeline, "rosterTimeline");
    // Starts hidden because the window opens on the members; the check box then swaps it with Set
    // Rank and Remove.
    button(bring, "rosterBringBack")->hide();
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(showFormer_, &QCheckBox::toggled, this, [this, rankButton, buttons](bool on) {
        rankButton->setVisible(!on);
        buttons->findChild<QPushButton*>(QStringLiteral("rosterRemove"))->setVisible(!on);
        buttons->findChild<QPushButton*>(QStringLiteral("rosterBringBack"))->setVisible(on);
    });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count_, 1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table_, 1);
    layout->addWidget(formerTable_, 1);
    layout->addLayout(bottom);
    resize(760, 520);

    connect(find_, &QLineEdit::textChanged, this, &RosterWindow::refilter);
    // Enter in the find box goes on to the members it found, the first of them picked.
    connect(find_, &QLineEdit::returnPressed, this, [this] {
        // With no row found the focus stays in the find box, and no invalid index is made current.
        if (model_->rowCount() == 0) return;
        table_->setFocus(Qt::OtherFocusReason);
        const QModelIndex first = model_->index(0, RosterModel::Name);
        table_->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    connect(rank_, &QComboBox::currentIndexChanged, this, &RosterWindow::refilter);
    connect(showFormer_, &QCheckBox::toggled, this, &RosterWindow::showFormer);
    connect(model_, &QAbstractItemModel::modelReset, this, &RosterWindow::updateCount);
    // A model reset clears the selection without the selection model emitting anything, so the
    // commands have to be updated from the reset itself.
    connect(model_, &QAbstractItemModel::modelReset, this, &RosterWindow::updateCommands);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RosterWindow::updateCommands);
    // The row the keys reached is the one the commands act on, even before anything was
    // selected: the table takes the focus with a current row and no selection.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid() && !table_->selectionModel()->hasSelection())
                    table_->selectionModel()->select(now,
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // Called even when the selection did not change, because the Timeline command
                // depends on the current row and not on the selection.
                updateCommands();
            });
    connect(formerTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RosterWindow::updateCommands);
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& i) {
        // Only cells that cannot be edited open the timeline; activating one that can is left to
        // the editing of the cell.
        if (!(model_->flags(i) & Qt::ItemIsEditable)) showTimeline();
    });
    // Column widths and order are kept a moment after the user leaves them.
    rememberTimer_.setSingleShot(true);
    rememberTimer_.setInterval(500);
    connect(&rememberTimer_, &QTimer::timeout, this, &RosterWindow::rememberColumns);
    // Connected after the default widths and the saved state were applied, so setting up the
    // header does not start the timer. Each further signal starts the 500 ms over, so dragging a
    // column edge ends in one write and not one per step.
    QHeaderView* header = table_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, &rememberTimer_, qOverload<>(&QTimer::start));
    connect(header, &QHeaderView::sectionMoved, &rememberTimer_, qOverload<>(&QTimer::start));
    connect(header, &QHeaderView::sortIndicatorChanged, &rememberTimer_, qOverload<>(&QTimer::start));

    refilter();
    updateCommands();
}

RosterWindow::~RosterWindow() {
    // A layout change still waiting for the timer would be lost with it. The table is a child
    // widget and is deleted only after this body, so its header can still be read.
    if (rememberTimer_.isActive()) rememberColumns();
}

QAction* RosterWindow::addCommand(const QString& name, const QString& text, const QList<QKeySequence>& keys) {
    return AddWindowCommand(this, commands_, name, text, keys);
}

QAction* RosterWindow::command(const QString& name) const {
    return commands_.value(name);
}

// To be called when the rank tags changed. fillRanks refills the box with its signals blocked, so
// the filter has to be applied here, and the repaint covers the rows that stay as they are.
void RosterWindow::ranksChanged() {
    fillRanks();
    refilter();
    table_->viewport()->update();
}

void RosterWindow::fillRanks() {
    const QStringList tags = rankTags_();
    for (int i = 0; i < 5; ++i) {
        // value() gives an empty tag when there are fewer than five boxes, so the remaining
        // commands get the text for an empty tag instead of reading past the end.
        const QString tag = tags.value(i);
        commands_.value(QStringLiteral("rank%1").arg(i + 1))
            ->setText(tag.isEmpty() ? tr("&%1 (rank tag %1 is empty)").arg(i + 1)
                                    : tr("&%1 %2").arg(i + 1).arg(QString(tag).replace('&', "&&")));
    }
    // The rank filter: every box's tag, then those of no box's rank.
    const int was = rank_->currentIndex();
    // Clearing and filling the box would otherwise emit currentIndexChanged and run refilter on a
    // half-filled box.
    const QSignalBlocker quiet(rank_);
    rank_->clear();
    rank_->addItem(tr("All ranks"), RosterModel::kAnyRank);
    for (int i = 0; i < tags.size(); ++i) {
        // Each item carries its box's index as data because blank tags are left out: with tags
        // "A", "", "C" the item "C" is third in the list, after "All ranks" and "A", but its data
        // is 2.
        if (!tags[i].trimmed().isEmpty()) rank_->addItem(tags[i], i);
    }
    // The number of tags is one past the last box's index, which the model takes as the members
    // whose rank is in no box.
    rank_->addItem(tr("No known rank"), int(tags.size()));
    // On the first call the box was empty and its index -1, which becomes 0, "All ranks". A
    // position beyond a shortened list falls back to its last item.
    rank_->setCurrentIndex(std::max(0, std::min(was, rank_->count() - 1)));
}

void RosterWindow::refilter() {
    // The cast holds because the constructor makes this proxy as a FormerFilter. Both tables are
    // filtered, whichever is visible, so switching between them keeps the find text in force.
    static_cast<FormerFilter*>(formerFilter_)->setText(find_->text());
    model_->setFilter(find_->text(),
                      rank_->currentData().isValid() ? rank_->currentData().toInt() : RosterModel::kAnyRank);
    updateCount();
}

// Counts the visible table: "12 members" when nothing is filtered out, "3 of 12 members" when the
// filters leave three. Numbers are written in the user's locale.
void RosterWindow::updateCount() {
    if (showFormer_->isChecked()) {
        const int all = former_->rowCount();
        const int shown = formerFilter_->rowCount();
        const QString former =
            all == 1 ? tr("1 former member") : tr("%1 former members").arg(QLocale().toString(all));
        count_->setText(shown == all ? former : tr("%1 of %2").arg(QLocale().toString(shown), former));
        return;
    }
    const int shown = model_->rowCount();
    const int all = model_->entryCount();
    const QString members = all == 1 ? tr("1 member") : tr("%1 members").arg(QLocale().toString(all));
    count_->setText(shown == all ? members : tr("%1 of %2").arg(QLocale().toString(shown), members));
}

// Has to run after any change of the selection, the current row or the visible table. Rank and
// removal need selected members, bringing back needs selected former members, and the timeline
// needs a history and, among the members, just a current row.
void RosterWindow::updateCommands() {
    const bool former = showFormer_->isChecked();
    const bool chosen = !selectedEntryRows().isEmpty();
    const bool formerChosen = former && formerTable_->selectionModel()->hasSelection();
    for (int i = 0; i < 5; ++i)
        commands_.value(QStringLiteral("rank%1").arg(i + 1))->setEnabled(!former && chosen);
    commands_.value(QStringLiteral("remove"))->setEnabled(!former && chosen);
    commands_.value(QStringLiteral("timeline"))
        ->setEnabled(history_ && (former ? formerChosen : table_->currentIndex().isValid()));
    commands_.value(QStringLiteral("bringBack"))->setEnabled(formerChosen);
}

// Gives list rows in ascending order, whatever the table's sort. While the former members are
// shown it is empty, which also keeps setRank and removeSelected from touching members out of
// sight.
QList<int> RosterWindow::selectedEntryRows() const {
    if (showFormer_->isChecked()) return {};
    QList<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows())
        rows.append(model_->entryRow(i.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RosterWindow::selectEntryRows(const QList<int>& rows) {
    QItemSelection selection;
    int first = -1;
    for (int entryRow : rows) {
        const int row = model_->viewRow(entryRow);
        // A list row the filter hides has no table row to select and is passed over.
        if (row < 0) continue;
        if (first < 0) first = row;
        selection.select(model_->index(row, 0), model_->index(row, RosterModel::Columns - 1));
    }
    // Selecting comes before moving the current row: the handler of currentRowChanged selects a
    // row itself when it finds no selection.
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0) {
        // NoUpdate moves the current row without reducing the selection to it.
        table_->selectionModel()->setCurrentIndex(model_->index(first, 0), QItemSelectionModel::NoUpdate);
        table_->scrollTo(model_->index(first, 0));
    }
}

void RosterWindow::setRank(int box) {
    const QList<int> rows = selectedEntryRows();
    if (rows.isEmpty()) return;
    const QStringList tags = rankTags_();
    QStringList entries;
    const EntryList& all = members_.entries();
    // The new entries are all built before the list is changed, in the order of the rows, so that
    // each one matches its row in editRows. A box without a tag gives an empty rank here.
    for (int row : rows) entries.append(WithMemberRank(all.at(row), tags.value(box), tags));
    members_.history().editRows(rows, entries, tr("Set Rank"));
    // The changed rank may move members to other table rows or out of the filter, so they are
    // looked up again by their list rows.
    selectEntryRows(rows);
}

void RosterWindow::removeSelected() {
    const QList<int> rows = selectedEntryRows();
    if (rows.isEmpty()) return;
    // Read before the removal, while the list row still has a place in the table.
    const int next = model_->viewRow(rows.first());
    members_.history().removeRows(rows, tr("Delete"));
    // The member after the first removed, so that Delete pressed again goes on down the table.
    if (model_->rowCount() > 0) {
        const int row = std::clamp(next, 0, model_->rowCount() - 1);
        selectEntryRows({model_->entryRow(row)});
    }
}

void RosterWindow::showTimeline() {
    if (!history_) return;
    if (showFormer_->isChecked()) {
        const QModelIndex i = formerTable_->currentIndex();
        if (!i.isValid()) return;
        // The current cell may be in any column, but the id and the name are in the name cell. The
        // row is one of the proxy's, so the cell is taken from the proxy and not from the source
        // model.
        const QModelIndex nameCell = formerFilter_->index(i.row(), FormerName);
        emit timelineRequested(nameCell.data(Qt::UserRole).toLongLong(), nameCell.data().toString());
        return;
    }
    const QModelIndex i = table_->currentIndex();
    if (!i.isValid()) return;
    // An empty id means that the records do not know the member yet, so there is nothing to ask
    // for and the user is told why.
    if (const std::optional<qint64> id = model_->memberId(i.row())) {
        emit timelineRequested(*id, model_->name(i.row()));
        return;
    }
    prompts_.message(this,
                     tr("%1 has no history yet: it starts when the member list is saved with them in it.")
                         .arg(model_->name(i.row())),
                     tr("Timeline"));
}

void RosterWindow::copyForChat() {
    // What the table shows, in its order: the whole roster, or what the find and rank chose.
    ChatTable table{{tr("Name"), tr("Rank"), tr("Member since")}, {}};
    table.rows.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r) {
        table.rows.append({model_->text(r, RosterModel::Name), model_->text(r, RosterModel::Rank),
                           model_->text(r, RosterModel::MemberSince)});
    }
    auto* dialog = new ChatCopyDialog(std::move(table), this);
    // open() returns at once and the dialog lives on, so it deletes itself on closing; otherwise
    // each copy would leave one behind until the window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

PrintedTable RosterWindow::printed() const {
    PrintedTable table;
    table.title = clanTitle_ ? clanTitle_() : QString();
    table.subtitle = tr("Roster, %1").arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    table.header = {tr("Name"), tr("Rank"), tr("Member since"), tr("Last rank change"), tr("Notes")};
    // One weight for each header column; they add up to 100. The header has to follow the order of
    // RosterModel's columns, because the cells below are added in that order.
    table.weights = {22, 10, 17, 25, 26};
    table.rows.reserve(model_->rowCount());
    // What the table shows, in its order.
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < RosterModel::Columns; ++c) cells.append(model_->text(r, c));
        table.rows.append(cells);
    }
    return table;
}

void RosterWindow::print() {
    PrintWithPreview(printed(), this);
}

void RosterWindow::exportPdf() {
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("Roster.pdf"));
    const QString path =
        prompts_.chooseFile(this, true, tr("Export the roster as PDF"), suggested, tr("PDF files (*.pdf)"));
    // An empty path means that no file was chosen, and nothing is written or reported.
    if (!path.isEmpty()) exportPdfTo(path);
}

// Writes the table as shown and reports the outcome in either case. A page count of 0 stands for
// failure, with the reason in `error`; the result is true only when pages were written.
bool RosterWindow::exportPdfTo(const QString& path) {
    QString error;
    const int pages = ExportPdf(printed(), tr("Roster"), path, error);
    if (pages == 0) {
        prompts_.message(this,
                         tr("The roster could not be exported: %1 could not be written (%2).")
                             .arg(QDir::toNativeSeparators(path), error),
                         tr("Not exported"));
        return false;
    }
    prompts_.message(
        this,
        pages == 1
            ? tr("The roster was exported to %1 (1 page).").arg(QDir::toNativeSeparators(path))
            : tr("The roster was exported to %1 (%2 pages).").arg(QDir::toNativeSeparators(path)).arg(pages),
        tr("Exported"));
    return true;
}

void RosterWindow::bringBack() {
    QStringList entries;
    // selectedRows gives one index per selected row, in the name column, where fillFormer keeps
    // the line to restore.
    for (const QModelIndex& i : formerTable_->selectionModel()->selectedRows(FormerName))
        entries.append(i.data(Qt::UserRole + 1).toString());
    if (entries.isEmpty()) return;
    // Taken before the append, as the new members go to the end of the list: with 40 entries and
    // two brought back, their list rows are 40 and 41.
    const int first = members_.model().rowCount();
    members_.history().append(entries, tr("Bring Back"), EntryHistory::Origin::Add);
    // Unchecking runs showFormer(false) at once through the toggled signal, so the members' table
    // is visible again before its rows are selected and scrolled to.
    showFormer_->setChecked(false);
    QList<int> rows;
    for (int i = 0; i < entries.size(); ++i) rows.append(first + i);
    selectEntryRows(rows);
}

// The check box holds the state. A call that differs from it only sets the box, whose signal calls
// again with both equal, so the tables, the box and the buttons cannot disagree.
void RosterWindow::showFormer(bool former) {
    if (showFormer_->isChecked() != former) {
        showFormer_->setChecked(former);  // comes back here
        return;
    }
    // The former members are read when they are shown and not before, so they are fresh each time.
    if (former) fillFormer();
    table_->setVisible(!former);
    formerTable_->setVisible(former);
    rank_->setEnabled(!former);
    updateCount();
    updateCommands();
}

void RosterWindow::fillFormer() {
    // Removes the rows but keeps the header labels, which clear() would drop too.
    former_->setRowCount(0);
    if (!history_) return;
    formerTable_->setSortingEnabled(false);
    for (const ClanHistory::Member& m : history_->members(true)) {
        QList<QStandardItem*> row;
        auto* name = new QStandardItem(m.name);
        // The name cell carries what the commands need: the id for showTimeline, and in the next
        // role the line for bringBack.
        name->setData(m.id, Qt::UserRole);
        // Brought back as the line the list last held for them.
        name->setData(m.entry.isEmpty() ? MemberEntryText({m.name, m.rank}) : m.entry, Qt::UserRole + 1);
        if (!m.formerNames.isEmpty()) name->setToolTip(tr("Formerly %1").arg(m.formerNames.join(tr(", "))));
        row.append(name);
        row.append(new QStandardItem(m.rank));
        auto* joined = new QStandardItem(
            m.joined.isValid() ? QLocale().toString(m.joined, QLocale::ShortFormat) : QString());
        joined->setData(m.joined.isValid() ? m.joined.toJulianDay() : 0, Qt::UserRole + 2);
        row.append(joined);
        row.append(
            new QStandardItem(QLocale().toString(m.leftAt.toLocalTime().date(), QLocale::ShortFormat)));
        row.append(new QStandardItem(m.notes));
        former_->appendRow(row);
    }
    // Turning sorting back on sorts at once by the header's section, so the new rows come in the
    // order the user had chosen.
    formerTable_->setSortingEnabled(true);
}

void RosterWindow::reload() {
    // The selection is kept as list rows, which still name the same members after the details were
    // read again, even if these changed the order shown.
    const QList<int> rows = selectedEntryRows();
    model_->reloadDetails();
    selectEntryRows(rows);
    // When the former members are hidden nothing is lost by waiting: showFormer reads them when
    // they are next shown.
    if (showFormer_->isChecked()) fillFormer();
    updateCount();
}

void RosterWindow::hideEvent(QHideEvent* e) {
    // Closing the window hides it, so a layout change made less than half a second before is
    // written now.
    if (rememberTimer_.isActive()) rememberColumns();
    QWidget::hideEvent(e);
}

void RosterWindow::rememberColumns() {
    // This is also called directly while the timer runs; stopping it prevents a second run for the
    // same change.
    rememberTimer_.stop();
    const QByteArray state = table_->horizontalHeader()->saveState();
    if (state == savedColumns_) return;
    // The remembered state moves on only when the write succeeded. After a failure it still
    // differs from the header's, so the next call tries again.
    if (store_.WriteSetting(kSection, kColumnsKey, QString::fromLatin1(state.toBase64())).ok)
        savedColumns_ = state;
}

}  // namespace vl
