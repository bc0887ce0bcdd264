#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

class QFont;
class QPainter;

namespace vl {

// A caption's glyphs placed as QPainter::drawText(rect, flags, text) places them, kept so that
// a control repainted many times a second lays its caption out once. Laying text out (breaking
// lines, shaping) is the dearest step of a button's paint; drawing the glyphs is cheap.
struct TextRuns {
    // Each line's runs with the offset of the line's drawing origin from the box's top left.
    std::vector<std::pair<QPointF, QGlyphRun>> runs;
    // The height of the box the text covers, as drawText reports it.
    int boundsHeight = 0;
    // Device pixels drawText fills with the pen's colour over the glyphs (a mnemonic's
    // underline), from the box's top left.
    QList<QPoint> inked;
};

// A caption as drawText shows it and a screen reader says it: an ampersand marks the next
// character (drawn underlined) and is not shown itself; two stand for one.
QString WithoutMnemonics(const QString& text);

// Lays `text` out in a box of `size` at the origin, with the font the painter holds (for its
// device), following drawText's rules for the flags: word wrap, alignment, mnemonics.
TextRuns LayOutText(const QPainter& painter, QSize size, int flags, const QString& text);

// Draws the glyphs of what LayOutText laid out, in the box whose top left is `at`; the inked
// pixels are the caller's to fill.
void DrawTextRuns(QPainter& painter, QPoint at, const TextRuns& runs);

// The runs of a caption that draw exactly as drawText does, or null where they may not: each
// text, font, flags and box is checked once, drawn both ways, and drawText is kept wherever the
// two differ by more than the pixels drawText inks over the glyphs. `ratio` is the device's
// pixels to a logical one.
const TextRuns* CheckedTextRuns(QPainter& painter, qreal ratio, const QRect& box, int flags,
                                const QString& text);

}  // namespace vl
