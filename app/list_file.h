#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "entry_list.h"

namespace vl {

// The format of the list files, and the only place that knows it. A file holds one entry a
// line in the 8-bit code page, each line followed by CR LF. When read, a line ends at a CR or a
// CR LF pair, a lone LF belongs to its line, the last line needs no terminator, and a final
// terminator adds no empty entry.
//
// A character the code page lacks is written as a numeric character reference, "&#" and its
// code point in decimal and ";", so that every name comes back as it was typed; an "&" that
// would read as the start of one is written "&#38;". A file without such characters is byte for
// byte what the code page alone gives, and a reader that knows nothing of references shows them
// as plain text.

inline constexpr QByteArrayView kListLineEnd = "\r\n";

// An entry as a list file can hold it: a line break inside, CR LF or a lone CR, becomes the
// lone LF that a line keeps; a CR would end the line at the next load.
QString AsListFileEntry(QString entry);
QStringList AsListFileEntries(QStringList entries);

// An entry's bytes as text, references read.
QString DecodeListEntry(QByteArrayView bytes);
// Appends an entry as the file holds it, references where the code page falls short.
void AppendListEntry(QStringView text, QByteArray& out);
QByteArray EncodeListEntry(QStringView text);

// Splits a list file while it is read, slice by slice: `feed` each slice in order, then
// `finish` with the whole file's bytes.
class ListFileSplitter {
public:
    void feed(QByteArrayView slice, qsizetype offset, qsizetype sizeHint);
    EntryList finish(QByteArray bytes);

private:
    std::vector<EntryList::Span> spans_;
    qsizetype start_ = 0;
    bool lfMayFollow_ = false;  // the last slice ended with a CR
};

// The entries of list file bytes, kept as those bytes.
EntryList ParseListFile(QByteArray bytes);
// The same, decoded.
QStringList SplitListFile(QByteArrayView bytes);

// Writes `count` entries as the lines of a list file: `appendEntry` puts entry i into the buffer
// in the code page, and `sink` takes the bytes a slice at a time, so that a million-line roster
// never needs a second copy of itself in memory. False as soon as the sink refuses a slice.
bool WriteListLines(qsizetype count, const std::function<void(qsizetype, QByteArray&)>& appendEntry,
                    const std::function<bool(QByteArrayView)>& sink);

// How many entries the list file at `path` holds, counted without decoding or keeping it;
// -1 when it cannot be read.
qint64 CountListFileEntries(const QString& path);
// The first `n` entries of the list file at `path`, read no further than they need; none when
// it cannot be read.
QStringList FirstListFileEntries(const QString& path, int n);

}  // namespace vl
