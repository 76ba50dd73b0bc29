// The reader of xgrow's .tiles files, line by line: the header lines, the tile edges (one tile a
// line), the binding strengths, the g(a,b) lines and the parameters. Every error names its line.

#include <array>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "tiles/ForeignTilesetParts.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;

namespace vantrel::tiles {

using namespace foreign;

namespace {

const long long kMaxStrength = 1LL << 30;
const long long kMaxTemperature = 1LL << 30;
const long long kMaxGlueNumbers = 1LL << 27;

bool StartsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// The words of text between blanks.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

class XgrowParser {
public:
    XgrowParser(const std::string& name, MessageSink& out) : name(name), out(out) {}

    bool Line(std::string_view line, long long number) {
        lineNumber = number;
        if (state == State::Tiles) return TileLine(line);
        // Outside the tile lines a "%" comments out the rest of the line.
        const std::size_t percent = line.find('%');
        const std::string_view code =
            Trim(percent == std::string_view::npos ? line : line.substr(0, percent));
        if (code.empty()) return true;
        if (state == State::Names || state == State::Strengths) return ListWords(code);
        if (state == State::Header) return HeaderLine(code);
        return AfterTilesLine(code);
    }

    bool Finish(ForeignTileset& result) {
        if (state == State::Tiles)
            return Error(openLine, "\"tile edges={\" has no closing \"}\" (the file ends first)");
        if (state == State::Names || state == State::Strengths)
            return Error(openLine,
                         std::string(state == State::Names ? "binding type names" : "binding strengths") +
                             " has no closing \"}\" (the file ends first)");
        if (!tilesRead) {
            out.Error(name + ": no \"tile edges={\" in the file: it is not an xgrow tileset\n");
            return false;
        }
        if (glueCount > 0 && !strengthsRead)
            return Error(lineNumber, "no \"binding strengths={...}\" for the " + std::to_string(glueCount) +
                                         " binding types");
        long long line = 0;
        std::string why;
        if (!JoinCrossBindings(glues, line, why)) return Error(line ? line : lineNumber, why);

        Tileset tiles = TilesOfGlues(glues, edges, names, colors);
        std::vector<SeedTile> seeds;
        if (seedTile > 0) {
            SeedTile seed;
            seed.type = static_cast<int>(seedTile - 1);
            seed.name = tiles[seed.type].name;
            seed.x = seedColumn;
            seed.y = FieldY(seedRow, fieldSize);
            seeds.push_back(std::move(seed));
        }
        result.tiles = std::move(tiles);
        result.seeds = std::move(seeds);
        result.temperature = static_cast<int>(temperature);
        result.concentrations = std::move(concentrations);
        return true;
    }

private:
    enum class State { Header, Names, Tiles, AfterTiles, Strengths };

    bool Error(long long number, const std::string& what) {
        Say(out, MessageKind::Error) << name << ":" << number << ": " << what << "\n";
        return false;
    }

    // "KEY=VALUE" with blanks allowed around both.
    static bool KeyValue(std::string_view code, std::string_view& key, std::string_view& value) {
        const std::size_t equals = code.find('=');
        if (equals == std::string_view::npos) return false;
        key = Trim(code.substr(0, equals));
        value = Trim(code.substr(equals + 1));
        return true;
    }

    bool HeaderLine(std::string_view code) {
        if (StartsWith(code, "tile edges matches")) return true;
        std::string_view key, value;
        if (!KeyValue(code, key, value))
            return Error(lineNumber,
                         "expected \"num tile types=\", \"num binding types=\", \"binding type "
                         "names={...}\" or \"tile edges={\", found " +
                             Quote(code));
        if (key == "num tile types") {
            if (!ParseWhole(value, 1, kMaxTilesetFileBytes, tileCount))
                return Error(lineNumber,
                             "num tile types: " + Quote(value) + " is not a whole number from 1 on");
            return true;
        }
        if (key == "num binding types") {
            if (!ParseWhole(value, 0, kMaxGlueNumbers, glueCount))
                return Error(lineNumber,
                             "num binding types: " + Quote(value) + " is not a whole number from 0 on");
            glues.labels.assign(static_cast<std::size_t>(glueCount) + 1, std::string());
            glues.strengths.assign(static_cast<std::size_t>(glueCount) + 1, 0);
            for (long long n = 1; n <= glueCount; ++n) glues.labels[n] = std::to_string(n);
            return true;
        }
        if (key == "binding type names") {
            if (glueCount < 0)
                return Error(lineNumber, "\"binding type names\" before \"num binding types=\"");
            return OpenList(State::Names, value);
        }
        if (key == "tile edges") {
            if (tileCount < 0) return Error(lineNumber, "\"tile edges={\" before \"num tile types=\"");
            if (glueCount < 0) return Error(lineNumber, "\"tile edges={\" before \"num binding types=\"");
            if (value != "{")
                return Error(lineNumber, "expected \"tile edges={\" with the tiles on the lines after it");
            state = State::Tiles;
            openLine = lineNumber;
            return true;
        }
        return Error(lineNumber, "unknown header line " + Quote(code) + " before \"tile edges={\"");
    }

    // The start of a braced list of words (names or strengths) that may run over several lines.
    bool OpenList(State list, std::string_view value) {
        openLine = lineNumber;
        listWords.clear();
        state = list;
        if (value.empty()) return true;  // the brace on the next line
        return ListWords(value);
    }

    bool ListWords(std::string_view code) {
        const char* what = state == State::Names ? "binding type names" : "binding strengths";
        if (!listOpened) {
            if (code.front() != '{')
                return Error(lineNumber, std::string(what) + ": expected \"{\", found " + Quote(code));
            listOpened = true;
            code.remove_prefix(1);
        }
        const std::size_t close = code.find('}');
        for (std::string_view word : Words(code.substr(0, close))) listWords.emplace_back(word, lineNumber);
        if (close == std::string_view::npos) return true;
        if (!Trim(code.substr(close + 1)).empty())
            return Error(lineNumber, std::string("unexpected text after the \"}\" of ") + what + ": " +
                                         Quote(Trim(code.substr(close + 1))));
        listOpened = false;
        if (static_cast<long long>(listWords.size()) != glueCount)
            return Error(openLine, std::string(what) + " gives " + std::to_string(listWords.size()) +
                                       " values; \"num binding types\" is " + std::to_string(glueCount));
        return state == State::Names ? CloseNames() : CloseStrengths();
    }

    bool CloseNames() {
        state = State::Header;
        for (std::size_t n = 0; n < listWords.size(); ++n) {
            const std::string word(listWords[n].first);
            if (HasControlCharacter(word))
                return Error(listWords[n].second,
                             "a control character in the binding type name " + Quote(word));
            if (word == kNoGlueLabel)
                return Error(listWords[n].second,
                             "the binding type name '-99' is Vantrel's mark of a side "
                             "without glue; rename it");
            if (!nameNumbers.emplace(word, static_cast<int>(n + 1)).second)
                return Error(listWords[n].second, "the binding type name " + Quote(word) + " is given twice");
            glues.labels[n + 1] = word;
        }
        return true;
    }

    bool CloseStrengths() {
        state = State::AfterTiles;
        for (std::size_t n = 0; n < listWords.size(); ++n) {
            long long strength = 0;
            const std::string why = ParseWholeAmount(listWords[n].first, 0, kMaxStrength, strength);
            if (!why.empty())
                return Error(listWords[n].second, "binding strength " + std::to_string(n + 1) + ": " + why);
            glues.strengths[n + 1] = static_cast<int>(strength);
        }
        strengthsRead = true;
        return true;
    }

    // A glue of a tile: a number from 0 to the glue count, or a binding type name.
    bool GlueOf(std::string_view word, int& glue) {
        long long n = 0;
        if (ParseWhole(word, 0, glueCount, n)) {
            glue = static_cast<int>(n);
            return true;
        }
        const auto found = nameNumbers.find(std::string(word));
        if (found != nameNumbers.end()) {
            glue = found->second;
            return true;
        }
        return Error(lineNumber, "tile " + std::to_string(edges.size() + 1) + ": the glue " + Quote(word) +
                                     " is neither a binding type number from 0 to " +
                                     std::to_string(glueCount) +
                                     (nameNumbers.empty() ? "" : " nor a binding type name"));
    }

    // One tile: "{N E S W}" followed by "[c]", "(colour)" and "<name>", then a "%" comment.
    bool TileLine(std::string_view line) {
        std::string_view code = Trim(line);
        if (code.empty() || code.front() == '%') return true;
        if (code.front() == '}') {
            if (!Trim(code.substr(1)).empty() && Trim(code.substr(1)).front() != '%')
                return Error(lineNumber, "unexpected text after the \"}\" of the tile edges: " +
                                             Quote(Trim(code.substr(1))));
            if (static_cast<long long>(edges.size()) != tileCount)
                return Error(lineNumber, "the tile edges give " + std::to_string(edges.size()) +
                                             " tiles; \"num tile types\" is " + std::to_string(tileCount));
            state = State::AfterTiles;
            tilesRead = true;
            return true;
        }
        const long long tile = static_cast<long long>(edges.size()) + 1;
        const std::string which = "tile " + std::to_string(tile);
        if (tile > tileCount)
            return Error(lineNumber, "more tiles than \"num tile types\" (" + std::to_string(tileCount) +
                                         "), or a missing \"}\" at the end of the tile edges");
        if (code.front() != '{')
            return Error(lineNumber, which + ": expected \"{N E S W}\", found " + Quote(code));
        const std::size_t close = code.find('}');
        if (close == std::string_view::npos) return Error(lineNumber, which + ": \"{\" without \"}\"");
        const std::vector<std::string_view> words = Words(code.substr(1, close - 1));
        if (words.size() != 4)
            return Error(lineNumber,
                         which + ": expected four glues N E S W, found " + std::to_string(words.size()));
        std::array<int, 4> glue{};
        for (int side = 0; side < 4; ++side)
            if (!GlueOf(words[side], glue[side])) return false;
        code.remove_prefix(close + 1);

        TileColor color;
        std::string tileName;
        double concentration = 1.0;
        bool seen[3] = {false, false, false};
        while (!code.empty() && code.front() != '%' && code.front() != ' ' && code.front() != '\t') {
            const char* const opens = "[(<";
            const char* const closes = "])>";
            const std::size_t kind = std::string_view(opens).find(code.front());
            if (kind == std::string_view::npos)
                return Error(lineNumber, which + ": unexpected text after the glues: " + Quote(code));
            const std::size_t end = code.find(closes[kind]);
            if (end == std::string_view::npos)
                return Error(lineNumber, which + ": \"" + std::string(1, opens[kind]) + "\" without \"" +
                                             std::string(1, closes[kind]) + "\"");
            if (seen[kind])
                return Error(lineNumber,
                             which + ": a second \"" + std::string(1, opens[kind]) + "\" decoration");
            seen[kind] = true;
            const std::string_view inside = Trim(code.substr(1, end - 1));
            if (kind == 0) {
                const std::string why = ParseConcentration(inside, concentration);
                if (!why.empty())
                    return Error(lineNumber, which + ": the concentration " + Quote(inside) + " is " + why);
            }
            if (kind == 1) color = TileColorOf(inside);
            if (kind == 2) tileName = std::string(inside);
            code.remove_prefix(end + 1);
        }
        code = Trim(code);
        if (!code.empty() && code.front() != '%')
            return Error(lineNumber, which + ": unexpected text after the tile: " + Quote(code));
        if (tileName.empty() && !code.empty()) tileName = std::string(Trim(code.substr(1)));
        if (tileName.empty()) tileName = "t" + std::to_string(tile);
        if (HasControlCharacter(tileName) || HasControlCharacter(color.Text()))
            return Error(lineNumber, which + ": a control character in the name or colour");
        edges.push_back(glue);
        names.push_back(std::move(tileName));
        colors.push_back(std::move(color));
        concentrations.push_back(concentration);
        return true;
    }

    bool AfterTilesLine(std::string_view code) {
        std::string_view key, value;
        if (KeyValue(code, key, value) && key == "binding strengths") {
            if (strengthsRead) return Error(lineNumber, "a second \"binding strengths\"");
            return OpenList(State::Strengths, value);
        }
        if (StartsWith(code, "g(")) return CrossLine(code);
        for (std::string_view word : Words(code))
            if (!Parameter(word)) return false;
        return true;
    }

    // "g(a,b)=s": glues a and b bind each other with strength s.
    bool CrossLine(std::string_view code) {
        const std::size_t close = code.find(')');
        std::string_view key, value;
        if (close == std::string_view::npos || !KeyValue(code.substr(close + 1), key, value) || !key.empty())
            return Error(lineNumber, "expected \"g(a,b)=strength\", found " + Quote(code));
        const std::string_view inside = code.substr(2, close - 2);
        const std::size_t comma = inside.find(',');
        long long a = 0, b = 0, strength = 0;
        if (comma == std::string_view::npos || !ParseWhole(Trim(inside.substr(0, comma)), 1, glueCount, a) ||
            !ParseWhole(Trim(inside.substr(comma + 1)), 1, glueCount, b))
            return Error(lineNumber, Quote(code) + ": expected two binding type numbers from 1 to " +
                                         std::to_string(glueCount));
        const std::string why = ParseWholeAmount(value, 0, kMaxStrength, strength);
        if (!why.empty()) return Error(lineNumber, Quote(code) + ": the strength " + why);
        GlueList::Cross cross;
        cross.a = static_cast<int>(a);
        cross.b = static_cast<int>(b);
        cross.strength = strength;
        cross.line = lineNumber;
        cross.text = std::string(code);
        glues.crosses.push_back(std::move(cross));
        return true;
    }

    // One "name=value" parameter; a "-flag" or another parameter is xgrow's own and skipped.
    bool Parameter(std::string_view word) {
        if (word.front() == '-') return true;
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return Error(lineNumber, "expected a parameter name=value, found " + Quote(word));
        const std::string_view key = word.substr(0, equals), value = word.substr(equals + 1);
        if (key == "seed") {
            if (seedLine)
                return Error(lineNumber,
                             "a second seed= (the first is on line " + std::to_string(seedLine) + ")");
            seedLine = lineNumber;
            const std::size_t first = value.find(','), second = value.find(',', first + 1);
            const long long most = std::numeric_limits<long long>::max() / 2;
            if (first == std::string_view::npos || second == std::string_view::npos ||
                !ParseWhole(value.substr(0, first), -most, most, seedRow) ||
                !ParseWhole(value.substr(first + 1, second - first - 1), -most, most, seedColumn) ||
                !ParseWhole(value.substr(second + 1), std::numeric_limits<long long>::min(), most, seedTile))
                return Error(lineNumber, "seed=" + std::string(value) +
                                             ": expected seed=ROW,COL,TILE, three whole numbers");
            if (seedTile < 1 || seedTile > tileCount)
                return Error(lineNumber, "seed=" + std::string(value) + ": the tile number " +
                                             std::to_string(seedTile) + " is not from 1 to " +
                                             std::to_string(tileCount));
            return true;
        }
        if (key == "size") {
            // The field's side: rows are counted from its north edge.
            if (!ParseWhole(value, 1, std::numeric_limits<long long>::max() / 4, fieldSize))
                return Error(lineNumber,
                             "size=" + std::string(value) + ": expected a whole number from 1 on");
            return true;
        }
        if (key == "T") {
            if (temperatureLine)
                return Error(lineNumber,
                             "a second T= (the first is on line " + std::to_string(temperatureLine) + ")");
            temperatureLine = lineNumber;
            const std::string why = ParseWholeAmount(value, 1, kMaxTemperature, temperature);
            if (!why.empty()) return Error(lineNumber, "T=" + std::string(value) + ": " + why);
        }
        return true;
    }

    const std::string& name;
    MessageSink& out;
    State state = State::Header;
    long long lineNumber = 0;
    long long openLine = 0;  // the line of the open "{" of the list or the tile edges
    long long tileCount = -1, glueCount = -1;
    bool listOpened = false;
    std::vector<std::pair<std::string_view, long long>> listWords;  // views into the text read
    std::unordered_map<std::string, int> nameNumbers;
    GlueList glues;
    std::vector<std::array<int, 4>> edges;
    std::vector<std::string> names;
    std::vector<TileColor> colors;
    std::vector<double> concentrations;
    bool tilesRead = false, strengthsRead = false;
    long long seedRow = 0, seedColumn = 0, seedTile = 0, seedLine = 0;
    long long temperature = 0, temperatureLine = 0;
    long long fieldSize = 0;
};

bool ParseXgrow(const std::string& text, const std::string& name, ForeignTileset& result, MessageSink& out) {
    try {
        XgrowParser parser(name, out);
        long long number = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (!parser.Line(std::string_view(text).substr(start, end - start), ++number)) return false;
            start = end + 1;
        }
        return parser.Finish(result);
    } catch (const std::bad_alloc&) {
        out.Error(name + ": not enough memory to read the file\n");
    } catch (const std::exception& e) {
        out.Error(name + ": the file could not be read (" + e.what() + ")\n");
    }
    return false;
}

}  // namespace

bool ReadXgrowText(const std::string& text, const std::string& name, ForeignTileset& result,
                   MessageSink& out) {
    if (TilesetTextTooLarge(text, name, out)) return false;
    return ParseXgrow(text, name, result, out);
}

bool ReadXgrowFile(const std::string& path, ForeignTileset& result, MessageSink& out) {
    std::string text;
    if (!ReadWholeFile(path, text, out)) return false;
    return ParseXgrow(text, path, result, out);
}

}  // namespace vantrel::tiles
