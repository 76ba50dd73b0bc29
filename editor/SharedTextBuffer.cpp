/*
 * Collects stream output in a string behind a mutex. No put area is set up, so characters arrive
 * through overflow and blocks through xsputn, and nothing waits in an unlocked buffer.
 */
#include "editor/SharedTextBuffer.h"

std::string SharedTextBuffer::TakeLines() {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string::size_type lastLineEnd = text.rfind('\n');
    if (lastLineEnd == std::string::npos) return std::string();
    std::string lines = text.substr(0, lastLineEnd + 1);
    text.erase(0, lastLineEnd + 1);
    return lines;
}

std::string SharedTextBuffer::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex);
    std::string all;
    all.swap(text);
    return all;
}

int SharedTextBuffer::overflow(int ch) {
    // There is no character to store here; not_eof yields a value that the stream does not take
    // for failure.
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    std::lock_guard<std::mutex> lock(mutex);
    text.push_back(traits_type::to_char_type(ch));
    return ch;
}

std::streamsize SharedTextBuffer::xsputn(const char* data, std::streamsize length) {
    std::lock_guard<std::mutex> lock(mutex);
    text.append(data, static_cast<std::size_t>(length));
    return length;
}
