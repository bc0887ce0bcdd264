// The list file's format: how its bytes split into entries, however they are read, and how
// entries are counted and previewed without reading a whole file.
#include "app/list_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fs_helpers.h"

namespace vl {
namespace {

using test::WriteBytes;

// A CR ends an entry and takes an LF right behind it along; an LF anywhere else is text. What
// follows the last line end is one more entry only if it holds at least a byte: "A\r\n" gives one
// entry, while "A\r\n\n" gives "A" and then "\n", since the second LF has no CR before it.
TEST(SplitListFile, LineEndRules) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"one terminated line", "A\r\n", {"A"}},
        {"last line without terminator", "A\r\nB", {"A", "B"}},
        {"no line end at all", "just text", {"just text"}},
        {"empty line in the middle", "A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"lone CR ends a line", "A\rB\r", {"A", "B"}},
        {"lone LF stays in the line", "A\nB\r\n", {"A\nB"}},
        {"trailing LF after the last CR LF", "A\r\n\n", {"A", "\n"}},
        {"only a terminator", "\r\n", {""}},
        {"CR before CR LF", "A\r\r\nB", {"A", "", "B"}},
        {"two empty lines at the end", "A\r\n\r\n", {"A", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitListFile(c.bytes), c.expected) << c.name;
}

TEST(ListFile, SplitsAsTheRulesSayAndWritesBackTheSame) {
    // Byte 0x80 reads as the euro sign, U+20AC, as in Windows-1252. That code page leaves 0x81
    // undefined, so it comes back as the character of the same number, U+0081, and no byte is
    // lost.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\nB", {"A", "B"}},  // a last line without terminator
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"lone\nfeed\r\n", {"lone\nfeed"}},  // a lone LF belongs to the entry
        {"A\rB\r", {"A", "B"}},
        {"\r\n", {""}},
        {"\x80\xe9\x81\r\n", {QString(QChar(0x20AC)) + QChar(0xE9) + QChar(0x81)}},
    };
    for (const auto& [bytes, entries] : cases) {
        const EntryList list = ParseListFile(bytes);
        EXPECT_EQ(list.toStringList(), entries) << bytes.toStdString();
        EXPECT_EQ(list.isEmpty(), entries.isEmpty());
        QByteArray back;
        // appendEncoded adds the entry's bytes without a line end, so the CR LF is added here. The
        // result may differ from the input, "A" becoming "A\r\n", which is why only the entries
        // are compared.
        for (qsizetype i = 0; i < list.size(); ++i) list.appendEncoded(i, back), back += "\r\n";
        EXPECT_EQ(ParseListFile(back).toStringList(), entries) << bytes.toStdString();
    }
}

TEST(ListFile, SplitWhileReadingGivesTheSameEntriesWhereverTheSlicesEnd) {
    const QByteArray bytes = "A\r\n\r\nlone\nfeed\r\rB\r\n\nC\r\nlast";
    const QStringList whole = ParseListFile(bytes).toStringList();
    ASSERT_EQ(whole, (QStringList{"A", "", "lone\nfeed", "", "B", "\nC", "last"}));
    // A cut of 1 puts every CR and its LF into different feed calls, so a CR that closed one slice
    // has to be remembered in the next. A cut of 27, the full length, is a single read.
    for (qsizetype cut = 1; cut <= bytes.size(); ++cut) {
        ListFileSplitter splitter;
        for (qsizetype at = 0; at < bytes.size(); at += cut)
            splitter.feed(QByteArrayView(bytes).sliced(at, std::min(cut, bytes.size() - at)), at,
                          bytes.size());
        EXPECT_EQ(splitter.finish(bytes).toStringList(), whole) << "slices of " << cut;
    }
}

// Every name comes back as it was typed: what the code page lacks is written as a numeric
// character reference, and a text without such characters is written as the code page alone
// writes it.
TEST(ListFile, EveryCharacterComesBackAsTyped) {
    struct Case {
        const char16_t* text;
        QByteArray bytes;
    };
    // References are decimal and name a whole code point, so the surrogate pair of the fire sign
    // becomes one, 128293. An ampersand is written as 38 only where it would start a readable
    // reference: "&#65;" left alone would load as "A", whereas "&#;" and "&#x41;" are not read as
    // references and stay.
    const Case cases[] = {
        {u"Name: Ørjan | Rank: [K]", "Name: \xD8rjan | Rank: [K]"},
        {u"Dvořák", "Dvo&#345;\xE1k"},
        {u"李小龙", "&#26446;&#23567;&#40857;"},
        {u"Влад", "&#1042;&#1083;&#1072;&#1076;"},
        {u"Łukasz", "&#321;ukasz"},
        {u"🔥Blaze", "&#128293;Blaze"},
        {u"&#65;", "&#38;#65;"},  // typed as it stands
        {u"&#38;", "&#38;#38;"},
        {u"Fish & Chips &#; &#x41; &#", "Fish & Chips &#; &#x41; &#"},
        {u"€ and \u0081", "\x80 and \x81"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(EncodeListEntry(text), c.bytes) << text.toStdString();
        EXPECT_EQ(DecodeListEntry(c.bytes), text) << text.toStdString();
        EXPECT_EQ(ParseListFile(c.bytes + "\r\n").at(0), text) << text.toStdString();
    }
    // What names no character stays text.
    for (const QByteArray bytes : {"&#99999999;", "&#55296;", "&#1114112;", "&#12345678;"})
        EXPECT_EQ(DecodeListEntry(bytes), QString::fromLatin1(bytes)) << bytes.toStdString();
    // 1114111 is 0x10FFFF, the last code point, and is decoded. One more, 1114112, lies past the
    // end and 55296 is 0xD800, a surrogate, so both stay text above.
    EXPECT_EQ(DecodeListEntry("&#1114111;"), QString::fromUcs4(U"\U0010FFFF"));
    // A lone surrogate is no character at all.
    EXPECT_EQ(EncodeListEntry(QString(QChar(0xD800))), "?");
}

TEST(CountListFileEntries, CountsAsTheLoadSplits) {
    const std::pair<QByteArray, qint64> cases[] = {
        {"", 0},     {"A", 1},    {"A\r\n", 1},  {"A\r\n\r\nB\r\n", 3}, {"A\nB", 1}, {"A\r", 1},
        {"A\rB", 2}, {"\r\n", 1}, {"A\r\nB", 2}, {"A\r\n\n", 2},        {"\n", 1},   {"A\r\n\r", 2},
    };
    QTemporaryDir dir;
    for (const auto& [bytes, count] : cases) {
        const QString file = dir.filePath("list.dat");
        ASSERT_TRUE(WriteBytes(file, bytes));
        EXPECT_EQ(CountListFileEntries(file), count) << bytes.toStdString();
        EXPECT_EQ(SplitListFile(bytes).size(), count) << bytes.toStdString();
    }
    // A CR LF pair split across the blocks the count reads in.
    const QByteArray big = QByteArray((1 << 20) - 1, 'x') + "\r\n";
    // The CR is byte 1048576, the last of the first MiB, and its LF opens the next. Taken apart,
    // the LF would count as a second entry.
    ASSERT_TRUE(WriteBytes(dir.filePath("big.dat"), big));
    EXPECT_EQ(CountListFileEntries(dir.filePath("big.dat")), 1);
    // A file that can't be read gives -1, which keeps it apart from an empty one with 0 entries.
    EXPECT_EQ(CountListFileEntries(dir.filePath("missing.dat")), -1);
}

TEST(FirstListFileEntries, ReadsNoMoreThanItShows) {
    QTemporaryDir dir;
    QByteArray many;
    for (int i = 0; i < 100000; ++i) many += "Name: M" + QByteArray::number(i) + " | Rank: [K]\r\n";
    ASSERT_TRUE(WriteBytes(dir.filePath("many.dat"), many));
    EXPECT_EQ(FirstListFileEntries(dir.filePath("many.dat"), 2),
              (QStringList{"Name: M0 | Rank: [K]", "Name: M1 | Rank: [K]"}));
    ASSERT_TRUE(WriteBytes(dir.filePath("short.dat"), "A\r\nlast"));
    // The limit is a maximum: a shorter file gives all it has, its unterminated last line
    // included.
    EXPECT_EQ(FirstListFileEntries(dir.filePath("short.dat"), 20), (QStringList{"A", "last"}));
    EXPECT_EQ(FirstListFileEntries(dir.filePath("missing.dat"), 20), QStringList());
    // A directory exists but can't be read as a file, so it previews as empty, just like a missing
    // path.
    EXPECT_EQ(FirstListFileEntries(dir.path(), 20), QStringList());
}

}  // namespace
}  // namespace vl
