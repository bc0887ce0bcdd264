#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "app/list_entries.h"
#include "app/list_find.h"
#include "app/list_history.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;

namespace vl {

class ListBox;
class ListDocument;

// What one list box offers beyond its window's buttons: edit in place, delete, move, sort by
// rank (members), find, copy, paste many, undo and redo, each on a key and in a context menu.
// Every change goes through the list's history; nothing here writes a file.
class ListActions : public QObject {
    Q_OBJECT

public:
    struct Setup {
        // The five rank tags as the rank boxes hold them now, and the rank chosen for adding.
        std::function<QStringList()> rankTags;
        std::function<QString()> chosenRank;
        // Where Undo and Redo answer: the list's whole tab, so that they work after a click
        // on its buttons too, while its text boxes keep their own.
        QWidget* undoScope = nullptr;
    };

    ListActions(ListDocument& document, Setup setup);
    ~ListActions() override;

    EntryHistory& history();

    // The Add and Delete buttons' work, as steps of the history.
    void add(const QString& entry);
    void deleteSelected();

    void editSelected();
    void moveSelected(int delta);
    void sortByRank();
    // Gives every selected member the rank tag of box `index` (0 to 4).
    void setRank(int index);
    void copySelected();
    void copyAll();
    void paste();
    void openFind(const QString& text = {});
    void findNext(int direction);
    void closeFind();

    // Adds commands of others to the end of the context menu, after a separator.
    void addToMenu(const QList<QAction*>& actions);

    QMenu* menu() const { return menu_; }
    // The list's own commands, for a window's menus to trigger and follow.
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }
    QAction* findAction() const { return findAction_; }
    QAction* filterAction() const { return filterAction_; }
    QLineEdit* findField() const { return find_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const QString& text, const QList<QKeySequence>& keys, void (ListActions::*slot)(),
                        QWidget* scope);
    void buildMenu();
    void updateActions();
    void nameRanks();
    void showMenu(const QPoint& globalPos);
    void buildFindBar();
    // Shows only the entries the find matches (and the rank chosen), or all of them again.
    void setFilter(bool on);
    void applyFilter();
    void placeFind();
    void findTyped();
    void showFound(int row);

    ListDocument& document_;
    ListBox* list_;
    QWidget* viewport_ = nullptr;
    Setup setup_;
    EntryFinder finder_;
    QMenu* menu_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* find_ = nullptr;
    QCheckBox* filterBox_ = nullptr;
    QComboBox* rankLimit_ = nullptr;
    QLabel* count_ = nullptr;
    // Where a search starts: the top when the field opens, then each entry F3 stepped to.
    int findStart_ = 0;

    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* moveUp_ = nullptr;
    QAction* moveDown_ = nullptr;
    QAction* sort_ = nullptr;
    QMenu* setRank_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* copyAll_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* filterAction_ = nullptr;
};

}  // namespace vl
