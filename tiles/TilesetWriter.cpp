// Tileset file records. A record is assembled in memory and handed to the stream in large
// pieces: a generated tileset can be hundreds of megabytes, and going through the stream's
// formatting field by field costs several times what the bytes themselves cost.

#include "tiles/TilesetWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

using namespace vantrel::model;

namespace vantrel::tiles {

void BuildDefaultName(Tile& tile) {
    if (!tile.name.empty()) return;
    tile.name.reserve(tile.sides[0].label.size() + tile.sides[1].label.size() + tile.sides[2].label.size() +
                      tile.sides[3].label.size() + 3);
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

// Copies a short text with at most two fixed-size moves that overlap in the middle, the way
// library copies handle small sizes, but without a call per piece: most pieces of a record are
// a few bytes long. Reads and writes only the n bytes of the text.
inline char* PutBytes(char* at, const char* text, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(at, text, 8);
        std::memcpy(at + n - 8, text + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(at, text, 4);
        std::memcpy(at + n - 4, text + n - 4, 4);
    } else if (n < 4) {
        if (n > 0) {
            at[0] = text[0];
            at[n / 2] = text[n / 2];
            at[n - 1] = text[n - 1];
        }
    } else {
        std::memcpy(at, text, n);
    }
    return at + n;
}

inline char* Put(char* at, const std::string& text) { return PutBytes(at, text.data(), text.size()); }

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

// A strength as Strength::ToString writes it, whole ones by the quick way.
inline char* PutStrength(char* at, Strength strength) {
    if (strength.IsWhole() && strength >= 0 && strength <= 9)
        return PutInt(at, static_cast<int>(strength.WholeValue()));
    return Put(at, strength.ToString());
}

// A side's label as the file shows it: no glue is always kNoGlueLabel; otherwise the prefix when the
// side is prefixed, the label, then the suffix.
inline char* PutSideLabel(char* at, const Tile& tile, const TileSide& side) {
    if (!side.HasGlue()) return Put(at, kNoGlueLabel);
    if (side.prefixed) at = Put(at, tile.prefix);
    at = Put(at, side.label);
    return Put(at, tile.suffix);
}

// The most bytes the record of the tile can take, the empty line after it included; an empty
// name counts as the four side labels it stands for.
std::size_t RecordBound(const Tile& tile) {
    const std::size_t around = tile.prefix.size() + tile.suffix.size();
    std::size_t labels = 0;
    for (const TileSide& side : tile.sides) labels += side.label.size();
    const std::size_t name = tile.name.empty() ? labels + 3 : tile.name.size();
    return 160 + 6 * around + 4 * 24 + name + labels + tile.label.size() + tile.color.TextBound();
}

// The name BuildDefaultName gives a tile with an empty name: its bare side labels joined by "|".
inline char* PutDefaultName(char* at, const Tile& tile) {
    at = Put(at, tile.sides[0].label);
    for (int s = 1; s < 4; ++s) {
        *at++ = '|';
        at = Put(at, tile.sides[s].label);
    }
    return at;
}

// Writes the record of the tile at at, a tile with an empty name under its default name; gives
// back the end of what was written.
char* PutRecord(char* at, const Tile& tile) {
    at = Put(at, "TILENAME ");
    at = Put(at, tile.prefix);
    at = tile.name.empty() ? PutDefaultName(at, tile) : Put(at, tile.name);
    at = Put(at, tile.suffix);
    if (!tile.color.empty()) {
        at = Put(at, "\nTILECOLOR ");
        at = tile.color.PutText(at);
    }
    at = Put(at, "\nLABEL ");
    at = Put(at, tile.prefix);
    at = Put(at, tile.label);
    at = Put(at, tile.suffix);
    at = Put(at, "\nNORTHBIND ");
    at = PutStrength(at, tile.sides[0].strength);
    at = Put(at, "\nEASTBIND ");
    at = PutStrength(at, tile.sides[1].strength);
    at = Put(at, "\nSOUTHBIND ");
    at = PutStrength(at, tile.sides[2].strength);
    at = Put(at, "\nWESTBIND ");
    at = PutStrength(at, tile.sides[3].strength);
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

std::string WrittenName(const Tile& tile) {
    std::string name = tile.prefix;
    if (!tile.name.empty()) {
        name += tile.name;
    } else {
        name += tile.sides[0].label;
        for (int s = 1; s < 4; ++s) name += "|" + tile.sides[s].label;
    }
    return name + tile.suffix;
}

std::string WrittenSideLabel(const Tile& tile, int side) {
    const TileSide& glue = tile.sides[side];
    if (!glue.HasGlue()) return kNoGlueLabel;
    return (glue.prefixed ? tile.prefix : std::string()) + glue.label + tile.suffix;
}

bool TilesetFileWriter::Open(const std::string& path) {
    file.reset(new AtomicFile(path));
    opened = file->IsOpen();
    if (!opened) file.reset();
    used = 0;
    return opened;
}

void TilesetFileWriter::Write(const Tileset& tiles, const StopCheck& stop) {
    const std::size_t chunk = std::size_t(1) << 20;
    if (!opened) return;
    std::ofstream& out = file->Stream();
    if (!out) return;
    for (const Tile& tile : tiles) {
        const std::size_t bound = RecordBound(tile);
        if (used + bound > pending.size()) {
            out.write(pending.data(), static_cast<std::streamsize>(used));
            used = 0;
            if (!out) return;
            if (StopAsked(stop)) {
                Abandon();
                return;
            }
            if (bound > pending.size()) pending.resize(std::max(bound, chunk));
        }
        char* end = PutRecord(pending.data() + used, tile);
        *end++ = '\n';
        used = static_cast<std::size_t>(end - pending.data());
    }
}

bool TilesetFileWriter::Close() {
    if (!opened) return false;
    std::ofstream& out = file->Stream();
    if (out) out.write(pending.data(), static_cast<std::streamsize>(used));
    used = 0;
    opened = false;
    const bool committed = file->Commit();
    file.reset();
    return committed;
}

void TilesetFileWriter::Abandon() {
    used = 0;
    opened = false;
    file.reset();
}

bool WriteTileset(Tileset& tileset, const std::string& path) {
    TilesetFileWriter writer;
    if (!writer.Open(path)) return false;
    // The tiles keep the names they are written under.
    for (Tile& tile : tileset) BuildDefaultName(tile);
    writer.Write(tileset);
    return writer.Close();
}

}  // namespace vantrel::tiles
