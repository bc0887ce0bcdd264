/*
 * Renders a catalogue of buttons and progress bars, saving each picture as its own PNG and keeping
 * it in memory for one labelled overview image. The section builders create a fresh control per
 * picture through the same functions the single-control commands use, and collect the results as
 * rows of cells under column headings. The overview is then laid out from those sections in two
 * passes, one measuring and one drawing. System colours must be in place before the first control
 * is created.
 */
#include "sheet.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "controls/button/styles/style_table.h"
#include "errors.h"
#include "image_files.h"
#include "render.h"

namespace vl::gallery {
namespace {

constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;
constexpr int kBarWidth = 120;
constexpr int kBarHeight = 20;
constexpr int kVerticalBarWidth = 20;
constexpr int kVerticalBarHeight = 80;
constexpr std::array kBarValues = {0, 25, 50, 75, 100};

struct StateName {
    int state;
    const char* name;
};
// The order here fixes the column order, both for the headings and for the cells; the names also
// go into the file names.
constexpr std::array<StateName, 4> kStates = {{
    {1, "normal"},
    {2, "hot"},
    {3, "pressed"},
    {4, "disabled"},
}};

// One labelled row of the overview and its pictures, left to right under the section's
// column headings.
struct Row {
    QString label;
    // May hold fewer entries than the section has headings, which leaves the columns on the right
    // blank, but never more, since the layout indexes its column widths by cell.
    std::vector<QImage> cells;
};

struct Section {
    QString title;
    std::vector<QString> headings;
    std::vector<Row> rows;
};

struct ButtonVariant {
    int style;
    QString suffix;  // in file names and labels
    bool customColors = false;
    bool noTheme = false;
};

// Gives 13 variants: styles 0 to 10 once each, plus a custom-colour row right after style 5 and a
// themeless row right after style 6.
std::vector<ButtonVariant> ButtonVariants() {
    std::vector<ButtonVariant> variants;
    for (int style = 0; style <= 10; ++style) {
        variants.push_back({style, QString()});
        if (style == 5) variants.push_back({5, QStringLiteral("custom"), true});
        // A new button falls back to style 0 where no theme draws style 6.
        if (style == 6) variants.push_back({6, QStringLiteral("notheme"), false, true});
    }
    return variants;
}

// Hands the picture back so that the caller can file it on disk and keep it for the overview in
// one expression.
QImage Save(const QImage& image, const QDir& dir, const QString& name) {
    WriteImage(image, dir.filePath(name + QStringLiteral(".png")));
    return image;
}

Section ButtonSection(const QDir& dir) {
    Section section{QStringLiteral("Push button, styles 0 to 10"), {}, {}};
    // Produces eight headings, the four states without focus and then the same four with it. The
    // cell loops below must nest the same way for pictures to stand under their headings.
    for (bool focus : {false, true}) {
        for (const StateName& s : kStates) {
            section.headings.push_back(QString::fromLatin1(s.name) +
                                       (focus ? QStringLiteral(" + focus") : QString()));
        }
    }
    for (const ButtonVariant& v : ButtonVariants()) {
        // The style is padded to two digits so that names sort in style order: style 5 with custom
        // colours, hot and focused, ends up as button-style05-custom-hot-focus.png.
        const QString base = QStringLiteral("button-style%1").arg(v.style, 2, 10, QLatin1Char('0')) +
                             (v.suffix.isEmpty() ? QString() : QLatin1Char('-') + v.suffix);
        Row row{QStringLiteral("style %1").arg(v.style) +
                    (v.suffix.isEmpty() ? QString() : QLatin1Char(' ') + v.suffix),
                {}};
        for (bool focus : {false, true}) {
            // The unfocused pass comes first, so a style that draws no focus stops with four cells
            // that still line up with the first four headings.
            if (focus && !ButtonStyleOf(v.style).drawsFocus) break;
            for (const StateName& s : kStates) {
                ButtonJob job;
                job.style = v.style;
                job.state = s.state;
                job.width = kButtonWidth;
                job.height = kButtonHeight;
                job.focus = focus;
                job.caption = QStringLiteral("Kestrune");
                job.customColors = v.customColors;
                job.showFocus = v.customColors;
                job.noTheme = v.noTheme;
                // A new button for each picture keeps one state from leaking into the next.
                // MakeButton also sets the theme service on every call, so the themeless row does
                // not affect style 7 after it.
                const auto b = MakeButton(job, nullptr);
                const QString name = base + QLatin1Char('-') + QString::fromLatin1(s.name) +
                                     (focus ? QStringLiteral("-focus") : QString());
                row.cells.push_back(Save(b->surface().image(), dir, name));
            }
        }
        section.rows.push_back(std::move(row));
    }
    return section;
}

// A small two-colour tile so that the pattern fill of mode 8 has something to show.
PicturePtr PatternTile() {
    // A checkerboard of 4 x 4 pixel squares: (0, 0) gives 0 and is light, (4, 0) gives 1 and is
    // dark, (4, 4) gives 2 % 2 = 0 and is light again.
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(0x0A, 0x24, 0x6A) : qRgb(0xE0, 0xE8, 0xF8));
    }
    return std::make_shared<Picture>(tile);
}

Section ProgressSection(const QDir& dir, bool vertical) {
    Section section{vertical ? QStringLiteral("Progress bar, vertical (modes 0 to 2)")
                             : QStringLiteral("Progress bar, fill modes 0 to 9"),
                    {},
                    {}};
    for (int value : kBarValues) section.headings.push_back(QStringLiteral("%1 %").arg(value));
    const PicturePtr tile = PatternTile();
    // What a bar restored from a form without a stored hatch style gets; a bar that only exists
    // in code keeps 0, which is a plain horizontal hatch.
    const int placedBrushStyle =
        static_cast<int>(FindRow(ProgressBar::kProperties, "BrushStyle")->read.number);
    // The section titles above spell out these same ranges, so a change here needs one there.
    const int lastMode = vertical ? 2 : 9;
    for (int mode = 0; mode <= lastMode; ++mode) {
        Row row{QStringLiteral("mode %1").arg(mode), {}};
        for (int value : kBarValues) {
            ProgressJob job;
            job.mode = mode;
            job.value = value;
            job.width = vertical ? kVerticalBarWidth : kBarWidth;
            job.height = vertical ? kVerticalBarHeight : kBarHeight;
            job.showText = !vertical;
            job.brushStyle = placedBrushStyle;
            // Left unset for horizontal bars, so MakeProgressBar skips the setter and the bar
            // keeps the orientation it starts with.
            if (vertical) job.orientation = 1;
            const auto p = MakeProgressBar(job, mode == 8 ? tile : nullptr);
            // An empty second argument simply closes the gap: mode 8 at 50 gives
            // progress-mode8-value050, while vertical mode 2 at 25 gives
            // progress-mode2-vertical-value025.
            const QString name = QStringLiteral("progress-mode%1%2-value%3")
                                     .arg(mode)
                                     .arg(vertical ? QStringLiteral("-vertical") : QString())
                                     .arg(value, 3, 10, QLatin1Char('0'));
            row.cells.push_back(Save(p->surface().image(), dir, name));
        }
        section.rows.push_back(std::move(row));
    }
    return section;
}

// Lays the sections out one below the other: a title line, a heading line, then one line per
// row with its label on the left. Each column is as wide as its widest picture.
QImage Overview(const std::vector<Section>& sections) {
    constexpr int kMargin = 12;
    constexpr int kGap = 8;
    QFont labelFont;
    labelFont.setPixelSize(12);
    QFont titleFont = labelFont;
    titleFont.setBold(true);
    const QFontMetrics labelMetrics(labelFont);
    const QFontMetrics titleMetrics(titleFont);
    const int lineHeight = labelMetrics.height();

    // Measurements of one section, taken in the first pass and reused in the second; layouts[i]
    // belongs to sections[i].
    struct Layout {
        int labelWidth = 0;
        std::vector<int> columnWidths;
        std::vector<int> rowHeights;
    };
    std::vector<Layout> layouts;
    int width = 0;
    int height = kMargin;
    for (const Section& s : sections) {
        Layout l;
        l.columnWidths.assign(s.headings.size(), 0);
        for (std::size_t c = 0; c < s.headings.size(); ++c) {
            // Starting from the heading's width keeps a heading wider than its pictures from being
            // cut off.
            l.columnWidths[c] = labelMetrics.horizontalAdvance(s.headings[c]);
        }
        for (const Row& r : s.rows) {
            l.labelWidth = std::max(l.labelWidth, labelMetrics.horizontalAdvance(r.label));
            int rowHeight = lineHeight;
            for (std::size_t c = 0; c < r.cells.size(); ++c) {
                l.columnWidths[c] = std::max(l.columnWidths[c], r.cells[c].width());
                rowHeight = std::max(rowHeight, r.cells[c].height());
            }
            l.rowHeights.push_back(rowHeight);
        }
        // With a 40 pixel label and five columns of 120 this is 12 + 40 + 8 + 5 * (120 + 8) = 700,
        // and the right margin makes it 712. A long title can still widen the sheet.
        int sectionWidth = kMargin + l.labelWidth + kGap;
        for (int w : l.columnWidths) sectionWidth += w + kGap;
        width = std::max(
            {width, sectionWidth + kMargin, kMargin + titleMetrics.horizontalAdvance(s.title) + kMargin});
        // These sums must match the steps by which y advances in the drawing pass, or sections
        // would overlap or run off the sheet. The margin added after the last section serves as
        // the bottom margin.
        height += titleMetrics.height() + lineHeight + kGap;
        for (int h : l.rowHeights) height += h + kGap;
        height += kMargin;
        layouts.push_back(std::move(l));
    }

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    int y = kMargin;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const Layout& l = layouts[i];
        painter.setFont(titleFont);
        painter.drawText(QRect(kMargin, y, width - 2 * kMargin, titleMetrics.height()), Qt::AlignLeft,
                         s.title);
        y += titleMetrics.height();
        painter.setFont(labelFont);
        int x = kMargin + l.labelWidth + kGap;
        for (std::size_t c = 0; c < s.headings.size(); ++c) {
            painter.drawText(QRect(x, y, l.columnWidths[c], lineHeight), Qt::AlignLeft, s.headings[c]);
            x += l.columnWidths[c] + kGap;
        }
        y += lineHeight + kGap;
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            const Row& row = s.rows[r];
            painter.drawText(QRect(kMargin, y, l.labelWidth, l.rowHeights[r]),
                             Qt::AlignLeft | Qt::AlignVCenter, row.label);
            x = kMargin + l.labelWidth + kGap;
            // Steps by the column width rather than the picture's own, so narrower pictures stay
            // aligned with the heading above them.
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                painter.drawImage(x, y, row.cells[c]);
                x += l.columnWidths[c] + kGap;
            }
            y += l.rowHeights[r] + kGap;
        }
        y += kMargin;
    }
    // The painter is still in scope at the return, so it is ended by hand to release the image
    // first.
    painter.end();
    return sheet;
}

}  // namespace

void RunSheet(const QString& dir) {
    QDir out(dir);
    // Creates the directory itself along with any missing parents, and also succeeds when it
    // already exists.
    if (!out.mkpath(QStringLiteral(".")))
        throw RenderError("cannot create the directory " + dir.toStdString());
    // A default setup pins the reference colours without overrides, so the system colours do not
    // depend on the desktop's palette.
    SetUpSysColors({});
    std::vector<Section> sections;
    sections.push_back(ButtonSection(out));
    sections.push_back(ProgressSection(out, false));
    sections.push_back(ProgressSection(out, true));
    // Written last, from the pictures already collected; an error before this point leaves the
    // single files saved so far in the directory.
    WriteImage(Overview(sections), out.filePath(QStringLiteral("overview.png")));
}

}  // namespace vl::gallery
