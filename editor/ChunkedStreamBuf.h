#ifndef VANTREL_EDITOR_CHUNKEDSTREAMBUF_H
#define VANTREL_EDITOR_CHUNKEDSTREAMBUF_H

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>

namespace vantrel::editor {

// A stream buffer that hands what is written to it to a sink in whole lines instead of one
// character or one output operation at a time. Text collects until a sync (an ostream with
// unitbuf set syncs after every output operation); a sync hands on everything up to the last
// line end in one chunk and keeps the unfinished line, which goes on at the next line end, at
// FlushAll, when it grows past partialLimit characters, or when the buffer is destroyed.
// Appending a line piece by piece costs a text control far more than appending it whole (a long
// line built from thousands of small pieces took minutes on GTK); whole lines keep it cheap.
class ChunkedStreamBuf : public std::streambuf {
public:
    using Sink = std::function<void(const char* text, std::size_t length)>;

    // sink receives every chunk, never empty. partialKept, when given, is called after a sync
    // that left an unfinished line behind, so the owner can arrange a FlushAll soon.
    explicit ChunkedStreamBuf(Sink sink, std::function<void()> partialKept = nullptr,
                              std::size_t partialLimit = 65536);
    ~ChunkedStreamBuf() override;

    ChunkedStreamBuf(const ChunkedStreamBuf&) = delete;
    ChunkedStreamBuf& operator=(const ChunkedStreamBuf&) = delete;

    // Hands on everything collected, the unfinished line included.
    void FlushAll();

    // Whether text is waiting for a line end or FlushAll.
    bool HasPending() const { return !pending.empty(); }

protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char* text, std::streamsize length) override;
    int sync() override;

private:
    Sink sink;
    std::function<void()> partialKept;
    std::size_t partialLimit;
    std::string pending;  // text not yet handed on
};

}  // namespace vantrel::editor

#endif
