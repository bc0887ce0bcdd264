#pragma once

#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string_view>

#include "surface.h"

namespace vl {

// The desktop's visual-styles theme, as far as the push button needs it: open the theme data
// for a window and a class list, draw one part of it onto a surface, close it again. Qt has no
// theme handles, so the "theme data" is the application style that was in force when it was
// opened; the shape of the calls is kept so that a caller opens, draws and closes on every paint
// and never holds on to a theme across a style change.

// Theme part and state identifiers, with the platform's published values.
inline constexpr int BP_PUSHBUTTON = 1;
enum PushButtonThemeState : int {
    PBS_NORMAL = 1,
    PBS_HOT = 2,
    PBS_PRESSED = 3,
    PBS_DISABLED = 4,
    PBS_DEFAULTED = 5,
};

// Result codes of the drawing call, with the platform's values: 0 is success, every failure is
// negative.
using ThemeResult = std::int32_t;
inline constexpr ThemeResult kThemeOk = 0;
inline constexpr ThemeResult kThemeFailed = static_cast<ThemeResult>(0x80004005u);
inline constexpr ThemeResult kThemeBadHandle = static_cast<ThemeResult>(0x80070006u);
inline constexpr ThemeResult kThemeBadArgument = static_cast<ThemeResult>(0x80070057u);

// Switches the whole service on or off (on by default). Tests switch it off to stand for a
// desktop without visual styles.
void SetThemeServiceEnabled(bool on);
bool ThemeServiceEnabled();

// What a theme draws for: the palette, font and direction a control's window lends the theme.
// Taken as a value, so that a face can be drawn on a bare surface with no window at all.
struct ThemeTarget {
    QPalette palette;
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};
ThemeTarget ThemeTargetOf(const QWidget& window);

// Open theme data. Empty when no theme was opened; closing happens at the latest when the
// handle goes out of scope, so that opened data is closed on every path.
class ThemeData {
public:
    ThemeData() = default;
    ~ThemeData();
    ThemeData(ThemeData&& other) noexcept;
    ThemeData& operator=(ThemeData&& other) noexcept;
    ThemeData(const ThemeData&) = delete;
    ThemeData& operator=(const ThemeData&) = delete;

    explicit operator bool() const { return open_; }

private:
    friend ThemeData OpenThemeData(const ThemeTarget* target, std::u16string_view classList);
    friend ThemeResult DrawThemeBackground(const ThemeData& theme, Surface& surface, int partId, int stateId,
                                           const Rect& rect, const Rect& clip);
    friend void CloseThemeData(ThemeData& theme);

    bool open_ = false;
    std::optional<ThemeTarget> target_;
    QPointer<QStyle> style_;
};

// Opens the theme data of `classList` (class names separated by semicolons, compared without
// regard to case) for `target`; null draws with the application's palette and font. Comes back empty where no
// visual theme is in force (the service is off, or the application runs Qt's classic "windows" style) and for
// any class list without "Button" in it. Never throws.
ThemeData OpenThemeData(const ThemeTarget* target, std::u16string_view classList);

// Draws part `partId` in state `stateId` over `rect` of the surface, clipped to `clip` and to the
// surface. Only the push button (BP_PUSHBUTTON) is drawn, in PBS_NORMAL to PBS_DEFAULTED or in
// state 0, which looks as PBS_NORMAL; any other part id or state, or an empty or closed handle, gives
// a failure code and leaves the surface as it was. Never throws.
ThemeResult DrawThemeBackground(const ThemeData& theme, Surface& surface, int partId, int stateId,
                                const Rect& rect, const Rect& clip);

// Closes the theme data; closing an empty handle does nothing.
void CloseThemeData(ThemeData& theme);

// How many theme handles are open right now; a paint that opened one must have closed it.
int OpenThemeDataCount();

}  // namespace vl
