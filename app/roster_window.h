#pragma once

#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/table_printer.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace vl {

class ClanHistory;
class ClanStore;
class ListDocument;
class PendingDetails;
class Prompts;
class RosterModel;

// The member list as a table, beside the main window: sortable, filtered, several members at
// once given a rank or removed, each member's details set, and those who left listed and
// brought back. Every change of the entries goes through the member list's own history.
class RosterWindow : public QWidget {
    Q_OBJECT

public:
    struct Setup {
        ListDocument& members;
        std::function<QStringList()> rankTags;
        // Null when the clan database is not open: no details, no former members.
        ClanHistory* history = nullptr;
        PendingDetails* pending = nullptr;
        const ClanStore& store;
        Prompts& prompts;
        // Saves the member list, as its Save button does.
        std::function<void()> save;
        // The clan's name and tag, as a printed roster is headed: "Night Owls [NO]".
        std::function<QString()> clanTitle;
    };
    RosterWindow(const Setup& setup, QWidget* parent);
    ~RosterWindow() override;

    QTableView* table() const { return table_; }
    QTableView* formerTable() const { return formerTable_; }
    RosterModel* model() const { return model_; }
    // The window's commands by name: "remove", "timeline", "rank1" … "rank5", "bringBack",
    // "undo", "redo", "find", "save" (the member list), "copyForChat", "print", "exportPdf".
    QAction* command(const QString& name) const;
    // Reads the details and the former members again from the records, as after a save.
    void reload();
    // The list rows of the members selected, in list order.
    QList<int> selectedEntryRows() const;
    void selectEntryRows(const QList<int>& rows);
    // Shows the members who left instead of those in the list; the find box finds among them.
    void showFormer(bool former);
    // The rank boxes' tags changed.
    void ranksChanged();

signals:
    // The user asked for a member's timeline.
    void timelineRequested(qint64 memberId, const QString& name);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QAction* addCommand(const QString& name, const QString& text, const QList<QKeySequence>& keys);
    void setRank(int box);
    void removeSelected();
    void showTimeline();
    void bringBack();
    // The members shown, as text to post in a chat.
    void copyForChat();
    void print();
    void exportPdf();

public:
    // The members shown, as they go on paper or into a PDF file, headed by the clan.
    PrintedTable printed() const;
    // Writes them as a PDF file; says how it went.
    bool exportPdfTo(const QString& path);

private:
    void refilter();
    void updateCount();
    void updateCommands();
    void fillRanks();
    void fillFormer();
    void rememberColumns();

    ListDocument& members_;
    std::function<QStringList()> rankTags_;
    ClanHistory* history_;
    PendingDetails* pending_;
    const ClanStore& store_;
    Prompts& prompts_;
    std::function<void()> save_;
    std::function<QString()> clanTitle_;
    RosterModel* model_ = nullptr;
    QStandardItemModel* former_ = nullptr;
    QSortFilterProxyModel* formerFilter_ = nullptr;
    QTableView* table_ = nullptr;
    QTableView* formerTable_ = nullptr;
    QLineEdit* find_ = nullptr;
    QComboBox* rank_ = nullptr;
    QCheckBox* showFormer_ = nullptr;
    QLabel* count_ = nullptr;
    QHash<QString, QAction*> commands_;
    QTimer rememberTimer_;
    QByteArray savedColumns_;
};

}  // namespace vl
