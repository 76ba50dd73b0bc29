#ifndef VANTREL_TILES_TILESETWRITER_H
#define VANTREL_TILES_TILESETWRITER_H

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tiles/Tile.h"

// If the tile's name is empty, sets it to its four bare side labels joined by "|" in the order
// N, E, S, W. A non-empty name is left alone.
void BuildDefaultName(Tile& tile);

// The tile's name as its record shows it: the prefix, the name (or, when it is empty, the name
// BuildDefaultName would give it) and the suffix.
std::string WrittenName(const Tile& tile);

// The label of the tile's side (0 N, 1 E, 2 S, 3 W) as its record shows it: "-99" for no glue,
// otherwise the prefix when the side is prefixed, the label and the suffix.
std::string WrittenSideLabel(const Tile& tile, int side);

// Writes one TILENAME ... CREATE record of the tile to the stream, naming it first with
// BuildDefaultName (so the tile keeps the filled name).
void WriteTileRecord(Tile& tile, std::ostream& stream);

// Writes tile records to a tileset file piece by piece, so that a generator can hand its tiles
// over as it builds them instead of holding the whole tileset: the tiles of a large tileset take
// several times the room of their text.
class TilesetFileWriter {
public:
    // Creates or truncates the file at path; false when it can't be opened.
    bool Open(const std::string& path);
    // Appends the records of the tiles, each followed by an empty line. A tile with an empty name
    // is written under the name BuildDefaultName would give it, but is left unchanged (the
    // default name is not kept). Does nothing when the file is not open or a write has failed.
    void Write(const Tileset& tiles);
    // Writes what is pending and closes the file; true when it was open and every write and the
    // closing succeeded.
    bool Close();

private:
    std::ofstream out;
    std::vector<char> pending;  // records not yet handed to the stream: the first `used` bytes
    std::size_t used = 0;
    bool opened = false;
};

// Creates or truncates the file at path and writes every tile in order, each record followed by
// an empty line; every tile is named first with BuildDefaultName, so it keeps the name it was
// written under. Returns false when the file can't be opened or a write or the closing fails.
bool WriteTileset(Tileset& tileset, const std::string& path);

#endif
