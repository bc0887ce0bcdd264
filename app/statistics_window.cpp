/*
 * Draws four charts of the clan, each with a table of the same figures beside it, and copies or
 * saves them as pictures. reload() reads the clock and the history once and hands both to the fill
 * methods, which compute their figures, replace the chart and refill the table. The ranks come
 * from the member list instead, so they are also filled alone, by a timer, when that list changes.
 * The chart names tie everything together: views, tables, buttons and tabs are made and found by
 * them. The pie takes its colours from the months chart, which therefore has to be filled first.
 */
#include "statistics_window.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "app/clan_store.h"
#include "app/list_document.h"
#include "app/prompts.h"
#include "safe_file.h"

namespace vl {
namespace {

const QString kSection = QStringLiteral("Statistics");
const QString kPeriodKey = QStringLiteral("Period");
const QString kFoldersSection = QStringLiteral("Folders");
const QString kFolderKey = QStringLiteral("Charts");

// One choice in the period box. The key is what the settings hold and stays the same in every
// language; the text is only marked for translation here and goes through tr() when the box is
// filled.
struct PeriodName {
    StatsPeriod period;
    const char* key;
    const char* text;
};
// The order is that of the box. The constructor uses the value of StatsPeriod::Year as an index
// into it, so Year has to stand at the position its value names, here 2.
const PeriodName kPeriods[] = {
    {StatsPeriod::Days30, "30", QT_TRANSLATE_NOOP("vl::StatisticsWindow", "The last 30 days")},
    {StatsPeriod::Days90, "90", QT_TRANSLATE_NOOP("vl::StatisticsWindow", "The last 90 days")},
    {StatsPeriod::Year, "year", QT_TRANSLATE_NOOP("vl::StatisticsWindow", "The last year")},
    {StatsPeriod::All, "all", QT_TRANSLATE_NOOP("vl::StatisticsWindow", "All of the history")},
};

// The flags leave out editing, so a cell can be selected but not changed. The table takes
// ownership of the item in setItem().
QTableWidgetItem* Cell(const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The first column holds names and the later ones figures, which are set to the right. The columns
// are counted before the header is set, since labels go only to columns that exist.
void FillTable(QTableWidget* table, const QStringList& header, const QList<QStringList>& rows) {
    table->clear();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(header);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) table->setItem(r, c, Cell(rows[r][c], c > 0));
    }
    table->resizeColumnsToContents();
}

// Takes a share from 0 to 1 and rounds to a whole per cent in the reader's locale: 0.756 gives 76.
QString Percent(double share) {
    return QLocale().toString(share * 100, 'f', 0) + QLocale().percent();
}

}  // namespace

// The order here is also the order of the tabs. The constructor pairs each name with a title by
// index, and chooseAndSave() goes from the name back to its tab, so a new chart needs its title at
// the same place.
const QStringList& StatisticsWindow::chartNames() {
    static const QStringList names{QStringLiteral("size"), QStringLiteral("ranks"), QStringLiteral("months"),
                                   QStringLiteral("stayed")};
    return names;
}

StatisticsWindow::StatisticsWindow(const Setup& setup, QWidget* parent)
    : QWidget(parent, Qt::Window),
      history_(setup.history),
      members_(setup.members),
      rankTags_(setup.rankTags),
      store_(setup.store),
      prompts_(setup.prompts),
      clock_([] { return QDateTime::currentDateTime(); }) {
    setWindowTitle(tr("Statistics"));
    setObjectName(QStringLiteral("statisticsWindow"));

    period_ = new QComboBox(this);
    period_->setObjectName(QStringLiteral("statisticsPeriod"));
    const QString stored = store_.ReadSetting(kSection, kPeriodKey);
    for (const PeriodName& p : kPeriods) {
        period_->addItem(tr(p.text), int(p.period));
        // The item just added is the last one, so its index is count() - 1. If no key matches, the
        // box stays on its first item, which it selected by itself when that was added.
        if (stored == QLatin1String(p.key)) period_->setCurrentIndex(period_->count() - 1);
    }
    // With nothing stored yet, the window opens on the last year.
    if (stored.isEmpty()) period_->setCurrentIndex(int(StatsPeriod::Year));
    auto* label = new QLabel(tr("&Period:"), this);
    label->setBuddy(period_);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("statisticsNote"));
    note_->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(period_);
    top->addWidget(note_, 1);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("statisticsPages"));
    const QString titles[] = {tr("&Roster size"), tr("R&anks"), tr("&Joined and left"),
                              tr("&Stayed a month")};
    for (int i = 0; i < chartNames().size(); ++i) {
        const QString& name = chartNames()[i];
        auto* page = new QWidget(pages_);
        auto* view = new QChartView(page);
        view->setObjectName(QStringLiteral("chart-") + name);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(360, 260);
        auto* table = new QTableWidget(page);
        table->setObjectName(QStringLiteral("figures-") + name);
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->horizontalHeader()->setStretchLastSection(true);
        auto* copy = new QPushButton(tr("&Copy Chart"), page);
        copy->setObjectName(QStringLiteral("copy-") + name);
        // The name is captured by copy, as the button outlives the loop's reference.
        connect(copy, &QPushButton::clicked, this, [this, name] { copyChart(name); });
        auto* save = new QPushButton(tr("Sa&ve Chart…"), page);
        save->setObjectName(QStringLiteral("save-") + name);
        connect(save, &QPushButton::clicked, this, [this, name] { chooseAndSave(name); });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(copy);
        buttons->addWidget(save);
        buttons->addStretch(1);
        auto* side = new QVBoxLayout;
        side->addWidget(table, 1);
        side->addLayout(buttons);
        auto* layout = new QHBoxLayout(page);
        layout->addWidget(view, 5);
        layout->addLayout(side, 3);
        // The tabs, the views and the tables all have to be in place before the first reload(),
        // because the fill methods look them up without testing for null.
        pages_->addTab(page, titles[i]);
        charts_.insert(name, view);
        tables_.insert(name, table);
    }

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages_, 1);
    layout->addWidget(close);
    resize(860, 520);

    // Connected only after the stored period has been selected, so opening the window neither
    // writes the setting nor fills the charts twice. The setting is written only when it differs
    // from the one stored.
    connect(period_, &QComboBox::currentIndexChanged, this, [this] {
        for (const PeriodName& p : kPeriods) {
            if (int(p.period) == period_->currentData().toInt() &&
                store_.ReadSetting(kSection, kPeriodKey) != QLatin1String(p.key))
                store_.WriteSetting(kSection, kPeriodKey, QLatin1String(p.key));
        }
        reload();
    });
    // The ranks follow the list as it is edited, a moment after the last change.
    ranksTimer_.setSingleShot(true);
    // Each change starts the 200 ms again, so a run of edits, such as many rows removed one by
    // one, ends in a single redraw.
    ranksTimer_.setInterval(200);
    connect(&ranksTimer_, &QTimer::timeout, this, &StatisticsWindow::fillRanks);
    QAbstractItemModel* list = &setup.members.model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(list, signal, &ranksTimer_, qOverload<>(&QTimer::start));
    connect(list, &QAbstractItemModel::dataChanged, &ranksTimer_, qOverload<>(&QTimer::start));
    connect(list, &QAbstractItemModel::modelReset, &ranksTimer_, qOverload<>(&QTimer::start));
    reload();
}

// Null for a name that is not among chartNames(), as in table().
QChartView* StatisticsWindow::chart(const QString& name) const {
    return charts_.value(name);
}

QTableWidget* StatisticsWindow::table(const QString& name) const {
    return tables_.value(name);
}

StatsPeriod StatisticsWindow::period() const {
    return StatsPeriod(period_->currentData().toInt());
}

void StatisticsWindow::setPeriod(StatsPeriod period) {
    // Goes through the box, so a new period is stored and the charts reloaded as if the user had
    // picked it. Setting the period already chosen emits no signal and does neither.
    period_->setCurrentIndex(period_->findData(int(period)));
}

void StatisticsWindow::setClock(std::function<QDateTime()> clock) {
    // The charts filled so far used the former clock, so they are drawn again at once.
    clock_ = std::move(clock);
    reload();
}

void StatisticsWindow::changeEvent(QEvent* e) {
    // The charts draw in the window's colours, a dark palette too.
    if (e->type() == QEvent::PaletteChange) reload();
    QWidget::changeEvent(e);
}

void StatisticsWindow::reload() {
    // Read once, so that all the figures end at the same moment. fillSize() also depends on it: it
    // knows the closing point by comparing its time with this very value.
    const QDateTime now = clock_();
    const QDateTime from = PeriodStart(period(), now);
    // Without a history there are no moves, yet every chart is still filled, so none keeps old
    // figures. The size then comes from the member list.
    const std::vector<ClanHistory::Move> moves =
        history_ ? history_->rosterMoves() : std::vector<ClanHistory::Move>{};
    note_->setText(history_ ? QString()
                            : tr("The clan's history could not be opened: only the ranks, which the member "
                                 "list holds, are shown."));
    // fillMonths() has to run before fillStayed(), which paints its slices in the colours the
    // months chart was given.
    fillSize(moves, from, now);
    fillRanks();
    fillMonths(moves, from, now);
    fillStayed(moves, from, now);
}

// Starts a chart over instead of emptying the old one. The theme is set first, so that series
// added later take their colours from it; finishChart() then puts the window's own colours over
// the rest. The name must be one of chartNames().
QChart* StatisticsWindow::freshChart(const QString& name, const QString& title) {
    auto* chart = new QChart;
    // The lightness of the base colour runs from 0 to 255, so a base darker than the middle is
    // taken for a dark palette.
    chart->setTheme(palette().color(QPalette::Base).lightness() < 128 ? QChart::ChartThemeDark
                                                                      : QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The chart fills its place, square-cornered, as the table beside it does.
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setTitle(title);
    QFont titleFont = font();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(font());
    QChartView* view = charts_.value(name);
    QChart* old = view->chart();
    view->setChart(chart);
    // setChart() hands the former chart back to the caller, so it has to be deleted here or each
    // reload would leave one behind. It goes only after the view has let go of it.
    delete old;
    return chart;
}

// Call it once the axes are in the chart: the loop colours only those it finds, and an axis added
// later would keep the theme's look.
void StatisticsWindow::finishChart(QChart* chart) {
    // The theme's colours give way to the window's, so that the chart sits in it as a control.
    const QPalette& p = palette();
    chart->setBackgroundBrush(p.color(QPalette::Base));
    chart->setBackgroundPen(Qt::NoPen);
    chart->setTitleBrush(p.color(QPalette::Text));
    chart->legend()->setLabelColor(p.color(QPalette::Text));
    QColor grid = p.color(QPalette::Text);
    grid.setAlpha(40);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(p.color(QPalette::Text));
        axis->setLabelsFont(font());
        axis->setGridLineColor(grid);
        axis->setLinePenColor(p.color(QPalette::Mid));
        axis->setTitleBrush(p.color(QPalette::Text));
    }
}

// Adds both axes, ties the series to them and finishes the chart. The series must already be in
// the chart, because attachAxis() needs series and axis to belong to the same one.
void StatisticsWindow::placeAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, int top,
                                 bool smallLabels) {
    // Counts up the side, in whole numbers, from nothing to a round figure above the highest.
    auto* y = new QValueAxis;
    // With no members at all the top is 0; the 1 keeps the range from having no height.
    y->setRange(0, std::max(top, 1));
    y->setLabelFormat(QStringLiteral("%d"));
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    finishChart(chart);
    // Has to follow finishChart(), which gives each axis the full-sized font. At 10 points the
    // names come out at 8.5.
    if (smallLabels) {
        // A row of names (months, ranks) has room for a smaller type only.
        QFont small = font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        x->setLabelsFont(small);
    }
}

void StatisticsWindow::fillSize(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                const QDateTime& now) {
    // The present size is handed over beside the moves, which tell of changes; without a history
    // the entries of the list are counted.
    const int membersNow = history_ ? history_->memberCount() : int(members_.entries().size());
    const std::vector<SizePoint> points = RosterSize(moves, membersNow, from, now);
    QChart* chart = freshChart(QStringLiteral("size"), tr("Members"));
    auto* series = new QLineSeries;
    series->setName(tr("Members"));
    // Steps: the size holds from one save to the next.
    int top = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const qreal x = qreal(points[i].at.toMSecsSinceEpoch());
        // Repeats the former size at the new time, which makes the line run flat and then straight
        // up or down. Sizes of 40 and then 43 give three points: 40 at the first time, 40 at the
        // second and 43 at the second.
        if (i > 0) series->append(x, points[i - 1].members);
        series->append(x, points[i].members);
        top = std::max(top, points[i].members);
    }
    chart->addSeries(series);
    // After the theme has given it its colour.
    QPen pen = series->pen();
    pen.setWidthF(2);
    series->setPen(pen);
    chart->legend()->hide();
    auto* x = new QDateTimeAxis;
    // If the first point is already the present one, the range would have no width, so the axis
    // reaches back 30 days. front() relies on RosterSize() giving at least one point.
    const QDateTime first = points.front().at == now ? now.addDays(-30) : points.front().at;
    x->setRange(first, now);
    // Over more than 60 days the day is dropped and the year shown: a first point 90 days back
    // gives month and year, one 30 days back gives day and month.
    x->setFormat(first.daysTo(now) > 60 ? QStringLiteral("MMM yyyy") : QStringLiteral("d MMM"));
    x->setTickCount(5);
    placeAxes(chart, series, x, top, false);

    // The saves newest first, as a reader looks for the latest.
    QList<QStringList> rows;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        rows.append({it->at == now ? tr("Now") : QLocale().toString(it->at, QLocale::ShortFormat),
                     QLocale().toString(it->members)});
    }
    FillTable(tables_.value(QStringLiteral("size")), {tr("When"), tr("Members")}, rows);
}

// Uses neither the history nor the period, so the timer can call it alone after an edit without
// reading the moves again.
void StatisticsWindow::fillRanks() {
    const std::vector<RankFigure> ranks =
        MembersPerRank(members_.entries(), rankTags_(), tr("No known rank"));
    QChart* chart = freshChart(QStringLiteral("ranks"), tr("Members per rank"));
    auto* set = new QBarSet(tr("Members"));
    QStringList names;
    int total = 0;
    int top = 0;
    for (const RankFigure& r : ranks) {
        set->append(r.members);
        names.append(r.rank);
        total += r.members;
        top = std::max(top, r.members);
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    chart->legend()->hide();
    auto* x = new QBarCategoryAxis;
    x->append(names);
    placeAxes(chart, series, x, top, true);

    QList<QStringList> rows;
    for (const RankFigure& r : ranks) {
        // With no members the share is left blank, which also avoids dividing by zero. A rank with
        // 12 of 48 members shows 25 per cent.
        rows.append(
            {r.rank, QLocale().toString(r.members), total ? Percent(double(r.members) / total) : QString()});
    }
    // The sum closes the table only; the chart has no bar for it, which would dwarf the others.
    rows.append({tr("All members"), QLocale().toString(total), QString()});
    FillTable(tables_.value(QStringLiteral("ranks")), {tr("Rank"), tr("Members"), tr("Share")}, rows);
}

// Makes two bars for each month, joined and left, on one scale, so the top is the highest of both.
// The bar sets and the names are filled in step, as a bar belongs to the name at the same index.
void StatisticsWindow::fillMonths(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                  const QDateTime& now) {
    const std::vector<MonthFigures> months = MovesPerMonth(moves, from, now);
    QChart* chart = freshChart(QStringLiteral("months"), tr("Joined and left per month"));
    auto* joined = new QBarSet(tr("Joined"));
    auto* left = new QBarSet(tr("Left"));
    QStringList names;
    int top = 0;
    QList<QStringList> rows;
    for (const MonthFigures& m : months) {
        joined->append(m.joined);
        left->append(m.left);
        // A year of months in a row has room for their short names only, the years said below
        // them; the axis wants each name one of its own, so a month's name again a year later
        // carries an invisible mark.
        QString label = QLocale().toString(
            m.month, months.size() > 13 ? QStringLiteral("MMM yy") : QStringLiteral("MMM"));
        while (names.contains(label)) label += QChar(0x200B);
        names.append(label);
        top = std::max({top, m.joined, m.left});
        // Prepending puts the latest month on top of the table while the chart runs from the
        // oldest on the left. With 5 joined and 7 left, the change is -2.
        rows.prepend({QLocale().toString(m.month, QStringLiteral("MMMM yyyy")), QLocale().toString(m.joined),
                      QLocale().toString(m.left), QLocale().toString(m.joined - m.left)});
    }
    auto* series = new QBarSeries;
    series->append(joined);
    series->append(left);
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    // From 14 months on, each label carries its year and is turned upright to fit.
    if (months.size() > 13) x->setLabelsAngle(-90);
    // Up to 13 months the labels have no year, so the title gives the first and last month when
    // they lie in different years. Within one year there is no title. Both front() and back() need
    // at least one month.
    if (months.front().month.year() != months.back().month.year() && months.size() <= 13) {
        x->setTitleText(tr("%1 to %2")
                            .arg(QLocale().toString(months.front().month, QStringLiteral("MMMM yyyy")),
                                 QLocale().toString(months.back().month, QStringLiteral("MMMM yyyy"))));
    }
    placeAxes(chart, series, x, top, true);
    x->setTitleFont(font());
    // Those who stayed and those who went have the colours of joining and leaving.
    joinedColor_ = joined->color();
    leftColor_ = left->color();
    FillTable(tables_.value(QStringLiteral("months")), {tr("Month"), tr("Joined"), tr("Left"), tr("Change")},
              rows);
}

// Shows as a pie how many of those who joined were still there after 30 days. Those who joined too
// recently to be judged are counted in the table but get no slice.
void StatisticsWindow::fillStayed(const std::vector<ClanHistory::Move>& moves, const QDateTime& from,
                                  const QDateTime& now) {
    const Retention r = StayedThirtyDays(moves, from, now);
    const std::optional<double> share = r.share();
    QChart* chart = freshChart(QStringLiteral("stayed"),
                               share ? tr("Stayed 30 days: %1").arg(Percent(*share))
                                     : tr("Nobody who joined in this period can be judged yet"));
    auto* series = new QPieSeries;
    // Without a share the pie stays empty, and the chart's title says why.
    if (share) {
        QPieSlice* stayed = series->append(tr("Stayed 30 days"), r.stayed);
        QPieSlice* gone = series->append(tr("Left within 30 days"), r.leftSooner);
        stayed->setColor(joinedColor_);
        gone->setColor(leftColor_);
        for (QPieSlice* s : {stayed, gone}) {
            // An empty slice keeps its label hidden, or a name would stand beside nothing.
            s->setLabelVisible(s->value() > 0);
            // Adds the count to the name given above: 8 who stayed read "Stayed 30 days (8)".
            s->setLabel(tr("%1 (%2)").arg(s->label(), QLocale().toString(int(s->value()))));
            s->setLabelColor(palette().color(QPalette::Text));
            s->setLabelFont(font());
            s->setBorderColor(palette().color(QPalette::Base));
        }
    }
    series->setPieSize(0.6);
    chart->addSeries(series);
    chart->legend()->hide();
    // Called directly and not through placeAxes(), as a pie has no axes.
    finishChart(chart);
    const QList<QStringList> rows{
        {tr("Joined in this period"), QLocale().toString(r.stayed + r.leftSooner + r.tooRecent)},
        {tr("Stayed 30 days"), QLocale().toString(r.stayed)},
        {tr("Left within 30 days"), QLocale().toString(r.leftSooner)},
        {tr("Joined less than 30 days ago"), QLocale().toString(r.tooRecent)},
        {tr("Share who stayed"), share ? Percent(*share) : tr("not known yet")},
    };
    FillTable(tables_.value(QStringLiteral("stayed")), {tr("Members"), tr("Count")}, rows);
}

// Renders the chart as it stands in its view, at the view's present size, so a larger window gives
// a larger picture. The bytes are built in memory, for the clipboard and the file alike.
QByteArray StatisticsWindow::picture(const QString& name, bool svg) const {
    QChartView* view = charts_.value(name);
    const QSize size = view->size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(), size));
        generator.setTitle(view->chart()->title());
        // Declared after the generator, so it is destroyed first and the drawing is finished
        // before the buffer is read.
        QPainter painter(&generator);
        view->render(&painter);
    } else {
        // Twice the screen's pixels at least, so that a saved chart stays sharp when shown larger.
        const qreal ratio = std::max<qreal>(2, view->devicePixelRatioF());
        // A view of 400 by 300 on an ordinary screen becomes 800 by 600 pixels. The ratio set on
        // the image lets the view still draw in its own units and fill it.
        QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new image holds undefined pixels, so it is filled before anything is painted on it.
        image.fill(palette().color(QPalette::Base));
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            view->render(&painter);
        }
        image.save(&buffer, "PNG");
    }
    return buffer.data();
}

void StatisticsWindow::copyChart(const QString& name) {
    QImage image;
    // Decodes the PNG again, as the clipboard is given an image and not the bytes of a file.
    image.loadFromData(picture(name, false), "PNG");
    QApplication::clipboard()->setImage(image);
}

void StatisticsWindow::chooseAndSave(const QString& name) {
    QString folder = store_.ReadSetting(kFoldersSection, kFolderKey);
    // The folder last used may have been deleted or be on a drive no longer there; then the
    // pictures folder is suggested.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The suggested name is the tab's title without its mnemonic mark, followed by today's date,
    // as in "Roster size" and the date.
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("%1 %2.png")
            .arg(pages_->tabText(int(chartNames().indexOf(name))).remove(QLatin1Char('&')),
                 QDate::currentDate().toString(Qt::ISODate)));
    QString path = prompts_.chooseFile(this, true, tr("Save the chart"), suggested,
                                       tr("PNG pictures (*.png);;SVG drawings (*.svg)"));
    // An empty path means that no file was chosen, so nothing is saved or remembered.
    if (path.isEmpty()) return;
    // saveChart() picks the format by the suffix, so a name typed without one gets the suffix of
    // the format it will have: "summary" becomes "summary.png".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    const QString chosen = QFileInfo(path).absolutePath();
    // The folder is remembered before the chart is written, so it is suggested next time even if
    // the writing fails.
    if (chosen != store_.ReadSetting(kFoldersSection, kFolderKey))
        store_.WriteSetting(kFoldersSection, kFolderKey, chosen);
    saveChart(name, path);
}

bool StatisticsWindow::saveChart(const QString& name, const QString& path) {
    // Upper case counts too, so "chart.SVG" is drawn as SVG; any other suffix gives PNG.
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = picture(name, svg);
    SafeFileWriter file(path);
    // The picture is complete before the file is opened. Opening, writing and committing run in
    // that order and stop at the first that fails; only a successful commit counts as saved.
    if (bytes.isEmpty() || !(file.open() && file.write(bytes) && file.commit())) {
        prompts_.message(this,
                         tr("The chart could not be saved: %1 could not be written (%2).")
                             .arg(QDir::toNativeSeparators(path), DescribeFileError(file.error())),
                         tr("Not saved"));
        return false;
    }
    return true;
}

}  // namespace vl
