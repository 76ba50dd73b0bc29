// The kinds of tileset file, told by extension or content, and the parts the readers of the other
// simulators' formats share.

#include "tiles/TilesetFormats.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <numeric>
#include <system_error>
#include <utility>

#include "tiles/ForeignTilesetParts.h"

using namespace vantrel::model;

namespace vantrel::tiles {

namespace {

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const std::string_view end(tail);
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char c = text[text.size() - end.size() + i];
        if (std::tolower(static_cast<unsigned char>(c)) != end[i]) return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

}  // namespace

TilesetFileKind TilesetFileKindOfName(const std::string& path) {
    if (EndsWithNoCase(path, ".tds")) return TilesetFileKind::Tds;
    if (EndsWithNoCase(path, ".tiles")) return TilesetFileKind::Xgrow;
    if (EndsWithNoCase(path, ".yaml") || EndsWithNoCase(path, ".yml")) return TilesetFileKind::Stxg;
    return TilesetFileKind::None;
}

TilesetFileKind TilesetFileKindOfText(std::string_view start) {
    bool firstLine = true;  // no line but blank lines yet
    while (!start.empty()) {
        std::size_t end = start.find('\n');
        if (end == std::string_view::npos) end = start.size();
        const std::string_view raw = start.substr(0, end);
        const std::string_view line = foreign::Trim(raw);
        start.remove_prefix(std::min(end + 1, start.size()));
        if (line.empty()) continue;
        if (firstLine) {
            if (StartsWith(line, "TILENAME") && (line.size() == 8 || line[8] == ' ' || line[8] == '\t'))
                return TilesetFileKind::Tds;
            // xgrow's comments start with "%", which no other kind of file starts with; an export
            // may open with more comment lines than the start read holds.
            if (line[0] == '%' || StartsWith(line, "tile edges") || StartsWith(line, "num tile types"))
                return TilesetFileKind::Xgrow;
        }
        firstLine = false;
        if (line[0] == '#') continue;
        // The first line of YAML that is not a comment: one of stxg's top-level keys.
        for (const char* key : {"tiles:", "bonds:", "glues:", "xgrowargs:"})
            if (StartsWith(raw, key)) return TilesetFileKind::Stxg;
        break;
    }
    return TilesetFileKind::None;
}

TilesetFileKind TilesetFileKindOfFile(const std::string& path) {
    const TilesetFileKind byName = TilesetFileKindOfName(path);
    if (byName != TilesetFileKind::None) return byName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return TilesetFileKind::None;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return TilesetFileKind::None;
    std::string start(4096, '\0');
    in.read(&start[0], static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    // The last line may be cut short: leave it out unless the whole file was read.
    if (in && start.find('\n') != std::string::npos) start.erase(start.rfind('\n'));
    return TilesetFileKindOfText(start);
}

namespace foreign {

bool ReadWholeFile(const std::string& path, std::string& text, MessageSink& out) {
    std::ifstream in;
    if (!OpenTilesetFile(path, in, out)) return false;
    try {
        text.clear();
        const std::size_t piece = std::size_t(1) << 20;
        std::string buffer(piece, '\0');
        while (in) {
            in.read(&buffer[0], static_cast<std::streamsize>(piece));
            if (in.bad()) break;
            text.append(buffer, 0, static_cast<std::size_t>(in.gcount()));
            if (TilesetTextTooLarge(text, path, out)) return false;
        }
    } catch (const std::bad_alloc&) {
        out.Error(path + ": not enough memory to read the file\n");
        return false;
    }
    if (in.bad()) {
        out.Error(path + ": the file could not be read\n");
        return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quote(std::string_view text) {
    const std::size_t most = 60;
    if (text.size() <= most) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, most)) + "...'";
}

bool ParseWhole(std::string_view text, long long min, long long max, long long& value) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 18) return false;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (negative) n = -n;
    if (n < min || n > max) return false;
    value = n;
    return true;
}

std::string ParseConcentration(std::string_view text, double& value) {
    text = Trim(text);
    if (text.empty()) return "no value";
    const std::string copy(text);
    if (copy.find_first_not_of("0123456789.eE+-") != std::string::npos) return "not a number";
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return "not a number";
    if (!(v >= 0) || !std::isfinite(v)) return "negative";
    value = v;
    return "";
}

std::string ParseWholeAmount(std::string_view text, long long min, long long max, long long& value) {
    if (text.empty()) return "no value";
    if (ParseWhole(text, min, max, value)) return "";
    // A decimal such as "2.0" or "2.": digits, a point, zeros.
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && point > 0 &&
        text.substr(point + 1).find_first_not_of('0') == std::string_view::npos &&
        ParseWhole(text.substr(0, point), min, max, value))
        return "";
    long long ignored = 0;
    if (ParseWhole(text, std::numeric_limits<long long>::min() / 2, std::numeric_limits<long long>::max() / 2,
                   ignored))
        return Quote(text) + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
    errno = 0;
    const std::string copy(text);
    char* end = nullptr;
    const double real = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() + copy.size() && errno == 0 && std::isfinite(real))
        return Quote(text) +
               " is not a whole number (Vantrel's strengths and temperatures are whole numbers)";
    return Quote(text) + " is not a number";
}

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

TileColor TileColorOf(std::string_view color) {
    color = Trim(color);
    Rgb rgb;
    if (!color.empty() && color[0] == '#' && ParseTileColor(color, rgb)) return TileColor(rgb);
    return TileColor::FromText(std::string(color));
}

namespace {

int Root(std::vector<int>& parent, int n) {
    while (parent[n] != n) n = parent[n] = parent[parent[n]];
    return n;
}

std::string GlueText(const GlueList& glues, int n) {
    return "glue " + Quote(glues.labels[n]) + " (strength " + std::to_string(glues.strengths[n]) + ")";
}

}  // namespace

bool JoinCrossBindings(GlueList& glues, long long& line, std::string& why) {
    const int count = static_cast<int>(glues.labels.size()) - 1;
    std::vector<int> parent(static_cast<std::size_t>(count) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    std::map<std::pair<int, int>, const GlueList::Cross*> given;
    for (const GlueList::Cross& cross : glues.crosses) {
        line = cross.line;
        const int a = std::min(cross.a, cross.b), b = std::max(cross.a, cross.b);
        const long long smaller = std::min(glues.strengths[a], glues.strengths[b]);
        const auto placed = given.emplace(std::make_pair(a, b), &cross);
        if (!placed.second && placed.first->second->strength != cross.strength) {
            why = cross.text + ": a second strength for these glues (the first is on line " +
                  std::to_string(placed.first->second->line) + ")";
            return false;
        }
        if (a == b) {
            if (cross.strength == glues.strengths[a]) continue;
            why = cross.text + ": " + GlueText(glues, a) +
                  " would bind itself with another strength; give "
                  "the glue that strength instead";
            return false;
        }
        if (cross.strength == 0) continue;  // two different glues don't bind anyway
        if (cross.strength != smaller) {
            why = cross.text +
                  ": Vantrel binds two different glues only as one label with two strengths, "
                  "with the smaller one (" +
                  std::to_string(smaller) + " for " + GlueText(glues, a) + " and " + GlueText(glues, b) + ")";
            return false;
        }
        parent[Root(parent, b)] = Root(parent, a);
    }
    // Every two glues of a joined set bind with the smaller strength: each pair needs its line.
    std::vector<std::vector<int>> members(static_cast<std::size_t>(count) + 1);
    for (int n = 1; n <= count; ++n) members[Root(parent, n)].push_back(n);
    for (const std::vector<int>& set : members) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                const int a = set[i], b = set[j];
                const long long smaller = std::min(glues.strengths[a], glues.strengths[b]);
                const auto found = given.find(std::make_pair(a, b));
                if (found != given.end() && found->second->strength == smaller) continue;
                if (found == given.end() && smaller == 0) continue;
                line = found != given.end() ? found->second->line : 0;
                why = GlueText(glues, a) + " and " + GlueText(glues, b) +
                      " are joined through other cross bindings, so they bind with strength " +
                      std::to_string(smaller) + ", but the file " +
                      (found == given.end() ? "does not say so" : "says " + found->second->text);
                return false;
            }
        }
    }
    for (const std::vector<int>& set : members)
        for (std::size_t i = 1; i < set.size(); ++i) glues.labels[set[i]] = glues.labels[set[0]];
    return true;
}

long long FieldY(long long row, long long size) { return size > 0 ? size - 1 - row : -row; }

namespace {

// A side of glue number n (0: no glue), not prefixed.
TileSide SideOfGlue(const GlueList& glues, int n) {
    TileSide side;
    side.prefixed = false;
    if (n == 0) return side;
    side.label = glues.labels[n];
    side.strength = glues.strengths[n];
    return side;
}

}  // namespace

Tileset TilesOfGlues(const GlueList& glues, const std::vector<std::array<int, 4>>& edges,
                     const std::vector<std::string>& names, const std::vector<TileColor>& colors) {
    Tileset tiles;
    tiles.reserve(edges.size());
    for (std::size_t t = 0; t < edges.size(); ++t) {
        Tile tile(names[t]);
        tile.SetAllPrefixed(false);
        tile.color = colors[t];
        for (int side = 0; side < 4; ++side) tile.sides[side] = SideOfGlue(glues, edges[t][side]);
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

}  // namespace foreign

}  // namespace vantrel::tiles
