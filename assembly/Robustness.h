#ifndef VANTREL_ASSEMBLY_ROBUSTNESS_H
#define VANTREL_ASSEMBLY_ROBUSTNESS_H

#include <map>
#include <vector>

#include "assembly/Simulator.h"

namespace vantrel::assembly {

// How exposed a tileset's abstract assembly is to the errors of the kinetic model, read from the
// assembly before any kinetic simulation: where a wrong tile can attach by one bond and be locked
// in by further growth, and which tiles can grow without the seed.
//
// A cooperative position is one whose tile attached through two inputs of strength 1 each. A wrong
// tile type there matches exactly one input: it carries the glue of one input side (with a
// positive strength) and not that of the other. Near Gmc = 2 Gse such a wrong tile arrives as
// often as the right one, holds by one bond for about e^Gse / k_f and is locked in when growth
// covers it first; the chance of an error at the position is about m e^(Gse - Gmc) for m such
// types, which is m e^(-Gse) at Gmc = 2 Gse.

struct RankedCount {
    int id = 0;  // a tile type or a glue number
    long long count = 0;
};

// Two tile types that bind each other with at least the temperature on their own: b on side
// `side` of a, through glue (a glue number) of that strength.
struct StrongPair {
    int a = 0, b = 0, side = 0, glue = 0;
    tiles::Strength strength;
};

struct RobustnessAnalysis {
    long long tiles = 0;  // tiles of the assembly
    long long seedTiles = 0;
    long long cooperative = 0;                 // positions whose tile attached through two strength-1 inputs
    long long singleInput = 0;                 // positions whose tile attached through one input
    long long wrongMatches = 0;                // the sum over the cooperative positions of their m
    std::map<int, long long> wrongHistogram;   // m -> the cooperative positions with it
    int mostWrong = 0;                         // the largest m of a position
    long long mostWrongX = 0, mostWrongY = 0;  // the first position (in row order) with it
    int mostWrongTile = -1;
    std::vector<RankedCount> exposedTypes;  // tile types by the sum of m over their positions, most first
    std::vector<RankedCount> exposedGlues;  // glues by the wrong attachments they hold, most first
    long long strongPairs = 0;              // pairs of tile types bound at the temperature
    std::vector<StrongPair> firstPairs;     // the first few, in file order
    // The longest chain of tile types, each bound to the one before at the temperature, all in one
    // direction (chainSide): its tile types, or unboundedChain when such a chain can repeat.
    std::vector<int> longestChain;
    int chainSide = 0;
    bool unboundedChain = false;
};

// Reads grown, a finished run (with the input sides it keeps per tile), at its temperature: the
// cooperative positions and their m, and the strong pairs and chains of its tile types. Keeps the
// top most exposed tile types and glues, and top strong pairs.
RobustnessAnalysis AnalyseRobustness(const Simulator& grown, int top);

// The predicted chance of an error at a cooperative position with m wrong tile types, at the free
// energies gmc and gse: m e^(gse - gmc), at most 1.
double PredictedPositionError(int m, double gmc, double gse);

// The Gse at which the expected errors per tile are rate, with Gmc = 2 Gse - epsilon, for an
// assembly of tiles tiles with wrongMatches the sum of m: the solution of wrongMatches e^(epsilon -
// Gse) = rate tiles. 0 when no position is exposed (wrongMatches 0), as any Gse will do.
double GseForErrorRate(long long wrongMatches, long long tiles, double rate, double epsilon);

}  // namespace vantrel::assembly

#endif
