#include "clan_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <cstring>
#include <memory>

#include "platform/codepage.h"

namespace vl {
namespace {

const QString kApplication = QStringLiteral("Quelbax");

std::unique_ptr<QSettings> OpenSettings(const QString& file) {
    if (file.isEmpty()) {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kApplication);
    }
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString SettingsKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

}  // namespace

ClanStore::ClanStore(QString folder, QString settingsFile)
    : folder_(std::move(folder)), settingsFile_(std::move(settingsFile)) {}

ClanStore ClanStore::ForProgram() {
    return ClanStore(QCoreApplication::applicationDirPath());
}

QString ClanStore::ReadSetting(const QString& section, const QString& key) const {
    auto settings = OpenSettings(settingsFile_);
    return settings->value(SettingsKey(section, key), QString()).toString();
}

StoreResult ClanStore::WriteSetting(const QString& section, const QString& key, const QString& value) const {
    auto settings = OpenSettings(settingsFile_);
    const QString where = settings->fileName();
    if (!settings->isWritable()) {
        return StoreResult::Failure(QStringLiteral("The settings file %1 cannot be written.").arg(where));
    }
    const QString fullKey = SettingsKey(section, key);
    const QVariant before = settings->value(fullKey);
    settings->setValue(fullKey, value);
    settings->sync();
    const QSettings::Status status = settings->status();
    if (status != QSettings::NoError) {
        // QSettings keeps the unsaved value in a process-wide cache and would slip it into the
        // file at the next successful save of any other entry; put the old one back.
        if (before.isValid()) {
            settings->setValue(fullKey, before);
        } else {
            settings->remove(fullKey);
        }
    }
    switch (status) {
        case QSettings::NoError:
            return StoreResult::Success();
        case QSettings::AccessError:
            return StoreResult::Failure(
                QStringLiteral("The settings file %1 cannot be written (no permission, or the disk is full).")
                    .arg(where));
        case QSettings::FormatError:
            return StoreResult::Failure(
                QStringLiteral("The settings file %1 is damaged and was left untouched.").arg(where));
    }
    return StoreResult::Success();
}

QStringList SplitListFile(QByteArrayView bytes) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    if (size == 0) return {};
    // The line count and the code-page check each run once over the whole file, so that per
    // line only the string itself is made.
    QStringList lines;
    qsizetype count = 1;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\r', data + size - p))); ++p)
        ++count;
    lines.reserve(count);
    const bool latin1 = IsLatin1Compatible(bytes);
    auto append = [&](qsizetype from, qsizetype to) {
        lines.append(latin1 ? QString::fromLatin1(data + from, to - from)
                            : DecodeAnsi(bytes.sliced(from, to - from)));
    };
    qsizetype start = 0;
    while (start < size) {
        const void* cr = std::memchr(data + start, '\r', static_cast<size_t>(size - start));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : size;
        append(start, end);
        if (end == size) break;
        start = end + 1;
        if (start < size && data[start] == '\n') ++start;
    }
    return lines;
}

ListLoadResult ClanStore::LoadListFile(const QString& fileName) const {
    const QString path = QDir(folder_).filePath(fileName);
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (info.isDir()) {
        return {false,
                {},
                QStringLiteral("%1 is a folder, not a list file.").arg(QDir::toNativeSeparators(path))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false,
                {},
                QStringLiteral("%1 could not be opened: %2.")
                    .arg(QDir::toNativeSeparators(path), file.errorString())};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {false,
                {},
                QStringLiteral("%1 could not be read: %2.")
                    .arg(QDir::toNativeSeparators(path), file.errorString())};
    }
    return {true, SplitListFile(bytes), {}};
}

StoreResult ClanStore::SaveListFile(const QString& fileName, const QStringList& lines) const {
    const QString path = QDir(folder_).filePath(fileName);
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        return StoreResult::Failure(
            QStringLiteral("%1 is a folder, so the list cannot be written there.").arg(shown));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return StoreResult::Failure(
            QStringLiteral("The folder %1 cannot be written (%2), so %3 was not saved.")
                .arg(QDir::toNativeSeparators(folder_), file.errorString(), fileName));
    }

    // Encode and write in slices so that a million-line roster never needs a second copy of
    // itself in memory.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(kChunk + 4096);
    auto flush = [&]() {
        if (buffer.isEmpty()) return true;
        const bool ok = file.write(buffer) == buffer.size();
        buffer.resize(0);  // keeps the capacity for the next slice
        return ok;
    };
    bool ok = true;
    for (const QString& line : lines) {
        AppendAnsi(line, buffer);
        buffer.append("\r\n", 2);
        if (buffer.size() >= kChunk && !(ok = flush())) break;
    }
    if (ok) ok = flush();
    if (!ok) {
        const QString why = file.errorString();
        file.cancelWriting();
        return StoreResult::Failure(
            QStringLiteral("%1 could not be written (%2); the previous file was kept.").arg(shown, why));
    }
    if (!file.commit()) {
        return StoreResult::Failure(
            QStringLiteral("%1 could not be written (%2); the previous file was kept.")
                .arg(shown, file.errorString()));
    }
    return StoreResult::Success();
}

}  // namespace vl
