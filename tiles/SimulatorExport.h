#ifndef VANTREL_TILES_SIMULATOREXPORT_H
#define VANTREL_TILES_SIMULATOREXPORT_H

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/Messages.h"
#include "tiles/Tile.h"
#include "tiles/TilesetFormats.h"

namespace vantrel::tiles {

// What the exports for other simulators share: the numbering of the glues, the colours, the
// field and the place of the seed in it. The formats themselves are in XgrowFormat.h and
// StxgFormat.h.

// The format of an export: a TilesetFileKind whose format has a writer (xgrow, stxg, json).
using SimulatorFormat = TilesetFileKind;

// The name of a format with a writer for another simulator to the format; false for any other
// name (and for "tds").
bool ParseSimulatorFormat(const std::string& name, SimulatorFormat& format);
// Its name: "xgrow", "stxg" or "json".
const char* SimulatorFormatName(SimulatorFormat format);
// The usual extension of a file of the format, without the dot: "tiles", "yaml" or "json".
const char* SimulatorFormatExtension(SimulatorFormat format);

// A glue of the export: a label as the tileset file shows it and one of its strengths.
struct ExportGlue {
    std::string label;
    Strength strength;
};

// Two different glue numbers that bind each other: the numbers of one label with two strengths
// (with the smaller of them), or the numbers of two labels of a glue interaction (with its
// strength).
struct CrossBinding {
    int a = 0, b = 0;  // glue numbers, a < b
    Strength strength;
};

// The glues of a tileset numbered for the export: one number per distinct pair of label and
// strength, from 1 in the order the sides first use them (tiles in order, sides N, E, S, W).
struct GlueTable {
    std::vector<ExportGlue> glues;            // glue number n is glues[n - 1]
    std::vector<std::array<int, 4>> edges;    // per tile, the numbers of its sides N, E, S, W; 0 no glue
    std::vector<CrossBinding> crossBindings;  // every pair of numbers of one label, a nonzero strength
    std::vector<std::string> labelsOfManyStrengths;  // labels with more than one number, in numbering order
};

// Numbers the glues of tiles. A side labelled "-99" has no glue (0); every other side has one,
// even of strength 0, so that the export keeps every glue of the file. Labels are taken as the
// tileset file writes them (the tile's prefix and suffix included).
GlueTable NumberGlues(const Tileset& tiles);
// The same with a tileset's rules: every pair of numbers of the two labels of an interaction
// binds with its strength (a cross binding each, after those of the labels' own numbers), and
// the second half of each double tile shows on its inner side the number its first half shows
// there (the two formats join the halves through equal glues; the inner bond binds nothing).
GlueTable NumberGlues(const Tileset& tiles, const TilesetRules& rules);

// A tile's TILECOLOR as a colour the simulators accept: "RGB(r,g,b)" (blanks allowed, each part
// 0 to 255) becomes "#rrggbb", "#rrggbb" is kept in lower case, a colour name of letters,
// digits and blanks (an X11 name such as "dark red") is kept. Gives "" for an empty colour and
// sets understood to false (leaving the result "") for anything else.
std::string SimulatorColor(const std::string& tileColor, bool& understood);
// The same for a tile's colour: numbers (the generator's colours) become "#rrggbb" straight away;
// a colour read from a file goes by its text as above.
std::string SimulatorColor(const TileColor& color, bool& understood);

// True when text is valid UTF-8 (every YAML and JSON file must be; a .tds or xgrow file of
// 8-bit text need not).
bool IsValidUtf8(std::string_view text);
// text with each byte that is not part of valid UTF-8 replaced by replacement, for a YAML comment.
std::string ValidUtf8(std::string_view text, char replacement);

// A name made of letters, digits and underscores that does not start with a digit: every run of
// characters other than ASCII letters and digits becomes one underscore, none at the ends, "t" is put in
// front of a name that is empty or starts with a digit, and the name is cut to at most 60
// characters.
std::string SafeName(const std::string& text);

// The square field of the simulator and the seed's place in it. Rows grow southward and columns
// eastward, as in xgrow, both counted from 0.
struct SimulatorField {
    long long size = 0;     // side of the field, a power of two
    long long seedRow = 0;  // the seed tile's place
    long long seedColumn = 0;
    int growth = -1;  // the quadrant 0..3 the assembly grows into from the seed; -1 unknown
    int stages = -1;  // the highest stage of the fractal the field holds whole; -1 unknown
};

// The field side for a fractal of the given base when none is asked for: the smallest power of
// two from 256 to 2048 that holds stage 4, or 2048 when none does.
long long FieldSizeForBase(int base);
// The field side for a tileset whose fractal is not known.
const long long kDefaultFieldSize = 2048;
// The field sides an export accepts: powers of two from 32 to 65536.
bool IsFieldSize(long long size);

// The quadrant 0..3 a seed tile grows into: the one between its two sides with glues of
// positive strength when they are two neighbouring sides (north and east: 0, east and south: 1,
// south and west: 2, west and north: 3); -1 otherwise.
int GrowthQuadrantOfSeed(const Tile& seed);

// The side d_k of stage k of the fibered fractal of a base >= 2 (d_0 = base,
// d_{k+1} = base * d_k + (base - 1) * k), or -1 when it exceeds 2^62.
long long FractalStageSide(int base, int stage);

// The margin kept between the seed and the edges of a field of side size: log2(size) + 2.
// Growing into quadrant 0, stage k of the fractal fills a square of side d_k north-east of the
// seed, and its fibres reach one row (column) more south (west) of the seed with every stage;
// a field of side size holds fewer than log2(size) stages of any base, so the fibres stay
// inside the margin, which is also wide enough for a reader that counts rows from 1.
long long FieldMargin(long long size);

// Places the seed in a field of side size (a power of two) for an assembly growing into
// quadrant growth (0..3): at the margin from the two edges the assembly grows away from (for
// quadrant 0 the south and west edges; the others turned alike); for growth -1 in the middle of
// the field. When base >= 2, stages is the highest stage k with d_k + 2 * margin <= size (-1
// when there is none).
SimulatorField PlaceSeed(long long size, int growth, int base);

// What an export writes: the tileset, its numbered glues, the seed tile and the field.
struct SimulatorExport {
    const Tileset* tiles = nullptr;
    const TilesetRules* rules = nullptr;  // the double tiles written; null for none
    Strength temperature = 2;             // the T written
    GlueTable glues;
    int seedType = -1;  // index into tiles
    SimulatorField field;
    std::string source;  // what the tileset came from, for the header comment
    // The relative concentration of each tile (xgrow's "[c]", stxg's "stoic"); empty: all 1.
    // Only those other than 1 are written, so a tileset without them exports as before.
    std::vector<double> concentrations;

    // The concentration of tile t: concentrations[t], or 1 when there is none.
    double ConcentrationOf(std::size_t t) const;
};

// A concentration as the exports write it: the shortest decimal that reads back as the same
// number ("0.5", "2", "1e-05").
std::string ConcentrationText(double value);

// Writes the warnings of an export to out: one line on the labels used with more than one
// strength and one on the colours that are left out, if any.
void PrintExportWarnings(const SimulatorExport& plan, model::MessageSink& out);

// Writes the export in the format to out with the format's writer (WriteXgrowTiles,
// WriteStxgYaml, WriteStxgJson).
void WriteSimulatorExport(const SimulatorExport& plan, SimulatorFormat format, std::ostream& out);

// The xgrow .tiles text: "%" comment lines (the source, the model, the stages the field holds,
// each glue number with its label and strength), "tile edges matches {{N E S W}*}",
// "num tile types=", "num binding types=", "tile edges={" with one line "{N E S W}(#rrggbb) % NAME"
// per tile in order (the colour only when the tile has one, NAME as the tileset file writes it;
// "[c]" before the colour when the tile's concentration c is not 1),
// "}", "binding strengths={...}" on one line, a "g(a,b)=s" line per cross binding, a
// "doubletile=A,B" (east-west) or "vdoubletile=A,B" (north-south) line per double tile (A its
// first half, counted from 1), and the parameter lines "size=", "seed=ROW,COLUMN,TILE" (TILE
// counted from 1), "T=" with the temperature (2 for every generated tileset), "Gse=8" and
// "Gmc=17". Strengths are written as Strength::ToString writes them ("1.96").
void WriteXgrowTiles(const SimulatorExport& plan, std::ostream& out);

// The stxg YAML: comment lines like xgrow's; "bonds" named g1, g2, ... after the glue numbers,
// each with its strength and its label as a comment; "tiles" in order, each with a name of
// SafeName made unique with "_2", "_3", ... (the name in the tileset file as a comment), "edges"
// [N, E, S, W] of bond names (0 for no glue), "color" when it has one and "stoic" when its
// concentration is not 1 (a double tile's is its first half's); a double tile is one
// entry, named after its first half (both names in its comment), with "shape" H (east-west) or
// V (north-south) and its six outer edges clockwise from the north (the north-west one for H);
// "glues" with [ga, gb, strength] per cross binding, when there is any; "xgrowargs" with size,
// seed "ROW,COLUMN,TILE" (TILE the 1-based entry of the seed tile), T (the temperature), Gse 8
// and Gmc 17. A whole strength is a YAML integer, any other its decimal ("1.96").
void WriteStxgYaml(const SimulatorExport& plan, std::ostream& out);

// The same stxg structure as JSON (the bonds, tiles, glues and xgrowargs of WriteStxgYaml, with
// each bond's label and tile's name in the tileset file under the keys "vantrel_label" and
// "vantrel_name", which the readers skip, and the source under "vantrel_source").
void WriteStxgJson(const SimulatorExport& plan, std::ostream& out);

}  // namespace vantrel::tiles

#endif
