#ifndef VANTREL_COMMANDS_SIMULATIONFILES_H
#define VANTREL_COMMANDS_SIMULATIONFILES_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "assembly/Simulator.h"
#include "assembly/TileTypes.h"
#include "commands/SimulationReport.h"
#include "model/AtomicFile.h"
#include "model/Messages.h"
#include "pictures/AssemblyViewport.h"

namespace vantrel::commands {

// The files a simulation writes besides its report: the list of positions and the picture.

// "x y name" for every tile of simulator's assembly, by rows from the lowest y, each from the
// west, written in blocks of 1 MiB.
void WritePositions(const assembly::Simulator& simulator, const assembly::TileTypes& types,
                    std::ostream& out);

// Writes a text file through AtomicFile with write; on failure "Cannot write WHAT 'PATH'." goes
// to out as an error and the old file stays as it was.
bool WriteTextFile(const std::string& path, const std::string& what,
                   const std::function<void(std::ostream&)>& write, model::MessageSink& out);

// The same into file (the AtomicFile of path), closed but not put in place: the caller puts the
// files of its run in place together (CommitTogether). On failure file is abandoned.
bool WriteTextInto(model::AtomicFile& file, const std::string& path, const std::string& what,
                   const std::function<void(std::ostream&)>& write, model::MessageSink& out);

// The picture of an assembly as simulate --picture writes it: the whole assembly drawn by the
// assembly window's renderer (pictures/AssemblyRenderer.h) at the largest zoom that fits, its
// size and scale known from the bounding box before the report is printed, so that a note about
// its scale is part of the report, and its pixels drawn only as the file is written.
struct SimulationPicture {
    bool made = false;  // false when nothing was placed
    pictures::AssemblyViewport view;
};

// The picture of simulator's assembly at most maxSide pixels a side (0: kMaxAssemblyPictureSide),
// one pixel a position when that fits; when it is scaled down, adds a note saying so to report.
// With a box to show as well (the stage box of a failed fractal check, whose missing tiles may
// lie beyond the tiles), the picture spans both.
SimulationPicture MakeSimulationPicture(const assembly::Simulator& simulator, int maxSide,
                                        SimulationReport& report,
                                        const assembly::SiteBox& alsoShown = assembly::SiteBox());

// Writes picture as a PNG file at path, band by band, with marks (when given) drawn over it.
// False after an error line to out when it cannot be written (or nothing was placed).
bool WriteSimulationPicture(const assembly::Simulator& simulator,
                            const std::vector<assembly::SeedPlacement>& seeds,
                            const SimulationPicture& picture, const std::string& path,
                            model::MessageSink& out,
                            const std::vector<assembly::FractalDifference>* marks = nullptr);
// The same into file (the AtomicFile of path), closed but not put in place.
bool WriteSimulationPicture(const assembly::Simulator& simulator,
                            const std::vector<assembly::SeedPlacement>& seeds,
                            const SimulationPicture& picture, model::AtomicFile& file,
                            const std::string& path, model::MessageSink& out,
                            const std::vector<assembly::FractalDifference>* marks = nullptr);

}  // namespace vantrel::commands

#endif
