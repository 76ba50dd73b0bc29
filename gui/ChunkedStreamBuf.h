#ifndef VANTREL_GUI_CHUNKEDSTREAMBUF_H
#define VANTREL_GUI_CHUNKEDSTREAMBUF_H

#include <cstddef>
#include <functional>
#include <streambuf>
#include <vector>

// A stream buffer that hands what is written to it to a sink in whole chunks instead of one
// character at a time. Text collects in a small buffer and goes to the sink when the buffer is
// full, when a long text is written in one piece, and at every sync (an ostream with unitbuf set
// syncs after each output operation, so each `<<` reaches the sink as one chunk).
class ChunkedStreamBuf : public std::streambuf {
public:
    using Sink = std::function<void(const char* text, std::size_t length)>;

    // sink receives every chunk, never empty; capacity is the size of the collecting buffer.
    explicit ChunkedStreamBuf(Sink sink, std::size_t capacity = 4096);
    ~ChunkedStreamBuf() override;

    ChunkedStreamBuf(const ChunkedStreamBuf&) = delete;
    ChunkedStreamBuf& operator=(const ChunkedStreamBuf&) = delete;

protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char* text, std::streamsize length) override;
    int sync() override;

private:
    // Hands the buffered text to the sink and empties the buffer.
    void Flush();

    Sink sink;
    std::vector<char> buffer;
};

#endif
