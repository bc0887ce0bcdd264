#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

#include "entry_list_model.h"

namespace vl {

// Finds entries of a list by a piece of their text, ignoring case and accents. A plain scan with
// QString::contains takes about a tenth of a second over a million entries, too slow for a
// keystroke, so the finder keeps every entry case-folded in one block of bytes that the C
// library searches at memory speed. The block is built at the first search after a change.
class EntryFinder : public QObject {
    Q_OBJECT

public:
    explicit EntryFinder(const EntryListModel& model, QObject* parent = nullptr);

    // The first row from `start` on, wrapping round to the top, whose entry contains `text`;
    // -1 when none does. An empty text finds nothing.
    int findFrom(const QString& text, int start);
    // The same going backwards: the nearest row before `start`, wrapping round to the bottom.
    int findBefore(const QString& text, int start);
    // Every row whose entry contains `text`, in order; every row for an empty text.
    std::vector<int> findAll(const QString& text);

    // Builds the block now if a change left it stale, so that the next search is quick.
    void prepare();

private:
    void rebuild();
    int rowAt(qsizetype offset) const;
    qsizetype offsetOf(int row) const { return offsets_[row]; }

    const EntryListModel& model_;
    bool stale_ = true;
    QByteArray folded_;               // every entry folded, each followed by kSeparator
    std::vector<qsizetype> offsets_;  // where each row starts in folded_, and one past the end
};

// The bytes the finder compares: the text case-folded and without its accents (ø as o, ß as ss),
// each UTF-16 unit written as UTF-8 would write it, so that one text lies inside another exactly
// when its bytes do.
QByteArray FoldForFind(QStringView text);

}  // namespace vl
