// The export file and format that Export Tileset As... takes from its save dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ExportFileChoice.h"

using namespace vantrel::tiles;
using namespace vantrel::editor;

TEST(ExportFileChoice, ExtensionOfTheNameElseTheSelectedType) {
    // Short names keep each row of the table on one line.
    const SimulatorFormat xgrow = SimulatorFormat::Xgrow, stxg = SimulatorFormat::Stxg,
                          json = SimulatorFormat::Json;
    struct Case {
        const char* typed;
        SimulatorFormat selected;
        const char* path;
        SimulatorFormat format;
    };
    // A known extension beats the selected type whatever its case, and the typed spelling is kept.
    // Only the last extension counts, and an unknown one stays with the type's own added:
    // carpet.tiles.bak with stxg becomes carpet.tiles.bak.yaml.
    const Case cases[] = {
        {"/d/carpet", xgrow, "/d/carpet.tiles", xgrow},
        {"/d/carpet", stxg, "/d/carpet.yaml", stxg},
        {"/d/carpet.tiles", stxg, "/d/carpet.tiles", xgrow},
        {"/d/carpet.yaml", xgrow, "/d/carpet.yaml", stxg},
        {"/d/carpet.yml", xgrow, "/d/carpet.yml", stxg},
        {"/d/CARPET.Tiles", stxg, "/d/CARPET.Tiles", xgrow},
        {"/d/carpet.tds", xgrow, "/d/carpet.tds.tiles", xgrow},
        {"/d/carpet.tiles.bak", stxg, "/d/carpet.tiles.bak.yaml", stxg},
        {"/d/tiles", stxg, "/d/tiles.yaml", stxg},
        {"/d/carpet", json, "/d/carpet.json", json},
        {"/d/carpet.JSON", xgrow, "/d/carpet.JSON", json},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts as a format other than the selected one, so a call that left it unset would fail
        // the rows that expect the selected type.
        SimulatorFormat format = c.selected == xgrow ? stxg : xgrow;
        // The call also sets format, so it has to come before the check below.
        EXPECT_EQ(ExportFileOfChoice(c.typed, c.selected, format), c.path);
        EXPECT_EQ(format, c.format);
    }
}

// The dialog's list is the table's formats with a writer, in its order.
TEST(ExportFileChoice, TheDialogListsTheFormatsWithAWriter) {
    EXPECT_EQ(
        ExportDialogTypes(),
        (std::vector<SimulatorFormat>{SimulatorFormat::Xgrow, SimulatorFormat::Stxg, SimulatorFormat::Json}));
    // The label and pattern pairs follow the order of ExportDialogTypes. The stxg entry shows only
    // *.yaml, though a typed .yml is accepted as well.
    EXPECT_EQ(ExportDialogWildcard(),
              "xgrow tiles (*.tiles)|*.tiles|stxg YAML (*.yaml)|*.yaml|stxg JSON (*.json)|*.json");
}

TEST(ExportFileChoice, SuggestedNames) {
    // The directory and the last extension are dropped, but a leading dot does not start an
    // extension, so .hidden stays whole. An empty path, one ending in a slash and the text "the
    // drawing" all give the stem "drawing".
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/carpet.pts", "carpet-stage-3.png"},
        {"carpet.pts", "carpet-stage-3.png"},
        {"my.shape.pts", "my.shape-stage-3.png"},
        {".hidden", ".hidden-stage-3.png"},
        {"", "drawing-stage-3.png"},
        {"the drawing", "drawing-stage-3.png"},
        {"/tmp/dir/", "drawing-stage-3.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(SuggestedFileName(c.first, "stage-3", "png"), c.second) << c.first;
}
