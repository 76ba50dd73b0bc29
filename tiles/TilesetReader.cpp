// Tileset and seed files, read line by line (tiles/LineReader.h): a file is read in pieces of a
// megabyte and its lines handed to a parser one at a time, so that reading takes the room of the
// tiles, not of the text as well; text already in memory goes through the same parsers. Every
// error names the file and the line; on an error the caller's list is left as it was.

#include "tiles/TilesetReader.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "tiles/LineReader.h"

using namespace vantrel::model;

namespace vantrel::tiles {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A piece of the input for a message: quoted, and cut short when it is long.
std::string Quote(std::string_view text) {
    const std::size_t most = 60;
    if (text.size() <= most) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, most)) + "...'";
}

// Parses a whole number of type T (an optional sign, then digits) that makes up all of text.
// Gives back the reason when it is not one, or an empty text when it is.
template <typename T>
std::string ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return "no value";
    std::string_view digits = text;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-') return Quote(text) + " is not a whole number";
    }
    const char* end = digits.data() + digits.size();
    std::from_chars_result result = std::from_chars(digits.data(), end, value);
    if (result.ec == std::errc::result_out_of_range) return Quote(text) + " is out of range";
    if (result.ec != std::errc() || result.ptr != end) return Quote(text) + " is not a whole number";
    return "";
}

enum class Key {
    TileName,
    TileColor,
    Label,
    NorthBind,
    EastBind,
    SouthBind,
    WestBind,
    NorthLabel,
    EastLabel,
    SouthLabel,
    WestLabel,
    Create,
    Unknown
};

const int kKeyCount = static_cast<int>(Key::Create);  // the keys that a record holds

const char* const kKeyNames[] = {"TILENAME",  "TILECOLOR",  "LABEL",     "NORTHBIND",
                                 "EASTBIND",  "SOUTHBIND",  "WESTBIND",  "NORTHLABEL",
                                 "EASTLABEL", "SOUTHLABEL", "WESTLABEL", "CREATE"};

Key KeyOf(std::string_view word) {
    for (int k = 0; k <= kKeyCount; ++k)
        if (word == kKeyNames[k]) return static_cast<Key>(k);
    return Key::Unknown;
}

const int kMaxUnknownKeyWarnings = 5;

// The records of a tileset file, one line at a time.
class TilesetParser {
public:
    TilesetParser(const std::string& name, Tileset& tiles, MessageSink& out)
        : out(out), name(name), tiles(tiles) {
        StartTile();
    }
    MessageSink& out;

    bool Line(std::string_view line, long long number) {
        line = Trim(line);
        if (line.empty()) return true;
        std::size_t blank = 0;
        while (blank < line.size() && !IsBlank(line[blank])) ++blank;
        const std::string_view word = line.substr(0, blank);
        const std::string_view value = Trim(line.substr(blank));
        const Key key = KeyOf(word);
        if (key == Key::Unknown) {
            if (++unknownKeys <= kMaxUnknownKeyWarnings)
                Say(out, MessageKind::Warning)
                    << name << ":" << number << ": warning: unknown key " << Quote(word) << " skipped\n";
            return true;
        }
        if (key == Key::Create) return Create(value, number);

        const int k = static_cast<int>(key);
        if (recordLine == 0) recordLine = number;
        if (keyLines[k] != 0) {
            if (key == Key::TileName)
                return Error(number, "a second TILENAME before CREATE: the record from line " +
                                         std::to_string(recordLine) + " has no CREATE");
            return Error(number, std::string(kKeyNames[k]) + " given twice in one record (first on line " +
                                     std::to_string(keyLines[k]) + ")");
        }
        keyLines[k] = number;
        switch (key) {
            case Key::TileName:
                if (value.empty()) return Error(number, "TILENAME without a name");
                tile.name = value;
                break;
            case Key::TileColor: tile.color = TileColor::FromText(std::string(value)); break;
            case Key::Label: tile.label = value; break;
            case Key::NorthBind:
            case Key::EastBind:
            case Key::SouthBind:
            case Key::WestBind: {
                // A whole number in the range of int, or a decimal held exactly ("1.5"); not
                // negative, which no export could write back.
                Strength& strength = tile.sides[k - static_cast<int>(Key::NorthBind)].strength;
                int whole = 0;
                const std::string why = ParseWhole(value, whole);
                if (why.empty()) {
                    strength = whole;
                } else if (!ParseStrength(value, Strength::Whole(std::numeric_limits<int>::min()),
                                          Strength::Whole(std::numeric_limits<int>::max()), strength)
                                .empty()) {
                    return Error(number, std::string(kKeyNames[k]) + ": " + why);
                }
                if (strength < Strength())
                    return Error(number, std::string(kKeyNames[k]) + ": " + Quote(value) +
                                             " is negative; a strength is a number from 0 to " +
                                             std::to_string(std::numeric_limits<int>::max()));
                break;
            }
            default:  // a side's label; an empty one is no glue
                if (!value.empty()) tile.sides[k - static_cast<int>(Key::NorthLabel)].label = value;
                break;
        }
        return true;
    }

    bool Finish() {
        if (recordLine != 0) return Error(recordLine, "record without CREATE (the file ends first)");
        if (records == 0) {
            out.Error(name + ": no tile record (TILENAME ... CREATE) in the file\n");
            return false;
        }
        if (unknownKeys > kMaxUnknownKeyWarnings)
            Say(out, MessageKind::Warning) << name << ": warning: " << unknownKeys - kMaxUnknownKeyWarnings
                                           << " more lines with unknown keys skipped\n";
        return true;
    }

private:
    bool Create(std::string_view value, long long number) {
        if (!value.empty()) return Error(number, "unexpected text after CREATE: " + Quote(value));
        if (recordLine == 0) return Error(number, "CREATE without a record before it");
        if (keyLines[static_cast<int>(Key::TileName)] == 0)
            return Error(number, "the record from line " + std::to_string(recordLine) + " has no TILENAME");
        tiles.push_back(std::move(tile));
        ++records;
        StartTile();
        return true;
    }

    void StartTile() {
        tile = Tile();
        tile.SetAllPrefixed(false);
        recordLine = 0;
        for (long long& line : keyLines) line = 0;
    }

    bool Error(long long number, const std::string& what) {
        Say(out, MessageKind::Error) << name << ":" << number << ": " << what << "\n";
        return false;
    }

    const std::string& name;
    Tileset& tiles;
    Tile tile;                      // the record being read
    long long recordLine = 0;       // the line of its first key; 0 between records
    long long keyLines[kKeyCount];  // the line of each key it has; 0 for the keys it lacks
    long long records = 0;
    long long unknownKeys = 0;
};

struct PlaceHash {
    std::size_t operator()(const std::pair<long long, long long>& p) const {
        const unsigned long long x = static_cast<unsigned long long>(p.first);
        const unsigned long long y = static_cast<unsigned long long>(p.second);
        return std::hash<unsigned long long>()(x * 1000003ULL ^ y);
    }
};

// The lines "NAME X Y" of a seed file, resolved against a tileset.
class SeedParser {
public:
    SeedParser(const std::string& name, const Tileset& tiles, std::vector<SeedTile>& seeds, MessageSink& out)
        : out(out), name(name), tiles(tiles), seeds(seeds), first(seeds.size()) {}
    MessageSink& out;

    bool Line(std::string_view line, long long number) {
        line = Trim(line);
        if (line.empty()) return true;
        // The last two words are the coordinates; the text before them is the name.
        std::string_view words[2];
        std::string_view rest = line;
        for (int w = 1; w >= 0; --w) {
            std::size_t start = rest.size();
            while (start > 0 && !IsBlank(rest[start - 1])) --start;
            words[w] = rest.substr(start);
            rest = Trim(rest.substr(0, start));
            if (rest.empty()) return Error(number, "expected NAME X Y, found " + Quote(line));
        }
        SeedTile seed;
        std::string why = ParseWhole(words[0], seed.x);
        if (!why.empty()) return Error(number, "the X coordinate " + why);
        why = ParseWhole(words[1], seed.y);
        if (!why.empty()) return Error(number, "the Y coordinate " + why);
        seed.name = rest;

        if (names.empty()) IndexNames();
        const auto found = names.find(rest);
        if (found == names.end())
            return Error(number, "unknown tile " + Quote(rest) + ": no tile type has this name");
        seed.type = found->second.first;
        if (found->second.second > 1)
            Say(out, MessageKind::Warning)
                << name << ":" << number << ": warning: " << found->second.second << " tile types are named "
                << Quote(rest) << "; the first of them is used\n";

        const auto placed = places.emplace(std::make_pair(seed.x, seed.y), number);
        if (!placed.second)
            return Error(number, "two seed tiles at (" + std::to_string(seed.x) + ", " +
                                     std::to_string(seed.y) + "): this one and the one on line " +
                                     std::to_string(placed.first->second));
        seeds.push_back(std::move(seed));
        return true;
    }

    bool Finish() {
        if (seeds.size() > first) return true;
        out.Error(name + ": no seed tile (NAME X Y) in the file\n");
        return false;
    }

private:
    // The first tile type of each name, and how many share it.
    void IndexNames() {
        names.reserve(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            auto entry = names.emplace(tiles[i].name, std::make_pair(static_cast<int>(i), 0));
            ++entry.first->second.second;
        }
    }

    bool Error(long long number, const std::string& what) {
        Say(out, MessageKind::Error) << name << ":" << number << ": " << what << "\n";
        return false;
    }

    const std::string& name;
    const Tileset& tiles;
    std::vector<SeedTile>& seeds;
    const std::size_t first;  // the size of seeds before the read
    std::unordered_map<std::string_view, std::pair<int, int>> names;
    std::unordered_map<std::pair<long long, long long>, long long, PlaceHash> places;  // place -> line
};

// Runs read on a parser of the list, and cuts the list back to its former size on failure.
template <typename List, typename Read>
bool ReadInto(List& list, Read read) {
    const std::size_t before = list.size();
    const bool ok = read();
    if (!ok && list.size() > before)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(before), list.end());
    return ok;
}

}  // namespace

void SayTilesetFileTooLarge(const std::string& name, MessageSink& out) {
    Say(out, MessageKind::Error) << name << ": the file is larger than " << (kMaxTilesetFileBytes >> 20)
                                 << " MiB; Vantrel does not read files this large\n";
}

bool TilesetTextTooLarge(const std::string& text, const std::string& name, MessageSink& out) {
    if (static_cast<long long>(text.size()) <= kMaxTilesetFileBytes) return false;
    SayTilesetFileTooLarge(name, out);
    return true;
}

bool OpenTilesetFile(const std::string& path, std::ifstream& in, MessageSink& out) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        out.Error(path + ": is a folder, not a file\n");
        return false;
    }
    in.open(path, std::ios::binary);
    if (!in.is_open()) {
        out.Error(path + ": cannot open the file\n");
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > static_cast<std::uintmax_t>(kMaxTilesetFileBytes)) {
        SayTilesetFileTooLarge(path, out);
        return false;
    }
    return true;
}

bool ReadTilesetFile(const std::string& path, Tileset& tiles, MessageSink& out, const StopCheck& stop) {
    return ReadInto(tiles, [&]() {
        TilesetParser parser(path, tiles, out);
        return lines::ReadFileLines(path, parser, stop);
    });
}

bool ReadTilesetText(const std::string& text, const std::string& name, Tileset& tiles, MessageSink& out) {
    return ReadInto(tiles, [&]() {
        TilesetParser parser(name, tiles, out);
        return lines::ReadTextLines(text, name, parser);
    });
}

bool ReadSeedFile(const std::string& path, const Tileset& tiles, std::vector<SeedTile>& seeds,
                  MessageSink& out, const StopCheck& stop) {
    return ReadInto(seeds, [&]() {
        SeedParser parser(path, tiles, seeds, out);
        return lines::ReadFileLines(path, parser, stop);
    });
}

bool ReadSeedText(const std::string& text, const std::string& name, const Tileset& tiles,
                  std::vector<SeedTile>& seeds, MessageSink& out) {
    return ReadInto(seeds, [&]() {
        SeedParser parser(name, tiles, seeds, out);
        return lines::ReadTextLines(text, name, parser);
    });
}

namespace lines {

bool Guarded(const std::string& name, MessageSink& out, const std::function<bool()>& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        out.Error(name + ": not enough memory to read the file\n");
    } catch (const std::exception& e) {
        out.Error(name + ": the file could not be read (" + e.what() + ")\n");
    }
    return false;
}

}  // namespace lines

}  // namespace vantrel::tiles
