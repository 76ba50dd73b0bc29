// The shape file (.pts): "(x,y) " tuples written one after the other, read leniently. The reader
// converts numbers like the C library does (leading blanks, optional sign, digits up to the first
// non-digit, none gives 0) but refuses numbers outside the int range instead of clamping them.

#include "model/PointSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <string>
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

// The scan notes places by their byte offset in the file; a message names them by line and column
// (see LinesAndColumns below).
using TextPosition = long long;

// Text that the reader skipped: the number of places where text other than blanks was skipped,
// the first place and the start of its text.
struct SkippedText {
    static constexpr std::size_t kShown = 40;  // bytes of the first place's text shown
    long long places = 0;
    TextPosition first = 0;
    TextPosition firstTuple = 0;  // for text inside a tuple: where that tuple starts
    int firstTupleNumber = 0;
    std::string text;
    bool cut = false;  // the first place's text is longer than shown
};

// Reads the shape text byte by byte in one pass, keeping only the tuple being read: the steps of
// the scan are those of reading the whole text and searching it ("(" then the first integer, the
// next "," then the second integer, the next ")"), so a file gives the same points however it is
// split into blocks. On the way it notes where the text leaves the plain "(x,y) " form: text
// skipped between tuples and inside them, an incomplete last tuple, and a NUL byte inside a tuple,
// which stops the scan (such a file is not plain text: UTF-16 or binary).
class TupleScanner {
public:
    // Tuple: called for each complete tuple with its coordinates and whether each fitted an int.
    // Returns false to stop the scan.
    template <typename Tuple>
    bool Feed(const char* data, std::size_t length, Tuple&& tuple) {
        const char* const end = data + length;
        blockStart = data;
        while (data < end) {
            if (state == FirstNumber || state == SecondNumber) {
                while (data < end && TakeNumberCharacter(static_cast<unsigned char>(*data))) ++data;
                if (data == end) break;
                // The integer ended before this byte; the search that follows looks at it.
                FinishNumber();
                state = state == FirstNumber ? SeekComma : SeekClose;
            }
            // Between the numbers only one character matters: jump to it.
            const char wanted = state == SeekOpen ? '(' : state == SeekComma ? ',' : ')';
            const void* found = std::memchr(data, wanted, static_cast<std::size_t>(end - data));
            const char* const stop = found ? static_cast<const char*>(found) : end;
            // A lone blank (the one between written tuples, or a line end) has nothing to note.
            const bool loneBlank = stop - data == 1 && !capturing && IsBlank(*data);
            if (stop != data && !loneBlank && !Skip(data, stop, OffsetOf(data))) return false;
            if (!found) break;
            data = stop + 1;
            if (!Take(tuple, stop)) return false;
        }
        blockOffset += static_cast<long long>(length);
        return true;
    }

    // Skips a UTF-8 byte-order mark at the start of the text: text, not skipped text.
    std::size_t SkipByteOrderMark(const char* data, std::size_t length) {
        if (length < 3 || std::memcmp(data, "\xEF\xBB\xBF", 3) != 0) return 0;
        blockOffset = 3;
        return 3;
    }

    // Whether the text ended inside a tuple, and where that tuple starts.
    bool InTuple() const { return state != SeekOpen; }
    TextPosition TupleStart() const { return tupleStart; }
    int TupleNumber() const { return tuples; }

    // Whether a NUL byte inside a tuple stopped the scan, and where it is.
    bool StoppedAtNul() const { return nulFound; }
    TextPosition NulPosition() const { return nulAt; }

    // Text skipped between tuples and inside them.
    const SkippedText& SkippedBetween() const { return skipped[0]; }
    const SkippedText& SkippedInside() const { return skipped[1]; }

private:
    // Where the scan stands: looking for "(", in the first integer, looking for ",", in the
    // second integer, looking for ")".
    enum State { SeekOpen, FirstNumber, SeekComma, SecondNumber, SeekClose };
    // Where the integer being read stands: before its sign (blanks skipped), after the sign, in
    // its digits.
    enum NumberPart { Blanks, Sign, Digits };

    static TextPosition PositionOf(long long at) { return at; }

    // A blank of the C locale: space, tab, line end, vertical tab, form feed, carriage return.
    static bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // The offset of a byte of the current block.
    long long OffsetOf(const char* at) const { return blockOffset + (at - blockStart); }

    // A byte the scan reads as part of a tuple ends any place of skipped text.
    void Taken() {
        inPlace = false;
        capturing = false;
    }

    // Notes the bytes [from, to), starting at offset at, that the scan passes over. Returns false
    // at a NUL byte inside a tuple.
    __attribute__((noinline)) bool Skip(const char* from, const char* to, long long at) {
        if (state != SeekOpen) {
            const void* nul = std::memchr(from, 0, static_cast<std::size_t>(to - from));
            if (nul) {
                const char* const where = static_cast<const char*>(nul);
                nulFound = true;
                nulAt = PositionOf(at + (where - from));
                return false;
            }
        }
        const char* rest = from;
        if (!inPlace) {
            while (rest < to && IsBlank(*rest)) ++rest;
            if (rest == to) return true;
            // Text other than blanks: a new place of skipped text starts here.
            at += rest - from;
            inPlace = true;
            SkippedText& place = skipped[state == SeekOpen ? 0 : 1];
            capturing = ++place.places == 1;
            if (capturing) {
                place.first = PositionOf(at);
                place.firstTuple = tupleStart;
                place.firstTupleNumber = tuples + 1;
                captureInto = &place;
            }
        }
        if (capturing) Capture(rest, to);
        return true;
    }

    // Keeps the first place's text up to its line's end, at most SkippedText::kShown bytes.
    void Capture(const char* from, const char* to) {
        for (const char* p = from; p < to && capturing; ++p) {
            if (*p == '\n') {
                capturing = false;
            } else if (captureInto->text.size() < SkippedText::kShown) {
                captureInto->text += *p;
            } else {
                captureInto->cut = true;
                capturing = false;
            }
        }
    }

    // Takes the character the scan looked for, at at: "(", "," or ")".
    template <typename Tuple>
    bool Take(Tuple& tuple, const char* at) {
        Taken();
        switch (state) {
            case SeekOpen:
                tupleStart = PositionOf(OffsetOf(at));
                StartNumber(FirstNumber);
                return true;
            case SeekComma: StartNumber(SecondNumber); return true;
            case SeekClose:
                state = SeekOpen;
                ++tuples;
                return tuple(values[0], values[1], fits[0] && fits[1]);
            case FirstNumber:
            case SecondNumber: break;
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

    // The offset of the current block's first byte and where that block is in memory.
    long long blockOffset = 0;
    const char* blockStart = nullptr;
    TextPosition tupleStart = 0;
    int tuples = 0;  // complete tuples read

    SkippedText skipped[2];  // between tuples, inside tuples
    bool inPlace = false;    // the last byte passed over was skipped text (or a blank after it)
    bool capturing = false;  // the first place's text is being kept
    SkippedText* captureInto = nullptr;
    bool nulFound = false;
    TextPosition nulAt = 0;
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

namespace {

// Skipped text as it is shown in a message: between single quotes, blanks at its end dropped,
// bytes other than printable ASCII as \xNN, "..." where it goes on.
std::string ShownText(const SkippedText& place) {
    std::string text = place.text;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::string shown = "'";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || (std::isgraph(c) && c < 0x80)) {
            shown += ch;
        } else {
            static const char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        }
    }
    shown += place.cut ? "...'" : "'";
    return shown;
}

std::string MorePlaces(long long places) {
    if (places <= 1) return "";
    const long long more = places - 1;
    return " (and " + std::to_string(more) + (more == 1 ? " more place)" : " more places)");
}

// Names byte offsets of the file at path by line and column, both from 1 (a column counts the
// characters of UTF-8 text; a byte-order mark at the start takes none), reading the file again up
// to the last of them: only a read with something to say pays for it. An offset the second
// reading does not reach (a pipe, a file changed in between) is named by its byte offset.
class LinesAndColumns {
public:
    LinesAndColumns(const std::string& path, std::vector<long long> offsets) {
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        std::size_t next = 0;
        long long at = 0, line = 1, column = 1;
        ReadInBlocks(path, [&](const char* data, std::size_t length) {
            for (std::size_t i = 0; i < length; ++i, ++at) {
                while (next < offsets.size() && offsets[next] < at) ++next;  // not a byte of the file
                if (next == offsets.size()) return false;
                if (offsets[next] == at) {
                    names[at] = "line " + std::to_string(line) + ", column " + std::to_string(column);
                    ++next;
                }
                const unsigned char c = static_cast<unsigned char>(data[i]);
                // (Offsets 0 to 2 lie in the first block.)
                const bool byteOrderMark = at < 3 && length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
                if (c == '\n') {
                    ++line;
                    column = 1;
                } else if ((c & 0xC0) != 0x80 && !byteOrderMark) {
                    ++column;
                }
            }
            return next < offsets.size();
        });
    }

    std::string operator()(long long offset) const {
        const auto found = names.find(offset);
        return found != names.end() ? found->second : "byte offset " + std::to_string(offset);
    }

private:
    std::map<long long, std::string> names;
};

// One warning line for each kind of text the reader passed over.
void WriteSkippedWarnings(const TupleScanner& scanner, bool stoppedEarly, const LinesAndColumns& where,
                          MessageSink& out) {
    const SkippedText& between = scanner.SkippedBetween();
    if (between.places > 0) {
        out.Warning("Warning: skipped text at " + where(between.first) + ": " + ShownText(between) +
                    MorePlaces(between.places) + "\n");
    }
    const SkippedText& inside = scanner.SkippedInside();
    if (inside.places > 0) {
        out.Warning("Warning: skipped text inside the tuple of point " +
                    std::to_string(inside.firstTupleNumber) + " (at " + where(inside.firstTuple) + ") at " +
                    where(inside.first) + ": " + ShownText(inside) + MorePlaces(inside.places) + "\n");
    }
    if (!stoppedEarly && scanner.InTuple()) {
        out.Warning("Warning: incomplete tuple at " + where(scanner.TupleStart()) +
                    " at the end of the file, dropped\n");
    }
}

}  // namespace

bool PointSet::ReadFile(const std::string& path, MessageSink& out) {
    int nextId = 1;
    // The tuple that failed: out of range or a duplicate, its number, coordinates and offset.
    enum class Failure { None, OutOfRange, Duplicate, Nul } failure = Failure::None;
    int failedId = 0, failedX = 0, failedY = 0;
    long long failedAt = 0;
    TupleScanner scanner;
    auto addTuple = [&](int x, int y, bool fits) {
        const int id = nextId++;
        if (!fits || IndexOf(x, y) >= 0) {
            failure = fits ? Failure::Duplicate : Failure::OutOfRange;
            failedId = id;
            failedX = x;
            failedY = y;
            failedAt = scanner.TupleStart();
            return false;
        }
        Add(Point(x, y, id));
        return true;
    };
    bool first = true;
    const ReadOutcome outcome = ReadInBlocks(path, [&](const char* data, std::size_t length) {
        if (first) {
            first = false;
            const std::size_t mark = scanner.SkipByteOrderMark(data, length);
            data += mark;
            length -= mark;
        }
        return scanner.Feed(data, length, addTuple);
    });
    if (outcome == ReadOutcome::Unreadable) return false;
    if (scanner.StoppedAtNul()) {
        failure = Failure::Nul;
        failedAt = scanner.NulPosition();
    }
    const SkippedText& between = scanner.SkippedBetween();
    const SkippedText& inside = scanner.SkippedInside();
    const bool stoppedEarly = failure != Failure::None || outcome != ReadOutcome::Done;
    std::vector<long long> offsets;
    if (between.places > 0) offsets.push_back(between.first);
    if (inside.places > 0) {
        offsets.push_back(inside.firstTuple);
        offsets.push_back(inside.first);
    }
    if (!stoppedEarly && scanner.InTuple()) offsets.push_back(scanner.TupleStart());
    if (failure != Failure::None) offsets.push_back(failedAt);
    if (offsets.empty() && outcome == ReadOutcome::Done) return true;  // nothing to say

    if (outcome == ReadOutcome::TooLarge) {  // says all there is to say
        WriteMarkedText(out, "\nERROR:  The shape file is larger than " +
                                 IntToString(kMaxShapeFileBytes >> 20) +
                                 " MiB, the most a shape file may hold.  Aborting.\n\n");
        return false;
    }
    const LinesAndColumns where(path, offsets);
    WriteSkippedWarnings(scanner, stoppedEarly, where, out);
    // The error keeps its own text; the line that says where comes after it, as an error line
    // of its own.
    switch (failure) {
        case Failure::None: return true;
        case Failure::OutOfRange:
            WriteMarkedText(out, "\nERROR:  Coordinate out of range in point " + IntToString(failedId) +
                                     ".  Aborting.\n\n");
            out.Error("Point " + IntToString(failedId) + " is the tuple at " + where(failedAt) + ".\n");
            break;
        case Failure::Duplicate:
            WriteMarkedText(out, "\nERROR:  Duplicate point (" + IntToString(failedX) + "," +
                                     IntToString(failedY) + ") specified.  Aborting.\n\n");
            out.Error("The duplicate is the tuple at " + where(failedAt) + ".\n");
            break;
        case Failure::Nul:
            WriteMarkedText(out, "\nERROR:  NUL byte at " + where(failedAt) + ", inside the tuple of point " +
                                     IntToString(scanner.TupleNumber() + 1) +
                                     ": a shape file is plain text, not UTF-16 or binary.  Aborting.\n\n");
            break;
    }
    return false;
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
