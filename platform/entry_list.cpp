#include "entry_list.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"

namespace vl {
namespace {

// Calls `found` with the position of every CR in the bytes, in order. Roster lines are short,
// so a memchr per line spends more on the call than on the search; sixteen bytes are looked at
// together instead where the processor can.
template <class F>
void ForEachCr(const char* data, qsizetype size, F found) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        while (mask) {
            found(i + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\r') found(i);
    }
}

}  // namespace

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

EntryList EntryList::FromListFile(QByteArray bytes) {
    Splitter splitter;
    splitter.feed(bytes, 0, bytes.size());
    return splitter.finish(std::move(bytes));
}

void EntryList::Splitter::feed(QByteArrayView slice, qsizetype offset, qsizetype sizeHint) {
    const char* data = slice.data();
    const qsizetype n = slice.size();
    if (n == 0) return;
    if (lfMayFollow_ && data[0] == '\n') start_ = offset + 1;
    lfMayFollow_ = false;
    if (offset == 0) {
        // Room for the whole file's lines at the density of its first slice, so the positions
        // are laid out once and seldom moved.
        qsizetype crs = 0;
        ForEachCr(data, n, [&](qsizetype) { ++crs; });
        const double perByte = double(crs + 1) / double(n);
        spans_.reserve(size_t(perByte * double(std::max(sizeHint, n)) * 1.05) + 16);
    }
    ForEachCr(data, n, [&](qsizetype i) {
        const qsizetype end = offset + i;
        spans_.push_back({start_, qint32(end - start_)});
        start_ = end + 1;
        if (i + 1 < n) {
            if (data[i + 1] == '\n') ++start_;
        } else {
            lfMayFollow_ = true;
        }
    });
}

EntryList EntryList::Splitter::finish(QByteArray bytes) {
    EntryList list;
    // The last line needs no terminator; a final terminator adds no empty entry.
    if (start_ < bytes.size()) spans_.push_back({start_, qint32(bytes.size() - start_)});
    list.spans_ = std::move(spans_);
    if (!list.spans_.empty()) list.file_ = std::make_shared<const QByteArray>(std::move(bytes));
    return list;
}

QString EntryList::decode(const Span& s) const {
    return DecodeAnsi(QByteArrayView(file_->constData() + s.start, s.length));
}

QString EntryList::at(qsizetype i) const {
    const Span& s = spans_[size_t(i)];
    return s.inFile() ? decode(s) : added_[size_t(s.start)];
}

qsizetype EntryList::textLength() const {
    qsizetype n = 0;
    for (const Span& s : spans_) n += s.inFile() ? s.length : added_[size_t(s.start)].size();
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
    if (!s.inFile()) {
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
    out.file_ = file_;
    out.added_ = added_;
    out.spans_.reserve(order.size());
    for (int i : order) out.spans_.push_back(spans_[size_t(i)]);
    return out;
}

void EntryList::appendAnsi(qsizetype i, QByteArray& out) const {
    const Span& s = spans_[size_t(i)];
    if (s.inFile()) {
        out.append(file_->constData() + s.start, s.length);
    } else {
        AppendAnsi(added_[size_t(s.start)], out);
    }
}

qsizetype EntryList::memoryBytes() const {
    qsizetype n = qsizetype(spans_.capacity() * sizeof(Span) + added_.capacity() * sizeof(QString));
    for (const QString& s : added_) n += s.capacity() * 2;
    if (file_) n += file_->capacity();
    return n;
}

bool EntryList::operator==(const EntryList& o) const {
    if (size() != o.size()) return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (at(i) != o.at(i)) return false;
    }
    return true;
}

}  // namespace vl
