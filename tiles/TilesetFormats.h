#ifndef VANTREL_TILES_TILESETFORMATS_H
#define VANTREL_TILES_TILESETFORMATS_H

#include <string>
#include <string_view>
#include <vector>

#include "model/Messages.h"
#include "tiles/Tile.h"
#include "tiles/TilesetReader.h"

namespace vantrel::tiles {

// The tileset files Vantrel reads: its own .tds records (with a .tdp seed file), and the tilesets
// of two other simulators, xgrow's plain-text ".tiles" and the stxg YAML tileset. The readers of
// the other two give the same tiles the .tds reader gives, so every command grows, checks and
// exports them alike.

enum class TilesetFileKind { None, Tds, Xgrow, Stxg };

// The kind a file name shows by its extension, in any case: ".tds", ".tiles", ".yaml" or ".yml";
// None for any other name.
TilesetFileKind TilesetFileKindOfName(const std::string& path);

// The kind the start of a file's text shows, None when it looks like none of them: a first
// word TILENAME (after blank lines) is a .tds file; a first line that is a "%" comment or starts
// "tile edges" or "num tile types" is xgrow; a first line after "#" comment lines that starts
// with one of stxg's top-level keys ("tiles:", "bonds:", "glues:", "xgrowargs:") is stxg.
TilesetFileKind TilesetFileKindOfText(std::string_view start);

// The kind of the file at path: by its extension when it has one of the above, otherwise by its
// first 4 KiB (None when it can't be read).
TilesetFileKind TilesetFileKindOfFile(const std::string& path);

// A tileset read from a file of another simulator: its tiles, and the seed and temperature when
// the file gives them.
struct ForeignTileset {
    Tileset tiles;
    std::vector<SeedTile> seeds;  // the file's seed tile; empty when it names none
    Strength temperature;         // the file's T; 0 when it gives none
    TilesetRules rules;           // the glue interactions and double tiles the file gives
    // The relative concentration of each tile type (xgrow's "[c]", stxg's "stoic"), 1 where the
    // file gives none.
    std::vector<double> concentrations;
};

// Reads an xgrow .tiles file. Each tile type becomes a Tile in file order:
//   name   the name in the "<...>" decoration, else the text of the line's "%" comment, else
//          "tN" (N its number, from 1);
//   color  the "(...)" decoration: "#rrggbb" becomes "RGB(r,g,b)", a colour name is kept;
//   sides  N, E, S, W: glue 0 has no glue ("-99"); glue n is labelled with its name from
//          "binding type names" when given, else with its number, and has the strength of
//          "binding strengths". Glue numbers joined by "g(a,b)=s" lines share the label of the
//          smallest of them, which binds as the simulator binds one label used with several
//          strengths (with the smaller strength); a g line any other strength can't be held and
//          is an error.
// "seed=ROW,COL,TILE" places tile number TILE at x = COL, y = SIZE - 1 - ROW with the field's
// "size=SIZE" (xgrow's rows grow southward from the field's north edge, Vantrel's y northward;
// y = -ROW when the file gives no size); "T=" is the temperature; the "[c]" decoration is the
// tile's relative concentration (a number of at least 0). Other parameters (Gse, Gmc, ...) are for
// xgrow's kinetic model and are skipped. On an error writes one
// line "<name>:<line>: <what is wrong>" to out and returns false, result untouched.
bool ReadXgrowText(const std::string& text, const std::string& name, ForeignTileset& result,
                   model::MessageSink& out);
bool ReadXgrowFile(const std::string& path, ForeignTileset& result, model::MessageSink& out);

// Reads an stxg YAML tileset (through yaml-cpp): "tiles" (required) with each tile's "edges"
// (four bond names or numbers, N, E, S, W; 0 is no glue), "name" (else "tN") and "color" (as
// for xgrow); "bonds" with each bond's "name" and "strength" (1 when not given, and for a bond
// that is not listed); "glues" [a, b, strength] as xgrow's g lines; "xgrowargs" with "seed"
// ("ROW,COL,TILE", [ROW, COL, TILE] or [[ROW, COL, TILE]], placed as xgrow's with "size"), and
// "T" (or "threshold"); a tile's "stoic" is its relative concentration. Other keys are skipped. Errors as for xgrow, with the line of
// the YAML node at fault.
bool ReadStxgText(const std::string& text, const std::string& name, ForeignTileset& result,
                  model::MessageSink& out);
bool ReadStxgFile(const std::string& path, ForeignTileset& result, model::MessageSink& out);

}  // namespace vantrel::tiles

#endif
