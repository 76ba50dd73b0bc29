#ifndef VANTREL_TESTS_TESTUTIL_H
#define VANTREL_TESTS_TESTUTIL_H

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Messages.h"
#include "model/PointSet.h"
#include "model/Preview.h"

using namespace vantrel::model;

// A sink for the messages of code under test whose text a test does not look at.
inline MessageSink& Quiet() {
    static thread_local NullSink quiet;
    return quiet;
}

// The directory for temporary files: $TMPDIR, or /tmp when it is not set.
inline std::string TempBase() {
    const char* base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// A file with the given content and name suffix under $TMPDIR (or /tmp), removed when the test
// ends.
class TempFile {
public:
    explicit TempFile(const std::string& content = "", const std::string& suffix = ".txt") {
        std::string pattern = TempBase() + "/vantrel_testXXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        int fd = mkstemp(buffer.data());
        if (fd >= 0) close(fd);
        std::remove(buffer.data());
        path = std::string(buffer.data()) + suffix;
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = TempBase() + "/vantrel_testXXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~TempDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // The names of the entries of the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path;
};

// One shape drawn in each quadrant, with the quadrant index (0..3) that the editor's Open and
// vantrel-cli choose for it and the grid bounds of that quadrant. The editor's Open, the command
// line and the decisions behind both are tested on these same rows.
struct QuadrantCase {
    const char* shape;                        // as a shape file
    std::vector<std::pair<int, int>> points;  // the same points
    int quadrant;
    int minX, maxX, minY, maxY;
};
inline const std::vector<QuadrantCase>& QuadrantCases() {
    static const std::vector<QuadrantCase> cases = {
        {"(3,4) (0,0)", {{3, 4}, {0, 0}}, 0, 0, 100, 0, 100},
        {"(5,-2) (0,0)", {{5, -2}, {0, 0}}, 1, 0, 100, -100, 0},
        {"(-5,-2) (0,0)", {{-5, -2}, {0, 0}}, 2, -100, 0, -100, 0},
        {"(-5,2) (0,0)", {{-5, 2}, {0, 0}}, 3, -100, 0, 0, 100},
    };
    return cases;
}

// The shape file at path turned from the quadrant it is drawn in into quadrant q, the way the
// tiles are turned: into the first quadrant, then out into q. Empty when the file can't be read.
inline PointSet ShapeFileInQuadrant(const std::string& path, int q) {
    PointSet read;
    if (!read.ReadFile(path, Quiet())) return PointSet();
    const int drawn = QuadrantOfPoints(read);
    PointSet turned;
    for (const Point& p : read.Points()) {
        int u = p.x, v = p.y;
        if (drawn == 1) u = -p.y, v = p.x;
        if (drawn == 2) u = -p.x, v = -p.y;
        if (drawn == 3) u = p.y, v = -p.x;
        int x = u, y = v;
        if (q == 1) x = v, y = -u;
        if (q == 2) x = -u, y = -v;
        if (q == 3) x = -v, y = u;
        turned.Add(Point(x, y, p.id));
    }
    return turned;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
