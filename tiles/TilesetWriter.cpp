// Tileset file records. A record is assembled in memory and handed to the stream in large
// pieces: a generated tileset can be hundreds of megabytes, and going through the stream's
// formatting field by field costs several times what the bytes themselves cost.

#include "tiles/TilesetWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

void BuildDefaultName(Tile& tile) {
    if (!tile.name.empty()) return;
    tile.name.reserve(tile.sides[0].label.size() + tile.sides[1].label.size() +
                      tile.sides[2].label.size() + tile.sides[3].label.size() + 3);
    tile.name += tile.sides[0].label;
    for (int s = 1; s < 4; ++s) {
        tile.name += '|';
        tile.name += tile.sides[s].label;
    }
}

namespace {

// Records are put together with plain copies into a buffer that is known to be large enough:
// a record has some forty pieces, and checking capacity for each of them costs more than
// copying the bytes.

inline char* Put(char* at, const std::string& text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

template <std::size_t n>
inline char* Put(char* at, const char (&text)[n]) {
    std::memcpy(at, text, n - 1);
    return at + (n - 1);
}

inline char* PutInt(char* at, int n) {
    if (n >= 0 && n <= 9) {
        *at = static_cast<char>('0' + n);
        return at + 1;
    }
    return Put(at, std::to_string(n));
}

// A side's label as the file shows it: no glue is always "-99"; otherwise the prefix when the
// side is prefixed, the label, then the suffix.
inline char* PutSideLabel(char* at, const Tile& tile, const TileSide& side) {
    if (side.label == "-99") return Put(at, "-99");
    if (side.prefixed) at = Put(at, tile.prefix);
    at = Put(at, side.label);
    return Put(at, tile.suffix);
}

// The most bytes the record of a named tile can take, the empty line after it included.
std::size_t RecordBound(const Tile& tile) {
    const std::size_t around = tile.prefix.size() + tile.suffix.size();
    std::size_t bound = 160 + 2 * around + tile.name.size() + tile.label.size() + tile.color.size();
    for (const TileSide& side : tile.sides) bound += around + side.label.size() + 12;
    return bound;
}

// Writes the record of the named tile at at; gives back the end of what was written.
char* PutRecord(char* at, const Tile& tile) {
    at = Put(at, "TILENAME ");
    at = Put(at, tile.prefix);
    at = Put(at, tile.name);
    at = Put(at, tile.suffix);
    if (!tile.color.empty()) {
        at = Put(at, "\nTILECOLOR ");
        at = Put(at, tile.color);
    }
    at = Put(at, "\nLABEL ");
    at = Put(at, tile.prefix);
    at = Put(at, tile.label);
    at = Put(at, tile.suffix);
    at = Put(at, "\nNORTHBIND ");
    at = PutInt(at, tile.sides[0].strength);
    at = Put(at, "\nEASTBIND ");
    at = PutInt(at, tile.sides[1].strength);
    at = Put(at, "\nSOUTHBIND ");
    at = PutInt(at, tile.sides[2].strength);
    at = Put(at, "\nWESTBIND ");
    at = PutInt(at, tile.sides[3].strength);
    at = Put(at, "\nNORTHLABEL ");
    at = PutSideLabel(at, tile, tile.sides[0]);
    at = Put(at, "\nEASTLABEL ");
    at = PutSideLabel(at, tile, tile.sides[1]);
    at = Put(at, "\nSOUTHLABEL ");
    at = PutSideLabel(at, tile, tile.sides[2]);
    at = Put(at, "\nWESTLABEL ");
    at = PutSideLabel(at, tile, tile.sides[3]);
    return Put(at, "\nCREATE\n");
}

}  // namespace

void WriteTileRecord(Tile& tile, std::ostream& stream) {
    BuildDefaultName(tile);
    std::vector<char> record(RecordBound(tile));
    char* end = PutRecord(record.data(), tile);
    stream.write(record.data(), end - record.data());
}

bool TilesetFileWriter::Open(const std::string& path) {
    out.open(path, std::ios::out | std::ios::trunc);
    opened = out.is_open();
    used = 0;
    return opened;
}

void TilesetFileWriter::Write(Tileset& tiles) {
    const std::size_t chunk = std::size_t(1) << 20;
    if (!opened || !out) return;
    for (Tile& tile : tiles) {
        BuildDefaultName(tile);
        const std::size_t bound = RecordBound(tile);
        if (used + bound > pending.size()) {
            out.write(pending.data(), static_cast<std::streamsize>(used));
            used = 0;
            if (!out) return;
            if (bound > pending.size()) pending.resize(std::max(bound, chunk));
        }
        char* end = PutRecord(pending.data() + used, tile);
        *end++ = '\n';
        used = static_cast<std::size_t>(end - pending.data());
    }
}

bool TilesetFileWriter::Close() {
    if (!opened) return false;
    if (out) out.write(pending.data(), static_cast<std::streamsize>(used));
    used = 0;
    opened = false;
    out.close();
    return !out.fail();
}

bool WriteTileset(Tileset& tileset, const std::string& path) {
    TilesetFileWriter writer;
    if (!writer.Open(path)) return false;
    writer.Write(tileset);
    return writer.Close();
}
