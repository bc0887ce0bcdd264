/*
 * Exposes the progress bar to assistive technology through an adapter that reads value and range
 * from the live widget on each query and keeps no copy, so nothing needs syncing.
 */
#include "accessible.h"

#include <QAccessibleWidget>

#include "accessible_factory.h"
#include "progress_bar.h"

namespace vl {
namespace {

class AccessibleProgressBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgressBar(ProgressBar* p) : QAccessibleWidget(p, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast comes before the conversion to void* because the value interface is a second
        // base at its own address; returning plain this would hand callers the wrong subobject.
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
    // The static cast holds because the constructor accepts only a ProgressBar.
    ProgressBar* bar() const { return static_cast<ProgressBar*>(widget()); }
};

}  // namespace

void RegisterProgressBarAccessibility() {
    InstallAccessibleFactory<ProgressBar, AccessibleProgressBar>();
}

}  // namespace vl
