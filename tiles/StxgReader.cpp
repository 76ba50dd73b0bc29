// The reader of stxg YAML tilesets, through yaml-cpp: the document is loaded whole, then its
// bonds, tiles, glues and xgrow arguments are read in that order. Every error names the line of
// the YAML node at fault.

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <set>
#include <unordered_map>
#include <utility>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include "tiles/ForeignTilesetParts.h"
#include "tiles/LineReader.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;

namespace vantrel::tiles {

using namespace foreign;

namespace {

// The ceiling for bond strengths, for the strengths of glue pairs and for the temperature alike.
const Strength kMaxStrength = Strength::Whole(Strength::kMaxWhole);
// The smallest temperature accepted is one unit, not zero. Arguments relies on this: a temperature
// that was read can never equal the default Strength(), so that value can stand for "not given
// yet".
const Strength kMinTemperature = Strength::FromUnits(1);

// An error of the file at a node: thrown inside the reader, turned into its line at the end.
struct StxgError {
    // Counted from 1; 0 when the node has no place in the text.
    long long line;
    // Written without a full stop at the end, because ParseStxg adds it when it reports the error.
    std::string what;
};

long long LineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    return mark.is_null() ? 0 : mark.line + 1;
}

// Being noreturn, it can end a function that returns a value, as in ShapeOf, and the code after a
// failed check may rely on the check having held.
[[noreturn]] void Fail(const YAML::Node& node, const std::string& what) {
    throw StxgError{LineOf(node), what};
}

// A single value, blanks around it removed; names, labels and colours are written back line by
// line, so a control character in one is refused.
std::string ScalarOf(const YAML::Node& node, const std::string& what) {
    // A YAML null is not a scalar, so a bare "~" or an empty value fails here. Callers for which
    // null means "absent" test IsNull first; a quoted empty string passes and comes back empty.
    if (!node.IsScalar()) Fail(node, what + ": expected a single value");
    const std::string value(Trim(node.Scalar()));
    if (HasControlCharacter(value)) Fail(node, what + ": a control character in " + Quote(value));
    if (!IsValidUtf8(value))
        Fail(node, what + ": " + Quote(ValidUtf8(value, '?')) + " is not UTF-8 text, which YAML is");
    return value;
}

// Reads a whole number from min to max, both passed on to ParseWholeAmount. That function answers
// with the reason for a refusal, and an empty answer means value was filled in.
long long WholeOf(const YAML::Node& node, const std::string& what, long long min, long long max) {
    long long value = 0;
    const std::string why = ParseWholeAmount(Trim(ScalarOf(node, what)), min, max, value);
    if (!why.empty()) Fail(node, what + ": " + why);
    return value;
}

// The counterpart of WholeOf for strengths, with the same convention: an empty reason is success.
Strength StrengthOf(const YAML::Node& node, const std::string& what, Strength min, Strength max) {
    Strength value;
    const std::string why = ParseStrengthText(Trim(ScalarOf(node, what)), min, max, value);
    if (!why.empty()) Fail(node, what + ": " + why);
    return value;
}

// Gathers the whole file into its members and hands them over at the end of Read. Tiles are kept
// as parallel lists indexed by tile type, and their sides as glue numbers. A double tile takes two
// neighbouring types, so the file's tile numbers and the types drift apart; typeOfTile leads from
// one to the other. Read moves the members out, so a parser serves for one call.
class StxgParser {
public:
    // Only a reference to root is kept, so the node must outlive the parser. The entry put in
    // front of both lists takes glue number 0, which means a side without glue; real bonds are
    // numbered from 1.
    explicit StxgParser(const YAML::Node& root) : root(root) {
        glues.labels.emplace_back();
        glues.strengths.emplace_back();
    }

    // The order matters. Bonds must come before Tiles, or a bond first met on an edge would look
    // listed twice. Glues needs the bonds that only tiles mention, and Arguments needs the tile
    // count and the double tiles to check a seed. The result is written only after the last step
    // that reports an error of the file.
    void Read(ForeignTileset& result) {
        if (!root.IsMap()) Fail(root, "expected a mapping with \"tiles\" at the top of the file");
        KeysOnce(root, "the top level");
        Bonds();
        Tiles();
        Glues();
        Arguments();
        long long line = 0;
        std::string why;
        // Pairs can be resolved only now, when every bond has its number and strength. A failure
        // comes back as a line and a reason, and is thrown on like any other error of the file.
        if (!ResolveCrossBindings(glues, rules.interactions, line, why)) throw StxgError{line, why};
        Tileset tiles = TilesOfGlues(glues, edges, names, colors);
        // Seeds carry only a type until here; their names are taken from the finished tiles. The
        // index is valid because Tiles refuses an empty list and Seed checks the tile number.
        for (SeedTile& seed : seeds) seed.name = tiles[seed.type].name;
        result.tiles = std::move(tiles);
        result.seeds = std::move(seeds);
        result.temperature = temperature;
        result.rules = std::move(rules);
        result.notes = std::move(notes);
        result.concentrations = std::move(concentrations);
    }

    // The most entries the file's lists may hold together: each entry is spelt out in the text
    // at least once, so more can only come from aliases repeated without end.
    std::size_t mostEntries = 0;

private:
    // Refuses a mapping that gives a key twice: the YAML library would keep the first silently.
    static void KeysOnce(const YAML::Node& map, const std::string& where) {
        // Holds the line where each key first stood. emplace leaves an existing entry alone, so on
        // a repeat placed.first still points at the first line, which the message quotes. Keys
        // that are not scalars are passed over.
        std::unordered_map<std::string, long long> lines;
        for (const auto& entry : map) {
            if (!entry.first.IsScalar()) continue;
            const auto placed = lines.emplace(entry.first.Scalar(), LineOf(entry.first));
            if (!placed.second)
                Fail(entry.first, where + " gives the key " + Quote(entry.first.Scalar()) +
                                      " a second time (the first is on line " +
                                      std::to_string(placed.first->second) + "); a key may be given once");
        }
    }

    // Counts entries of the file's lists against mostEntries.
    void Entries(const YAML::Node& list, const char* what) {
        // The count runs on over bonds, tiles and glues together, and each list is counted before
        // its entries are walked. As mostEntries starts at 0, it must be set before Read, or the
        // first list with an entry is refused.
        counted += list.size();
        if (counted > mostEntries)
            Fail(list, std::string("\"") + what + "\" holds more entries than the file spells out (" +
                           std::to_string(counted) +
                           " so far, through aliases); Vantrel does not read "
                           "aliases repeated so often");
    }

    // The glue number of a bond name, a new one of strength 1 when it is not listed.
    int GlueOf(const std::string& label) {
        const auto found = numbers.find(label);
        if (found != numbers.end()) return found->second;
        glues.labels.push_back(label);
        glues.strengths.push_back(1);
        const int number = static_cast<int>(glues.labels.size()) - 1;
        numbers.emplace(label, number);
        return number;
    }

    void Bonds() {
        const YAML::Node bonds = root["bonds"];
        // A missing key gives an undefined node, on which yaml-cpp throws if its type is asked.
        // IsDefined therefore has to be tested before IsNull, here and at the other optional keys.
        if (!bonds.IsDefined() || bonds.IsNull()) return;
        if (!bonds.IsSequence()) Fail(bonds, "\"bonds\": expected a list of bonds");
        Entries(bonds, "bonds");
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            const YAML::Node bond = bonds[i];
            const std::string which = "bond " + std::to_string(i + 1);
            if (!bond.IsMap()) Fail(bond, which + ": expected a mapping with \"name\" and \"strength\"");
            KeysOnce(bond, which);
            const YAML::Node nameNode = bond["name"];
            if (!nameNode.IsDefined()) Fail(bond, which + ": no \"name\"");
            const std::string label = ScalarOf(nameNode, which + " name");
            // These names could never be used by a tile: an edge reads an empty label or "0" as no
            // glue, and refuses kNoGlueLabel.
            if (label.empty() || label == "0" || label == kNoGlueLabel)
                Fail(nameNode, which + ": the name " + Quote(label) + " is the mark of a side without glue");
            // Only earlier entries of this list are in numbers at this point, so a hit is a true
            // repeat.
            if (numbers.count(label))
                Fail(nameNode, which + ": the bond " + Quote(label) + " is listed twice");
            const int number = GlueOf(label);
            const YAML::Node strength = bond["strength"];
            // Without a strength, or with null, the bond keeps the 1 that GlueOf gave it.
            if (strength.IsDefined() && !strength.IsNull())
                glues.strengths[number] = StrengthOf(strength, which + " strength", Strength(), kMaxStrength);
        }
    }

    // Turns each tile of the file into one or two tile types. A tile's fields are all checked
    // before anything of it is added to the lists, except that new bond names on its edges are
    // numbered at once.
    void Tiles() {
        const YAML::Node tiles = root["tiles"];
        if (!tiles.IsDefined()) Fail(root, "no \"tiles\" in the file: it is not an stxg tileset");
        if (!tiles.IsSequence() || tiles.size() == 0)
            Fail(tiles, "\"tiles\": expected a list of at least one tile");
        Entries(tiles, "tiles");
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const YAML::Node tile = tiles[t];
            const std::string which = "tile " + std::to_string(t + 1);
            if (!tile.IsMap()) Fail(tile, which + ": expected a mapping with \"edges\"");
            KeysOnce(tile, which);
            const YAML::Node sides = tile["edges"];
            if (!sides.IsDefined()) Fail(tile, which + ": no \"edges\"");
            const Shape shape = ShapeOf(tile, which);
            // A double tile has six outer sides; the side its halves share is not listed in the
            // file.
            const std::size_t count = shape == Shape::Single ? 4 : 6;
            if (!sides.IsSequence() || sides.size() != count)
                Fail(sides,
                     which + (shape == Shape::Single ? ": \"edges\" must list four bonds, N, E, S, W"
                                                     : ": \"edges\" of a double tile must list six bonds, "
                                                       "clockwise from the north"));
            std::vector<int> edge(count);
            for (std::size_t side = 0; side < count; ++side) {
                const std::string label = ScalarOf(sides[side], which + " edge");
                if (label == kNoGlueLabel)
                    Fail(sides[side],
                         which + ": the bond '-99' is Vantrel's mark of a side without glue; rename it");
                // Both an empty label and "0" give glue number 0, the side without glue. Any other
                // label is a bond, listed or not.
                edge[side] = label.empty() || label == "0" ? 0 : GlueOf(label);
            }
            // The default name follows the tile's place in the file, not its type: after a double
            // tile, which takes types 0 and 1, the second tile has type 2 but is named "t2" for
            // being second.
            std::string name = "t" + std::to_string(t + 1);
            const YAML::Node nameNode = tile["name"];
            if (nameNode.IsDefined() && !nameNode.IsNull()) {
                const std::string given = ScalarOf(nameNode, which + " name");
                if (!given.empty()) name = given;
            }
            TileColor color;
            const YAML::Node colorNode = tile["color"];
            if (colorNode.IsDefined() && !colorNode.IsNull())
                color = TileColorOf(ScalarOf(colorNode, which + " color"));
            // A tile without "stoic" has the relative concentration 1.
            double concentration = 1.0;
            const YAML::Node stoic = tile["stoic"];
            if (stoic.IsDefined() && !stoic.IsNull()) {
                const std::string text = ScalarOf(stoic, which + " stoic");
                const std::string why = ParseConcentration(text, concentration);
                if (!why.empty()) Fail(stoic, which + ": the stoic " + Quote(text) + " is " + why);
            }
            // Taken before the edges are added, so it is the type the tile, or its first half, is
            // about to get. For a single, a double and a single tile the list becomes 0, 1, 3.
            typeOfTile.push_back(static_cast<int>(edges.size()));
            if (shape == Shape::Single) {
                edges.push_back({edge[0], edge[1], edge[2], edge[3]});
            } else if (shape == Shape::Horizontal) {
                // [N of west half, N of east half, E, S of east half, S of west half, W]
                edges.push_back({edge[0], 0, edge[4], edge[5]});
                edges.push_back({edge[1], edge[2], edge[3], 0});
            } else {
                // [N, E of north half, E of south half, S, W of south half, W of north half]
                edges.push_back({edge[0], edge[1], 0, edge[5]});
                edges.push_back({0, edge[2], edge[3], edge[4]});
            }
            // names, colors and concentrations must grow in step with edges, one entry for each
            // type; that is why the second half of a double tile adds its own below.
            names.push_back(name);
            colors.push_back(color);
            concentrations.push_back(concentration);
            if (shape != Shape::Single) {
                DoubleTile unit;
                // Both halves are already in edges, so they are its last two entries, and the
                // second type is always the first plus one.
                unit.first = static_cast<int>(edges.size()) - 2;
                unit.second = unit.first + 1;
                unit.shape = shape == Shape::Horizontal ? DoubleShape::EastWest : DoubleShape::NorthSouth;
                rules.doubles.push_back(unit);
                // The second half gets a name of its own, as "A.2" for a tile "A", but shares the
                // colour and the concentration.
                names.push_back(name + ".2");
                colors.push_back(color);
                concentrations.push_back(concentration);
            }
        }
    }

    enum class Shape { Single, Horizontal, Vertical };

    // "shape": absent (or "S") for a tile of one position, "H" two wide, "V" two tall.
    static Shape ShapeOf(const YAML::Node& tile, const std::string& which) {
        const YAML::Node node = tile["shape"];
        if (!node.IsDefined() || node.IsNull()) return Shape::Single;
        const std::string shape = ScalarOf(node, which + " shape");
        // The letters are matched exactly, so a small "h" is refused rather than taken for a
        // double tile.
        if (shape == "S" || shape.empty()) return Shape::Single;
        if (shape == "H") return Shape::Horizontal;
        if (shape == "V") return Shape::Vertical;
        Fail(node, which + ": the shape " + Quote(shape) +
                       " is not one Vantrel knows: S (one position), H (two wide) or V (two tall)");
    }

    // Reads the strengths between two different bonds. They are only collected here; Read has them
    // resolved once the list is complete.
    void Glues() {
        const YAML::Node list = root["glues"];
        if (!list.IsDefined() || list.IsNull()) return;
        if (!list.IsSequence()) Fail(list, "\"glues\": expected a list of [bond, bond, strength]");
        Entries(list, "glues");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node entry = list[i];
            const std::string which = "glue " + std::to_string(i + 1);
            if (!entry.IsSequence() || entry.size() != 3)
                Fail(entry, which + ": expected [bond, bond, strength]");
            GlueList::Cross cross;
            int ends[2];
            for (int e = 0; e < 2; ++e) {
                const std::string label = ScalarOf(entry[e], which);
                // Looked up with find rather than GlueOf, so a misspelt bond is an error instead
                // of a new bond that no tile carries. The marks of a side without glue have no
                // entry either, and are refused the same way.
                const auto found = numbers.find(label);
                if (found == numbers.end())
                    Fail(entry[e], which + ": " + Quote(label) + " is not a bond of the file");
                ends[e] = found->second;
            }
            if (ends[0] == ends[1])
                Fail(entry, which + ": it names the bond " + Quote(entry[0].Scalar()) +
                                " twice; a bond binds itself with its own strength");
            cross.a = ends[0];
            cross.b = ends[1];
            cross.strength = StrengthOf(entry[2], which + " strength", Strength(), kMaxStrength);
            // The line and the text of the entry travel with the pair, because it is resolved
            // after this loop, when its node is no longer at hand.
            cross.line = LineOf(entry);
            cross.text = "[" + entry[0].Scalar() + ", " + entry[1].Scalar() + ", " + entry[2].Scalar() + "]";
            glues.crosses.push_back(std::move(cross));
        }
    }

    // Checks one seed of the form row, column, tile and adds it. The node must hold three values,
    // which the callers see to. Call it through SeedAt, which sets the line of its errors.
    void Seed(const YAML::Node& node) {
        long long place[3];
        for (int i = 0; i < 3; ++i) {
            const long long most = std::numeric_limits<long long>::max() / 2;
            place[i] = WholeOf(node[i], "xgrowargs seed", -most, most);
        }
        // The file counts its tiles from 1, and a double tile counts once, so the limit is the
        // length of typeOfTile and not the number of types.
        if (place[2] < 1 || place[2] > static_cast<long long>(typeOfTile.size()))
            Fail(node, "xgrowargs seed: the tile number " + std::to_string(place[2]) + " is not from 1 to " +
                           std::to_string(typeOfTile.size()));
        const int type = typeOfTile[static_cast<std::size_t>(place[2] - 1)];
        // typeOfTile holds the first half of a double tile, so comparing with unit.first is
        // enough.
        for (const DoubleTile& unit : rules.doubles)
            if (unit.first == type)
                Fail(node, "xgrowargs seed: tile " + std::to_string(place[2]) +
                               " is a double tile; Vantrel's seed tiles cover one position each");
        // Needs the field's size, so Arguments reads "size" before any seed.
        const long long row = IntoField(place[0], FieldSize()), column = IntoField(place[1], FieldSize());
        if (row != place[0] || column != place[1])
            notes.push_back("The seed at row " + std::to_string(place[0]) + ", column " +
                            std::to_string(place[1]) + " lies outside the " + std::to_string(FieldSize()) +
                            " x " + std::to_string(FieldSize()) + " field, so it is at row " +
                            std::to_string(row) + ", column " + std::to_string(column) +
                            ": xgrow halves a row or column until it lies inside.");
        SeedTile seed;
        seed.type = type;
        // The column becomes x, while the row goes through FieldY with the field's size to become
        // y.
        seed.x = column;
        seed.y = FieldY(row, FieldSize());
        // The places compared are those inside the field, so two seeds written with different rows
        // or columns still clash if they were moved to the same position.
        if (!places.insert(std::make_pair(seed.x, seed.y)).second)
            Fail(node, "xgrowargs seed: two seed tiles at row " + std::to_string(row) + ", column " +
                           std::to_string(column));
        seeds.push_back(std::move(seed));
    }

    long long FieldSize() const { return fieldSize > 0 ? fieldSize : kDefaultXgrowFieldSize; }

    // Without a seed, xgrow's default: tile 1 at row 250, column 250, moved inside the field.
    void DefaultSeed() {
        const long long row = IntoField(kDefaultXgrowSeedPlace, FieldSize());
        const long long column = IntoField(kDefaultXgrowSeedPlace, FieldSize());
        notes.push_back("The file gives no seed, so the seed is xgrow's default: tile 1 at row " +
                        std::to_string(row) + ", column " + std::to_string(column) + " of the " +
                        std::to_string(FieldSize()) + " x " + std::to_string(FieldSize()) + " field.");
        SeedTile seed;
        // Type 0 belongs to the file's first tile, which exists because Tiles refuses an empty
        // list.
        seed.type = 0;
        seed.x = column;
        seed.y = FieldY(row, FieldSize());
        seeds.push_back(std::move(seed));
    }

    // Reads the field's size, then the seed, then the temperature. Other xgrow parameters are
    // passed over without a message, though a key given twice is still refused.
    void Arguments() {
        const YAML::Node args = root["xgrowargs"];
        if (!args.IsDefined() || args.IsNull()) {
            DefaultSeed();
            return;
        }
        if (!args.IsMap()) Fail(args, "\"xgrowargs\": expected a mapping of xgrow parameters");
        KeysOnce(args, "xgrowargs");
        const YAML::Node size = args["size"];
        if (size.IsDefined() && !size.IsNull()) {
            // These limits are far wider than a field may be, so that a whole number out of range,
            // such as -5, is brought within bounds and explained in a note instead of refused.
            const long long most = 1000000000000000000LL;
            long long given = 0;
            const std::string why =
                ParseWholeAmount(Trim(ScalarOf(size, "xgrowargs size")), -most, most, given);
            if (!why.empty())
                Fail(size, "xgrowargs size: " + why +
                               "; the field's side is a whole number, which xgrow keeps "
                               "within " +
                               std::to_string(kMinXgrowFieldSize) + " to " +
                               std::to_string(kMaxXgrowFieldSize));
            fieldSize = ClampFieldSize(given);
            if (fieldSize != given)
                notes.push_back("The size " + std::to_string(given) + " lies outside " +
                                std::to_string(kMinXgrowFieldSize) + " to " +
                                std::to_string(kMaxXgrowFieldSize) + ", so the field is " +
                                std::to_string(fieldSize) + " x " + std::to_string(fieldSize) +
                                ", as xgrow makes it.");
        }
        const YAML::Node seed = args["seed"];
        if (seed.IsDefined() && !seed.IsNull()) {
            // A seed comes in three forms: the text "5,7,1", one list [5, 7, 1], or a list of such
            // lists. Each ends in SeedAt with three values.
            if (seed.IsScalar()) {
                // "ROW,COL,TILE", as xgrow's own command line gives it.
                const std::string& text = seed.Scalar();
                std::vector<std::string> words;
                // Splits at the commas and trims each word. At the last word comma is npos, and
                // substr cuts the huge count down to the end of the text. "5, 7,1" gives three
                // words, "5,7" only two and is refused.
                for (std::size_t start = 0;;) {
                    const std::size_t comma = text.find(',', start);
                    words.emplace_back(Trim(std::string_view(text).substr(start, comma - start)));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
                if (words.size() != 3)
                    Fail(seed, "xgrowargs seed: expected \"ROW,COL,TILE\", found " + Quote(text));
                long long place[3];
                for (int i = 0; i < 3; ++i) {
                    const long long most = std::numeric_limits<long long>::max() / 2;
                    if (!ParseWhole(words[i], -most, most, place[i]))
                        Fail(seed, "xgrowargs seed: expected \"ROW,COL,TILE\", three whole numbers, found " +
                                       Quote(text));
                }
                // The numbers are put back into a YAML list so that Seed handles one form only.
                // Nodes made here have no line, which is why the scalar itself is passed as the
                // place for errors.
                YAML::Node list(YAML::NodeType::Sequence);
                for (long long p : place) list.push_back(std::to_string(p));
                SeedAt(list, seed);
            } else if (seed.IsSequence() && seed.size() == 3 && seed[0].IsScalar()) {
                SeedAt(seed, seed);
            } else if (seed.IsSequence() && seed.size() > 0) {
                for (std::size_t i = 0; i < seed.size(); ++i) {
                    if (!seed[i].IsSequence() || seed[i].size() != 3)
                        Fail(seed[i], "xgrowargs seed: expected [ROW, COL, TILE]");
                    SeedAt(seed[i], seed[i]);
                }
            } else {
                Fail(seed, "xgrowargs seed: expected \"ROW,COL,TILE\" or [[ROW, COL, TILE]]");
            }
        } else {
            DefaultSeed();
        }
        for (const char* key : {"T", "threshold"}) {
            const YAML::Node value = args[key];
            if (!value.IsDefined() || value.IsNull()) continue;
            // T and threshold are two names for the temperature. Giving both is refused even when
            // they agree, and an earlier value shows by differing from the default Strength().
            if (temperature != Strength()) Fail(value, "xgrowargs: both T and threshold are given");
            temperature = StrengthOf(value, std::string("xgrowargs ") + key, kMinTemperature, kMaxStrength);
        }
    }

    // A seed of three values; its messages point at the node where.
    void SeedAt(const YAML::Node& values, const YAML::Node& where) {
        try {
            Seed(values);
        } catch (StxgError& error) {
            // The error is caught by reference, so the bare throw passes on this same object with
            // its new line.
            error.line = LineOf(where);
            throw;
        }
    }

    const YAML::Node& root;
    // Index 0 of labels and strengths is the side without glue.
    GlueList glues;
    std::unordered_map<std::string, int> numbers;  // bond name -> glue number
    // One entry for each tile type, its glue numbers in the order N, E, S, W.
    std::vector<std::array<int, 4>> edges;
    std::vector<std::string> names;
    std::vector<TileColor> colors;
    std::vector<double> concentrations;
    std::vector<SeedTile> seeds;
    // Seed positions already taken, as x and y inside the field.
    std::set<std::pair<long long, long long>> places;
    // Stays at the default Strength() when the file gives neither T nor threshold.
    Strength temperature;
    TilesetRules rules;
    std::vector<int> typeOfTile;  // [t] the tile type of the file's tile t + 1 (its first half)
    long long fieldSize = 0;      // 0 until the size is read
    std::size_t counted = 0;      // entries of the lists read so far
    std::vector<std::string> notes;
};

// The line of the first NUL byte of text, 0 when it has none.
long long LineOfNul(const std::string& text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string::npos) return 0;
    return 1 + static_cast<long long>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
}

// The three characters must be followed by the end of the line or a blank, so "----" and "---a"
// are ordinary text. The '\r' is allowed because lines are cut at '\n' alone, which leaves it on
// files with Windows line ends.
bool IsDocumentMarker(std::string_view line, std::string_view marker) {
    return line.substr(0, 3) == marker &&
           (line.size() == 3 || line[3] == ' ' || line[3] == '\t' || line[3] == '\r');
}

// The line where a second YAML document begins, 0 when the text holds one. A document starts
// with "---" at the start of a line (the first may stand before any content) or follows a
// "..." that ends the one before. Found in the text, not by the YAML library, whose reader of
// all documents never ends on some broken texts.
long long LineOfSecondDocument(std::string_view text) {
    // content tells that the first document has begun, ended that a "..." has been seen. For
    // "---", "a: 1", "---" the first marker sets content and the third line is returned; for "a:
    // 1", "...", "b: 2" it is the third line again.
    bool content = false, ended = false;
    long long number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break runs to the end of the text; start then passes the size
        // and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (IsDocumentMarker(line, "---")) {
            if (content || ended) return number;
            content = true;  // what follows the marker on its line, if anything, is this document's
            continue;
        }
        if (IsDocumentMarker(line, "...")) {
            ended = true;
            continue;
        }
        const std::string_view code = Trim(line);
        // Blank lines and comments change nothing, so they may stand before the first "---" or
        // after a final "...".
        if (code.empty() || code.front() == '#') continue;
        if (ended) return number;
        // Were "%YAML 1.2" counted as content, the "---" that must follow it would be taken for a
        // second document.
        if (line.front() != '%') content = true;  // a directive belongs to the document it opens
    }
    return 0;
}

// Reports at most one error, the first met, and leaves result untouched unless the whole file was
// read.
bool ParseStxg(const std::string& text, const std::string& name, ForeignTileset& result, MessageSink& out) {
    // Returns false so that a failure can be reported and returned in one statement.
    const auto error = [&](long long line, const std::string& what) {
        Say(out, MessageKind::Error) << name << ":" << line << ": " << what << "\n";
        return false;
    };
    try {
        if (const long long line = LineOfNul(text))
            return error(line, "the line holds a NUL byte; a tileset file is text.");
        // This has to be checked on the text, as YAML::Load gives back the first document and says
        // nothing of others.
        if (const long long line = LineOfSecondDocument(text))
            return error(line,
                         "a second YAML document begins here; an stxg tileset is one document, and "
                         "Vantrel does not choose between them.");
        const YAML::Node root = YAML::Load(text);
        StxgParser parser(root);
        // An entry takes at least one character to write, so the length of the text is a generous
        // limit.
        parser.mostEntries = text.size();
        ForeignTileset read;
        parser.Read(read);
        result = std::move(read);
        return true;
    } catch (const StxgError& failure) {
        return error(failure.line, failure.what + ".");
    } catch (const YAML::DeepRecursion& failure) {
        return error(failure.mark.is_null() ? 0 : failure.mark.line + 1,
                     "the YAML nests deeper than " + std::to_string(failure.depth() - 1) +
                         " levels, which an stxg tileset never needs (it nests four).");
    } catch (const YAML::Exception& failure) {
        // The parser's own message, without the position it puts in front.
        return error(failure.mark.is_null() ? 0 : failure.mark.line + 1,
                     "not valid YAML: " + failure.msg + ".");
    }
    // A failure to get memory, or any other, is the guard's line (lines::Guarded).
}

}  // namespace

bool ReadStxgText(const std::string& text, const std::string& name, ForeignTileset& result,
                  MessageSink& out) {
    // The size is checked before any parsing starts.
    if (TilesetTextTooLarge(text, name, out)) return false;
    return lines::Guarded(name, out, [&]() { return ParseStxg(text, name, result, out); });
}

bool ReadStxgFile(const std::string& path, ForeignTileset& result, MessageSink& out, const StopCheck& stop) {
    std::string text;
    if (!ReadWholeFile(path, text, out)) return false;
    // Whether to stop is asked once, between reading the file and parsing it; parsing itself runs
    // to its end.
    if (StopAsked(stop)) {
        out.Error(path + ": reading stopped\n");
        return false;
    }
    return lines::Guarded(path, out, [&]() { return ParseStxg(text, path, result, out); });
}

}  // namespace vantrel::tiles
