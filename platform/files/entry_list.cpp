#include "entry_list.h"

#include <QHash>
#include <algorithm>
#include <cstring>

#include "codepage.h"

namespace vl {

EntryList::EntryList(const QStringList& entries) {
    spans_.reserve(size_t(entries.size()));
    added_.reserve(size_t(entries.size()));
    for (const QString& e : entries) spans_.push_back(store(e));
}

EntryList::Span EntryList::store(const QString& entry) {
    added_.push_back(entry);
    Span s;
    s.start = qint64(added_.size()) - 1;
    return s;
}

EntryList EntryList::FromSpans(QByteArray bytes, std::vector<Span> spans, Decoder decode) {
    EntryList list;
    list.decode_ = decode;
    list.spans_ = std::move(spans);
    if (!list.spans_.empty()) list.block_ = std::make_shared<const QByteArray>(std::move(bytes));
    return list;
}

QString EntryList::decode(const Span& s) const {
    const QByteArrayView bytes(block_->constData() + s.start, s.length);
    return decode_ ? decode_(bytes) : DecodeAnsi(bytes);
}

qsizetype CutPoint(QStringView text, qsizetype length) {
    if (text.size() <= length) return text.size();
    return length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length;
}

QString ShownEntry(const QString& entry) {
    if (entry.size() <= kShownEntryLength) return entry;
    return entry.left(CutPoint(entry, kShownEntryLength)) + QStringLiteral(" \u2026");
}

QString EntryList::shown(qsizetype i) const {
    const Span& s = spans_[size_t(i)];
    if (!s.inBlock()) return ShownEntry(added_[size_t(s.start)]);
    if (s.length <= kShownEntryLength) return decode(s);
    // A byte gives at most one character, so the first bytes are enough to fill what is shown.
    QString head = decode({s.start, qint32(kShownEntryLength)});
    head.truncate(CutPoint(head, kShownEntryLength));
    return head + QStringLiteral(" \u2026");
}

QString EntryList::at(qsizetype i) const {
    const Span& s = spans_[size_t(i)];
    return s.inBlock() ? decode(s) : added_[size_t(s.start)];
}

qsizetype EntryList::textLength() const {
    qsizetype n = 0;
    for (const Span& s : spans_) n += s.inBlock() ? s.length : added_[size_t(s.start)].size();
    return n;
}

QStringList EntryList::toStringList() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) out.append(at(i));
    return out;
}

void EntryList::insert(qsizetype i, const QString& entry) {
    const Span s = store(entry);
    spans_.insert(spans_.begin() + i, s);
}

void EntryList::replace(qsizetype i, const QString& entry) {
    Span& s = spans_[size_t(i)];
    if (!s.inBlock()) {
        added_[size_t(s.start)] = entry;  // no other entry points there
        return;
    }
    s = store(entry);
}

void EntryList::remove(qsizetype i, qsizetype n) {
    // A removed added entry's string stays until the list is rebuilt; an undo puts it back as
    // a new one anyway.
    spans_.erase(spans_.begin() + i, spans_.begin() + i + n);
}

void EntryList::move(qsizetype from, qsizetype n, qsizetype to) {
    auto first = spans_.begin() + from;
    auto last = first + n;
    if (to < from) {
        std::rotate(spans_.begin() + to, first, last);
    } else if (to > from + n) {
        std::rotate(first, last, spans_.begin() + to);
    }
}

EntryList EntryList::permuted(const std::vector<int>& order) const {
    EntryList out;
    out.block_ = block_;
    out.decode_ = decode_;
    out.added_ = added_;
    out.spans_.reserve(order.size());
    for (int i : order) out.spans_.push_back(spans_[size_t(i)]);
    return out;
}

void EntryList::appendEncoded(qsizetype i, QByteArray& out, Encoder encode) const {
    const Span& s = spans_[size_t(i)];
    if (s.inBlock()) {
        out.append(block_->constData() + s.start, s.length);
    } else {
        (encode ? encode : AppendAnsi)(added_[size_t(s.start)], out);
    }
}

qsizetype EntryList::memoryBytes() const {
    qsizetype n = qsizetype(spans_.capacity() * sizeof(Span) + added_.capacity() * sizeof(QString));
    for (const QString& s : added_) n += s.capacity() * 2;
    if (block_) n += block_->capacity();
    return n;
}

bool EntryList::operator==(const EntryList& o) const {
    if (size() != o.size()) return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (at(i) != o.at(i)) return false;
    }
    return true;
}

EntryList::Difference EntryList::Compare(const EntryList& before, const EntryList& after) {
    const bool sameBlock = before.block_ && before.block_ == after.block_ && before.decode_ == after.decode_;
    auto same = [&](const Span& a, const Span& b) {
        return sameBlock && a.inBlock() && b.inBlock() && a.start == b.start && a.length == b.length;
    };
    // A save usually follows a few edits: the long runs at both ends that no edit touched are
    // passed over by their places alone.
    qsizetype first = 0;
    const qsizetype nb = before.size();
    const qsizetype na = after.size();
    while (first < nb && first < na && same(before.spans_[size_t(first)], after.spans_[size_t(first)]))
        ++first;
    qsizetype endB = nb;
    qsizetype endA = na;
    while (endB > first && endA > first &&
           same(before.spans_[size_t(endB - 1)], after.spans_[size_t(endA - 1)])) {
        --endB;
        --endA;
    }
    // Between them, an entry that only moved stands at the same place of the shared block.
    std::vector<char> keptB(size_t(endB - first), 0);
    std::vector<char> keptA(size_t(endA - first), 0);
    // Most saves add, remove or change a few entries here and there: walking both versions side
    // by side, a few steps of looking ahead find where they agree again.
    constexpr qsizetype kLookAhead = 8;
    for (qsizetype i = first, j = first; i < endB && j < endA;) {
        if (same(before.spans_[size_t(i)], after.spans_[size_t(j)])) {
            keptB[size_t(i - first)] = keptA[size_t(j - first)] = 1;
            ++i, ++j;
            continue;
        }
        qsizetype skipB = 0;
        qsizetype skipA = 0;
        for (qsizetype k = 1; k <= kLookAhead && !skipB && !skipA; ++k) {
            if (i + k < endB && same(before.spans_[size_t(i + k)], after.spans_[size_t(j)])) {
                skipB = k;
            } else if (j + k < endA && same(before.spans_[size_t(i)], after.spans_[size_t(j + k)])) {
                skipA = k;
            }
        }
        if (skipB || skipA) {
            i += skipB;
            j += skipA;
        } else {
            ++i, ++j;  // both left for the passes below
        }
    }
    if (sameBlock) {
        // Sorted by where they lie, each looked up by halving: a hash of a million would cost
        // more than the save it serves.
        std::vector<std::pair<qint64, qsizetype>> at;
        at.reserve(size_t(endB - first));
        for (qsizetype i = first; i < endB; ++i) {
            const Span& s = before.spans_[size_t(i)];
            // A copy of the place: the packed span holds it unaligned, and no reference may bind to it.
            if (s.inBlock() && !keptB[size_t(i - first)]) at.emplace_back(qint64{s.start}, i);
        }
        std::sort(at.begin(), at.end());
        for (qsizetype j = first; j < endA; ++j) {
            const Span& s = after.spans_[size_t(j)];
            if (!s.inBlock() || keptA[size_t(j - first)]) continue;
            const qint64 start = s.start;
            auto it = std::lower_bound(at.begin(), at.end(), std::pair<qint64, qsizetype>(start, -1));
            // Copies of one entry: the first of them not yet taken.
            while (it != at.end() && it->first == start && keptB[size_t(it->second - first)]) ++it;
            if (it == at.end() || it->first != start) continue;
            keptB[size_t(it->second - first)] = 1;
            keptA[size_t(j - first)] = 1;
        }
    }
    // The rest by their text.
    QHash<QString, QList<qsizetype>> text;
    for (qsizetype i = first; i < endB; ++i) {
        if (!keptB[size_t(i - first)]) text[before.at(i)].append(i);
    }
    Difference d;
    for (qsizetype j = first; j < endA; ++j) {
        if (keptA[size_t(j - first)]) continue;
        QString entry = after.at(j);
        const auto it = text.find(entry);
        if (it != text.end() && !it->isEmpty()) {
            keptB[size_t(it->takeFirst() - first)] = 1;
        } else {
            d.added.append(std::move(entry));
        }
    }
    for (qsizetype i = first; i < endB; ++i) {
        if (!keptB[size_t(i - first)]) d.removed.append(before.at(i));
    }
    return d;
}

}  // namespace vl
