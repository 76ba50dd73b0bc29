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
#include <stdexcept>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "tiles/ForeignTilesetParts.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;

namespace vantrel::tiles {

namespace {

// Only text is lowered, so tail must be given in lower case.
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

namespace {

// A .tds file as a format's reader gives it: its tiles alone, its seed being in its seed file.
bool ReadTdsFile(const std::string& path, ForeignTileset& result, MessageSink& out, const StopCheck& stop) {
    // Reads into a fresh object, so a failed read leaves result as it was, and a good one also
    // clears any seeds, rules or notes that result held before.
    ForeignTileset read;
    if (!ReadTilesetFile(path, read.tiles, out, stop)) return false;
    result = std::move(read);
    return true;
}

}  // namespace

// The table is built once, on the first call, and lives until the program ends, so the references
// and pointers the lookups below hand out stay valid. The lookups search in table order.
const std::vector<TilesetFormat>& TilesetFormats() {
    // One entry a line, begun by its kind, name and extensions: the build reads those from here
    // for the man page and the shell completion.
    // clang-format off
    static const std::vector<TilesetFormat> formats = {
        {TilesetFileKind::Xgrow, "xgrow", {"tiles"}, "xgrow tiles", "xgrow's .tiles text",
         nullptr, ReadXgrowFile, WriteXgrowTiles},
        {TilesetFileKind::Stxg, "stxg", {"yaml", "yml"}, "stxg YAML", "the stxg YAML read by xgrow's stxg converter and by rgrow",
         nullptr, ReadStxgFile, WriteStxgYaml},
        {TilesetFileKind::Json, "json", {"json"}, "stxg JSON", "the same stxg tileset written as JSON",
         nullptr, ReadStxgFile, WriteStxgJson},
        {TilesetFileKind::Tds, "tds", {"tds"}, "Vantrel tileset", "Vantrel's .tds with its .tdp seed file",
         "tdp", ReadTdsFile, nullptr},
    };
    // clang-format on
    return formats;
}

// None has no entry in the table, so asking for it throws; TilesetFormatOfPath gives nullptr
// instead when nothing fits.
const TilesetFormat& TilesetFormatOf(TilesetFileKind kind) {
    for (const TilesetFormat& format : TilesetFormats())
        if (format.kind == kind) return format;
    throw std::invalid_argument("no tileset format of this kind");
}

const TilesetFormat* TilesetFormatNamed(std::string_view name) {
    for (const TilesetFormat& format : TilesetFormats())
        if (name == format.name) return &format;
    return nullptr;
}

// The dot is part of what is compared: "x.tiles" is found, a file called just "tiles" is not.
const TilesetFormat* TilesetFormatOfPath(std::string_view path) {
    for (const TilesetFormat& format : TilesetFormats())
        for (const std::string& extension : format.extensions)
            if (EndsWithNoCase(std::string(path), ("." + extension).c_str())) return &format;
    return nullptr;
}

std::string TilesetFormatNames(bool forSimulators, bool quote) {
    std::vector<std::string> names;
    for (const TilesetFormat& format : TilesetFormats())
        if (!forSimulators || format.write != nullptr)
            names.push_back(quote ? "\"" + std::string(format.name) + "\"" : std::string(format.name));
    std::string text;
    // The separator goes in front of each name but the first: ", " in the middle and " or " before
    // the last, so two names give "a or b" and one name stands alone.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

TilesetFileKind TilesetFileKindOfName(const std::string& path) {
    const TilesetFormat* format = TilesetFormatOfPath(path);
    return format == nullptr ? TilesetFileKind::None : format->kind;
}

// Goes through the lines until one decides. The tests under firstLine see only the first line that
// is not blank; after that, "#" lines are passed over, and the first other line either starts with
// an stxg key or ends the search with None.
TilesetFileKind TilesetFileKindOfText(std::string_view start) {
    bool firstLine = true;  // no line but blank lines yet
    while (!start.empty()) {
        std::size_t end = start.find('\n');
        if (end == std::string_view::npos) end = start.size();
        // raw keeps its indentation for the key test below, so "tiles:" counts only at the very
        // start of a line; the other tests use the trimmed line.
        const std::string_view raw = start.substr(0, end);
        const std::string_view line = foreign::Trim(raw);
        // On a last line without a newline, end + 1 is one past what is left, and removing more
        // than the view holds is undefined; the minimum prevents that.
        start.remove_prefix(std::min(end + 1, start.size()));
        if (line.empty()) continue;
        if (firstLine) {
            if (line[0] == '{') return TilesetFileKind::Json;
            if (StartsWith(line, "TILENAME") && (line.size() == 8 || line[8] == ' ' || line[8] == '\t'))
                return TilesetFileKind::Tds;
            // xgrow's comments start with "%", which no other kind of file starts with; an export
            // may open with more comment lines than the start read holds.
            if (line[0] == '%' || StartsWith(line, "tile edges") || StartsWith(line, "num tile types"))
                return TilesetFileKind::Xgrow;
        }
        // Cleared by a "#" line too, so a "{" after such a comment no longer means JSON.
        firstLine = false;
        if (line[0] == '#') continue;
        // The first line of YAML that is not a comment: one of stxg's top-level keys.
        for (const char* key : {"tiles:", "bonds:", "glues:", "xgrowargs:"})
            if (StartsWith(raw, key)) return TilesetFileKind::Stxg;
        break;
    }
    return TilesetFileKind::None;
}

// The extension wins and the file is then not opened at all; the content is read only when the
// name says nothing.
TilesetFileKind TilesetFileKindOfFile(const std::string& path) {
    const TilesetFileKind byName = TilesetFileKindOfName(path);
    if (byName != TilesetFileKind::None) return byName;
    std::error_code error;
    // With the error code a missing path gives None rather than an exception. Directories and
    // pipes are turned away here, before anything is opened or read from them.
    if (!std::filesystem::is_regular_file(path, error)) return TilesetFileKind::None;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return TilesetFileKind::None;
    std::string start(4096, '\0');
    in.read(&start[0], static_cast<std::streamsize>(start.size()));
    // A file shorter than the buffer fills only part of it; without the cut the rest would be zero
    // bytes taken for text.
    start.resize(static_cast<std::size_t>(in.gcount()));
    // The last line may be cut short: leave it out unless the whole file was read.
    if (in && start.find('\n') != std::string::npos) start.erase(start.rfind('\n'));
    return TilesetFileKindOfText(start);
}

// Looks at the tiles in order, and at each tile's sides in the order of the names below, which
// must match the side indices. The first negative strength makes the message.
std::string NegativeStrengthRefusal(const Tileset& tiles) {
    static const char* const sides[] = {"north", "east", "south", "west"};
    for (const Tile& tile : tiles)
        for (int side = 0; side < 4; ++side)
            if (tile.sides[side].strength < Strength())
                return "The tile '" + WrittenName(tile) + "' has the strength " +
                       tile.sides[side].strength.ToString() + " on its " + sides[side] +
                       " side; strengths are never negative in a tileset file, so nothing was written";
    return "";
}

// Works with two sets: taken holds every name in use, including those of tiles further on, and
// seen those of the tiles already passed. With "A", "A", "A#2", "A" the second tile finds "A#2"
// taken and becomes "A#3", the third keeps its name, and the last becomes "A#4".
std::string KeepNamesApart(Tileset& tiles, std::vector<SeedTile>& seeds) {
    std::unordered_set<std::string> taken;
    taken.reserve(tiles.size());
    for (const Tile& tile : tiles) taken.insert(tile.name);
    std::unordered_set<std::string> seen;
    seen.reserve(tiles.size());
    long long renamed = 0;
    std::string first, firstAs;
    for (Tile& tile : tiles) {
        if (seen.insert(tile.name).second) continue;
        std::string name;
        for (long long k = 2;; ++k) {
            name = tile.name + "#" + std::to_string(k);
            if (taken.insert(name).second) break;
        }
        // The old name is copied for the note before the move below replaces it.
        if (++renamed == 1) {
            first = tile.name;
            firstAs = name;
        }
        seen.insert(name);
        tile.name = std::move(name);
    }
    if (renamed == 0) return "";
    // Seeds find their tile by index, which renaming does not change, so each seed.type must be a
    // valid index into tiles.
    for (SeedTile& seed : seeds) seed.name = tiles[seed.type].name;
    return std::to_string(renamed) + (renamed == 1 ? " tile type has" : " tile types have") +
           " the name of an earlier one (the first is " + foreign::Quote(first) +
           "): each is called by its name with \"#2\", \"#3\", ... after it, as " + foreign::Quote(firstAs) +
           ", in the reports and exports.";
}

namespace foreign {

// Reads in pieces of 1 MiB and checks the size after each, so a file that is too large is given up
// before all of it is in memory. On false, text may already hold part of the file.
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
            // The last read usually comes up short and sets the fail state, which ends the loop,
            // but its bytes still count: gcount says how many arrived.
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

// Strips the carriage return too, so lines with Windows endings compare like others; a newline is
// not stripped. The result is a view into the caller's text and must not outlive it.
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

// Takes an optional sign and digits alone, with no blanks around them. value is set only on
// success.
bool ParseWhole(std::string_view text, long long min, long long max, long long& value) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Any 18 digits fit a long long, so the loop needs no overflow check. Leading zeros count
    // towards the 18.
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

namespace {

// A decimal number as its significant digits and a power of ten: value = digits x 10^exponent,
// digits without leading or trailing zeros ("" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

// Reads "[+-]DIGITS[.DIGITS][(e|E)[+-]DIGITS]" making up all of text, at least one digit before
// the exponent ("2", "2.0", ".5", "2e0", "20E-1"); false for anything else.
bool ParseDecimal(std::string_view text, Decimal& number) {
    // Collects the digits from both sides of the point into one string and corrects the exponent
    // afterwards. For "0.50" the digits are "050" with fraction 2; one trailing zero is dropped,
    // so the exponent is 0 - 2 + 1 = -1 and the digits "5", which is 0.5.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    std::string digits;
    long long fraction = 0;  // digits after the point
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true) digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true, ++fraction)
            digits += text[i];
    }
    // Turns away texts such as "." or "e5", which have no digit before the exponent.
    if (!any) return false;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool down = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) down = text[i++] == '-';
        if (i == text.size()) return false;
        // The cap is applied at each digit, so an exponent of any length cannot overflow: ten
        // times 2^40 still fits easily.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1LL << 40);  // far beyond any range
        if (down) exponent = -exponent;
    }
    if (i != text.size()) return false;
    // Zero gets one form, whatever its spelling. Without this "0.00" would keep an exponent of -2
    // and be refused as not whole by ParseWholeAmount.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        number.digits.clear();
        number.exponent = 0;
        return true;
    }
    const std::size_t last = digits.find_last_not_of('0');
    number.exponent = exponent - fraction + static_cast<long long>(digits.size() - 1 - last);
    number.digits = digits.substr(first, last - first + 1);
    return true;
}

}  // namespace

// Gives "" on success and otherwise the reason; value is set only on success.
std::string ParseConcentration(std::string_view text, double& value) {
    text = Trim(text);
    if (text.empty()) return "no value";
    const std::string copy(text);
    // strtod would also take "inf", "nan" and hexadecimal numbers; letting only these characters
    // through rules them out.
    if (copy.find_first_not_of("0123456789.eE+-") != std::string::npos) return "not a number";
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return "not a number";
    if (!(v >= 0) || !std::isfinite(v)) return "negative";
    value = v;
    return "";
}

std::string ParseWholeAmount(std::string_view text, long long min, long long max, long long& value) {
    if (text.empty()) return "no value";
    const std::string range = " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
    Decimal number;
    if (!ParseDecimal(text, number)) return Quote(text) + " is not a number";
    // Trailing zeros are already gone, so a negative exponent means a real fraction: "2.5" is 25 x
    // 10^-1 and refused, while "2.0" is 2 x 10^0 and accepted.
    if (number.exponent < 0)
        return Quote(text) +
               " is not a whole number (Vantrel's strengths and temperatures are whole numbers)";
    // At most 18 digits fit a long long whatever they are.
    if (static_cast<long long>(number.digits.size()) + number.exponent > 18)
        return Quote(text) + " is out of range" + range;
    // "12e3" arrives as digits "12" and exponent 3, and becomes 12000. The check above limits both
    // loops to 18 steps in all, so n cannot overflow, even though ParseDecimal lets through far
    // larger exponents.
    long long n = 0;
    for (char c : number.digits) n = n * 10 + (c - '0');
    for (long long e = 0; e < number.exponent; ++e) n *= 10;
    if (number.negative) n = -n;
    if (n < min || n > max) return Quote(text) + " is out of range" + range;
    value = n;
    return "";
}

// Tabs and line ends count as control characters. The cast matters where char is signed: the bytes
// of UTF-8 letters would be negative there and pass for control characters.
bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// A readable "#" colour is kept as numbers, so "#ff8000" is written as "RGB(255,128,0)".
// Everything else, a "#" text that cannot be read included, keeps its trimmed text.
TileColor TileColorOf(std::string_view color) {
    color = Trim(color);
    Rgb rgb;
    if (!color.empty() && color[0] == '#' && ParseTileColor(color, rgb)) return TileColor(rgb);
    return TileColor::FromText(std::string(color));
}

namespace {

// Finds the number that stands for n's set. Each step also points n at its grandparent, which
// shortens the path for later calls.
int Root(std::vector<int>& parent, int n) {
    while (parent[n] != n) n = parent[n] = parent[parent[n]];
    return n;
}

// Tries to join the numbers that bind each other into one label each (see ResolveCrossBindings).
bool JoinCrossBindings(GlueList& glues) {
    // Entry 0 of labels stands for no glue, so the glue numbers run from 1 to count.
    const int count = static_cast<int>(glues.labels.size()) - 1;
    std::vector<int> parent(static_cast<std::size_t>(count) + 1);
    std::iota(parent.begin(), parent.end(), 0);
    std::map<std::pair<int, int>, Strength> given;
    for (const GlueList::Cross& cross : glues.crosses) {
        const int a = std::min(cross.a, cross.b), b = std::max(cross.a, cross.b);
        given.emplace(std::make_pair(a, b), cross.strength);
        if (cross.strength == Strength()) continue;  // two different glues don't bind anyway
        // One shared label binds with the smaller of its sides' strengths, so only a line that
        // says exactly this can be expressed by joining. With glues of strength 2 and 1, a line of
        // 1 passes and a line of 2 does not.
        if (cross.strength != std::min(glues.strengths[a], glues.strengths[b])) return false;
        parent[Root(parent, b)] = Root(parent, a);
    }
    // Every two glues of a joined set bind with the smaller strength: each pair needs its line.
    std::vector<std::vector<int>> members(static_cast<std::size_t>(count) + 1);
    // Numbers are added in rising order, so set[i] < set[j] below matches the (smaller, larger)
    // keys of given, and set[0] is the smallest number of its set.
    for (int n = 1; n <= count; ++n) members[Root(parent, n)].push_back(n);
    for (const std::vector<int>& set : members) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                const Strength smaller = std::min(glues.strengths[set[i]], glues.strengths[set[j]]);
                const auto found = given.find(std::make_pair(set[i], set[j]));
                // A pair without a line does not bind, which a shared label can express only if
                // the smaller strength is 0. With glues 1, 2 and 3 of strength 1 and lines for
                // (1,2) and (2,3) alone, sharing a label would also bind 1 to 3, so joining fails.
                if (found == given.end() ? smaller != Strength() : found->second != smaller) return false;
            }
        }
    }
    // Labels change only after every set has passed, so a false return leaves glues untouched for
    // the caller to use in another way.
    for (const std::vector<int>& set : members)
        for (std::size_t i = 1; i < set.size(); ++i) glues.labels[set[i]] = glues.labels[set[0]];
    return true;
}

}  // namespace

// ParseStrength gives the reason without the text at fault, so the quoted text is put in front
// here.
std::string ParseStrengthText(std::string_view text, Strength min, Strength max, Strength& value) {
    if (text.empty()) return "no value";
    const std::string why = ParseStrength(text, min, max, value);
    return why.empty() ? why : Quote(text) + " " + why;
}

// First refuses a pair given twice, in either order, then tries to hold the bindings as shared
// labels, and falls back to explicit interactions when that cannot express them. line and why are
// set only when it returns false.
bool ResolveCrossBindings(GlueList& glues, std::vector<GlueInteraction>& interactions, long long& line,
                          std::string& why) {
    std::map<std::pair<int, int>, const GlueList::Cross*> given;
    for (const GlueList::Cross& cross : glues.crosses) {
        const auto placed =
            given.emplace(std::make_pair(std::min(cross.a, cross.b), std::max(cross.a, cross.b)), &cross);
        if (placed.second) continue;
        // emplace kept the earlier entry, so placed.first leads to the line that gave the first
        // strength.
        line = cross.line;
        why = cross.text + ": a second strength for these glues (the first is on line " +
              std::to_string(placed.first->second->line) + ")";
        return false;
    }
    if (glues.crosses.empty() || JoinCrossBindings(glues)) return true;
    // Lines of strength 0 are left out: two different labels without an interaction do not bind
    // anyway.
    for (const GlueList::Cross& cross : glues.crosses)
        if (cross.strength > Strength())
            interactions.push_back({glues.labels[cross.a], glues.labels[cross.b], cross.strength});
    return true;
}

// Halves until the place lies inside: 250 in a field of 100 goes to 125, then 62. Division rounds
// towards zero, so a negative place ends at 0 (-5, -2, -1, 0). size must be at least 1, or the
// loop never ends.
long long IntoField(long long place, long long size) {
    while (place < 0 || place >= size) place /= 2;
    return place;
}

long long ClampFieldSize(long long size) {
    return std::min(std::max(size, kMinXgrowFieldSize), kMaxXgrowFieldSize);
}

// Turns a row counted from the north edge into a y counted from the south: in a field of 256, row
// 250 is y 5. The same formula turns y back into a row.
long long FieldY(long long row, long long size) { return size - 1 - row; }

namespace {

// A side of glue number n (0: no glue), not prefixed.
TileSide SideOfGlue(const GlueList& glues, int n) {
    // Glue 0 returns with the defaults of TileSide, the no-glue label and strength 0, without
    // looking into the lists.
    TileSide side;
    side.prefixed = false;
    if (n == 0) return side;
    side.label = glues.labels[n];
    side.strength = glues.strengths[n];
    return side;
}

}  // namespace

// names and colors need an entry for each entry of edges, and every edge number must be 0 or a
// glue number in glues; none of this is checked. Labels are copied into the tiles, so
// ResolveCrossBindings has to run before this for its joined labels to reach them.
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
