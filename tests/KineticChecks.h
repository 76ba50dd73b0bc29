#ifndef VANTREL_TESTS_KINETICCHECKS_H
#define VANTREL_TESTS_KINETICCHECKS_H

// What a kinetic simulator's state must be, recomputed from its tiles alone: for the property
// test of kinetic_simulator_test.cpp and the fuzz harness fuzz_kinetic.cpp.

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "tiles/Strength.h"

// "" when simulator's state holds, else the first thing wrong: every seed tile in place, every
// tile joined to a seed tile through bonds of positive strength, and the total rate equal to the
// sum of every event's rate recomputed from the tiles (weights: the relative concentrations,
// empty for all 1).
inline std::string KineticStateProblem(const vantrel::assembly::KineticSimulator& simulator,
                                       const std::vector<double>& weights = {}) {
    using namespace vantrel::assembly;
    const TileTypes& types = simulator.Types();
    const KineticOptions& options = simulator.Options();
    std::map<std::pair<long long, long long>, int> tiles;
    simulator.ForEachTile([&](long long x, long long y, int t) { tiles[{x, y}] = t; });
    if (static_cast<long long>(tiles.size()) != simulator.Tiles()) return "the tile count is off";
    for (const SeedPlacement& s : simulator.Seeds())
        if (simulator.TileAt(s.x, s.y) != s.type) return "a seed tile is missing";
    const int dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    auto at = [&](long long x, long long y) {
        auto found = tiles.find({x, y});
        return found == tiles.end() ? -1 : found->second;
    };
    auto half = [&](int t) { return t >= 0 && types.IsHalf(t); };
    auto inner = [&](int t, int side) { return half(t) && types.innerSide[t] == side; };
    // The bond between type a and type b across a's side, in units of Strength.
    auto bond = [&](int a, int side, int b) -> long long {
        if (a < 0 || b < 0 || inner(a, side) || inner(b, side ^ 2)) return 0;
        const TileGlues& ga = types.glues[static_cast<std::size_t>(a)];
        const TileGlues& gb = types.glues[static_cast<std::size_t>(b)];
        return types.Bond(ga.glue[side], ga.strength[side], gb.glue[side ^ 2], gb.strength[side ^ 2]).Units();
    };

    auto linked = [&](int a, int side, int b) {
        return bond(a, side, b) > 0 || (inner(a, side) && b >= 0 && types.otherHalf[a] == b);
    };
    auto isSeed = [&](long long x, long long y) {
        for (const SeedPlacement& s : simulator.Seeds())
            if (s.x == x && s.y == y) return true;
        return false;
    };
    for (const auto& [place, t] : tiles) {
        if (!half(t) || isSeed(place.first, place.second)) continue;
        const int k = types.innerSide[t];
        if (at(place.first + dx[k], place.second + dy[k]) != types.otherHalf[t])
            return "a half of a double tile stands without its other half";
    }

    // Joined to the seed.
    std::map<std::pair<long long, long long>, bool> reached;
    std::vector<std::pair<long long, long long>> queue;
    for (const SeedPlacement& s : simulator.Seeds()) {
        reached[{s.x, s.y}] = true;
        queue.push_back({s.x, s.y});
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto [x, y] = queue[i];
        for (int s = 0; s < 4; ++s) {
            const long long nx = x + dx[s], ny = y + dy[s];
            if (!linked(at(x, y), s, at(nx, ny)) || reached.count({nx, ny})) continue;
            reached[{nx, ny}] = true;
            queue.push_back({nx, ny});
        }
    }
    if (reached.size() != tiles.size()) return "a tile is not joined to the seed through bonds";

    // The rates.
    const double kf = options.forwardRate;
    auto leave = [&](long long b) {
        return kf *
               std::exp(-static_cast<double>(b) / vantrel::tiles::Strength::kUnitsPerWhole * options.gse);
    };
    auto weightOf = [&](int t) { return weights.empty() ? 1.0 : weights[static_cast<std::size_t>(t)]; };
    auto bondSum = [&](int t, long long x, long long y) {
        long long b = 0;
        for (int s = 0; s < 4; ++s) b += bond(t, s, at(x + dx[s], y + dy[s]));
        return b;
    };
    double total = 0;
    // The empty positions beside a tile, and with double tiles those west and north of them (a
    // unit's first position, whose other one lies beside a tile).
    std::map<std::pair<long long, long long>, bool> sites;
    for (const auto& [place, t] : tiles) {
        const auto [x, y] = place;
        for (int s = 0; s < 4; ++s) {
            const long long nx = x + dx[s], ny = y + dy[s];
            if (at(nx, ny) < 0) sites[{nx, ny}] = true;
            if (!types.HasDoubles()) continue;
            if (at(nx - 1, ny) < 0) sites[{nx - 1, ny}] = true;
            if (at(nx, ny + 1) < 0) sites[{nx, ny + 1}] = true;
        }
        if (isSeed(x, y)) continue;
        if (!half(t)) {
            total += leave(bondSum(t, x, y));
        } else if (types.firstHalf[t]) {
            const int k = types.innerSide[t];
            total += leave(bondSum(t, x, y) + bondSum(types.otherHalf[t], x + dx[k], y + dy[k]));
        }
    }
    auto takes = [&](long long x, long long y) {
        return at(x, y) < 0 && (!options.bounded || options.box.Contains(x, y));
    };
    for (const auto& [place, unused] : sites) {
        const auto [x, y] = place;
        if (!takes(x, y)) continue;
        double weight = 0;
        for (int t = 0; t < types.Count(); ++t) {
            bool binds = false;
            if (!half(t)) {
                for (int s = 0; s < 4 && !binds; ++s) binds = bond(t, s, at(x + dx[s], y + dy[s])) > 0;
            } else if (types.firstHalf[t]) {
                // The unit with its first half here, its other half across the inner side k.
                const int k = types.innerSide[t], u = types.otherHalf[t];
                const long long ox = x + dx[k], oy = y + dy[k];
                if (!takes(ox, oy)) continue;
                binds = bondSum(t, x, y) > 0 || bondSum(u, ox, oy) > 0;
            }
            if (binds) weight += weightOf(t);
        }
        total += kf * std::exp(-options.gmc) * weight;
    }
    const double have = simulator.TotalRate();
    if (std::fabs(have - total) > 1e-9 * std::max(std::fabs(total), 1e-300) + 1e-300)
        return "the total rate is " + std::to_string(have) + ", the events' rates sum to " +
               std::to_string(total);
    return "";
}

// The settings of round of a property test over random tilesets of count tile types: relative
// concentrations (every third round; else all 1), free energies from random, fission every other
// round, a box every fourth, and small bounds.
inline void RandomKineticSettings(int round, int count, std::mt19937& random, std::vector<double>& weights,
                                  vantrel::assembly::KineticOptions& options) {
    weights.clear();
    if (round % 3 == 0)
        for (int t = 0; t < count; ++t) weights.push_back(0.25 * static_cast<double>(random() % 8));
    options = {};
    options.gse = 0.5 + static_cast<double>(random() % 8) * 0.5;
    options.gmc = 0.5 + static_cast<double>(random() % 12) * 0.5;
    options.fission = round % 2 == 1;
    options.randomSeed = static_cast<uint64_t>(round);
    options.maxEvents = 400;
    options.maxTiles = 200;
    if (round % 4 == 2) {
        options.bounded = true;
        options.box = {-3, -3, 3, 3};
    }
}

// Steps kinetic until it holds exactly atam's tiles, or no event is left or a bound is reached;
// true when it got there. Tiles held by one bond come and go (and may make up the count for a
// while), so the assembly is compared whenever it holds as many tiles as the aTAM assembly.
inline bool StepUntilTheAtamAssembly(vantrel::assembly::KineticSimulator& kinetic,
                                     const vantrel::assembly::Simulator& atam) {
    using vantrel::assembly::KineticEvent;
    while (kinetic.Step() != KineticEvent::None) {
        if (kinetic.Tiles() != atam.TilesPlaced()) continue;
        long long different = 0;
        kinetic.ForEachTile([&](long long x, long long y, int t) { different += atam.TileAt(x, y) != t; });
        if (different == 0) return true;
    }
    return false;
}

#endif
