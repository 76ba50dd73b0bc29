#ifndef VANTREL_MODEL_ATOMICFILE_H
#define VANTREL_MODEL_ATOMICFILE_H

#include <fstream>
#include <string>

namespace vantrel::model {

// An output file written by way of a temporary file in the same directory and renamed over the
// target only once it is complete and closed, so that a run killed mid-write, a full disk or a
// failed write never leaves a truncated file in place of the previous good one.
//
//     AtomicFile file(path);
//     if (!file.IsOpen()) ... the temporary file could not be created
//     file.Stream() << ...;
//     if (!file.Commit()) ... nothing at path changed
//
// The temporary file is created exclusively (never through an existing name or link) as
// ".NAME.XXXXXX" beside the target, with the permissions of the file it replaces, or those a new
// file would get. A target that is a symbolic link is followed: the file it names is replaced
// and the link stays. A target that exists and is not a regular file (a device such as
// /dev/stdout or /dev/full, a named pipe) cannot be replaced by renaming: it is opened and
// written directly, as any program would write it. Destroying an AtomicFile that was not
// committed removes the temporary file and leaves the target untouched.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True when the temporary file (or the device) was created and opened.
    bool IsOpen() const { return stream.is_open(); }
    // The stream of the temporary file (binary mode: bytes are written as given).
    std::ofstream& Stream() { return stream; }
    // Flushes and closes the temporary file and renames it over the target. True when every
    // write, the closing and the renaming succeeded; otherwise removes the temporary file,
    // leaves the target as it was and returns false. Does nothing more after the first call.
    bool Commit();
    // Removes the temporary file without touching the target.
    void Abandon();

private:
    std::string target;     // the file that is replaced: the path with its links followed
    std::string temporary;  // the temporary file beside it; empty when writing directly
    std::ofstream stream;
    bool direct = false;  // the target is not a regular file and is written in place
    bool done = false;
};

// path with every symbolic link of its last component followed (a link to a link included): the
// file an AtomicFile for path replaces. A link that names nothing yet gives the path it names; a
// loop of links stops after 40 steps and gives the last path.
std::string FollowLinks(std::string path);

// Removes the temporary file of every AtomicFile alive, without touching their targets. Safe to
// call from a signal handler (it only reads a fixed table and calls unlink), so that a program
// interrupted by a signal leaves no temporary file behind.
void RemoveTemporaryFiles();

// Writes text to path through an AtomicFile. True when the file was replaced completely.
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace vantrel::model

#endif
