#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/clan_statistics.h"

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace vl {

class ClanHistory;
class ClanStore;
class ListDocument;
class Prompts;

// The clan at a glance: the roster's size over time, its members per rank, who joined and left
// each month and who stayed a month, each as a chart with its figures beside it.
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        // Null when the clan database is not open: only the ranks, which the list holds, are shown.
        ClanHistory* history = nullptr;
        // Its ranks are counted as it stands, unsaved changes too.
        ListDocument& members;
        std::function<QStringList()> rankTags;
        ClanStore& store;
        Prompts& prompts;
    };
    StatisticsWindow(const Setup& setup, QWidget* parent);

    // The charts by name: "size", "ranks", "months", "stayed".
    static const QStringList& chartNames();
    QChartView* chart(const QString& name) const;
    QTableWidget* table(const QString& name) const;
    QTabWidget* pages() const { return pages_; }

    StatsPeriod period() const;
    void setPeriod(StatsPeriod period);
    // The moment the figures count up to; tests set their own.
    void setClock(std::function<QDateTime()> clock);
    // Counts everything again, as after a save.
    void reload();

    // The chart as a picture: PNG or, for a name ending in .svg, SVG. Says how it went.
    bool saveChart(const QString& name, const QString& path);
    void copyChart(const QString& name);

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Page;
    void fillSize(const std::vector<ClanHistory::Move>& moves, const QDateTime& from, const QDateTime& now);
    void fillRanks();
    void fillMonths(const std::vector<ClanHistory::Move>& moves, const QDateTime& from, const QDateTime& now);
    void fillStayed(const std::vector<ClanHistory::Move>& moves, const QDateTime& from, const QDateTime& now);
    // A new chart for the page, in the window's colours.
    QChart* freshChart(const QString& name, const QString& title);
    void finishChart(QChart* chart);
    // The chart's axes: `x` along the foot, a count up to `top` up the side.
    void placeAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, int top, bool smallLabels);
    void chooseAndSave(const QString& name);
    QByteArray picture(const QString& name, bool svg) const;

    ClanHistory* history_;
    const ListDocument& members_;
    std::function<QStringList()> rankTags_;
    ClanStore& store_;
    Prompts& prompts_;
    std::function<QDateTime()> clock_;
    QComboBox* period_ = nullptr;
    QLabel* note_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QHash<QString, QChartView*> charts_;
    QHash<QString, QTableWidget*> tables_;
    QColor joinedColor_;
    QColor leftColor_;
    QTimer ranksTimer_;
};

}  // namespace vl
