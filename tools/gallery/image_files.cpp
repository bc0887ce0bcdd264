/*
 * Turns pictures and window shapes into complete byte arrays in memory and hands them to one
 * shared write step. Because encoding is finished before the target is opened, a picture that
 * cannot be encoded leaves the file on disk as it was. Failures to encode or to write surface as
 * RenderError.
 */
#include "image_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>

#include "errors.h"

namespace vl::gallery {
namespace {

// QSaveFile leaves an existing file whole when a write fails halfway.
void SaveBytes(const QByteArray& bytes, const QString& file) {
    QSaveFile out(file);
    // A short write counts as a failure, and commit, which puts the new content in the target's
    // place, runs only after a full write.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        throw RenderError("cannot write " + file.toStdString() + ": " + out.errorString().toStdString());
    }
}

QByteArray Header(const char* magic, int w, int h) {
    return QByteArray(magic) + '\n' + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
}

QByteArray Ppm(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // For a 96 x 32 picture the header lines are P6, then 96 32, then 255 as the largest channel
    // value.
    QByteArray bytes = Header("P6", image.width(), image.height()) + "255\n";
    bytes.reserve(bytes.size() + qsizetype{3} * image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bytes.append(static_cast<char>(qRed(row[x])));
            bytes.append(static_cast<char>(qGreen(row[x])));
            bytes.append(static_cast<char>(qBlue(row[x])));
        }
    }
    return bytes;
}

QByteArray Png(const QImage& image, const QString& file) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw RenderError("cannot encode " + file.toStdString() + " as PNG");
    return bytes;
}

}  // namespace

void WriteImage(const QImage& image, const QString& file) {
    SaveBytes(file.toLower().endsWith(QStringLiteral(".ppm")) ? Ppm(image) : Png(image, file), file);
}

void WriteShape(const Region& shape, int w, int h, const QString& file) {
    QByteArray bytes = Header("P4", w, h);
    const int rowBytes = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            // Pixel x = 10 lands in byte 10 / 8 = 1 under the mask 0x80 >> 2 = 0x20; padding bits
            // past w stay 0.
            if (shape.contains(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        bytes += row;
    }
    SaveBytes(bytes, file);
}

}  // namespace vl::gallery
