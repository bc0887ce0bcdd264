// The line-file reader: any bytes split into entries, and the entries written back as a save
// writes them. Every entry must come back as the same text; anything else aborts.
#include <QByteArray>
#include <QStringList>
#include <cstdlib>

#include "app/list_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = vl::SplitListFile(bytes);

    // Splitting drops exactly the line ends (each CR, and the LF right after one), and reading
    // and writing an entry give back the same text.
    qsizetype crs = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) crs += bytes[i] == '\r';
    if (lines.size() != crs + (bytes.isEmpty() || bytes.endsWith('\r') || bytes.endsWith("\r\n") ? 0 : 1))
        std::abort();
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('\r'))) std::abort();
        if (vl::DecodeListEntry(vl::EncodeListEntry(line)) != line) std::abort();
    }

    // Written as a save writes it, each entry followed by CR LF, the list reads back the same.
    QByteArray saved;
    for (const QString& line : lines) saved += vl::EncodeListEntry(line) + "\r\n";
    if (vl::SplitListFile(saved) != lines) std::abort();
    return 0;
}
