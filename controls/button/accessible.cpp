/*
 * Answers assistive technology's questions about a button by reading the Button's current caption,
 * value and state at each call, so no copy is kept here that could go stale. Actions travel the
 * other way, through Button::Press, the same path the mnemonic takes. The Button constructor calls
 * the registration, while Refresh and the caption setter send the change events.
 */
#include "accessible.h"

#include <QAccessibleWidget>

#include "accessible_factory.h"
#include "button.h"
#include "text_runs.h"

namespace vl {
namespace {

// The key of the caption's mnemonic, as Qt writes a shortcut; empty for none.
QString MnemonicKey(const QString& caption) {
    // In "Save && E&xit" the doubled ampersand is skipped as a pair and the x gives "Alt+X". The
    // loop stops one short because an ampersand at the very end has no key after it.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return QStringLiteral("Alt+") + caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(Button* b) : QAccessibleWidget(b, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString own = QAccessibleWidget::text(t);  // an accessible name set on the widget
            return own.isEmpty() ? WithoutMnemonics(button()->Caption()) : own;
        }
        if (t == QAccessible::Accelerator) return MnemonicKey(button()->Caption());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Button* b = button();
        // Either flag makes the button unavailable: its own property, or Qt's, which also goes off
        // with a disabled parent.
        s.disabled = !b->Enabled() || !b->isEnabled();
        s.focusable = !s.disabled;
        s.focused = b->hasFocus();
        // Refresh keeps a switched-on toggle button in the pressed state, so that is told as
        // checked below, not as being held down.
        s.pressed = b->ButtonState() == Button::kStatePressed && b->ButtonType() != Button::kToggleButton;
        s.hotTracked = b->ButtonState() == Button::kStateHot;
        if (b->ButtonType() == Button::kToggleButton) {
            s.checkable = true;
            s.checked = b->Value();
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled()) {
            names.prepend(button()->ButtonType() == Button::kToggleButton ? toggleAction() : pressAction());
        }
        return names;
    }

    void doAction(const QString& actionName) override {
        if (!button()->isEnabled()) return;
        if (actionName == pressAction() || actionName == toggleAction()) {
            // Press plays the space bar's down, press and up in turn, so one action flips a toggle
            // button once and raises one Click.
            button()->Press();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction() || actionName == toggleAction()) {
            const QString key = MnemonicKey(button()->Caption());
            return key.isEmpty() ? QStringList{} : QStringList{key};
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    // The cast holds because the constructor accepts nothing but a Button.
    Button* button() const { return static_cast<Button*>(widget()); }
};

}  // namespace

void RegisterButtonAccessibility() {
    InstallAccessibleFactory<Button, AccessibleButton>();
}

}  // namespace vl
