/*
 * Checks that the windows-1252 conversion loses no byte in either direction and replaces
 * characters it cannot hold.
 */
#include "codepage.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(CodePage, EveryByteDecodesAndEncodesBack) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const QString text = DecodeAnsi(all);
    // Bytes the code page leaves undefined must also give one character each.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(EncodeAnsi(text), all);
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        const char16_t* text;
        QByteArray bytes;
    };
    // The emoji gives a single question mark although UTF-16 holds it as two units.
    const Case cases[] = {
        {u"é", "\xE9"},      {u"€", "\x80"}, {u"ß", "\xDF"}, {u"Ÿ", "\x9F"},
        {u"\u2122", "\x99"}, {u"中", "?"},   {u"😀", "?"},    {u"a\u0100b", "a?b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeAnsi(QStringView(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(DecodeAnsi("\x80\x9F\xE9"), u"€Ÿé"_qs);
}

}  // namespace
}  // namespace vl
