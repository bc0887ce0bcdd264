/*
 * Presents the tab control to assistive technology as a tree: the control is a tab list, its
 * children are tabs, and each tab has its page as its one child. Tabs have no widget, so the list
 * creates their interfaces on first request and keeps their ids, while control and pages get
 * theirs through the registered factories. Everything is read live from the TabControl, and a
 * press goes back to it through setCurrentIndex, which in turn announces the new tab.
 */
#include "tab_control_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "accessible_factory.h"
#include "tab_control.h"

namespace vl {
namespace {

// Removing an ampersand moves the next character to i, and the loop's increment then steps over
// it, so a doubled one leaves a single literal: "&Save && Exit" becomes "Save & Exit".
QString WithoutMnemonic(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) text.remove(i, 1);
    }
    return text;
}

// A tab has no widget of its own; it lives as long as the tab control's interface keeps it.
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(TabControl* tabs, int index) : tabs_(tabs), index_(index) {}

    // The tab count can shrink while a client still holds this interface; it then turns invalid
    // instead of being deleted, and becomes valid again if the count grows back.
    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabs_ ? tabs_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(tabs_.data());
    }
    int childCount() const override { return page() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && page() ? QAccessible::queryAccessibleInterface(page()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && page() && child->object() == page() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && tabs_ ? WithoutMnemonic(tabs_->caption(index_)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!tabs_) return {};
        const QRect r = tabs_->tabRect(index_);
        return QRect(tabs_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!tabs_) return s;
        const bool current = tabs_->currentIndex() == index_;
        s.selectable = true;
        s.selected = current;
        s.focusable = true;
        s.focused = current && tabs_->hasFocus();
        s.invisible = !tabs_->isVisible();
        s.disabled = !tabs_->isEnabled();
        return s;
    }

    // The action interface is a second base class, so the cast must adjust the pointer before it
    // passes through void*.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Takes the same path as a mouse press, so Click is raised and the change announced;
        // pressing the current tab does nothing.
        if (name == pressAction() && tabs_) tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QWidget* page() const { return tabs_ ? tabs_->page(index_) : nullptr; }

    QPointer<TabControl> tabs_;
    int index_;
};

class AccessibleTabControl : public QAccessibleWidget {
public:
    explicit AccessibleTabControl(TabControl* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~AccessibleTabControl() override {
        // The tabs have no QObject whose destruction would remove them from Qt's registry, so
        // their owner deletes them here.
        for (QAccessible::Id id : tabIds_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return tabs()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= tabs()->count()) return nullptr;
        // The list only grows, with 0 for a tab not asked for yet. Going from 5 tabs to 3 keeps
        // all five ids, and a later return to 5 reuses them, so a client sees the same interface
        // for the same index.
        if (tabIds_.size() < static_cast<std::size_t>(tabs()->count())) tabIds_.resize(tabs()->count(), 0);
        QAccessible::Id& id = tabIds_[static_cast<std::size_t>(index)];
        if (!id) id = QAccessible::registerAccessibleInterface(new AccessibleTab(tabs(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            // Comparing pointers works because child() returns the same registered interface on
            // every call for an index.
            if (this->child(i) == child) return i;
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        // Keyboard focus on the control itself is reported as being on the current tab; focus
        // inside a page is left to the base class to find.
        return tabs()->hasFocus() ? child(tabs()->currentIndex()) : QAccessibleWidget::focusChild();
    }

private:
    TabControl* tabs() const { return static_cast<TabControl*>(widget()); }

    mutable std::vector<QAccessible::Id> tabIds_;
};

// A page reports its tab as its parent, so that the tree reads the same downwards and upwards.
class AccessibleTabPage : public QAccessibleWidget {
public:
    explicit AccessibleTabPage(TabPage* page) : QAccessibleWidget(page, QAccessible::Pane) {}

    QAccessibleInterface* parent() const override {
        auto* tabs = qobject_cast<TabControl*>(widget()->parentWidget());
        if (!tabs) return QAccessibleWidget::parent();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs);
        // This must be the very interface the list hands out, so it is fetched from there. A
        // widget that is not among the pages has index -1, for which child() gives null.
        return list ? list->child(tabs->indexOf(widget())) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        auto* tabs = qobject_cast<TabControl*>(widget()->parentWidget());
        if (t == QAccessible::Name && tabs) return WithoutMnemonic(tabs->caption(tabs->indexOf(widget())));
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

void RegisterTabControlAccessibility() {
    InstallAccessibleFactory<TabControl, AccessibleTabControl>();
    InstallAccessibleFactory<TabPage, AccessibleTabPage>();
}

void AnnounceCurrentTab(TabControl& tabs) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tabs);
    QAccessibleInterface* tab = list ? list->child(tabs.currentIndex()) : nullptr;
    if (!tab) return;
    QAccessible::State changed;
    // The flag names which state changed, not its new value; clients read that from the tab's
    // state(), so the control's current index must be updated before this call.
    changed.selected = true;
    QAccessibleStateChangeEvent selection(tab, changed);
    QAccessible::updateAccessibility(&selection);
    // A focus event while the focus is elsewhere would draw a screen reader away from the control
    // in use.
    if (tabs.hasFocus()) {
        QAccessibleEvent focus(tab, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace vl
