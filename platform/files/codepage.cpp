#include "codepage.h"

#include <array>

namespace vl {
namespace {

// The 0x80 to 0x9F block is where windows-1252 differs from Latin-1; the five undefined bytes
// keep their own number so that no byte is ever lost.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<char16_t, 256> MakeDecodeTable() {
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 32; ++i) t[0x80 + i] = kHighBlock[i];
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

bool IsAnsiChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == c) return true;
    }
    return false;
}

namespace {

char EncodeOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

// Both directions are on the path of loading and saving a roster of a million members, so the
// common case (no byte of the 0x80 to 0x9F block, no character above Latin-1) runs through
// branch-free loops the compiler can vectorise, and only the rest goes through the tables.
bool HasHighBlockByte(const unsigned char* p, qsizetype n) {
    unsigned char any = 0;
    for (qsizetype i = 0; i < n; ++i) any |= static_cast<unsigned char>((p[i] & 0xE0) == 0x80);
    return any != 0;
}

bool IsLatin1Compatible(QByteArrayView bytes) {
    return !HasHighBlockByte(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

QString DecodeAnsi(QByteArrayView bytes) {
    QString out = QString::fromLatin1(bytes.data(), bytes.size());
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!HasHighBlockByte(src, bytes.size())) return out;
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) dst[i] = kDecode[src[i]];
    return out;
}

void AppendAnsi(QStringView text, QByteArray& out) {
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    char* dst = out.data() + start;
    const char16_t* src = text.utf16();

    unsigned char special = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        special |= static_cast<unsigned char>((static_cast<char16_t>(c - 0x80) < 0x20) | (c > 0xFF));
    }
    if (!special) {
        for (qsizetype i = 0; i < n; ++i) dst[i] = static_cast<char>(src[i]);
        return;
    }

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        // A surrogate pair is one character the code page cannot hold: one '?' for the pair.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            *dst++ = '?';
            ++i;
            continue;
        }
        *dst++ = EncodeOne(c);
    }
    out.resize(dst - out.data());
}

QByteArray EncodeAnsi(QStringView text) {
    QByteArray out;
    AppendAnsi(text, out);
    return out;
}

}  // namespace vl
