#include "pictures/AssemblyPicture.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace vantrel::pictures {

bool AssemblyPicture(const Simulator& simulator, const std::vector<SeedPlacement>& seeds, int maxSide,
                     int& width, int& height, std::vector<uint8_t>& rgb) {
    return AssemblyPicture(
        simulator.BoundingBox(), simulator.Types().colors, seeds,
        [&simulator](const TileVisit& visit) { simulator.ForEachTile(visit); }, maxSide, width, height, rgb);
}

bool AssemblyPicture(const SiteBox& box, const std::vector<tiles::TileColor>& colors,
                     const std::vector<SeedPlacement>& seeds,
                     const std::function<void(const TileVisit&)>& forEachTile, int maxSide, int& width,
                     int& height, std::vector<uint8_t>& rgb) {
    if (box.IsEmpty()) return false;
    const long long longest = std::max(box.Width(), box.Height());
    const long long side = std::min<long long>(longest, maxSide > 0 ? maxSide : kMaxAssemblyPictureSide);
    // Position i of n along an axis falls in pixel i * pixels / n; a pixel averages the
    // positions that fall in it.
    const long long w = std::max(1LL, (box.Width() * side + longest - 1) / longest);
    const long long h = std::max(1LL, (box.Height() * side + longest - 1) / longest);
    auto covered = [](long long pixel, long long pixels, long long n) {
        auto first = [&](long long p) { return (p * n + pixels - 1) / pixels; };  // first position of pixel p
        return first(pixel + 1) - first(pixel);
    };
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // Rows without a tile stay in the empty positions' colour.
    rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = kEmptyColour.r;
        rgb[i + 1] = kEmptyColour.g;
        rgb[i + 2] = kEmptyColour.b;
    }

    const std::vector<Rgb> colours = MakePalette(colors);
    std::vector<char> seedType(colors.size(), 0);
    std::set<std::pair<long long, long long>> seedAt;
    for (const SeedPlacement& s : seeds) {
        seedType[s.type] = 1;
        seedAt.emplace(s.x, s.y);
    }

    // Tiles come by rows from the lowest; the rows of one picture row (counted from the top) are
    // summed, then divided by the positions each pixel covers, the empty ones counted in the
    // empty positions' colour.
    std::vector<uint64_t> sums(static_cast<std::size_t>(w) * 3, 0);
    std::vector<uint64_t> tilesIn(static_cast<std::size_t>(w), 0);
    const uint8_t empty[3] = {kEmptyColour.r, kEmptyColour.g, kEmptyColour.b};
    long long band = -1;
    auto flush = [&]() {
        if (band < 0) return;
        const long long rows = covered(band, h, box.Height());
        uint8_t* row = rgb.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(w) * 3;
        for (long long c = 0; c < w; ++c) {
            const uint64_t area = static_cast<uint64_t>(rows * covered(c, w, box.Width()));
            const uint64_t emptyPositions = area > tilesIn[c] ? area - tilesIn[c] : 0;
            for (int k = 0; k < 3; ++k) {
                const uint64_t sum = sums[c * 3 + k] + emptyPositions * empty[k];
                if (area > 0) row[c * 3 + k] = static_cast<uint8_t>((sum + area / 2) / area);
                sums[c * 3 + k] = 0;
            }
            tilesIn[c] = 0;
        }
    };
    // The box's rows and columns, at least 1 each since the box is not empty.
    const long long boxRows = std::max(1LL, box.Height()), boxColumns = std::max(1LL, box.Width());
    forEachTile([&](long long x, long long y, int type) {
        const long long b = (box.maxY - y) * h / boxRows;
        if (b != band) {
            flush();
            band = b;
        }
        const Rgb& c = seedType[type] && seedAt.count({x, y}) ? kSeedColour : colours[type];
        const long long column = (x - box.minX) * w / boxColumns;
        sums[column * 3] += c.r;
        sums[column * 3 + 1] += c.g;
        sums[column * 3 + 2] += c.b;
        ++tilesIn[column];
    });
    flush();
    return true;
}

}  // namespace vantrel::pictures
