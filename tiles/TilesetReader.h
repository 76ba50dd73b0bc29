#ifndef VANTREL_TILES_TILESETREADER_H
#define VANTREL_TILES_TILESETREADER_H

#include <fstream>
#include <string>
#include <vector>

#include "model/Messages.h"
#include "model/StopCheck.h"
#include "tiles/Tile.h"

namespace vantrel::tiles {

// The largest tileset or seed file the readers accept: 256 MiB. A larger file is refused before
// anything is read, so that reading takes memory in proportion to a bounded input.
const long long kMaxTilesetFileBytes = 256LL << 20;

// Opens the file at path in binary for a tileset reader (every reader of a whole file opens it
// so). Refuses a folder, a file that can't be opened and one whose size is larger than
// kMaxTilesetFileBytes with one error line "<path>: <why>" to out, returning false.
bool OpenTilesetFile(const std::string& path, std::ifstream& in, model::MessageSink& out);

// Writes the error line "<name>: the file is larger than 256 MiB; Vantrel does not read files
// this large" to out.
void SayTilesetFileTooLarge(const std::string& name, model::MessageSink& out);

// The same refusal for a file's text already in memory: true, after the line, when text is
// larger than kMaxTilesetFileBytes.
bool TilesetTextTooLarge(const std::string& text, const std::string& name, model::MessageSink& out);

// Reads a .tds tileset file: records of KEY VALUE lines (TILENAME, TILECOLOR, LABEL, NORTHBIND,
// EASTBIND, SOUTHBIND, WESTBIND, NORTHLABEL, EASTLABEL, SOUTHLABEL, WESTLABEL) ended by CREATE,
// keys in any order within a record, TILECOLOR optional, blank lines skipped, unknown keys
// skipped with a warning line, Windows line ends accepted. Appends the tiles in file order:
// name = TILENAME, label = LABEL, color = TILECOLOR ("" when absent), sides[0..3] = N,E,S,W with
// label = the label text as written and strength = the BIND value, prefix/suffix empty,
// prefixed = false. A side without a label, or labelled "-99", has no glue.
// On an error writes one error line "<path>:<line>: <what is wrong>" to out and returns false;
// warnings go to out as warnings.
//
// Details: a key is the first word of its line and its value the rest of the line, blanks and
// carriage returns around it removed. A record needs a TILENAME with a name; a missing BIND is
// 0 and a missing LABEL is empty; an empty side label is no glue. A key given twice in one
// record, a BIND that is not a whole number in the range of int, a CREATE with text after it or
// with no record before it, and a file without any record are errors. At most 5 unknown-key
// warnings are printed, then one line with the number of the others. A file larger than
// kMaxTilesetFileBytes, or one that can't be opened or read, is refused with "<path>: <why>".
// On an error tiles is left as it was. stop, when set, is asked before each MiB of the file is
// read; when it answers true the read ends with the error line "<path>: reading stopped".
bool ReadTilesetFile(const std::string& path, Tileset& tiles, model::MessageSink& out,
                     const model::StopCheck& stop = {});
// The same on text already in memory (name is used in messages), for tests and fuzzing.
bool ReadTilesetText(const std::string& text, const std::string& name, Tileset& tiles,
                     model::MessageSink& out);

// One tile of a seed file: "NAME X Y" per line.
struct SeedTile {
    std::string name;
    long long x = 0, y = 0;
    int type = -1;  // index into the tileset
};

// Reads a .tdp seed file against tiles: every tile named must exist, two tiles at one place are
// an error. Errors as above.
//
// Details: the last two words of a line are X and Y (whole numbers in the range of long long)
// and the text before them, blanks around it removed, the tile's name, so that a name with
// blanks in it can be seeded. Blank lines are skipped and Windows line ends accepted; a file
// without any seed tile is an error. A name that several tile types share is the first of them
// in file order, with a warning line. On an error seeds is left as it was. stop as for
// ReadTilesetFile.
bool ReadSeedFile(const std::string& path, const Tileset& tiles, std::vector<SeedTile>& seeds,
                  model::MessageSink& out, const model::StopCheck& stop = {});
bool ReadSeedText(const std::string& text, const std::string& name, const Tileset& tiles,
                  std::vector<SeedTile>& seeds, model::MessageSink& out);

}  // namespace vantrel::tiles

#endif
