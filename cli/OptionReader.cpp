/*
 * Turns a command's argument list into a stream of classified items. Each Next call clears what
 * the last one left, moves the cursor past at most two arguments, and leaves a name, value or
 * error for the caller to read before it calls again. The caller loops until End. The free
 * functions then check the text of a value and write the result only on success.
 */
#include "cli/OptionReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vantrel::cli {

OptionReader::OptionReader(std::vector<std::string> args, std::size_t first)
    : args(std::move(args)), next(first) {}

OptionReader::Kind OptionReader::Fail(const std::string& message) {
    error = message;
    return Invalid;
}

OptionReader::Kind OptionReader::Next(const std::vector<std::string>& options) {
    name.clear();
    value.clear();
    error.clear();
    repeated = false;
    if (next >= args.size()) return End;
    const std::string arg = args[next++];
    if (arg == "--help" || arg == "-h") return Help;
    if (arg.size() < 2 || arg[0] != '-') {
        value = arg;
        return Positional;
    }
    // An option with its value in the same argument (--seed=FILE) or in the next one.
    const std::string::size_type equals = arg[1] == '-' ? arg.find('=') : std::string::npos;
    // With no equals sign substr takes the whole argument. The split is at the first one, so
    // --seed=a=b gives --seed and a=b, while -o=x stays whole as a name.
    name = arg.substr(0, equals);
    if (std::find(options.begin(), options.end(), name) == options.end())
        return Fail("unknown option '" + name + "'");
    repeated = std::find(seen.begin(), seen.end(), name) != seen.end();
    if (!repeated) seen.push_back(name);
    if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
        return Option;
    }
    if (next >= args.size()) return Fail("missing value for " + name);
    if (args[next].compare(0, 2, "--") == 0) {
        if (name[1] != '-') return Fail("missing value for " + name);
        return Fail("missing value for " + name + " (a value that starts with '--' is given as " + name +
                    "=VALUE)");
    }
    value = args[next++];
    return Option;
}

bool ParseWholeNumber(const std::string& value, long long min, long long max, long long& number) {
    // strtoll alone would skip leading spaces, so they are refused here. Text such as "5-3" or "+"
    // passes this test, but leaves end short of the terminator below.
    if (value.empty() || value.find_first_not_of("-+0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < min || n > max) return false;
    number = n;
    return true;
}

bool ParseQuadrant(const std::string& value, int& quadrant) {
    if (value.size() != 1 || value[0] < '1' || value[0] > '4') return false;
    quadrant = value[0] - '1';
    return true;
}

std::string QuadrantError(const std::string& value) {
    return "invalid quadrant '" + value + "': expected 1, 2, 3 or 4";
}

}  // namespace vantrel::cli
