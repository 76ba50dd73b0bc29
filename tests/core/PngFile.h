#ifndef VANTREL_TESTS_CORE_PNGFILE_H
#define VANTREL_TESTS_CORE_PNGFILE_H

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// A PNG file read back through libpng as 8-bit RGB rows from the top; width 0 when it could not
// be read.
struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    // "r,g,b" of the pixel at column x, row y (0 at the top).
    std::string At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

inline PngPicture ReadPngFile(const std::string& path) {
    PngPicture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.swap(buffer);
    return picture;
}

#endif
