// The robustness analysis of an abstract assembly: one pass over its tiles for the cooperative
// positions (their wrong tile types counted once for each pair of input glues, since the same
// few pairs recur over a large assembly), then the tile types' strong bonds as a graph, one per
// direction, for the pairs and chains that grow without the seed.

#include "assembly/Robustness.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace vantrel::assembly {

namespace {

const int kDx[4] = {0, 1, 0, -1};
const int kDy[4] = {1, 0, -1, 0};

// The wrong tile types at a cooperative position with inputs on sides s1 and s2 facing glues g1 and
// g2: those with exactly one of the two (on its side, with a positive strength), and how many of
// them carry each.
struct Wrong {
    long long onFirst = 0, onSecond = 0;
};

Wrong CountWrong(const TileTypes& types, int s1, int32_t g1, int s2, int32_t g2) {
    const int32_t *a = types.CandidatesBegin(s1, g1), *aEnd = types.CandidatesEnd(s1, g1);
    const int32_t *b = types.CandidatesBegin(s2, g2), *bEnd = types.CandidatesEnd(s2, g2);
    Wrong wrong;
    // Both lists are in file order: the types in one and not the other.
    while (a != aEnd || b != bEnd) {
        if (b == bEnd || (a != aEnd && *a < *b)) {
            ++wrong.onFirst;
            ++a;
        } else if (a == aEnd || *b < *a) {
            ++wrong.onSecond;
            ++b;
        } else {
            ++a;
            ++b;
        }
    }
    return wrong;
}

std::vector<RankedCount> Ranked(const std::unordered_map<int, long long>& counts, int top) {
    std::vector<RankedCount> ranked;
    for (const auto& [id, count] : counts)
        if (count > 0) ranked.push_back({id, count});
    std::sort(ranked.begin(), ranked.end(), [](const RankedCount& x, const RankedCount& y) {
        return x.count != y.count ? x.count > y.count : x.id < y.id;
    });
    if (ranked.size() > static_cast<std::size_t>(top)) ranked.resize(static_cast<std::size_t>(top));
    return ranked;
}

}  // namespace

namespace {

// The cooperative positions of the grown assembly with their wrong tile types, and the tile types
// and glues most exposed to them.
void CountCooperative(const Simulator& grown, int top, RobustnessAnalysis& analysis) {
    const TileTypes& types = grown.Types();
    std::map<std::tuple<int, int32_t, int, int32_t>, Wrong> memo;
    std::unordered_map<int, long long> byType, byGlue;
    grown.ForEachTile([&](long long x, long long y, int type) {
        ++analysis.tiles;
        const int inputs = grown.InputSidesAt(x, y);
        if (inputs == 0) {
            ++analysis.seedTiles;
            return;
        }
        int sides[4], n = 0;
        for (int s = 0; s < 4; ++s)
            if (inputs & (1 << s)) sides[n++] = s;
        if (n == 1) {
            ++analysis.singleInput;
            return;
        }
        if (n != 2) return;
        int32_t glue[2];
        for (int i = 0; i < 2; ++i) {
            const int s = sides[i];
            const int neighbour = grown.TileAt(x + kDx[s], y + kDy[s]);
            if (neighbour < 0) return;  // an input always has its tile; no guess where it has not
            glue[i] = types.glues[static_cast<std::size_t>(neighbour)].glue[(s + 2) & 3];
        }
        ++analysis.cooperative;
        const auto key = std::make_tuple(sides[0], glue[0], sides[1], glue[1]);
        auto found = memo.find(key);
        if (found == memo.end())
            found = memo.emplace(key, CountWrong(types, sides[0], glue[0], sides[1], glue[1])).first;
        const Wrong& wrong = found->second;
        const long long m = wrong.onFirst + wrong.onSecond;
        analysis.wrongMatches += m;
        ++analysis.wrongHistogram[static_cast<int>(m)];
        if (m > analysis.mostWrong) {
            analysis.mostWrong = static_cast<int>(m);
            analysis.mostWrongX = x;
            analysis.mostWrongY = y;
            analysis.mostWrongTile = type;
        }
        byType[type] += m;
        byGlue[glue[0]] += wrong.onFirst;
        byGlue[glue[1]] += wrong.onSecond;
    });
    analysis.exposedTypes = Ranked(byType, top);
    analysis.exposedGlues = Ranked(byGlue, top);
}

// The strong bonds, by side: next[s][a] lists the types b that bind on side s of a with at least
// tau on their own. Counts the pairs (each once: b north or east of a) and keeps the first top.
using StrongBonds = std::vector<std::vector<int>>;
void FindStrongBonds(const TileTypes& types, tiles::Strength tau, int top, StrongBonds next[4],
                     RobustnessAnalysis& analysis) {
    const int count = types.Count();
    for (int s = 0; s < 4; ++s) next[s].resize(static_cast<std::size_t>(count));
    for (int a = 0; a < count; ++a)
        for (int s = 0; s < 4; ++s) {
            const TileGlues& ga = types.glues[static_cast<std::size_t>(a)];
            if (ga.glue[s] == kNoGlue) continue;
            const int opposite = (s + 2) & 3;
            for (const int32_t* b = types.CandidatesBegin(opposite, ga.glue[s]);
                 b != types.CandidatesEnd(opposite, ga.glue[s]); ++b) {
                const TileGlues& gb = types.glues[static_cast<std::size_t>(*b)];
                const tiles::Strength strength =
                    types.Bond(ga.glue[s], ga.strength[s], gb.glue[opposite], gb.strength[opposite]);
                if (strength < tau) continue;
                next[s][static_cast<std::size_t>(a)].push_back(*b);
                if (s != 0 && s != 1) continue;
                ++analysis.strongPairs;
                if (analysis.firstPairs.size() < static_cast<std::size_t>(top))
                    analysis.firstPairs.push_back({a, *b, s, ga.glue[s], strength});
            }
        }
}

// The longest chain of strong bonds toward side s, by depth-first search for the longest paths;
// a cycle makes it unbounded. Keeps it in analysis when longer than the one found so far.
void FindLongestChain(const StrongBonds& next, int s, RobustnessAnalysis& analysis) {
    const int count = static_cast<int>(next.size());
    std::vector<int> state(static_cast<std::size_t>(count), 0);  // 0 new, 1 on the stack, 2 done
    std::vector<int> length(static_cast<std::size_t>(count), 1), after(static_cast<std::size_t>(count), -1);
    for (int root = 0; root < count && !analysis.unboundedChain; ++root) {
        if (state[static_cast<std::size_t>(root)] != 0 || next[static_cast<std::size_t>(root)].empty())
            continue;
        std::vector<std::pair<int, std::size_t>> stack = {{root, 0}};
        state[static_cast<std::size_t>(root)] = 1;
        while (!stack.empty() && !analysis.unboundedChain) {
            auto& [node, edge] = stack.back();
            const std::vector<int>& out = next[static_cast<std::size_t>(node)];
            if (edge < out.size()) {
                const int b = out[edge++];
                if (state[static_cast<std::size_t>(b)] == 1) {
                    // A cycle: the chain from b round to b again.
                    analysis.unboundedChain = true;
                    analysis.chainSide = s;
                    analysis.longestChain.clear();
                    bool in = false;
                    for (const auto& entry : stack) {
                        if (entry.first == b) in = true;
                        if (in) analysis.longestChain.push_back(entry.first);
                    }
                    analysis.longestChain.push_back(b);
                } else if (state[static_cast<std::size_t>(b)] == 0) {
                    state[static_cast<std::size_t>(b)] = 1;
                    stack.push_back({b, 0});
                } else if (length[static_cast<std::size_t>(b)] + 1 > length[static_cast<std::size_t>(node)]) {
                    length[static_cast<std::size_t>(node)] = length[static_cast<std::size_t>(b)] + 1;
                    after[static_cast<std::size_t>(node)] = b;
                }
                continue;
            }
            state[static_cast<std::size_t>(node)] = 2;
            const int done = node;
            stack.pop_back();
            if (!stack.empty()) {
                const int parent = stack.back().first;
                if (length[static_cast<std::size_t>(done)] + 1 > length[static_cast<std::size_t>(parent)]) {
                    length[static_cast<std::size_t>(parent)] = length[static_cast<std::size_t>(done)] + 1;
                    after[static_cast<std::size_t>(parent)] = done;
                }
            }
        }
    }
    if (analysis.unboundedChain) return;
    for (int a = 0; a < count; ++a) {
        if (length[static_cast<std::size_t>(a)] < 2 ||
            length[static_cast<std::size_t>(a)] <= static_cast<int>(analysis.longestChain.size()))
            continue;
        analysis.chainSide = s;
        analysis.longestChain.clear();
        for (int t = a; t >= 0; t = after[static_cast<std::size_t>(t)]) analysis.longestChain.push_back(t);
    }
}

}  // namespace

RobustnessAnalysis AnalyseRobustness(const Simulator& grown, int top) {
    RobustnessAnalysis analysis;
    CountCooperative(grown, top, analysis);
    StrongBonds next[4];
    FindStrongBonds(grown.Types(), grown.Options().temperature, top, next, analysis);
    for (int s = 0; s < 4 && !analysis.unboundedChain; ++s) FindLongestChain(next[s], s, analysis);
    return analysis;
}

double PredictedPositionError(int m, double gmc, double gse) {
    return std::min(1.0, m * std::exp(gse - gmc));
}

double GseForErrorRate(long long wrongMatches, long long tiles, double rate, double epsilon) {
    if (wrongMatches <= 0 || tiles <= 0 || rate <= 0) return 0;
    return epsilon + std::log(static_cast<double>(wrongMatches) / (rate * static_cast<double>(tiles)));
}

}  // namespace vantrel::assembly
