// The report of a simulation as text and as JSON, and the lines that describe its findings.

#include "commands/SimulationReport.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "model/Side.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using vantrel::pictures::GroupThousands;
using vantrel::tiles::Strength;

namespace vantrel::commands {

namespace {

std::string Position(long long x, long long y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A negative type stands for no tile and must not reach the names table as an index.
std::string TileName(const TileTypes& types, int type) {
    return type >= 0 ? Quoted(types.names[type]) : "none";
}

// The label and strength of a tile's side: "\"g\" (1)", or "no glue".
std::string SideGlue(const TileTypes& types, int type, int side) {
    // Unlike TileName, this indexes with type directly, so callers must pass a real tile type.
    const TileGlues& g = types.glues[type];
    if (g.glue[side] == kNoGlue) return "no glue";
    return Quoted(types.glueLabels[g.glue[side]]) + " (" + g.strength[side].ToString() + ")";
}

// Names the sides in a bit mask, bit s standing for side s: mask 5 (binary 101) lists sides 0 and
// 2, joined by a comma. A mask without any of the four bits gives "none".
std::string SideList(int mask) {
    std::string text;
    for (int s = 0; s < 4; ++s)
        if (mask & (1 << s)) text += (text.empty() ? "" : ", ") + SideName(s);
    return text.empty() ? "none" : text;
}

nlohmann::ordered_json BoxJson(const SiteBox& box) {
    // An empty box becomes null, so a reader of the JSON does not take its corners for real
    // positions.
    if (box.IsEmpty()) return nullptr;
    return {{"min_x", box.minX}, {"min_y", box.minY}, {"max_x", box.maxX}, {"max_y", box.maxY}};
}

nlohmann::ordered_json StrengthCounts(const std::map<Strength, long long>& counts) {
    // Created as an object explicitly, so that an empty map is written as {} and not as null. The
    // entries keep the map's order, from the weakest strength to the strongest.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& entry : counts) object[entry.first.ToString()] = entry.second;
    return object;
}

// A strength as a JSON number: an integer when whole, else the nearest double (its decimal text
// is the strength's own, "1.96").
nlohmann::ordered_json StrengthJson(Strength strength) {
    if (strength.IsWhole()) return strength.WholeValue();
    return static_cast<double>(strength.Units()) / static_cast<double>(Strength::kUnitsPerWhole);
}

// The kinds whose finding is a strength (Problem::strength) rather than a count.
bool HasStrength(ProblemKind kind) {
    // Competition counts tile types and OrderDifference gives the number of a random order, both
    // in Problem::value; the other kinds are read from Problem::strength. A new kind counts as a
    // strength unless it is added here.
    return kind != ProblemKind::Competition && kind != ProblemKind::OrderDifference;
}

nlohmann::ordered_json ProblemJson(const ReportedProblem& reported) {
    const Problem& p = reported.problem;
    // The branches that may be null are wrapped in ordered_json because both results of a
    // conditional need one type. The meaning of side depends on the kind: for InputStrength it is
    // a mask of sides and goes through SideList, for the rest it is one side's index, with a
    // negative value written as null.
    return {
        {"kind", FindingKindOf(p.kind).key},
        {"x", p.x},
        {"y", p.y},
        {"tile", p.tile >= 0 ? nlohmann::ordered_json(reported.tileName) : nlohmann::ordered_json(nullptr)},
        {"other",
         p.other >= 0 ? nlohmann::ordered_json(reported.otherName) : nlohmann::ordered_json(nullptr)},
        {"side", p.kind == ProblemKind::InputStrength ? nlohmann::ordered_json(SideList(p.side))
                 : p.side >= 0                        ? nlohmann::ordered_json(SideName(p.side))
                                                      : nlohmann::ordered_json(nullptr)},
        {"value", HasStrength(p.kind) ? StrengthJson(p.strength) : nlohmann::ordered_json(p.value)},
        {"text", reported.text}};
}

}  // namespace

// Resolves type indices to names and text while the tile types are at hand, so ReportText and
// ReportJson can work from the report alone. Names stay unset for negative indices, and
// ProblemJson tests the same indices before it uses the names.
ReportedProblem ReportProblem(const Problem& problem, const TileTypes& types) {
    ReportedProblem reported;
    reported.problem = problem;
    reported.text = DescribeProblem(problem, types);
    if (problem.tile >= 0) reported.tileName = types.names[problem.tile];
    if (problem.other >= 0) reported.otherName = types.names[problem.other];
    return reported;
}

// The fractal check's line; stages counted from 1, the drawing (the check's levels from 0).
std::string FractalMessage(const FractalCheckResult& r) {
    std::ostringstream text;
    // On a pass only the stage and the number of levels are used; the position, place and counts
    // below describe a difference. A stored stage of 2 is printed as stage 3.
    if (r.passed) {
        text << "Assembly matches stage " << r.stage + 1 << " of the fractal (" << r.levels
             << " levels checked)";
        return text.str();
    }
    // The number of differing positions is the sum of missing and extra, and that sum also picks
    // the wording: 1 missing and 0 extra give "1 position differs", 3 and 2 give "5 positions
    // differ".
    text << "Assembly differs from stage " << r.stage + 1 << " of the fractal: the position "
         << Position(r.x, r.y) << ", " << FiberedPlaceText(r.place) << ", "
         << (r.firstMissing ? "is empty where the fractal has a tile"
                            : "holds a tile where the fractal has none")
         << " (" << GroupThousands(r.missing + r.extra)
         << (r.missing + r.extra == 1 ? " position differs: " : " positions differ: ")
         << GroupThousands(r.missing) << " missing, " << GroupThousands(r.extra) << " extra)";
    return text.str();
}

// Words the comparison from this run's point of view: tilesA and compareTile belong to this
// assembly ("here"), tilesB and compareOtherTile to the one it was compared with ("there"). The
// position, both tile names and tilesB are used only when the assemblies differ.
std::string ComparisonMessage(const SimulationReport& r) {
    const AssemblyComparison& c = r.comparison;
    std::string line = "Compared with " + r.compareFile +
                       (r.compareSeedFile.empty() ? "" : " (seed file " + r.compareSeedFile + ")") +
                       (r.compareShifted ? ", its first seed tile laid on this one's" : "") + ": ";
    // Added to both outcomes, because a run stopped by the tile limit leaves even an equal result
    // open beyond the tiles that were placed.
    const std::string cutOff =
        r.compareCutOff
            ? "; growth was cut off by the tile limit, so the assemblies may differ where one grew further"
            : "";
    if (c.same) return line + "the same assembly, " + GroupThousands(c.tilesA) + " tiles" + cutOff;
    auto tile = [](const std::string& name) {
        // An empty name means that the assembly has no tile at the differing position, so it is
        // worded without quotes.
        return name.empty() ? std::string("no tile") : "\"" + name + "\"";
    };
    return line + "the assemblies differ at " + GroupThousands(c.differences) +
           (c.differences == 1 ? " position" : " positions") + ", first at " + Position(c.x, c.y) + ": " +
           tile(r.compareTile) + " here, " + tile(r.compareOtherTile) + " there (" +
           GroupThousands(c.tilesA) + " tiles against " + GroupThousands(c.tilesB) + ")" + cutOff;
}

std::string FractalCoverage(const FractalCheckResult& r) {
    return "Checked " + GroupThousands(r.counts.positions) +
           " positions of the box: " + GroupThousands(r.counts.stageOneTiles) + " tiles in stage-1 copies, " +
           GroupThousands(r.counts.fibreTiles) + " in fibres, " + GroupThousands(r.counts.emptyPositions) +
           " that must stay empty";
}

// Copies options, counts and findings from the simulator into report. It does not set seconds,
// which must be filled in beforehand because the rate below is computed from it. The input names,
// comparison, fractal and scaled results and notes are left as they are.
void FillRunReport(const Simulator& simulator, SimulationReport& report) {
    const SimulationOptions& options = simulator.Options();
    report.temperature = options.temperature;
    report.order = options.order == GrowthOrder::Fifo ? "fifo" : "random";
    report.randomSeed = options.randomSeed;
    report.maxTiles = options.maxTiles;
    report.bounded = options.bounded;
    report.bounds = options.box;
    const ProblemLog& log = simulator.Problems();
    report.tilesPlaced = simulator.TilesPlaced();
    report.seedTiles = simulator.SeedTiles();
    report.attachments = simulator.Attachments();
    // The test avoids a division by zero when no time was measured; the rate is then 0. With 3000
    // attachments in 1.5 seconds it is 2000.
    report.attachmentsPerSecond = report.seconds > 0 ? report.attachments / report.seconds : 0;
    report.boundingBox = simulator.BoundingBox();
    report.frontier = simulator.FrontierSize();
    report.attachableOutside = simulator.AttachableOutside();
    report.terminal = simulator.IsTerminal();
    report.attachableBeyond = simulator.AttachableBeyondReach();
    // The order of the tests sets the priority when several causes hold at once: the tile limit
    // first, then the coordinate limit, then the bounds. With 3 attachable positions beyond reach
    // and 5 outside the bounds, the result is "coordinate_limit". ReportText compares against
    // these exact strings, so a change here must be made there too.
    report.cutOffBy = simulator.ReachedTileLimit()            ? "tile_limit"
                      : simulator.AttachableBeyondReach() > 0 ? "coordinate_limit"
                      : simulator.AttachableOutside() > 0     ? "bounds"
                                                              : "";
    report.stuckAtTauGlue = log.Count(ProblemKind::StuckAtTauGlue);
    report.competitions = log.Count(ProblemKind::Competition);
    report.inputStrengthFailures = log.Count(ProblemKind::InputStrength);
    report.rivalFailures = log.Count(ProblemKind::RivalBinds);
    // Both conditions must hold: no tile bound with a strength other than the temperature, and no
    // position where a rival could bind. Competitions are reported separately and do not enter
    // this result.
    report.localDeterminism = report.inputStrengthFailures == 0 && report.rivalFailures == 0;
    report.glueFacingNoGlue = log.glueFacingNoGlueByStrength;
    report.differentGlues = log.Count(ProblemKind::DifferentGlues);
    report.unequalStrengths = log.Count(ProblemKind::UnequalStrengths);
    report.stuckSites = log.Count(ProblemKind::StuckSite);
    report.stuckByStrength = log.stuckByStrength;
    // The lists are emptied first, so filling the same report again does not repeat its findings.
    // The totals above come from Count, not from the lengths of these lists.
    for (int k = 0; k < kProblemKinds; ++k) report.problems[k].clear();
    for (int k = 0; k < kProblemKinds; ++k)
        for (const Problem& p : log.first[k])
            report.problems[k].push_back(ReportProblem(p, simulator.Types()));
}

// Builds the one-line text of a finding, starting with the kind's name and the position. Which
// fields of Problem are read after that, and what they mean, depends on the kind: value is a count
// or an order's number, side an index or a mask, and other a rival or a neighbour.
std::string DescribeProblem(const Problem& p, const TileTypes& types) {
    std::ostringstream text;
    const std::string at = Position(p.x, p.y);
    const long long ox = p.x + StepToward(p.side).dx;
    const long long oy = p.y + StepToward(p.side).dy;
    text << FindingKindOf(p.kind).name << " at " << at;
    switch (p.kind) {
        case ProblemKind::Competition:
            // Here tile is the type that was placed and other one that could have been placed
            // instead; value is how many types could attach.
            text << ": " << p.value << " tile types can attach; " << TileName(types, p.tile) << " placed, "
                 << TileName(types, p.other) << " could have been";
            break;
        case ProblemKind::InputStrength:
            // For this kind side holds a mask of all the input sides, hence SideList and not
            // SideName.
            text << ": " << TileName(types, p.tile) << " bound with " << p.strength
                 << " through its input sides " << SideList(p.side) << ", not exactly the temperature";
            break;
        case ProblemKind::RivalBinds:
            // The rival is other, while tile is the type whose output sides are left out of the
            // strength given.
            text << ": " << TileName(types, p.other) << " could bind there with " << p.strength
                 << " through the sides that are not outputs of " << TileName(types, p.tile);
            break;
        case ProblemKind::GlueFacingNoGlue:
        case ProblemKind::DifferentGlues:
        case ProblemKind::UnequalStrengths:
            // The neighbour meets this tile with its opposite side, two steps round the four
            // sides: side 3 of the tile faces side (3 + 2) % 4 = 1 of the neighbour. The three
            // mismatch kinds share this text, since printing both glues shows whether a glue is
            // absent, the labels differ or only the strengths do.
            text << " " << SideName(p.side) << ": " << TileName(types, p.tile) << " has "
                 << SideGlue(types, p.tile, p.side) << ", " << TileName(types, p.other) << " at "
                 << Position(ox, oy) << " has " << SideGlue(types, p.other, (p.side + 2) % 4);
            break;
        case ProblemKind::StuckAtTauGlue:
            // The position itself is empty, so the glue described belongs to the neighbour in
            // other, on the side that turns toward the position.
            text << ": a glue of strength " << p.strength
                 << " faces an empty position where no tile type can attach; " << TileName(types, p.other)
                 << " at " << Position(ox, oy) << " turns " << SideGlue(types, p.other, (p.side + 2) % 4)
                 << " toward it";
            break;
        case ProblemKind::StuckSite:
            // As in the case above, other is the neighbour that borders the empty position; the
            // strength is not given separately because SideGlue includes it.
            text << ": " << TileName(types, p.other) << " at " << Position(ox, oy) << " turns "
                 << SideGlue(types, p.other, (p.side + 2) % 4) << " toward it, and no tile type can attach";
            break;
        case ProblemKind::OrderDifference:
            // Either type may be negative when one run left the position empty; TileName then
            // prints "none".
            text << ": the main run placed " << TileName(types, p.tile) << ", random order " << p.value
                 << " placed " << TileName(types, p.other);
            break;
    }
    return text.str();
}

std::string ReportText(const SimulationReport& r) {
    std::ostringstream text;
    text << "Simulation of " << r.input;
    // A run from a shape has no seed to name, so this part is left out for it.
    if (!r.fromShape) text << (r.seedFile.empty() ? " with its own seed" : " with seed file " + r.seedFile);
    if (!r.shapeFile.empty()) text << ", checked against " << r.shapeFile;
    if (r.HasShape())
        text << " (quadrant " << r.quadrant + 1 << (r.stage >= 0 ? ", stage " + std::to_string(r.stage) : "")
             << ")";
    text << "\n";
    text << "Tile types: " << r.tileTypes << "\n";
    text << "Glue labels: " << r.glueLabels << "\n";
    text << "Temperature: " << r.temperature << "\n";
    text << "Order: "
         << (r.order == "fifo" ? std::string("FIFO") : "random (seed " + std::to_string(r.randomSeed) + ")")
         << "\n";
    text << "Bounds: ";
    if (r.bounded)
        text << Position(r.bounds.minX, r.bounds.minY) << " to " << Position(r.bounds.maxX, r.bounds.maxY)
             << ", ";
    text << "at most " << r.maxTiles << " tiles\n";
    text << "Tiles placed: " << r.tilesPlaced << " (" << r.seedTiles << " seed "
         << (r.seedTiles == 1 ? "tile" : "tiles") << ", " << r.attachments << " attachments)\n";
    // Formatted apart from the stream, so the fixed decimals do not change how later numbers in
    // the text are printed. snprintf cuts the text to the buffer if it should be longer.
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.3f s, %.0f attachments per second", r.seconds,
                  r.attachmentsPerSecond);
    text << "Time: " << rate << "\n";
    text << "Bounding box: ";
    // An empty box has no corners or size to print, so it is tested before Width and Height are
    // used.
    if (r.boundingBox.IsEmpty())
        text << "none\n";
    else
        text << Position(r.boundingBox.minX, r.boundingBox.minY) << " to "
             << Position(r.boundingBox.maxX, r.boundingBox.maxY) << ", " << r.boundingBox.Width() << " x "
             << r.boundingBox.Height() << "\n";
    text << "Growth: ";
    // Follows the strings set by FillRunReport; any other value, the empty one included, is
    // printed as terminal. The bounds line can say that nothing can attach inside because that
    // cause is chosen only when the tile limit was not reached.
    if (r.cutOffBy == "tile_limit")
        text << "cut off by the tile limit, " << r.frontier << " attachable positions left\n";
    else if (r.cutOffBy == "coordinate_limit")
        text << "cut off at the coordinate limit (" << kCoordinateLimit
             << " from 0 on each axis, 2^30 from the first seed tile), " << r.attachableBeyond
             << " attachable positions beyond it\n";
    else if (r.cutOffBy == "bounds")
        text << "cut off by the bounds, " << r.attachableOutside
             << " attachable positions outside them; nothing can attach inside\n";
    else
        text << "terminal\n";
    text << "Stuck at a strength-" << r.temperature << " glue (a glue of strength " << r.temperature
         << " faces an empty position where no tile type can attach): " << r.stuckAtTauGlue
         << (r.stuckAtTauGlue > 0 ? "; usually a tile type is missing or mis-glued\n" : "\n");
    text << "Competitions: " << r.competitions << "\n";
    text << "Local determinism: ";
    // After a stop at the tile limit the property is claimed only for the tiles placed; for the
    // other ways growth can end the text limits it to the bounds.
    if (r.localDeterminism)
        text << (r.cutOffBy == "tile_limit" ? "holds for the tiles placed (growth was cut off)\n"
                                            : "holds within the bounds\n");
    else
        text << "fails (" << r.inputStrengthFailures << " tiles bound with more than the temperature, "
             << r.rivalFailures << " positions where another tile type could bind)\n";
    text << "Mismatches between abutting tiles:\n";
    // Works on a copy, so that rows for strengths 1 and 2 appear even when nothing was counted.
    // emplace leaves an existing entry alone: a map with only 2: 7 prints 0 for strength 1 and 7
    // for strength 2. The JSON is written from the unpadded map.
    std::map<Strength, long long> facing = r.glueFacingNoGlue;
    facing.emplace(1, 0);
    facing.emplace(2, 0);
    for (const auto& entry : facing)
        text << "  a glue facing no glue, strength " << entry.first << ": " << entry.second << "\n";
    text << "  two different glues facing each other: " << r.differentGlues << "\n";
    text << "  equal labels with unequal strengths: " << r.unequalStrengths << "\n";
    text << "Stuck sites (an empty position facing only glues weaker than the temperature where no tile "
            "type can attach): "
         << r.stuckSites;
    // The breakdown by strongest glue is left out when there is none, to avoid an empty pair of
    // brackets.
    if (!r.stuckByStrength.empty()) {
        text << " (";
        bool firstEntry = true;
        for (const auto& entry : r.stuckByStrength) {
            text << (firstEntry ? "" : ", ") << "strongest glue " << entry.first << ": " << entry.second;
            firstEntry = false;
        }
        text << ")";
    }
    text << "\n";
    // Zero orders means that no comparison was made, so nothing is said about uniqueness. After a
    // stop at the tile limit a note is added that orders are compared only at positions where both
    // placed tiles.
    if (r.comparedOrders > 0) {
        text << "Random orders compared: " << r.comparedOrders
             << (r.cutOffBy == "tile_limit"
                     ? " (where both placed tiles, as growth was cut off by the tile limit)"
                     : "")
             << "\n";
        // The difference is already worded, so its text is used as it stands; it is read only when
        // differenceFound is set.
        if (r.differenceFound)
            text << "unique assembly: no, " << r.difference.text << "\n";
        else
            text << "unique assembly: yes\n";
    }
    // These three results appear only if their flag is set, since the fields behind them have no
    // meaning for a check that was not run.
    if (r.compared) text << ComparisonMessage(r) << "\n";
    if (r.fractalChecked) text << FractalCoverage(r.fractal) << "\n" << r.fractalMessage << "\n";
    if (r.scaledChecked) text << r.scaledMessage << "\n";
    bool any = false;
    // Looks through the kinds first, so that the heading is printed only when at least one finding
    // follows it.
    for (int k = 0; k < kProblemKinds; ++k) any |= !r.problems[k].empty();
    if (any) {
        text << "First findings:\n";
        for (int k = 0; k < kProblemKinds; ++k)
            for (const ReportedProblem& p : r.problems[k]) text << "  " << p.text << "\n";
    }
    for (const std::string& note : r.notes) text << note << "\n";
    return text.str();
}

namespace {

nlohmann::ordered_json FirstDifference(const FractalCheckResult& r) {
    // A passed check has no differing position, so null is returned before x, y and place are
    // read. In the object, "missing" is true where the fractal has a tile and the assembly has
    // none, and false for an extra tile.
    if (r.passed) return nullptr;
    return {{"x", r.x},
            {"y", r.y},
            {"missing", r.firstMissing},
            {"zone", FiberedZoneKey(r.place.zone)},
            {"zone_stage", r.place.zoneStage}};
}

}  // namespace

// Writes the same report as ReportText for programs to read. Values that do not apply are written
// as null instead of being left out, so the top-level keys are the same for every run. The ordered
// JSON type keeps them in the order they are assigned here.
std::string ReportJson(const SimulationReport& r) {
    nlohmann::ordered_json problems = nlohmann::ordered_json::object();
    nlohmann::ordered_json document;
    document["input"] = r.input;
    document["seed_file"] =
        r.fromShape ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.seedFile);
    document["shape_file"] =
        r.shapeFile.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.shapeFile);
    document["from_shape"] = r.fromShape;
    // Counted from 1 as in the text, whereas the stage below is written as stored, even when it is
    // negative and the text would omit it.
    document["quadrant"] =
        r.HasShape() ? nlohmann::ordered_json(r.quadrant + 1) : nlohmann::ordered_json(nullptr);
    document["stage"] = r.HasShape() ? nlohmann::ordered_json(r.stage) : nlohmann::ordered_json(nullptr);
    document["tile_types"] = r.tileTypes;
    document["glue_labels"] = r.glueLabels;
    document["temperature"] = StrengthJson(r.temperature);
    document["order"] = r.order;
    document["random_seed"] = r.randomSeed;
    document["max_tiles"] = r.maxTiles;
    document["bounds"] = r.bounded ? BoxJson(r.bounds) : nlohmann::ordered_json(nullptr);
    document["tiles_placed"] = r.tilesPlaced;
    document["seed_tiles"] = r.seedTiles;
    document["attachments"] = r.attachments;
    document["seconds"] = r.seconds;
    document["attachments_per_second"] = r.attachmentsPerSecond;
    document["bounding_box"] = BoxJson(r.boundingBox);
    document["terminal"] = r.terminal;
    // The empty string that FillRunReport sets when growth was not cut off becomes null.
    document["cut_off_by"] =
        r.cutOffBy.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.cutOffBy);
    document["frontier"] = r.frontier;
    document["attachable_outside"] = r.attachableOutside;
    document["attachable_beyond_limit"] = r.attachableBeyond;
    document["stuck_at_tau_glue"] = r.stuckAtTauGlue;
    document["competitions"] = r.competitions;
    document["local_determinism"] = {{"holds", r.localDeterminism},
                                     {"input_strength_failures", r.inputStrengthFailures},
                                     {"rival_failures", r.rivalFailures}};
    document["mismatches"] = {{"glue_facing_no_glue", StrengthCounts(r.glueFacingNoGlue)},
                              {"different_glues", r.differentGlues},
                              {"unequal_strengths", r.unequalStrengths}};
    document["stuck_sites"] = {{"total", r.stuckSites}, {"by_strength", StrengthCounts(r.stuckByStrength)}};
    // "unique" has three states: null when no orders were compared, true when none differed and
    // false when one did. A consumer must not read null as false.
    document["compare_orders"] = {{"orders", r.comparedOrders},
                                  {"unique", r.comparedOrders > 0 ? nlohmann::ordered_json(!r.differenceFound)
                                                                  : nlohmann::ordered_json(nullptr)},
                                  {"difference", r.differenceFound ? nlohmann::ordered_json(r.difference.text)
                                                                   : nlohmann::ordered_json(nullptr)}};
    if (r.compared) {
        // Turns an empty name into null, which covers both a missing seed file and a position
        // without a tile.
        auto name = [](const std::string& n) {
            return n.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(n);
        };
        // Stays null when the assemblies are the same, as the position and the tile names describe
        // only a difference.
        nlohmann::ordered_json first = nullptr;
        if (!r.comparison.same)
            first = {{"x", r.comparison.x},
                     {"y", r.comparison.y},
                     {"tile", name(r.compareTile)},
                     {"other_tile", name(r.compareOtherTile)}};
        document["compare"] = {
            {"tileset", r.compareFile},           {"seed_file", name(r.compareSeedFile)},
            {"shifted", r.compareShifted},        {"cut_off", r.compareCutOff},
            {"same", r.comparison.same},          {"tiles", r.comparison.tilesA},
            {"other_tiles", r.comparison.tilesB}, {"differences", r.comparison.differences},
            {"first_difference", first}};
    } else {
        document["compare"] = nullptr;
    }
    // The stage is raised by 1 to agree with the number in the message beside it. The message and
    // coverage sentences are included along with the separate counts, so a consumer need not parse
    // the text.
    if (r.fractalChecked)
        document["fractal_check"] = {{"passed", r.fractal.passed},
                                     {"stage", r.fractal.stage + 1},
                                     {"levels", r.fractal.levels},
                                     {"message", r.fractalMessage},
                                     {"coverage", FractalCoverage(r.fractal)},
                                     {"positions", r.fractal.counts.positions},
                                     {"stage_one_tiles", r.fractal.counts.stageOneTiles},
                                     {"fibre_tiles", r.fractal.counts.fibreTiles},
                                     {"empty_positions", r.fractal.counts.emptyPositions},
                                     {"missing", r.fractal.missing},
                                     {"extra", r.fractal.extra},
                                     {"first_difference", FirstDifference(r.fractal)}};
    else
        document["fractal_check"] = nullptr;
    if (r.scaledChecked)
        document["scaled_check"] = {{"passed", r.scaledPassed},
                                    {"block", r.scaledBlock},
                                    {"original", r.scaledFrom},
                                    {"message", r.scaledMessage}};
    else
        document["scaled_check"] = nullptr;
    // One index k picks both the list and its key, so kFindingKinds must be in the order in which
    // r.problems is filled. Kinds without findings get an empty array, not a missing key.
    for (int k = 0; k < kProblemKinds; ++k) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ReportedProblem& p : r.problems[k]) list.push_back(ProblemJson(p));
        problems[kFindingKinds[k].key] = list;
    }
    document["problems"] = problems;
    document["notes"] = r.notes;
    // The status is only recorded here, so it must be settled before this function is called.
    document["exit_status"] = r.exitStatus;
    // File texts are 8-bit and need not be UTF-8: bytes that are not valid UTF-8 are replaced
    // rather than letting the library refuse the whole document.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace vantrel::commands
