// The parts the xgrow and stxg exports share: glue numbers, colours, names and the field.

#include "tiles/SimulatorExport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "model/Messages.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;

namespace vantrel::tiles {

// Only a format with a write function is accepted, so a name the table knows for reading alone
// gives false. On false, format keeps the value it had.
bool ParseSimulatorFormat(const std::string& name, SimulatorFormat& format) {
    const TilesetFormat* found = TilesetFormatNamed(name);
    if (found == nullptr || found->write == nullptr) return false;
    format = found->kind;
    return true;
}

const char* SimulatorFormatName(SimulatorFormat format) { return TilesetFormatOf(format).name; }

// The first listed extension stands for the format, so its list must hold at least one.
const char* SimulatorFormatExtension(SimulatorFormat format) {
    return TilesetFormatOf(format).extensions.front().c_str();
}

// A tile type past the end of the list has concentration 1, so an empty list gives 1 to all of
// them.
double SimulatorExport::ConcentrationOf(std::size_t t) const {
    return t < concentrations.size() ? concentrations[t] : 1.0;
}

// Finds the fewest significant digits that read back as exactly the same double: 0.25 becomes
// "0.2" at precision 1, which differs, then "0.25" at 2, which is kept. Precision 17 is enough for
// any finite double, so the loop needs no more.
std::string ConcentrationText(double value) {
    std::string text;
    for (int precision = 1; precision <= 17; ++precision) {
        std::ostringstream stream;
        // The classic locale keeps the decimal separator a point and adds no digit grouping,
        // whatever the program's global locale is.
        stream.imbue(std::locale::classic());
        stream << std::setprecision(precision) << value;
        text = stream.str();
        if (std::strtod(text.c_str(), nullptr) == value) break;
    }
    return text;
}

// Numbers each different pair of label and strength from 1, in order of first use, tile by tile
// and side by side; 0 means no glue. Glue n is therefore table.glues[n - 1]. If label "a" appears
// first with strength 1 and then with 2, it gets the numbers 1 and 2 and the cross binding {1, 2,
// 1}.
GlueTable NumberGlues(const Tileset& tiles) {
    GlueTable table;
    // Per label, its numbers (one per strength) in numbering order.
    std::unordered_map<std::string, std::vector<int>> numbers;
    table.edges.resize(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        for (int side = 0; side < 4; ++side) {
            std::string label = WrittenSideLabel(tiles[t], side);
            if (IsNoGlueLabel(label)) {
                table.edges[t][side] = 0;
                continue;
            }
            const Strength strength = tiles[t].sides[side].strength;
            std::vector<int>& ofLabel = numbers[label];
            int number = 0;
            for (int n : ofLabel)
                if (table.glues[n - 1].strength == strength) number = n;
            if (number == 0) {
                // The label can be moved away here because the map holds its own copy as key and
                // ofLabel refers to that entry, not to the label.
                table.glues.push_back({std::move(label), strength});
                number = static_cast<int>(table.glues.size());
                ofLabel.push_back(number);
            }
            table.edges[t][side] = number;
        }
    }
    // The numbers of one label bind each other with the smaller strength. Labels are visited in
    // the order of their first number.
    for (std::size_t n = 1; n <= table.glues.size(); ++n) {
        const std::vector<int>& ofLabel = numbers[table.glues[n - 1].label];
        // A label with several numbers is handled once, when n reaches its first number; one with
        // a single number has no pairs to bind.
        if (ofLabel.size() < 2 || ofLabel[0] != static_cast<int>(n)) continue;
        table.labelsOfManyStrengths.push_back(table.glues[n - 1].label);
        for (std::size_t i = 0; i < ofLabel.size(); ++i) {
            for (std::size_t j = i + 1; j < ofLabel.size(); ++j) {
                const int a = ofLabel[i], b = ofLabel[j];
                const Strength strength = std::min(table.glues[a - 1].strength, table.glues[b - 1].strength);
                // A pair whose smaller strength is 0 would bind nothing, so it is left out.
                if (strength != 0) table.crossBindings.push_back({a, b, strength});
            }
        }
    }
    return table;
}

// Adds the rules to the plain numbering. An interaction is between labels, so it is spread over
// every number of the first label with every number of the second: two strengths of one and one of
// the other give two bindings.
GlueTable NumberGlues(const Tileset& tiles, const TilesetRules& rules) {
    GlueTable table = NumberGlues(tiles);
    std::unordered_map<std::string, std::vector<int>> numbers;
    for (std::size_t n = 1; n <= table.glues.size(); ++n)
        numbers[table.glues[n - 1].label].push_back(static_cast<int>(n));
    for (const GlueInteraction& interaction : rules.interactions) {
        auto first = numbers.find(interaction.first), second = numbers.find(interaction.second);
        // An interaction is dropped when either label is on no numbered side, or when its strength
        // is not above 0.
        if (first == numbers.end() || second == numbers.end() || interaction.strength <= 0) continue;
        for (int a : first->second)
            for (int b : second->second)
                table.crossBindings.push_back({std::min(a, b), std::max(a, b), interaction.strength});
    }
    // The two halves of a double tile get the same number on the sides where they meet. The second
    // half's own glue there is overwritten in edges but stays in table.glues, so the other numbers
    // don't shift. Both d.first and d.second must be valid tile indices.
    for (const DoubleTile& d : rules.doubles)
        table.edges[d.second][InnerSideOfSecond(d.shape)] = table.edges[d.first][InnerSideOfFirst(d.shape)];
    return table;
}

namespace {

std::string TrimBlanks(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// One part of "RGB(r,g,b)": a whole number from 0 to 255 between blanks.
bool ColorPart(const std::string& text, int& value) {
    const std::string part = TrimBlanks(text);
    // At most three digits keeps the value below 1000, so the sum can't overflow before the check
    // against 255. A sign is refused by the digit test.
    if (part.empty() || part.size() > 3) return false;
    value = 0;
    for (char c : part) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

}  // namespace

// An empty result has two meanings, told apart by understood: true when the tile has no colour,
// false when the text fits none of the accepted forms. "RGB(255, 0,16)" becomes "#ff0010",
// "#FF0010" is put in lower case, and a name such as "dark green" is returned as it stands.
std::string SimulatorColor(const std::string& tileColor, bool& understood) {
    understood = true;
    const std::string color = TrimBlanks(tileColor);
    if (color.empty()) return "";
    if (color.size() > 5 && (color.compare(0, 4, "RGB(") == 0 || color.compare(0, 4, "rgb(") == 0) &&
        color.back() == ')') {
        const std::string inside = color.substr(4, color.size() - 5);
        // Without a first comma, comma1 + 1 wraps to 0 and the second search fails as well; the
        // test below refuses both cases before either position is used.
        const std::size_t comma1 = inside.find(','), comma2 = inside.find(',', comma1 + 1);
        int r, g, b;
        if (comma1 != std::string::npos && comma2 != std::string::npos &&
            inside.find(',', comma2 + 1) == std::string::npos && ColorPart(inside.substr(0, comma1), r) &&
            ColorPart(inside.substr(comma1 + 1, comma2 - comma1 - 1), g) &&
            ColorPart(inside.substr(comma2 + 1), b)) {
            const char* const digits = "0123456789abcdef";
            std::string hex = "#";
            for (int part : {r, g, b}) {
                hex += digits[part / 16];
                hex += digits[part % 16];
            }
            return hex;
        }
    } else if (color.size() == 7 && color[0] == '#') {
        // Copying stops at the first character that isn't a hex digit, so a bad colour leaves hex
        // shorter than 7 and falls through to the refusal at the end.
        std::string hex = "#";
        for (std::size_t i = 1; i < 7 && std::isxdigit(static_cast<unsigned char>(color[i])); ++i)
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(color[i])));
        if (hex.size() == 7) return hex;
    } else if (std::isalpha(static_cast<unsigned char>(color[0]))) {
        bool plain = true;
        for (char c : color) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == ' ');
        if (plain) return color;
    }
    understood = false;
    return "";
}

// Colours held as text, or not known, go through the text version above; the others are written
// straight from their numbers. Each part must lie within 0 to 255, or the lookup in digits would
// run outside it.
std::string SimulatorColor(const TileColor& color, bool& understood) {
    if (!color.Known() || color.IsText()) return SimulatorColor(color.Text(), understood);
    understood = true;
    const char* const digits = "0123456789abcdef";
    std::string hex = "#";
    const Rgb rgb = color.Value();
    for (int part : {rgb.r, rgb.g, rgb.b}) {
        hex += digits[part / 16];
        hex += digits[part % 16];
    }
    return hex;
}

namespace {

// The length of the valid UTF-8 sequence at text[i], 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // The caller must give an i inside text, as this byte is read before any length check.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int least = 0;  // the smallest code point of that length (no overlong forms)
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf)
        length = 2, least = 0x80;
    else if (c >= 0xe0 && c <= 0xef)
        length = 3, least = 0x800;
    else if (c >= 0xf0 && c <= 0xf4)
        length = 4, least = 0x10000;
    else
        return 0;
    if (i + length > text.size()) return 0;
    // The mask strips the length marker from the lead byte: 0x1f for two bytes, 0x0f for three,
    // 0x07 for four. Each following byte then adds six bits, so e2 82 ac gives 0x20ac.
    unsigned int point = c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3f);
    }
    // The lead byte alone can't rule out overlong forms, surrogates (0xd800 to 0xdfff) or points
    // above 0x10ffff, so the decoded value is checked too.
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Each bad byte is replaced singly and decoding resumes at the next one, so a three-byte sequence
// cut after two bytes gives two replacements. The result is valid UTF-8 only if replacement is an
// ASCII character.
std::string ValidUtf8(std::string_view text, char replacement) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            valid += replacement;
            ++i;
        } else {
            valid.append(text.substr(i, length));
            i += length;
        }
    }
    return valid;
}

// Keeps ASCII letters and digits and turns each run of anything else between them into one
// underscore: " a--b!" becomes "a_b". Runs at either end vanish. Different texts can give the same
// name, so uniqueness is up to the caller.
std::string SafeName(const std::string& text) {
    const std::size_t most = 60;
    std::string name;
    bool gap = false;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
            if (gap && !name.empty()) name += '_';
            gap = false;
            name += c;
        } else {
            gap = true;  // underscores of the text count as gaps too, so runs become one
        }
        if (name.size() >= most) break;
    }
    // The name must begin with a letter: "3x" becomes "t3x", and a text with nothing usable
    // becomes "t".
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name = "t" + name;
    // An underscore added with the last character, or the leading "t", can take the name one past
    // the limit.
    if (name.size() > most) name.resize(most);
    return name;
}

// Gives the side of a stage by repeating side = base * side + (base - 1) * k from side = base. For
// base 2 the stages 0 to 4 are 2, 4, 9, 20 and 43. A side above 2^62 gives -1, which callers must
// test for; base must not be 0.
long long FractalStageSide(int base, int stage) {
    const long long most = 1LL << 62;
    long long side = base;
    for (int k = 0; k < stage; ++k) {
        // The limit is solved for side and tested before multiplying, so the product itself never
        // overflows.
        if (side > (most - (base - 1) * static_cast<long long>(k)) / base) return -1;
        side = base * side + (base - 1) * static_cast<long long>(k);
    }
    return side;
}

// The margin is the base-2 logarithm of size, rounded down, plus 2: 10 cells for a field of 256.
long long FieldMargin(long long size) {
    long long log2 = 0;
    while ((2LL << log2) <= size) ++log2;
    return log2 + 2;
}

// A power of two has a single bit set, so size & (size - 1) is 0 for it alone; the lower bound
// already excludes 0.
bool IsFieldSize(long long size) { return size >= 32 && size <= 65536 && (size & (size - 1)) == 0; }

// Picks the smallest field from 256 to 2048, doubling, that holds stage 4 with a margin on both
// sides. Base 2 needs 43 + 20 and gets 256; base 3 needs 279 + 22 and gets 512. Base 5 has a side
// of 3277, so it gets 2048 although stage 4 doesn't fit.
long long FieldSizeForBase(int base) {
    const long long stage4 = FractalStageSide(base, 4);
    for (long long size = 256; size <= 2048; size *= 2)
        if (stage4 >= 0 && stage4 + 2 * FieldMargin(size) <= size) return size;
    return 2048;
}

// A seed shows its quadrant only when exactly two sides have a glue of positive strength and they
// are neighbours. Two opposite sides, or any other count, give -1, which PlaceSeed turns into a
// seed in the middle.
int GrowthQuadrantOfSeed(const Tile& seed) {
    bool glued[4];
    int count = 0;
    for (int side = 0; side < 4; ++side) {
        glued[side] = seed.sides[side].HasGlue() && seed.sides[side].strength > 0;
        if (glued[side]) ++count;
    }
    if (count != 2) return -1;
    // The modulo pairs side 3 with side 0 for quadrant 3.
    for (int q = 0; q < 4; ++q)
        if (glued[q] && glued[(q + 1) % 4]) return q;  // sides q and q + 1 bound quadrant q
    return -1;
}

// Puts the seed near the corner opposite to its growth, to leave it the most room. Rows count
// southward, so growth 0, up and to the right, starts at the far row and near column: row 245,
// column 10 in a field of 256.
SimulatorField PlaceSeed(long long size, int growth, int base) {
    SimulatorField field;
    field.size = size;
    field.growth = growth;
    const long long margin = FieldMargin(size);
    const long long near = margin, far = size - 1 - margin;
    switch (growth) {
        case 0: field.seedRow = far, field.seedColumn = near; break;
        case 1: field.seedRow = near, field.seedColumn = near; break;
        case 2: field.seedRow = near, field.seedColumn = far; break;
        case 3: field.seedRow = far, field.seedColumn = far; break;
        default: field.seedRow = field.seedColumn = size / 2; break;
    }
    // Below base 2 the side would not grow, and the loop could run for ever.
    if (base >= 2) {
        for (int k = 0;; ++k) {
            const long long side = FractalStageSide(base, k);
            // The last k that passes is the largest stage that fits with both margins. In a field
            // of 256, base 2 reaches stage 6 (185 + 20) and stops at 7 (376 + 20). If not even
            // stage 0 fits, stages keeps its default.
            if (side < 0 || side + 2 * margin > size) break;
            field.stages = k;
        }
    }
    return field;
}

// Sums up each kind of problem in one warning with a count and the first example, so a large
// tileset doesn't flood the messages. plan.tiles must be set.
void PrintExportWarnings(const SimulatorExport& plan, MessageSink& out) {
    const GlueTable& glues = plan.glues;
    if (!glues.labelsOfManyStrengths.empty())
        Say(out, MessageKind::Warning)
            << "Warning: " << glues.labelsOfManyStrengths.size()
            << " glue labels are used with more than one strength (the first is '"
            << glues.labelsOfManyStrengths.front()
            << "'); each strength has its own glue number, and the numbers of one label bind each "
               "other with the smaller strength\n";
    long long unknown = 0;
    const Tile* first = nullptr;
    for (const Tile& tile : *plan.tiles) {
        bool understood;
        // Only understood matters here; the returned colour is dropped.
        SimulatorColor(tile.color, understood);
        if (understood) continue;
        if (++unknown == 1) first = &tile;
    }
    if (unknown > 0)
        Say(out, MessageKind::Warning)
            << "Warning: " << unknown << " tiles have a TILECOLOR that is not understood (the first is '"
            << first->color << "' of tile '" << WrittenName(*first)
            << "'); they are exported without a colour\n";
}

// The write function is called without a check, so format must be one that has it, as
// ParseSimulatorFormat ensures.
void WriteSimulatorExport(const SimulatorExport& plan, SimulatorFormat format, std::ostream& out) {
    TilesetFormatOf(format).write(plan, out);
}

}  // namespace vantrel::tiles
