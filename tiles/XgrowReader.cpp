// The reader of xgrow's .tiles files, line by line (tiles/LineReader.h): the header lines, the
// tile edges, the binding strengths, the g(a,b) lines and the parameters. It reads what xgrow's
// own scanf-style parser reads: blanks and comments around a tile's decorations, several tiles
// or the block's closing brace on one line, lone-word flags among the parameters.
//
// Nothing is sized by what the file declares before the data is there: the glue numbers a file
// uses are collected as its tiles and g lines name them and given their labels and strengths at
// the end, so that "num binding types=134217728" costs nothing until a tile uses such a number.
// Every error names its line.

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "tiles/ForeignTilesetParts.h"
#include "tiles/LineReader.h"
#include "tiles/TilesetFormats.h"

using namespace vantrel::model;

namespace vantrel::tiles {

using namespace foreign;

namespace {

// The upper limit for a binding strength, for a g line's strength, for T= and for the sum of a
// glue's strength and its g(i,i).
const Strength kMaxStrength = Strength::Whole(Strength::kMaxWhole);
// One unit is the least T= accepted, which rules out a temperature of zero.
const Strength kMinTemperature = Strength::FromUnits(1);
// 2^27 = 134217728. It fits an int, which the casts of glue numbers in GlueOf, CloseNames and
// GFunctionLine rely on.
const long long kMaxGlueNumbers = 1LL << 27;
// Rows and columns of a seed: any whole number up to 10^18 either way; xgrow halves one outside
// its field until it lies inside.
const long long kMaxPlace = 1000000000000000000LL;
// The most parameters a note lists by name before it counts the others.
const std::size_t kMostNamedInNote = 8;

bool StartsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// "\r" counts as a blank, so a line that ends in "\r\n" reads the same as one that ends in "\n".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The words of text between blanks.
std::vector<std::string_view> Words(std::string_view text) {
    // The words are views into text and last only as long as it does; ListWords and Parameter copy
    // the ones they keep.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Blanks at the end of text leave start at its end with nothing after it; the test keeps
        // that from becoming an empty word. CloseNames relies on this when it looks at word[0].
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// "a, b and c", the first kMostNamedInNote of them, then how many more.
std::string ListInWords(const std::vector<std::string>& items) {
    std::string text;
    const std::size_t named = std::min(items.size(), kMostNamedInNote);
    for (std::size_t i = 0; i < named; ++i) {
        // " and " goes before the last item only when every item is named: three items give "a, b
        // and c". With ten items, the eight named are joined by commas and the next step adds "
        // and 2 more".
        if (i > 0) text += i + 1 == named && named == items.size() ? " and " : ", ";
        text += items[i];
    }
    if (named < items.size()) text += " and " + std::to_string(items.size() - named) + " more";
    return text;
}

// why (from ParseWholeAmount) with the range it must lie in, when it does not say so already.
std::string WithRange(const std::string& why, long long min, long long max) {
    // A message that already speaks of the range is passed on as it is, so the limits are not told
    // twice.
    if (why.find("out of range") != std::string::npos) return why;
    return why + "; it must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// "KEY=VALUE" with blanks allowed around both.
bool KeyValue(std::string_view code, std::string_view& key, std::string_view& value) {
    // The split is at the first "=", so the value may hold more of them. The key may come out
    // empty, which GFunctionLine uses to check that nothing stands between ")" and "=". Without an
    // "=", key and value are left as they were.
    const std::size_t equals = code.find('=');
    if (equals == std::string_view::npos) return false;
    key = Trim(code.substr(0, equals));
    value = Trim(code.substr(equals + 1));
    return true;
}

// A state machine over the lines: Header, with a detour through Names, then Tiles, then
// AfterTiles, with a detour through Strengths. Line must get the lines in order and Finish must
// follow the last one. While reading, glues are kept under the numbers the file uses; Finish
// checks what needs the whole file, renumbers the glues and only then fills result. Methods that
// return bool give false once an error is reported, and parsing must stop there.
class XgrowParser {
public:
    XgrowParser(const std::string& name, ForeignTileset& result, MessageSink& out)
        : out(out), name(name), result(result) {}
    MessageSink& out;

    bool Line(std::string_view line, long long number) {
        lineNumber = number;
        // Inside the tiles the line goes on with its "%" part, since that may be the tile's name;
        // in the other states Code gets the line with comments stripped.
        if (state == State::Tiles) return TileText(line);
        const std::string_view trimmed = Trim(line);
        // "tile edges={" may carry tiles, with their "%" comments, on its own line.
        if (state == State::Header && StartsWith(trimmed, "tile edges") &&
            !StartsWith(trimmed, "tile edges matches"))
            return TileEdgesLine(trimmed);
        return Code(StripComment(line));
    }

    bool Finish() {
        // An unclosed brace is only noticed at the end of the file, so the error points to the
        // line that opened it.
        if (state == State::Tiles)
            return Error(openLine, "\"tile edges={\" has no closing \"}\": the file ends first.");
        if (state == State::Names || state == State::Strengths)
            return Error(openLine, std::string(ListName()) + " has no closing \"}\": the file ends first.");
        // With the open states dealt with above, this is a file that ended in the header. The
        // fault belongs to no line, so the message has only the file's name.
        if (!tilesRead) {
            out.Error(name + ": there is no \"tile edges={\" in the file, so it is not an xgrow tileset.\n");
            return false;
        }
        std::vector<SeedTile> seeds;
        // Strengths must come first: it sorts usedGlues and removes duplicates, and IndexOfGlue
        // gives right answers only after that.
        if (!Strengths() || !Seeds(seeds) || !Doubles()) return false;
        long long line = 0;
        std::string why;
        if (!ResolveCrossBindings(glues, rules.interactions, line, why)) return Error(line, why + ".");
        // Replaces the file's glue numbers by positions in the sorted list of used ones, the
        // numbering that glues has. With glues 3, 7 and 40 in use, 7 becomes 2; 0 stays 0, a side
        // without glue. This must come before TilesOfGlues, which gets both lists.
        for (std::array<int, 4>& edge : edges)
            for (int& glue : edge) glue = glue == 0 ? 0 : IndexOfGlue(glue);
        Tileset tiles = TilesOfGlues(glues, edges, names, colors);
        // The type is a valid index, because a seed's tile number was checked against tileCount
        // and CloseTiles made sure there are exactly that many tiles.
        for (SeedTile& seed : seeds) seed.name = tiles[seed.type].name;
        // Called before notes is moved into the result, and after Strengths and Seeds, so its
        // notes follow theirs.
        ParameterNotes();
        result.tiles = std::move(tiles);
        result.seeds = std::move(seeds);
        result.temperature = temperature;
        result.rules = std::move(rules);
        result.notes = std::move(notes);
        result.concentrations = std::move(concentrations);
        return true;
    }

private:
    // Names and Strengths last from the list's key to its closing brace, which may be several
    // lines later, and include the wait for an opening brace on the next line.
    enum class State { Header, Names, Tiles, AfterTiles, Strengths };

    // A doubletile= or vdoubletile= line.
    struct DoubleLine {
        // The two tile indices start at 0, unlike the numbers in text.
        DoubleTile tile;
        long long line = 0;
        // Kept with the line number because Doubles runs after the whole file is read and still
        // has to quote the line in its errors.
        std::string text;
    };

    // A g(a,b)=s line.
    struct GLine {
        // The strength as the line gives it. For g(i,i) it is an addition to the glue's own
        // strength, not the total.
        Strength strength;
        long long line = 0;
        std::string text;
    };

    // Always returns false, so that a caller can report and stop in one return statement.
    bool Error(long long number, const std::string& what) {
        Say(out, MessageKind::Error) << name << ":" << number << ": " << what << "\n";
        return false;
    }

    // Only meaningful while a list is being read: any state other than Names gives "binding
    // strengths". The count checks in ListWords therefore come before the Close methods change the
    // state.
    const char* ListName() const {
        return state == State::Names ? "binding type names" : "binding strengths";
    }

    // Outside the tiles a "%" comments out the rest of the line.
    static std::string_view StripComment(std::string_view line) {
        const std::size_t percent = line.find('%');
        return Trim(percent == std::string_view::npos ? line : line.substr(0, percent));
    }

    // Sends text without its comment to the reader for the current state. It is also called for
    // what follows a closing brace, after the state has changed, so "} T=2" behind the strengths
    // is read as a parameter line.
    bool Code(std::string_view code) {
        if (code.empty()) return true;
        if (state == State::Names || state == State::Strengths) return ListWords(code);
        if (state == State::Header) return HeaderLine(code);
        return AfterTilesLine(code);
    }

    bool HeaderLine(std::string_view code) {
        // Accepted without looking at the order of sides it declares: OneTile reads the four glues
        // as N, E, S, W.
        if (StartsWith(code, "tile edges matches")) return true;
        std::string_view key, value;
        if (!KeyValue(code, key, value))
            return Error(lineNumber,
                         "expected \"num tile types=\", \"num binding types=\", \"binding type "
                         "names={...}\" or \"tile edges={\", but found " +
                             Quote(code) + ".");
        // At least one tile is required, so tile 1, the default seed in Seeds, exists.
        if (key == "num tile types")
            return Count(value, "num tile types", 1, kMaxTilesetFileBytes, tileCount, tileCountLine);
        // Zero is allowed; the tiles can then have no glue number but 0.
        if (key == "num binding types")
            return Count(value, "num binding types", 0, kMaxGlueNumbers, glueCount, glueCountLine);
        if (key == "binding type names") {
            // ListWords measures the list against glueCount as it reads; at -1, the mark of a
            // count not given, the first name would already be one too many.
            if (glueCount < 0)
                return Error(lineNumber,
                             "\"binding type names\" comes before \"num binding types=\", which "
                             "must come first.");
            return OpenList(State::Names, value);
        }
        return Error(lineNumber,
                     "the header line " + Quote(code) + " is not one xgrow reads before \"tile edges={\".");
    }

    // A count, given once: what follows it is read against it.
    bool Count(std::string_view value, const char* what, long long min, long long max, long long& count,
               long long& line) {
        // The stored line number doubles as the mark that the count was given; 0 means not yet.
        if (line != 0)
            return Error(lineNumber, std::string("the file gives \"") + what +
                                         "=\" a second time (the first is on line " + std::to_string(line) +
                                         ").");
        line = lineNumber;
        const std::string why = ParseWholeAmount(value, min, max, count);
        if (why.empty()) return true;
        return Error(lineNumber, std::string(what) + ": " + WithRange(why, min, max) + ".");
    }

    // Both counts must be known by now: OneTile stops at tileCount, and GlueOf accepts numbers
    // only up to glueCount.
    bool TileEdgesLine(std::string_view trimmed) {
        std::string_view key, value;
        if (tileCount < 0)
            return Error(lineNumber,
                         "\"tile edges={\" comes before \"num tile types=\", which must come first.");
        if (glueCount < 0)
            return Error(lineNumber,
                         "\"tile edges={\" comes before \"num binding types=\", which must come first.");
        // Unlike the lists of names and strengths, the "{" has to be on this line. As KeyValue
        // splits at the first "=", an "=" in a tile name further along the line does no harm.
        if (!KeyValue(trimmed, key, value) || key != "tile edges" || value.empty() || value.front() != '{')
            return Error(lineNumber, "expected \"tile edges={\", but found " + Quote(trimmed) + ".");
        state = State::Tiles;
        openLine = lineNumber;
        // Tiles after the brace are read at once; with nothing after it, TileText returns true and
        // the next line continues the block.
        return TileText(value.substr(1));
    }

    // The start of a braced list of words (names or strengths) that may run over several lines.
    bool OpenList(State list, std::string_view value) {
        // Remembered for the two errors that concern the whole list: a missing "}" and too few
        // values.
        openLine = lineNumber;
        listWords.clear();
        state = list;
        if (value.empty()) return true;  // the brace on the next line
        return ListWords(value);
    }

    bool ListWords(std::string_view code) {
        // The opening brace is looked for only once per list, on the key's line or the next one
        // that holds code. code must not be empty here, which both callers see to.
        if (!listOpened) {
            if (code.front() != '{')
                return Error(lineNumber,
                             std::string(ListName()) + ": expected \"{\", but found " + Quote(code) + ".");
            listOpened = true;
            code.remove_prefix(1);
        }
        const std::size_t close = code.find('}');
        // Without a "}" on the line, close is npos and substr takes the whole rest; with one, only
        // the words before it count.
        for (std::string_view word : Words(code.substr(0, close))) {
            // Copied with its line number, because the values are checked only when the list
            // closes, perhaps many lines further on.
            listWords.emplace_back(std::string(word), lineNumber);
            // Checked after each word, so the list can't grow beyond the declared count, however
            // long the file goes on.
            if (static_cast<long long>(listWords.size()) > glueCount)
                return Error(lineNumber, std::string(ListName()) + " gives more values than the " +
                                             std::to_string(glueCount) + " of \"num binding types\".");
        }
        if (close == std::string_view::npos) return true;
        const std::string_view after = Trim(code.substr(close + 1));
        listOpened = false;
        // Too many values were refused above, so this finds lists that are too short.
        if (static_cast<long long>(listWords.size()) != glueCount)
            return Error(openLine, std::string(ListName()) + " gives " + std::to_string(listWords.size()) +
                                       " values, but \"num binding types\" is " + std::to_string(glueCount) +
                                       ".");
        // The Close method moves to the next state first, so that Code reads the rest of the line
        // as what may follow the list.
        const bool closed = state == State::Names ? CloseNames() : CloseStrengths();
        // What follows the brace on its line is read as a line of its own.
        return closed && Code(after);
    }

    bool CloseNames() {
        // Names are part of the header, so reading goes back there and further header lines may
        // follow.
        state = State::Header;
        for (std::size_t n = 0; n < listWords.size(); ++n) {
            const std::string& word = listWords[n].first;
            const long long line = listWords[n].second;
            if (HasControlCharacter(word))
                return Error(line, "the binding type name " + Quote(word) + " holds a control character.");
            // GlueOf tries a number before a name, so a name like "3" could never be reached. The
            // converse holds too: a number that is out of range can't match a name by accident.
            if (word[0] >= '0' && word[0] <= '9')
                return Error(line, "the binding type name " + Quote(word) +
                                       " begins with a digit, which xgrow's names may not (it would read a "
                                       "number).");
            if (word == kNoGlueLabel)
                return Error(line,
                             "the binding type name '-99' is Vantrel's mark of a side without glue; "
                             "rename it.");
            // The number is the position counted from 1: the first name belongs to glue 1, as 0
            // means no glue.
            if (!nameNumbers.emplace(word, static_cast<int>(n + 1)).second)
                return Error(line, "the binding type name " + Quote(word) + " is given twice.");
            glueNames.push_back(word);
        }
        listWords.clear();
        return true;
    }

    // ListWords has checked the count, so blockStrengths ends with exactly glueCount entries, and
    // Strengths can index it with any glue number the file was allowed to use.
    bool CloseStrengths() {
        state = State::AfterTiles;
        for (std::size_t n = 0; n < listWords.size(); ++n) {
            Strength strength;
            const std::string why = ParseStrengthText(listWords[n].first, Strength(), kMaxStrength, strength);
            if (!why.empty())
                return Error(listWords[n].second,
                             "binding strength " + std::to_string(n + 1) + ": " + why + ".");
            blockStrengths.push_back(strength);
        }
        listWords.clear();
        // Kept apart from blockStrengths, which stays empty for "{}": AfterTilesLine needs it to
        // refuse a second block even then.
        strengthsRead = true;
        return true;
    }

    // A glue of a tile: a number from 0 to the glue count, or a binding type name.
    bool GlueOf(std::string_view word, long long tile, int& glue) {
        long long n = 0;
        // The range starts at 0 because a side may have no glue; a g line, by contrast, needs
        // numbers from 1.
        if (ParseWhole(word, 0, glueCount, n)) {
            glue = static_cast<int>(n);
            return true;
        }
        const auto found = nameNumbers.find(std::string(word));
        if (found != nameNumbers.end()) {
            glue = found->second;
            return true;
        }
        // The message offers a binding type name as an alternative only when the file has named
        // its glues.
        return Error(lineNumber, "tile " + std::to_string(tile) + ": the glue " + Quote(word) +
                                     (nameNumbers.empty() ? " is not" : " is neither") +
                                     " a binding type number from 0 to " + std::to_string(glueCount) +
                                     (nameNumbers.empty() ? "." : " nor a binding type name."));
    }

    // The tiles of a line of the tile edges: "{N E S W}" each, with its decorations "[c]",
    // "(colour)" and "<name>" and blanks between them, then a "%" comment (the tile's name when
    // it has no "<name>"), another tile, the block's closing "}" or the end of the line.
    bool TileText(std::string_view code) {
        // Each turn of the loop takes one tile off the front of code, so "{1 0 0 0} {0 0 1 0} }"
        // gives two tiles and then closes the block. A "%" in front is a comment that belongs to
        // no tile and ends the line.
        for (;;) {
            code = SkipBlanks(code);
            if (code.empty() || code.front() == '%') return true;
            if (code.front() == '}') return CloseTiles(code.substr(1));
            if (!OneTile(code)) return false;
        }
    }

    bool CloseTiles(std::string_view after) {
        // OneTile refuses a tile beyond the count, so a difference here means too few. From here
        // on edges.size() equals tileCount, which makes each checked tile number a valid index
        // once 1 is subtracted.
        if (static_cast<long long>(edges.size()) != tileCount)
            return Error(lineNumber, "the tile edges give " + std::to_string(edges.size()) +
                                         " tiles, but \"num tile types\" is " + std::to_string(tileCount) +
                                         ".");
        state = State::AfterTiles;
        tilesRead = true;
        return Code(StripComment(after));
    }

    // Reads one tile from the front of code and moves code past it. The tile's parts stay in
    // locals until every check has passed and are then added together, so edges, names, colors and
    // concentrations keep one entry per tile at the same index.
    bool OneTile(std::string_view& code) {
        const long long tile = static_cast<long long>(edges.size()) + 1;
        const std::string which = "tile " + std::to_string(tile);
        // Tested before the text is parsed, because a missing "}" makes the next section look like
        // one more tile; the message therefore names both causes.
        if (tile > tileCount)
            return Error(lineNumber, "there are more tiles than the " + std::to_string(tileCount) +
                                         " of \"num tile types\", or the \"}\" that closes the tile edges "
                                         "is missing.");
        if (code.front() != '{')
            return Error(lineNumber, which + ": expected \"{N E S W}\", but found " + Quote(code) + ".");
        const std::size_t close = code.find('}');
        if (close == std::string_view::npos)
            return Error(lineNumber, which + ": the \"{\" of its glues has no \"}\" on its line.");
        // The words between the braces: in "{1 0 2 0}" close is 8, so the seven characters from
        // position 1 are split into four glues.
        const std::vector<std::string_view> words = Words(code.substr(1, close - 1));
        if (words.size() != 4)
            return Error(lineNumber, which + ": expected four glues N E S W, but found " +
                                         std::to_string(words.size()) + ".");
        std::array<int, 4> glue{};
        for (int side = 0; side < 4; ++side)
            if (!GlueOf(words[side], tile, glue[side])) return false;
        code.remove_prefix(close + 1);

        TileColor color;
        std::string tileName;
        double concentration = 1.0;
        bool seen[3] = {false, false, false};
        // The decorations may come in any order, with blanks between them, but each kind only
        // once.
        for (;;) {
            code = SkipBlanks(code);
            const char* const opens = "[(<";
            const char* const closes = "])>";
            // The position in opens tells the kind (0 concentration, 1 colour, 2 name) and also
            // picks the closing character and the entry of seen. The end of the line or any other
            // character gives npos and ends the loop.
            const std::size_t kind =
                code.empty() ? std::string_view::npos : std::string_view(opens).find(code.front());
            if (kind == std::string_view::npos) break;
            // The first closing character ends the decoration, so a name in "<...>" can't hold a
            // ">": "<a>b>" gives the name "a" and then an error for "b>".
            const std::size_t end = code.find(closes[kind]);
            if (end == std::string_view::npos)
                return Error(lineNumber, which + ": the \"" + std::string(1, opens[kind]) + "\" has no \"" +
                                             std::string(1, closes[kind]) + "\" on its line.");
            if (seen[kind])
                return Error(lineNumber,
                             which + ": it has a second \"" + std::string(1, opens[kind]) + "\" decoration.");
            seen[kind] = true;
            const std::string_view inside = Trim(code.substr(1, end - 1));
            if (kind == 0) {
                const std::string why = ParseConcentration(inside, concentration);
                if (!why.empty())
                    return Error(lineNumber,
                                 which + ": the concentration " + Quote(inside) + " is " + why + ".");
            }
            if (kind == 1) color = TileColorOf(inside);
            if (kind == 2) tileName = std::string(inside);
            code.remove_prefix(end + 1);
        }
        // Only the end of the line, a comment, another tile or the end of the block may follow.
        // Anything else is refused here, where the error can still name the tile.
        if (!code.empty() && code.front() != '%' && code.front() != '{' && code.front() != '}')
            return Error(lineNumber, which + ": after its glues and decorations comes " + Quote(code) +
                                         ", which is not a decoration, a \"%\" comment or another tile.");
        // A "<name>" wins over the comment; the comment is used only when there is no such name or
        // it is empty.
        if (tileName.empty() && !code.empty() && code.front() == '%')
            tileName = std::string(Trim(code.substr(1)));
        // A tile with neither gets its number as a name: the third becomes "t3".
        if (tileName.empty()) tileName = "t" + std::to_string(tile);
        if (HasControlCharacter(tileName) || HasControlCharacter(color.Text()))
            return Error(lineNumber, which + ": its name or colour holds a control character.");
        // 0 is left out because it stands for no glue, which has neither label nor strength to
        // look up. Repeats are added freely; Strengths removes them.
        for (int g : glue)
            if (g != 0) usedGlues.push_back(g);
        edges.push_back(glue);
        names.push_back(std::move(tileName));
        colors.push_back(std::move(color));
        concentrations.push_back(concentration);
        // The comment runs to the end of the line, so the rest is dropped. Otherwise TileText
        // would go on with it, and a "}" in a name must not close the block.
        if (!code.empty() && code.front() == '%') code = std::string_view();
        return true;
    }

    bool AfterTilesLine(std::string_view code) {
        std::string_view key, value;
        // This comes before the split into words, as the key itself holds a blank and the list may
        // hold many.
        if (KeyValue(code, key, value) && key == "binding strengths") {
            if (strengthsRead)
                return Error(lineNumber, "the file gives \"binding strengths\" a second time.");
            return OpenList(State::Strengths, value);
        }
        if (StartsWith(code, "g(") || StartsWith(code, "g (")) return GFunctionLine(code);
        // Several parameters may share a line: "size=32 T=2" is read as two. Blanks around "=" are
        // not allowed here, since "T = 2" would fall into three words and the lone "=" is refused.
        for (std::string_view word : Words(code))
            if (!Parameter(word)) return false;
        return true;
    }

    // "g(a,b)=s": glues a and b bind each other with strength s; g(i,i) adds to glue i's own.
    bool GFunctionLine(std::string_view code) {
        // The line begins with "g(" or "g (", so open is found and the first ")" lies behind it.
        const std::size_t open = code.find('('), close = code.find(')');
        std::string_view key, value;
        // The key is what stands between ")" and "="; it has to be empty, so "g(1,2)x=3" is
        // refused.
        if (close == std::string_view::npos || !KeyValue(code.substr(close + 1), key, value) || !key.empty())
            return Error(lineNumber, "expected \"g(a,b)=strength\", but found " + Quote(code) + ".");
        const std::string_view inside = code.substr(open + 1, close - open - 1);
        const std::size_t comma = inside.find(',');
        long long a = 0, b = 0;
        Strength strength;
        if (comma == std::string_view::npos || !ParseWhole(Trim(inside.substr(0, comma)), 1, glueCount, a) ||
            !ParseWhole(Trim(inside.substr(comma + 1)), 1, glueCount, b))
            return Error(lineNumber, Quote(code) + ": expected two binding type numbers from 1 to " +
                                         std::to_string(glueCount) + ".");
        const std::string why = ParseStrengthText(value, Strength(), kMaxStrength, strength);
        if (!why.empty()) return Error(lineNumber, Quote(code) + ": the strength " + why + ".");
        // The smaller number goes first, so g(2,5) and g(5,2) are the same key and the second of
        // them is reported as a repeat.
        const std::pair<long long, long long> pair(std::min(a, b), std::max(a, b));
        GLine g;
        g.strength = strength;
        g.line = lineNumber;
        g.text = std::string(code);
        const auto placed = gLines.emplace(pair, g);
        // emplace leaves an existing entry in place, so placed.first leads to the earlier line
        // that the message names.
        if (!placed.second)
            return Error(lineNumber, Quote(code) +
                                         " gives these glues a second interaction (the first is on line " +
                                         std::to_string(placed.first->second.line) + ").");
        // Recorded even if no tile has these glues, because Strengths looks up both numbers with
        // IndexOfGlue, which needs them in the list.
        usedGlues.push_back(static_cast<int>(a));
        usedGlues.push_back(static_cast<int>(b));
        return true;
    }

    // One parameter: "name=value", a "-flag" of xgrow's command line, or a lone-word flag.
    bool Parameter(std::string_view word) {
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            // No word without "=" is refused: whatever it is, it is kept and named in a note at
            // the end.
            flags.emplace_back(word);
            return true;
        }
        if (equals == 0)
            return Error(lineNumber, "expected a parameter name=value, but found " + Quote(word) + ".");
        const std::string_view key = word.substr(0, equals), value = word.substr(equals + 1);
        if (key == "seed") return SeedParameter(word, value);
        if (key == "addflakes") return FlakesParameter(word, value);
        if (key == "size") return SizeParameter(word, value);
        if (key == "T") {
            if (temperatureLine)
                return Error(lineNumber, "the file gives T= a second time (the first is on line " +
                                             std::to_string(temperatureLine) + ").");
            // Set before the value is parsed; 0 in temperatureLine means that no T= has been seen.
            temperatureLine = lineNumber;
            const std::string why = ParseStrengthText(value, kMinTemperature, kMaxStrength, temperature);
            if (!why.empty()) return Error(lineNumber, std::string(word) + ": " + why + ".");
            return true;
        }
        if (key == "doubletile" || key == "vdoubletile")
            return DoubleTileParameter(word, value, key == "doubletile");
        // A name this parser does not use is no error; the whole word is kept so that
        // ParameterNotes can tell the user it had no effect.
        unused.emplace_back(word);
        return true;
    }

    // "doubletile=A,B": tiles A and B (numbered from 1) are one unit, A west of B;
    // "vdoubletile=A,B" A north of B. Their glues are checked once all tiles are read.
    bool DoubleTileParameter(std::string_view word, std::string_view value, bool eastWest) {
        // tileCount can serve as the limit because parameters are read only after the tile block
        // has closed with exactly that many tiles.
        const std::size_t comma = value.find(',');
        long long halves[2] = {0, 0};
        if (comma == std::string_view::npos ||
            !ParseWholeAmount(Trim(value.substr(0, comma)), 1, tileCount, halves[0]).empty() ||
            !ParseWholeAmount(Trim(value.substr(comma + 1)), 1, tileCount, halves[1]).empty())
            return Error(lineNumber, std::string(word) + ": expected A,B, two tile numbers from 1 to " +
                                         std::to_string(tileCount) + ".");
        DoubleLine d;
        // From xgrow's numbers to indices: "doubletile=3,4" stores 2 and 3.
        d.tile.first = static_cast<int>(halves[0] - 1);
        d.tile.second = static_cast<int>(halves[1] - 1);
        d.tile.shape = eastWest ? DoubleShape::EastWest : DoubleShape::NorthSouth;
        d.line = lineNumber;
        d.text = std::string(word);
        doubleLines.push_back(std::move(d));
        return true;
    }

    // The double tiles: each half in one only, and the inner sides with one glue (xgrow ignores
    // the bond between the halves, but a file whose two inner glues differ is not what it says).
    bool Doubles() {
        // For each tile, the line of the double tile it is half of, or 0 when it is in none. This
        // finds a tile used twice in one pass and lets the error name the earlier line.
        std::vector<long long> lineOfHalf(edges.size(), 0);
        for (const DoubleLine& d : doubleLines) {
            const int first = d.tile.first, second = d.tile.second;
            if (first == second)
                return Error(d.line,
                             d.text + ": the two halves of a double tile are one tile; they must be two.");
            for (int half : {first, second})
                if (lineOfHalf[half] != 0)
                    return Error(d.line, d.text + ": tile " + std::to_string(half + 1) +
                                             " is already half of the double tile on line " +
                                             std::to_string(lineOfHalf[half]) + ".");
            // Marked only after both halves were found free, so a pair is never compared with its
            // own entry.
            lineOfHalf[first] = lineOfHalf[second] = d.line;
            const bool eastWest = d.tile.shape == DoubleShape::EastWest;
            // Finish has not renumbered edges yet, so the file's own glue numbers are compared
            // here. Which sides face each other depends on the shape: east and west for
            // doubletile, south and north for vdoubletile.
            if (edges[first][InnerSideOfFirst(d.tile.shape)] !=
                edges[second][InnerSideOfSecond(d.tile.shape)])
                return Error(d.line, d.text + ": tile " + std::to_string(first + 1) + "'s " +
                                         (eastWest ? "east" : "south") + " glue must be tile " +
                                         std::to_string(second + 1) + "'s " + (eastWest ? "west" : "north") +
                                         " glue, which joins the halves.");
            rules.doubles.push_back(d.tile);
        }
        return true;
    }

    // "ROW,COL,TILE" into place; false after the error line.
    bool Place(std::string_view word, std::string_view value, std::array<long long, 3>& place) {
        std::array<std::string_view, 3> parts;
        std::size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            // The first two parts end at the next comma and the third at the end of the text,
            // where a further comma is an error. For "250,250,1" the parts start at 0, 4 and 8.
            const std::size_t comma = i < 2 ? value.find(',', start) : value.size();
            if (comma == std::string_view::npos ||
                (i == 2 && value.find(',', start) != std::string_view::npos))
                return Error(lineNumber, std::string(word) + ": expected ROW,COL,TILE, three whole numbers.");
            parts[i] = value.substr(start, comma - start);
            start = comma + 1;
        }
        const char* what[3] = {"row", "column", "tile number"};
        for (int i = 0; i < 3; ++i) {
            // Row and column may be negative or far outside the field, as Seeds moves them inside
            // later; the tile number has to name a tile that exists.
            const long long min = i < 2 ? -kMaxPlace : 1, max = i < 2 ? kMaxPlace : tileCount;
            const std::string why = ParseWholeAmount(Trim(parts[i]), min, max, place[i]);
            if (!why.empty())
                return Error(lineNumber,
                             std::string(word) + ": the " + what[i] + " " + WithRange(why, min, max) + ".");
        }
        return true;
    }

    bool SeedParameter(std::string_view word, std::string_view value) {
        if (seedLine)
            return Error(lineNumber, "the file gives seed= a second time (the first is on line " +
                                         std::to_string(seedLine) + ").");
        seedLine = lineNumber;
        // The word as written is kept for the notes in Seeds; being empty there is the sign that
        // the file placed no seed.
        seedText = std::string(word);
        return Place(word, value, seed);
    }

    // "addflakes=ROW,COL,TILE:..." places a flake's seed; the rest (how many, at which energy)
    // is for xgrow's kinetic model.
    bool FlakesParameter(std::string_view word, std::string_view value) {
        const std::size_t colon = value.find(':');
        std::array<long long, 3> place{};
        // Without a ":" colon is npos, and substr then gives the whole value, so "addflakes=5,5,1"
        // alone is accepted.
        if (!Place(word, value.substr(0, colon), place)) return false;
        // flakes and flakeTexts grow together: the same index gives a flake's place and its text.
        flakes.push_back(place);
        flakeTexts.emplace_back(word);
        return true;
    }

    bool SizeParameter(std::string_view word, std::string_view value) {
        long long size = 0;
        // A size outside xgrow's limits is not an error, so a much wider range is read here and
        // the value is then clamped, with a note when that changed it.
        const std::string why = ParseWholeAmount(value, -kMaxPlace, kMaxPlace, size);
        if (!why.empty())
            return Error(lineNumber, std::string(word) + ": " + why +
                                         "; the field's side is a whole number, "
                                         "which xgrow keeps within " +
                                         std::to_string(kMinXgrowFieldSize) + " to " +
                                         std::to_string(kMaxXgrowFieldSize) + ".");
        fieldSize = ClampFieldSize(size);
        if (fieldSize != size)
            notes.push_back(std::string(word) + " lies outside " + std::to_string(kMinXgrowFieldSize) +
                            " to " + std::to_string(kMaxXgrowFieldSize) + ", so the field is " +
                            std::to_string(fieldSize) + " x " + std::to_string(fieldSize) +
                            ", as xgrow makes it.");
        return true;
    }

    // Turns a glue number of the file into its index in glues, counted from 1 because index 0
    // stands for no glue. The number must be in usedGlues, sorted and without repeats; otherwise
    // the search gives the place of another glue.
    int IndexOfGlue(int number) const {
        return static_cast<int>(std::lower_bound(usedGlues.begin(), usedGlues.end(), number) -
                                usedGlues.begin()) +
               1;
    }

    // The labels and strengths of the glue numbers used, in the order of their numbers: a
    // glue's strength is its binding strength plus its g(i,i), as xgrow adds them.
    bool Strengths() {
        // All uses are collected by now. Sorting and removing repeats makes the list's order the
        // new numbering, so memory depends on the glues used and not on the count declared.
        std::sort(usedGlues.begin(), usedGlues.end());
        usedGlues.erase(std::unique(usedGlues.begin(), usedGlues.end()), usedGlues.end());
        long long selfLines = 0;
        // Counts the g(i,i) lines; the comparison adds 1 or 0.
        for (const auto& g : gLines) selfLines += g.first.first == g.first.second;
        // Lines for two different glues give neither a strength of its own, so they don't count
        // here. One g(i,i) is enough to pass; a used glue that has none then keeps strength zero.
        // Without any glue in use no strengths are needed.
        if (!usedGlues.empty() && !strengthsRead && selfLines == 0)
            return Error(lineNumber,
                         "neither \"binding strengths={...}\" nor g(i,i)=s lines give the strengths of "
                         "the " +
                             std::to_string(glueCount) + " binding types.");
        // One entry more than there are glues: entry 0 is the side without glue, so that the
        // indices in edges can be used directly.
        glues.labels.assign(usedGlues.size() + 1, std::string());
        glues.strengths.assign(usedGlues.size() + 1, Strength());
        for (std::size_t i = 0; i < usedGlues.size(); ++i) {
            const int n = usedGlues[i];
            // When names are given there is one for each of the glueCount numbers, so n - 1 is
            // inside the list; otherwise the number itself becomes the label.
            glues.labels[i + 1] = glueNames.empty() ? std::to_string(n) : glueNames[n - 1];
            if (strengthsRead) glues.strengths[i + 1] = blockStrengths[n - 1];
        }
        std::string firstAdded;
        for (const auto& g : gLines) {
            const int a = IndexOfGlue(static_cast<int>(g.first.first));
            const int b = IndexOfGlue(static_cast<int>(g.first.second));
            // Two different glues: their strength is not added to either but kept as a cross
            // binding, with line and text for the errors that ResolveCrossBindings may give in
            // Finish.
            if (a != b) {
                GlueList::Cross cross;
                cross.a = a;
                cross.b = b;
                cross.strength = g.second.strength;
                cross.line = g.second.line;
                cross.text = g.second.text;
                glues.crosses.push_back(std::move(cross));
                continue;
            }
            const Strength sum = glues.strengths[a] + g.second.strength;
            // Each part was within the limit when it was parsed, but their sum may not be.
            if (sum > kMaxStrength)
                return Error(g.second.line, g.second.text + ": the glue's strength with it, " +
                                                sum.ToString() + ", is more than " + kMaxStrength.ToString() +
                                                ".");
            // One example is enough for the note, so only the first is kept. A line that adds
            // zero, or a file without a strengths block, has nothing to explain.
            if (strengthsRead && g.second.strength != Strength() && firstAdded.empty())
                firstAdded = g.second.text + " makes glue " + std::to_string(g.first.first) + "'s strength " +
                             glues.strengths[a].ToString() + " + " + g.second.strength.ToString() + " = " +
                             sum.ToString();
            glues.strengths[a] = sum;
        }
        if (!firstAdded.empty())
            notes.push_back("g(i,i) lines add to the binding strengths, as xgrow adds them: " + firstAdded +
                            ".");
        return true;
    }

    // The seed: seed=, else the first addflakes=, else xgrow's default, tile 1 at row 250,
    // column 250; moved inside the field as xgrow moves it.
    bool Seeds(std::vector<SeedTile>& seeds) {
        // 0 means that no size= was read. The size is settled only now because size= may come
        // after seed= in the file.
        const long long size = fieldSize > 0 ? fieldSize : kDefaultXgrowFieldSize;
        std::array<long long, 3> place = seed;
        std::string given = seedText;
        std::size_t firstFlake = 0;
        if (seedLine == 0 && !flakes.empty()) {
            place = flakes[0];
            given = flakeTexts[0];
            // The first flake serves as the seed, so the list of flakes left out starts with the
            // second. When seed= is given it stays 0 and every flake is listed.
            firstFlake = 1;
        } else if (seedLine == 0) {
            place = {kDefaultXgrowSeedPlace, kDefaultXgrowSeedPlace, 1};
            // An empty text tells the notes below that the place is the default and not from the
            // file.
            given.clear();
        }
        // Applied to the default place as well: in a field smaller than that place, the note below
        // tells the row and column actually used.
        const long long row = IntoField(place[0], size), column = IntoField(place[1], size);
        if (given.empty())
            notes.push_back("The file gives no seed=, so the seed is xgrow's default: tile 1 at row " +
                            std::to_string(row) + ", column " + std::to_string(column) + " of the " +
                            std::to_string(size) + " x " + std::to_string(size) + " field.");
        else if (row != place[0] || column != place[1])
            notes.push_back(given + " lies outside the " + std::to_string(size) + " x " +
                            std::to_string(size) + " field, so the seed is at row " + std::to_string(row) +
                            ", column " + std::to_string(column) +
                            ": xgrow halves a row or column until it lies inside.");
        if (flakes.size() > firstFlake) {
            std::vector<std::string> rest(flakeTexts.begin() + static_cast<std::ptrdiff_t>(firstFlake),
                                          flakeTexts.end());
            notes.push_back(
                "xgrow grows each flake in a field of its own; Vantrel grows one assembly, from " +
                (given.empty() ? std::string("the seed") : given) + ", and not the flakes of " +
                ListInWords(rest) + ".");
        }
        SeedTile tile;
        // Back from xgrow's tile number to an index, so tile 1 is type 0. The name is still
        // missing and is filled in by Finish once the tiles are built.
        tile.type = static_cast<int>(place[2] - 1);
        tile.x = column;
        tile.y = FieldY(row, size);
        seeds.push_back(std::move(tile));
        return true;
    }

    // The parameters and flags read but not used, in notes of their own.
    void ParameterNotes() {
        // Parameters and flags get separate notes because the reasons differ. Both only inform the
        // user; they don't change the result.
        if (!unused.empty())
            notes.push_back(
                (unused.size() == 1 ? "The parameter " : "The parameters ") + ListInWords(unused) +
                (unused.size() == 1 ? " is" : " are") +
                " for xgrow's kinetic model or its display; Vantrel grows the abstract model and does "
                "not use " +
                (unused.size() == 1 ? "it." : "them."));
        if (!flags.empty())
            notes.push_back((flags.size() == 1 ? "The flag " : "The flags ") + ListInWords(flags) +
                            (flags.size() == 1 ? " is" : " are") +
                            " skipped: Vantrel grows in the unbounded plane and does not model " +
                            (flags.size() == 1 ? "it." : "them."));
    }

    // Held by reference, like out and result, so all three must outlive the parser.
    const std::string& name;
    ForeignTileset& result;
    State state = State::Header;
    long long lineNumber = 0;
    long long openLine = 0;  // the line of the open "{" of the list or the tile edges
    // -1 means not given yet; 0 can't serve for that, as it is a valid count of binding types.
    long long tileCount = -1, glueCount = -1;
    // 0 as long as the count has not been given, which is how Count finds a second one.
    long long tileCountLine = 0, glueCountLine = 0;  // where they are given
    // True between a list's "{" and its "}"; while it is false in a list state, the next code must
    // begin with "{".
    bool listOpened = false;
    std::vector<std::pair<std::string, long long>> listWords;  // the words of the open list, with their lines
    std::vector<std::string> glueNames;                        // [n - 1] the name of glue n, when named
    // The number, from 1, of each name in glueNames, for tiles that give their glues by name.
    std::unordered_map<std::string, int> nameNumbers;
    std::vector<Strength> blockStrengths;  // [n - 1] the binding strength of glue n
    // Keyed by the smaller and the larger glue number; a key with two equal numbers is a g(i,i)
    // line.
    std::map<std::pair<long long, long long>, GLine> gLines;
    std::vector<int> usedGlues;  // the glue numbers tiles and g lines use; sorted and unique at the end
    GlueList glues;
    // One entry per tile, its glues in the order N, E, S, W: the file's numbers while reading, and
    // indices into glues once Finish has replaced them.
    std::vector<std::array<int, 4>> edges;
    std::vector<std::string> names;
    std::vector<TileColor> colors;
    std::vector<double> concentrations;
    bool tilesRead = false, strengthsRead = false;
    std::array<long long, 3> seed{};
    // 0 means that there was no seed=; only then do a flake or the default take its place.
    long long seedLine = 0;
    std::string seedText;
    std::vector<std::array<long long, 3>> flakes;
    std::vector<std::string> flakeTexts;
    // Remains at its default value when the file has no T=, which is not an error here.
    Strength temperature;
    long long temperatureLine = 0;
    std::vector<DoubleLine> doubleLines;
    TilesetRules rules;
    long long fieldSize = 0;  // 0 until size= is read
    std::vector<std::string> unused, flags, notes;
};

}  // namespace

bool ReadXgrowText(const std::string& text, const std::string& name, ForeignTileset& result,
                   MessageSink& out) {
    // The parser fills a local tileset that is moved to result only on success, so after a failure
    // the caller's result is unchanged.
    ForeignTileset read;
    XgrowParser parser(name, read, out);
    if (!lines::ReadTextLines(text, name, parser)) return false;
    result = std::move(read);
    return true;
}

// Works like ReadXgrowText, with the path as the name in error messages, and hands stop to the
// line reader. When reading fails, result is left as it was.
bool ReadXgrowFile(const std::string& path, ForeignTileset& result, MessageSink& out, const StopCheck& stop) {
    ForeignTileset read;
    XgrowParser parser(path, read, out);
    if (!lines::ReadFileLines(path, parser, stop)) return false;
    result = std::move(read);
    return true;
}

}  // namespace vantrel::tiles
