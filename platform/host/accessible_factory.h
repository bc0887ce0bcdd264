#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

namespace vl {

// Lets assistive technology see each widget of the class Widget, or of a class derived from it,
// through an Interface made for it. Safe to call more than once: the factory goes in once.
template <class Widget, class Interface>
void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (!object || !object->isWidgetType()) return nullptr;
            if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
            return new Interface(static_cast<Widget*>(object));
        });
        return true;
    }();
    (void)installed;
}

}  // namespace vl
