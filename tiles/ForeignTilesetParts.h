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

// A strength, temperature or other amount: a whole number from min to max, written as digits
// or as a decimal with an exponent whose value is whole ("2", "2.0", "2e0", "20E-1"). Gives ""
// when it is one, else why not in words that end a sentence: "'x' is not a number", "'1.5' is
// not a whole number (...)", "'1e300' is out of range (min to max)".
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

// A strength or temperature from min to max, held exactly (tiles::ParseStrength). Gives "" when
// it is one, else why not as a sentence's end: "'1.2345678' has more decimal places than ...".
std::string ParseStrengthText(std::string_view text, Strength min, Strength max, Strength& value);

// The glues of a file: numbers 1..count with a label and a strength each, and the pairs of
// different numbers the file makes bind each other.
struct GlueList {
    struct Cross {
        int a = 0, b = 0;
        Strength strength;
        long long line = 0;
        std::string text;  // as the file gives it, for messages
    };
    std::vector<std::string> labels;  // [n] the label of glue n; [0] unused
    std::vector<Strength> strengths;  // [n] its strength
    std::vector<Cross> crosses;
};

// Gives every glue number its final label and the file's other interactions. When every cross
// binding is what one label used with several strengths does (the simulator binds such sides
// with the smaller strength), that is how they are kept, as Vantrel's own exports write them:
// the numbers joined share the label of the smallest of them. That needs each cross binding's
// strength to be the smaller of its two glues' (or 0, which two labels do anyway), and every two
// numbers joined through several cross bindings to have their own. Otherwise every number keeps
// its label and each cross binding of a strength above 0 becomes a GlueInteraction of their
// labels. A second strength for one pair is an error: false with the line at fault and why.
bool ResolveCrossBindings(GlueList& glues, std::vector<GlueInteraction>& interactions, long long& line,
                          std::string& why);

// xgrow's field: its side is kept within 32 to 4096 (a size= outside is moved to the nearer
// end), 256 when the file gives none; without a seed= it seeds tile 1 at row 250, column 250.
const long long kMinXgrowFieldSize = 32;
const long long kMaxXgrowFieldSize = 4096;
const long long kDefaultXgrowFieldSize = 256;
const long long kDefaultXgrowSeedPlace = 250;

// size kept within kMinXgrowFieldSize to kMaxXgrowFieldSize.
long long ClampFieldSize(long long size);

// A row or column moved inside a field of side size as xgrow moves a seed: halved (towards 0)
// while it lies outside 0 to size - 1.
long long IntoField(long long place, long long size);

// Vantrel's y of an xgrow row: xgrow counts rows southward from the north edge of a field of
// side size, Vantrel's y grows northward, so row r is y = size - 1 - r.
long long FieldY(long long row, long long size);

// The tile types of a file from their glue numbers, in file order: tile t is named names[t],
// has the colour colors[t] and on its sides N, E, S, W the glues edges[t] (number 0: no glue;
// number n: the label and strength of glue n), nothing prefixed. The last step of both readers.
Tileset TilesOfGlues(const GlueList& glues, const std::vector<std::array<int, 4>>& edges,
                     const std::vector<std::string>& names, const std::vector<TileColor>& colors);

}  // namespace vantrel::tiles::foreign

#endif
