#include "model/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

AtomicFile::AtomicFile(const std::string& path) : target(path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = dir + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return;
    // mkstemp makes the file private (0600); give it what a newly created file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary = buffer.data();
    stream.open(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream.is_open()) Abandon();
}

AtomicFile::~AtomicFile() {
    if (!done) Abandon();
}

bool AtomicFile::Commit() {
    if (done) return false;
    done = true;
    if (!stream.is_open()) {
        Abandon();
        return false;
    }
    stream.flush();
    bool ok = static_cast<bool>(stream);
    stream.close();
    ok = ok && !stream.fail();
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) {
        temporary.clear();
        return true;
    }
    Abandon();
    return false;
}

void AtomicFile::Abandon() {
    done = true;
    if (stream.is_open()) stream.close();
    if (!temporary.empty()) std::remove(temporary.c_str());
    temporary.clear();
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    if (!file.IsOpen()) return false;
    file.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.Commit();
}
