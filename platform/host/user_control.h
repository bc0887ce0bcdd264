#pragma once

#include <QString>
#include <QWidget>

#include "color.h"
#include "picture.h"
#include "property_bag.h"
#include "region.h"
#include "surface.h"

namespace vl {

// The host both controls stand on. It owns the control's persistent surface (the widget's
// paint is one copy of it), its background and text colour and font, the window shape, the
// ambient and extender properties, and turns Qt's input into the host events in the order a
// control relies on: MouseDown, MouseUp, Click for one click; for a double click the second
// press arrives as DblClick and brings no second Click; KeyDown, KeyPress, KeyUp for a key
// stroke; GotFocus, LostFocus then ExitFocus.
class UserControl : public QWidget {
    Q_OBJECT

public:
    explicit UserControl(QWidget* parent = nullptr);
    ~UserControl() override;

    // Mouse button numbers of the host events.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;

    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    // Setting the background colour clears the surface to it.
    void setBackColor(Color c);
    // Takes `c` as the background without clearing: a paint that already cleared the surface to
    // it has drawn over it since.
    void keepBackColor(Color c) { backColor_ = c; }
    Color backColor() const { return backColor_; }
    void Cls();
    void setForeColor(Color c) { surface_.setTextColor(c); }
    Color foreColor() const { return surface_.textColor(); }
    void setControlFont(const QFont& f);
    const QFont& controlFont() const { return surface_.font(); }

    double ScaleWidth() const { return width(); }
    double ScaleHeight() const { return height(); }

    // The window shape: drawing and mouse input happen only inside it.
    void setShape(const Region& r);

    // The host's enabled flag: a disabled control gets no mouse or key input.
    void setHostEnabled(bool on) { setEnabled(on); }
    bool hostEnabled() const { return isEnabled(); }

    // Ambient: false while a designer shows the control.
    bool UserMode() const { return userMode_; }
    void setUserMode(bool on) { userMode_ = on; }

    // Extender properties kept by the container.
    const QString& Name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    // The container's own tooltip for the control, shown by Qt when the pointer rests on it.
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& t) { setToolTip(t); }

    // Sizes the control and runs its resize handling at once. Qt holds a hidden widget's Resize
    // back until it is shown; the render tool and the benchmarks never show their controls.
    void resizeNow(int width, int height);

    // Size in twips, as forms place controls.
    void setTwipsGeometry(int left, int top, int width, int height);

    // Host lifecycle, called by the form that sites the control.
    void InitNew();
    void Restore(const PropertyBag& bag);
    PropertyBag Save() const;
    // Ends the control's life; runs Terminate once.
    void Terminate();

    // Pushes the surface to the screen.
    void present() { update(); }

    // Draws for the device pixel ratio of the screen the control is on now; a change clears
    // the surface at the new resolution and has the control draw itself again.
    void followScreenRatio();

    // Draws a picture scaled to w x h with its top-left corner at (x, y). Transparent pixels of
    // the picture are left undrawn and partly transparent ones are blended over the surface.
    void PaintPicture(const Picture& picture, int x, int y, int w, int h);

signals:
    // The host's property-changed notification.
    void PropertyChanged(const QString& name);

protected:
    void notifyChanged(const QString& name) { emit PropertyChanged(name); }

    // Host events; the defaults do nothing.
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag&) {}
    virtual void WriteProperties(PropertyBag&) const {}
    virtual void OnMouseDown(int /*button*/, int /*x*/, int /*y*/) {}
    virtual void OnMouseUp(int /*button*/, int /*x*/, int /*y*/) {}
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    virtual void OnKeyDown(int /*keyCode*/) {}
    virtual void OnKeyPress(int /*charCode*/) {}
    virtual void OnKeyUp(int /*keyCode*/) {}
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    virtual void OnExitFocus() {}
    virtual void OnResize() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnTerminate() {}
    // Not a host event of its own: the window holding the control stopped being the active one.
    virtual void OnWindowDeactivate() {}
    // Nor this: the surface now has another device resolution and was cleared.
    virtual void OnScaleChange() {}

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;

private:
    Surface surface_;
    Color backColor_ = 0;
    bool userMode_ = true;
    bool terminated_ = false;
    bool secondPressIsDouble_ = false;
    // The last press this control received, to tell its own double clicks from Qt's pairing of
    // a press elsewhere with one here.
    int lastPressButton_ = 0;
    quint64 lastPressTime_ = 0;
    QString name_;
};

}  // namespace vl
