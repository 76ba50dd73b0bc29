#ifndef VANTREL_MODEL_LIMITS_H
#define VANTREL_MODEL_LIMITS_H

#include <string>

namespace vantrel::model {

// The limits of the numbers users give Vantrel's commands, one row each, shared by every front
// end: vantrel-cli reads --NAME VALUE against a row, Python the argument of the same meaning,
// and both refuse a value outside it with LimitMessage's line, so that a limit and its text are
// written once. A new limit is one row here (its id added to LimitId in the same place).
enum class LimitId {
    Stages,           // the fractal stage a simulation grows and checks
    MaxTiles,         // the tile limit of a simulation, seed tiles included
    Box,              // a simulation's box radius around its first seed tile
    CompareOrders,    // random orders grown and compared with the main run
    Threads,          // threads of the checks after growth
    PictureSize,      // the longest side of a simulation's picture, in pixels
    Temperature,      // the temperature of a simulation
    RenderStage,      // the growth stage a shape's picture shows
    CellSize,         // pixels a cell in a shape's picture
    Strength,         // a glue's strength in a tileset, as the tileset readers hold it
    Coordinate,       // |x| and |y| of a seed or a placed tile: the simulator's reach
    TileTemperature,  // the temperature a tileset holds, as the tileset readers read it
    MaxEvents,        // the event limit of a kinetic simulation, refused detachments included
    Block,            // the side of a proofreading block
};

struct Limit {
    LimitId id;
    const char* option;     // vantrel-cli's option: "--stages"
    const char* parameter;  // the Python argument: "stages"
    long long least;        // the smallest value allowed
    long long most;         // the largest value allowed
    const char* noun;       // what a value is, for the message: "a stage"
};

inline constexpr Limit kLimits[] = {
    {LimitId::Stages, "--stages", "stages", 1, 61, "a stage"},
    {LimitId::MaxTiles, "--max-tiles", "max_tiles", 1, 9223372036854775807LL, "a number of tiles"},
    {LimitId::Box, "--box", "box", 0, 9223372036854775807LL, "a number of positions"},
    {LimitId::CompareOrders, "--compare-orders", "compare_orders", 0, 1000, "a number of orders"},
    {LimitId::Threads, "--threads", "threads", 1, 256, "a number of threads"},
    {LimitId::PictureSize, "--picture-size", "picture_size", 1, 65535, "a number of pixels"},
    {LimitId::Temperature, "--temperature", "temperature", 1, 2147483647, "a temperature"},
    {LimitId::RenderStage, "--stage", "stage", 1, 10000, "a stage"},
    {LimitId::CellSize, "--cell-size", "cell_size", 1, 1000000, "a number of pixels"},
    {LimitId::Strength, "", "strength", 0, 1LL << 30, "a strength"},
    {LimitId::Coordinate, "", "x", -(1LL << 30), 1LL << 30, "a coordinate"},
    {LimitId::TileTemperature, "", "temperature", 1, 1LL << 30, "a temperature"},
    {LimitId::MaxEvents, "--max-events", "max_events", 1, 9223372036854775807LL, "a number of events"},
    {LimitId::Block, "--block", "k", 2, 16, "a block side"},
};

// The row of id.
constexpr const Limit& LimitOf(LimitId id) {
    for (const Limit& limit : kLimits)
        if (limit.id == id) return limit;
    return kLimits[0];  // every id has its row (checked below)
}

constexpr bool EveryLimitHasItsRow() {
    int n = 0;
    for (const Limit& limit : kLimits) {
        if (limit.id != static_cast<LimitId>(n) || limit.least > limit.most) return false;
        ++n;
    }
    return n == static_cast<int>(LimitId::Block) + 1;
}
static_assert(EveryLimitHasItsRow(), "kLimits holds one row per LimitId, in the enum's order");

constexpr bool WithinLimit(LimitId id, long long value) {
    return value >= LimitOf(id).least && value <= LimitOf(id).most;
}

// "a stage from 1 to 61": what a value of the row must be.
std::string LimitExpected(LimitId id);

// The refusal of value (as the user wrote it) for the option or argument name:
// "invalid value '99' for --stages: expected a stage from 1 to 61".
std::string LimitMessage(LimitId id, const std::string& name, const std::string& value);

// The limits of users' numbers that need not be whole, shared by the front ends as kLimits is:
// each a finite number above the row's least (which is not allowed itself).
enum class RealLimitId {
    Gmc,      // the free energy of a tile type's concentration in the kinetic model, kT
    Gse,      // the free energy of one unit of bond strength in the kinetic model, kT
    MaxTime,  // the simulated time a kinetic run stops at, seconds
};

struct RealLimit {
    RealLimitId id;
    const char* option;     // vantrel-cli's option: "--gmc"
    const char* parameter;  // the Python argument: "gmc"
    double above;           // values must lie above it
    const char* expected;   // what a value is, for the message: "a free energy above 0 (in kT)"
};

inline constexpr RealLimit kRealLimits[] = {
    {RealLimitId::Gmc, "--gmc", "gmc", 0, "a free energy above 0 (in kT)"},
    {RealLimitId::Gse, "--gse", "gse", 0, "a free energy above 0 (in kT)"},
    {RealLimitId::MaxTime, "--max-time", "max_time", 0, "a number of seconds above 0"},
};

constexpr const RealLimit& RealLimitOf(RealLimitId id) {
    for (const RealLimit& limit : kRealLimits)
        if (limit.id == id) return limit;
    return kRealLimits[0];  // every id has its row (checked below)
}

constexpr bool EveryRealLimitHasItsRow() {
    int n = 0;
    for (const RealLimit& limit : kRealLimits) {
        if (limit.id != static_cast<RealLimitId>(n)) return false;
        ++n;
    }
    return n == static_cast<int>(RealLimitId::MaxTime) + 1;
}
static_assert(EveryRealLimitHasItsRow(), "kRealLimits holds one row per RealLimitId, in the enum's order");

// Reads text, a decimal number with an optional exponent and nothing else, into value when it is
// finite and within the limit of id. False, with value unchanged, otherwise.
bool ParseRealWithin(const std::string& text, RealLimitId id, double& value);

// The refusal of value for the option or argument name: "invalid value '0' for --gmc: expected a
// free energy above 0 (in kT)".
std::string RealLimitMessage(RealLimitId id, const std::string& name, const std::string& value);

// The number of threads when none is asked for: the processor's cores within the Threads limit.
int DefaultThreads();

}  // namespace vantrel::model

#endif
