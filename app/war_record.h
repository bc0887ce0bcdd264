#pragma once

#include <QDialog>
#include <QHash>
#include <QWidget>
#include <functional>

#include "app/clan_history.h"
#include "app/table_printer.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace vl {

class ClanStore;
class ListDocument;
class Prompts;

using WarResult = ClanHistory::WarResult;
using WarDetails = ClanHistory::WarDetails;

// "Won", "Not yet".
QString WarResultText(WarResult result);

// How the wars went, as the record above the wars table says it: "12 wars: 8 won, 3 lost,
// 1 draw", and how many are still to be fought.
struct WarTally {
    int won = 0;
    int lost = 0;
    int draws = 0;
    int notYet = 0;
    void add(WarResult result);
    QString text() const;
};

// A clan war's record: the day, the result, both scores, notes.
class WarDetailsDialog : public QDialog {
    Q_OBJECT

public:
    WarDetailsDialog(const QString& war, const WarDetails& details, QWidget* parent);
    WarDetails details() const;

private:
    QCheckBox* dated_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* result_ = nullptr;
    QLineEdit* ours_ = nullptr;
    QLineEdit* theirs_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

// The clan wars with their records, newest first, found by name or notes and by result; those
// taken off the list shown on request. Its own window, beside the main one.
class WarsWindow : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        ClanHistory& history;
        ListDocument& wars;
        Prompts& prompts;
        std::function<QString()> clanTitle;
    };
    WarsWindow(const Setup& setup, QWidget* parent);

    QTableView* table() const { return table_; }
    // "details", "print", "exportPdf", "find".
    QAction* command(const QString& name) const;
    // The record of the wars shown: "12 wars: 8 won, 3 lost, 1 draw".
    QString record() const;
    // Reads the wars again from the records, as after a save of the list.
    void reload();
    PrintedTable printed() const;
    bool exportPdfTo(const QString& path);
    // Sets the record of the war the table's current row shows, through the form.
    void editCurrent();

private:
    QAction* addCommand(const QString& name, const QString& text, const QList<QKeySequence>& keys);
    void refilter();

    ClanHistory& history_;
    ListDocument& wars_;
    Prompts& prompts_;
    std::function<QString()> clanTitle_;
    QStandardItemModel* model_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* find_ = nullptr;
    QComboBox* result_ = nullptr;
    QCheckBox* past_ = nullptr;
    QLabel* record_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QHash<QString, QAction*> commands_;
};

// Opens the record of the war on row `row` of the clan-war list through the form; says why
// when it cannot (the list not saved since the war came). Returns whether a record was written.
bool EditWarOfRow(ClanHistory& history, ListDocument& wars, int row, Prompts& prompts, QWidget* parent);

}  // namespace vl
