#ifndef VANTREL_COMMANDS_SHAPEINPUT_H
#define VANTREL_COMMANDS_SHAPEINPUT_H

#include <string>
#include <vector>

#include "model/PointSet.h"
#include "model/Preview.h"  // QuadrantOfCorner, QuadrantOfPoints

namespace vantrel::commands {

// What the editor and vantrel-cli share about a shape before it is generated: reading it, the
// quadrant a set of points is drawn in and the default names of its output files.

// Empties points and reads the shape file at path into it, and gives the quadrant the points are
// drawn in (QuadrantOfPoints). Returns false when the file can't be read, holds an error (after
// the reader's ERROR line to out) or holds no point; ReadFailureMessage tells the user.
bool LoadShape(const std::string& path, model::PointSet& points, int& quadrant, model::MessageSink& out);

// True when path names a tileset file: by its extension, ".tds", ".tiles", ".yaml" or ".yml" in
// any case, or else by the start of its text (TilesetFileKindOfFile); every command and front end
// tells a tileset from a shape so.
bool IsTilesetFileName(const std::string& path);

// The companion of a shape file name: the same directory and base name with the extension
// replaced by extension (given without the dot), or added when the name has none. A leading
// dot of the base name does not start an extension: "dir/sq.pts" gives "dir/sq.tds",
// "dir.d/sq" gives "dir.d/sq.tds", ".pts" gives ".pts.tds". A companion never names the shape
// file itself: where replacing would give the shape's own name (a shape named "v.tds" or
// "v.tdp"), the extension is added instead ("v.tds.tds").
std::string CompanionFileName(const std::string& shapeFile, const std::string& extension);

// Whether two paths name the same file: the same device and inode when both exist (a link or
// another spelling of the path included); when neither exists yet, the same path once made
// absolute with its existing directories' links resolved. Empty paths name no file.
bool SameFile(const std::string& a, const std::string& b);

// A file a command reads or writes, as its messages name it: name "shape" for "the shape file".
struct NamedFile {
    std::string name;
    std::string path;  // empty: no such file this time
};

// Checks, before anything is written, that no output can destroy an input or another output:
// an output that is an input (compared as files, see SameFile) gives "The NAME file 'PATH' is the
// INPUT file 'PATH': writing it would destroy the INPUT.  Choose another NAME file.", two outputs
// that are one file "The NAME file 'PATH' and the OTHER file 'PATH' are the same file.  Choose two
// different files.". Returns the first refusal (inputs first, in order), or an empty string.
std::string OutputsConflict(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// Checks, before anything is written, that the outputs of a generation can't destroy the shape
// or each other: the tileset and the seed file must not be the shape file (shapePath, empty
// when the shape has no file) and must not be one file. Returns the refusal to show, one line
// without a line end, or an empty string when the paths are fine. An empty seed path writes no
// seed and is not compared.
std::string OutputFileConflict(const std::string& shapePath, const std::string& tilesetPath,
                               const std::string& seedPath);

}  // namespace vantrel::commands

#endif
