// The assembly window's tile inspector: the tile under the pointer, or the tile pinned by a click,
// described in the side pane (pictures/AssemblyTexts.h's InspectorText).

#include <mutex>

#include "gui/VantrelAssemblyCanvas.h"
#include "gui/VantrelAssemblyFrame.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;

void VantrelAssemblyFrame::InspectPosition(long long x, long long y) {
    if (pinned || !loaded) return;
    inspecting = true;
    inspectX = x;
    inspectY = y;
    UpdateInspector();
}

void VantrelAssemblyFrame::PinPosition(long long x, long long y) {
    if (!loaded) return;
    bool tile = false;
    {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        tile = ShownTileAt(x, y) >= 0;
    }
    // A click on an empty position lets the pinned tile go.
    if (!tile) {
        Unpin();
        InspectPosition(x, y);
        return;
    }
    pinned = true;
    inspecting = true;
    inspectX = x;
    inspectY = y;
    canvas->MarkPosition(x, y);
    UpdateInspector();
}

void VantrelAssemblyFrame::Unpin() {
    if (!pinned) return;
    pinned = false;
    canvas->ClearMark();
    UpdateInspector();
}

const std::vector<long long>& VantrelAssemblyFrame::PlacedTypeCounts() {
    if (countedAt != ShownProgress()) {
        typeCounts = CountPlacedTypes(ShownCells(), types.Count());
        countedAt = ShownProgress();
    }
    return typeCounts;
}

void VantrelAssemblyFrame::UpdateInspector() {
    if (!inspecting || !loaded) {
        inspectorText->ChangeValue(wxEmptyString);
        return;
    }
    std::string text;
    {
        const std::unique_lock<std::mutex> hold = HoldGrowth();
        const int type = ShownTileAt(inspectX, inspectY);
        // While the run plays the count of a type would cost a pass over the assembly each
        // frame: it is shown once the run pauses or stops.
        long long placed = -1;
        if (type >= 0 && !playing) placed = PlacedTypeCounts()[static_cast<std::size_t>(type)];
        text = kineticModel ? InspectorText(kinetic, palette, inspectX, inspectY, pinned, placed,
                                            source.shape.base > 0)
                            : InspectorText(simulator, palette, inspectX, inspectY, pinned, placed,
                                            source.shape.base > 0);
    }
    const wxString shown = wxString::FromUTF8(text);
    if (inspectorText->GetValue() != shown) inspectorText->ChangeValue(shown);
}
