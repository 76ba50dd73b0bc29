#ifndef VANTREL_TESTS_FUZZ_FUZZUTIL_H
#define VANTREL_TESTS_FUZZ_FUZZUTIL_H

// Shared by the libFuzzer harnesses (with TestUtil.h for std::cout captured and files read):
// a scratch directory for the process, and a check that stops the run with a message when an
// invariant breaks.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestUtil.h"  // CollectingSink, ReadWholeFile

// Aborts with the failed invariant; libFuzzer saves the input that broke it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// A directory of this process for the files a harness reads and writes: in /dev/shm when there
// is one (no disk traffic), removed when the process ends.
inline const std::string& ScratchDirectory() {
    static const std::string path = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/vantrel_fuzzXXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) std::abort();
        std::string made = buffer.data();
        static struct Remover {
            std::string dir;
            ~Remover() { std::filesystem::remove_all(dir); }
        } remover{made};
        return made;
    }();
    return path;
}

inline std::string Scratch(const std::string& name) { return ScratchDirectory() + "/" + name; }

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

#endif
