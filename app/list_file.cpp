#include "list_file.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codepage.h"
#include "safe_file.h"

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

// The length of the reference "&#N;" at `i`, and its character; 0 where there is none. Only
// what names a character counts: a code point above U+10FFFF or in the surrogate range, or more
// digits than a code point has, is text.
template <class Char>
qsizetype ReferenceAt(const Char* p, qsizetype n, qsizetype i, char32_t& c) {
    if (i + 3 >= n || p[i] != '&' || p[i + 1] != '#') return 0;
    char32_t value = 0;
    qsizetype j = i + 2;
    for (; j < n && j - (i + 2) < 7 && p[j] >= '0' && p[j] <= '9'; ++j)
        value = value * 10 + char32_t(p[j] - '0');
    if (j == i + 2 || j >= n || p[j] != ';') return 0;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    c = value;
    return j + 1 - i;
}

void AppendReference(char32_t c, QByteArray& out) {
    out.append("&#");
    out.append(QByteArray::number(quint32(c)));
    out.append(';');
}

}  // namespace

QString AsListFileEntry(QString entry) {
    if (!entry.contains(QLatin1Char('\r'))) return entry;
    entry.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    entry.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return entry;
}

QStringList AsListFileEntries(QStringList entries) {
    for (QString& e : entries) e = AsListFileEntry(std::move(e));
    return entries;
}

QString DecodeListEntry(QByteArrayView bytes) {
    if (!bytes.contains('&')) return DecodeAnsi(bytes);
    QString out;
    out.reserve(bytes.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char32_t c;
        const qsizetype length = ReferenceAt(bytes.data(), bytes.size(), i, c);
        if (!length) continue;
        out.append(DecodeAnsi(bytes.sliced(from, i - from)));
        const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        if (QChar::requiresSurrogates(c)) {
            out.append(pair, 2);
        } else {
            out.append(QChar(char16_t(c)));
        }
        i += length - 1;
        from = i + 1;
    }
    out.append(DecodeAnsi(bytes.sliced(from)));
    return out;
}

void AppendListEntry(QStringView text, QByteArray& out) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < n && plain; ++i)
        plain = p[i] != u'&' && (p[i] < 0x80 || (p[i] >= 0xA0 && p[i] <= 0xFF));
    if (plain) {
        AppendAnsi(text, out);
        return;
    }
    qsizetype from = 0;
    auto flush = [&](qsizetype to) { AppendAnsi(text.sliced(from, to - from), out); };
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c;
        if (p[i] == u'&' && ReferenceAt(p, n, i, c)) {
            flush(i);
            AppendReference(u'&', out);
            from = i + 1;
        } else if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            flush(i);
            AppendReference(QChar::surrogateToUcs4(p[i], p[i + 1]), out);
            from = ++i + 1;
        } else if (!IsAnsiChar(p[i]) && !QChar::isSurrogate(p[i])) {
            flush(i);
            AppendReference(p[i], out);
            from = i + 1;
        }
    }
    flush(n);
}

QByteArray EncodeListEntry(QStringView text) {
    QByteArray out;
    AppendListEntry(text, out);
    return out;
}

void ListFileSplitter::feed(QByteArrayView slice, qsizetype offset, qsizetype sizeHint) {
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

EntryList ListFileSplitter::finish(QByteArray bytes) {
    if (start_ < bytes.size()) spans_.push_back({start_, qint32(bytes.size() - start_)});
    return EntryList::FromSpans(std::move(bytes), std::move(spans_), DecodeListEntry);
}

EntryList ParseListFile(QByteArray bytes) {
    ListFileSplitter splitter;
    splitter.feed(bytes, 0, bytes.size());
    return splitter.finish(std::move(bytes));
}

QStringList SplitListFile(QByteArrayView bytes) {
    return ParseListFile(bytes.toByteArray()).toStringList();
}

bool WriteListLines(qsizetype count, const std::function<void(qsizetype, QByteArray&)>& appendEntry,
                    const std::function<bool(QByteArrayView)>& sink) {
    constexpr qsizetype kSlice = 1 << 20;
    QByteArray buffer;
    buffer.reserve(kSlice + 4096);
    auto flush = [&] {
        const bool ok = buffer.isEmpty() || sink(buffer);
        buffer.resize(0);  // keeps the capacity for the next slice
        return ok;
    };
    for (qsizetype i = 0; i < count; ++i) {
        appendEntry(i, buffer);
        buffer.append(kListLineEnd);
        if (buffer.size() >= kSlice && !flush()) return false;
    }
    return flush();
}

qint64 CountListFileEntries(const QString& path) {
    // Every CR ends an entry; what follows the last one, bar the LF of a CR LF pair, is a last
    // entry without a terminator.
    qint64 count = 0;
    qint64 afterCr = 0;  // bytes since the last CR, or since the start
    bool lfAfterCr = false;
    bool seenCr = false;
    const FileReadResult r = ScanRegularFile(path, [&](QByteArrayView slice) {
        const char* data = slice.data();
        qsizetype lastCr = -1;
        ForEachCr(data, slice.size(), [&](qsizetype i) {
            ++count;
            lastCr = i;
        });
        if (lastCr >= 0) {
            seenCr = true;
            afterCr = slice.size() - (lastCr + 1);
            lfAfterCr = afterCr > 0 && data[lastCr + 1] == '\n';
        } else {
            if (seenCr && afterCr == 0) lfAfterCr = data[0] == '\n';
            afterCr += slice.size();
        }
        return true;
    });
    if (!r.ok() || r.kind != PathKind::RegularFile) return -1;
    return count + (afterCr > (lfAfterCr ? 1 : 0) ? 1 : 0);
}

QStringList FirstListFileEntries(const QString& path, int n) {
    // Enough whole lines and no more: a kept roster may be a million entries long.
    QByteArray head;
    qsizetype crs = 0;
    const FileReadResult r = ScanRegularFile(path, [&](QByteArrayView slice) {
        head.append(slice);
        ForEachCr(slice.data(), slice.size(), [&](qsizetype) { ++crs; });
        return crs <= n;
    });
    if (!r.ok() || r.kind != PathKind::RegularFile) return {};
    QStringList lines = SplitListFile(head);
    if (lines.size() > n) lines.resize(n);
    return lines;
}

}  // namespace vl
