/*
 * Sets up the tables and the keyboard commands that the record windows have in common. Both
 * functions make the given widget the Qt parent of what they create, so the caller gets a pointer
 * it need not delete.
 */
#include "record_table.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>

namespace vl {

QTableView* MakeRecordTable(QWidget* parent, const char* name) {
    auto* table = new QTableView(parent);
    table->setObjectName(QLatin1String(name));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // One height for every row: a table of any length scrolls without measuring each.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is taken from the font once, at creation: a font 16 pixels high gives rows of 22.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

QAction* AddWindowCommand(QWidget* window, QHash<QString, QAction*>& commands, const QString& name,
                          const QString& text, const QList<QKeySequence>& keys) {
    auto* a = new QAction(text, window);
    a->setObjectName(name);
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; being the action's parent is not
    // enough.
    window->addAction(a);
    // A name used twice leaves only the later action in the hash, though both stay on the window.
    commands.insert(name, a);
    return a;
}

}  // namespace vl
