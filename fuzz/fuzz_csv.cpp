// The CSV reader: any bytes read as a file for either list, and whatever it takes in, exported
// and read again, must come back as the same entries; anything else aborts.
#include <QByteArray>
#include <QStringList>
#include <cstdlib>

#include "app/csv_exchange.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (vl::ListKind kind : {vl::ListKind::Members, vl::ListKind::ClanWars}) {
        const vl::CsvImport read = vl::ImportCsv(bytes, kind, QStringLiteral("[P]"));
        if (!read.ok) {
            if (read.error.isEmpty() || !read.entries.isEmpty()) std::abort();
            continue;
        }
        const vl::CsvImport back =
            vl::ImportCsv(vl::ExportCsv(read.entries, kind), kind, QStringLiteral("[P]"));
        if (!back.ok || back.entries != read.entries) std::abort();
    }
    return 0;
}
