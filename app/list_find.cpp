#include "list_find.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vl {
namespace {

// Never a byte of UTF-8, so no search can run from one entry into the next.
constexpr char kSeparator = '\xff';

void AppendUnit(QByteArray& out, char16_t u) {
    if (u < 0x80) {
        out.append(static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
        return;
    }
    const char16_t f = QChar(u).toCaseFolded().unicode();
    if (f < 0x80) {
        out.append(static_cast<char>(f));
    } else if (f < 0x800) {
        out.append(static_cast<char>(0xC0 | (f >> 6)));
        out.append(static_cast<char>(0x80 | (f & 0x3F)));
    } else {
        out.append(static_cast<char>(0xE0 | (f >> 12)));
        out.append(static_cast<char>(0x80 | ((f >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (f & 0x3F)));
    }
}

// Letters that carry their difference in their shape rather than in an accent Unicode takes
// apart, as a player typing on a plain keyboard writes them.
const char* PlainLetters(char16_t u) {
    switch (u) {
        case u'ø':
        case u'Ø':
            return "o";
        case u'æ':
        case u'Æ':
            return "ae";
        case u'œ':
        case u'Œ':
            return "oe";
        case u'ß':
            return "ss";
        case u'ł':
        case u'Ł':
            return "l";
        case u'đ':
        case u'Đ':
        case u'ð':
        case u'Ð':
            return "d";
        case u'þ':
        case u'Þ':
            return "th";
        case u'ı':
            return "i";
        default:
            return nullptr;
    }
}

void AppendFolded(QByteArray& out, QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            AppendUnit(out, u);
        } else if (const char* plain = PlainLetters(u)) {
            out.append(plain);
        } else if (c.decompositionTag() == QChar::Canonical) {
            // Accents go: "Björn" is found by "bjorn".
            for (QChar part : c.decomposition()) {
                if (part.category() != QChar::Mark_NonSpacing) AppendUnit(out, part.unicode());
            }
        } else if (c.category() != QChar::Mark_NonSpacing) {
            AppendUnit(out, u);
        }
    }
}

}  // namespace

QByteArray FoldForFind(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    AppendFolded(out, text);
    return out;
}

EntryFinder::EntryFinder(const EntryListModel& model, QObject* parent) : QObject(parent), model_(model) {
    OnEveryChange(model_, this, [this] { stale_ = true; });
}

void EntryFinder::prepare() {
    if (stale_) rebuild();
}

void EntryFinder::rebuild() {
    const EntryList& entries = model_.entries();
    folded_.clear();
    const qsizetype total = entries.textLength() + entries.size();
    folded_.reserve(total + total / 8);
    offsets_.resize(entries.size() + 1);
    qsizetype i = 0;
    entries.forEach([&](QStringView entry) {
        offsets_[i++] = folded_.size();
        AppendFolded(folded_, entry);
        folded_.append(kSeparator);
    });
    offsets_[entries.size()] = folded_.size();
    stale_ = false;
}

int EntryFinder::rowAt(qsizetype offset) const {
    const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
    return static_cast<int>(it - offsets_.begin()) - 1;
}

int EntryFinder::findFrom(const QString& text, int start) {
    if (text.isEmpty()) return -1;
    prepare();
    const int rows = static_cast<int>(offsets_.size()) - 1;
    if (rows == 0) return -1;
    if (start < 0 || start >= rows) start = 0;
    const QByteArray needle = FoldForFind(text);
    const char* base = folded_.constData();
    auto search = [&](qsizetype from, qsizetype to) -> int {
        const void* hit = memmem(base + from, to - from, needle.constData(), needle.size());
        return hit ? rowAt(static_cast<const char*>(hit) - base) : -1;
    };
    const int below = search(offsetOf(start), folded_.size());
    return below >= 0 ? below : search(0, offsetOf(start));
}

std::vector<int> EntryFinder::findAll(const QString& text) {
    std::vector<int> rows;
    prepare();
    const int count = static_cast<int>(offsets_.size()) - 1;
    if (text.isEmpty()) {
        rows.resize(size_t(count));
        for (int i = 0; i < count; ++i) rows[size_t(i)] = i;
        return rows;
    }
    const QByteArray needle = FoldForFind(text);
    const char* base = folded_.constData();
    const qsizetype to = folded_.size();
    // The hits come in order, so the row of each is found by walking on from the last one
    // rather than by a search of all the rows: a letter that every entry holds costs one pass.
    int row = 0;
    while (row < count) {
        const qsizetype from = offsetOf(row);
        const void* hit = memmem(base + from, to - from, needle.constData(), needle.size());
        if (!hit) break;
        const qsizetype at = static_cast<const char*>(hit) - base;
        while (offsetOf(row + 1) <= at) ++row;
        rows.push_back(row);
        ++row;
    }
    return rows;
}

int EntryFinder::findBefore(const QString& text, int start) {
    if (text.isEmpty()) return -1;
    prepare();
    const int rows = static_cast<int>(offsets_.size()) - 1;
    if (rows == 0) return -1;
    if (start < 0 || start > rows) start = rows;
    const QByteArray needle = FoldForFind(text);
    const char* base = folded_.constData();
    // memmem has no backward twin: blocks of rows are searched from the nearest one outwards,
    // each forwards to its last match, so a step back is quick where the match is close.
    auto lastIn = [&](int lo, int hi) {
        int last = -1;
        qsizetype from = offsetOf(lo);
        const qsizetype to = offsetOf(hi);
        while (from < to) {
            const void* hit = memmem(base + from, to - from, needle.constData(), needle.size());
            if (!hit) break;
            last = rowAt(static_cast<const char*>(hit) - base);
            from = offsetOf(last + 1);
        }
        return last;
    };
    constexpr int kBlock = 4096;
    for (int hi = start; hi > 0;) {
        const int lo = std::max(0, hi - kBlock);
        if (const int row = lastIn(lo, hi); row >= 0) return row;
        hi = lo;
    }
    for (int hi = rows; hi > start;) {
        const int lo = std::max(start, hi - kBlock);
        if (const int row = lastIn(lo, hi); row >= 0) return row;
        hi = lo;
    }
    return -1;
}

}  // namespace vl
