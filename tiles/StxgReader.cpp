// The reader of stxg YAML tilesets, through yaml-cpp: the document is loaded whole, then its
// bonds, tiles, glues and xgrow arguments are read in that order. Every error names the line of
// the YAML node at fault.

#include <array>
#include <limits>
#include <new>
#include <set>
#include <unordered_map>
#include <utility>

#include <yaml-cpp/yaml.h>

#include "tiles/ForeignTilesetParts.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;

namespace vantrel::tiles {

using namespace foreign;

namespace {

const long long kMaxStrength = 1LL << 30;
const long long kMaxTemperature = 1LL << 30;

// An error of the file at a node: thrown inside the reader, turned into its line at the end.
struct StxgError {
    long long line;
    std::string what;
};

long long LineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    return mark.is_null() ? 0 : mark.line + 1;
}

[[noreturn]] void Fail(const YAML::Node& node, const std::string& what) {
    throw StxgError{LineOf(node), what};
}

// A single value, blanks around it removed; names, labels and colours are written back line by
// line, so a control character in one is refused.
std::string ScalarOf(const YAML::Node& node, const std::string& what) {
    if (!node.IsScalar()) Fail(node, what + ": expected a single value");
    const std::string value(Trim(node.Scalar()));
    if (HasControlCharacter(value)) Fail(node, what + ": a control character in " + Quote(value));
    return value;
}

long long WholeOf(const YAML::Node& node, const std::string& what, long long min, long long max) {
    long long value = 0;
    const std::string why = ParseWholeAmount(Trim(ScalarOf(node, what)), min, max, value);
    if (!why.empty()) Fail(node, what + ": " + why);
    return value;
}

class StxgParser {
public:
    explicit StxgParser(const YAML::Node& root) : root(root) {
        glues.labels.emplace_back();
        glues.strengths.push_back(0);
    }

    void Read(ForeignTileset& result) {
        if (!root.IsMap()) Fail(root, "expected a mapping with \"tiles\" at the top of the file");
        Bonds();
        Tiles();
        Glues();
        Arguments();
        long long line = 0;
        std::string why;
        if (!JoinCrossBindings(glues, line, why)) throw StxgError{line, why};
        Tileset tiles = TilesOfGlues(glues, edges, names, colors);
        for (SeedTile& seed : seeds) seed.name = tiles[seed.type].name;
        result.tiles = std::move(tiles);
        result.seeds = std::move(seeds);
        result.temperature = static_cast<int>(temperature);  // at most kMaxTemperature
        result.concentrations = std::move(concentrations);
    }

private:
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
        if (!bonds.IsDefined() || bonds.IsNull()) return;
        if (!bonds.IsSequence()) Fail(bonds, "\"bonds\": expected a list of bonds");
        for (std::size_t i = 0; i < bonds.size(); ++i) {
            const YAML::Node bond = bonds[i];
            const std::string which = "bond " + std::to_string(i + 1);
            if (!bond.IsMap()) Fail(bond, which + ": expected a mapping with \"name\" and \"strength\"");
            const YAML::Node nameNode = bond["name"];
            if (!nameNode.IsDefined()) Fail(bond, which + ": no \"name\"");
            const std::string label = ScalarOf(nameNode, which + " name");
            if (label.empty() || label == "0" || label == kNoGlueLabel)
                Fail(nameNode, which + ": the name " + Quote(label) + " is the mark of a side without glue");
            if (numbers.count(label))
                Fail(nameNode, which + ": the bond " + Quote(label) + " is listed twice");
            const int number = GlueOf(label);
            const YAML::Node strength = bond["strength"];
            if (strength.IsDefined() && !strength.IsNull())
                glues.strengths[number] =
                    static_cast<int>(WholeOf(strength, which + " strength", 0, kMaxStrength));
        }
    }

    void Tiles() {
        const YAML::Node tiles = root["tiles"];
        if (!tiles.IsDefined()) Fail(root, "no \"tiles\" in the file: it is not an stxg tileset");
        if (!tiles.IsSequence() || tiles.size() == 0)
            Fail(tiles, "\"tiles\": expected a list of at least one tile");
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const YAML::Node tile = tiles[t];
            const std::string which = "tile " + std::to_string(t + 1);
            if (!tile.IsMap()) Fail(tile, which + ": expected a mapping with \"edges\"");
            const YAML::Node sides = tile["edges"];
            if (!sides.IsDefined()) Fail(tile, which + ": no \"edges\"");
            if (!sides.IsSequence() || sides.size() != 4)
                Fail(sides, which + ": \"edges\" must list four bonds, N, E, S, W");
            std::array<int, 4> edge{};
            for (int side = 0; side < 4; ++side) {
                const std::string label = ScalarOf(sides[side], which + " edge");
                if (label == kNoGlueLabel)
                    Fail(sides[side],
                         which + ": the bond '-99' is Vantrel's mark of a side without glue; rename it");
                edge[side] = label.empty() || label == "0" ? 0 : GlueOf(label);
            }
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
            double concentration = 1.0;
            const YAML::Node stoic = tile["stoic"];
            if (stoic.IsDefined() && !stoic.IsNull()) {
                const std::string text = ScalarOf(stoic, which + " stoic");
                const std::string why = ParseConcentration(text, concentration);
                if (!why.empty()) Fail(stoic, which + ": the stoic " + Quote(text) + " is " + why);
            }
            edges.push_back(edge);
            names.push_back(std::move(name));
            colors.push_back(std::move(color));
            concentrations.push_back(concentration);
        }
    }

    void Glues() {
        const YAML::Node list = root["glues"];
        if (!list.IsDefined() || list.IsNull()) return;
        if (!list.IsSequence()) Fail(list, "\"glues\": expected a list of [bond, bond, strength]");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node entry = list[i];
            const std::string which = "glue " + std::to_string(i + 1);
            if (!entry.IsSequence() || entry.size() != 3)
                Fail(entry, which + ": expected [bond, bond, strength]");
            GlueList::Cross cross;
            int ends[2];
            for (int e = 0; e < 2; ++e) {
                const std::string label = ScalarOf(entry[e], which);
                const auto found = numbers.find(label);
                if (found == numbers.end())
                    Fail(entry[e], which + ": " + Quote(label) + " is not a bond of the file");
                ends[e] = found->second;
            }
            cross.a = ends[0];
            cross.b = ends[1];
            cross.strength = WholeOf(entry[2], which + " strength", 0, kMaxStrength);
            cross.line = LineOf(entry);
            cross.text = "[" + entry[0].Scalar() + ", " + entry[1].Scalar() + ", " + entry[2].Scalar() + "]";
            glues.crosses.push_back(std::move(cross));
        }
    }

    void Seed(const YAML::Node& node) {
        long long place[3];
        for (int i = 0; i < 3; ++i) {
            const long long most = std::numeric_limits<long long>::max() / 2;
            place[i] = WholeOf(node[i], "xgrowargs seed", -most, most);
        }
        if (place[2] < 1 || place[2] > static_cast<long long>(edges.size()))
            Fail(node, "xgrowargs seed: the tile number " + std::to_string(place[2]) + " is not from 1 to " +
                           std::to_string(edges.size()));
        SeedTile seed;
        seed.type = static_cast<int>(place[2] - 1);
        seed.x = place[1];
        seed.y = FieldY(place[0], fieldSize);
        if (!places.insert(std::make_pair(seed.x, seed.y)).second)
            Fail(node, "xgrowargs seed: two seed tiles at row " + std::to_string(place[0]) + ", column " +
                           std::to_string(place[1]));
        seeds.push_back(std::move(seed));
    }

    void Arguments() {
        const YAML::Node args = root["xgrowargs"];
        if (!args.IsDefined() || args.IsNull()) return;
        if (!args.IsMap()) Fail(args, "\"xgrowargs\": expected a mapping of xgrow parameters");
        const YAML::Node size = args["size"];
        if (size.IsDefined() && !size.IsNull())
            fieldSize = WholeOf(size, "xgrowargs size", 1, std::numeric_limits<long long>::max() / 4);
        const YAML::Node seed = args["seed"];
        if (seed.IsDefined() && !seed.IsNull()) {
            if (seed.IsScalar()) {
                // "ROW,COL,TILE", as xgrow's own command line gives it.
                const std::string& text = seed.Scalar();
                std::vector<std::string> words;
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
        }
        for (const char* key : {"T", "threshold"}) {
            const YAML::Node value = args[key];
            if (!value.IsDefined() || value.IsNull()) continue;
            if (temperature != 0) Fail(value, "xgrowargs: both T and threshold are given");
            temperature = WholeOf(value, std::string("xgrowargs ") + key, 1, kMaxTemperature);
        }
    }

    // A seed of three values; its messages point at the node where.
    void SeedAt(const YAML::Node& values, const YAML::Node& where) {
        try {
            Seed(values);
        } catch (StxgError& error) {
            error.line = LineOf(where);
            throw;
        }
    }

    const YAML::Node& root;
    GlueList glues;
    std::unordered_map<std::string, int> numbers;  // bond name -> glue number
    std::vector<std::array<int, 4>> edges;
    std::vector<std::string> names;
    std::vector<TileColor> colors;
    std::vector<double> concentrations;
    std::vector<SeedTile> seeds;
    std::set<std::pair<long long, long long>> places;
    long long temperature = 0;
    long long fieldSize = 0;
};

bool ParseStxg(const std::string& text, const std::string& name, ForeignTileset& result, MessageSink& out) {
    try {
        const YAML::Node root = YAML::Load(text);
        StxgParser parser(root);
        ForeignTileset read;
        parser.Read(read);
        result = std::move(read);
        return true;
    } catch (const StxgError& error) {
        Say(out, MessageKind::Error) << name << ":" << error.line << ": " << error.what << "\n";
    } catch (const YAML::Exception& error) {
        // The parser's own message, without the position it puts in front.
        Say(out, MessageKind::Error) << name << ":" << (error.mark.is_null() ? 0 : error.mark.line + 1)
                                     << ": not valid YAML: " << error.msg << "\n";
    } catch (const std::bad_alloc&) {
        out.Error(name + ": not enough memory to read the file\n");
    } catch (const std::exception& e) {
        out.Error(name + ": the file could not be read (" + e.what() + ")\n");
    }
    return false;
}

}  // namespace

bool ReadStxgText(const std::string& text, const std::string& name, ForeignTileset& result,
                  MessageSink& out) {
    if (TilesetTextTooLarge(text, name, out)) return false;
    return ParseStxg(text, name, result, out);
}

bool ReadStxgFile(const std::string& path, ForeignTileset& result, MessageSink& out) {
    std::string text;
    if (!ReadWholeFile(path, text, out)) return false;
    return ParseStxg(text, path, result, out);
}

}  // namespace vantrel::tiles
