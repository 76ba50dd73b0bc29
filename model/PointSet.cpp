// The shape file (.pts): "(x,y) " tuples written one after the other, read leniently. The reader
// converts numbers like the C library does (leading blanks, optional sign, digits up to the first
// non-digit, none gives 0) but refuses numbers outside the int range instead of clamping them.

#include "model/PointSet.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <iostream>
#include <sstream>

#include "model/Side.h"

void PointSet::Add(const Point& point) {
    lowestIndex.emplace(CoordinateKey(point.x, point.y), static_cast<int>(points.size()));
    points.push_back(point);
}

void PointSet::Clear() {
    points.clear();
    lowestIndex.clear();
    originIndex = -1;
}

int PointSet::IndexOf(int x, int y) const {
    auto found = lowestIndex.find(CoordinateKey(x, y));
    return found == lowestIndex.end() ? -1 : found->second;
}

int PointSet::IndexOf(const Point& key) const { return IndexOf(key.x, key.y); }

namespace {

// Converts the integer that starts at text[pos] as strtol would, leaving pos after its digits.
// Returns false when the digits do not fit in an int.
bool ParseInt(const std::string& text, std::size_t& pos, int& value) {
    std::size_t p = pos;
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    std::size_t digits = p;
    long long magnitude = 0;
    bool overflow = false;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        if (!overflow) {
            magnitude = magnitude * 10 + (text[p] - '0');
            if (magnitude > 2147483648LL) overflow = true;
        }
        ++p;
    }
    if (p == digits) {  // no digits: the value is 0 and nothing is consumed
        value = 0;
        return true;
    }
    pos = p;
    long long signedValue = negative ? -magnitude : magnitude;
    if (overflow || signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace

bool PointSet::ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();

    int nextId = 1;
    std::size_t pos = 0;
    while ((pos = text.find('(', pos)) != std::string::npos) {
        std::size_t cursor = pos + 1;
        int x = 0, y = 0;
        bool xFits = ParseInt(text, cursor, x);
        std::size_t comma = text.find(',', cursor);
        if (comma == std::string::npos) break;  // incomplete last tuple: dropped
        cursor = comma + 1;
        bool yFits = ParseInt(text, cursor, y);
        std::size_t close = text.find(')', cursor);
        if (close == std::string::npos) break;
        pos = close + 1;

        int id = nextId++;
        if (!xFits || !yFits) {
            std::cout << "\nERROR:  Coordinate out of range in point " << IntToString(id)
                      << ".  Aborting.\n\n";
            return false;
        }
        if (IndexOf(x, y) >= 0) {
            std::cout << "\nERROR:  Duplicate point (" << IntToString(x) << "," << IntToString(y)
                      << ") specified.  Aborting.\n\n";
            return false;
        }
        Add(Point(x, y, id));
    }
    return true;
}

bool PointSet::WriteFile(const std::string& path) const {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out) return false;
    for (const Point& p : points) out << '(' << IntToString(p.x) << ',' << IntToString(p.y) << ") ";
    out.close();
    return !out.fail();
}
