#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class QTimer;

namespace vl {

class UserControl;

// A user-control kind a form design may name; the layers above register theirs.
using UserControlFactory = std::function<UserControl*(QWidget* parent)>;
void RegisterUserControlKind(const QString& kind, UserControlFactory factory);

// A top-level window built from a design file: a fixed dialog frame, no control box, kept out
// of the taskbar, centred on the screen, every control placed in twips. The design is read and
// the load event runs before the form is first shown.
class Form : public QWidget {
    Q_OBJECT

public:
    // `designResource` names a JSON design compiled in as a Qt resource.
    explicit Form(QString designResource);
    ~Form() override;

    // A form built from design bytes handed over whole rather than read from a resource; for
    // tools that try designs of their own.
    static std::unique_ptr<Form> FromDesign(QByteArray designJson);

    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }
    // Builds the controls from the design and runs the load event, once.
    void Load();
    // Loads first if needed, then shows the form where placeOnScreen() puts it.
    void Show();
    // Stops the form's timers, ends its user controls and closes it for good.
    void Unload();

    // The control or timer a window's own code names. A name the design lacks, or a control of
    // another kind, is a mistake in the program: the program stops here and names it, rather
    // than hand out a null that crashes later or quietly wires nothing.
    QWidget* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const {
        T* found = qobject_cast<T*>(control(name));
        if (!found) failLookup("control", name, T::staticMetaObject.className());
        return found;
    }
    QTimer* timer(const QString& name) const;

    // For code that asks whether a design has a control at all: null when it has none of that
    // name, or none of that kind.
    QWidget* findControl(const QString& name) const { return controls_.value(name); }
    template <class T>
    T* findControl(const QString& name) const {
        return qobject_cast<T*>(controls_.value(name));
    }

    // The fixed dialog frame a form without a title bar draws around its client area itself, in
    // pixels on each side: a desktop cannot be asked for a frame without a title bar.
    static constexpr int kDialogFrame = 3;
    // Where the controls stand: the form itself, or inside the frame it draws, or below its
    // menu bar.
    QWidget* clientArea() { return client_ ? client_ : this; }
    const QWidget* clientArea() const { return client_ ? client_ : this; }

    // Gives the form a menu bar above the designed client area, before it loads: the form grows
    // by the bar's height and the client area stays as designed.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const { return menuBar_; }
    // The size the design gives the whole form: the smallest a sizable form can be.
    QSize designedSize() const { return designedSize_; }

protected:
    // The load event.
    virtual void OnLoad() {}
    // Puts the window where it opens: centred on the screen.
    virtual void placeOnScreen();
    // Where a window of `size` stands centred on the screen.
    static QPoint CentredPosition(QSize size);
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A control kind the platform does not know and no one registered.
    virtual QWidget* createControl(const QString& kind, QWidget* parent);

private:
    QByteArray readDesignResource() const;
    [[noreturn]] void failLookup(const char* what, const QString& name, const char* kind) const;
    void build(const QJsonObject& design);
    QWidget* makeControl(const QJsonObject& entry, QWidget* parent);
    // What ties the controls together once all are made: labels to the controls they name,
    // accessible names, the keyboard's order.
    void linkControls(const QJsonArray& specs);
    // Puts the menu bar, the client area and the controls that follow its edges where the
    // form's size puts them.
    void layoutClient();
    // Follows the edges the design's "anchor" names for `w`; `holder` is the tab control whose
    // page holds it, or null.
    void anchor(QWidget* w, const QJsonObject& entry, QWidget* holder);

    QString designResource_;
    // Set when the design was handed over as bytes; those may be anything at all.
    std::optional<QByteArray> designJson_;
    bool loaded_ = false;
    bool unloaded_ = false;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QTimer*> timers_;
    // Only for a form that draws its own frame, or has a menu bar.
    QWidget* client_ = nullptr;
    bool drawsFrame_ = false;
    QMenuBar* menuBar_ = nullptr;
    QSize designedSize_;
    QSize designedClient_;
    // A control that keeps its distance to more edges of what holds it than its left and top:
    // it moves, or grows, with that holder.
    struct Anchored {
        QWidget* widget;
        QRect designed;
        // Its tab control, whose pages cover it whole; null for the client area.
        QWidget* holder;
        QSize holderDesigned;
        Qt::Edges edges;
    };
    std::vector<Anchored> anchored_;
};

}  // namespace vl
