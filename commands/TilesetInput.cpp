#include "commands/TilesetInput.h"

#include <utility>

#include "commands/ShapeInput.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::commands {

std::string DefaultSeedFile(const std::string& tilesetPath) {
    if (TilesetFileKindOfFile(tilesetPath) == TilesetFileKind::Tds)
        return CompanionFileName(tilesetPath, "tdp");
    return std::string();
}

namespace {

// The tileset file alone, of any kind: its tiles and, for the kinds that place it, its seed.
bool ReadTilesetOfAnyKind(const std::string& path, LoadedTileset& read, MessageSink& out,
                          const StopCheck& stop) {
    read.kind = TilesetFileKindOfFile(path);
    if (read.kind == TilesetFileKind::Xgrow || read.kind == TilesetFileKind::Stxg) {
        ForeignTileset foreign;
        const bool ok = read.kind == TilesetFileKind::Xgrow ? ReadXgrowFile(path, foreign, out)
                                                            : ReadStxgFile(path, foreign, out);
        if (!ok || StopAsked(stop)) return false;
        read.tiles = std::move(foreign.tiles);
        read.seeds = std::move(foreign.seeds);
        read.temperature = foreign.temperature;
        read.concentrations = std::move(foreign.concentrations);
        read.rules = std::move(foreign.rules);
        return true;
    }
    return ReadTilesetFile(path, read.tiles, out, stop);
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
        read.seeds.clear();
        if (!ReadSeedFile(read.seedFile, read.tiles, read.seeds, out, stop)) return false;
    } else if (read.seeds.empty()) {
        out.Error(path + ": the file places no seed tile; give a seed file (NAME X Y lines) with it\n");
        return false;
    }
    loaded = std::move(read);
    return true;
}

}  // namespace vantrel::commands
