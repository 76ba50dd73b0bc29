/*
 * Gathers stream output in a fixed buffer and passes it to the sink in order, on overflow, sync or
 * destruction.
 */
#include "gui/ChunkedStreamBuf.h"

#include <utility>

// A capacity of 0 becomes 1, since overflow stores its character right after Flush and needs a
// free slot.
ChunkedStreamBuf::ChunkedStreamBuf(Sink sink, std::size_t capacity)
    : sink(std::move(sink)), buffer(capacity > 0 ? capacity : 1) {
    setp(buffer.data(), buffer.data() + buffer.size());
}

ChunkedStreamBuf::~ChunkedStreamBuf() {
    Flush();
}

void ChunkedStreamBuf::Flush() {
    std::size_t length = static_cast<std::size_t>(pptr() - pbase());
    if (length > 0) sink(pbase(), length);
    setp(buffer.data(), buffer.data() + buffer.size());
}

int ChunkedStreamBuf::overflow(int ch) {
    Flush();
    if (ch != traits_type::eof()) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    // Keeps a call with eof, which only flushes, from returning the failure value.
    return traits_type::not_eof(ch);
}

std::streamsize ChunkedStreamBuf::xsputn(const char* text, std::streamsize length) {
    // A text that exactly fills the buffer stays there until the next flush.
    if (length <= epptr() - pptr()) {
        traits_type::copy(pptr(), text, static_cast<std::size_t>(length));
        pbump(static_cast<int>(length));
        return length;
    }
    // Too long for what is left of the buffer: send the buffered text, then this text whole.
    Flush();
    if (length > 0) sink(text, static_cast<std::size_t>(length));
    return length;
}

int ChunkedStreamBuf::sync() {
    Flush();
    return 0;
}
