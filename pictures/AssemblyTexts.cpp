#include "pictures/AssemblyTexts.h"

#include <cmath>
#include <sstream>

using namespace vantrel::assembly;

namespace vantrel::pictures {

std::string DescribePosition(const Simulator& simulator, long long x, long long y) {
    std::ostringstream text;
    const int type = simulator.TileAt(x, y);
    if (type < 0) {
        text << "(" << x << ", " << y << "): empty";
        return text.str();
    }
    const TileTypes& types = simulator.Types();
    const TileGlues& glues = types.glues[static_cast<std::size_t>(type)];
    text << "Tile (" << x << ", " << y << "): " << types.names[static_cast<std::size_t>(type)];
    const char* const sideNames[4] = {"N", "E", "S", "W"};
    for (int s = 0; s < 4; ++s)
        text << "   " << sideNames[s] << ": " << types.glueLabels[static_cast<std::size_t>(glues.glue[s])]
             << " (" << glues.strength[s] << ")";
    return text.str();
}

std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string AssemblyStatus(const Simulator& simulator, double attachmentsPerSecond) {
    std::ostringstream text;
    text << "Tiles: " << GroupThousands(simulator.TilesPlaced())
         << "   Attachments per second: " << GroupThousands(std::llround(attachmentsPerSecond)) << "   Box: ";
    const SiteBox box = simulator.BoundingBox();
    if (box.IsEmpty())
        text << "none";
    else
        text << "(" << box.minX << ", " << box.minY << ") to (" << box.maxX << ", " << box.maxY << "), "
             << GroupThousands(box.Width()) << " x " << GroupThousands(box.Height());
    text << "   Frontier: " << GroupThousands(simulator.FrontierSize());
    return text.str();
}

}  // namespace vantrel::pictures
