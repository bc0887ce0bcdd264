#include "fuzz_support.h"

#include <QApplication>
#include <QtGlobal>
#include <algorithm>

#include "syscolors.h"

namespace vl::fuzz {
namespace {

void DropWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) qFatal("%s", qPrintable(message));
}

}  // namespace

void StartApplication() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropWarnings);
    // The application lives as long as the process: libFuzzer never returns from its loop, so
    // there is no end of main to destroy it at.
    static int argc = 1;
    static char name[] = "vorlund-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    PinSysColors(ReferenceSysColors());
}

int ByteReader::anyInt() {
    const std::uint8_t kind = u8();
    if (kind < 200) return static_cast<int>(u8()) - 16;
    if (kind < 240) return static_cast<std::int16_t>(u16());
    return i32();
}

int ByteReader::size(int max) {
    const int b = u8();
    return b < 240 ? std::min(b, max) : u16() % (max + 1);
}

QString ByteReader::text(int maxLength) {
    const std::size_t n = std::min<std::size_t>(u8() % (maxLength + 1), size_ - std::min(pos_, size_));
    const QString s =
        QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
    pos_ += n;
    return s;
}

}  // namespace vl::fuzz
