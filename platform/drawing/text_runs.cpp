#include "text_runs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace vl {

QString WithoutMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out.append(text[i]);
    }
    return out;
}

TextRuns LayOutText(const QPainter& painter, QSize size, int flags, const QString& text) {
    const QFont font = painter.font();
    // The underline is not laid out: drawText shapes the text whole and draws the line over it,
    // and the line's pixels are taken from drawText itself when the runs are checked.
    QString shown = WithoutMnemonics(text);
    // A line break ends a line, unless the text is one line; a carriage return is a blank.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\n'),
                  flags & Qt::TextSingleLine ? QChar(QLatin1Char(' ')) : QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    const bool wrap = flags & Qt::TextWordWrap;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTextDirection(painter.layoutDirection());
    if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    const qreal lineWidth = wrap ? qMax<qreal>(0, size.width()) : 0x01000000;
    const qreal leading = metrics.leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        // Lines stand on whole pixels.
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();

    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = size.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (size.height() - height) / 2;
    qreal xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = size.width() - width;
    else if (flags & Qt::AlignHCenter)
        xoff = (size.width() - width) / 2;

    TextRuns out;
    out.boundsHeight = QRectF(xoff, yoff, width, height).toAlignedRect().height();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal x = 0;
        if (flags & Qt::AlignRight)
            x = size.width() - advance;
        else if (flags & Qt::AlignHCenter)
            x = (size.width() - advance) / 2;
        for (const QGlyphRun& run : line.glyphRuns()) out.runs.emplace_back(QPointF(x, yoff), run);
    }
    return out;
}

void DrawTextRuns(QPainter& painter, QPoint at, const TextRuns& runs) {
    for (const auto& [offset, run] : runs.runs) painter.drawGlyphRun(QPointF(at) + offset, run);
}

namespace {

struct Key {
    QString text;
    QFont font;
    qreal ratio;
    int flags;
    QRect box;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, k.flags, k.box.x(), k.box.y(), k.box.width(), k.box.height(),
                      k.ratio);
}

struct Entry {
    bool exact = false;
    TextRuns runs;
};

}  // namespace

const TextRuns* CheckedTextRuns(QPainter& painter, qreal ratio, const QRect& box, int flags,
                                const QString& text) {
    // Captions are few and repainted often; a program that shows many different texts just
    // starts the table again.
    thread_local QHash<Key, Entry> known;
    Key key{text, painter.font(), ratio, flags, box};
    if (const auto it = known.constFind(key); it != known.cend()) return it->exact ? &it->runs : nullptr;
    if (known.size() >= 512) known.clear();

    Entry entry;
    entry.runs = LayOutText(painter, box.size(), flags, text);
    // Both ways, drawn where the box is, on a ground of a colour far from the pen's, so that every
    // pixel either way touches shows; the runs are kept only where the two agree to the last
    // pixel. (The glyphs blend the same way on any ground: only where they fall can differ.)
    const QRgb ink = painter.pen().color().rgb();
    QImage viaText(box.size() * ratio, QImage::Format_RGB32);
    viaText.setDevicePixelRatio(ratio);
    viaText.fill(QColor::fromRgb(ink ^ 0x00FFFFFFu));
    QImage viaRuns = viaText;
    viaRuns.detach();
    QRect bounds;
    for (QImage* image : {&viaText, &viaRuns}) {
        QPainter p(image);
        p.translate(-box.topLeft());
        p.setFont(painter.font());
        p.setPen(painter.pen());
        p.setBackgroundMode(Qt::TransparentMode);
        p.setClipRect(box);
        if (image == &viaText)
            p.drawText(box, flags, text, &bounds);
        else
            DrawTextRuns(p, box.topLeft(), entry.runs);
    }
    // Where the two differ, drawText has drawn a line (a mnemonic's underline) in the pen's
    // colour over the glyphs: those pixels are kept with the runs. Anything else that differs
    // (a glyph placed apart) leaves the caption to drawText.
    entry.exact = bounds.height() == entry.runs.boundsHeight && painter.pen().color().alpha() == 255;
    for (int y = 0; entry.exact && y < viaText.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(viaText.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(viaRuns.constScanLine(y));
        for (int x = 0; x < viaText.width(); ++x) {
            if (a[x] == b[x]) continue;
            if (a[x] != ink) {
                entry.exact = false;
                break;
            }
            entry.runs.inked.append(QPoint(x, y));
        }
    }
    const auto it = known.insert(key, std::move(entry));
    return it->exact ? &it->runs : nullptr;
}

}  // namespace vl
