#ifndef VANTREL_MODEL_MESSAGES_H
#define VANTREL_MODEL_MESSAGES_H

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::model {

// How the core and the shared commands talk to the user: through a sink that the caller passes
// in, never through a process-wide stream. Each front end supplies its own (the command line
// writes to its standard streams, the editor to its message pane, Python collects per call), so
// two calls on two threads never share a channel.

// The kind of a piece of text: progress and results, a warning, or an error line. The command
// line also copies error lines to standard error.
enum class MessageKind { Message, Warning, Error };

// Where a command's text goes. Text keeps its exact characters and line ends; a piece may hold
// several lines or part of one, and an error piece is one line with its line end.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Write(MessageKind kind, std::string_view text) = 0;

    void Message(std::string_view text) { Write(MessageKind::Message, text); }
    void Warning(std::string_view text) { Write(MessageKind::Warning, text); }
    void Error(std::string_view text) { Write(MessageKind::Error, text); }
};

// Writes text whose lines that start with "ERROR:" are error lines, the rest messages: the
// generator's failure texts ("\n\nERROR:  ...\n\n") go out in one piece per kind.
void WriteMarkedText(MessageSink& out, std::string_view text);

// Builds one piece of text with << and hands it to the sink at the end of the statement:
//     Say(out) << "Tileset created with " << count << " tiletypes\n";
class Say {
public:
    explicit Say(MessageSink& out, MessageKind kind = MessageKind::Message) : out(out), kind(kind) {}
    ~Say() { out.Write(kind, text.str()); }
    Say(const Say&) = delete;
    Say& operator=(const Say&) = delete;

    template <typename T>
    Say& operator<<(const T& value) {
        text << value;
        return *this;
    }

private:
    MessageSink& out;
    MessageKind kind;
    std::ostringstream text;
};

// Keeps everything written to it, in order, with its kind: for a caller that shows the text
// later or not at all (Python, a generation kept back unless it fails, the tests).
class CollectingSink : public MessageSink {
public:
    void Write(MessageKind kind, std::string_view text) override;

    // All the text, in order, of every kind.
    const std::string& Text() const { return text; }
    // The error pieces, each one line without its line end.
    const std::vector<std::string>& Errors() const { return errors; }
    // Hands everything kept to another sink, kinds and order included, and forgets it.
    void ForwardTo(MessageSink& other);
    void Clear();

private:
    std::string text;
    std::vector<std::string> errors;
    std::vector<std::pair<MessageKind, std::string>> pieces;
};

// Passes everything on to another sink and keeps the last error line, for a caller that names
// the failure of a step by the line its own code wrote.
class ErrorNotingSink : public MessageSink {
public:
    explicit ErrorNotingSink(MessageSink& next) : next(next) {}
    void Write(MessageKind kind, std::string_view text) override;
    // The last error piece, without its line end; empty when there was none.
    const std::string& LastError() const { return lastError; }

private:
    MessageSink& next;
    std::string lastError;
};

// Drops everything.
class NullSink : public MessageSink {
public:
    void Write(MessageKind, std::string_view) override {}
};

}  // namespace vantrel::model

#endif
