// vantrel-cli simulate: option parsing. Everything the command does is RunSimulation's.

#include "cli/SimulateOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "cli/OptionReader.h"
#include "commands/KineticCommand.h"
#include "commands/ShapeInput.h"
#include "commands/SimulateCommand.h"
#include "commands/TilesetInput.h"
#include "model/Limits.h"
#include "tiles/Strength.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::commands;
using vantrel::tiles::ParseStrength;
using vantrel::tiles::Strength;

namespace vantrel::cli {

// Printed on std::cout for --help and on std::cerr after the message of a usage error. The ranges
// and defaults here are plain text, while the parser takes its bounds from the limit tables, so a
// changed limit or default has to be changed in this text too.
const char* const kSimulateUsage =
    "Usage: vantrel-cli simulate SHAPE.pts [--quadrant N] [--stages S] [OPTIONS]\n"
    "       vantrel-cli simulate TILESET.tds [--seed SEED.tdp] [OPTIONS]\n"
    "       vantrel-cli simulate TILESET.tds [--seed SEED.tdp] --shape SHAPE.pts [--quadrant N]\n"
    "                            [--stages S] [OPTIONS]\n"
    "       vantrel-cli simulate SHAPE.pts|TILESET.tds --model ktam --gmc G --gse G [--max-events E]\n"
    "                            [--max-time S] [--fission] [OPTIONS]\n"
    "\n"
    "Grows a tileset in the built-in simulator of the abstract Tile Assembly Model and reports\n"
    "what it found: competitions, the local determinism test, mismatched glues, stuck sites and,\n"
    "from a shape, whether the assembly is the fibered fractal of the drawing. A tileset file (a\n"
    ".tds file with its seed file, an xgrow .tiles or an stxg .yaml file, told by extension or\n"
    "content) is read as a tileset; anything else as a shape, whose tileset is generated in\n"
    "memory and grown from the tile SEED at (7, 7). Positions are those of the seed file (xgrow's\n"
    "seed=ROW,COL,TILE is at x = COL, y = size - 1 - ROW); a file's own T is the temperature\n"
    "unless --temperature is given. With --shape, a tileset's assembly is checked against the\n"
    "fibered fractal of that shape, placed at the tileset's first seed tile as a generated\n"
    "tileset places it at its tile SEED.\n"
    "\n"
    "Options:\n"
    "  --quadrant N         a shape's quadrant, 1 to 4; by default chosen from the points\n"
    "  --stages S           grow and check a shape's stage S (1 is the drawing itself) inside\n"
    "                       the box that holds it; by default the largest stage whose box holds\n"
    "                       at most the tile limit of positions\n"
    "  --seed FILE          the seed file of a tileset (default: TILESET.tds with .tdp; an xgrow\n"
    "                       or stxg file's own seed)\n"
    "  --shape FILE         check a tileset's assembly against this shape's fractal; --quadrant\n"
    "                       and --stages then apply as for a shape\n"
    "  --temperature T      the temperature, at least 1 (default 2)\n"
    "  --order fifo|random  fill attachable positions in the order they became attachable (fifo,\n"
    "                       the default) or uniformly at random; where several tile types can\n"
    "                       attach, fifo places the first in file order, random draws one of\n"
    "                       them uniformly\n"
    "  --random-seed K      the seed of the random order, 0 to 2^64 - 1 (default 0); the same K\n"
    "                       gives the same assembly\n"
    "  --max-tiles N        stop after N tiles, seed tiles included (default 1000000; from a\n"
    "                       shape with --stages, enough for the stage's box)\n"
    "  --box R              grow only within R positions of the first seed tile on each axis\n"
    "  --compare-orders K   also grow K random orders (random seeds S+1 to S+K, S the\n"
    "                       --random-seed) and compare them tile for tile with the main run\n"
    "  --compare FILE       also grow the tileset FILE (any of the formats above, or a shape's\n"
    "                       tileset) within the same bounds and compare the two assemblies tile\n"
    "                       for tile: the same tile names or, where names differ, the same four\n"
    "                       glues and strengths\n"
    "  --compare-seed FILE  the seed file of --compare's tileset (default: as for --seed)\n"
    "  --events FILE        write every finding, one a line\n"
    "  --json FILE          write the report as JSON\n"
    "  --positions FILE     write \"x y name\" for every tile\n"
    "  --picture FILE       write a PNG picture of the assembly, north up, one pixel a position\n"
    "                       (blocks of 2, 4, 8... positions a pixel beyond 8192 pixels a side)\n"
    "                       and, when the fractal check fails, the stage box with the positions\n"
    "                       that differ marked: missing tiles green, extra tiles purple\n"
    "  --picture-size W     draw the picture at most W pixels a side, at the largest of those\n"
    "                       scales that fits\n"
    "  --threads N          threads for the checks made once growth has finished, 1 to 256\n"
    "                       (default: the processor's cores); the findings are the same for any N\n"
    "  --model atam|ktam    the abstract model (atam, the default) or the kinetic model (ktam)\n"
    "  --gmc G              (ktam) the free energy of a tile's concentration, in kT, above 0\n"
    "  --gse G              (ktam) the free energy of one unit of bond strength, in kT, above 0\n"
    "  --max-events E       (ktam) stop after E events (default 100000000)\n"
    "  --max-time S         (ktam) stop at S seconds of simulated time\n"
    "  --fission            (ktam) let a detachment split the assembly: the pieces without a\n"
    "                       seed tile leave with it (by default such a detachment is refused)\n"
    "  --scaled-from FILE   with --block K: check that the assembly is that of the tileset FILE\n"
    "                       (with its own seed file) scaled by K, block for block, as its\n"
    "                       proofreading transform (vantrel-cli proofread) builds it; --box and\n"
    "                       --max-tiles then bound the original's growth, and this run grows\n"
    "                       within the blocks of the original's box\n"
    "  --block K            the side of the blocks, 2 to 16\n"
    "  --scale K            with --shape: check against the fractal scaled by K, each position a\n"
    "                       K x K block, its seed at K times the fractal's (a proofread tileset's)\n"
    "  --help               show this help\n"
    "\n"
    "Positions stuck at a strength-T glue (a glue as strong as the temperature faces an empty\n"
    "position where no tile type can attach) are listed first: in a tileset meant to grow they\n"
    "usually mean a missing or mis-glued tile type. They do not change the exit status by themselves.\n"
    "A progress line goes to standard error once a second when a run lasts longer than that.\n"
    "The files of --events, --json, --positions and --picture are written beside their names and\n"
    "put in place together when the run ends, so that an interrupted run leaves the old ones as\n"
    "they were; a pipe or device named for one of them (--positions /dev/stdout) is written as the\n"
    "run goes.\n"
    "Exit status: 0 when the run found no competition, no local determinism failure, no\n"
    "difference between orders or with --compare's tileset and (from a shape or with --shape)\n"
    "the assembly matches the fractal (ktam: no mismatch and no position holding another tile\n"
    "than the aTAM assembly); 1 when it found one, or the shape is not a legal fractal\n"
    "definition; 2 for a usage error or a file that could not be read or written.\n";

namespace {

// Returns 2, the status the usage text gives for a usage error, so that a caller can return the
// result directly and stop there.
int UsageError(const std::string& message) {
    std::cerr << "vantrel-cli: " << message << "\n\n" << kSimulateUsage;
    return 2;
}

// Reads one option's value into the request; gives the usage error ("" when the value is good).
using ReadOption = std::string (*)(const std::string& option, const std::string& value,
                                   SimulateRequest& request);

// Reads value as a whole number within the limit of id, or gives the limit's refusal.
std::string ReadLimited(LimitId id, const std::string& option, const std::string& value, long long& n) {
    // The bounds and the refusal both come from id, so no option repeats its range in this file.
    // Callers store n even after a refusal; that has no effect, since a non-empty error ends the
    // command before the request is used.
    return ParseWholeNumber(value, LimitOf(id).least, LimitOf(id).most, n) ? ""
                                                                           : LimitMessage(id, option, value);
}

// Reads value as a number within the real limit of id, or gives the limit's refusal.
std::string ReadReal(RealLimitId id, const std::string& option, const std::string& value, double& number) {
    // Writes straight into the request's field. As with ReadLimited, a non-empty return ends the
    // command, so what number holds after a refusal is not used by a run.
    return ParseRealWithin(value, id, number) ? "" : RealLimitMessage(id, option, value);
}

// The refusal of value for option when it is not one of expected.
std::string Invalid(const std::string& option, const std::string& value, const std::string& expected) {
    // For options whose accepted values have no limit id. --order lifo gives "invalid value 'lifo'
    // for --order: expected fifo or random".
    return "invalid value '" + value + "' for " + option + ": expected " + expected;
}

// A file name option's value: anything but "".
std::string ReadPath(const std::string& option, const std::string& value, std::string& path) {
    // An empty path in the request stands for an option that was not given: RunSimulateCommand
    // tests seedPath, shapePath, comparePath and scaledFrom with empty(). Taking "" as a value
    // would make a given option look absent.
    if (value.empty()) return "missing value for " + option;
    path = value;
    return "";
}

// One row of the option table. The name includes the dashes, since it is compared with the
// reader's Name() as a whole. read is a plain function pointer, so the lambdas in the table cannot
// capture anything: they work only on the request passed in.
struct SimulateOption {
    const char* name;
    ReadOption read;
};

// The options of simulate, each with the reading of its value.
const SimulateOption kSimulateOptions[] = {
    {"--quadrant",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         return ParseQuadrant(value, request.quadrant) ? "" : Invalid(option, value, "1, 2, 3 or 4");
     }},
    {"--stages",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         // ReadLimited fills a long long while the request takes an int, hence the local. Starting
         // at 0 gives the assignment below a defined value even if a failed parse leaves n
         // untouched.
         long long n = 0;
         std::string error = ReadLimited(LimitId::Stages, option, value, n);
         // Narrowing keeps the number as long as the limit's upper bound fits an int, which
         // matters when a bound in the limit table is raised. The same holds for the other options
         // that cast to int.
         request.stages = static_cast<int>(n);
         return error;
     }},
    {"--seed", [](const std::string& option, const std::string& value,
                  SimulateRequest& request) { return ReadPath(option, value, request.seedPath); }},
    {"--shape", [](const std::string& option, const std::string& value,
                   SimulateRequest& request) { return ReadPath(option, value, request.shapePath); }},
    {"--temperature",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         // A whole number, or a decimal held exactly ("1.5"), in the same range.
         long long n = 0;
         // The whole number is tried first. 2 succeeds and becomes Strength::Whole(2); 1.5 gives a
         // refusal, which is kept in error while the decimal reading below is tried.
         std::string error = ReadLimited(LimitId::Temperature, option, value, n);
         if (error.empty()) {
             request.options.temperature = Strength::Whole(n);
         } else {
             Strength exact;
             // ParseStrength gives an empty text on success, and its bounds are those of the whole
             // number reading turned into strengths. So 1.5 ends up in exact, while a word such as
             // hot fails both readings and the user sees the first refusal, the one from
             // ReadLimited.
             if (!ParseStrength(value, Strength::Whole(LimitOf(LimitId::Temperature).least),
                                Strength::Whole(LimitOf(LimitId::Temperature).most), exact)
                      .empty())
                 return error;
             request.options.temperature = exact;
         }
         // Reached only when one of the two readings succeeded. The flag tells an explicit
         // temperature from the default, even when both are 2; a tileset file's own T gives way
         // only to an explicit one.
         request.temperatureGiven = true;
         return std::string();
     }},
    {"--model",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         // Only records the choice. Whether the other options suit the model is checked after the
         // loop in RunSimulateCommand, so --gmc may stand before --model ktam on the command line.
         if (value != "atam" && value != "ktam") return Invalid(option, value, "atam or ktam");
         request.kineticModel = value == "ktam";
         return "";
     }},
    {"--gmc",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         // RunSimulateCommand tests this flag and not the number: ktam needs both --gmc and --gse,
         // and either of them without ktam is a usage error.
         request.gmcGiven = true;
         return ReadReal(RealLimitId::Gmc, option, value, request.kinetic.gmc);
     }},
    {"--gse",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         request.gseGiven = true;
         return ReadReal(RealLimitId::Gse, option, value, request.kinetic.gse);
     }},
    {"--max-events",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         // Shared with --max-time. One flag is enough, as RunSimulateCommand uses it just to
         // refuse the two options without ktam; with ktam neither is required.
         request.kineticLimitGiven = true;
         return ReadLimited(LimitId::MaxEvents, option, value, request.kinetic.maxEvents);
     }},
    {"--max-time",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         request.kineticLimitGiven = true;
         return ReadReal(RealLimitId::MaxTime, option, value, request.kinetic.maxTime);
     }},
    {"--order",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         // Set for --order fifo too, although that is the default, because the kinetic model
         // refuses the option itself and not a particular order.
         request.orderGiven = true;
         if (value != "fifo" && value != "random") return Invalid(option, value, "fifo or random");
         request.options.order = value == "fifo" ? GrowthOrder::Fifo : GrowthOrder::Random;
         return "";
     }},
    {"--random-seed",
     [](const std::string& option, const std::string& value, SimulateRequest& request) -> std::string {
         // strtoull reports overflow through errno and does not clear it on success, so an error
         // left by an earlier call would be taken for one of this number. 18446744073709551616,
         // one above the largest value, sets it to ERANGE.
         errno = 0;
         char* end = nullptr;
         const unsigned long long k = std::strtoull(value.c_str(), &end, 10);
         // The digit test is needed because strtoull takes leading blanks and a sign: -1 would be
         // read as 18446744073709551615 without an error. An empty value has no character to fail
         // that test, so it is checked on its own.
         if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || errno != 0 ||
             *end)
             return Invalid(option, value, "a whole number from 0 to 18446744073709551615");
         // Does not set orderGiven, since ktam uses the number as well: RunSimulateCommand copies
         // it to kinetic.randomSeed.
         request.options.randomSeed = k;
         return "";
     }},
    {"--max-tiles",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         // Read straight into options.maxTiles, from which a kinetic run gets its copy.
         // maxTilesGiven keeps an explicit limit apart from the default, even where the two
         // numbers are equal.
         std::string error = ReadLimited(LimitId::MaxTiles, option, value, request.options.maxTiles);
         request.maxTilesGiven = true;
         return error;
     }},
    {"--box",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         return ReadLimited(LimitId::Box, option, value, request.boxRadius);
     }},
    {"--compare-orders",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         long long n = 0;
         std::string error = ReadLimited(LimitId::CompareOrders, option, value, n);
         request.compareOrders = static_cast<int>(n);
         // Counts as an order option, so that --model ktam refuses --compare-orders by the same
         // test as --order.
         request.orderGiven = true;
         return error;
     }},
    {"--compare", [](const std::string& option, const std::string& value,
                     SimulateRequest& request) { return ReadPath(option, value, request.comparePath); }},
    {"--compare-seed",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         return ReadPath(option, value, request.compareSeedPath);
     }},
    {"--events", [](const std::string& option, const std::string& value,
                    SimulateRequest& request) { return ReadPath(option, value, request.eventsPath); }},
    {"--json", [](const std::string& option, const std::string& value,
                  SimulateRequest& request) { return ReadPath(option, value, request.jsonPath); }},
    {"--positions", [](const std::string& option, const std::string& value,
                       SimulateRequest& request) { return ReadPath(option, value, request.positionsPath); }},
    {"--picture", [](const std::string& option, const std::string& value,
                     SimulateRequest& request) { return ReadPath(option, value, request.picturePath); }},
    {"--picture-size",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         long long n = 0;
         std::string error = ReadLimited(LimitId::PictureSize, option, value, n);
         request.pictureSize = static_cast<int>(n);
         return error;
     }},
    {"--threads",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         long long n = 0;
         std::string error = ReadLimited(LimitId::Threads, option, value, n);
         request.options.threads = static_cast<int>(n);
         return error;
     }},
    {"--scaled-from", [](const std::string& option, const std::string& value,
                         SimulateRequest& request) { return ReadPath(option, value, request.scaledFrom); }},
    {"--block",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         long long n = 0;
         std::string error = ReadLimited(LimitId::Block, option, value, n);
         // A block of 0 means that the option was not given, and RunSimulateCommand relies on this
         // when it pairs --block with --scaled-from. The limit's least value therefore has to stay
         // above 0.
         request.block = static_cast<int>(n);
         return error;
     }},
    {"--scale",
     [](const std::string& option, const std::string& value, SimulateRequest& request) {
         long long n = 0;
         // Takes the limit of --block, so a change to that limit changes the range of --scale too.
         std::string error = ReadLimited(LimitId::Block, option, value, n);
         request.scale = static_cast<int>(n);
         return error;
     }},
};

}  // namespace

// Works in stages: take out --fission, read the other arguments into one request, check which
// options go together, compare the output paths with the files read, then run the chosen model.
// The checks on combinations wait until all arguments are read, so options may come in any order,
// and no simulation starts before they pass.
int RunSimulateCommand(const std::vector<std::string>& given, MessageSink& out) {
    SimulateRequest request;
    bool haveInput = false;
    // --fission is the command's one option without a value.
    std::vector<std::string> args;
    bool fission = false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Index 0 is the command's own name and is kept whatever it says. Taking --fission out
        // here leaves kSimulateOptions with options that all have a value, as ReadOption expects;
        // the flag is applied once the model is known.
        if (i >= 1 && given[i] == "--fission")
            fission = true;
        else
            args.push_back(given[i]);
    }
    // Built from the table on the first call, so that the names given to the reader and the
    // options with a reading are one list: a new row in kSimulateOptions is enough to add an
    // option with a value.
    static const std::vector<std::string> known = [] {
        std::vector<std::string> names;
        for (const SimulateOption& option : kSimulateOptions) names.emplace_back(option.name);
        return names;
    }();
    // Stored before the options are read, so that --threads replaces it.
    request.options.threads = DefaultThreads();
    OptionReader reader(args, 1);
    // Every way out of this loop other than End returns from the command, with 0 for help and 2
    // for a refusal. After it the request holds only values that passed their reading.
    for (OptionReader::Kind kind; (kind = reader.Next(known)) != OptionReader::End;) {
        if (kind == OptionReader::Help) {
            // Requested help goes to std::cout with status 0, unlike the same text in UsageError.
            // This comes before the test for a missing input, so --help needs no file beside it.
            std::cout << kSimulateUsage;
            return 0;
        }
        if (kind == OptionReader::Invalid) return UsageError(reader.Error());
        if (kind == OptionReader::Positional) {
            // Only one input is taken. A second plain argument is refused, as it would otherwise
            // replace the first.
            if (haveInput) return UsageError("unexpected argument '" + reader.Value() + "'");
            request.input = reader.Value();
            haveInput = true;
            continue;
        }
        // The readings overwrite their field, so without this test the last of two values would
        // win unnoticed.
        if (reader.Repeated()) return UsageError(reader.Name() + " is given more than once");
        for (const SimulateOption& option : kSimulateOptions) {
            // The names in the table are all different, so at most one row reads the argument and
            // going on through the rest changes nothing.
            if (reader.Name() != option.name) continue;
            const std::string error = option.read(reader.Name(), reader.Value(), request);
            if (!error.empty()) return UsageError(error);
        }
    }
    if (!haveInput) return UsageError("missing shape or tileset file");
    if (request.kineticModel) {
        if (!request.gmcGiven || !request.gseGiven) return UsageError("--model ktam needs --gmc and --gse");
        // orderGiven stands for both --order and --compare-orders; --compare shows by its path.
        if (request.orderGiven || !request.comparePath.empty())
            return UsageError("--order, --compare-orders and --compare apply to the aTAM model");
        // The kinetic settings have their own fields for the random seed and the tile limit, so
        // these options, shared by both models, are copied over here, after the loop has read
        // them. Without --max-tiles the copy carries the default held in options.
        request.kinetic.fission = fission;
        request.kinetic.randomSeed = request.options.randomSeed;
        request.kinetic.maxTiles = request.options.maxTiles;
    } else if (fission || request.gmcGiven || request.gseGiven || request.kineticLimitGiven) {
        // --random-seed and --max-tiles are not part of this test, as both models take them.
        return UsageError("--gmc, --gse, --max-events, --max-time and --fission apply to --model ktam");
    }
    // True when exactly one of the two was given. With neither, both sides are true and there is
    // no error; with --block 4 alone the left side is true and the right side false, which is
    // refused.
    if (request.scaledFrom.empty() != (request.block == 0))
        return UsageError("--scaled-from and --block go together");
    // Only a shape from --shape counts here. A shape given as the input itself does not make
    // --scale acceptable.
    if (request.scale > 0 && request.shapePath.empty()) return UsageError("--scale applies with --shape");
    // No report, picture or list may be written over what the run reads, or over another one.
    std::string seedRead = request.seedPath;
    // A .tds tileset reads its companion seed file by default.
    if (seedRead.empty()) seedRead = DefaultSeedFile(request.input);
    // Each path the run may read is paired with a word that names its role, and the outputs follow
    // in the second list. Options not given go in as empty paths. The compared tileset's seed file
    // is derived like the main one, but only when --compare was given, as there is no name to
    // derive it from otherwise.
    const std::string conflict =
        OutputsConflict({{"input", request.input},
                         {"seed", seedRead},
                         {"shape", request.shapePath},
                         {"compared tileset", request.comparePath},
                         {"original tileset", request.scaledFrom},
                         {"compared seed", request.compareSeedPath.empty() && !request.comparePath.empty()
                                               ? DefaultSeedFile(request.comparePath)
                                               : request.compareSeedPath}},
                        {{"events", request.eventsPath},
                         {"json", request.jsonPath},
                         {"positions", request.positionsPath},
                         {"picture", request.picturePath}});
    // The same status as a usage error but without the usage text, since the options themselves
    // were well formed and only the files clash.
    if (!conflict.empty()) {
        std::cerr << "vantrel-cli: " << conflict << "\n";
        return 2;
    }
    // Kept on std::cerr so that progress lines do not mix with what a caller reads from std::cout.
    request.progress = [](const std::string& line) { std::cerr << line << "\n"; };

    // Each model has its own runner and report type, but both leave the exit status in the report,
    // which is returned unchanged.
    if (request.kineticModel) {
        KineticReport report;
        RunKineticSimulation(request, report, out);
        std::cout.flush();
        return report.exitStatus;
    }
    SimulationReport report;
    RunSimulation(request, report, out);
    std::cout.flush();
    return report.exitStatus;
}

}  // namespace vantrel::cli
