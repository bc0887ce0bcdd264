/*
 * Puts the caption and icon of a button on a surface that already holds its face. Both routines
 * work from the look and the surface alone and keep nothing between calls. The caption has to come
 * first, because the shadow pass for a lifted icon reads back the pixels already drawn.
 */
#include "label.h"

#include <algorithm>

#include "primitives.h"
#include "style_table.h"
#include "syscolors.h"

namespace vl {
namespace {

constexpr Color kLiftedIconShadow = Rgb(128, 128, 128);

}  // namespace

void DrawCaption(const ButtonLook& look, Surface& surface) {
    Color colour;
    if (look.state == button_state::kDisabled) {
        colour = TranslateColorOrInvalid(SysColorRef(COLOR_GRAYTEXT));
    } else if (look.useCustomColors) {
        // Only state 1 takes the plain font colour; hot, pressed and a new button's state 0 all
        // take the highlight one.
        colour = TranslateColorOrInvalid(look.state == button_state::kNormal ? look.fontColor
                                                                             : look.fontHighlightColor);
    } else {
        colour = TranslateColorOrInvalid(SysColorRef(COLOR_BTNTEXT));
    }

    // Text colour and background mode belong to the surface and outlive this call, so both are put
    // back afterwards.
    const Color savedColour = surface.textColor();
    const int savedMode = surface.bkMode();
    surface.setTextColor(colour);
    surface.setBkMode(bk_mode::kTransparent);
    surface.drawText(look.caption, look.textRect, look.textFormat);
    surface.setBkMode(savedMode);
    surface.setTextColor(savedColour);
}

void DrawIcon(const ButtonLook& look, Surface& surface, int iconMargin) {
    if (!look.icon || look.icon->handle() == 0) return;

    const int size = look.iconSize;
    const int m = iconMargin;
    const double w = look.scaleWidth;
    const double h = look.scaleHeight;
    int x = 0;
    int y = 0;
    switch (look.iconAlign) {
        case 0:
            x = RoundHalfEven((w - size) / 2);
            y = RoundHalfEven((h - size) / 2);
            break;
        case 1:
            x = m;
            y = RoundHalfEven((h - size) / 2);
            break;
        case 2:
            // With w = 100, size = 16 and m = 4 the icon starts at x = 80 and ends 4 pixels short
            // of the edge.
            x = RoundHalfEven(w - size - m);
            y = RoundHalfEven((h - size) / 2);
            break;
        case 3:
            x = RoundHalfEven((w - size) / 2);
            y = m;
            break;
        case 4:
            x = RoundHalfEven((w - size) / 2);
            y = RoundHalfEven(h - size - m);
            break;
        default:
            // An unknown alignment leaves the icon at (0, 0), without the margin.
            break;
    }

    if (look.state == button_state::kPressed) {
        ++x;
        ++y;
    } else if (look.state == button_state::kHot && ButtonStyleOf(look.style).hotIconLifts) {
        // The grey shadow stays where the icon rests and the icon itself moves up and left. Every
        // pixel of the (size + 1)-square that differs from the face colour at (1, 1) turns grey,
        // caption included. Only what lies on the surface is visited; off the surface nothing
        // could change anyway.
        surface.paintPicture(*look.icon, x, y, size, size);
        // The sum is formed in 64 bits so that a huge icon size cannot overflow.
        const qint64 lastRow = std::min<qint64>(qint64{y} + size, surface.height() - 1);
        const qint64 lastCol = std::min<qint64>(qint64{x} + size, surface.width() - 1);
        for (qint64 j = std::max(y, 0); j <= lastRow; ++j) {
            for (qint64 i = std::max(x, 0); i <= lastCol; ++i) {
                const int pi = static_cast<int>(i);
                const int pj = static_cast<int>(j);
                // Pixel (1, 1) always equals itself, so the loop never greys its own reference.
                if (surface.pixel(pi, pj) != surface.pixel(1, 1)) surface.setPixel(pi, pj, kLiftedIconShadow);
            }
        }
        x -= 2;
        y -= 2;
    }

    surface.paintPicture(*look.icon, x, y, size, size);
}

}  // namespace vl
