#include "tiles/TilesetWriter.h"

#include <fstream>
#include <vector>

void BuildDefaultName(Tile& tile) {
    if (!tile.name.empty()) return;
    tile.name = tile.sides[0].label + "|" + tile.sides[1].label + "|" + tile.sides[2].label + "|" +
                tile.sides[3].label;
}

namespace {

// A side's label as the file shows it: no glue is always "-99"; otherwise the prefix when the
// side is prefixed, the label, then the suffix.
void WriteSideLabel(const Tile& tile, const TileSide& side, std::ostream& stream) {
    if (side.label == "-99") {
        stream << "-99";
        return;
    }
    if (side.prefixed) stream << tile.prefix;
    stream << side.label << tile.suffix;
}

}  // namespace

void WriteTileRecord(Tile& tile, std::ostream& stream) {
    BuildDefaultName(tile);
    stream << "TILENAME " << tile.prefix << tile.name << tile.suffix << '\n';
    if (!tile.color.empty()) stream << "TILECOLOR " << tile.color << '\n';
    stream << "LABEL " << tile.prefix << tile.label << tile.suffix << '\n';
    stream << "NORTHBIND " << tile.sides[0].strength << '\n';
    stream << "EASTBIND " << tile.sides[1].strength << '\n';
    stream << "SOUTHBIND " << tile.sides[2].strength << '\n';
    stream << "WESTBIND " << tile.sides[3].strength << '\n';
    static const char* const labelKeywords[4] = {"NORTHLABEL ", "EASTLABEL ", "SOUTHLABEL ",
                                                 "WESTLABEL "};
    for (int s = 0; s < 4; ++s) {
        stream << labelKeywords[s];
        WriteSideLabel(tile, tile.sides[s], stream);
        stream << '\n';
    }
    stream << "CREATE\n";
}

bool WriteTileset(Tileset& tileset, const std::string& path) {
    // A large buffer keeps a tileset of hundreds of megabytes close to the cost of copying it.
    // It is declared first so that it outlives the stream.
    std::vector<char> buffer(1 << 20);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(path, std::ios::out | std::ios::trunc);
    if (!out) return false;
    for (Tile& tile : tileset) {
        WriteTileRecord(tile, out);
        out << '\n';
        if (!out) break;
    }
    out.close();
    return !out.fail();
}
