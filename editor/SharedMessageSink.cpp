/*
 * Collects message pieces in one string behind a mutex, which writing and both ways of taking hold
 * for their whole run. Text leaves the string as it is taken.
 */
#include "editor/SharedMessageSink.h"

using namespace vantrel::model;

namespace vantrel::editor {

void SharedMessageSink::Write(MessageKind, std::string_view piece) {
    std::lock_guard<std::mutex> lock(mutex);
    text.append(piece);
}

std::string SharedMessageSink::TakeLines() {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string::size_type lastLineEnd = text.rfind('\n');
    if (lastLineEnd == std::string::npos) return std::string();
    std::string lines = text.substr(0, lastLineEnd + 1);
    // From "ab\ncd" the caller gets "ab\n", and "cd" waits for its line end.
    text.erase(0, lastLineEnd + 1);
    return lines;
}

std::string SharedMessageSink::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex);
    std::string all;
    all.swap(text);
    return all;
}

}  // namespace vantrel::editor
