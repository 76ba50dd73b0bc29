// File > Proofread Tileset...: the block side and the file asked for, the transform made and
// checked on a worker thread (commands/ProofreadCommand.h), its lines moved to the message pane
// once it is done. The worker's lines collect in a sink of its own, which this thread reads only
// after joining it; this thread waits with the busy cursor, and after half a second with a
// progress dialog whose Cancel the worker sees between batches of growth.

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/filename.h>

#include "commands/ProofreadCommand.h"
#include "commands/ShapeInput.h"
#include "gui/VantrelAssemblyFrame.h"
#include "gui/VantrelFrame.h"
#include "gui/VantrelPaths.h"
#include "model/Limits.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using namespace vantrel::commands;

void VantrelAssemblyFrame::ProofreadTileset() {
    if (!loaded) return;
    const wxString caption = "Proofread Tileset";
    wxString text;
    if (!dialogs.enterText("The side K of the proofreading blocks, from 2 to 16:", caption, "2", text))
        return;
    long k = 0;
    if (!text.Trim().Trim(false).ToLong(&k) || !WithinLimit(LimitId::Block, k)) {
        dialogs.messageBox("The block side must be a whole number from 2 to 16.", caption,
                           wxOK | wxICON_ERROR, this);
        return;
    }
    wxString path = dialogs.chooseFile("Save the proofread tileset as", "Tileset files (*.tds)|*.tds",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (path.empty()) return;
    const wxString typed = path;
    wxFileName file(path);
    if (file.GetExt().empty())
        path += ".tds";
    else if (file.GetExt().Lower() != "tds") {
        dialogs.messageBox("Please give the tileset file the extension .tds.", caption, wxOK | wxICON_ERROR,
                           this);
        return;
    }
    if (!ConfirmReplacing(dialogs, this, typed, path, caption)) return;
    const std::string output = PathBytes(path);
    const std::string seedOut = CompanionFileName(output, "tdp");
    if (!source.seedFile.empty() &&
        (SameFile(seedOut, source.seedFile) || SameFile(output, source.seedFile))) {
        dialogs.messageBox(
            "The proofread tileset would replace the seed file it is grown from; choose another name.",
            caption, wxOK | wxICON_ERROR, this);
        return;
    }
    Pause();

    // The worker's own copies of what it reads, so that the window may go on while it works.
    // The original grows as the window grows it: its tile limit and box (a drawing's stage box).
    ProofreadGrowth growth;
    growth.maxTiles = simulator.Options().maxTiles;
    growth.bounded = simulator.Options().bounded;
    growth.box = simulator.Options().box;
    growth.threads = DefaultThreads();
    std::atomic<bool> cancel{false}, done{false};
    growth.cancelled = [&cancel] { return cancel.load(); };
    const vantrel::tiles::Tileset tileset = tiles;
    const vantrel::tiles::TilesetRules rules = source.rules;
    const std::vector<SeedPlacement> seedTiles = seeds;
    const std::string name = std::string(source.name.utf8_str());
    const int k2 = static_cast<int>(k);
    const int tau = temperature;
    CollectingSink lines;
    CommandResult result;
    {
        wxBusyCursor busy;
        std::thread worker([&] {
            try {
                ProofreadOutcome outcome;
                result = ProofreadInMemory(tileset, rules, seedTiles, tau, k2, growth, outcome, lines);
                if (result.Ok()) result = CheckProofreadOutcome(outcome, lines, growth.cancelled);
                if (result.Ok() && !cancel)
                    result = WriteProofreadFiles(outcome.result, name, output, seedOut, lines);
            } catch (const std::bad_alloc&) {
                result = CommandResult::Failure(CommandResult::Kind::Failed,
                                                "Not enough memory to proofread the tileset");
            } catch (const std::exception& e) {
                result = CommandResult::Failure(CommandResult::Kind::Failed,
                                                std::string("Proofreading failed: ") + e.what());
            }
            done = true;
        });
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<VantrelProgress> dialog;
        while (!done) {
            if (!dialog && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500))
                dialog = dialogs.progress(caption, "Growing and proofreading the tileset...");
            if (dialog && !dialog->Update(500, "Growing and proofreading the tileset...")) cancel = true;
            wxMilliSleep(10);
        }
        worker.join();
    }
    lines.ForwardTo(messages);
    if (!result.Ok() && result.kind != CommandResult::Kind::Cancelled)
        dialogs.messageBox(wxString::FromUTF8(result.message), caption, wxOK | wxICON_ERROR, this);
}
