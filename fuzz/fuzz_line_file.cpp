// The line-file reader: any bytes split into entries, and the entries written back through the
// code page. Splitting drops exactly the line ends (each CR, and the LF right after one) and
// decoding and encoding keep every other byte, so the entries joined again must give the file
// without its line ends; anything else aborts.
#include <QByteArray>
#include <QStringList>
#include <cstdlib>

#include "app/list_file.h"
#include "codepage.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = vl::SplitListFile(bytes);

    QByteArray joined;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r'))) std::abort();
        vl::AppendAnsi(line, joined);
    }

    QByteArray expected;
    expected.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            expected.append(bytes[i]);
        } else if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
    }
    if (joined != expected) std::abort();

    // Written as a save writes it, each entry followed by CR LF, the list reads back the same.
    QByteArray saved;
    for (const QString& line : lines) saved += vl::EncodeAnsi(line) + "\r\n";
    if (vl::SplitListFile(saved) != lines) std::abort();
    return 0;
}
