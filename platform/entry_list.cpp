#include "entry_list.h"

#include <cstring>

#include "platform/codepage.h"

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

EntryList EntryList::FromListFile(QByteArray bytes) {
    EntryList list;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size == 0) return list;
    // One pass to count the lines, so the positions are laid out once and never moved.
    qsizetype count = 1;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', data + size - p))); ++p)
        ++count;
    list.spans_.reserve(size_t(count));
    qsizetype start = 0;
    while (start < size) {
        const void* cr = std::memchr(data + start, '\r', size_t(size - start));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : size;
        list.spans_.push_back({start, qint32(end - start), true});
        if (end == size) break;
        start = end + 1;
        if (start < size && data[start] == '\n') ++start;
    }
    list.file_ = std::make_shared<const QByteArray>(std::move(bytes));
    return list;
}

QString EntryList::at(qsizetype i) const {
    const Span& s = spans_[size_t(i)];
    if (!s.inFile) return added_[size_t(s.start)];
    return DecodeAnsi(QByteArrayView(file_->constData() + s.start, s.length));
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
    if (!s.inFile) {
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
    if (s.inFile) {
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
