/*
 * Shows the shortcuts of the actions it is given in a two-level tree, with a bold title for each
 * group and its commands below. setGroups() throws the old rows away and builds new ones from the
 * actions as they stand, so a later change of keys shows only after another call. rows() reads the
 * tree back as text and not the actions, so it gives what is on display.
 */
#include "shortcuts_window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {
namespace {

// A menu's text as a reader sees it: without the mnemonic marks and the keys after a tab.
QString Plain(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The step forward after a removal skips the character that moved into its place, so a
        // doubled mark keeps one: "Find && Replace" becomes "Find & Replace", while "&Save"
        // becomes "Save".
        if (text[i] == QLatin1Char('&')) text.remove(i, 1);
    }
    return text;
}

}  // namespace

ShortcutsWindow::ShortcutsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Keyboard Shortcuts"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("shortcuts"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({tr("Command"), tr("Keys")});
    tree_->setRootIsDecorated(false);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(buttons);
    resize(520, 520);
}

void ShortcutsWindow::setGroups(const QList<Group>& groups) {
    tree_->clear();
    for (const Group& g : groups) {
        QList<QAction*> keyed;
        for (QAction* a : g.actions) {
            if (a && !a->isSeparator() && !a->shortcuts().isEmpty()) keyed.append(a);
        }
        // A group without a single key gets no title either.
        if (keyed.isEmpty()) continue;
        auto* title = new QTreeWidgetItem(tree_, {Plain(g.title)});
        QFont bold = title->font(0);
        bold.setBold(true);
        title->setFont(0, bold);
        // Spanning and expanding work only on an item already in a tree, which the parent given at
        // its creation sees to.
        title->setFirstColumnSpanned(true);
        for (QAction* a : keyed) {
            QStringList keys;
            for (const QKeySequence& k : a->shortcuts()) {
                // The extra function keys of old Unix keyboards (Undo on F14, Copy on F16) are
                // bound too, but would only puzzle a reader.
                const int key = k[0].key();
                // key() leaves the modifiers out, so Shift+F14 is skipped as well as F14.
                if (k.count() == 1 && key >= Qt::Key_F13 && key <= Qt::Key_F35) continue;
                keys.append(k.toString(QKeySequence::NativeText));
            }
            new QTreeWidgetItem(title, {Plain(a->text()), keys.join(tr(" or "))});
        }
        title->setExpanded(true);
    }
}

QStringList ShortcutsWindow::rows() const {
    QStringList rows;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree_->topLevelItem(i);
        rows.append(group->text(0));
        for (int j = 0; j < group->childCount(); ++j)
            rows.append(group->child(j)->text(0) + QLatin1Char('\t') + group->child(j)->text(1));
    }
    return rows;
}

}  // namespace vl
