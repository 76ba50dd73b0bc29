#include "model/AtomicFile.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace vantrel::model {

namespace {

// The temporary files of the AtomicFiles alive, for RemoveTemporaryFiles: a fixed table of
// pointers to copies of their paths, so that a signal handler reads it without locks or
// allocation. A program holds a few output files at once; a path that finds no free slot is
// only not removed on a signal.
const int kTrackedSlots = 16;
std::atomic<char*> tracked[kTrackedSlots];

void Track(const std::string& path) {
    char* copy = strdup(path.c_str());
    if (!copy) return;
    for (std::atomic<char*>& slot : tracked) {
        char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(copy);
}

void Untrack(const std::string& path) {
    for (std::atomic<char*>& slot : tracked) {
        char* held = slot.load();
        if (held && path == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// The directory part of path with its final slash ("" for a bare name).
std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The process id in a temporary file's name ".NAME.PID.XXXXXX", or 0 when name is not one.
pid_t PidOfTemporaryName(const std::string& name) {
    if (name.size() < 10 || name[0] != '.') return 0;
    const std::string::size_type lastDot = name.size() - 7;
    if (name[lastDot] != '.') return 0;
    for (std::string::size_type i = lastDot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
    const std::string::size_type pidDot = name.rfind('.', lastDot - 1);
    if (pidDot == std::string::npos || pidDot == 0 || pidDot + 1 == lastDot || lastDot - pidDot > 11)
        return 0;
    long long pid = 0;
    for (std::string::size_type i = pidDot + 1; i < lastDot; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// Once per folder and process: the stale temporary files of killed runs removed.
void CleanFolderOnce(const std::string& dir) {
    static std::mutex lock;
    static std::set<std::string> cleaned;
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (!cleaned.insert(dir).second) return;
    }
    RemoveStaleTemporaryFiles(dir);
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& dir) {
    DIR* folder = opendir(dir.empty() ? "." : dir.c_str());
    if (!folder) return;
    const uid_t user = getuid();
    const pid_t self = getpid();
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        const pid_t pid = PidOfTemporaryName(name);
        if (pid == 0 || pid == self) continue;
        // Gone: no process has the id (a process of another user answers EPERM and is alive).
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat info;
        const std::string path = dir + name;
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user) continue;
        stale.push_back(path);
    }
    closedir(folder);
    for (const std::string& path : stale) unlink(path.c_str());
}

std::string FollowLinks(std::string path) {
    for (int step = 0; step < 40; ++step) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) break;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        path = link[0] == '/' ? link : DirectoryOf(path) + link;
    }
    return path;
}

AtomicFile::AtomicFile(const std::string& path) : target(FollowLinks(path)) {
    struct stat existing;
    // The system follows the links itself first: those of /proc/self/fd, behind /dev/stdout, name
    // a pipe or a socket by a text that is no path ("pipe:[1234]"), so only it finds what they
    // lead to.
    const bool reached = stat(path.c_str(), &existing) == 0;
    if (reached && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        // A device or a pipe: renaming a file over it would replace the device node itself.
        direct = true;
        stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
        return;
    }
    const bool exists = stat(target.c_str(), &existing) == 0;
    // A folder cannot be replaced by a file: refused before anything is written, so that a run
    // whose outputs go in place together never puts some of them in place and then fails.
    if (exists && S_ISDIR(existing.st_mode)) return;
    const std::string dir = DirectoryOf(target);
    const std::string name = target.substr(dir.size());
    CleanFolderOnce(dir);
    std::string pattern = dir + "." + name + "." + std::to_string(getpid()) + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // No signal may come between creating the file and tracking it, or a handler that removes
    // the tracked files would miss it.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    const int fd = mkstemp(buffer.data());
    if (fd >= 0) Track(buffer.data());
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (fd < 0) return;
    // mkstemp makes the file private (0600); give it the mode of the file it replaces, or what a
    // newly created file would get.
    mode_t mode = 0;
    if (exists && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    close(fd);
    temporary = buffer.data();
    stream.open(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream.is_open()) Abandon();
}

AtomicFile::~AtomicFile() {
    if (!done) Abandon();
}

bool AtomicFile::Close() {
    if (closed || done) return closedOk;
    closed = true;
    if (!stream.is_open()) {
        Abandon();
        return false;
    }
    stream.flush();
    bool ok = static_cast<bool>(stream);
    stream.close();
    closedOk = ok && !stream.fail();
    if (!closedOk) Abandon();
    return closedOk;
}

bool AtomicFile::Commit() {
    if (done) return false;
    const bool ok = Close();
    done = true;
    if (direct) return ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) {
        Untrack(temporary);
        temporary.clear();
        return true;
    }
    Abandon();
    return false;
}

void AtomicFile::Abandon() {
    done = true;
    if (stream.is_open()) stream.close();
    if (!temporary.empty()) {
        std::remove(temporary.c_str());
        Untrack(temporary);
    }
    temporary.clear();
}

void RemoveTemporaryFiles() {
    for (std::atomic<char*>& slot : tracked) {
        const char* path = slot.load();
        if (path) unlink(path);
    }
}

bool CommitTogether(const std::vector<AtomicFile*>& files) {
    bool ok = true;
    for (AtomicFile* file : files)
        if (file) ok = file->Close() && ok;
    if (!ok) {
        for (AtomicFile* file : files)
            if (file) file->Abandon();
        return false;
    }
    // A signal that comes now waits until every file is in place.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    for (AtomicFile* file : files)
        if (file) ok = file->Commit() && ok;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return ok;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    AtomicFile file(path);
    if (!file.IsOpen()) return false;
    file.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.Commit();
}

}  // namespace vantrel::model
