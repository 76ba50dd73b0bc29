#ifndef VANTREL_TESTS_TESTUTIL_H
#define VANTREL_TESTS_TESTUTIL_H

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Collects what the code under test writes to std::cout.
class CoutCapture {
public:
    CoutCapture() : saved(std::cout.rdbuf(text.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved); }
    std::string Text() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

// A file in the temporary directory, removed when the test ends.
class TempFile {
public:
    explicit TempFile(const std::string& content = "", const std::string& suffix = ".txt") {
        char tmpl[] = "/tmp/vantrel_testXXXXXX";
        int fd = mkstemp(tmpl);
        close(fd);
        std::remove(tmpl);
        path = std::string(tmpl) + suffix;
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    const std::string& Path() const { return path; }

private:
    std::string path;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
