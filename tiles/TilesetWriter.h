#ifndef VANTREL_TILES_TILESETWRITER_H
#define VANTREL_TILES_TILESETWRITER_H

#include <memory>
#include <string>
#include <vector>

#include "model/AtomicFile.h"
#include "model/StopCheck.h"
#include "tiles/Tile.h"

namespace vantrel::tiles {

// If the tile's name is empty, sets it to its four bare side labels joined by "|" in the order
// N, E, S, W. A non-empty name is left alone.
void BuildDefaultName(Tile& tile);

// The tile's name as its record shows it: the prefix, the name (or, when it is empty, the name
// BuildDefaultName would give it) and the suffix.
std::string WrittenName(const Tile& tile);

// The label of the tile's side (0 N, 1 E, 2 S, 3 W) as its record shows it: kNoGlueLabel for no glue,
// otherwise the prefix when the side is prefixed, the label and the suffix.
std::string WrittenSideLabel(const Tile& tile, int side);

// Writes tile records to a tileset file piece by piece, so that a generator can hand its tiles
// over as it builds them instead of holding the whole tileset: the tiles of a large tileset take
// several times the room of their text. The records go to a temporary file that replaces the
// file at path only when Close succeeds (see AtomicFile): a failed or abandoned tileset never
// leaves a truncated file in place of the previous one.
class TilesetFileWriter {
public:
    // Starts the file that will replace the one at path; false when it can't be created.
    bool Open(const std::string& path);
    // Appends the records of the tiles, each followed by an empty line. A tile with an empty name
    // is written under the name BuildDefaultName would give it, but is left unchanged (the
    // default name is not kept). Does nothing when the file is not open or a write has failed.
    // stop, when set, is asked after each block of records handed to the file; when it answers
    // true the file is abandoned (as by Abandon) and Close returns false.
    void Write(const Tileset& tiles, const model::StopCheck& stop = {});
    // Writes what is pending, closes the file and puts it in place; true when it was open and
    // every write, the closing and the replacing succeeded. Otherwise the file at path is left
    // as it was.
    bool Close();
    // Drops the file being written, leaving the file at path as it was (also done when the
    // writer is destroyed before Close).
    void Abandon();

private:
    std::unique_ptr<model::AtomicFile> file;
    std::vector<char> pending;  // records not yet handed to the stream: the first `used` bytes
    std::size_t used = 0;
    bool opened = false;
};

// Writes every tile in order to the file at path, each record followed by an empty line,
// replacing the file once it is complete; every tile is named first with BuildDefaultName, so it
// keeps the name it was written under. Returns false, leaving an existing file as it was, when
// the file can't be created or a write or the closing fails.
bool WriteTileset(Tileset& tileset, const std::string& path);

}  // namespace vantrel::tiles

#endif
