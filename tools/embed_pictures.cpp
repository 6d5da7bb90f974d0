// embed_pictures: writes pictures as a C++ source of their pixels, so that the
// program shows them without reading or decoding a file. Run by the build.
//
//   embed_pictures OUTPUT.cpp NAME PICTURE [NAME PICTURE...]
//
// Each PICTURE (any format Qt reads, e.g. PNG) becomes
//   const EmbeddedPicture NAME = {width, height, pixels};
// with its pixels as 32-bit ARGB values (QImage::Format_ARGB32, not
// premultiplied), row after row (main_window/embedded_pictures.h).
#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp NAME PICTURE [NAME PICTURE...]\n", argv[0]);
        return 2;
    }
    std::string text =
        "// Written by tools/embed_pictures from the pictures named below; do not edit.\n"
        "#include \"main_window/embedded_pictures.h\"\n\n"
        "#include <cstdint>\n";
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const QImage read(QString::fromLocal8Bit(argv[i + 1]));
        if (read.isNull()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i + 1]);
            return 1;
        }
        const QImage image = read.convertToFormat(QImage::Format_ARGB32);
        const std::string path = argv[i + 1];
        text += "\n// " + path.substr(path.find_last_of('/') + 1) + "\n";
        text += "static const std::uint32_t " + name + "Pixels[] = {";
        char value[32];
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                std::snprintf(value, sizeof value, "%s0x%08x,", x % 6 == 0 ? "\n    " : " ",
                              static_cast<unsigned>(row[x]));
                text += value;
            }
        }
        text += "\n};\nextern const EmbeddedPicture " + name + " = {" +
                std::to_string(image.width()) + ", " + std::to_string(image.height()) + ", " +
                name + "Pixels};\n";
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
