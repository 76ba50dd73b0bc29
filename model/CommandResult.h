#ifndef VANTREL_MODEL_COMMANDRESULT_H
#define VANTREL_MODEL_COMMANDRESULT_H

#include <string>
#include <utility>

namespace vantrel::model {

// The outcome of a shared command, the same for every command and every front end: ok, or a
// failure with its kind and the one line that says why. The command line takes its exit status
// from it, Python its exception and the editor its box or pane line; nobody reads printed text
// to learn what happened.
struct CommandResult {
    enum class Kind {
        Ok,
        Invalid,   // the input is not what the command can use: not a legal fractal definition,
                   // a seed an export cannot hold (exit status 1)
        Failed,    // a usage, file or memory error (exit status 2)
        Cancelled  // stopped at the user's request; nothing written
    };
    Kind kind = Kind::Ok;
    std::string message;  // the failure's line without its line end; empty when ok
    // A short name of the failure to group results on ("not_connected", "too_many_tile_types",
    // ...): the cause when the command knows it, else "invalid", "failed" or "cancelled" by
    // kind; empty when ok.
    std::string code;

    bool Ok() const { return kind == Kind::Ok; }
    // 0 when ok, 1 for Invalid, 2 otherwise.
    int ExitStatus() const { return kind == Kind::Ok ? 0 : kind == Kind::Invalid ? 1 : 2; }

    static CommandResult Success() { return CommandResult(); }
    static CommandResult Failure(Kind kind, std::string message, std::string code = "") {
        CommandResult result;
        result.kind = kind;
        result.message = std::move(message);
        result.code = code.empty() ? KindCode(kind) : std::move(code);
        return result;
    }
    // The code of a failure of kind whose cause has no name of its own.
    static const char* KindCode(Kind kind) {
        return kind == Kind::Invalid     ? "invalid"
               : kind == Kind::Cancelled ? "cancelled"
               : kind == Kind::Ok        ? ""
                                         : "failed";
    }
};

}  // namespace vantrel::model

#endif
