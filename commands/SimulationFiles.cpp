// The files of a simulation besides its report: the positions list and the picture.

#include "commands/SimulationFiles.h"

#include <algorithm>
#include <charconv>

#include "model/AtomicFile.h"
#include "pictures/AssemblyRenderer.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace vantrel::commands {

// "x y name" for every tile, by rows from the lowest, in blocks of 1 MiB: a list of a billion
// tiles goes out as it is read from the grid (to a pipe as well as to a file).
void WritePositions(const Simulator& simulator, const TileTypes& types, std::ostream& out) {
    const std::size_t block = std::size_t(1) << 20;
    std::string text;
    // The size is tested only after a whole line is in, so the text can pass the block size by one
    // line. The 256 spare bytes let a line of ordinary length do that without a new allocation,
    // and a longer name only makes the string grow.
    text.reserve(block + 256);
    // A long long takes at most 20 characters with its sign, so to_chars cannot run out of room
    // and its error code needs no test. The digits are not null-terminated, so append takes the
    // end pointer.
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
        // Flushing between lines keeps each "x y name" line whole within one write.
        if (text.size() >= block) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    });
    // What is left after the last full block goes out here; without it, a list shorter than 1 MiB
    // would never be written.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool WriteTextFile(const std::string& path, const std::string& what,
                   const std::function<void(std::ostream&)>& write, MessageSink& out) {
    AtomicFile file(path);
    // A file that did not open and a Commit that failed both fall through to the one error line
    // below; write is not called when the file is not open.
    if (file.IsOpen()) {
        write(file.Stream());
        if (file.Commit()) return true;
    }
    out.Error("Cannot write " + what + " '" + path + "'.\n");
    return false;
}

bool WriteTextInto(AtomicFile& file, const std::string& path, const std::string& what,
                   const std::function<void(std::ostream&)>& write, MessageSink& out) {
    if (file.IsOpen()) {
        write(file.Stream());
        // Close rather than Commit, so success here leaves the final step to the caller.
        if (file.Close()) return true;
    }
    file.Abandon();
    out.Error("Cannot write " + what + " '" + path + "'.\n");
    return false;
}

SimulationPicture MakeSimulationPicture(const Simulator& simulator, int maxSide, SimulationReport& report,
                                        const SiteBox& alsoShown) {
    SimulationPicture picture;
    SiteBox box = simulator.BoundingBox();
    if (!alsoShown.IsEmpty()) {
        // An empty box is replaced, not widened, so its corners stay out of the minimum and
        // maximum. Otherwise the union is taken: tiles from (0, 0) to (3, 3) with a box from (2,
        // -1) to (7, 2) give (0, -1) to (7, 3).
        if (box.IsEmpty()) {
            box = alsoShown;
        } else {
            box.minX = std::min(box.minX, alsoShown.minX);
            box.minY = std::min(box.minY, alsoShown.minY);
            box.maxX = std::max(box.maxX, alsoShown.maxX);
            box.maxY = std::max(box.maxY, alsoShown.maxY);
        }
    }
    picture.made = WholePictureView(box, simulator.OriginX(), simulator.OriginY(),
                                    maxSide > 0 ? maxSide : kMaxAssemblyPictureSide, picture.view);
    // A negative zoom means several positions share a pixel, 2 to the power -zoom along each side:
    // zoom -3 gives 1 << 3 = 8, noted as "8 x 8 positions a pixel".
    if (picture.made && picture.view.zoom < 0) {
        const std::string block = std::to_string(1LL << -picture.view.zoom);
        report.notes.push_back("The picture shows " + std::to_string(box.Width()) + " x " +
                               std::to_string(box.Height()) + " positions in " +
                               std::to_string(picture.view.width) + " x " +
                               std::to_string(picture.view.height) + " pixels, " + block + " x " + block +
                               " positions a pixel.");
    }
    return picture;
}

bool WriteSimulationPicture(const Simulator& simulator, const std::vector<SeedPlacement>& seeds,
                            const SimulationPicture& picture, const std::string& path, MessageSink& out,
                            const std::vector<FractalDifference>* marks) {
    if (!picture.made) return false;
    const std::vector<Rgb> palette = MakePalette(simulator.Types());
    return WriteWholeAssemblyPicture(CellsOf(simulator), palette, seeds, picture.view, path, out, {}, marks);
}

bool WriteSimulationPicture(const Simulator& simulator, const std::vector<SeedPlacement>& seeds,
                            const SimulationPicture& picture, AtomicFile& file, const std::string& path,
                            MessageSink& out, const std::vector<FractalDifference>* marks) {
    if (!picture.made) {
        // The renderer is not reached on this path, so the file is given up here before returning.
        file.Abandon();
        return false;
    }
    const std::vector<Rgb> palette = MakePalette(simulator.Types());
    return WriteWholeAssemblyPicture(CellsOf(simulator), palette, seeds, picture.view, file, path, out, {},
                                     marks);
}

}  // namespace vantrel::commands
