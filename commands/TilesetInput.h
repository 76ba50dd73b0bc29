#ifndef VANTREL_COMMANDS_TILESETINPUT_H
#define VANTREL_COMMANDS_TILESETINPUT_H

#include <string>
#include <vector>

#include "model/Messages.h"
#include "model/StopCheck.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetReader.h"

namespace vantrel::commands {

// A tileset file of any kind Vantrel reads (tiles::TilesetFormats(): a .tds file with its .tdp
// seed file, an xgrow .tiles file, an stxg tileset as YAML or JSON) with its seed, as every
// command and front end reads one.

struct LoadedTileset {
    tiles::Tileset tiles;
    std::vector<tiles::SeedTile> seeds;
    tiles::Strength temperature;  // the file's own temperature (xgrow's T); 0 when it gives none
    tiles::TilesetRules rules;    // its glue interactions and double tiles; none for a .tds file
    tiles::TilesetFileKind kind = tiles::TilesetFileKind::None;
    std::string seedFile;  // the seed file read; "" when the seed came from the tileset file
    // What the reading says beside the tiles, whole sentences: parameters of the file that are
    // not used, a seed moved as the format moves it, tile names kept apart (KeepNamesApart).
    std::vector<std::string> notes;
    // The relative concentration of each tile type from an xgrow or stxg file; empty (all 1)
    // for a .tds file.
    std::vector<double> concentrations;
};

// Writes each of loaded's notes as a line "<path>: note: <note>" to out.
void SayTilesetNotes(const LoadedTileset& loaded, const std::string& path, model::MessageSink& out);

// The seed file a tileset file reads when none is given: a .tds file its companion .tdp; the
// other kinds place their seed themselves ("").
std::string DefaultSeedFile(const std::string& tilesetPath);

// Reads the tileset file at path (its kind by TilesetFileKindOfFile) and its seed: the seed file
// seedPath when not empty, else DefaultSeedFile, else the tileset file's own seed tile. Returns
// false after the readers' error line, or "<path>: the file places no seed tile; give a seed file
// (NAME X Y lines) with it" when there is none; loaded is then untouched. Tiles that repeat an
// earlier tile's name get a suffix (KeepNamesApart), said in a note. stop, when given, is
// asked between blocks of the files (Ctrl+C in Python): a stopped read returns false.
bool LoadTilesetFiles(const std::string& path, const std::string& seedPath, LoadedTileset& loaded,
                      model::MessageSink& out, const model::StopCheck& stop = {});

// The tile types of the tileset file at path, of any kind, without its seed. False after the
// readers' error line.
bool ReadTilesOfFile(const std::string& path, tiles::Tileset& tiles, model::MessageSink& out);

}  // namespace vantrel::commands

#endif
