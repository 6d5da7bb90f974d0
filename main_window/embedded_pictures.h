#pragma once
// The main window's pictures (resources/velmora.png, help.png and
// software.png), built into the program as pixels (tools/embed_pictures), so
// that start-up reads and decodes no picture file and asks no image plugin.
#include <QImage>

#include <cstdint>

struct EmbeddedPicture {
    int width;
    int height;
    // width * height values, row after row, as QImage::Format_ARGB32 holds them.
    const std::uint32_t* pixels;
};

extern const EmbeddedPicture VelmoraPicture;
extern const EmbeddedPicture HelpPicture;
extern const EmbeddedPicture SoftwarePicture;

// The picture as an image over its built-in pixels (nothing is copied).
inline QImage PictureImage(const EmbeddedPicture& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  picture.width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
}
