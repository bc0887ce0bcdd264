#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QTableView;
class QWidget;

namespace vl {

// A table of the clan's records (members, events) as every window shows one: whole rows
// selected, several at once, no wrapping, rows of one height, the last column taking the width
// left. `name` is its object name.
QTableView* MakeRecordTable(QWidget* parent, const char* name);

// A command of a records window, named `name`, on its keys while the window is active, kept
// in `commands` by its name.
QAction* AddWindowCommand(QWidget* window, QHash<QString, QAction*>& commands, const QString& name,
                          const QString& text, const QList<QKeySequence>& keys);

}  // namespace vl
