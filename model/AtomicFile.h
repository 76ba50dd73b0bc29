#ifndef VANTREL_MODEL_ATOMICFILE_H
#define VANTREL_MODEL_ATOMICFILE_H

#include <fstream>
#include <string>
#include <vector>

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
// ".NAME.PID.XXXXXX" beside the target (PID the process's id), with the permissions of the file
// it replaces, or those a new file would get. A process killed outright (SIGKILL, a power cut)
// leaves its temporary files behind: the first AtomicFile a process makes in a folder removes
// those of that pattern whose process is gone (RemoveStaleTemporaryFiles). A target that is a symbolic link is followed: the file it names is replaced
// and the link stays. A target that exists and is not a regular file (a device such as
// /dev/stdout or /dev/full, a named pipe) cannot be replaced by renaming: it is opened and
// written directly, as any program would write it. A target that is a folder is not opened
// (IsOpen is false). Destroying an AtomicFile that was not committed removes the temporary file
// and leaves the target untouched.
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
    // Flushes and closes the file without putting it in place: true when every write and the
    // closing succeeded (Commit then renames it); otherwise removes the temporary file. A device
    // or pipe, written in place, has had all its bytes once this returns.
    bool Close();
    // Removes the temporary file without touching the target.
    void Abandon();

private:
    std::string target;     // the file that is replaced: the path with its links followed
    std::string temporary;  // the temporary file beside it; empty when writing directly
    std::ofstream stream;
    bool direct = false;  // the target is not a regular file and is written in place
    bool closed = false;  // Close has run; closedOk says whether it succeeded
    bool closedOk = false;
    bool done = false;
};

// Puts the files of one run in place together: closes every one and, only when all were
// written completely, renames them over their targets one after the other with the signals
// held off, so that a run interrupted by a signal (SIGINT, SIGTERM, SIGHUP) before this leaves
// every old file as it was, and one interrupted during it finishes the renames first. When one
// file fails, every file is abandoned (the old ones stay) and the result is false. Null entries
// are skipped.
bool CommitTogether(const std::vector<AtomicFile*>& files);

// Removes, from the folder dir ("" for the working directory), the temporary files AtomicFile
// makes (".NAME.PID.XXXXXX", regular files of this user) whose process PID no longer runs. A
// file of a process that still runs, or that cannot be told, is left alone.
void RemoveStaleTemporaryFiles(const std::string& dir);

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
