#include "syscolors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPalette>
#include <optional>

namespace vl {
namespace {

constexpr SysColorTable kClassicTable = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 desktop
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 app workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 3-D highlight
    0x404040,  // 21 3-D dark shadow
    0xDDE3E6,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0xB5B5B5,  // 25 (unused index)
    0x800000,  // 26 hot-tracked item
    0xF0CAA6,  // 27 active caption gradient
    0xC0C0C0,  // 28 inactive caption gradient
    0x6A240A,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};

std::optional<SysColorTable> g_pinned;
std::optional<SysColorTable> g_fromPalette;

Color FromQColor(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

SysColorTable TableFromPalette(const QPalette& p) {
    SysColorTable t = kClassicTable;
    using R = QPalette::ColorRole;
    t[COLOR_WINDOW] = FromQColor(p.color(QPalette::Active, R::Base));
    t[COLOR_HIGHLIGHT] = FromQColor(p.color(QPalette::Active, R::Highlight));
    t[14] = FromQColor(p.color(QPalette::Active, R::HighlightedText));
    t[COLOR_BTNFACE] = FromQColor(p.color(QPalette::Active, R::Button));
    t[4] = t[30] = t[0] = t[10] = t[11] = t[COLOR_BTNFACE];
    t[COLOR_BTNSHADOW] = FromQColor(p.color(QPalette::Active, R::Dark));
    t[COLOR_GRAYTEXT] = FromQColor(p.color(QPalette::Disabled, R::Text));
    t[COLOR_BTNTEXT] = FromQColor(p.color(QPalette::Active, R::ButtonText));
    t[7] = t[8] = FromQColor(p.color(QPalette::Active, R::WindowText));
    t[COLOR_3DHILIGHT] = FromQColor(p.color(QPalette::Active, R::Light));
    t[COLOR_3DDKSHADOW] = FromQColor(p.color(QPalette::Active, R::Shadow));
    t[COLOR_3DLIGHT] = FromQColor(p.color(QPalette::Active, R::Midlight));
    t[COLOR_INFOTEXT] = FromQColor(p.color(QPalette::Active, R::ToolTipText));
    t[COLOR_INFOBK] = FromQColor(p.color(QPalette::Active, R::ToolTipBase));
    t[26] = FromQColor(p.color(QPalette::Active, R::Link));
    t[29] = t[COLOR_HIGHLIGHT];
    return t;
}

// Drops the cached palette table whenever the application palette changes, so that a theme
// switch reaches every control at its next paint. Qt tells the widgets before it tells the
// application object, so the first notice any of them gets drops it: a control that repaints
// on that notice must already see the new colours.
class PaletteWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::ApplicationPaletteChange) g_fromPalette.reset();
        return false;
    }
};

const SysColorTable& CurrentTable() {
    if (g_pinned) return *g_pinned;
    if (!g_fromPalette) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kClassicTable;
        static PaletteWatcher* watcher = [] {
            auto* w = new PaletteWatcher;
            w->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        (void)watcher;
        g_fromPalette = TableFromPalette(QGuiApplication::palette());
    }
    return *g_fromPalette;
}

}  // namespace

SysColorTable ReferenceSysColors() {
    return kClassicTable;
}

Color SysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return kInvalidColor;
    return CurrentTable()[static_cast<std::size_t>(index)];
}

void PinSysColors(const SysColorTable& table) {
    g_pinned = table;
}

void PinSysColor(int index, Color value) {
    if (index < 0 || index >= kSysColorCount) return;
    if (!g_pinned) g_pinned = kClassicTable;
    (*g_pinned)[static_cast<std::size_t>(index)] = value & 0x00FFFFFFu;
}

void UnpinSysColors() {
    g_pinned.reset();
}

void InvalidateSysColors() {
    g_fromPalette.reset();
}

bool TranslateColor(Color ref, Color* out) {
    Color result = kInvalidColor;
    if ((ref & 0xFF000000u) == 0) {
        result = ref;
    } else if ((ref & 0xFF000000u) == kSysColorFlag) {
        result = SysColor(static_cast<int>(ref & 0x00FFFFFFu));
    }
    if (out) *out = result;
    return result != kInvalidColor;
}

Color TranslateColorOrInvalid(Color ref) {
    Color c;
    return TranslateColor(ref, &c) ? c : kInvalidColor;
}

Color TranslateIfSysColorRef(Color c) {
    return IsSysColorRef(c) ? TranslateColorOrInvalid(c) : c;
}

}  // namespace vl
