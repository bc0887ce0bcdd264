#pragma once

#include <QDate>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/clan_history.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace vl {

class ClanStore;
class Prompts;

// Which events the History window shows.
struct HistoryFilter {
    // Found in the member's (or war's) name, case and accents ignored; a rename is found by
    // either name.
    QString text;
    std::optional<ListEvent::Kind> kind;
    // Days, in local time; an invalid date leaves that end open.
    QDate from;
    QDate to;
    // One member's timeline, whatever names they had.
    std::optional<qint64> member;
};

// The events the filter lets through, as indexes into `events` in their order. `folded` holds
// each event's names as the finder folds them, one string per event.
std::vector<int> FilterHistory(const std::vector<ClanHistory::Event>& events,
                               const std::vector<QByteArray>& folded, const HistoryFilter& filter);
// An event's names folded for FilterHistory.
QByteArray FoldedNames(const ClanHistory::Event& e);

// The clan's history: every event of both lists, newest first, filtered by member, kind and
// dates, and exported as CSV. Opened on one member, it is that member's timeline.
class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    HistoryWindow(ClanHistory& history, Prompts& prompts, const ClanStore& store, QWidget* parent);

    // Reads the events again, as the database holds them now.
    void reload();
    // Only the events of one member.
    void showMember(qint64 id, const QString& name);
    // Every event again, no filter set.
    void showAll();

    // "Joined", "Rank changed", as the window names the kinds.
    static QString KindText(ListEvent::Kind kind);
    // "1 event", "1,204 events".
    static QString CountOf(int n);
    // The cells of the rows shown, tab-separated, as the table shows them.
    QStringList rows() const;
    const HistoryFilter& filter() const { return filter_; }
    // Writes the events shown as CSV; says how it went.
    bool exportTo(const QString& path);

private:
    class Model;
    void applyFilter();
    void exportShown();

    ClanHistory& history_;
    Prompts& prompts_;
    const ClanStore& store_;
    HistoryFilter filter_;
    std::vector<ClanHistory::Event> events_;
    std::vector<QByteArray> folded_;
    Model* model_ = nullptr;
    QLineEdit* text_ = nullptr;
    QComboBox* kind_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* timeline_ = nullptr;
    QTableView* table_ = nullptr;
    bool settingFilter_ = false;
};

}  // namespace vl
