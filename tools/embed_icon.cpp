// Writes a picture as a C++ header of its pixels, for the build: the program
// makes its icon from them instead of reading a picture file at start.
//
//     embed_icon PICTURE HEADER
//
// The header holds kIconWidth, kIconHeight and kIconPixels, row by row from
// the top, each pixel a 32-bit 0xAARRGGBB value without premultiplied alpha
// (the toolkit's ARGB32 format).
#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: embed_icon PICTURE HEADER\n", stderr);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "embed_icon: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    std::ofstream header(argv[2]);
    header << "// Made by the build from " << std::filesystem::path(argv[1]).filename().string()
           << " (tools/embed_icon.cpp).\n"
              "#pragma once\n\n"
              "#include <cstdint>\n\n"
              "namespace kavro {\n\n"
           << "inline constexpr int kIconWidth = " << picture.width() << ";\n"
           << "inline constexpr int kIconHeight = " << picture.height() << ";\n"
           << "inline constexpr std::uint32_t kIconPixels[] = {";
    char word[16];
    for (int y = 0; y < picture.height(); ++y) {
        header << "\n   ";
        for (int x = 0; x < picture.width(); ++x) {
            std::snprintf(word, sizeof word, " 0x%08X,", picture.pixel(x, y));
            header << word;
        }
    }
    header << "\n};\n\n}  // namespace kavro\n";
    header.close();
    if (!header) {
        std::fprintf(stderr, "embed_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
