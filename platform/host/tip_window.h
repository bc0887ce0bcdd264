#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "color.h"
#include "surface.h"

namespace vl {

// Window styles of a tooltip window.
enum TipWindowStyle : unsigned {
    TTS_ALWAYSTIP = 0x01,  // shown whether or not the tool's window is active
    TTS_NOPREFIX = 0x02,   // ampersands are shown as they are
    TTS_BALLOON = 0x40,    // a rounded balloon with a stem instead of a plain rectangle
};

// Tool flags: the tip watches the tool window's pointer events itself.
inline constexpr unsigned TTF_SUBCLASS = 0x10;

// Title icons, the platform's numbers.
enum TipTitleIcon : int { TTI_NONE = 0, TTI_INFO = 1, TTI_WARNING = 2, TTI_ERROR = 3 };

// Which delay SetDelayTime sets.
enum TipDelay : int { TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

// The tool record a tooltip window is given: the window and the rectangle in it that the tip
// belongs to, and the tip's text.
struct ToolInfo {
    static constexpr quint32 kSize = 44;

    quint32 cbSize = 0;
    quint32 uFlags = 0;
    QWidget* hwnd = nullptr;  // the tool window
    quintptr uId = 0;
    Rect rect;                 // in the tool window's own coordinates
    QObject* hinst = nullptr;  // the application instance
    QString lpszText;
    qintptr lParam = 0;
};

// Our stand-in for the desktop's standard tooltip control: a small top-level window that never
// takes the focus and stays above every other window. It serves one tool. While the pointer rests
// in the tool's rectangle for the initial delay it pops up near the pointer; it goes away when
// the pointer leaves the rectangle, when a mouse button is pressed there, or after the autopop
// delay, and comes back only once the pointer has left and entered again.
//
// Its text is drawn on one line however long it is, never read as markup. Without a colour of
// its own it takes the system tooltip colours at the moment it is painted.
class TipWindow : public QWidget {
    Q_OBJECT

public:
    // `owner` is the window the tip belongs to; the tip goes away with it. `style` is a sum of
    // TipWindowStyle values.
    TipWindow(QWidget* owner, unsigned style);
    ~TipWindow() override;

    // The tool this window serves, replacing any earlier one. Its window's pointer events are
    // watched from now on; a pointer that is already inside the rectangle starts the delay.
    void AddTool(const ToolInfo& info);
    // A title above the text, with one of the TipTitleIcon icons before it. An icon with an empty
    // title sits before the text instead.
    void SetTitle(int icon, const QString& title);
    // Explicit colours (0x00BBGGRR) in place of the system tooltip colours.
    void SetTipTextColor(Color c);
    void SetTipBkColor(Color c);
    // Milliseconds; a negative value goes back to the desktop's own delay.
    void SetDelayTime(int which, int ms);

    unsigned windowStyle() const { return style_; }
    bool isBalloon() const { return (style_ & TTS_BALLOON) != 0; }
    const ToolInfo& tool() const { return tool_; }
    // The text as it is shown: with ampersand prefixes taken out unless TTS_NOPREFIX is set.
    QString shownText() const;
    const QString& title() const { return title_; }
    int titleIcon() const { return titleIcon_; }
    // What the tip is painted in: its own colours or the present system tooltip colours.
    Color textColor() const;
    Color backColor() const;
    int initialDelay() const;
    int autopopDelay() const;
    // True when the balloon's stem points up at the pointer from below it.
    bool stemPointsUp() const { return stemUp_; }

    // Shows the tip for the pointer at `globalPos` now, as the end of the initial delay does.
    // Nothing is shown for an empty text.
    void Pop(const QPoint& globalPos);
    void Unpop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toolPointerAt(const QPoint& local, const QPoint& global);
    bool inToolRect(const QPoint& local) const;
    // Lays the tip out afresh for the pointer at `globalPos`: its content, its place and its
    // picture.
    void layOut(const QPoint& globalPos);
    // Where the icon, title and text stand from the top left of the content, the body's size and
    // the window's.
    void layOutContent();
    // Where the window goes for the pointer at `globalPos`, kept on the pointer's screen; where
    // the body and its stem sit in the window, and the icon, title and text with the body.
    void placeFor(const QPoint& globalPos);
    // The picture behind the words (frame, stem and icon) and the window's shape from it.
    void paintBody();

    unsigned style_ = 0;
    ToolInfo tool_;
    QPointer<QWidget> toolWindow_;
    QString title_;
    int titleIcon_ = TTI_NONE;
    std::optional<Color> textColor_;
    std::optional<Color> backColor_;
    int initialDelay_ = -1;
    int autopopDelay_ = -1;

    QTimer initialTimer_;
    QTimer autopopTimer_;
    QPoint lastGlobal_;
    // Set when the tip was taken down inside the tool; it stays down until the pointer leaves.
    bool dismissed_ = false;

    // The tip's picture: everything but the text lines, which are drawn over it.
    QImage body_;
    // The window's size, stem included.
    QSize tipSize_;
    // The frame without the stem, and its top in the window: below a stem that points up.
    QSize bodySize_;
    int bodyTop_ = 0;
    bool stemUp_ = true;
    bool stemLeft_ = true;
    // The stem's straight side, from the window's left.
    int stemX_ = 0;
    QRect titleRect_;
    QRect textRect_;
    QRect iconRect_;
};

}  // namespace vl
