/*
 * Sorts text into messages and errors and passes it between sinks, keeping copies where a caller
 * needs them later.
 */
#include "model/Messages.h"

namespace vantrel::model {

// "\n\nERROR:  x\n\n" goes out as the message "\n\n", the error "ERROR:  x\n" and the message
// "\n". The marker counts only at the start of a line.
void WriteMarkedText(MessageSink& out, std::string_view text) {
    static const std::string_view marker = "ERROR:";
    std::size_t start = 0, plain = 0;  // plain: where the text not yet written starts
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (text.substr(start, marker.size()) == marker) {
            if (start > plain) out.Message(text.substr(plain, start - plain));
            out.Error(text.substr(start, end - start));
            plain = end;
        }
        start = end;
    }
    if (plain < text.size()) out.Message(text.substr(plain));
}

void ErrorNotingSink::Write(MessageKind kind, std::string_view text) {
    if (kind == MessageKind::Error) {
        // Each error replaces the one before, while the text passed on keeps its line end.
        lastError.assign(text);
        while (!lastError.empty() && lastError.back() == '\n') lastError.pop_back();
    }
    next.Write(kind, text);
}

void CollectingSink::Write(MessageKind kind, std::string_view piece) {
    if (piece.empty()) return;
    text.append(piece);
    if (kind == MessageKind::Error) {
        std::string line(piece);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        errors.push_back(line);
    }
    // Pieces keep their kind and line ends, which ForwardTo needs to replay them exactly.
    pieces.emplace_back(kind, std::string(piece));
}

void CollectingSink::ForwardTo(MessageSink& other) {
    for (const auto& piece : pieces) other.Write(piece.first, piece.second);
    Clear();
}

void CollectingSink::Clear() {
    text.clear();
    errors.clear();
    pieces.clear();
}

}  // namespace vantrel::model
