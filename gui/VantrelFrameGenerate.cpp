// "Generate Tileset" and the two "Browse..." buttons. The generation steps themselves, with
// every progress and failure line, are GenerateTilesetFiles, shared with vantrel-cli; the
// handler adds what only the window has: the stage question, the refusals made before the
// drawing is collected (an output file that is the shape's own file or the other output, a
// drawing whose tile bound already passes the cap), the cleared pane, and the run itself.
//
// The run goes on a worker thread, so the window keeps repainting and a long run can be
// cancelled; Export Tileset As... runs its steps the same way (RunOnWorker). The run writes its
// lines to a SharedMessageSink: the generator's lines collect there, and this thread
// moves them into the pane, the only thread that touches a window. The busy cursor shows for
// the first progressDelay milliseconds; a run still going then gets a progress dialog with a
// Cancel button (a cancelled run writes no file). The large-tileset warning, asked for by the
// worker after the count line, is shown by this thread while the worker waits for it, so the
// lines and the box come in the usual order.
#include "gui/VantrelFrame.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "editor/ShapeCommands.h"
#include "editor/SharedMessageSink.h"
#include "generator/GenerateTileset.h"
#include "gui/VantrelPaneSink.h"
#include "gui/VantrelPaths.h"
#include "pictures/AssemblyTexts.h"

using namespace vantrel::model;
using namespace vantrel::generator;
using namespace vantrel::pictures;
using namespace vantrel::commands;
using namespace vantrel::editor;

namespace {

// What this thread and the worker share, under mutex.
struct WorkerChannel {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    long long warning = -1;  // a tile count whose warning box the worker waits for
};

// Appends text taken from the worker's lines to the pane.
void AppendTaken(VantrelFrame& frame, const std::string& text) {
    if (!text.empty()) frame.AppendMessage(FromEightBit(text.data(), text.size()), false);
}

}  // namespace

// Runs run on a worker thread and waits for it here, moving its lines into the pane, showing the
// warning box and, once the run has taken progressDelay milliseconds, a progress dialog whose
// Cancel stops it. An exception of the run (running out of memory) is thrown again here, after
// the pane has every line the run printed.
void VantrelFrame::RunOnWorker(const WorkerRun& run, const wxString& title, const wxString& afterTiles) {
    GenerationProgress progress;
    WorkerChannel channel;
    std::exception_ptr failure;
    SharedMessageSink lines;
    FlushMessages();
    // A dialog due at once opens, and is asked once, before the worker starts, so that a Cancel
    // given at once stops the run before its first step.
    std::unique_ptr<VantrelProgress> dialog;
    if (progressDelay <= 0) {
        dialog = dialogs.progress(title, "Checking the drawing...");
        if (dialog && !dialog->Update(0, "Checking the drawing...")) progress.cancel = true;
    }
    {
        std::thread worker([&] {
            try {
                run(
                    progress,
                    [&](long long count) {
                        std::unique_lock<std::mutex> lock(channel.mutex);
                        channel.warning = count;
                        channel.changed.notify_all();
                        channel.changed.wait(lock, [&] { return channel.warning < 0; });
                    },
                    lines);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(channel.mutex);
            channel.finished = true;
            channel.changed.notify_all();
        });

        // Should this thread leave by an exception, the worker is stopped and joined first.
        struct StopWorker {
            std::thread& worker;
            WorkerChannel& channel;
            GenerationProgress& progress;
            ~StopWorker() {
                if (!worker.joinable()) return;
                progress.cancel = true;
                {
                    std::lock_guard<std::mutex> lock(channel.mutex);
                    channel.warning = -1;
                }
                channel.changed.notify_all();
                worker.join();
            }
        } stopWorker{worker, channel, progress};

        std::unique_ptr<wxBusyCursor> busy(dialog ? nullptr : new wxBusyCursor);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            bool finished = false;
            long long warning = -1;
            {
                std::unique_lock<std::mutex> lock(channel.mutex);
                channel.changed.wait_for(lock, std::chrono::milliseconds(50),
                                         [&] { return channel.finished || channel.warning >= 0; });
                finished = channel.finished;
                warning = channel.warning;
            }
            AppendTaken(*this, lines.TakeLines());
            if (warning >= 0) {
                {
                    std::unique_ptr<wxBusyCursorSuspender> suspended;
                    if (busy) suspended.reset(new wxBusyCursorSuspender);
                    dialogs.messageBox(
                        wxString::Format(
                            "Warning:  The tileset you have created consists of %lld unique tiletypes.\n",
                            warning) +
                            "That is a very large number and may be very difficult to load in the simulator.",
                        "Large Tileset Warning", wxOK | wxICON_WARNING, nullptr);
                }
                std::lock_guard<std::mutex> lock(channel.mutex);
                channel.warning = -1;
                channel.changed.notify_all();
                continue;
            }
            if (finished) break;
            const auto elapsed = std::chrono::steady_clock::now() - start;
            if (!dialog && elapsed >= std::chrono::milliseconds(progressDelay)) {
                busy.reset();
                dialog = dialogs.progress(title, "Building the tile types...");
            }
            if (dialog && !progress.cancel) {
                const long long total = progress.total, done = progress.done;
                // Kept below the end: a progress dialog at its end waits to be closed.
                const int value = total > 0 ? static_cast<int>(std::min(999LL, 1000 * done / total)) : 0;
                wxString message = total > 0 ? wxString::Format("%s of %s tile types",
                                                                wxString::FromUTF8(GroupThousands(done)),
                                                                wxString::FromUTF8(GroupThousands(total)))
                                             : wxString("Checking the drawing...");
                if (total > 0 && done >= total && !afterTiles.empty()) message = afterTiles;
                if (!dialog->Update(value, message)) progress.cancel = true;
            }
        }
        worker.join();
        AppendTaken(*this, lines.TakeAll());
    }
    if (failure) std::rethrow_exception(failure);
}

GenerationReport VantrelFrame::GenerateOnWorker(PointSet& points, const std::string& tilesetPath,
                                                const std::string& seedPath) {
    GenerationReport report;
    const int drawnQuadrant = quadrant;  // the worker touches no member of the frame
    RunOnWorker(
        [&](GenerationProgress& progress, const std::function<void(long long)>& largeTileset,
            MessageSink& messages) {
            report = GenerateTilesetFiles(points, drawnQuadrant, tilesetPath, seedPath, largeTileset,
                                          messages, &progress);
        },
        "Generating Tileset", wxEmptyString);
    return report;
}

bool VantrelFrame::ConfirmGenerationStage() {
    if (growth.stage <= 1) return true;
    const wxString question = wxString("The fractal is not in stage 1.  To generate a tileset ") +
                              "from the first stage, press 'Cancel' and then the 'Reset' " +
                              "button before generating.  Otherwise, to continue using the " +
                              "current stage, press 'OK'.";
    return dialogs.messageBox(question, "Confirm tileset generation", wxOK | wxCANCEL | wxICON_NONE, this) ==
           wxOK;
}

bool VantrelFrame::RefuseBeforeCollectingDrawing(bool tilesetNamed) {
    const DrawingExtent extent = GridExtent(grid);
    if (RefuseBeforeCollecting(extent, grid.Get(0, 0) != 0, tilesetNamed, quadrant, Messages()).result.Ok())
        return false;
    FlushMessages();
    dialogs.messageBox(
        wxString(TileBoundMessage(TileTypeLowerBound(extent, quadrant))).Trim(false).Trim(true),
        "Tileset Too Large", wxOK | wxICON_ERROR, this);
    return true;
}

void VantrelFrame::Generate() {
    if (!ConfirmGenerationStage()) return;

    const std::string tilesetPath = PathBytes(tilesetText->GetValue());
    const std::string seedPath = PathBytes(seedText->GetValue());
    const std::string conflict =
        OutputFileConflict(PathBytes(shapeFile.GetFullPath()), tilesetPath, seedPath);
    if (!conflict.empty()) {
        dialogs.messageBox(FromEightBit(conflict.data(), conflict.size()), "Error writing output files",
                           wxOK | wxICON_ERROR, this);
        return;
    }

    AppendMessage("", true);
    // A drawing far beyond the cap (a late growth stage holds millions of cells) is refused from
    // its cell count and box, before its points are collected.
    if (RefuseBeforeCollectingDrawing(!tilesetPath.empty())) return;

    PointSet points;
    CollectGrid(grid, points);
    const GenerationReport report = GenerateOnWorker(points, tilesetPath, seedPath);
    shapePoints = std::move(points);
    if (report.tilesetWritten) tilesetFile = wxFileName(tilesetText->GetValue());
    if (report.seedWritten) seedFile = wxFileName(seedText->GetValue());
}

void VantrelFrame::BrowseTilesetFile() {
    const wxString path = dialogs.chooseFile("Tileset file", "TDS files (*.tds)|*.tds", wxFD_OPEN);
    if (path.empty()) return;
    tilesetFile = wxFileName(path);
    tilesetText->ChangeValue(tilesetFile.GetFullPath());
}

void VantrelFrame::BrowseSeedFile() {
    const wxString path = dialogs.chooseFile("Seed file", "TDP files (*.tdp)|*.tdp", wxFD_OPEN);
    if (path.empty()) return;
    seedFile = wxFileName(path);
    seedText->ChangeValue(seedFile.GetFullPath());
}
