/*
 * Shows the clan's wars in a table with their results, and lets the user edit, filter, print and
 * export them. ClanHistory holds the records: reload() turns them into model rows, the filter
 * proxy picks and sorts the rows to show, and the tally, the print and the PDF all read that
 * proxy, so they agree with what is on screen. Edits go through EditWar, reached from this window
 * or from a row of the clan-war list, and are written to the history at once. The list's rows
 * carry no ids, so EditWarOfRow has to match a row to its record first.
 */
#include "war_record.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "app/list_document.h"
#include "app/list_entries.h"
#include "app/list_find.h"
#include "app/prompts.h"
#include "app/record_table.h"
#include "entry_list.h"

namespace vl {
namespace {

// The order is also that of the header labels, of the items reload() appends and of the printed
// columns; change them together. Columns is their number.
enum Column { War, FoughtOn, Result, Score, Notes, Columns };
// Each row's war id, its result and the day it is sorted by.
constexpr int kIdRole = Qt::UserRole;
// The id and the result are set on the War item alone, so code reading them goes to that column
// first.
constexpr int kResultRole = Qt::UserRole + 1;
constexpr int kSortRole = Qt::UserRole + 2;
// Must stay different from every WarResult value, as both are stored as data of the same box.
constexpr int kAnyResult = -1;

// The order in both result boxes. A result missing here could not be found by the details form,
// which would then open with none selected.
const WarResult kResults[] = {WarResult::Won, WarResult::Lost, WarResult::Draw, WarResult::NotYet};

// Empty when neither score is known; with one known the other shows as a question mark, as in "120
// – ?".
QString ScoreText(const WarDetails& d) {
    if (!d.ourScore && !d.theirScore) return {};
    const auto one = [](std::optional<int> s) { return s ? QLocale().toString(*s) : QStringLiteral("?"); };
    return one(d.ourScore) + QStringLiteral(" – ") + one(d.theirScore);
}

// The wars found by their line or their notes, case and accents ignored, and by result.
class WarFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // The search text is folded once here; the rows are folded as they are tested.
    void set(const QString& text, int result) {
        needle_ = FoldForFind(text.trimmed());
        result_ = result;
        invalidateFilter();
    }

protected:
    // Both the result and the text must match. An empty search text lets every row with the right
    // result through.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QAbstractItemModel* m = sourceModel();
        if (result_ != kAnyResult && m->index(row, War, parent).data(kResultRole).toInt() != result_)
            return false;
        if (needle_.isEmpty()) return true;
        // Looks in the text as shown, where line breaks in notes have become spaces, so words on
        // either side of a break are found with a space between them.
        return FoldForFind(m->index(row, War, parent).data().toString()).contains(needle_) ||
               FoldForFind(m->index(row, Notes, parent).data().toString()).contains(needle_);
    }

private:
    QByteArray needle_;
    int result_ = kAnyResult;
};

}  // namespace

// Not yet is also the answer for a value outside the enum, since it stands after the switch.
QString WarResultText(WarResult result) {
    switch (result) {
        case WarResult::Won:
            return WarsWindow::tr("Won");
        case WarResult::Lost:
            return WarsWindow::tr("Lost");
        case WarResult::Draw:
            return WarsWindow::tr("Draw");
        case WarResult::NotYet:
            break;
    }
    return WarsWindow::tr("Not yet");
}

void WarTally::add(WarResult result) {
    switch (result) {
        case WarResult::Won:
            ++won;
            break;
        case WarResult::Lost:
            ++lost;
            break;
        case WarResult::Draw:
            ++draws;
            break;
        case WarResult::NotYet:
            ++notYet;
            break;
    }
}

// With 3 won, 1 lost, 1 draw and 2 to come this gives "7 wars: 3 won, 1 lost, 1 draw, 2 not fought
// yet". The last part is left out at 0, while the others show their zeros.
QString WarTally::text() const {
    const QLocale l;
    const int all = won + lost + draws + notYet;
    QString text =
        (all == 1 ? WarsWindow::tr("1 war") : WarsWindow::tr("%1 wars").arg(l.toString(all))) +
        WarsWindow::tr(": %1 won, %2 lost, %3")
            .arg(l.toString(won), l.toString(lost),
                 draws == 1 ? WarsWindow::tr("1 draw") : WarsWindow::tr("%1 draws").arg(l.toString(draws)));
    if (notYet > 0) text += WarsWindow::tr(", %1 not fought yet").arg(l.toString(notYet));
    return text;
}

WarDetailsDialog::WarDetailsDialog(const QString& war, const WarDetails& details, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("War Details"));
    setObjectName(QStringLiteral("warDetails"));
    auto* name = new QLabel(war, this);
    // The line is the user's own text, so anything in it that looks like markup must show as
    // typed.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    dated_ = new QCheckBox(tr("&Fought on"), this);
    dated_->setObjectName(QStringLiteral("warDated"));
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("warDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dated_->setChecked(details.foughtOn.isValid());
    // A war without a day starts at today, ready for when the box is ticked; until then the date
    // is greyed and details() ignores it.
    date_->setDate(details.foughtOn.isValid() ? details.foughtOn : QDate::currentDate());
    // Set by hand once, because the connection below hears only later changes of the box.
    date_->setEnabled(dated_->isChecked());
    connect(dated_, &QCheckBox::toggled, date_, &QWidget::setEnabled);
    result_ = new QComboBox(this);
    result_->setObjectName(QStringLiteral("warResult"));
    for (WarResult r : kResults) result_->addItem(WarResultText(r), int(r));
    result_->setCurrentIndex(result_->findData(int(details.result)));
    // Scores are counts: none, or a whole number from 0.
    auto score = [this](std::optional<int> value, const char* objectName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(objectName));
        // The upper limit fits an int, so reading the text back in details() cannot overflow.
        edit->setValidator(new QIntValidator(0, 999'999'999, edit));
        edit->setPlaceholderText(tr("not known"));
        if (value) edit->setText(QString::number(*value));
        return edit;
    };
    ours_ = score(details.ourScore, "warOurScore");
    theirs_ = score(details.theirScore, "warTheirScore");
    notes_ = new QPlainTextEdit(details.notes, this);
    notes_->setObjectName(QStringLiteral("warNotes"));
    // Tab moves on to the buttons instead of being typed into the notes.
    notes_->setTabChangesFocus(true);

    auto* scores = new QHBoxLayout;
    scores->addWidget(ours_);
    scores->addWidget(new QLabel(tr("to"), this));
    scores->addWidget(theirs_);
    auto* form = new QFormLayout;
    form->addRow(tr("War:"), name);
    form->addRow(dated_, date_);
    auto* resultLabel = new QLabel(tr("&Result:"), this);
    resultLabel->setBuddy(result_);
    form->addRow(resultLabel, result_);
    auto* scoreLabel = new QLabel(tr("&Score (ours to theirs):"), this);
    scoreLabel->setBuddy(ours_);
    form->addRow(scoreLabel, scores);
    auto* notesLabel = new QLabel(tr("&Notes:"), this);
    notesLabel->setBuddy(notes_);
    form->addRow(notesLabel, notes_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
}

// An unticked date stays invalid, which is how a war without a day is told apart everywhere here.
WarDetails WarDetailsDialog::details() const {
    WarDetails d;
    if (dated_->isChecked()) d.foughtOn = date_->date();
    d.result = WarResult(result_->currentData().toInt());
    // An empty field fails to convert and leaves its score unset, while "0" converts and is kept
    // as a real score of none.
    bool ok = false;
    if (const int v = ours_->text().toInt(&ok); ok) d.ourScore = v;
    if (const int v = theirs_->text().toInt(&ok); ok) d.theirScore = v;
    d.notes = notes_->toPlainText();
    return d;
}

namespace {

// The form for war `id`, and its record written when the user says OK.
bool EditWar(ClanHistory& history, qint64 id, Prompts& prompts, QWidget* parent) {
    // Past wars are asked for too, as the window can show them and they can be edited just the
    // same. An id no longer in the records ends without a message.
    std::optional<ClanHistory::War> war;
    for (ClanHistory::War& w : history.wars(true)) {
        if (w.id == id) war = std::move(w);
    }
    if (!war) return false;
    WarDetailsDialog dialog(war->entry, war->details, parent);
    // Cancelling and pressing OK with nothing changed both count as no edit, so nothing is written
    // and the caller has no reason to read the wars again.
    if (dialog.exec() != QDialog::Accepted || dialog.details() == war->details) return false;
    // An empty string means the record was written; otherwise it is the reason shown to the user.
    if (const QString why = history.setWarDetails(id, dialog.details()); !why.isEmpty()) {
        prompts.message(parent, WarsWindow::tr("The war's record could not be saved (%1).").arg(why),
                        WarsWindow::tr("Not saved"));
        return false;
    }
    return true;
}

}  // namespace

bool EditWarOfRow(ClanHistory& history, ListDocument& wars, int row, Prompts& prompts, QWidget* parent) {
    const EntryList& entries = wars.entries();
    if (row < 0 || row >= int(entries.size())) return false;
    // The records know the wars the file holds: a war added since, or a list reordered, must be
    // saved first for its row to be the war the records mean.
    if (wars.isModified()) {
        prompts.message(
            parent,
            WarsWindow::tr("Save the clan wars first: a war's record is kept for the wars the saved "
                           "list holds."),
            WarsWindow::tr("War Details"));
        return false;
    }
    const QString entry = entries.at(row);
    // The same line may stand in the list more than once, so the row is matched by its place among
    // its equals. With rows A, B, A, row 2 has one A before it and takes the second id. This
    // relies on warsWithEntry giving the ids in the order of the list.
    int same = 0;
    for (int r = 0; r < row; ++r) same += entries.at(r) == entry ? 1 : 0;
    const QList<qint64> ids = history.warsWithEntry(entry);
    // More equal lines than records: the war is in the saved list but has no record to edit yet.
    if (same >= ids.size()) {
        prompts.message(parent,
                        WarsWindow::tr("This war is not in the clan's records yet. It will be once the clan "
                                       "wars are saved and Vorlund has recorded them."),
                        WarsWindow::tr("War Details"));
        return false;
    }
    return EditWar(history, ids[same], prompts, parent);
}

// The order matters towards the end: reload() reads the boxes, fills the model and writes the
// label, so it comes after all of them are made.
WarsWindow::WarsWindow(const Setup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window),
      history_(setup.history),
      wars_(setup.wars),
      prompts_(setup.prompts),
      clanTitle_(setup.clanTitle) {
    setWindowTitle(tr("War Record"));
    setObjectName(QStringLiteral("warsWindow"));

    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("warsFind"));
    find_->setPlaceholderText(tr("Clan or notes"));
    find_->setClearButtonEnabled(true);
    result_ = new QComboBox(this);
    result_->setObjectName(QStringLiteral("warsResult"));
    result_->addItem(tr("All results"), kAnyResult);
    for (WarResult r : kResults) result_->addItem(WarResultText(r), int(r));
    past_ = new QCheckBox(tr("&Past wars"), this);
    past_->setObjectName(QStringLiteral("warsPast"));
    past_->setToolTip(tr("Also the wars taken off the clan-war list"));
    auto* filters = new QHBoxLayout;
    auto labelled = [&](QWidget* w, const QString& text, int stretch) {
        auto* l = new QLabel(text, this);
        l->setBuddy(w);
        filters->addWidget(l);
        filters->addWidget(w, stretch);
    };
    labelled(find_, tr("&Find:"), 2);
    labelled(result_, tr("&Result:"), 0);
    filters->addWidget(past_);

    record_ = new QLabel(this);
    record_->setObjectName(QStringLiteral("warsRecord"));
    QFont big = record_->font();
    big.setBold(true);
    record_->setFont(big);
    unsaved_ =
        new QLabel(tr("The clan-war list has changes not saved yet: they show here once it is saved."), this);
    unsaved_->setObjectName(QStringLiteral("warsUnsaved"));
    unsaved_->setWordWrap(true);

    model_ = new QStandardItemModel(0, Columns, this);
    model_->setHorizontalHeaderLabels({tr("War"), tr("Fought on"), tr("Result"), tr("Score"), tr("Notes")});
    filter_ = new WarFilter(this);
    filter_->setSourceModel(model_);
    // Sorting goes by the values reload() stores, not by the text shown, so days sort as days
    // whatever the local date format.
    filter_->setSortRole(kSortRole);
    table_ = MakeRecordTable(this, "warsTable");
    table_->setModel(filter_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSortingEnabled(true);
    // Latest day first, with the wars that have no day above them.
    table_->sortByColumn(FoughtOn, Qt::DescendingOrder);
    table_->setColumnWidth(War, 260);
    table_->setColumnWidth(FoughtOn, 100);
    table_->setColumnWidth(Result, 80);
    table_->setColumnWidth(Score, 110);

    QAction* details =
        addCommand(QStringLiteral("details"), tr("&Details…"), {QKeySequence(Qt::CTRL | Qt::Key_I)});
    connect(details, &QAction::triggered, this, &WarsWindow::editCurrent);
    QAction* print =
        addCommand(QStringLiteral("print"), tr("&Print…"), QKeySequence::keyBindings(QKeySequence::Print));
    // The table is gathered when the command runs, so it holds the rows filtered and sorted as
    // they are then.
    connect(print, &QAction::triggered, this, [this] { PrintWithPreview(printed(), this); });
    QAction* pdf = addCommand(QStringLiteral("exportPdf"), tr("Export as P&DF…"), {});
    connect(pdf, &QAction::triggered, this, [this] {
        const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                      .filePath(QStringLiteral("War record.pdf"));
        const QString path = prompts_.chooseFile(this, true, tr("Export the war record as PDF"), suggested,
                                                 tr("PDF files (*.pdf)"));
        // An empty path means the user cancelled the file dialog.
        if (!path.isEmpty()) exportPdfTo(path);
    });
    QAction* find =
        addCommand(QStringLiteral("find"), tr("Find"), QKeySequence::keyBindings(QKeySequence::Find));
    connect(find, &QAction::triggered, this, [this] {
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    });
    // The table's context menu is made from the actions added to it, so it offers the same
    // commands as the buttons.
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->addActions({details, print, pdf});
    connect(table_, &QAbstractItemView::activated, this, &WarsWindow::editCurrent);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    for (auto [action, name] : {std::pair{details, "warsDetails"}, std::pair{print, "warsPrint"},
                                std::pair{pdf, "warsExportPdf"}}) {
        QPushButton* b = buttons->addButton(action->text(), QDialogButtonBox::ActionRole);
        b->setObjectName(QLatin1String(name));
        // The buttons trigger the actions rather than do the work, so a command has one place
        // where it is carried out.
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(record_);
    layout->addWidget(unsaved_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(760, 480);

    connect(find_, &QLineEdit::textChanged, this, &WarsWindow::refilter);
    connect(result_, &QComboBox::currentIndexChanged, this, &WarsWindow::refilter);
    // Past wars are not in the model until asked for, so this box reads the records again; the
    // other two only filter the rows already there.
    connect(past_, &QCheckBox::toggled, this, &WarsWindow::reload);
    connect(&wars_, &ListDocument::modifiedChanged, unsaved_, &QWidget::setVisible);
    // The signal tells of changes only, so the state at opening is set here.
    unsaved_->setVisible(wars_.isModified());
    reload();
}

QAction* WarsWindow::addCommand(const QString& name, const QString& text, const QList<QKeySequence>& keys) {
    return AddWindowCommand(this, commands_, name, text, keys);
}

// Null for a name that no command was added under.
QAction* WarsWindow::command(const QString& name) const {
    return commands_.value(name);
}

void WarsWindow::reload() {
    // The current war is remembered by its id, as its row may be another after the reload. 0
    // stands for none.
    const QModelIndex current = table_->currentIndex();
    const qint64 was = current.isValid() ? current.siblingAtColumn(War).data(kIdRole).toLongLong() : 0;
    // Takes the rows away but keeps the column headers, which clear() would drop too.
    model_->setRowCount(0);
    for (const ClanHistory::War& w : history_.wars(past_->isChecked())) {
        const WarDetails& d = w.details;
        QList<QStandardItem*> row;
        // The clan as a reader names it, "Iron Wolves [IW]"; a line of another form as it stands.
        const std::optional<ClanWarEntry> clan = ParseClanWarEntry(w.entry);
        auto* name = new QStandardItem(!clan                 ? w.entry
                                       : clan->tag.isEmpty() ? clan->name
                                                             : clan->name + QLatin1Char(' ') + clan->tag);
        name->setData(w.id, kIdRole);
        name->setData(int(d.result), kResultRole);
        // Sorts by the line as the list holds it, which can differ from the name shown.
        name->setData(w.entry, kSortRole);
        if (w.removedAt.isValid())
            name->setToolTip(
                tr("Taken off the list on %1")
                    .arg(QLocale().toString(w.removedAt.toLocalTime().date(), QLocale::ShortFormat)));
        row.append(name);
        auto* date = new QStandardItem(
            d.foughtOn.isValid() ? QLocale().toString(d.foughtOn, QLocale::ShortFormat) : QString());
        // Wars not yet given a day are the ones to come: at the top, newest first.
        date->setData(d.foughtOn.isValid() ? d.foughtOn.toJulianDay() : std::numeric_limits<qint64>::max(),
                      kSortRole);
        row.append(date);
        auto* result = new QStandardItem(WarResultText(d.result));
        result->setData(int(d.result), kSortRole);
        row.append(result);
        auto* score = new QStandardItem(ScoreText(d));
        // Sorts by the margin: 120 to 90 gives 30 and 90 to 120 gives -30. With neither score
        // known it is -1, just below a draw at 0.
        score->setData(d.ourScore.value_or(-1) - d.theirScore.value_or(0), kSortRole);
        row.append(score);
        // A row shows one line, so breaks become spaces in the text shown; the record's own notes
        // keep them, and the form edits those.
        auto* notes = new QStandardItem(QString(d.notes).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        notes->setData(d.notes, kSortRole);
        row.append(notes);
        model_->appendRow(row);
    }
    // Before the search below, as the row numbers used there are the filter's.
    refilter();
    for (int r = 0; r < filter_->rowCount(); ++r) {
        // A war that is gone or now filtered out matches no row, and the table is left without a
        // current one.
        if (was && filter_->index(r, War).data(kIdRole).toLongLong() == was) {
            table_->setCurrentIndex(filter_->index(r, War));
            break;
        }
    }
}

// The label is written after the filter is set, because record() counts the rows the filter lets
// through. The cast holds since the constructor makes filter_ a WarFilter.
void WarsWindow::refilter() {
    static_cast<WarFilter*>(filter_)->set(find_->text(), result_->currentData().toInt());
    record_->setText(record());
}

// A tally of the rows shown, not of all wars: with the result box on Won, the other counts are 0.
QString WarsWindow::record() const {
    WarTally tally;
    for (int r = 0; r < filter_->rowCount(); ++r)
        tally.add(WarResult(filter_->index(r, War).data(kResultRole).toInt()));
    return tally.text();
}

void WarsWindow::editCurrent() {
    // This is an index of the filter, so the id is read through it and not by row number from the
    // model, whose order differs.
    const QModelIndex i = table_->currentIndex();
    if (!i.isValid()) return;
    if (EditWar(history_, i.siblingAtColumn(War).data(kIdRole).toLongLong(), prompts_, this)) reload();
}

// Copies the cells as they read on screen, in the order shown, so a print follows the filter and
// the sorting.
PrintedTable WarsWindow::printed() const {
    PrintedTable table;
    // The title function may be unset, and calling an empty one would throw.
    table.title = clanTitle_ ? clanTitle_() : QString();
    table.subtitle =
        tr("War record, %1: %2").arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat), record());
    table.header = {tr("War"), tr("Fought on"), tr("Result"), tr("Score"), tr("Notes")};
    // Shares of 100, one for each header title; if the numbers of the two differ, ColumnEdges
    // drops the weights and shares the width evenly.
    table.weights = {34, 14, 11, 11, 30};
    for (int r = 0; r < filter_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < Columns; ++c) cells.append(filter_->index(r, c).data().toString());
        table.rows.append(cells);
    }
    return table;
}

// Tells the user the outcome either way, and returns whether the file was written. A table
// filtered down to no rows still exports, as it has one page.
bool WarsWindow::exportPdfTo(const QString& path) {
    QString error;
    const int pages = ExportPdf(printed(), tr("War record"), path, error);
    if (pages == 0) {
        prompts_.message(this,
                         tr("The war record could not be exported: %1 could not be written (%2).")
                             .arg(QDir::toNativeSeparators(path), error),
                         tr("Not exported"));
        return false;
    }
    prompts_.message(
        this,
        pages == 1 ? tr("The war record was exported to %1 (1 page).").arg(QDir::toNativeSeparators(path))
                   : tr("The war record was exported to %1 (%2 pages).")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(pages),
        tr("Exported"));
    return true;
}

}  // namespace vl
