/*
 * Gathers output in one string and hands it to the sink in large pieces. No put area is set, so
 * characters arrive through overflow or xsputn, which append to pending, and leave through sync or
 * FlushAll.
 */
#include "editor/ChunkedStreamBuf.h"

#include <utility>

namespace vantrel::editor {

ChunkedStreamBuf::ChunkedStreamBuf(Sink sink, std::function<void()> partialKept, std::size_t partialLimit)
    : sink(std::move(sink)), partialKept(std::move(partialKept)), partialLimit(partialLimit) {}

ChunkedStreamBuf::~ChunkedStreamBuf() { FlushAll(); }

void ChunkedStreamBuf::FlushAll() {
    if (pending.empty()) return;
    std::string text;
    text.swap(pending);  // the sink may write to the stream again
    sink(text.data(), text.size());
}

int ChunkedStreamBuf::overflow(int ch) {
    if (ch != traits_type::eof()) pending.push_back(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
}

std::streamsize ChunkedStreamBuf::xsputn(const char* text, std::streamsize length) {
    pending.append(text, static_cast<std::size_t>(length));
    return length;
}

int ChunkedStreamBuf::sync() {
    const std::size_t lastLineEnd = pending.rfind('\n');
    if (lastLineEnd != std::string::npos) {
        std::string lines = pending.substr(0, lastLineEnd + 1);
        // The lines leave pending before the sink runs, so a sink that writes back cannot send
        // them twice. With "ab\ncd" pending, "ab\n" goes out and "cd" stays.
        pending.erase(0, lastLineEnd + 1);
        sink(lines.data(), lines.size());
    }
    if (pending.size() >= partialLimit) FlushAll();
    if (!pending.empty() && partialKept) partialKept();
    return 0;
}

}  // namespace vantrel::editor
