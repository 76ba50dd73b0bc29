#ifndef VANTREL_MODEL_ATOMICFILE_H
#define VANTREL_MODEL_ATOMICFILE_H

#include <fstream>
#include <string>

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
// ".NAME.XXXXXX" beside the target, with the permissions a new file would get. Destroying an
// AtomicFile that was not committed removes the temporary file and leaves the target untouched.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // True when the temporary file was created and opened.
    bool IsOpen() const { return stream.is_open(); }
    // The stream of the temporary file (binary mode: bytes are written as given).
    std::ofstream& Stream() { return stream; }
    // Flushes and closes the temporary file and renames it over the target. True when every
    // write, the closing and the renaming succeeded; otherwise removes the temporary file,
    // leaves the target as it was and returns false. Does nothing more after the first call.
    bool Commit();
    // Removes the temporary file without touching the target.
    void Abandon();
    // The path of the temporary file while it exists, for callers that report it.
    const std::string& TemporaryPath() const { return temporary; }

private:
    std::string target;
    std::string temporary;
    std::ofstream stream;
    bool done = false;
};

// Writes text to path through an AtomicFile. True when the file was replaced completely.
bool WriteFileAtomically(const std::string& path, const std::string& text);

#endif
