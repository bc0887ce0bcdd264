#include "accessible.h"

#include <QAccessibleWidget>

#include "progress_bar.h"

namespace vl {
namespace {

class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(ProgressBar* p) : QAccessibleWidget(p, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QStringLiteral("%1%").arg(bar()->Value());
        return QAccessibleWidget::text(t);
    }

    // The bar shows how far something has come; it takes no value from the user.
    QVariant currentValue() const override { return bar()->Value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar()->Max(); }
    QVariant minimumValue() const override { return bar()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }
};

QAccessibleInterface* ProgressBarFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ProgressBar::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new AccessibleProgressBar(static_cast<ProgressBar*>(object));
    }
    return nullptr;
}

}  // namespace

void RegisterProgressBarAccessibility() {
    static const bool registered = [] {
        QAccessible::installFactory(ProgressBarFactory);
        return true;
    }();
    (void)registered;
}

}  // namespace vl
