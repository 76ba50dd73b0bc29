// simulate --model ktam. The steps of RunKineticSimulation, in order: load the input as simulate
// does, work out the bounds (--box, a shape's stage box), run the kinetic simulator in batches
// with a progress line, count the mismatches, grow the aTAM assembly of the same tileset and
// compare, then print the report and write the events, JSON, positions and picture files.

#include "commands/KineticCommand.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

#include "commands/SimulationFiles.h"
#include "model/AtomicFile.h"
#include "pictures/AssemblyRenderer.h"
#include "pictures/Png.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

namespace {

// The batch also sets how often betweenBatches gets its turn, so a larger value delays every
// reaction of the caller: 1 << 20 is 1,048,576 events.
const long long kBatch = 1 << 20;  // events between two looks at the clock

// Six significant digits in the stream's default notation, so 0.25 stays "0.25" and 1234567
// becomes "1.23457e+06". Only the text lines round this way; the JSON report takes the doubles
// themselves.
std::string Number(double v) {
    std::ostringstream text;
    text << std::setprecision(6) << v;
    return text.str();
}

std::string Position(long long x, long long y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// These words are the JSON report's "stopped_by" values, and KineticReportText compares against
// the same literals, so a word changed here must change there too. The empty string stands for a
// run that has not stopped: "not yet" in the text, null in the JSON.
std::string StopText(KineticStop stop) {
    switch (stop) {
        case KineticStop::MaxTiles: return "tile_limit";
        case KineticStop::MaxEvents: return "event_limit";
        case KineticStop::MaxTime: return "time_limit";
        case KineticStop::NoEvent: return "no_event";
        default: return "";
    }
}

// An empty box becomes JSON null, so a reader never meets limits that enclose nothing.
nlohmann::ordered_json BoxJson(const SiteBox& box) {
    if (box.IsEmpty()) return nullptr;
    return {{"min_x", box.minX}, {"min_y", box.minY}, {"max_x", box.maxX}, {"max_y", box.maxY}};
}

// Serves both mismatches and differences from the aTAM assembly. An empty other, which
// CompareWithAtam sets where the aTAM assembly has no tile, becomes null; the side is written only
// when it is not negative, as only a mismatch sets one.
nlohmann::ordered_json ErrorsJson(const std::vector<KineticError>& errors) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const KineticError& e : errors) {
        nlohmann::ordered_json item;
        item["x"] = e.x;
        item["y"] = e.y;
        item["tile"] = e.tile;
        item["other"] = e.other.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.other);
        if (e.side >= 0) item["side"] = e.side == 0 ? "N" : "E";
        item["text"] = e.text;
        list.push_back(item);
    }
    return list;
}

// A mismatch is held once, at the tile whose north (side 0) or east (side 1) neighbour disagrees
// with it; y grows northward. For m at (3, 4) with side 1 the neighbour is at (4, 4), and the text
// reads "mismatch at (3, 4) A east against (4, 4) B". Both tile numbers index the names unchecked,
// so types must be the set the simulator ran with.
KineticError MismatchError(const Mismatch& m, const TileTypes& types) {
    KineticError e;
    e.x = m.x;
    e.y = m.y;
    e.side = m.side;
    e.tile = types.names[static_cast<std::size_t>(m.tile)];
    e.other = types.names[static_cast<std::size_t>(m.other)];
    const long long ox = m.side == 1 ? m.x + 1 : m.x, oy = m.side == 0 ? m.y + 1 : m.y;
    e.text = "mismatch at " + Position(m.x, m.y) + " " + e.tile + " " + (m.side == 0 ? "north" : "east") +
             " against " + Position(ox, oy) + " " + e.other;
    return e;
}

// Grows simulator to the end in batches with a progress line at most once a second once a
// second has passed; gives back the seconds it took.
double GrowKinetic(KineticSimulator& simulator, const SimulateRequest& request) {
    using Clock = std::chrono::steady_clock;
    // A steady clock, so a change of the system's time cannot upset the spacing of the progress
    // lines or the seconds given back.
    const Clock::time_point start = Clock::now();
    Clock::time_point shown = start;
    while (!simulator.Finished()) {
        simulator.Run(kBatch);
        // Called after each batch whether or not progress lines are wanted, which is why it stands
        // before the test of request.progress. Its time counts in the seconds given back.
        if (request.betweenBatches) request.betweenBatches();
        if (!request.progress) continue;
        const Clock::time_point now = Clock::now();
        // Batches ending at 0.6, 1.2, 1.9 and 2.3 s give lines at 1.2 and 2.3 s: 0.6 is too early,
        // and 1.9 comes only 0.7 s after the line before it. A run that ends within a second
        // prints none.
        if (now - start >= std::chrono::seconds(1) && now - shown >= std::chrono::seconds(1)) {
            shown = now;
            std::ostringstream line;
            line << "simulate: " << simulator.Events() << " events, " << simulator.Tiles() << " tiles, "
                 << Number(simulator.Time()) << " s simulated, "
                 << std::chrono::duration_cast<std::chrono::seconds>(now - start).count() << " s";
            request.progress(line.str());
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The picture of the kinetic assembly with every error's position marked. With noteOnly, only
// adds the note of its scale to report; otherwise writes it into file (the AtomicFile of path),
// closed but not put in place.
bool WriteKineticPicture(const KineticSimulator& simulator, const std::vector<KineticError>& errors,
                         int maxSide, AtomicFile* file, const std::string& path, KineticReport& report,
                         MessageSink& out) {
    const AssemblyCells cells = CellsOf(simulator);
    AssemblyViewport view;
    // A maxSide of 0 or less asks for the largest side allowed. No view means that there is
    // nothing to draw: an error when a file was asked for, but silent in the note-only pass, so
    // that the failure is told once.
    if (!WholePictureView(cells.box, cells.originX, cells.originY,
                          maxSide > 0 ? maxSide : kMaxAssemblyPictureSide, view)) {
        if (file) {
            file->Abandon();
            out.Error("Cannot write picture file '" + path + "': nothing was placed.\n");
        }
        return false;
    }
    // A null file is the note-only pass. The pass that writes the file adds no note, or the report
    // would hold it twice.
    if (!file) {
        // A negative zoom of -k puts 2^k x 2^k positions in one pixel: at zoom -3, 1LL << 3 gives
        // "blocks of 8 x 8 positions a pixel".
        if (view.zoom < 0)
            report.notes.push_back("The picture shows blocks of " + std::to_string(1LL << -view.zoom) +
                                   " x " + std::to_string(1LL << -view.zoom) + " positions a pixel.");
        return true;
    }
    // The errors' positions, marked as the assembly window marks them.
    std::vector<ErrorMark> marks;
    // One position can be in several errors, such as a north and an east mismatch and a difference
    // from the aTAM assembly. Sorting brings equal marks together, which std::unique needs to drop
    // the repeats.
    marks.reserve(errors.size());
    for (const KineticError& e : errors) marks.push_back({e.x, e.y});
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    const std::vector<Rgb> palette = MakePalette(simulator.Types());
    WholeAssemblyRows rows(cells, palette, simulator.Seeds(), view);
    return WritePngRows(
        *file, path, view.width, view.height,
        [&](int row, uint8_t* rgb) {
            // The tiles of the row are drawn first and the marks after them, so that the marks end
            // up on top.
            rows.Row(row, rgb);
            MarkErrorPositions(marks, view, row, 1, rgb);
        },
        out);
}

}  // namespace

// Adds one note on the types that cannot attach, since a concentration of 0 may surprise the user.
// A seed type is left out, as it is in the assembly by being placed. With no concentrations given
// the loops find nothing and no note is added.
void NoteAbsentTypes(const TileTypes& types, const std::vector<double>& concentrations,
                     const std::vector<SeedPlacement>& seeds, KineticReport& report) {
    std::vector<bool> seeded(concentrations.size(), false);
    for (const SeedPlacement& s : seeds)
        if (s.type >= 0 && static_cast<std::size_t>(s.type) < seeded.size())
            seeded[static_cast<std::size_t>(s.type)] = true;
    long long absent = 0;
    std::string names;
    for (std::size_t t = 0; t < concentrations.size() && t < types.names.size(); ++t) {
        if (concentrations[t] > 0 || seeded[t]) continue;
        // Counts every absent type but names only the first three. With five, A to E, the note
        // says "5 tile types are at concentration 0 and never attach: 'A', 'B', 'C', ..." and ends
        // with its full stop.
        if (++absent <= 3) names += (absent > 1 ? ", '" : "'") + types.names[t] + "'";
    }
    if (absent == 0) return;
    report.notes.push_back(std::to_string(absent) +
                           (absent == 1 ? " tile type is at concentration 0 and never attaches: "
                                        : " tile types are at concentration 0 and never attach: ") +
                           names + (absent > 3 ? ", ..." : "") + ".");
}

// Given means that some value differs from 1, not that the file states them: a list of all 1, like
// an empty one, gives false.
bool ConcentrationsGiven(const std::vector<double>& concentrations) {
    return std::any_of(concentrations.begin(), concentrations.end(), [](double c) { return c != 1; });
}

// Copies the run's options and counters into report and works out the rates. report.seconds must
// be set before the call, as the events per second are taken from it. CompareWithAtam relies on
// the tile counts stored here. When all is given, every mismatch is added at its end, and what it
// already holds stays.
void FillKineticReport(const KineticSimulator& simulator, KineticReport& report,
                       std::vector<KineticError>* all) {
    const KineticOptions& o = simulator.Options();
    const TileTypes& types = simulator.Types();
    report.tileTypes = types.Count();
    report.glueLabels = types.GlueCount();
    report.gmc = o.gmc;
    report.gse = o.gse;
    report.forwardRate = o.forwardRate;
    report.randomSeed = o.randomSeed;
    report.fission = o.fission;
    report.maxTiles = o.maxTiles;
    report.maxEvents = o.maxEvents;
    report.maxTime = o.maxTime;
    report.bounded = o.bounded;
    report.bounds = o.box;
    report.events = simulator.Events();
    report.attachments = simulator.Attachments();
    report.detachments = simulator.Detachments();
    report.refused = simulator.Refused();
    report.fissionTiles = simulator.FissionTiles();
    report.simulatedSeconds = simulator.Time();
    // Each rate falls back to 0 when its divisor is not positive, so that a run without events or
    // grown tiles puts no infinity or NaN into the report.
    report.eventsPerSecond = report.seconds > 0 ? static_cast<double>(report.events) / report.seconds : 0;
    report.tiles = simulator.Tiles();
    report.seedTiles = simulator.SeedTiles();
    report.growthRate = report.simulatedSeconds > 0
                            ? static_cast<double>(report.tiles - report.seedTiles) / report.simulatedSeconds
                            : 0;
    report.stoppedBy = StopText(simulator.StopReason());
    report.boundingBox = simulator.BoundingBox();
    std::vector<Mismatch> mismatches;
    // The full list is asked for only when the caller wants it; otherwise just the few that the
    // report shows are kept, which spares memory on a large assembly with many errors.
    const int keep = all ? std::numeric_limits<int>::max() : kReportedKineticErrors;
    report.mismatches = simulator.CountMismatches(&mismatches, keep);
    // The seed tiles were placed, not grown, so they don't count in the error rate: 12 mismatches
    // among 601 tiles with 1 seed tile give 12 / 600 = 0.02 per tile.
    const long long grown = report.tiles - report.seedTiles;
    report.mismatchesPerTile =
        grown > 0 ? static_cast<double>(report.mismatches) / static_cast<double>(grown) : 0;
    report.firstMismatches.clear();
    for (std::size_t i = 0; i < mismatches.size(); ++i) {
        KineticError e = MismatchError(mismatches[i], types);
        // The copy for the report comes before the move into all; the other way round, the report
        // would get an emptied error.
        if (i < static_cast<std::size_t>(kReportedKineticErrors)) report.firstMismatches.push_back(e);
        if (all) all->push_back(std::move(e));
    }
    report.memoryBytes = simulator.MemoryBytes();
}

// Grows the aTAM assembly from the same types and seeds and looks up each kinetic tile in it. Call
// it after FillKineticReport, whose tile counts give the rate at the end. There must be at least
// one seed when shape has a base, as the fractal is checked from the first seed's position.
void CompareWithAtam(const KineticSimulator& simulator, tiles::Strength temperature, bool bounded,
                     const SiteBox& bounds, const FractalShape& shape, int stage, KineticReport& report,
                     std::vector<KineticError>* all) {
    const TileTypes& types = simulator.Types();
    SimulationOptions options;
    options.temperature = temperature;
    options.checks = false;
    // The aTAM run is bounded even when the kinetic one was not, since a tileset may grow without
    // end and the run below has no other stop than its box and tile limit.
    options.bounded = true;
    if (bounded) {
        options.box = bounds;
    } else {
        const SiteBox box = simulator.BoundingBox();
        // The margin on each side is the kinetic box's own extent, but at least 64: a box 200 wide
        // and 10 high gets 200 more positions to the left and right and 64 above and below. The
        // aTAM assembly can so reach past the kinetic one.
        const long long wx = std::max<long long>(64, box.Width()), wy = std::max<long long>(64, box.Height());
        options.box = {box.minX - wx, box.minY - wy, box.maxX + wx, box.maxY + wy};
    }
    // Multiplied as doubles, because the product of two large sides can overflow a long long. A
    // usual area gets a limit one above its positions, so the box ends the growth before the limit
    // does; from about 4e18 on, half the largest long long stands in, which keeps the cast in
    // range.
    const double area = static_cast<double>(options.box.Width()) * static_cast<double>(options.box.Height());
    options.maxTiles =
        area + 1 > 4e18 ? std::numeric_limits<long long>::max() / 2 : static_cast<long long>(area) + 1;
    report.temperature = temperature;
    Simulator atam;
    NullSink quiet;
    // A start that fails costs only the comparison: its messages go to the quiet sink, a note
    // tells the user, and the kinetic results stay in the report.
    if (!atam.Start(types, simulator.Seeds(), options, quiet)) {
        report.notes.push_back("The aTAM assembly could not be grown for the comparison.");
        return;
    }
    atam.Run(std::numeric_limits<long long>::max());
    report.atamTiles = atam.TilesPlaced();
    report.atamTerminal = atam.IsTerminal();
    report.differences = 0;
    report.firstDifferences.clear();
    long long same = 0;
    // Only positions that hold a kinetic tile are visited, so a place where the aTAM assembly
    // alone has a tile is no difference. TileAt answers below 0 where there is no tile.
    simulator.ForEachTile([&](long long x, long long y, int t) {
        const int a = atam.TileAt(x, y);
        if (a == t) {
            ++same;
            return;
        }
        ++report.differences;
        // The difference is already counted here. Once the report's short list is full and nobody
        // wants the whole list, building the texts would be wasted work.
        if (report.firstDifferences.size() >= static_cast<std::size_t>(kReportedKineticErrors) && !all)
            return;
        KineticError e;
        e.x = x;
        e.y = y;
        e.tile = types.names[static_cast<std::size_t>(t)];
        e.other = a < 0 ? "" : types.names[static_cast<std::size_t>(a)];
        e.text = "difference at " + Position(x, y) + ": " + e.tile + " where the aTAM assembly has " +
                 (a < 0 ? std::string("no tile") : e.other);
        if (report.firstDifferences.size() < static_cast<std::size_t>(kReportedKineticErrors))
            report.firstDifferences.push_back(e);
        // Moved last, after the report has taken its copy.
        if (all) all->push_back(std::move(e));
    });
    // A run that ended as nothing more could happen, short of the aTAM assembly: its missing
    // tiles are no error of the kinetic assembly's, yet the user must hear of them.
    if (simulator.StopReason() == KineticStop::NoEvent && report.atamTiles > same)
        report.notes.push_back("Nothing more can attach, yet the aTAM assembly holds " +
                               std::to_string(report.atamTiles - same) +
                               " tiles where the kinetic assembly has none.");
    const long long grown = report.tiles - report.seedTiles;
    report.differencesPerTile =
        grown > 0 ? static_cast<double>(report.differences) / static_cast<double>(grown) : 0;
    // A base of 0 means that no shape is known and nothing can be checked. The check looks at the
    // aTAM assembly, not the kinetic one, and takes the stage one lower than the report shows it:
    // stage 4 is passed as 3.
    if (shape.base > 0) {
        report.fractalChecked = true;
        report.fractalMessage = FractalMessage(
            CheckFractal(atam, shape, stage - 1, simulator.Seeds()[0].x, simulator.Seeds()[0].y));
    }
}

// Counts the mismatches that are growth errors: those where at least one of the two tiles is not
// what the aTAM assembly has there. A mismatch that the aTAM assembly holds too, with the same two
// tiles, is left out. Gives -1 when the aTAM assembly cannot be started, so a caller must test for
// it before using the number.
long long CountErrorMismatches(const KineticSimulator& simulator, tiles::Strength temperature) {
    std::vector<Mismatch> all;
    const long long count = simulator.CountMismatches();
    if (count == 0) return 0;
    // The first call only counts, which lets a run without mismatches end before an aTAM assembly
    // is grown. The count is clamped before the cast, as the limit is an int.
    simulator.CountMismatches(&all, static_cast<int>(std::min<long long>(count, INT_MAX)));
    const SiteBox box = simulator.BoundingBox();
    SimulationOptions options;
    options.temperature = temperature;
    options.checks = false;
    options.bounded = true;
    // Room for the aTAM assembly to grow past the kinetic one: a box 10 wide gets 10 more
    // positions on either side. Unlike CompareWithAtam, there is no least margin.
    options.box = {box.minX - box.Width(), box.minY - box.Height(), box.maxX + box.Width(),
                   box.maxY + box.Height()};
    options.maxTiles = options.box.Width() * options.box.Height() + 1;
    Simulator atam;
    NullSink quiet;
    if (!atam.Start(simulator.Types(), simulator.Seeds(), options, quiet)) return -1;
    atam.Run(std::numeric_limits<long long>::max());
    long long errors = 0;
    for (const Mismatch& m : all) {
        // Finds the second tile as MismatchError does: one to the east for side 1, one to the
        // north for side 0. A mismatch counts once even when both of its tiles differ.
        const long long x2 = m.x + (m.side == 1 ? 1 : 0), y2 = m.y + (m.side == 0 ? 1 : 0);
        if (atam.TileAt(m.x, m.y) != m.tile || atam.TileAt(x2, y2) != m.other) ++errors;
    }
    return errors;
}

// Reads nothing but the report, so whatever should show, the notes above all, must be in it before
// the call.
std::string KineticReportText(const KineticReport& r) {
    std::ostringstream t;
    t << "Kinetic model: Gmc " << Number(r.gmc) << ", Gse " << Number(r.gse) << ", kf "
      << Number(r.forwardRate) << " /M/s, random seed " << r.randomSeed << ", "
      << (r.fission ? "fission" : "no fission") << "\n";
    t << "Tileset: " << r.tileTypes << " tile types, " << r.glueLabels << " glue labels"
      << (r.concentrationsGiven ? ", concentrations from the file" : "") << "\n";
    // Quadrants are 0..3 inside the program and 1..4 for the user, hence the + 1 here and in the
    // JSON.
    if (r.input.HasShape())
        t << "Stage " << r.input.stage << " of the fractal, quadrant " << r.input.quadrant + 1 << "\n";
    t << "Events: " << r.events << " (" << r.attachments << " attachments, " << r.detachments
      << " detachments, " << r.refused << " detachments refused as they would have split the assembly";
    if (r.fission) t << ", " << r.fissionTiles << " tiles gone with split-off pieces";
    t << ")\n";
    t << "Simulated time: " << Number(r.simulatedSeconds) << " s; growth rate " << Number(r.growthRate)
      << " tiles/s\n";
    t << "Tiles: " << r.tiles << " (" << r.seedTiles << " seed tiles)";
    if (!r.boundingBox.IsEmpty())
        t << " in " << Position(r.boundingBox.minX, r.boundingBox.minY) << " to "
          << Position(r.boundingBox.maxX, r.boundingBox.maxY);
    t << "\n";
    t << "Stopped: ";
    // At most one of these tests holds, and the empty string has its own, so each value of
    // StopText ends the line begun by "Stopped: ".
    if (r.stoppedBy == "tile_limit") t << "at the tile limit of " << r.maxTiles << "\n";
    if (r.stoppedBy == "event_limit") t << "after the event limit of " << r.maxEvents << "\n";
    if (r.stoppedBy == "time_limit") t << "at the time limit of " << Number(r.maxTime) << " s\n";
    if (r.stoppedBy == "no_event") t << "nothing more can happen\n";
    if (r.stoppedBy.empty()) t << "not yet\n";
    t << "Mismatches: " << r.mismatches << " (" << Number(r.mismatchesPerTile) << " per tile)\n";
    for (const KineticError& e : r.firstMismatches) t << "  " << e.text << "\n";
    t << "Against the aTAM assembly at temperature " << r.temperature.ToString() << " (" << r.atamTiles
      << " tiles" << (r.atamTerminal ? "" : ", cut off by its bounds") << "): " << r.differences
      << " positions hold another tile (" << Number(r.differencesPerTile) << " per tile)\n";
    for (const KineticError& e : r.firstDifferences) t << "  " << e.text << "\n";
    if (r.fractalChecked) t << "The aTAM assembly: " << r.fractalMessage << "\n";
    for (const std::string& note : r.notes) t << note << "\n";
    t << "Run: " << Number(r.seconds) << " s, " << Number(r.eventsPerSecond) << " events a second, "
      << r.memoryBytes << " bytes\n";
    return t.str();
}

// The ordered JSON type keeps the keys in the order they are set here. What does not apply, such
// as a quadrant without a shape, is written as null rather than left out, so the top-level keys
// are the same for each run.
std::string KineticReportJson(const KineticReport& r) {
    nlohmann::ordered_json d;
    const SimulationReport& in = r.input;
    d["model"] = "ktam";
    d["input"] = in.input;
    d["seed_file"] = in.fromShape ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(in.seedFile);
    d["shape_file"] =
        in.shapeFile.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(in.shapeFile);
    d["from_shape"] = in.fromShape;
    d["quadrant"] = in.HasShape() ? nlohmann::ordered_json(in.quadrant + 1) : nlohmann::ordered_json(nullptr);
    d["stage"] = in.HasShape() ? nlohmann::ordered_json(in.stage) : nlohmann::ordered_json(nullptr);
    d["tile_types"] = r.tileTypes;
    d["glue_labels"] = r.glueLabels;
    d["gmc"] = r.gmc;
    d["gse"] = r.gse;
    d["kf"] = r.forwardRate;
    d["random_seed"] = r.randomSeed;
    d["fission"] = r.fission;
    d["concentrations_from_file"] = r.concentrationsGiven;
    d["max_tiles"] = r.maxTiles;
    d["max_events"] = r.maxEvents;
    // A time limit that is not above 0 is written as null.
    d["max_time"] = r.maxTime > 0 ? nlohmann::ordered_json(r.maxTime) : nlohmann::ordered_json(nullptr);
    d["bounds"] = r.bounded ? BoxJson(r.bounds) : nlohmann::ordered_json(nullptr);
    d["events"] = r.events;
    d["attachments"] = r.attachments;
    d["detachments"] = r.detachments;
    d["refused"] = r.refused;
    d["fission_tiles"] = r.fissionTiles;
    d["simulated_seconds"] = r.simulatedSeconds;
    d["seconds"] = r.seconds;
    d["events_per_second"] = r.eventsPerSecond;
    d["tiles"] = r.tiles;
    d["seed_tiles"] = r.seedTiles;
    d["growth_rate"] = r.growthRate;
    d["stopped_by"] =
        r.stoppedBy.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.stoppedBy);
    d["bounding_box"] = BoxJson(r.boundingBox);
    d["mismatches"] = r.mismatches;
    d["mismatches_per_tile"] = r.mismatchesPerTile;
    d["first_mismatches"] = ErrorsJson(r.firstMismatches);
    nlohmann::ordered_json atam;
    // A whole temperature is written as an integer and another as a decimal number; Units() counts
    // millionths, so 1500000 becomes 1.5.
    atam["temperature"] = r.temperature.IsWhole() ? nlohmann::ordered_json(r.temperature.WholeValue())
                                                  : nlohmann::ordered_json(r.temperature.Units() / 1e6);
    atam["tiles"] = r.atamTiles;
    atam["terminal"] = r.atamTerminal;
    atam["differences"] = r.differences;
    atam["differences_per_tile"] = r.differencesPerTile;
    atam["first_differences"] = ErrorsJson(r.firstDifferences);
    atam["fractal_check"] =
        r.fractalChecked ? nlohmann::ordered_json(r.fractalMessage) : nlohmann::ordered_json(nullptr);
    d["atam_comparison"] = atam;
    d["memory_bytes"] = r.memoryBytes;
    d["notes"] = r.notes;
    // In the file that SimulateKineticInput writes, the status is 0 or 1: the 2 of a failed write
    // is set only after the JSON has been made.
    d["exit_status"] = r.exitStatus;
    // By default dump throws when a string, such as a tile name, is not valid UTF-8.
    return d.dump(2) + "\n";
}

// Runs the loaded input and writes its outputs. It uses up input.tiles, so the same input cannot
// be run twice, while run belongs to the caller and keeps the types, seeds and simulator after the
// return. A failure before the growth leaves the exit status for RunKineticSimulation to set from
// the result.
CommandResult SimulateKineticInput(const SimulateRequest& request, SimulationInput& input,
                                   KineticReport& report, KineticRun& run, MessageSink& messages) {
    ErrorNotingSink out(messages);
    // The sink gets the line with a line end, the result without one.
    auto fail = [&out](const std::string& line) {
        out.Error(line + "\n");
        return CommandResult::Failure(CommandResult::Kind::Failed, line);
    };
    if (input.seeds.empty()) return fail("The tileset has no seed tile.");
    if (!CompileTileTypes(input.tiles, input.rules, run.types, out))
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    // The compiled types replace the tiles from here on. clear alone would keep the vector's
    // memory, so shrink_to_fit asks for its release before the assembly needs room.
    input.tiles.clear();
    input.tiles.shrink_to_fit();
    run.seeds = input.seeds;

    // The bounds as the aTAM run would have them: --box and a shape's stage box.
    SimulationOptions bounds = request.options;
    // ChooseRunBounds works on the aTAM options, so the kinetic tile limit is lent to them here
    // and copied back below with the box, as the call may change either.
    bounds.maxTiles = request.kinetic.maxTiles;
    const CommandResult bounded = ChooseRunBounds(request, input, bounds, report.input, out);
    if (!bounded.Ok()) return bounded;
    KineticOptions options = request.kinetic;
    options.bounded = bounds.bounded;
    options.box = bounds.box;
    options.maxTiles = bounds.maxTiles;
    report.concentrationsGiven = ConcentrationsGiven(input.concentrations);

    // Opened before the growth, so that a path that cannot be written fails at once and not after
    // a long run.
    std::unique_ptr<AtomicFile> events;
    if (!request.eventsPath.empty()) {
        events.reset(new AtomicFile(request.eventsPath));
        if (!events->IsOpen()) return fail("Cannot write events file '" + request.eventsPath + "'.");
    }
    KineticSimulator& simulator = run.simulator;
    if (!simulator.Start(run.types, input.concentrations, input.seeds, options, out))
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    // Must come before FillKineticReport, which divides the events by these seconds.
    report.seconds = GrowKinetic(simulator, request);
    NoteAbsentTypes(run.types, input.concentrations, input.seeds, report);

    // Only the events file and the marks of the picture need every error; without them the short
    // lists in the report are enough.
    const bool wantAll = events || !request.picturePath.empty();
    std::vector<KineticError> errors;
    FillKineticReport(simulator, report, wantAll ? &errors : nullptr);
    // A temperature given with the request wins, then a positive one from the input, then the
    // request's default. With 3 in the input the comparison runs at 3, unless the user gave 2,
    // which then holds.
    const tiles::Strength temperature =
        request.temperatureGiven || input.temperature <= 0 ? request.options.temperature : input.temperature;
    CompareWithAtam(simulator, temperature, bounds.bounded, bounds.box, input.shape, report.input.stage,
                    report, wantAll ? &errors : nullptr);
    // Errors in the assembly give exit status 1 although the command itself succeeds; 2 is kept
    // for outputs that could not be written.
    report.exitStatus = report.mismatches > 0 || report.differences > 0 ? 1 : 0;
    // The note-only pass comes before the report is printed, so that the note on the scale is in
    // both the text and the JSON. Its answer is not looked at: a picture without content fails
    // later, when its file is written.
    if (!request.picturePath.empty())
        WriteKineticPicture(simulator, errors, request.pictureSize, nullptr, request.picturePath, report,
                            out);

    out.Message(KineticReportText(report));

    // Every output goes to a temporary file beside its name, and all are put in place together
    // once all are complete: a run stopped before (a signal, a full disk, a failed write) leaves
    // every old output as it was.
    bool written = true;
    if (events) {
        // The mismatches come first and the differences after them, the order in which the two
        // calls above filled the list.
        for (const KineticError& e : errors) events->Stream() << e.text << '\n';
        if (!events->Close()) {
            out.Error("Cannot write events file '" + request.eventsPath + "'.\n");
            written = false;
        }
    }
    // Declared outside the blocks below, as each temporary file must live until CommitTogether.
    // From here on written guards every step, so the first failure skips the remaining outputs.
    std::unique_ptr<AtomicFile> positions, picture, json;
    if (written && !request.positionsPath.empty()) {
        positions.reset(new AtomicFile(request.positionsPath));
        written = WriteTextInto(
            *positions, request.positionsPath, "positions file",
            [&](std::ostream& file) {
                simulator.ForEachTile([&](long long x, long long y, int t) {
                    file << x << ' ' << y << ' ' << run.types.names[static_cast<std::size_t>(t)] << '\n';
                });
            },
            out);
    }
    if (written && !request.picturePath.empty()) {
        picture.reset(new AtomicFile(request.picturePath));
        // Also fails when nothing was placed, and then none of the other files is put in place
        // either.
        written = WriteKineticPicture(simulator, errors, request.pictureSize, picture.get(),
                                      request.picturePath, report, out);
    }
    if (written && !request.jsonPath.empty()) {
        json.reset(new AtomicFile(request.jsonPath));
        written = WriteTextInto(
            *json, request.jsonPath, "JSON file",
            [&](std::ostream& file) { file << KineticReportJson(report); }, out);
    }
    // Outputs that were not asked for are passed as null pointers.
    if (written && !CommitTogether({events.get(), positions.get(), picture.get(), json.get()})) {
        out.Error("Cannot put the output files in place.\n");
        written = false;
    }
    if (!written) {
        report.exitStatus = 2;
        return CommandResult::Failure(CommandResult::Kind::Failed, out.LastError());
    }
    return CommandResult::Success();
}

// The entry point of the kinetic model: loads, runs, and turns the exceptions caught below into an
// error line and a failed result. The report is reset first, so a caller may use one again.
CommandResult RunKineticSimulation(const SimulateRequest& request, KineticReport& report,
                                   MessageSink& messages) {
    report = KineticReport();
    ErrorNotingSink out(messages);
    CommandResult result;
    try {
        // Growth orders belong to the aTAM model; a request that sets one is refused before any
        // file is read.
        if (!request.compareOrders && request.options.order == GrowthOrder::Fifo) {
            SimulationInput input;
            result = LoadSimulationInput(request, report.input, input, out);
            if (result.Ok()) {
                KineticRun run;
                result = SimulateKineticInput(request, input, report, run, out);
            }
        } else {
            const std::string line = "--order and --compare-orders apply to the aTAM model.";
            out.Error(line + "\n");
            result = CommandResult::Failure(CommandResult::Kind::Failed, line);
        }
    } catch (const std::bad_alloc&) {
        // The input and the run are local to the try block, so their memory is already released
        // when this line is built. The handler stands before the one for std::exception, which
        // would otherwise catch std::bad_alloc too.
        const std::string line =
            "Out of memory: the assembly needs more memory than there is; try a lower --max-tiles.";
        out.Error(line + "\n");
        result = CommandResult::Failure(CommandResult::Kind::Failed, line);
    } catch (const std::exception& e) {
        const std::string line = std::string("The simulation failed: ") + e.what();
        out.Error(line + "\n");
        result = CommandResult::Failure(CommandResult::Kind::Failed, line);
    }
    // A success keeps the 0 or 1 that SimulateKineticInput chose; any failure, including one
    // before the simulation, takes the status of its result.
    if (!result.Ok()) report.exitStatus = result.ExitStatus();
    return result;
}

}  // namespace vantrel::commands
