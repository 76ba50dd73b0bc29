// The shape file (.pts): "(x,y) " tuples written one after the other, read leniently. The reader
// converts numbers like the C library does (leading blanks, optional sign, digits up to the first
// non-digit, none gives 0) but refuses numbers outside the int range instead of clamping them.

#include "model/PointSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "model/AtomicFile.h"

#include "model/Side.h"

namespace vantrel::model {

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

// Reads the shape text byte by byte in one pass, keeping only the tuple being read: the steps of
// the scan are those of reading the whole text and searching it ("(" then the first integer, the
// next "," then the second integer, the next ")"), so a file gives the same points however it is
// split into blocks.
class TupleScanner {
public:
    // Tuple: called for each complete tuple with its coordinates and whether each fitted an int.
    // Returns false to stop the scan.
    template <typename Tuple>
    bool Feed(const char* data, std::size_t length, Tuple&& tuple) {
        const char* const end = data + length;
        while (data < end) {
            // Between the numbers only one character matters: jump to it.
            const char wanted = state == SeekOpen    ? '('
                                : state == SeekComma ? ','
                                : state == SeekClose ? ')'
                                                     : 0;
            if (wanted != 0) {
                const void* found = std::memchr(data, wanted, static_cast<std::size_t>(end - data));
                if (!found) return true;
                data = static_cast<const char*>(found);
            }
            if (!Step(static_cast<unsigned char>(*data++), tuple)) return false;
        }
        return true;
    }

private:
    // Where the scan stands: looking for "(", in the first integer, looking for ",", in the
    // second integer, looking for ")".
    enum State { SeekOpen, FirstNumber, SeekComma, SecondNumber, SeekClose };
    // Where the integer being read stands: before its sign (blanks skipped), after the sign, in
    // its digits.
    enum NumberPart { Blanks, Sign, Digits };

    template <typename Tuple>
    bool Step(unsigned char c, Tuple& tuple) {
        switch (state) {
            case SeekOpen:
                if (c == '(') StartNumber(FirstNumber);
                return true;
            case FirstNumber:
            case SecondNumber:
                if (TakeNumberCharacter(c)) return true;
                // The integer ended before c; c itself is looked at by the search that follows.
                FinishNumber();
                state = state == FirstNumber ? SeekComma : SeekClose;
                return Step(c, tuple);
            case SeekComma:
                if (c == ',') StartNumber(SecondNumber);
                return true;
            case SeekClose:
                if (c != ')') return true;
                state = SeekOpen;
                return tuple(values[0], values[1], fits[0] && fits[1]);
        }
        return true;
    }

    void StartNumber(State which) {
        state = which;
        part = Blanks;
        negative = false;
        magnitude = 0;
        overflow = false;
    }

    // Takes c into the integer being read (strtol's rules); false when c does not belong to it.
    bool TakeNumberCharacter(unsigned char c) {
        if (std::isdigit(c)) {
            part = Digits;
            if (!overflow) {
                magnitude = magnitude * 10 + (c - '0');
                if (magnitude > 2147483648LL) overflow = true;
            }
            return true;
        }
        if (part == Blanks && std::isspace(c)) return true;
        if (part == Blanks && (c == '+' || c == '-')) {
            part = Sign;
            negative = c == '-';
            return true;
        }
        return false;
    }

    // Stores the integer just read; no digits gives 0.
    void FinishNumber() {
        const int slot = state == FirstNumber ? 0 : 1;
        const long long value = part != Digits ? 0 : (negative ? -magnitude : magnitude);
        fits[slot] = !overflow && value >= INT_MIN && value <= INT_MAX;
        values[slot] = fits[slot] ? static_cast<int>(value) : 0;
    }

    State state = SeekOpen;
    NumberPart part = Blanks;
    bool negative = false;
    long long magnitude = 0;
    bool overflow = false;
    int values[2] = {0, 0};
    bool fits[2] = {true, true};
};

// Reads the file at path in blocks and hands each block to consume, which returns false to
// stop. Opening does not wait for a writer of a named pipe (a pipe without one reads as
// empty). Returns Unreadable when the file can't be opened or read, TooLarge when it holds more
// than kMaxShapeFileBytes (a regular file is refused by its size before any byte is read).
enum class ReadOutcome { Done, Stopped, Unreadable, TooLarge };

template <typename Consume>
ReadOutcome ReadInBlocks(const std::string& path, Consume&& consume) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadOutcome::Unreadable;
    ReadOutcome outcome = ReadOutcome::Done;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        outcome = ReadOutcome::Unreadable;
    } else if (S_ISREG(info.st_mode) && info.st_size > kMaxShapeFileBytes) {
        outcome = ReadOutcome::TooLarge;
    } else {
        // From here on a read waits for data, as it would for any file.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::vector<char> block(65536);
        long long total = 0;
        for (;;) {
            const ssize_t got = read(fd, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                outcome = ReadOutcome::Unreadable;
                break;
            }
            if (got == 0) break;
            total += got;
            if (total > kMaxShapeFileBytes) {
                outcome = ReadOutcome::TooLarge;
                break;
            }
            if (!consume(block.data(), static_cast<std::size_t>(got))) {
                outcome = ReadOutcome::Stopped;
                break;
            }
        }
    }
    close(fd);
    return outcome;
}

}  // namespace

bool PointSet::ReadFile(const std::string& path, MessageSink& out) {
    int nextId = 1;
    bool failed = false;
    TupleScanner scanner;
    auto addTuple = [&](int x, int y, bool fits) {
        const int id = nextId++;
        if (!fits) {
            WriteMarkedText(
                out, "\nERROR:  Coordinate out of range in point " + IntToString(id) + ".  Aborting.\n\n");
            failed = true;
            return false;
        }
        if (IndexOf(x, y) >= 0) {
            WriteMarkedText(out, "\nERROR:  Duplicate point (" + IntToString(x) + "," + IntToString(y) +
                                     ") specified.  Aborting.\n\n");
            failed = true;
            return false;
        }
        Add(Point(x, y, id));
        return true;
    };
    const ReadOutcome outcome = ReadInBlocks(
        path, [&](const char* data, std::size_t length) { return scanner.Feed(data, length, addTuple); });
    if (outcome == ReadOutcome::TooLarge) {
        WriteMarkedText(out, "\nERROR:  The shape file is larger than " +
                                 IntToString(kMaxShapeFileBytes >> 20) +
                                 " MiB, the most a shape file may hold.  Aborting.\n\n");
        return false;
    }
    return outcome != ReadOutcome::Unreadable && !failed;
}

bool PointSet::WriteFile(const std::string& path) const {
    AtomicFile file(path);
    if (!file.IsOpen()) return false;
    std::string text;
    for (const Point& p : points) {
        text += '(';
        text += IntToString(p.x);
        text += ',';
        text += IntToString(p.y);
        text += ") ";
        if (text.size() >= 65536) {
            file.Stream() << text;
            text.clear();
        }
    }
    file.Stream() << text;
    return file.Commit();
}

std::string ReadFailureMessage(const std::string& path) {
    return "Failed to read point set from input file '" + path + "'";
}

}  // namespace vantrel::model
