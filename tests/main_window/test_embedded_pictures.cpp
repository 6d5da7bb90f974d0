// The main window's pictures as built into the program: the same pixels as
// their picture files.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QString>

#include "main_window/embedded_pictures.h"

namespace {

TEST(EmbeddedPictures, HoldThePixelsOfTheirFiles)
{
    struct Case {
        const EmbeddedPicture& picture;
        const char* file;
    };
    const Case cases[] = {
        {VelmoraPicture, "velmora.png"},
        {HelpPicture, "help.png"},
        {SoftwarePicture, "software.png"},
    };
    for (const Case& c : cases) {
        QImage file(QStringLiteral(VELMORA_RESOURCES "/") + QString::fromLatin1(c.file));
        ASSERT_FALSE(file.isNull()) << c.file;
        file = file.convertToFormat(QImage::Format_ARGB32);
        // Only the pixels count: a file's colour space note changes none of them.
        file.setColorSpace(QColorSpace());
        const QImage built = PictureImage(c.picture);
        EXPECT_EQ(built.size(), file.size()) << c.file;
        EXPECT_TRUE(built == file) << c.file;
    }
}

}  // namespace
