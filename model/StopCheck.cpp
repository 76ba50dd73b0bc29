/*
 * Gathers written bytes in one block; when it is full, overflow calls Pass, which writes it to the
 * target, empties it and then asks stop. Finish does the same for the remainder with last = true,
 * so it belongs after the final write. A stop is remembered in stopped, and stop is not asked
 * again.
 */
#include "model/StopCheck.h"

#include <utility>

namespace vantrel::model {

namespace {
const std::size_t kBlockBytes = std::size_t(256) << 10;
}

StoppableStream::Buffer::Buffer(std::ostream& target, StopCheck stop)
    : target(target), stop(std::move(stop)), block(kBlockBytes) {
    setp(block.data(), block.data() + block.size());
}

bool StoppableStream::Buffer::Pass(bool last) {
    if (stopped) return false;
    const std::ptrdiff_t held = pptr() - pbase();
    if (held > 0) target.write(pbase(), held);
    setp(block.data(), block.data() + block.size());
    if (StopAsked(stop, last)) stopped = true;
    return !stopped && static_cast<bool>(target);
}

StoppableStream::Buffer::int_type StoppableStream::Buffer::overflow(int_type c) {
    if (!Pass(false)) {
        setp(nullptr, nullptr);  // every later write fails at once
        return traits_type::eof();
    }
    // An eof argument only asks for room; otherwise c, which found the block full, becomes its
    // first byte.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StoppableStream::Buffer::sync() {
    // A flush in the middle of a write hands the bytes on without asking to stop.
    if (stopped || pbase() == nullptr) return -1;  // stopped, or the target failed
    const std::ptrdiff_t held = pptr() - pbase();
    if (held > 0) target.write(pbase(), held);
    setp(block.data(), block.data() + block.size());
    return target ? 0 : -1;
}

StoppableStream::StoppableStream(std::ostream& target, StopCheck stop)
    : std::ostream(nullptr), buffer(target, std::move(stop)) {
    // The base is constructed before buffer exists, so it starts with null; this call attaches
    // buffer and clears the badbit that null had set.
    rdbuf(&buffer);
}

bool StoppableStream::Finish() {
    if (!*this || buffer.stopped) return false;
    const bool passed = buffer.Pass(true);
    if (!passed) setstate(std::ios::badbit);
    return passed && static_cast<bool>(buffer.target);
}

}  // namespace vantrel::model
