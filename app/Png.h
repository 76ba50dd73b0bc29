#ifndef VANTREL_APP_PNG_H
#define VANTREL_APP_PNG_H

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGB picture as a PNG file through libpng: rgb holds width * height * 3 bytes,
// rows from the top, each from the left. The file is written beside the target and renamed into
// place when complete. Returns false after one message line when the size is not positive or
// does not match rgb, or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

#endif
