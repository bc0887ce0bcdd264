#pragma once

#include <QImage>
#include <QString>

#include "region.h"

namespace vl::gallery {

// Writes an image as PNG or as binary PPM (P6, 8-bit RGB), by the file's extension. Throws
// RenderError when the file cannot be written.
void WriteImage(const QImage& image, const QString& file);

// Writes a window shape over a w x h area as a raw PBM (P4): bit 1 for a pixel inside the
// shape, rows packed most significant bit first and padded to whole bytes. Throws RenderError.
void WriteShape(const Region& shape, int w, int h, const QString& file);

}  // namespace vl::gallery
