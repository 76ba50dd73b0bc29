#ifndef VANTREL_TILES_FOREIGNTILESETPARTS_H
#define VANTREL_TILES_FOREIGNTILESETPARTS_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/Messages.h"
#include "tiles/TilesetFormats.h"

// What the xgrow and stxg readers share: the file read whole, numbers, colours, and the glues
// turned into labels. Used by XgrowReader.cpp and StxgReader.cpp only.

namespace vantrel::tiles::foreign {

// Reads the whole file into text. Refuses a folder, a file that can't be opened or read, one
// larger than kMaxTilesetFileBytes and one there is not the memory for with one error line
// "<path>: <why>".
bool ReadWholeFile(const std::string& path, std::string& text, model::MessageSink& out);

std::string_view Trim(std::string_view text);

// A piece of the input for a message: quoted, cut short when long.
std::string Quote(std::string_view text);

// A whole number from min to max making up all of text (an optional sign, then digits); false
// otherwise.
bool ParseWhole(std::string_view text, long long min, long long max, long long& value);

// A strength or temperature: a whole number from min to max, also written as a decimal whose
// fraction is zero ("2.0"). Gives "" when it is one, else why not.
std::string ParseWholeAmount(std::string_view text, long long min, long long max, long long& value);

// A relative concentration: a finite decimal number of at least 0 ("1", "0.5", "2e-3"; 0 for a
// tile type that never arrives, such as a seed tile) making up all of text. Gives "" when it is one, else why not.
std::string ParseConcentration(std::string_view text, double& value);

// True when text holds a control character (a line break, a carriage return, a tab, ...): tile
// names and glue labels with one could not be written back into any of the formats line by line.
bool HasControlCharacter(std::string_view text);

// A colour of the other simulators as a TILECOLOR: "#rrggbb" becomes the numbers (written
// "RGB(r,g,b)", the form Vantrel writes); anything else is kept as its text.
TileColor TileColorOf(std::string_view color);

// The glues of a file: numbers 1..count with a label and a strength each, and the pairs of
// different numbers the file makes bind each other.
struct GlueList {
    struct Cross {
        int a = 0, b = 0;
        long long strength = 0;
        long long line = 0;
        std::string text;  // as the file gives it, for messages
    };
    std::vector<std::string> labels;  // [n] the label of glue n; [0] unused
    std::vector<int> strengths;       // [n] its strength
    std::vector<Cross> crosses;
};

// Gives every glue number its final label: numbers that bind each other share the label of the
// smallest of them. The simulator binds one label used with two strengths with the smaller
// strength and never binds two different labels, so a cross binding is kept only where that is
// what it says: its strength must be the smaller of the two (a strength of 0 between two
// numbers that stay apart is what they do anyway), and every two numbers joined through
// several cross bindings need their own one. Otherwise gives false with the line at fault and
// why.
bool JoinCrossBindings(GlueList& glues, long long& line, std::string& why);

// Vantrel's y of an xgrow row: xgrow counts rows southward from the north edge of a field of
// side size, Vantrel's y grows northward, so row r is y = size - 1 - r (y = -r when the size is
// not known, 0).
long long FieldY(long long row, long long size);

// The tile types of a file from their glue numbers, in file order: tile t is named names[t],
// has the colour colors[t] and on its sides N, E, S, W the glues edges[t] (number 0: no glue;
// number n: the label and strength of glue n), nothing prefixed. The last step of both readers.
Tileset TilesOfGlues(const GlueList& glues, const std::vector<std::array<int, 4>>& edges,
                     const std::vector<std::string>& names, const std::vector<TileColor>& colors);

}  // namespace vantrel::tiles::foreign

#endif
