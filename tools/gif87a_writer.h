#pragma once
// A writer of single-frame GIF87a pictures: the picture's colours are reduced
// to a palette of at most 256 (exact when it holds no more), then the pixels
// are LZW-compressed into one image block.
#include <QImage>
#include <QString>

namespace gif87a {

// The picture as it is stored: at most 256 colours.
QImage Quantized(const QImage& picture);

// Writes the picture, quantized, as a GIF87a file; false when the file
// cannot be written.
bool Write(const QImage& picture, const QString& path);

}  // namespace gif87a
