// The robustness command: load, grow in the abstract model, analyse, predict, report.

#include "commands/RobustnessCommand.h"

#include <cmath>
#include <iomanip>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

#include "commands/ShapeInput.h"
#include "commands/SimulateCommand.h"
#include "commands/SimulationFiles.h"
#include "commands/TilesetInput.h"
#include "model/PointSet.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

const int kTop = 5;  // how many exposed tile types, glues and strong pairs the report lists
// Indexed by the side numbers 0 to 3 that the analysis gives in a pair's side and in chainSide, so
// the order of these names must follow that numbering.
const char* const kDirection[4] = {"north", "east", "south", "west"};

// Takes the line without a line end: the sink gets one added, while the returned result keeps the
// bare text.
CommandResult Fail(MessageSink& out, CommandResult::Kind kind, const std::string& line) {
    out.Error(line + "\n");
    return CommandResult::Failure(kind, line);
}

// Three significant digits, not three decimals: 0.00012345 becomes "0.000123" and 1234.5 becomes
// "1.23e+03".
std::string Number(double value) {
    std::ostringstream text;
    text << std::setprecision(3) << value;
    return text.str();
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

}  // namespace

RobustnessReport PredictRobustness(const Simulator& grown, const RobustnessSettings& settings) {
    RobustnessReport report;
    report.analysis = AnalyseRobustness(grown, kTop);
    report.settings = settings;
    // A reference into the report's own copy, so an energy derived below reaches RobustnessText
    // and RobustnessJson while the caller's settings stay as given.
    RobustnessSettings& s = report.settings;
    // The have flags record what was given and are not changed here, so one derivation can't
    // trigger the other. With epsilon 0.1, Gse = 10 gives Gmc = 19.9, and Gmc = 19.9 gives Gse =
    // 10. When both are given, both stand.
    if (s.haveGse && !s.haveGmc) s.gmc = 2 * s.gse - s.epsilon;
    if (s.haveGmc && !s.haveGse) s.gse = (s.gmc + s.epsilon) / 2;
    report.predicted = s.haveGse || s.haveGmc;
    const RobustnessAnalysis& a = report.analysis;
    if (report.predicted) {
        // The histogram maps a count m of wrong tile types to the number of positions with that m,
        // so 300 positions with m = 2 add 300 times the expected errors of one such position.
        for (const auto& [m, positions] : a.wrongHistogram)
            report.errorsPerAssembly +=
                static_cast<double>(positions) * PredictedPositionError(m, s.gmc, s.gse);
        report.errorsPerTile = a.tiles > 0 ? report.errorsPerAssembly / static_cast<double>(a.tiles) : 0;
        // The Poisson chance of no error when errorsPerAssembly are expected: 0.5 expected errors
        // give about 0.61.
        report.errorFree = std::exp(-report.errorsPerAssembly);
    }
    // Both targets are worked out even when no free energy was given, since they rest on the wrong
    // matches, the tile count, the error rate and epsilon.
    report.gseForRate = GseForErrorRate(a.wrongMatches, a.tiles, s.errorRate, s.epsilon);
    // Here the rate is the chance of at least one error, so it is first turned into the expected
    // number L with e^-L = 1 - errorRate: a rate of 0.001 gives L of about 0.0010005. Passing 1 as
    // the tile count makes L the allowance of the whole assembly. log1p keeps tiny rates that 1 -
    // errorRate would round away; a rate of 1 or more has no finite logarithm and gives 0.
    report.gseForAssembly =
        s.errorRate < 1 ? GseForErrorRate(a.wrongMatches, 1, -std::log1p(-s.errorRate), s.epsilon) : 0;
    // The order matters: a terminal run is reported as such before the tile limit is asked about,
    // and the box is the answer left when neither holds.
    if (grown.IsTerminal())
        report.howGrown = "grown to its end";
    else if (grown.ReachedTileLimit())
        report.howGrown = "cut off by the tile limit of " + GroupThousands(grown.Options().maxTiles);
    else
        report.howGrown = "grown to the end of its box";
    return report;
}

std::string RobustnessText(const RobustnessReport& report, const TileTypes& types) {
    const RobustnessAnalysis& a = report.analysis;
    const RobustnessSettings& s = report.settings;
    std::ostringstream text;
    // The index is not checked, so a negative one, which stands for no tile, must be ruled out
    // first, as the test of mostWrongTile below does.
    auto name = [&](int t) { return Quoted(types.names[static_cast<std::size_t>(t)]); };
    text << "Abstract assembly: " << GroupThousands(a.tiles) << " tiles (" << GroupThousands(a.seedTiles)
         << (a.seedTiles == 1 ? " seed tile), " : " seed tiles), ") << report.howGrown << "\n";
    text << "Cooperative positions (two inputs): " << GroupThousands(a.cooperative)
         << "; positions grown from one input: " << GroupThousands(a.singleInput) << "\n";
    text << "Wrong tile types matching exactly one input of a cooperative position: "
         << GroupThousands(a.wrongMatches) << " in all";
    if (a.cooperative > 0)
        text << ", " << Number(static_cast<double>(a.wrongMatches) / static_cast<double>(a.cooperative))
             << " a position on average";
    if (a.mostWrongTile >= 0)
        text << ", at most " << a.mostWrong << " (at (" << a.mostWrongX << ", " << a.mostWrongY << "), "
             << name(a.mostWrongTile) << ")";
    text << "\n";
    if (!a.exposedTypes.empty()) {
        text << "Most exposed tile types (wrong types summed over their positions):";
        for (const RankedCount& r : a.exposedTypes)
            text << " " << name(r.id) << " " << GroupThousands(r.count) << ";";
        // Each entry ends with ";", so the put position steps back by one and the line end
        // overwrites the last of them: "'A' 5; 'B' 3;" becomes "'A' 5; 'B' 3". The list must hold
        // an entry, or the heading's colon would be overwritten instead.
        text.seekp(-1, std::ios_base::cur);
        text << "\n";
    }
    if (!a.exposedGlues.empty()) {
        text << "Most exposed glues (wrong attachments they would hold):";
        for (const RankedCount& r : a.exposedGlues)
            text << " " << Quoted(types.glueLabels[static_cast<std::size_t>(r.id)]) << " "
                 << GroupThousands(r.count) << ";";
        text.seekp(-1, std::ios_base::cur);
        text << "\n";
    }
    text << "Tile pairs bound at the temperature without the seed: " << GroupThousands(a.strongPairs);
    if (!a.firstPairs.empty()) {
        text << " (first:";
        for (const StrongPair& p : a.firstPairs)
            text << " " << name(p.b) << " " << kDirection[p.side] << " of " << name(p.a) << " by "
                 << Quoted(types.glueLabels[static_cast<std::size_t>(p.glue)]) << " (" << p.strength << ");";
        // The same step back, but here the closing bracket of the list replaces the last ";".
        text.seekp(-1, std::ios_base::cur);
        text << ")";
    }
    text << "\n";
    if (!a.longestChain.empty()) {
        // Both choices must test the same flag to form one sentence: "Longest chain of such bonds:
        // 3 tile types growing east:" or "A chain of such bonds repeats, growing east without
        // end:".
        text << (a.unboundedChain ? "A chain of such bonds repeats, growing "
                                  : "Longest chain of such bonds: ")
             << (a.unboundedChain ? std::string(kDirection[a.chainSide]) + " without end:"
                                  : std::to_string(a.longestChain.size()) + " tile types growing " +
                                        kDirection[a.chainSide] + ":");
        for (std::size_t i = 0; i < a.longestChain.size(); ++i)
            text << (i == 0 ? " " : " -> ") << name(a.longestChain[i]);
        text << "\n";
    }
    if (report.predicted) {
        // The factor printed after "m x" is the error for one wrong type: Gmc = 19.9 and Gse = 10
        // give e^-9.9, shown as 5.02e-05.
        text << "Predicted at Gmc = " << Number(s.gmc) << ", Gse = " << Number(s.gse)
             << ": an error at a cooperative position with m wrong types about m e^(Gse - Gmc) = m x "
             << Number(std::exp(s.gse - s.gmc)) << "; " << Number(report.errorsPerTile)
             << " errors per tile, " << Number(report.errorsPerAssembly)
             << " per assembly (error-free with probability " << Number(report.errorFree) << ")\n";
        // A derived pair lies epsilon below this bound, so the note is met with epsilon 0 or with
        // two energies given separately.
        if (s.gmc >= 2 * s.gse)
            text
                << "At these free energies the assembly does not grow: Gmc >= 2 Gse makes attachments by two "
                   "bonds unfavourable\n";
    }
    if (a.wrongMatches > 0) {
        text << "Gse for " << Number(s.errorRate) << " errors per tile, with Gmc = 2 Gse - "
             << Number(s.epsilon) << ": " << Number(report.gseForRate)
             << "; for the whole assembly to be error-free with probability " << Number(1 - s.errorRate)
             << ": " << Number(report.gseForAssembly) << "\n";
    } else {
        text << "No cooperative position is exposed: any Gse keeps the assembly free of such errors\n";
    }
    return text.str();
}

std::string RobustnessJson(const RobustnessReport& report, const TileTypes& types) {
    const RobustnessAnalysis& a = report.analysis;
    const RobustnessSettings& s = report.settings;
    // The ordered type writes keys in the order they are first assigned, so moving a statement
    // below moves its key in the document.
    nlohmann::ordered_json doc;
    // The glues flag picks both the key and the name table, so it must match the kind of ids in
    // the list. Starting from an explicit array makes an empty list [] rather than null.
    auto ranked = [&](const std::vector<RankedCount>& list, bool glues) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const RankedCount& r : list)
            out.push_back({{glues ? "glue" : "tile", glues ? types.glueLabels[static_cast<std::size_t>(r.id)]
                                                           : types.names[static_cast<std::size_t>(r.id)]},
                           {"count", r.count}});
        return out;
    };
    doc["tiles"] = a.tiles;
    doc["seed_tiles"] = a.seedTiles;
    doc["grown"] = report.howGrown;
    doc["cooperative_positions"] = a.cooperative;
    doc["single_input_positions"] = a.singleInput;
    doc["wrong_matches"] = a.wrongMatches;
    // An explicit object keeps an empty histogram as {} rather than null; m is turned into text
    // because JSON keys are strings.
    nlohmann::ordered_json histogram = nlohmann::ordered_json::object();
    for (const auto& [m, positions] : a.wrongHistogram) histogram[std::to_string(m)] = positions;
    doc["wrong_histogram"] = histogram;
    // Both branches are wrapped in the JSON type because the two sides of ?: need a common type.
    doc["most_wrong"] =
        a.mostWrongTile < 0
            ? nlohmann::ordered_json(nullptr)
            : nlohmann::ordered_json({{"m", a.mostWrong},
                                      {"x", a.mostWrongX},
                                      {"y", a.mostWrongY},
                                      {"tile", types.names[static_cast<std::size_t>(a.mostWrongTile)]}});
    doc["exposed_tiles"] = ranked(a.exposedTypes, false);
    doc["exposed_glues"] = ranked(a.exposedGlues, true);
    doc["strong_pairs"] = a.strongPairs;
    nlohmann::ordered_json chain = nlohmann::ordered_json::array();
    for (int t : a.longestChain) chain.push_back(types.names[static_cast<std::size_t>(t)]);
    doc["chain"] = {
        {"tiles", chain}, {"direction", kDirection[a.chainSide]}, {"unbounded", a.unboundedChain}};
    // The key is present either way; null tells a reader that no free energy was given.
    if (report.predicted)
        doc["prediction"] = {{"gmc", s.gmc},
                             {"gse", s.gse},
                             {"errors_per_tile", report.errorsPerTile},
                             {"errors_per_assembly", report.errorsPerAssembly},
                             {"error_free", report.errorFree}};
    else
        doc["prediction"] = nullptr;
    doc["target"] = {{"error_rate", s.errorRate},
                     {"epsilon", s.epsilon},
                     {"gse_per_tile", report.gseForRate},
                     {"gse_per_assembly", report.gseForAssembly}};
    // A name that is not valid UTF-8 would make the default strict handler throw; replace writes a
    // substitute character for the bad bytes instead.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

CommandResult RunRobustness(const RobustnessRequest& request, MessageSink& messages, std::string* json) {
    ErrorNotingSink out(messages);
    try {
        SimulationInput input;
        // Needed as an argument of LoadShapeInput; nothing here reads it afterwards.
        SimulationReport loadReport;
        if (IsTilesetFileName(request.input)) {
            LoadedTileset loaded;
            if (!LoadTilesetFiles(request.input, request.seedPath, loaded, out))
                return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
            input.tiles = std::move(loaded.tiles);
            input.temperature = loaded.temperature;
            for (const SeedTile& s : loaded.seeds) input.seeds.push_back({s.type, s.x, s.y});
        } else {
            PointSet points;
            int drawnIn = 0;
            if (!LoadShape(request.input, points, drawnIn, out))
                return Fail(out, CommandResult::Kind::Failed, ReadFailureMessage(request.input));
            const CommandResult loaded = LoadShapeInput(
                points, request.quadrant >= 0 ? request.quadrant : drawnIn, loadReport, input, out);
            // Returned unchanged, so a drawing the generator refuses keeps its Invalid kind and
            // its code.
            if (!loaded.Ok()) return loaded;
        }
        return RobustnessOfInput(input, request, out, json);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to come first to give
        // this line.
        return Fail(out, CommandResult::Kind::Failed, "Not enough memory for the robustness analysis");
    } catch (const std::exception& e) {
        return Fail(out, CommandResult::Kind::Failed,
                    std::string("The robustness analysis failed: ") + e.what());
    }
}

// Can be called without RunRobustness, so it has its own noting sink and turns exceptions into
// results itself.
CommandResult RobustnessOfInput(const SimulationInput& input, const RobustnessRequest& request,
                                MessageSink& messages, std::string* json) {
    ErrorNotingSink out(messages);
    try {
        // Must precede the use of seeds[0], the centre of the box and the origin of the fractal's
        // stage.
        if (input.seeds.empty())
            return Fail(out, CommandResult::Kind::Failed, "The tileset has no seed tile.");
        TileTypes types;
        if (!CompileTileTypes(input.tiles, types, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        SimulationOptions options;
        // An input that states no positive temperature is grown at 2.
        options.temperature = input.temperature > 0 ? input.temperature : 2;
        options.maxTiles = request.maxTiles;
        options.threads = request.threads;
        options.keepProblems = 1;
        const SeedPlacement& first = input.seeds[0];
        // A square around the first seed tile: radius 10 around (7, 7) spans -3 to 17 both ways. A
        // negative radius sets no box.
        if (request.boxRadius >= 0) {
            options.bounded = true;
            options.box = {first.x - request.boxRadius, first.y - request.boxRadius,
                           first.x + request.boxRadius, first.y + request.boxRadius};
        }
        // Runs after the box and tile limit are set because ChooseStageBounds reads both. The -1
        // asks for the largest stage that fits them; the call then narrows the box to that stage
        // and, unless the limit was given by the user, may raise maxTiles to the stage's area plus
        // one.
        if (input.ChecksFractal()) {
            int stage = 0;
            if (!ChooseStageBounds(input.shape, -1, request.maxTilesGiven, first.x, first.y, options, stage))
                return Fail(out, CommandResult::Kind::Failed, "No stage of the fractal fits the bounds.");
        }
        Simulator grown;
        // The analysis expects a finished run, so growth is repeated in batches until the
        // simulator says it has ended.
        if (!grown.Start(types, input.seeds, options, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        while (!grown.Finished()) grown.Run(1 << 18);
        const RobustnessReport report = PredictRobustness(grown, request.settings);
        out.Message(RobustnessText(report, types));
        // Built once, so the caller's string and the file hold the same text. The report and the
        // string are already delivered if writing the file then fails.
        const std::string document = RobustnessJson(report, types);
        if (json) *json = document;
        if (!request.jsonPath.empty() &&
            !WriteTextFile(
                request.jsonPath, "JSON file", [&](std::ostream& file) { file << document; }, out))
            return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
        return CommandResult::Success();
    } catch (const std::bad_alloc&) {
        return Fail(out, CommandResult::Kind::Failed, "Not enough memory for the robustness analysis");
    } catch (const std::exception& e) {
        return Fail(out, CommandResult::Kind::Failed,
                    std::string("The robustness analysis failed: ") + e.what());
    }
}

}  // namespace vantrel::commands
