// The kinetic simulator's events for a tileset with double tiles. Every event of such a tileset
// comes here (KineticSimulator::DoubleEvent), so that the paths of KineticSimulator.cpp stay as
// fast as they are for tilesets without them.
//
// A unit's events live at its first position: an empty position's rate class counts the lone
// tile types that bind there and the units whose first half would lie there (their other
// position east for an east-west unit, south for a north-south one); a placed unit's first half
// holds the unit's departure, with the bond sum of both halves' outer sides, and its second half
// holds no event. So a position's class depends on more than its four neighbours, and after a
// change every position that can see it is refreshed from its state (RefreshNear): ten, against
// five and a step by the bond's difference without double tiles.
//
// The inner sides of the halves bind nothing (their faces are cleared, OuterBond skips them) but
// link the halves when pieces are searched (Linked), so that a unit always leaves as one, with a
// departing tile's piece or alone.

#include "assembly/KineticSimulator.h"

#include <cstddef>
#include <vector>

#include "model/Side.h"

using namespace vantrel::model;

namespace vantrel::assembly {

namespace {

const int kDx[4] = {0, 1, 0, -1};
const int kDy[4] = {1, 0, -1, 0};

}  // namespace

void KineticSimulator::ClearInnerFaces() {
    outerFace.assign(types->faces.begin(), types->faces.end());
    for (int t = 0; t < types->Count(); ++t) {
        if (!types->IsHalf(t)) continue;
        const int inner = types->innerSide[t];
        outerFace[static_cast<std::size_t>(t) * 4 + static_cast<std::size_t>(inner)] = 0;
        // attachFace[(t + 1) * 4 + s] is what t shows a position on that position's side s, t's
        // side opposite s: for t's inner side, the entry of the opposite side.
        attachFace[(static_cast<std::size_t>(t) + 1) * 4 + static_cast<std::size_t>(inner ^ 2)] = 0;
    }
}

long long KineticSimulator::OuterBond(int a, int side, int b) const {
    if (b < 0) return 0;
    const uint32_t fa = outerFace[static_cast<std::size_t>(a) * 4 + static_cast<std::size_t>(side)];
    const uint32_t fb = outerFace[static_cast<std::size_t>(b) * 4 + static_cast<std::size_t>(side ^ 2)];
    return fa == fb ? faceUnits[fa] : OtherBond(fa, fb);
}

long long KineticSimulator::OuterBondSum(Place p, int type) {
    long long b = 0;
    for (int s = 0; s < 4; ++s) b += OuterBond(type, s, TypeOf(CellAt(Toward(p, s, false))));
    return b;
}

bool KineticSimulator::Linked(int tq, int side, int tn) const {
    if (tn < 0) return false;
    if (types->IsHalf(tq) && types->innerSide[tq] == side && types->otherHalf[tq] == tn) return true;
    return OuterBond(tq, side, tn) > 0;
}

double KineticSimulator::ArrivalWeight(Place p, double pick, int& type, int& across) {
    type = -1;
    across = -1;
    double sum = 0;
    const int32_t px = RelX(p), py = RelY(p);
    if (!Takes(px, py)) return 0;
    // Whether tile type t binds face f across its side s with a positive strength.
    auto binds = [this](int32_t t, int s, uint32_t f) {
        const TileGlues& glues = types->glues[static_cast<std::size_t>(t)];
        return f != 0 &&
               types->Bond(glues.glue[s], glues.strength[s], types->faceGlue[f], types->faceStrength[f]) > 0;
    };
    // Calls visit(t) for every type listed under side s for face f: its glue's and its partners'.
    auto listed = [this](int s, uint32_t f, auto&& visit) {
        if (f == 0) return;
        const int32_t g = types->faceGlue[f];
        for (const int32_t *t = types->CandidatesBegin(s, g), *end = types->CandidatesEnd(s, g); t != end;
             ++t)
            visit(*t);
        for (const GluePartner *q = types->PartnersBegin(g), *end = types->PartnersEnd(g); q != end; ++q)
            for (const int32_t *t = types->CandidatesBegin(s, q->glue), *e = types->CandidatesEnd(s, q->glue);
                 t != e; ++t)
                visit(*t);
    };
    uint32_t face[4];
    for (int s = 0; s < 4; ++s) face[s] = attachFace[(CellAt(Toward(p, s, false)) & kTypeMask) * 4 + s];

    // Lone tile types, each counted at the first side it binds through.
    for (int s = 0; s < 4; ++s)
        listed(s, face[s], [&](int32_t t) {
            if (types->IsHalf(t) || !binds(t, s, face[s])) return;
            for (int r = 0; r < s; ++r)
                if (binds(t, r, face[r])) return;
            sum += weights[static_cast<std::size_t>(t)];
            if (type < 0 && pick < sum) type = t;
        });

    // Units whose first half's inner side k faces their other position q.
    for (const int k : {kEast, kSouth}) {
        if (!Takes(px + kDx[k], py + kDy[k])) continue;
        const Place q = Toward(p, k, true);
        if ((CellAt(q) & kTypeMask) != 0) continue;
        uint32_t across4[4];
        for (int s = 0; s < 4; ++s)
            across4[s] = attachFace[(CellAt(Toward(q, s, false)) & kTypeMask) * 4 + s];
        // Side i of the unit of first half f: 0 to 3 the first half's, 4 to 7 the second's. The
        // inner sides face the empty other position, which shows nothing.
        auto sideBinds = [&](int32_t f, int i) {
            return i < 4 ? binds(f, i, face[i]) : binds(types->otherHalf[f], i - 4, across4[i - 4]);
        };
        auto count = [&](int32_t f, int i) {
            if (!sideBinds(f, i)) return;
            for (int j = 0; j < i; ++j)
                if (sideBinds(f, j)) return;
            sum += weights[static_cast<std::size_t>(f)];
            if (type < 0 && pick < sum) {
                type = f;
                across = k;
            }
        };
        for (int s = 0; s < 4; ++s)
            listed(s, face[s], [&](int32_t t) {
                if (types->IsHalf(t) && types->firstHalf[t] && types->innerSide[t] == k) count(t, s);
            });
        for (int s = 0; s < 4; ++s)
            listed(s, across4[s], [&](int32_t u) {
                if (types->IsHalf(u) && !types->firstHalf[u] && types->innerSide[u] == (k ^ 2))
                    count(types->otherHalf[u], 4 + s);
            });
    }
    return sum;
}

uint32_t KineticSimulator::WantedDoubleClass(Place p) {
    const uint64_t cell = CellAt(p);
    if (ClassOf(cell) == kSeedClass) return kSeedClass;
    const int type = TypeOf(cell);
    if (type >= 0) {
        if (!types->IsHalf(type)) return DetachClass(OuterBondSum(p, type));
        if (!types->firstHalf[type]) return kNoClass;  // the unit's event is at its first half
        const Place q = Toward(p, types->innerSide[type], false);
        return DetachClass(OuterBondSum(p, type) + OuterBondSum(q, types->otherHalf[type]));
    }
    int picked = 0, across = 0;
    const double weight = ArrivalWeight(p, -1, picked, across);
    return AttachClass(weight);
}

void KineticSimulator::RefreshDouble(Place p) {
    MoveToClass(p, WantedDoubleClass(p));
    const uint64_t cell = CellAt(p);
    const int type = TypeOf(cell);
    // A second half (never a seed's: a seed tile is no unit's) refreshes its first half.
    if (type >= 0 && ClassOf(cell) != kSeedClass && types->IsHalf(type) && !types->firstHalf[type]) {
        const Place first = Toward(p, types->innerSide[type], false);
        MoveToClass(first, WantedDoubleClass(first));
    }
}

void KineticSimulator::RefreshNear(Place p) {
    const Place n = Toward(p, kNorth, true), s = Toward(p, kSouth, true), w = Toward(p, kWest, true);
    RefreshDouble(p);
    RefreshDouble(n);
    RefreshDouble(Toward(p, kEast, true));
    RefreshDouble(s);
    RefreshDouble(w);
    // Two steps away only an empty position can change: a tile's class depends on its
    // neighbours, and a unit's first half there has its second beside p (refreshed above).
    for (const Place far : {Toward(n, kWest, true), Toward(n, kEast, true), Toward(n, kNorth, true),
                            Toward(s, kWest, true), Toward(w, kWest, true)})
        if ((CellAt(far) & kTypeMask) == 0) RefreshDouble(far);
}

void KineticSimulator::PlaceUnit(Place p, int type, int across) {
    uint64_t& cell = CellRef(p);
    cell = (cell & ~uint64_t(kTypeMask)) | static_cast<uint64_t>(type + 1);
    grid.Touch(p.chunk);
    ++tiles;
    if (across < 0) {
        RefreshNear(p);
    } else {
        const Place q = Toward(p, across, true);
        uint64_t& other = CellRef(q);
        other = (other & ~uint64_t(kTypeMask)) | static_cast<uint64_t>(types->otherHalf[type] + 1);
        grid.Touch(q.chunk);
        ++tiles;
        RefreshNear(p);
        RefreshNear(q);
    }
    FlushTree();
}

bool KineticSimulator::AddUnit(int type, int across, long long x, long long y) {
    const long long rx = x - originX, ry = y - originY;
    const long long qx = across < 0 ? rx : rx + kDx[across], qy = across < 0 ? ry : ry + kDy[across];
    auto inside = [this](long long ax, long long ay) {
        return ax >= boundMinX && ax <= boundMaxX && ay >= boundMinY && ay <= boundMaxY;
    };
    if (!inside(rx, ry) || !inside(qx, qy)) return false;
    const Place p = PlaceOf(static_cast<int32_t>(rx), static_cast<int32_t>(ry), true);
    if ((CellAt(p) & kTypeMask) != 0) return false;
    long long bond = OuterBondSum(p, type);
    if (across >= 0) {
        const Place q = Toward(p, across, true);
        if ((CellAt(q) & kTypeMask) != 0) return false;
        bond += OuterBondSum(q, types->otherHalf[type]);
    }
    if (bond <= 0) return false;
    PlaceUnit(p, type, across);
    return true;
}

bool KineticSimulator::AddDouble(int first, long long x, long long y) {
    if (!types || first < 0 || first >= types->Count() || !types->IsHalf(first) || !types->firstHalf[first])
        return false;
    return AddUnit(first, types->innerSide[first], x, y);
}

KineticEvent KineticSimulator::DoubleEvent(Place p, uint32_t c, double residual) {
    const RateClass& rc = classes[c];
    if (rc.attach) {
        int type = -1, across = -1;
        const double weight = ArrivalWeight(p, residual / rc.rate * rc.weight, type, across);
        if (type < 0) ArrivalWeight(p, weight * (1 - 1e-12), type, across);  // rounding at the very end
        PlaceUnit(p, type, across);
        ++attachments;
        return KineticEvent::Attach;
    }
    const int type = TypeOf(CellAt(p));
    Place gone[2] = {p, p};
    int count = 1;
    if (types->IsHalf(type)) gone[count++] = Toward(p, types->innerSide[type], false);
    std::vector<Place> cut;
    if (!UnitDetachable(gone, count, cut)) {
        ++refused;
        return KineticEvent::Refused;
    }
    fissionTiles += static_cast<long long>(cut.size());
    cut.insert(cut.end(), gone, gone + count);
    RemoveDoublePiece(cut);
    ++detachments;
    return KineticEvent::Detach;
}

bool KineticSimulator::UnitDetachable(const Place* gone, int count, std::vector<Place>& cut) {
    auto same = [](Place a, Place b) { return a.chunk == b.chunk && a.at == b.at; };
    // The tiles linked to the leaving ones: at most six, each the start of a search.
    Place starts[6];
    std::size_t groups = 0;
    for (int i = 0; i < count; ++i) {
        const int type = TypeOf(CellAt(gone[i]));
        for (int s = 0; s < 4; ++s) {
            const Place n = Toward(gone[i], s, false);
            if (count == 2 && same(n, gone[1 - i])) continue;
            if (Linked(type, s, TypeOf(CellAt(n)))) starts[groups++] = n;
        }
    }
    if (groups <= 1) return true;

    // A search from each start in turn, one tile at a time each, through links, around the
    // leaving tiles; as KineticSimulator::Detachable does it for a lone tile.
    NewSearch();
    for (int i = 0; i < count; ++i) Seen(EntryOf(gone[i]), -1);
    std::vector<uint32_t>* queue = unitQueues;
    std::size_t head[6] = {0, 0, 0, 0, 0, 0};
    int parent[6];
    char anchored[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t g = 0; g < groups; ++g) {
        parent[g] = static_cast<int>(g);
        queue[g].clear();
        queue[g].push_back(EntryOf(starts[g]));
        Seen(EntryOf(starts[g]), static_cast<int>(g));
        if (ClassOf(CellAt(starts[g])) == kSeedClass) anchored[g] = 1;
    }
    auto root = [&parent](int g) {
        while (parent[g] != g) g = parent[g] = parent[parent[g]];
        return g;
    };
    auto exhausted = [&](int r) {
        for (std::size_t g = 0; g < groups; ++g)
            if (root(static_cast<int>(g)) == r && head[g] < queue[g].size()) return false;
        return true;
    };
    for (;;) {
        int roots = 0;
        bool allSettled = true, cutOff = false;
        for (std::size_t g = 0; g < groups; ++g) {
            if (root(static_cast<int>(g)) != static_cast<int>(g)) continue;
            ++roots;
            const bool done = exhausted(static_cast<int>(g));
            cutOff |= done && !options.fission;
            if (!done && !(options.fission && anchored[g])) allSettled = false;
        }
        // Groups that met in the round that exhausted them are one piece, not a piece cut off.
        if (roots == 1) return true;
        if (cutOff) return false;
        if (allSettled) break;
        for (std::size_t g = 0; g < groups; ++g) {
            const int r = root(static_cast<int>(g));
            if (head[g] >= queue[g].size() || (options.fission && anchored[r])) continue;
            const uint32_t k = queue[g][head[g]++];
            const Place q = PlaceOfEntry(k);
            const int tq = TypeOf(CellAt(q));
            for (int s = 0; s < 4; ++s) {
                const Place n = Toward(q, s, false);
                if (!Linked(tq, s, TypeOf(CellAt(n)))) continue;
                const int found = Seen(EntryOf(n), static_cast<int>(g));
                if (found != kNotSeen) {
                    if (found < 0) continue;  // a leaving tile
                    const int a = root(found), b = root(static_cast<int>(g));
                    if (a != b) {
                        parent[a] = b;
                        anchored[b] |= anchored[a];
                    }
                    continue;
                }
                queue[g].push_back(EntryOf(n));
                if (ClassOf(CellAt(n)) == kSeedClass) anchored[root(static_cast<int>(g))] = 1;
            }
        }
    }
    // With fission: the pieces that hold no seed tile leave too.
    for (std::size_t g = 0; g < groups; ++g) {
        if (anchored[root(static_cast<int>(g))]) continue;
        for (uint32_t k : queue[g]) cut.push_back(PlaceOfEntry(k));
    }
    return true;
}

void KineticSimulator::RemoveDoublePiece(const std::vector<Place>& piece) {
    for (const Place& p : piece) {
        CellRef(p) &= ~uint64_t(kTypeMask);
        grid.Touch(p.chunk);
    }
    tiles -= static_cast<long long>(piece.size());
    for (const Place& p : piece) RefreshNear(p);
    FlushTree();
}

}  // namespace vantrel::assembly
