#include "pictures/AssemblyPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

using namespace vantrel::model;
using namespace vantrel::assembly;

namespace vantrel::pictures {

bool ParseTileColor(const std::string& text, uint8_t rgb[3]) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int r, g, b;
    char end;
    if (std::sscanf(t.c_str(), "rgb(%d,%d,%d%c", &r, &g, &b, &end) == 4 && end == ')' &&
        t.find(')') == t.size() - 1) {
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
        rgb[0] = static_cast<uint8_t>(r);
        rgb[1] = static_cast<uint8_t>(g);
        rgb[2] = static_cast<uint8_t>(b);
        return true;
    }
    if (t.size() == 7 && t[0] == '#' && t.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        const unsigned long v = std::stoul(t.substr(1), nullptr, 16);
        rgb[0] = static_cast<uint8_t>(v >> 16);
        rgb[1] = static_cast<uint8_t>(v >> 8);
        rgb[2] = static_cast<uint8_t>(v);
        return true;
    }
    static const struct {
        const char* name;
        uint8_t r, g, b;
    } names[] = {{"black", 0, 0, 0},           {"white", 255, 255, 255},     {"red", 255, 0, 0},
                 {"green", 0, 128, 0},         {"blue", 0, 0, 255},          {"yellow", 255, 255, 0},
                 {"cyan", 0, 255, 255},        {"magenta", 255, 0, 255},     {"gray", 128, 128, 128},
                 {"grey", 128, 128, 128},      {"orange", 255, 165, 0},      {"purple", 128, 0, 128},
                 {"brown", 165, 42, 42},       {"pink", 255, 192, 203},      {"violet", 238, 130, 238},
                 {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211}, {"darkgray", 169, 169, 169},
                 {"darkgrey", 169, 169, 169},  {"navy", 0, 0, 128},          {"lime", 0, 255, 0}};
    for (const auto& n : names)
        if (t == n.name) {
            rgb[0] = n.r;
            rgb[1] = n.g;
            rgb[2] = n.b;
            return true;
        }
    return false;
}

bool AssemblyPicture(const Simulator& simulator, const std::vector<SeedPlacement>& seeds, int maxSide,
                     int& width, int& height, std::vector<uint8_t>& rgb) {
    return AssemblyPicture(
        simulator.BoundingBox(), simulator.Types().colors, seeds,
        [&simulator](const TileVisit& visit) { simulator.ForEachTile(visit); }, maxSide, width, height, rgb);
}

bool AssemblyPicture(const SiteBox& box, const std::vector<std::string>& colors,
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
    rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);

    std::vector<std::array<uint8_t, 3>> colours(colors.size());
    for (std::size_t t = 0; t < colors.size(); ++t) {
        uint8_t c[3] = {200, 200, 200};  // light grey for a tile without a colour
        if (!colors[t].empty() && !ParseTileColor(colors[t], c)) c[0] = c[1] = c[2] = 200;
        colours[t] = {c[0], c[1], c[2]};
    }
    std::vector<char> seedType(colors.size(), 0);
    std::set<std::pair<long long, long long>> seedAt;
    for (const SeedPlacement& s : seeds) {
        seedType[s.type] = 1;
        seedAt.emplace(s.x, s.y);
    }

    // Tiles come by rows from the lowest; the rows of one picture row (counted from the top) are
    // summed, then divided by the positions each pixel covers.
    std::vector<uint64_t> sums(static_cast<std::size_t>(w) * 3, 0);
    long long band = -1;
    auto flush = [&]() {
        if (band < 0) return;
        const long long rows = covered(band, h, box.Height());
        uint8_t* row = rgb.data() + static_cast<std::size_t>(band) * static_cast<std::size_t>(w) * 3;
        for (long long c = 0; c < w; ++c) {
            const uint64_t area = static_cast<uint64_t>(rows * covered(c, w, box.Width()));
            for (int k = 0; k < 3; ++k) {
                if (area > 0) row[c * 3 + k] = static_cast<uint8_t>((sums[c * 3 + k] + area / 2) / area);
                sums[c * 3 + k] = 0;
            }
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
        std::array<uint8_t, 3> c = colours[type];
        if (seedType[type] && seedAt.count({x, y})) c = {255, 0, 0};
        const long long column = (x - box.minX) * w / boxColumns;
        for (int k = 0; k < 3; ++k) sums[column * 3 + k] += c[k];
    });
    flush();
    return true;
}

}  // namespace vantrel::pictures
