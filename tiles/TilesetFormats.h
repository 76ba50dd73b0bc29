#ifndef VANTREL_TILES_TILESETFORMATS_H
#define VANTREL_TILES_TILESETFORMATS_H

#include <string>
#include <string_view>
#include <vector>

#include "model/Messages.h"
#include "model/StopCheck.h"
#include "tiles/Tile.h"
#include "tiles/TilesetReader.h"

namespace vantrel::tiles {

// The tileset files Vantrel reads and writes: its own .tds records (with a .tdp seed file), and
// the tilesets of two other simulators, xgrow's plain-text ".tiles" and the stxg tileset, as YAML
// or as JSON. The readers of the others give the same tiles the .tds reader gives, so every
// command grows, checks and exports them alike. Every front end takes the formats it shows and
// accepts from TilesetFormats(): a new format is one entry there, with its reader and writer.

enum class TilesetFileKind { None, Tds, Xgrow, Stxg, Json };

struct ForeignTileset;
struct SimulatorExport;

// One format of tileset file.
struct TilesetFormat {
    TilesetFileKind kind = TilesetFileKind::None;
    const char* name = "";                // what --format and Python's format= call it: "xgrow"
    std::vector<std::string> extensions;  // lower case, without the dot; the first is the one written
    const char* label = "";               // the file dialogs' name of the type: "xgrow tiles"
    const char* description = "";         // what the help says it is: "xgrow's .tiles text"
    const char* seedExtension = nullptr;  // the seed file beside it ("tdp"); nullptr when the file
                                          // places its own seed
    // Reads a file of the format (its tiles and what it says beside them; the seed when it places
    // its own); errors as the readers write them.
    bool (*read)(const std::string& path, ForeignTileset& result, model::MessageSink& out,
                 const model::StopCheck& stop) = nullptr;
    // Writes an export for the other simulator; nullptr for .tds, which is written with its seed
    // file and takes no field.
    void (*write)(const SimulatorExport& plan, std::ostream& out) = nullptr;
};

// The formats, in the order the help and the file dialogs list them: xgrow, stxg, json, tds.
const std::vector<TilesetFormat>& TilesetFormats();
// The format of a kind other than None.
const TilesetFormat& TilesetFormatOf(TilesetFileKind kind);
// The format called name; nullptr for none.
const TilesetFormat* TilesetFormatNamed(std::string_view name);
// The format whose extension path ends in, in any case ("x.YAML" is stxg); nullptr for none.
const TilesetFormat* TilesetFormatOfPath(std::string_view path);
// The names of the formats, "xgrow, stxg, json or tds"; with forSimulators only those with a
// writer for another simulator ("xgrow, stxg or json"); quote puts each in double quotes.
std::string TilesetFormatNames(bool forSimulators, bool quote = false);

// The kind a file name shows by its extension, in any case: ".tds", ".tiles", ".yaml" or ".yml",
// ".json"; None for any other name.
TilesetFileKind TilesetFileKindOfName(const std::string& path);

// The kind the start of a file's text shows, None when it looks like none of them: a first
// word TILENAME (after blank lines) is a .tds file; a first line that is a "%" comment or starts
// "tile edges" or "num tile types" is xgrow; a first line that starts with "{" is stxg as JSON;
// a first line after "#" comment lines that starts with one of stxg's top-level keys ("tiles:",
// "bonds:", "glues:", "xgrowargs:") is stxg.
TilesetFileKind TilesetFileKindOfText(std::string_view start);

// The kind of the file at path: by its extension when it has one of the above, otherwise by its
// first 4 KiB (None when it can't be read).
TilesetFileKind TilesetFileKindOfFile(const std::string& path);

// A tileset read from a file of another simulator: its tiles, and the seed and temperature when
// the file gives them.
struct ForeignTileset {
    Tileset tiles;
    std::vector<SeedTile> seeds;     // the file's seed tile; empty when it names none
    Strength temperature;            // the file's T; 0 when it gives none
    TilesetRules rules;              // the glue interactions and double tiles the file gives
    std::vector<std::string> notes;  // what was read but not used, or read as the format
                                     // reads it against what the text seems to say: whole
                                     // sentences, for the reports
    // The relative concentration of each tile type (xgrow's "[c]", stxg's "stoic"), 1 where the
    // file gives none.
    std::vector<double> concentrations;
};

// Why tiles cannot be written to any format, "" when they can: the first side with a negative
// strength, which no reader accepts ("tile 'A' has the strength -3 on its north side; ...").
std::string NegativeStrengthRefusal(const Tileset& tiles);

// Gives every tile whose name an earlier tile already has the name with "#2", "#3", ... after
// it (the first free one, so that "Corner", "Corner" and "Corner#2" become "Corner", "Corner#3"
// and "Corner#2"), and the seeds the names of their tiles. Gives the note that says so, "" when
// every name was unique.
std::string KeepNamesApart(Tileset& tiles, std::vector<SeedTile>& seeds);

// Reads an xgrow .tiles file as xgrow reads it. Each tile type becomes a Tile in file order:
//   name   the name in the "<...>" decoration, else the text of the line's "%" comment, else
//          "tN" (N its number, from 1);
//   color  the "(...)" decoration: "#rrggbb" becomes "RGB(r,g,b)", a colour name is kept;
//   sides  N, E, S, W: glue 0 has no glue ("-99"); glue n is labelled with its name from
//          "binding type names" when given, else with its number, and has the strength of
//          "binding strengths" plus that of a "g(n,n)=s" line (xgrow adds them; either may be
//          missing). Glue numbers joined by "g(a,b)=s" lines (a != b) share the label of the
//          smallest of them, which binds as the simulator binds one label used with several
//          strengths (with the smaller strength); a g line any other strength can't be held and
//          is an error.
// Blanks, tabs and "%" comments may stand between a tile's "}" and its decorations "[c]",
// "(colour)" and "<name>", several tiles and the block's closing "}" may share a line, and the
// tiles may start on the line of "tile edges={". Numbers may be written as decimals with an
// exponent when their value is whole ("2e0"). "size=SIZE" is the field, kept within 32 to 4096
// (256 when not given); "seed=ROW,COL,TILE" places tile number TILE at x = COL,
// y = SIZE - 1 - ROW (xgrow's rows grow southward from the field's north edge, Vantrel's y
// northward), ROW and COL first halved while outside the field as xgrow does; without it the
// first "addflakes=ROW,COL,TILE:..." is the seed, and without both xgrow's default, tile 1 at
// row 250, column 250. "T=" is the temperature. The "[c]" decoration is the tile's relative
// concentration (a number of at least 0), for the kinetic model. Other parameters (Gse, Gmc,
// ...) and lone-word flags are for xgrow's kinetic model or display and are skipped;
// each kind is said in a note of result, as is every place where xgrow's reading moves or adds
// something. On an error writes one line "<name>:<line>: <what is wrong>." to out and returns
// false, result untouched. Memory: the room of what the file holds, whatever counts it
// declares.
bool ReadXgrowText(const std::string& text, const std::string& name, ForeignTileset& result,
                   model::MessageSink& out);
bool ReadXgrowFile(const std::string& path, ForeignTileset& result, model::MessageSink& out,
                   const model::StopCheck& stop = {});

// Reads an stxg tileset, YAML or JSON (JSON is YAML too), through yaml-cpp: "tiles" (required) with each tile's "edges"
// (four bond names or numbers, N, E, S, W; 0 is no glue), "name" (else "tN") and "color" (as
// for xgrow); "bonds" with each bond's "name" and "strength" (1 when not given, and for a bond
// that is not listed); "glues" [a, b, strength] as xgrow's g lines; "xgrowargs" with "seed"
// ("ROW,COL,TILE", [ROW, COL, TILE] or [[ROW, COL, TILE]], placed as xgrow's with "size"), and
// "T" (or "threshold"); a tile's "stoic" is its relative concentration. Other keys are skipped. Errors as for xgrow, with the line of
// the YAML node at fault.
bool ReadStxgText(const std::string& text, const std::string& name, ForeignTileset& result,
                  model::MessageSink& out);
bool ReadStxgFile(const std::string& path, ForeignTileset& result, model::MessageSink& out,
                  const model::StopCheck& stop = {});

}  // namespace vantrel::tiles

#endif
