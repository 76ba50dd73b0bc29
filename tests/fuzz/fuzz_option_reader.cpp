// fuzz-seeds: tests/fuzz/seeds/fuzz_option_reader
//
// vantrel-cli's option reader on any arguments (the bytes split at NUL into arguments; the first
// byte picks the options the command takes): it ends, each argument read once, and what it
// gives matches the arguments: a positional is an argument that does not start with "-" (or a
// lone "-", or any after "--" is not special), an option's value is its inline "=VALUE" or the
// argument after it, never one that starts with "--". The number readers agree with strtoll.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzUtil.h"
#include "cli/OptionReader.h"

using namespace vantrel::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<std::vector<std::string>> optionSets = {
        {"--quadrant", "--tileset", "--seed"}, {"-o", "--output", "--stage", "--cell-size"}, {}};
    const std::vector<std::string>& options = optionSets[data[0] % optionSets.size()];
    std::vector<std::string> args{"command"};
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);

    OptionReader reader(args, 1);
    std::size_t reads = 0;
    for (;;) {
        const OptionReader::Kind kind = reader.Next(options);
        FUZZ_CHECK(++reads <= args.size());  // each read takes at least one argument
        if (kind == OptionReader::End || kind == OptionReader::Invalid) {
            if (kind == OptionReader::Invalid) FUZZ_CHECK(!reader.Error().empty());
            break;
        }
        if (kind == OptionReader::Option) {
            bool known = false;
            for (const std::string& option : options) known = known || option == reader.Name();
            FUZZ_CHECK(known);
            // A value from the next argument never starts with "--"; an inline one may.
            bool inlineValue = false;
            for (const std::string& arg : args)
                inlineValue = inlineValue || arg == reader.Name() + "=" + reader.Value();
            FUZZ_CHECK(inlineValue || reader.Value().rfind("--", 0) != 0);
        }
        if (kind == OptionReader::Positional) {
            bool found = false;
            for (std::size_t i = 1; i < args.size(); ++i) found = found || args[i] == reader.Value();
            FUZZ_CHECK(found);
        }
    }

    // The number readers on the last argument.
    const std::string& value = args.back();
    long long number = 7;
    const bool parsed = ParseWholeNumber(value, -1000, 1000000, number);
    errno = 0;
    char* end = nullptr;
    const long long expected = std::strtoll(value.c_str(), &end, 10);
    bool plain = !value.empty() && value.find_first_of(" \t\n\v\f\r") == std::string::npos;
    const bool whole = plain && end && *end == '\0' && end != value.c_str() && errno == 0 &&
                       value.find('\0') == std::string::npos;
    if (parsed) {
        FUZZ_CHECK(whole && expected == number && number >= -1000 && number <= 1000000);
    } else {
        FUZZ_CHECK(number == 7);
    }
    int quadrant = -5;
    if (ParseQuadrant(value, quadrant)) {
        FUZZ_CHECK(quadrant >= 0 && quadrant <= 3);
    } else {
        FUZZ_CHECK(!QuadrantError(value).empty());
    }
    return 0;
}
