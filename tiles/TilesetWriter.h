#ifndef VANTREL_TILES_TILESETWRITER_H
#define VANTREL_TILES_TILESETWRITER_H

#include <ostream>
#include <string>

#include "tiles/Tile.h"

// If the tile's name is empty, sets it to its four bare side labels joined by "|" in the order
// N, E, S, W. A non-empty name is left alone.
void BuildDefaultName(Tile& tile);

// Writes one TILENAME ... CREATE record of the tile to the stream, naming it first with
// BuildDefaultName (so the tile keeps the filled name).
void WriteTileRecord(Tile& tile, std::ostream& stream);

// Creates or truncates the file at path and writes every tile in order, each record followed by
// an empty line. Returns false when the file can't be opened or a write or the closing fails.
bool WriteTileset(Tileset& tileset, const std::string& path);

#endif
