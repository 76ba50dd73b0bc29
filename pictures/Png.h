#ifndef VANTREL_PICTURES_PNG_H
#define VANTREL_PICTURES_PNG_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/AtomicFile.h"
#include "model/Messages.h"
#include "model/StopCheck.h"

namespace vantrel::pictures {

// Writes an 8-bit RGB picture as a PNG file through libpng: rgb holds width * height * 3 bytes,
// rows from the top, each from the left. The file is written beside the target and renamed into
// place when complete. Returns false after one error line to out when the size is not positive or
// does not match rgb, or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              model::MessageSink& out);

// Fills one row of a picture: row counts from the top, rgb has room for width * 3 bytes.
typedef std::function<void(int row, uint8_t* rgb)> PngRowSource;

// The same for a picture made row by row, so that a large picture is never held whole: row is
// called once for each row, from the top. Returns false after one error line to out when the size is
// not positive, the file cannot be written or stop (asked every 64 rows and before the file is put
// in place) answered true.
bool WritePngRows(const std::string& path, int width, int height, const PngRowSource& row,
                  model::MessageSink& out, const model::StopCheck& stop = {});

// The same into file (the AtomicFile of path), closed but not put in place: the caller commits
// it, with the other files of its run (CommitTogether). On failure file is abandoned.
bool WritePngRows(model::AtomicFile& file, const std::string& path, int width, int height,
                  const PngRowSource& row, model::MessageSink& out, const model::StopCheck& stop = {});

}  // namespace vantrel::pictures

#endif
