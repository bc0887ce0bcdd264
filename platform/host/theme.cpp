#include "theme.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStringView>
#include <QStyleOptionButton>
#include <algorithm>
#include <utility>

namespace vl {
namespace {

bool g_serviceEnabled = true;
int g_openCount = 0;

constexpr QStringView kButtonClass = u"Button";
constexpr QStringView kClassicStyle = u"windows";

// Qt's classic "windows" style stands for a desktop with visual styles turned off. A proxy
// style draws with whatever it wraps, so the style underneath every proxy counts as well.
bool IsClassicStyle(QStyle* style) {
    while (style) {
        if (style->name().compare(kClassicStyle, Qt::CaseInsensitive) == 0) return true;
        auto* proxy = qobject_cast<QProxyStyle*>(style);
        style = proxy ? proxy->baseStyle() : nullptr;
    }
    return false;
}

bool ListsButtonClass(std::u16string_view classList) {
    const QStringView list(classList.data(), static_cast<qsizetype>(classList.size()));
    for (QStringView name : list.split(u';')) {
        if (name.trimmed().compare(kButtonClass, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The push button in one theme state, as a Qt style expects it. The state comes from the theme
// state alone: the window only lends its palette, font and direction, because what Qt knows
// about focus and hovering of the control's window is not the button's state.
QStyleOptionButton PushButtonOption(const std::optional<ThemeTarget>& target, int stateId,
                                    const QRect& rect) {
    QStyleOptionButton option;
    if (target) {
        option.palette = target->palette;
        option.fontMetrics = QFontMetrics(target->font);
        option.direction = target->direction;
    } else {
        option.palette = QApplication::palette();
        option.direction = QApplication::layoutDirection();
    }
    // No style animation may carry a look from one paint into the next.
    option.styleObject = nullptr;
    option.rect = rect;
    option.features = QStyleOptionButton::None;

    // A theme has no look for an inactive window, so every state is drawn as in the active one.
    QStyle::State state = QStyle::State_Active;
    switch (stateId) {
        // State 0 asks for the push button's common look, which a theme draws as the normal one; a newly
        // placed button paints in it before its first event.
        case 0:
        case PBS_NORMAL:
            state |= QStyle::State_Enabled | QStyle::State_Raised;
            break;
        case PBS_HOT:
            state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
            break;
        case PBS_PRESSED:
            // Held down and switched on are one theme state; styles tell them apart by either flag.
            state |= QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On;
            break;
        case PBS_DISABLED:
            state |= QStyle::State_Raised;
            break;
        case PBS_DEFAULTED:
            // The default-button look, with the keyboard-focus ring where the style draws one.
            state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_HasFocus |
                     QStyle::State_KeyboardFocusChange;
            option.features |= QStyleOptionButton::DefaultButton;
            break;
        default:
            break;
    }
    option.state = state;
    option.palette.setCurrentColorGroup((state & QStyle::State_Enabled) ? QPalette::Active
                                                                        : QPalette::Disabled);
    return option;
}

// Qt's own Fusion look, what a desktop without a theme of its own gets, draws a push button
// under the pointer exactly as one at rest; a lighter face shows the hot state. Fusion keeps
// its drawn bevels keyed by the palette's identity, so a palette lightened afresh on every
// paint would miss that store each time (and crowd it): the lighter palette is made once for
// as long as the palette it comes from stays the same.
QPalette HotFusionPalette(const QPalette& from) {
    thread_local QPalette source;
    thread_local QPalette hot;
    thread_local bool made = false;
    if (!made || (from.cacheKey() != source.cacheKey() && !(from == source))) {
        source = from;
        hot = from;
        const QColor face = from.color(QPalette::Button);
        hot.setColor(QPalette::Button, face.lightness() > 200 ? face.lighter(104) : face.lighter(115));
        made = true;
    }
    QPalette out = hot;
    out.setCurrentColorGroup(from.currentColorGroup());
    return out;
}

}  // namespace

void SetThemeServiceEnabled(bool on) {
    g_serviceEnabled = on;
}

bool ThemeServiceEnabled() {
    return g_serviceEnabled;
}

ThemeData::~ThemeData() {
    CloseThemeData(*this);
}

ThemeData::ThemeData(ThemeData&& other) noexcept
    : open_(std::exchange(other.open_, false)),
      target_(std::move(other.target_)),
      style_(std::move(other.style_)) {}

ThemeData& ThemeData::operator=(ThemeData&& other) noexcept {
    if (this != &other) {
        CloseThemeData(*this);
        open_ = std::exchange(other.open_, false);
        target_ = std::move(other.target_);
        style_ = std::move(other.style_);
    }
    return *this;
}

ThemeTarget ThemeTargetOf(const QWidget& window) {
    return {window.palette(), window.font(), window.layoutDirection()};
}

ThemeData OpenThemeData(const ThemeTarget* target, std::u16string_view classList) {
    ThemeData theme;
    try {
        if (!g_serviceEnabled || !qApp) return theme;
        QStyle* style = QApplication::style();
        if (!style || IsClassicStyle(style)) return theme;
        if (!ListsButtonClass(classList)) return theme;
        if (target) theme.target_ = *target;
        theme.style_ = style;
        theme.open_ = true;
        ++g_openCount;
    } catch (...) {
        // Whatever went wrong, the caller only learns that no theme is available.
        theme = ThemeData();
    }
    return theme;
}

ThemeResult DrawThemeBackground(const ThemeData& theme, Surface& surface, int partId, int stateId,
                                const Rect& rect, const Rect& clip) {
    if (!theme.open_ || !theme.style_) return kThemeBadHandle;
    if (partId != BP_PUSHBUTTON || stateId < 0 || stateId > PBS_DEFAULTED) return kThemeBadArgument;
    try {
        // The painter works in logical pixels on the device image, so the bevel comes out at the
        // screen's full resolution.
        QImage& image = surface.image();
        const Rect visible{std::max(clip.left, 0), std::max(clip.top, 0),
                           std::min(clip.right, surface.width()), std::min(clip.bottom, surface.height())};
        // Nothing of the bevel would show: there is nothing to draw, which is not a failure.
        if (visible.isEmpty() || rect.isEmpty()) return kThemeOk;

        QStyleOptionButton option =
            PushButtonOption(theme.target_, stateId, QRect(rect.left, rect.top, rect.width(), rect.height()));
        if (stateId == PBS_HOT &&
            theme.style_->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
            option.palette = HotFusionPalette(option.palette);
        }
        QPainter painter;
        if (!painter.begin(&image)) return kThemeFailed;
        painter.setClipRect(QRect(visible.left, visible.top, visible.width(), visible.height()));
        theme.style_->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
        painter.end();
        return kThemeOk;
    } catch (...) {
        return kThemeFailed;
    }
}

void CloseThemeData(ThemeData& theme) {
    if (!theme.open_) return;
    theme.open_ = false;
    theme.target_.reset();
    theme.style_.clear();
    --g_openCount;
}

int OpenThemeDataCount() {
    return g_openCount;
}

}  // namespace vl
