#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QTreeWidget;

namespace vl {

// Every key the window answers to, grouped as its menus are, read from the actions themselves
// each time it opens, so it always tells what the keys do now.
class ShortcutsWindow : public QDialog {
    Q_OBJECT

public:
    struct Group {
        QString title;
        QList<QAction*> actions;
    };

    explicit ShortcutsWindow(QWidget* parent);
    void setGroups(const QList<Group>& groups);

    // The rows as shown: a group's title, then "command\tkeys" for each of its commands.
    QStringList rows() const;

private:
    QTreeWidget* tree_ = nullptr;
};

}  // namespace vl
