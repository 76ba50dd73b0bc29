// The option reader of vantrel-cli's commands.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/OptionReader.h"

using namespace vantrel::cli;

namespace {

// Everything the reader makes of args (after the command name), one entry per call.
std::vector<std::string> ReadAll(const std::vector<std::string>& args) {
    // Reading starts at index 0 because these lists hold no command name.
    OptionReader reader(args, 0);
    std::vector<std::string> seen;
    for (;;) {
        switch (reader.Next({"--tileset", "--seed"})) {
            // End and Invalid return, since a break would only leave the switch and the loop would
            // go on. An error is therefore the last entry.
            case OptionReader::End: return seen;
            case OptionReader::Positional: seen.push_back("arg " + reader.Value()); break;
            case OptionReader::Option: seen.push_back(reader.Name() + " = " + reader.Value()); break;
            case OptionReader::Help: seen.push_back("help"); break;
            case OptionReader::Invalid: seen.push_back("error: " + reader.Error()); return seen;
        }
    }
}

}  // namespace

TEST(OptionReader, ValuesOptionsAndErrors) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> seen;
    };
    // A value given as the next argument may be "-" or "-x" but must not start with "--". After an
    // equals sign anything goes, even nothing, and only the first sign splits: "--seed==x" gives
    // "=x". A lone "-" is a plain argument, while "-x" on its own is an unknown option.
    const Case cases[] = {
        {{"a.pts", "--tileset", "t.tds", "--seed=s.tdp"},
         {"arg a.pts", "--tileset = t.tds", "--seed = s.tdp"}},
        {{"--tileset", "-", "--seed", "-x"}, {"--tileset = -", "--seed = -x"}},
        {{"--tileset=", "-"}, {"--tileset = ", "arg -"}},
        {{"--tileset=--seed", "--seed==x"}, {"--tileset = --seed", "--seed = =x"}},
        {{"--tileset", "--seed"},
         {"error: missing value for --tileset (a value that starts with '--' is given as --tileset=VALUE)"}},
        {{"--seed", "--"},
         {"error: missing value for --seed (a value that starts with '--' is given as --seed=VALUE)"}},
        {{"--tileset"}, {"error: missing value for --tileset"}},
        {{"-h", "--help"}, {"help", "help"}},
        {{"--quadrant", "2"}, {"error: unknown option '--quadrant'"}},
        {{"--"}, {"error: unknown option '--'"}},
        {{"-x"}, {"error: unknown option '-x'"}},
    };
    for (const Case& c : cases) {
        // Each row needs at least one argument, because args[0] is read without a check.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(ReadAll(c.args), c.seen);
    }
}

TEST(OptionReader, OneLetterOptionsTakeTheNextArgument) {
    OptionReader reader({"-o", "out.tiles", "-o=x", "-o", "--size"}, 0);
    const std::vector<std::string> options = {"-o", "--size"};
    ASSERT_EQ(reader.Next(options), OptionReader::Option);
    EXPECT_EQ(reader.Name(), "-o");
    EXPECT_EQ(reader.Value(), "out.tiles");
    // The equals form belongs to long options, so "-o=x" is looked up whole and not found. The
    // reader has still moved past it, and the next call goes on with the last "-o".
    ASSERT_EQ(reader.Next(options), OptionReader::Invalid);
    EXPECT_EQ(reader.Error(), "unknown option '-o=x'");
    ASSERT_EQ(reader.Next(options), OptionReader::Invalid);
    EXPECT_EQ(reader.Error(), "missing value for -o");  // a long option takes --name=VALUE
}
