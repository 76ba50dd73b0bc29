// The files of a simulation besides its report: the positions list and the picture.

#include "commands/SimulationFiles.h"

#include <charconv>

#include "model/AtomicFile.h"
#include "pictures/AssemblyPicture.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

// "x y name" for every tile, by rows from the lowest, in blocks of 1 MiB: a list of a billion
// tiles goes out as it is read from the grid (to a pipe as well as to a file).
void WritePositions(const Simulator& simulator, const TileTypes& types, std::ostream& out) {
    const std::size_t block = std::size_t(1) << 20;
    std::string text;
    text.reserve(block + 256);
    char number[24];
    auto append = [&](long long v) {
        const std::to_chars_result end = std::to_chars(number, number + sizeof number, v);
        text.append(number, end.ptr);
    };
    simulator.ForEachTile([&](long long x, long long y, int type) {
        append(x);
        text += ' ';
        append(y);
        text += ' ';
        text += types.names[type];
        text += '\n';
        if (text.size() >= block) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    });
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool WriteTextFile(const std::string& path, const std::string& what,
                   const std::function<void(std::ostream&)>& write, MessageSink& out) {
    AtomicFile file(path);
    if (file.IsOpen()) {
        write(file.Stream());
        if (file.Commit()) return true;
    }
    out.Error("Cannot write " + what + " '" + path + "'.\n");
    return false;
}

SimulationPicture MakeSimulationPicture(const Simulator& simulator, const std::vector<SeedPlacement>& seeds,
                                        int maxSide, SimulationReport& report) {
    SimulationPicture picture;
    picture.made = AssemblyPicture(simulator, seeds, maxSide, picture.width, picture.height, picture.rgb);
    const SiteBox box = simulator.BoundingBox();
    if (picture.made && (box.Width() > picture.width || box.Height() > picture.height))
        report.notes.push_back("The picture shows " + std::to_string(box.Width()) + " x " +
                               std::to_string(box.Height()) + " positions in " +
                               std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                               " pixels.");
    return picture;
}

}  // namespace vantrel::commands
