#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vl {

// The 8-bit code page of the data files, windows-1252. Every byte decodes to exactly one
// character (the five bytes the code page leaves undefined decode to the C1 control of the same
// number), so decoding never fails and encoding a decoded text gives the same bytes back.
QString DecodeAnsi(QByteArrayView bytes);
// True when the bytes decode exactly as Latin-1 would (no byte of the 0x80 to 0x9F block), so
// QString::fromLatin1 gives the same text faster.
bool IsLatin1Compatible(QByteArrayView bytes);
// Whether the code page holds the character.
bool IsAnsiChar(char16_t c);
// A character the code page cannot hold is written as '?'.
QByteArray EncodeAnsi(QStringView text);
void AppendAnsi(QStringView text, QByteArray& out);

}  // namespace vl
