#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include "surface.h"

namespace vl {

// Window style bits of the about panel, the platform's numbers.
enum AboutPanelStyle : quint32 {
    WS_CHILD = 0x40000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_CAPTION = 0x00C00000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
};

// The button's about window: a small captioned window that shows the product name, its version,
// the project's address and a drawn Close button. It belongs to the button and goes away with
// it. Its contents are drawn on a surface of our own, which a press anywhere in the window
// redraws with the Close button pressed, and a click anywhere hides it.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    // Where the window stands on the screen, and its size with the frame and caption.
    static constexpr QPoint kScreenPos{496, 416};
    static constexpr QSize kOuterSize{377, 145};

    // The address the link line shows, and that a caller would hand to OpenLink.
    static constexpr const char* kLink = "https://kestrune.example.org";

    // The Close button face, (L, T) to (R, B), B = T + 26.
    static constexpr int kCloseL = 290;
    static constexpr int kCloseT = 80;
    static constexpr int kCloseR = 360;
    static constexpr int kCloseB = kCloseT + 26;

    AboutWindow(QWidget* owner, const QString& version);

    // The panel's window style: a hidden child without a border until About gives it a frame.
    quint32 WindowStyle() const { return style_; }
    // Takes a caption, a sizing frame and the title bar's buttons from the style's bits.
    void SetWindowStyle(quint32 style);
    // Shows the window above every other window at its place, its outer size kept.
    void ShowTopmost();

    const Surface& surface() const { return surface_; }

    // The window's contents drawn afresh: texts and the raised Close button.
    void Paint();
    // The Close button face and label, raised or pressed.
    void DrawCloseButton(bool pressed);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void MouseDown();
    void Click();
    // Shrinks the client area by the frame the desktop put around it, once the frame is known.
    void fitFrame();
    // Draws for the device pixel ratio of the screen the window is on now.
    void followScreenRatio();

    QString version_;
    quint32 style_;
    Surface surface_;
    QFont font_;
    // Set from ShowTopmost until the desktop's frame has been taken out of the outer size.
    bool fitting_ = false;
    // The frame the desktop last put round the window.
    QMargins lastFrame_;
};

}  // namespace vl
