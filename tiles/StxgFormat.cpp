// The stxg exports, as YAML and as JSON. The YAML is emitted with yaml-cpp, which quotes whatever
// needs quoting; the JSON, of a fixed shape, is written here. Glue labels and tile names are not
// fit for the readers (xgrow uses bond names as identifiers and ends a tile name at the first
// ">"), so bonds are named g1, g2, ... after their xgrow glue numbers and tiles get safe names;
// the original labels and names follow them, as comments in YAML and under keys of their own in
// JSON, which has no comments.

#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "tiles/SimulatorExport.h"
#include "tiles/TilesetWriter.h"

namespace vantrel::tiles {

using model::kEast;
using model::kNorth;
using model::kSouth;
using model::kWest;

namespace {

std::string BondName(int number) { return "g" + std::to_string(number); }

// A strength as a YAML number: whole ones as integers, others as their exact decimal.
void EmitStrength(YAML::Emitter& yaml, Strength strength) {
    if (strength.IsWhole())
        yaml << strength.WholeValue();
    else
        yaml << strength.ToString();
}

// The safe names of the tiles, made unique with "_2", "_3", ... where two would be equal.
std::vector<std::string> SafeTileNames(const Tileset& tiles) {
    std::vector<std::string> names;
    names.reserve(tiles.size());
    std::unordered_set<std::string> taken;
    taken.reserve(tiles.size());
    for (const Tile& tile : tiles) {
        const std::string safe = SafeName(WrittenName(tile));
        std::string name = safe;
        for (long long k = 2; !taken.insert(name).second; ++k) name = safe + "_" + std::to_string(k);
        names.push_back(name);
    }
    return names;
}

}  // namespace

void WriteStxgYaml(const SimulatorExport& plan, std::ostream& out) {
    const Tileset& tiles = *plan.tiles;
    const GlueTable& glues = plan.glues;
    const SimulatorField& field = plan.field;

    YAML::Emitter yaml(out);
    yaml << YAML::Comment(ValidUtf8("stxg tileset written by Vantrel from " + plan.source, '?'))
         << YAML::Newline;
    const std::string t = plan.temperature.ToString();
    yaml << YAML::Comment("Irreversible aTAM at temperature " + t + ": threshold mode with T=" + t +
                          ", Gse=8 and Gmc=17.")
         << YAML::Newline;
    if (field.stages >= 0)
        yaml << YAML::Comment("The field holds stage " + std::to_string(field.stages) +
                              " of the fractal whole.")
             << YAML::Newline;
    yaml << YAML::Comment("Bond gN is glue number N; its label in the tileset file follows its strength.")
         << YAML::Newline;
    yaml << YAML::Comment("Each tile's name in the tileset file follows its safe name.");

    yaml << YAML::BeginMap;
    yaml << YAML::Key << "bonds" << YAML::Value << YAML::BeginSeq;
    for (std::size_t n = 0; n < glues.glues.size(); ++n) {
        yaml << YAML::BeginMap;
        yaml << YAML::Key << "name" << YAML::Value << BondName(static_cast<int>(n + 1));
        yaml << YAML::Key << "strength" << YAML::Value;
        EmitStrength(yaml, glues.glues[n].strength);
        yaml << YAML::Comment(ValidUtf8(glues.glues[n].label, '?'));
        yaml << YAML::EndMap;
    }
    yaml << YAML::EndSeq;

    const std::vector<std::string> names = SafeTileNames(tiles);
    // A double tile is one entry, at its first half's place; its second half has none.
    std::vector<const DoubleTile*> doubleOf(tiles.size(), nullptr);
    if (plan.rules)
        for (const DoubleTile& d : plan.rules->doubles) doubleOf[d.first] = doubleOf[d.second] = &d;
    long long seedEntry = 0;
    yaml << YAML::Key << "tiles" << YAML::Value << YAML::BeginSeq;
    for (std::size_t t = 0, entry = 0; t < tiles.size(); ++t) {
        const DoubleTile* unit = doubleOf[t];
        if (unit && static_cast<std::size_t>(unit->second) == t) continue;
        ++entry;
        // A seed that is half of a double tile is its unit's entry.
        if (static_cast<int>(t) == plan.seedType || (unit && unit->second == plan.seedType))
            seedEntry = static_cast<long long>(entry);
        yaml << YAML::BeginMap;
        yaml << YAML::Key << "name" << YAML::Value << names[t]
             << YAML::Comment(ValidUtf8(
                    unit ? WrittenName(tiles[unit->first]) + " + " + WrittenName(tiles[unit->second])
                         : WrittenName(tiles[t]),
                    '?'));
        if (unit)
            yaml << YAML::Key << "shape" << YAML::Value << (unit->shape == DoubleShape::EastWest ? "H" : "V");
        yaml << YAML::Key << "edges" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        // The glue numbers of the entry's edges: four sides, or the six outer sides of a double
        // tile clockwise from the north (the north-west one when it lies east-west).
        std::vector<int> edges;
        if (!unit) {
            edges.assign(glues.edges[t].begin(), glues.edges[t].end());
        } else {
            const std::array<int, 4>& a = glues.edges[unit->first];
            const std::array<int, 4>& b = glues.edges[unit->second];
            if (unit->shape == DoubleShape::EastWest)
                edges = {a[kNorth], b[kNorth], b[kEast], b[kSouth], a[kSouth], a[kWest]};
            else
                edges = {a[kNorth], a[kEast], b[kEast], b[kSouth], b[kWest], a[kWest]};
        }
        for (int number : edges) {
            if (number == 0)
                yaml << 0;
            else
                yaml << BondName(number);
        }
        yaml << YAML::EndSeq;
        bool understood;
        const std::string color = SimulatorColor(tiles[t].color, understood);
        if (!color.empty()) yaml << YAML::Key << "color" << YAML::Value << color;
        const double concentration = plan.ConcentrationOf(t);
        if (concentration != 1.0)
            yaml << YAML::Key << "stoic" << YAML::Value << ConcentrationText(concentration);
        yaml << YAML::EndMap;
    }
    yaml << YAML::EndSeq;

    if (!glues.crossBindings.empty()) {
        yaml << YAML::Key << "glues" << YAML::Value << YAML::BeginSeq;
        for (const CrossBinding& cross : glues.crossBindings) {
            yaml << YAML::Flow << YAML::BeginSeq << BondName(cross.a) << BondName(cross.b);
            EmitStrength(yaml, cross.strength);
            yaml << YAML::EndSeq;
        }
        yaml << YAML::EndSeq;
    }

    yaml << YAML::Key << "xgrowargs" << YAML::Value << YAML::BeginMap;
    yaml << YAML::Key << "size" << YAML::Value << field.size;
    yaml << YAML::Key << "seed" << YAML::Value << YAML::DoubleQuoted
         << std::to_string(field.seedRow) + "," + std::to_string(field.seedColumn) + "," +
                std::to_string(seedEntry);
    yaml << YAML::Key << "T" << YAML::Value;
    EmitStrength(yaml, plan.temperature);
    yaml << YAML::Key << "Gse" << YAML::Value << 8;
    yaml << YAML::Key << "Gmc" << YAML::Value << 17;
    yaml << YAML::EndMap;
    yaml << YAML::EndMap;
    out << "\n";
}

namespace {

// text as a JSON string, in double quotes.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    const char* const digits = "0123456789abcdef";
    // A byte that is not part of valid UTF-8 (a .tds or xgrow file's 8-bit text) is written as
    // the character of its value, so that the JSON is valid. ValidUtf8 replaces such a byte in
    // place, so the two texts differ exactly there.
    const std::string valid = ValidUtf8(text, '?');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (u < 0x20 || valid[i] != c) {
            quoted += "\\u00";
            quoted += digits[u >> 4];
            quoted += digits[u & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

void WriteStxgJson(const SimulatorExport& plan, std::ostream& out) {
    const Tileset& tiles = *plan.tiles;
    const GlueTable& glues = plan.glues;
    const SimulatorField& field = plan.field;

    out << "{\n  \"vantrel_source\": " << JsonString("stxg tileset written by Vantrel from " + plan.source)
        << ",\n  \"bonds\": [";
    for (std::size_t n = 0; n < glues.glues.size(); ++n)
        out << (n ? ",\n" : "\n") << "    {\"name\": " << JsonString(BondName(static_cast<int>(n + 1)))
            << ", \"strength\": " << glues.glues[n].strength
            << ", \"vantrel_label\": " << JsonString(glues.glues[n].label) << "}";
    out << "\n  ],\n  \"tiles\": [";
    const std::vector<std::string> names = SafeTileNames(tiles);
    // A double tile is one entry, at its first half's place, as in the YAML.
    std::vector<const DoubleTile*> doubleOf(tiles.size(), nullptr);
    if (plan.rules)
        for (const DoubleTile& d : plan.rules->doubles) doubleOf[d.first] = doubleOf[d.second] = &d;
    long long seedEntry = 0, entry = 0;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const DoubleTile* unit = doubleOf[t];
        if (unit && static_cast<std::size_t>(unit->second) == t) continue;
        if (static_cast<int>(t) == plan.seedType || (unit && unit->second == plan.seedType))
            seedEntry = entry + 1;
        out << (entry++ ? ",\n" : "\n") << "    {\"name\": " << JsonString(names[t]) << ", \"vantrel_name\": "
            << JsonString(unit ? WrittenName(tiles[unit->first]) + " + " + WrittenName(tiles[unit->second])
                               : WrittenName(tiles[t]));
        std::vector<int> edges;
        if (!unit) {
            edges.assign(glues.edges[t].begin(), glues.edges[t].end());
        } else {
            const std::array<int, 4>& a = glues.edges[unit->first];
            const std::array<int, 4>& b = glues.edges[unit->second];
            out << ", \"shape\": " << (unit->shape == DoubleShape::EastWest ? "\"H\"" : "\"V\"");
            if (unit->shape == DoubleShape::EastWest)
                edges = {a[kNorth], b[kNorth], b[kEast], b[kSouth], a[kSouth], a[kWest]};
            else
                edges = {a[kNorth], a[kEast], b[kEast], b[kSouth], b[kWest], a[kWest]};
        }
        out << ", \"edges\": [";
        for (std::size_t e = 0; e < edges.size(); ++e)
            out << (e ? ", " : "") << (edges[e] == 0 ? std::string("0") : JsonString(BondName(edges[e])));
        out << "]";
        bool understood;
        const std::string color = SimulatorColor(tiles[t].color, understood);
        if (!color.empty()) out << ", \"color\": " << JsonString(color);
        const double concentration = plan.ConcentrationOf(t);
        if (concentration != 1.0) out << ", \"stoic\": " << ConcentrationText(concentration);
        out << "}";
    }
    out << "\n  ],\n";
    if (!glues.crossBindings.empty()) {
        out << "  \"glues\": [";
        for (std::size_t i = 0; i < glues.crossBindings.size(); ++i) {
            const CrossBinding& cross = glues.crossBindings[i];
            out << (i ? ",\n" : "\n") << "    [" << JsonString(BondName(cross.a)) << ", "
                << JsonString(BondName(cross.b)) << ", " << cross.strength << "]";
        }
        out << "\n  ],\n";
    }
    out << "  \"xgrowargs\": {\"size\": " << field.size << ", \"seed\": "
        << JsonString(std::to_string(field.seedRow) + "," + std::to_string(field.seedColumn) + "," +
                      std::to_string(seedEntry))
        << ", \"T\": " << plan.temperature << ", \"Gse\": 8, \"Gmc\": 17}\n}\n";
}

}  // namespace vantrel::tiles
