/*
 * Shows the clan's events in a table, narrows them by name, kind, days or member, and writes the
 * rows on view to a CSV file. reload copies the events out of the history and folds their names
 * once; applyFilter then turns the filter into a list of indexes, through which the table model
 * reads the events. The input fields write into one shared filter and call applyFilter, while
 * showMember and showAll set filter and fields together behind a flag. The events, the folded
 * names and the model's indexes must agree, so a reload ends by filtering again.
 */
#include "history_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "app/clan_store.h"
#include "app/csv_exchange.h"
#include "app/list_find.h"
#include "app/prompts.h"
#include "app/record_table.h"
#include "safe_file.h"

namespace vl {
namespace {

using Kind = ListEvent::Kind;

// The folder of the last export is remembered under this section and key, and the next export
// starts there.
const QString kFoldersSection = QStringLiteral("Folders");
const QString kFolderKey = QStringLiteral("History");
// The dates' lowest value stands for "no limit".
const QDate kOpen(2000, 1, 1);

// The order is the order on screen. Columns comes last and so equals the number of columns; a new
// one has to go before it.
enum Column { When, What, Subject, Details, How, Columns };

// The order of the drop-down, after "All events". A kind left out here still shows in the table
// but cannot be filtered for.
const Kind kKindsShown[] = {Kind::Joined,  Kind::Rejoined, Kind::Left,      Kind::RankChanged,
                            Kind::Renamed, Kind::WarAdded, Kind::WarRemoved};

// Picks what is worth reading for the kind: the new value for a join, the old one for a leave,
// both for a change, nothing for a war. With no default case, a compiler can warn when a new kind
// is not handled.
QString DetailsOf(const ClanHistory::Event& e) {
    switch (e.kind) {
        case Kind::Joined:
        case Kind::Rejoined:
            return e.newValue;
        case Kind::Left:
            return e.oldValue;
        case Kind::RankChanged:
        case Kind::Renamed:
            // Both values go in by a single arg call, so a "%2" inside the old value stays as
            // text; chained calls would replace it.
            return QStringLiteral("%1 \u2192 %2").arg(e.oldValue, e.newValue);
        case Kind::WarAdded:
        case Kind::WarRemoved:
            return {};
    }
    return {};
}

QString WhenText(const QDateTime& at) {
    return QLocale().toString(at.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

// The line feed keeps a match from running out of one name into the other. For Ann renamed to Bob,
// "ann" and "bob" are found but "bobann" is not.
QByteArray FoldedNames(const ClanHistory::Event& e) {
    QByteArray folded = FoldForFind(e.subject);
    if (e.kind == Kind::Renamed) folded += '\n' + FoldForFind(e.oldValue);
    return folded;
}

// Every test that is set must pass. `folded` must be as long as `events` and in the same order, as
// folded[i] is read without a check.
std::vector<int> FilterHistory(const std::vector<ClanHistory::Event>& events,
                               const std::vector<QByteArray>& folded, const HistoryFilter& filter) {
    // The needle is folded as the names were, or the two could not be compared. Text of blanks
    // alone trims to nothing and then limits nothing.
    const QByteArray needle = FoldForFind(filter.text.trimmed());
    // Days are the user's; the events keep their time in UTC.
    const QDateTime from = filter.from.isValid() ? filter.from.startOfDay() : QDateTime();
    // The end is the first moment of the next day, itself left out: with 5 March as the last day,
    // an event at 23:59:59 that evening passes and one at midnight does not.
    const QDateTime to = filter.to.isValid() ? filter.to.addDays(1).startOfDay() : QDateTime();
    std::vector<int> shown;
    for (size_t i = 0; i < events.size(); ++i) {
        const ClanHistory::Event& e = events[i];
        if (filter.member && e.memberId != *filter.member) continue;
        if (filter.kind && e.kind != *filter.kind) continue;
        if (from.isValid() && e.at < from) continue;
        if (to.isValid() && e.at >= to) continue;
        // With a member chosen the text is not tested. showMember puts the current name into it,
        // and matching that would drop events recorded under an earlier name.
        if (!needle.isEmpty() && !filter.member && !folded[i].contains(needle)) continue;
        shown.push_back(int(i));
    }
    return shown;
}

// A read-only table over the window's events. It holds indexes, not events, so filtering moves no
// event data.
class HistoryWindow::Model : public QAbstractTableModel {
public:
    Model(const std::vector<ClanHistory::Event>& events, QObject* parent)
        : QAbstractTableModel(parent), events_(events) {}

    // The reset makes the table read all its rows anew and drops the selection, which would
    // otherwise point at rows that now mean other events.
    void show(std::vector<int> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // A flat table has no rows below a cell, hence zero for a valid parent.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    // Two steps: table row to index, index to event. With rows_ holding 2 and 5, row 1 is
    // events_[5]. Neither step is checked, so `row` must be below rowCount().
    const ClanHistory::Event& event(int row) const { return events_[size_t(rows_[size_t(row)])]; }

    // Serves both the table and HistoryWindow::rows(), which keeps the two alike.
    QString text(int row, int column) const {
        const ClanHistory::Event& e = event(row);
        switch (column) {
            case When:
                return WhenText(e.at);
            case What:
                return KindText(e.kind);
            case Subject:
                return e.subject;
            case Details:
                return DetailsOf(e);
            case How:
                return ClanHistory::HowText(e.how);
        }
        return {};
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return text(index.row(), index.column());
        // The column shows the short form of the time; the tooltip gives the same moment in the
        // locale's long form.
        if (role == Qt::ToolTipRole && index.column() == When)
            return QLocale().toString(event(index.row()).at.toLocalTime(), QLocale::LongFormat);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        switch (section) {
            case When:
                return HistoryWindow::tr("When");
            case What:
                return HistoryWindow::tr("Event");
            case Subject:
                return HistoryWindow::tr("Member or clan war");
            case Details:
                return HistoryWindow::tr("Details");
            case How:
                return HistoryWindow::tr("How");
        }
        return {};
    }

private:
    const std::vector<ClanHistory::Event>& events_;
    // Indexes into events_, one per table row. They are valid only until events_ is replaced;
    // show() must follow that.
    std::vector<int> rows_;
};

QString HistoryWindow::CountOf(int n) {
    return n == 1 ? tr("1 event") : tr("%1 events").arg(QLocale().toString(n));
}

// The drop-down, the table and the CSV file share these words, so a change here reaches all three.
QString HistoryWindow::KindText(ListEvent::Kind kind) {
    switch (kind) {
        case Kind::Joined:
            return tr("Joined");
        case Kind::Rejoined:
            return tr("Joined again");
        case Kind::Left:
            return tr("Left");
        case Kind::RankChanged:
            return tr("Rank changed");
        case Kind::Renamed:
            return tr("Renamed");
        case Kind::WarAdded:
            return tr("Clan war added");
        case Kind::WarRemoved:
            return tr("Clan war removed");
    }
    return {};
}

// The fields are filled before their signals are connected, so building the window filters
// nothing. The reload at the end fills the table.
HistoryWindow::HistoryWindow(ClanHistory& history, Prompts& prompts, const ClanStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), prompts_(prompts), store_(store) {
    setWindowTitle(tr("Clan History"));
    setObjectName(QStringLiteral("historyWindow"));

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("historyText"));
    text_->setPlaceholderText(tr("Member or clan war"));
    text_->setClearButtonEnabled(true);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("historyKind"));
    kind_->addItem(tr("All events"));
    for (Kind k : kKindsShown) kind_->addItem(KindText(k), int(k));
    // A date edit shows its special text while it stands at its minimum, so kOpen reads as "Any".
    // That day itself can therefore not serve as a limit.
    auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setMinimumDate(kOpen);
        d->setSpecialValueText(tr("Any"));
        d->setDate(kOpen);
        return d;
    };
    from_ = dateEdit("historyFrom");
    to_ = dateEdit("historyTo");
    auto* filters = new QHBoxLayout;
    // The buddy makes the letter after & in the label move the focus to the field.
    auto add = [&](QWidget* w, const QString& label, int stretch = 0) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        filters->addWidget(l);
        filters->addWidget(w, stretch);
    };
    add(text_, tr("&Member:"), 2);
    add(kind_, tr("&Event:"));
    add(from_, tr("&From:"));
    add(to_, tr("&To:"));

    timeline_ = new QLabel(this);
    timeline_->setObjectName(QStringLiteral("historyTimeline"));
    timeline_->hide();

    // The model keeps a reference to events_, still empty here; reload fills it.
    model_ = new Model(events_, this);
    table_ = MakeRecordTable(this, "historyTable");
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wide enough for the longest time the locale writes.
    table_->setColumnWidth(
        When,
        fontMetrics().horizontalAdvance(WhenText(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)))) + 16);
    table_->setColumnWidth(What, 120);
    table_->setColumnWidth(Subject, 220);
    table_->setColumnWidth(Details, 160);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("historyCount"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* all = buttons->addButton(tr("Show &All"), QDialogButtonBox::ResetRole);
    QPushButton* exporting = buttons->addButton(tr("E&xport CSV…"), QDialogButtonBox::ActionRole);
    exporting->setObjectName(QStringLiteral("historyExport"));
    // Close has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(all, &QPushButton::clicked, this, &HistoryWindow::showAll);
    connect(exporting, &QPushButton::clicked, this, &HistoryWindow::exportShown);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count_, 1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(timeline_);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
    resize(820, 480);

    // textEdited comes from the user's typing and not from setText, so showMember can fill the
    // field without losing the member it has just set.
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Typing a name leaves the timeline for the whole history.
        filter_.member.reset();
        filter_.text = text;
        applyFilter();
    });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        // "All events" was added without data, so its currentData is invalid and means no limit on
        // the kind.
        const QVariant k = kind_->currentData();
        filter_.kind = k.isValid() ? std::optional<Kind>(Kind(k.toInt())) : std::nullopt;
        applyFilter();
    });
    // Either date's change reads both fields, and kOpen is turned into the invalid date that
    // FilterHistory takes as an open end.
    for (QDateEdit* d : {from_, to_}) {
        connect(d, &QDateEdit::dateChanged, this, [this] {
            filter_.from = from_->date() == kOpen ? QDate() : from_->date();
            filter_.to = to_->date() == kOpen ? QDate() : to_->date();
            applyFilter();
        });
    }
    reload();
}

// Folding here, once per reload, leaves a keystroke with just the needle to fold. The table must
// not be drawn between the new events and applyFilter: its indexes still belong to the old list
// and could lie past the end of a shorter one.
void HistoryWindow::reload() {
    events_ = history_.events();
    folded_.clear();
    folded_.reserve(events_.size());
    for (const ClanHistory::Event& e : events_) folded_.push_back(FoldedNames(e));
    applyFilter();
}

void HistoryWindow::applyFilter() {
    // The fields are being set by code, which filters once itself when it is done.
    if (settingFilter_) return;
    model_->show(FilterHistory(events_, folded_, filter_));
    const int n = model_->rowCount();
    const int all = int(events_.size());
    // Reads "1,204 events" with nothing left out, otherwise "12 of 1,204 events".
    count_->setText(n == all ? CountOf(all) : tr("%1 of %2").arg(QLocale().toString(n), CountOf(all)));
    timeline_->setVisible(filter_.member.has_value());
}

// The flag holds back applyFilter, but the kind and date handlers still run and write into
// filter_. After the first setDate filter_.to can hold the old last day again; the second setDate
// clears it, so both must be set before the flag falls.
void HistoryWindow::showMember(qint64 id, const QString& name) {
    settingFilter_ = true;
    filter_ = {};
    filter_.member = id;
    filter_.text = name;
    text_->setText(name);
    kind_->setCurrentIndex(0);
    from_->setDate(kOpen);
    to_->setDate(kOpen);
    settingFilter_ = false;
    QString said = tr("The timeline of %1").arg(name);
    // A member the history does not know gets the heading with the name alone.
    if (const std::optional<ClanHistory::Member> m = history_.member(id)) {
        if (!m->formerNames.isEmpty()) said += tr(", formerly %1").arg(m->formerNames.join(tr(", ")));
        if (m->leftAt.isValid())
            said += tr(" (left on %1)").arg(QLocale().toString(m->leftAt.toLocalTime().date()));
    }
    timeline_->setText(said);
    reload();
}

// Resets as showMember does, with no member, and reads the events again rather than just filtering
// the ones already held.
void HistoryWindow::showAll() {
    settingFilter_ = true;
    filter_ = {};
    text_->clear();
    kind_->setCurrentIndex(0);
    from_->setDate(kOpen);
    to_->setDate(kOpen);
    settingFilter_ = false;
    reload();
}

QStringList HistoryWindow::rows() const {
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < Columns; ++c) cells.append(model_->text(r, c));
        out.append(cells.join(QLatin1Char('\t')));
    }
    return out;
}

void HistoryWindow::exportShown() {
    QString folder = store_.ReadSetting(kFoldersSection, kFolderKey);
    // A remembered folder that is gone, or none yet, gives way to the documents folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = prompts_.chooseFile(this, true, tr("Export the clan's history"),
                                             QDir(folder).filePath(QStringLiteral("History.csv")),
                                             tr("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    // Remembered before the export runs, so the choice is kept even when writing fails, and
    // written only when it differs from the stored one.
    const QString chosen = QFileInfo(path).absolutePath();
    if (chosen != store_.ReadSetting(kFoldersSection, kFolderKey))
        store_.WriteSetting(kFoldersSection, kFolderKey, chosen);
    exportTo(path);
}

// Goes through the model, so the file holds the filtered rows in table order. Unlike the table it
// keeps the old and new values in columns of their own.
bool HistoryWindow::exportTo(const QString& path) {
    QList<QStringList> rows;
    rows.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r) {
        const ClanHistory::Event& e = model_->event(r);
        // UTC in ISO form reads the same whatever the user's time zone or locale.
        rows.append({e.at.toUTC().toString(Qt::ISODate),
                     e.list == ListKind::Members ? tr("Members") : tr("Clan wars"), KindText(e.kind),
                     e.subject, e.oldValue, e.newValue, ClanHistory::HowText(e.how)});
    }
    // The seven headings stand in the order of the seven cells above; change both together.
    const QByteArray bytes = CsvTable({tr("Time (UTC)"), tr("List"), tr("Event"), tr("Member or clan war"),
                                       tr("Before"), tr("After"), tr("How")},
                                      rows);
    SafeFileWriter file(path);
    // The steps run in turn and stop at the first that fails, whose error the message then gives.
    if (!(file.open() && file.write(bytes) && file.commit())) {
        prompts_.message(this,
                         tr("The history could not be exported: %1 could not be written (%2).")
                             .arg(QDir::toNativeSeparators(path), DescribeFileError(file.error())),
                         tr("Not exported"));
        return false;
    }
    prompts_.message(this,
                     tr("%1 exported to %2.").arg(CountOf(int(rows.size())), QDir::toNativeSeparators(path)),
                     tr("Exported"));
    return true;
}

}  // namespace vl
