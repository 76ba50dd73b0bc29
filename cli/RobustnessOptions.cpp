// vantrel-cli robustness: the arguments of the command; the command itself is
// commands/RobustnessCommand.h.

#include "cli/RobustnessOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <thread>

#include "cli/OptionReader.h"
#include "commands/RobustnessCommand.h"
#include "commands/ShapeInput.h"
#include "commands/TilesetInput.h"

using namespace vantrel::model;
using namespace vantrel::commands;

namespace vantrel::cli {

// The ranges and defaults quoted here are plain text. Some of the checks in RunRobustnessCommand
// use named constants instead, so a changed constant also needs a change here and in the message
// of its option.
static const char* const kRobustnessUsage =
    "Usage: vantrel-cli robustness TILESET|SHAPE.pts [--seed SEED.tdp] [OPTIONS]\n"
    "\n"
    "Predicts how a tileset fares in the kinetic model from its abstract assembly, before any\n"
    "kinetic simulation: the cooperative positions (a tile bound through two inputs) and, for each,\n"
    "the wrong tile types that match exactly one input; the tile types and glues most exposed;\n"
    "the tile pairs bound at the temperature without the seed and their longest chain; the error\n"
    "rate per tile and per assembly at the given free energies (about m e^(Gse - Gmc) at a position\n"
    "with m wrong types, m e^(-Gse) at Gmc = 2 Gse), and the Gse that gives a chosen error rate.\n"
    "A shape's tileset is generated in memory and grown to the largest stage within the tile\n"
    "limit, as simulate grows it.\n"
    "\n"
    "Options:\n"
    "  --gse G          the free energy of a bond of strength 1, in kT\n"
    "  --gmc G          the free energy of a tile's concentration, in kT (with only one of the\n"
    "                   two, the other follows from Gmc = 2 Gse - epsilon)\n"
    "  --epsilon E      Gmc = 2 Gse - E, for the Gse of a chosen error rate (default 0.1)\n"
    "  --error-rate R   the error rate to find the Gse for: per tile, and the chance that the\n"
    "                   whole assembly holds an error (default 0.001)\n"
    "  --seed FILE      the seed file of a tileset (default: TILESET.tds with .tdp)\n"
    "  --quadrant N     a shape's quadrant, 1 to 4; by default chosen from the points\n"
    "  --box R          grow only within R positions of the first seed tile\n"
    "  --max-tiles N    the tile limit of the growth (default 1000000)\n"
    "  --json FILE      write the report as JSON\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 reported; 1 when the shape is not a legal fractal definition; 2 for a usage\n"
    "error or a file that could not be read or written.\n";

// Used directly for errors about the command line as a whole; errors about one value go through
// the invalid lambda, which ends here too.
static int RobustnessUsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kRobustnessUsage;
    return 2;
}

// A finite decimal number from min to max, the whole text.
static bool ParseNumber(const std::string& text, double min, double max, double& number) {
    // For empty text strtod converts nothing and leaves end at the start, which is also the end of
    // the text. Without this test an empty value would be read as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text such as 0.5x fails because end stops at the x. The isfinite test is needed for nan,
    // which strtod reads in full and which would slip past both range comparisons, since a
    // comparison with nan is false. It also refuses a number too large for a double, such as
    // 1e999.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < min || value > max)
        return false;
    number = value;
    return true;
}

// Reads the arguments into one request, works out which files would be read and written, and
// starts RunRobustness only if the JSON report would not collide with an input.
int RunRobustnessCommand(const std::vector<std::string>& args, MessageSink& out) {
    RobustnessRequest request;
    // An unknown processor count is reported as 0 and becomes 1 thread here; more than 256 is cut
    // to 256.
    request.threads = static_cast<int>(std::max(1u, std::min(256u, std::thread::hardware_concurrency())));
    bool haveInput = false;
    const std::vector<std::string> options = {"--gse",      "--gmc", "--epsilon",   "--error-rate", "--seed",
                                              "--quadrant", "--box", "--max-tiles", "--json"};
    OptionReader reader(args, 1);
    for (OptionReader::Kind kind; (kind = reader.Next(options)) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            std::cout << kRobustnessUsage;
            return 0;
        }
        if (kind == OptionReader::Invalid) return RobustnessUsageError(reader.Error());
        const std::string& value = reader.Value();
        const std::string& option = reader.Name();
        // Positional arguments leave the loop body here, so the code below deals with options only
        // and can rely on a name being set.
        if (kind == OptionReader::Positional) {
            if (haveInput) return RobustnessUsageError("unexpected argument '" + value + "'");
            request.input = value;
            haveInput = true;
            continue;
        }
        // Checked before the value is parsed, so --gse 8 --gse 9 is refused for the repetition and
        // neither number silently wins.
        if (reader.Repeated()) return RobustnessUsageError(option + " is given more than once");
        // Captures value and option by reference, so it names the option being read in this round.
        // It returns the exit status, which the branches pass straight on.
        auto invalid = [&](const std::string& expected) {
            return RobustnessUsageError("invalid value '" + value + "' for " + option + ": expected " +
                                        expected);
        };
        long long n = 0;
        // A reference, so that ParseNumber writes straight into the request. It leaves the setting
        // untouched when the text is refused.
        RobustnessSettings& s = request.settings;
        if (option == "--gse") {
            if (!ParseNumber(value, kLeastRobustnessEnergy, kMostRobustnessEnergy, s.gse))
                return invalid("a free energy from 0.001 to 1000");
            // The flag tells a given energy from the field's starting value. It matters because
            // one energy can follow from the other: by the formula in the usage, --gse 10 with
            // epsilon 0.1 gives a Gmc of 19.9.
            s.haveGse = true;
        } else if (option == "--gmc") {
            if (!ParseNumber(value, kLeastRobustnessEnergy, kMostRobustnessEnergy, s.gmc))
                return invalid("a free energy from 0.001 to 1000");
            s.haveGmc = true;
        } else if (option == "--epsilon") {
            if (!ParseNumber(value, 0, kMostEpsilon, s.epsilon)) return invalid("a number from 0 to 100");
        } else if (option == "--error-rate") {
            // ParseNumber includes its lower bound, so the second test keeps a rate of 0 out
            // whatever that bound is.
            if (!ParseNumber(value, kLeastErrorRate, kMostErrorRate, s.errorRate) || s.errorRate <= 0)
                return invalid("a rate above 0 and below 1");
        } else if (option == "--seed") {
            request.seedPath = value;
        } else if (option == "--quadrant") {
            if (!ParseQuadrant(value, request.quadrant)) return invalid("1, 2, 3 or 4");
        } else if (option == "--box") {
            if (!ParseWholeNumber(value, 0, 1LL << 29, n))
                return invalid("a whole number from 0 to 536870912");
            request.boxRadius = n;
        } else if (option == "--max-tiles") {
            if (!ParseWholeNumber(value, 1, std::numeric_limits<long long>::max(), n))
                return invalid("a whole number of at least 1");
            request.maxTiles = n;
            // Keeps a limit typed by the user apart from the default, even when both are the same
            // number.
            request.maxTilesGiven = true;
        } else {
            // The last name left is --json, since Next lets through only names in the options
            // list. A new option needs its own branch before this one.
            request.jsonPath = value;
        }
    }
    if (!haveInput) return RobustnessUsageError("missing tileset or shape file");
    // The default seed file is worked out only for the conflict check; request.seedPath itself
    // stays empty when --seed was not given. This way a report directed at a.tdp is compared with
    // the seed file of a.tds even though the user never named it.
    const std::string seedRead = request.seedPath.empty() ? DefaultSeedFile(request.input) : request.seedPath;
    const std::string conflict =
        OutputsConflict({{"input", request.input}, {"seed", seedRead}}, {{"json", request.jsonPath}});
    if (!conflict.empty()) {
        // A conflict concerns the files and not the syntax, so the usage is left out, but the
        // status is still 2.
        std::cerr << "vantrel-cli: " << conflict << "\n";
        return 2;
    }
    const CommandResult result = RunRobustness(request, out);
    std::cout.flush();
    return result.ExitStatus();
}

}  // namespace vantrel::cli
