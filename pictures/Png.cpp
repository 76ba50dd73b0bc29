/*
 * Encodes 8-bit RGB rows to PNG through libpng and an AtomicFile. WritePng wraps a whole raster as
 * a row source and passes it to the path overload of WritePngRows, which opens the AtomicFile, has
 * the other overload fill and close it, and then commits it. Encode does the libpng work, pulling
 * rows one at a time into a buffer its caller owns. Failures come back as text in a shared error
 * string, which becomes a single line in the message sink.
 */
#include "pictures/Png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

#include "model/AtomicFile.h"

using namespace vantrel::model;

namespace vantrel::pictures {

namespace {

// libpng reports through these; errors unwind to the setjmp in WritePng.
void OnPngError(png_structp png, png_const_charp message) {
    // The error pointer is the std::string given to png_create_write_struct. If copying the
    // message throws, the string may stay empty and the final line then gives no reason.
    std::string* text = static_cast<std::string*>(png_get_error_ptr(png));
    try {
        if (text) *text = message;
    } catch (...) {  // nothing may unwind through the library's C frames
    }
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void OnPngWrite(png_structp png, png_bytep data, png_size_t length) {
    std::ofstream* out = static_cast<std::ofstream*>(png_get_io_ptr(png));
    out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    // png_error does not return: it runs OnPngError, which jumps back to Encode, so a full disk
    // ends the encoding at the first failed write.
    if (!*out) png_error(png, "write failed");
}
void OnPngFlush(png_structp png) { static_cast<std::ofstream*>(png_get_io_ptr(png))->flush(); }

// Encodes into stream, asking source for each row into buffer (width * 3 bytes); false with the
// library's message in error. Nothing with a destructor lives in this frame, since the library's
// errors return to the setjmp below.
bool Encode(std::ofstream& stream, int width, int height, const PngRowSource& source, const StopCheck& stop,
            uint8_t* buffer, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Reached a second time when the library reports an error. png and info are set before this
    // point and not changed after it, so their values still hold here and both can be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &stream, OnPngWrite, OnPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        // The row is made outside the library's calls, so nothing thrown by the source (such as
        // std::bad_alloc) unwinds through its C frames.
        bool made = true, stopped = false;
        try {
            // Row 0 asks too, so a picture of 100 rows asks before rows 0 and 64.
            stopped = row % 64 == 0 && StopAsked(stop);
            if (!stopped) source(row, buffer);
        } catch (...) {
            made = false;
        }
        if (!made || stopped) {
            png_destroy_write_struct(&png, &info);
            error = stopped ? "stopped" : "out of memory";
            return false;
        }
        png_write_row(png, buffer);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              MessageSink& out) {
    // The product is taken in std::size_t because it can pass the range of int: 30000 x 30000
    // pixels need 2.7 billion bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        out.Error("Cannot write picture '" + path + "': the picture has no pixels or the wrong size.\n");
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    return WritePngRows(
        path, width, height,
        [&rgb, stride](int row, uint8_t* pixels) {
            // With a width of 2 the stride is 6, so row 1 copies bytes 6 to 11.
            std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(row)),
                      rgb.begin() + static_cast<std::ptrdiff_t>(stride * (static_cast<std::size_t>(row) + 1)),
                      pixels);
        },
        out);
}

bool WritePngRows(AtomicFile& file, const std::string& path, int width, int height, const PngRowSource& row,
                  MessageSink& out, const StopCheck& stop) {
    if (width <= 0 || height <= 0) {
        out.Error("Cannot write picture '" + path + "': the picture has no pixels or the wrong size.\n");
        file.Abandon();
        return false;
    }
    // The buffer lives here and not in Encode, where a jump out of the library would pass over its
    // destructor.
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(width) * 3);
    } catch (const std::bad_alloc&) {
        out.Error("Cannot write picture '" + path + "': out of memory.\n");
        file.Abandon();
        return false;
    }
    std::string error;
    // A file that did not open leaves error empty, so the message ends after the path.
    bool encoded = file.IsOpen() && Encode(file.Stream(), width, height, row, stop, buffer.data(), error);
    if (encoded && StopAsked(stop, true)) {
        encoded = false;
        error = "stopped";
    }
    if (!encoded || !file.Close()) {
        file.Abandon();
        out.Error("Cannot write picture '" + path + "'" + (error.empty() ? "" : ": " + error) + ".\n");
        return false;
    }
    return true;
}

bool WritePngRows(const std::string& path, int width, int height, const PngRowSource& row, MessageSink& out,
                  const StopCheck& stop) {
    AtomicFile file(path);
    // The inner call has already reported its failure and abandoned the file, so a second line
    // here would break the promise of one.
    if (!WritePngRows(file, path, width, height, row, out, stop)) return false;
    if (!file.Commit()) {
        out.Error("Cannot write picture '" + path + "'.\n");
        return false;
    }
    return true;
}

}  // namespace vantrel::pictures
