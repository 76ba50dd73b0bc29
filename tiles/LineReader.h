#ifndef VANTREL_TILES_LINEREADER_H
#define VANTREL_TILES_LINEREADER_H

// What every line-by-line tileset reader shares (the .tds and .tdp readers and the xgrow reader):
// the text cut into lines, a file read in pieces of a megabyte so that reading takes the room of
// what is kept rather than of the whole text, and the guard that turns a failure to get memory
// into a message line. Used by TilesetReader.cpp and XgrowReader.cpp (the stxg reader, which
// needs the whole text for its YAML library, shares the guard).
//
// A parser has a member `model::MessageSink& out`, `bool Line(std::string_view line, long long
// number)` called with each line without its "\n" (numbered from 1), and `bool Finish()` called
// after the last line; each gives false after writing its error line.

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Messages.h"
#include "model/StopCheck.h"
#include "tiles/TilesetReader.h"

namespace vantrel::tiles::lines {

// Runs read, turning a failure to get memory (or any other exception) into the error line
// "<name>: not enough memory to read the file" (or "<name>: the file could not be read (why)"),
// so that no exception leaves a reader.
bool Guarded(const std::string& name, model::MessageSink& out, const std::function<bool()>& read);

// Hands every line of text to parser.Line, then calls parser.Finish.
template <typename Parser>
bool ParseLines(std::string_view text, Parser& parser) {
    long long number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.Line(text.substr(start, end - start), ++number)) return false;
        start = end + 1;
    }
    return parser.Finish();
}

// Reads the file at path in pieces and hands every line to parser.Line, then calls parser.Finish.
// Writes "<path>: <why>" when the file can't be opened, is larger than kMaxTilesetFileBytes or
// can't be read; stop, when set, is asked before each piece ("<path>: reading stopped").
template <typename Parser>
bool ParseFileLines(const std::string& path, Parser& parser, const model::StopCheck& stop) {
    model::MessageSink& out = parser.out;
    std::ifstream in;
    if (!OpenTilesetFile(path, in, out)) return false;

    const std::size_t piece = std::size_t(1) << 20;
    std::vector<char> buffer(piece);
    std::string carried;  // the start of a line that continues in the next piece
    long long number = 0, total = 0;
    while (in) {
        if (model::StopAsked(stop)) {
            out.Error(path + ": reading stopped\n");
            return false;
        }
        in.read(buffer.data(), static_cast<std::streamsize>(piece));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) break;
        total += static_cast<long long>(got);
        if (total > kMaxTilesetFileBytes) {
            SayTilesetFileTooLarge(path, out);
            return false;
        }
        std::string_view rest(buffer.data(), got);
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            std::string_view line = rest.substr(0, end);
            if (!carried.empty()) {
                carried.append(line.data(), line.size());
                line = carried;
            }
            if (!parser.Line(line, ++number)) return false;
            carried.clear();
            rest.remove_prefix(end + 1);
        }
        carried.append(rest.data(), rest.size());
    }
    if (in.bad()) {
        out.Error(path + ": the file could not be read\n");
        return false;
    }
    if (!carried.empty() && !parser.Line(carried, ++number)) return false;
    return parser.Finish();
}

// The two ways into a reader: text already in memory (name is used in messages; text larger
// than kMaxTilesetFileBytes is refused as a file would be), or a file. Both guarded.
template <typename Parser>
bool ReadTextLines(const std::string& text, const std::string& name, Parser& parser) {
    if (TilesetTextTooLarge(text, name, parser.out)) return false;
    return Guarded(name, parser.out, [&]() { return ParseLines(text, parser); });
}

template <typename Parser>
bool ReadFileLines(const std::string& path, Parser& parser, const model::StopCheck& stop) {
    return Guarded(path, parser.out, [&]() { return ParseFileLines(path, parser, stop); });
}

}  // namespace vantrel::tiles::lines

#endif
