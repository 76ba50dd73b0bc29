#ifndef VANTREL_CLI_OPTIONREADER_H
#define VANTREL_CLI_OPTIONREADER_H

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::cli {

// Reads the arguments of one vantrel-cli command after its name, one at a time: positional
// arguments, --help (or -h), and options that take a value, given inline (--name=VALUE) or as
// the next argument (--name VALUE; a one-letter option such as -o only so). A value in the next
// argument may not start with "--": in "--tileset --seed" the user forgot the file name, and
// taking "--seed" as one would write a file of that name; a value that really starts with "--"
// is given inline, --tileset=--seed (or with the long form of a one-letter option).
//
//     OptionReader reader(args, 1);
//     for (;;) switch (reader.Next({"--quadrant", "--tileset"})) { ... }
class OptionReader {
public:
    enum Kind {
        End,         // no arguments left
        Positional,  // Value() is the argument
        Option,      // Name() is the option ("--tileset"), Value() its value
        Help,        // --help or -h
        Invalid      // Error() is the usage error, without "vantrel-cli: "
    };

    // Reads args from index first on.
    OptionReader(std::vector<std::string> args, std::size_t first);

    // Reads the next argument. options: the options the command takes, with their dashes ("--name"
    // or "-o"); any other argument starting with "-" (except a lone "-") is an unknown option.
    Kind Next(const std::vector<std::string>& options);

    const std::string& Name() const { return name; }
    const std::string& Value() const { return value; }
    const std::string& Error() const { return error; }
    // True when the option just read (an Option) was read before: a command whose options each
    // hold one value refuses it rather than let the last one win unseen.
    bool Repeated() const { return repeated; }

private:
    Kind Fail(const std::string& message);

    std::vector<std::string> args;
    std::size_t next;
    std::string name;
    std::string value;
    std::string error;
    std::vector<std::string> seen;  // the options read so far
    bool repeated = false;
};

// Reads value as a whole decimal number, with an optional sign, from min to max; false when it
// is not one (empty, other characters, out of range).
bool ParseWholeNumber(const std::string& value, long long min, long long max, long long& number);

// Reads a --quadrant value, "1" to "4" as the editor shows the quadrants, into 0..3; false for
// anything else. Every command reads its quadrant so.
bool ParseQuadrant(const std::string& value, int& quadrant);

// The usage error of a --quadrant value ParseQuadrant refuses, without "vantrel-cli: ".
std::string QuadrantError(const std::string& value);

}  // namespace vantrel::cli

#endif
