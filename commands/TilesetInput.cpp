/*
 * Turns a tileset file of any supported format into one LoadedTileset holding tiles, seed, rules
 * and notes. The kind found from the path picks a format entry, whose reader fills a
 * ForeignTileset that is then moved across. LoadTilesetFiles adds the seed and settles repeated
 * names, while ReadTilesOfFile stops after the tiles. Errors go to the message sink and come back
 * as false.
 */
#include "commands/TilesetInput.h"

#include <utility>

#include "commands/ShapeInput.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::commands {

std::string DefaultSeedFile(const std::string& tilesetPath) {
    const TilesetFileKind kind = TilesetFileKindOfFile(tilesetPath);
    if (kind == TilesetFileKind::None) return std::string();
    const char* seed = TilesetFormatOf(kind).seedExtension;
    return seed == nullptr ? std::string() : CompanionFileName(tilesetPath, seed);
}

void SayTilesetNotes(const LoadedTileset& loaded, const std::string& path, MessageSink& out) {
    for (const std::string& note : loaded.notes) Say(out) << path << ": note: " << note << "\n";
}

namespace {

// The tileset file alone, of any kind, through its format's reader: its tiles and, for the kinds
// that place it, its seed. A file of no kind is read as a .tds file, whose reader says what it
// lacks.
bool ReadTilesetOfAnyKind(const std::string& path, LoadedTileset& read, MessageSink& out,
                          const StopCheck& stop) {
    // Stays None even when the .tds reader is used below, so the caller can still tell that the
    // path matched no kind.
    read.kind = TilesetFileKindOfFile(path);
    ForeignTileset foreign;
    if (!TilesetFormatOf(read.kind == TilesetFileKind::None ? TilesetFileKind::Tds : read.kind)
             .read(path, foreign, out, stop))
        return false;
    read.tiles = std::move(foreign.tiles);
    read.seeds = std::move(foreign.seeds);
    read.temperature = foreign.temperature;
    read.notes = std::move(foreign.notes);
    read.concentrations = std::move(foreign.concentrations);
    read.rules = std::move(foreign.rules);
    return true;
}

}  // namespace

bool ReadTilesOfFile(const std::string& path, Tileset& tiles, MessageSink& out) {
    LoadedTileset read;
    if (!ReadTilesetOfAnyKind(path, read, out, {})) return false;
    tiles = std::move(read.tiles);
    return true;
}

bool LoadTilesetFiles(const std::string& path, const std::string& seedPath, LoadedTileset& loaded,
                      MessageSink& out, const StopCheck& stop) {
    LoadedTileset read;
    if (!ReadTilesetOfAnyKind(path, read, out, stop)) return false;
    read.seedFile = seedPath.empty() ? DefaultSeedFile(path) : seedPath;
    if (!read.seedFile.empty()) {
        // A seed file replaces any seed the tileset placed itself, so the two never mix.
        read.seeds.clear();
        if (!ReadSeedFile(read.seedFile, read.tiles, read.seeds, out, stop)) return false;
    } else if (read.seeds.empty()) {
        out.Error(path + ": the file places no seed tile; give a seed file (NAME X Y lines) with it\n");
        return false;
    }
    // Runs after the seed file is read, so ReadSeedFile gets the tile names as the tileset's
    // reader left them.
    const std::string renamed = KeepNamesApart(read.tiles, read.seeds);
    if (!renamed.empty()) read.notes.push_back(renamed);
    // The only write to loaded, which keeps it untouched on each failing return above.
    loaded = std::move(read);
    return true;
}

}  // namespace vantrel::commands
