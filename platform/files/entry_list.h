#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vl {

// Entries are shown (in a list, a preview, an editor) no longer than this: laying out a line of
// millions of characters would hold the window for seconds at each redraw. The entry itself
// stays whole.
inline constexpr qsizetype kShownEntryLength = 3000;
// The text to show for an entry: the entry, or where it is longer its start and an ellipsis.
QString ShownEntry(const QString& entry);
// Where to cut `text` to at most `length` characters without splitting a surrogate pair.
qsizetype CutPoint(QStringView text, qsizetype length);

// An ordered list of text entries, kept compactly. Entries that came in as one block of bytes
// (a file, as a reader split it) stay where they are in those bytes, in the 8-bit code page, and
// are decoded only when asked for; per entry the list holds only where its bytes lie. Entries
// added later are kept as strings beside them. Copies share the block, which never changes, so
// an undo step can keep a whole list for the price of its positions.
class EntryList {
public:
    // Where an entry lies: `length` bytes of the block from `start`, or, with a length of -1,
    // the string at index `start` of the added entries. Twelve bytes, not sixteen: a million of
    // them are a good share of what a roster holds.
#pragma pack(push, 4)
    struct Span {
        qint64 start = 0;
        qint32 length = -1;
        bool inBlock() const { return length >= 0; }
    };
#pragma pack(pop)
    static_assert(sizeof(Span) == 12);

    // How an entry's bytes become its text, and how a text is appended as bytes; the block's
    // bytes and the encoder's must follow the same rules.
    using Decoder = QString (*)(QByteArrayView bytes);
    using Encoder = void (*)(QStringView text, QByteArray& out);

    EntryList() = default;
    explicit EntryList(const QStringList& entries);

    // The entries that `spans` mark out in `bytes`, each span within them, read by `decode`
    // (by default the 8-bit code page).
    static EntryList FromSpans(QByteArray bytes, std::vector<Span> spans, Decoder decode = nullptr);

    qsizetype size() const {
        return qsizetype(spans_.size());
    }
    bool isEmpty() const {
        return spans_.empty();
    }
    QString at(qsizetype i) const;
    // Entry i as ShownEntry gives it, decoding no more of it than that needs.
    QString shown(qsizetype i) const;
    // Calls `f` with each entry in order, without copying the ones kept as strings.
    template <class F>
    void forEach(F f) const {
        for (const Span& s : spans_) {
            if (s.inBlock()) {
                f(QStringView(decode(s)));
            } else {
                f(QStringView(added_[size_t(s.start)]));
            }
        }
    }
    // The total length of the entries in characters.
    qsizetype textLength() const;
    QStringList toStringList() const;

    void insert(qsizetype i, const QString& entry);
    void append(const QString& entry) {
        insert(size(), entry);
    }
    void replace(qsizetype i, const QString& entry);
    void remove(qsizetype i, qsizetype n = 1);
    // Moves `n` entries at `from` so that they stand before the entry now at `to`.
    void move(qsizetype from, qsizetype n, qsizetype to);
    // The same entries in another order: result[i] = this[order[i]].
    EntryList permuted(const std::vector<int>& order) const;

    // Appends entry `i` as bytes: an entry of the block as it stands there, any other through
    // `encode` (by default the 8-bit code page).
    void appendEncoded(qsizetype i, QByteArray& out, Encoder encode = nullptr) const;

    // Memory this list holds, the shared block included.
    qsizetype memoryBytes() const;

    bool operator==(const EntryList& o) const;

    // What one version of a list holds that the other does not: each entry as often as one
    // version has it more than the other, in that version's order. The order of the entries
    // makes no difference. Versions of one list share their block, so what they share is told
    // apart by where it lies, without reading it; only what differs is decoded.
    struct Difference {
        QStringList removed;
        QStringList added;
    };
    static Difference Compare(const EntryList& before, const EntryList& after);

private:
    Span store(const QString& entry);
    QString decode(const Span& s) const;

    std::shared_ptr<const QByteArray> block_;
    Decoder decode_ = nullptr;
    std::vector<Span> spans_;
    std::vector<QString> added_;
};

}  // namespace vl
