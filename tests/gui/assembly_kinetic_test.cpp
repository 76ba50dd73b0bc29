// The assembly window in the kinetic model: the model choice and its settings, the live run on
// the worker, the report, its errors listed, marked and picked.

#include <mutex>
#include <set>
#include <tuple>

#include "AssemblyFixture.h"
#include "pictures/AssemblyColours.h"

namespace {

std::string PixelText(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Paints the kinetic assembly as the view would with summaries made afresh, for comparison
// with what the view drew from the summaries it kept.
wxImage FreshPicture(const KineticSimulator& kinetic, const std::vector<Rgb>& palette,
                     const std::vector<SeedPlacement>& seeds, const std::vector<ErrorMark>& marks,
                     const AssemblyViewport& view) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(view.width) * view.height * 3);
    AssemblySummaries fresh;
    RenderAssemblyRows(CellsOf(kinetic), palette, seeds, view, fresh, 0, view.height, rgb.data());
    MarkErrorPositions(marks, view, 0, view.height, rgb.data());
    wxImage image(view.width, view.height);
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    return image;
}

// The pixels where two pictures of one size differ.
int DifferingPixels(const wxImage& a, const wxImage& b) {
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            count += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y);
    return count;
}

}  // namespace

// kTAM on the L grows to the tile bound on the worker; the view shows exactly the simulator's
// tiles (those that left included: their positions are white) and the errors' marks, the status
// line its counts.
// Bad free energies are refused without changing the run; aTAM again grows today's assembly.
TEST_F(AssemblyTest, KineticModelGrowsWhatTheViewShowsAndBackToTheAtam) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    // The free energies it offers first let an assembly grow: Gmc below 2 Gse.
    double gmc = 0, gse = 0;
    ASSERT_TRUE(GmcField().ToCDouble(&gmc) && GseField().ToCDouble(&gse));
    EXPECT_LT(gmc, 2 * gse);
    GrowStageBox(false);
    StopAt("300", "");
    PlayToTheEnd();
    ASSERT_EQ(Sim().TilesPlaced(), 300);
    SiteBox box = Sim().BoundingBox();
    std::vector<int> atam;
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) atam.push_back(Sim().TileAt(x, y));

    // Free energies are read only when they are numbers above 0; a refusal changes nothing.
    struct Bad {
        const char* gmc;
        const char* gse;
        const char* box;
    };
    const Bad bad[] = {{"0", "8.5", "Gmc must be a free energy above 0 (in kT)."},
                       {"16", "-1", "Gse must be a free energy above 0 (in kT)."},
                       {"abc", "8.5", "Gmc must be a free energy above 0 (in kT)."},
                       {"16", "inf", "Gse must be a free energy above 0 (in kT)."}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.gmc + std::string(" ") + b.gse);
        boxes.clear();
        ChooseModel(true, b.gmc, b.gse, "1");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, b.box);
        EXPECT_FALSE(Window()->IsKinetic());
        EXPECT_EQ(Sim().TilesPlaced(), 300);
    }

    boxes.clear();
    ChooseModel(true, "16", "8.5", "1");
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(Window()->IsKinetic());
    EXPECT_EQ(Kinetic().Tiles(), 1);  // from the seed again
    EXPECT_EQ(Kinetic().Options().gmc, 16);
    EXPECT_EQ(Kinetic().Options().randomSeed, 1u);
    EXPECT_FALSE(StepBackEnabled());
    EXPECT_FALSE(OrderEnabled());
    PlayToTheEnd();
    EXPECT_EQ(Kinetic().Tiles(), 300);
    EXPECT_EQ(Kinetic().StopReason(), KineticStop::MaxTiles);
    EXPECT_GT(Kinetic().Detachments(), 0);
    EXPECT_TRUE(WindowStatus(0).StartsWith("Events: " + GroupThousands(Kinetic().Events()) + "   Time: "))
        << WindowStatus(0);
    EXPECT_NE(
        WindowStatus(0).Find("   Tiles: 300   Mismatches: " + GroupThousands(Kinetic().CountMismatches())),
        wxNOT_FOUND)
        << WindowStatus(0);

    // Every position of the box as the simulator holds it: a tile in its colour (the seed red),
    // an empty position white.
    const AssemblyViewport& view = View()->View();
    ASSERT_GE(view.zoom, 1);  // the view follows the growth: the whole assembly, large
    std::set<std::pair<long long, long long>> placed;
    Kinetic().ForEachTile([&](long long x, long long y, int) { placed.insert({x, y}); });
    EXPECT_EQ(static_cast<long long>(placed.size()), Kinetic().Tiles());
    const wxImage painted = Painted();
    box = Kinetic().BoundingBox();
    int tilesSeen = 0;
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) {
            long long left = 0, top = 0, side = 0;
            PixelsOfPosition(view, x, y, left, top, side);
            const int px = static_cast<int>(left + side / 2), py = static_cast<int>(top + side / 2);
            if (px < 0 || py < 0 || px >= painted.GetWidth() || py >= painted.GetHeight()) continue;
            const int type = Kinetic().TileAt(x, y);
            const bool seed = x == Window()->Seeds()[0].x && y == Window()->Seeds()[0].y;
            const bool error = std::binary_search(Window()->ErrorMarks().begin(),
                                                  Window()->ErrorMarks().end(), ErrorMark{x, y});
            const Rgb expected = error      ? kKineticErrorColour
                                 : type < 0 ? kEmptyColour
                                 : seed     ? kSeedColour
                                            : Window()->Palette()[type];
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_EQ(PixelText(painted, px, py), std::to_string(expected.r) + "," +
                                                      std::to_string(expected.g) + "," +
                                                      std::to_string(expected.b));
            tilesSeen += type >= 0;
        }
    EXPECT_EQ(tilesSeen, 300);
    EXPECT_FALSE(Window()->ErrorMarks().empty());  // this run differs from the aTAM assembly
    // The inspector tells what a kinetic tile is; the attachment order is the aTAM's alone.
    const std::pair<long long, long long> tile = *placed.rbegin();
    Window()->PinPosition(tile.first, tile.second);
    EXPECT_TRUE(Inspector().StartsWith(wxString::Format(
        "Pinned tile at (%lld, %lld)\nName: %s\n", tile.first, tile.second,
        Kinetic().Types().names[static_cast<std::size_t>(Kinetic().TileAt(tile.first, tile.second))])))
        << Inspector();
    EXPECT_EQ(Inspector().Find("Attachment: "), wxNOT_FOUND) << Inspector();
    Window()->Unpin();
    // The report, as vantrel-cli simulate --model ktam gives it, in the report area and the pane.
    for (const wxString& report : {Report()->GetValue(), Pane()}) {
        EXPECT_NE(report.Find("Kinetic model: Gmc 16, Gse 8.5, kf 1e+06 /M/s, random seed 1, no fission"),
                  wxNOT_FOUND)
            << report;
        EXPECT_NE(report.Find("Tiles: 300 (1 seed tiles)"), wxNOT_FOUND) << report;
        EXPECT_NE(report.Find("Stopped: at the tile limit of 300"), wxNOT_FOUND) << report;
    }
    EXPECT_GT(Notes()->GetCount(), 0u);
    EXPECT_TRUE(Notes()->GetString(0).StartsWith("Kinetic model: ")) << Notes()->GetString(0);

    // aTAM again: today's assembly, tile for tile.
    ChooseModel(false, "16", "8.5", "1");
    EXPECT_FALSE(Window()->IsKinetic());
    EXPECT_TRUE(OrderEnabled());
    EXPECT_EQ(Sim().TilesPlaced(), 1);
    PlayToTheEnd();
    ASSERT_EQ(Sim().TilesPlaced(), 300);
    box = Sim().BoundingBox();
    std::vector<int> again;
    for (long long y = box.minY; y <= box.maxY; ++y)
        for (long long x = box.minX; x <= box.maxX; ++x) again.push_back(Sim().TileAt(x, y));
    EXPECT_EQ(again, atam);
    EXPECT_NE(Report()->GetValue().Find("Tiles placed: 300 (1 seed tile, 299 attachments)"), wxNOT_FOUND);
    EXPECT_TRUE(WindowStatus(0).StartsWith("Tiles: 300   Attachments per second: ")) << WindowStatus(0);
}

// At a Gmc well below 2 Gse wrong tiles get locked in: the run's mismatches and the positions
// that differ from the aTAM assembly are listed with the report's text, marked in magenta in the
// view and in Export View; picking one centres the view on it.
TEST_F(AssemblyTest, KineticErrorsAreListedMarkedAndPicked) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    GrowStageBox(false);
    StopAt("300", "");
    ChooseModel(true, "15", "8.5", "1");
    PlayToTheEnd();
    ASSERT_GT(Kinetic().CountMismatches(), 0);
    ASSERT_FALSE(ListedErrors().empty());
    ASSERT_EQ(Problems()->GetCount(), ListedErrors().size());
    EXPECT_TRUE(Problems()->GetString(0).StartsWith("mismatch at (")) << Problems()->GetString(0);
    bool difference = false;
    for (unsigned i = 0; i < Problems()->GetCount(); ++i) {
        const wxString line = Problems()->GetString(i);
        difference |= line.StartsWith("difference at (");
        // The report lists the first of them with the same text.
        if (i < 3) {
            EXPECT_NE(Report()->GetValue().Find("  " + line + "\n"), wxNOT_FOUND) << line;
        }
    }
    EXPECT_TRUE(difference);
    EXPECT_TRUE(Verdict().StartsWith("Failed: " + GroupThousands(Kinetic().CountMismatches()) + " mismatch"))
        << Verdict();
    EXPECT_TRUE(ErrorLegendShown());
    // At the window's size the legend keeps each swatch beside its label, the list's heading and
    // the status line's counts fit their places.
    const wxWindowList& legend = LegendWindows();
    for (auto it = legend.begin(); it != legend.end(); ++it) {
        auto* label = dynamic_cast<wxStaticText*>(*it);
        if (!label || it == legend.begin()) continue;
        const wxRect swatch = (*std::prev(it))->GetRect(), text = label->GetRect();
        EXPECT_TRUE(swatch.y < text.GetBottom() && text.y < swatch.GetBottom() && swatch.x < text.x)
            << label->GetLabel();
    }
    wxStaticText* heading = ProblemsHeading();
    EXPECT_TRUE(heading->GetLabel().StartsWith("Errors (mismatches"));
    EXPECT_LE(heading->GetBestSize().x, heading->GetParent()->GetClientSize().x) << heading->GetLabel();
    wxRect field;
    ASSERT_TRUE(Window()->GetStatusBar()->GetFieldRect(0, field));
    EXPECT_LE(Window()->GetStatusBar()->GetTextExtent(WindowStatus(0)).x, field.width) << WindowStatus(0);

    // Each listed error's position is magenta before anything is picked.
    const wxImage marked = Painted();
    const AssemblyViewport& view = View()->View();
    for (const auto& error : ListedErrors()) {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(view, error.x, error.y, left, top, side);
        EXPECT_EQ(PixelText(marked, static_cast<int>(left + side / 2), static_cast<int>(top + side / 2)),
                  "255,0,255")
            << error.text;
    }

    const int last = static_cast<int>(ListedErrors().size()) - 1;
    Pick(Problems(), last);
    const wxImage picked = Painted();
    const int cx = picked.GetWidth() / 2, cy = picked.GetHeight() / 2;
    long long x = 0, y = 0;
    PositionAtPixel(View()->View(), cx, cy, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(ListedErrors()[last].x, ListedErrors()[last].y));
    EXPECT_EQ(PixelText(picked, cx, cy), "255,0,255");
    // Export View draws the marks as the view does.
    TempDir dir;
    exportAnswer.wholeAssembly = false;
    filePaths.push_back(dir / "view.png");
    WindowCommand(ID_ASSEMBLY_EXPORT);
    wxImage exported(wxString(dir / "view.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(exported.IsOk());
    EXPECT_EQ(PixelText(exported, cx, cy), "255,0,255");

    // Reset: the marks and the list go with the run they belonged to.
    WindowCommand(ID_ASSEMBLY_RESET);
    EXPECT_EQ(Problems()->GetCount(), 0u);
    EXPECT_FALSE(ErrorLegendShown());
    EXPECT_TRUE(Window()->ErrorMarks().empty());
}

// A file's relative concentrations reach the kinetic run: a tile type at concentration 0 never
// arrives, whatever the random seed, where one at 1 would win half the time.
TEST_F(AssemblyTest, KineticRunTakesTheFilesConcentrations) {
    TempDir dir;
    const std::string path = dir / "pair.yaml";
    std::ofstream(path)
        << "bonds:\n  - {name: a, strength: 2}\n"
           "tiles:\n  - {edges: [0, a, 0, 0], name: S, stoic: 0}\n"
           "  - {edges: [0, 0, 0, a], name: A}\n  - {edges: [0, 0, 0, a], name: B, stoic: 0}\n"
           "xgrowargs: {seed: '0,0,1'}\n";
    filePaths.push_back(path);
    Command(ID_OPEN_TILESET);
    ASSERT_NE(Window(), nullptr);
    StopAt("2", "");
    const SeedPlacement seed = Window()->Seeds()[0];
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        ChooseModel(true, "17", "8.5", wxString::Format("%d", k));
        PlayToTheEnd();
        ASSERT_EQ(Kinetic().Tiles(), 2);
        ASSERT_GE(Kinetic().TileAt(seed.x + 1, seed.y), 0);
        EXPECT_EQ(Kinetic().Types().names[Kinetic().TileAt(seed.x + 1, seed.y)], "A");
    }
    // The report names B, which never arrives (the seed's type S, at 0 too, is placed anyway), as
    // vantrel-cli's report does.
    EXPECT_NE(Report()->GetValue().Find("1 tile type is at concentration 0 and never attaches: 'B'.\n"),
              wxNOT_FOUND)
        << Report()->GetValue();
}

// A file with a double tile (stxg's shape: H) grows in the kinetic model without a refusal: the
// unit arrives whole east of the seed and the view draws its halves joined, no line between them.
TEST_F(AssemblyTest, KineticRunGrowsDoubleTiles) {
    filePaths.push_back(std::string(VANTREL_TEST_DATA) + "/data/readers/stxg_double_and_glues.yaml");
    Command(ID_OPEN_TILESET);
    ASSERT_NE(Window(), nullptr);
    StopAt("4", "");
    boxes.clear();
    ChooseModel(true, "27", "14", "3");
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(Window()->IsKinetic());
    PlayToTheEnd();
    ASSERT_EQ(Kinetic().Tiles(), 4);
    const SeedPlacement seed = Window()->Seeds()[0];
    const int west = Kinetic().TileAt(seed.x + 1, seed.y), east = Kinetic().TileAt(seed.x + 2, seed.y);
    ASSERT_TRUE(west >= 0 && east >= 0);
    EXPECT_EQ(Kinetic().Types().otherHalf[static_cast<std::size_t>(west)], east);
    EXPECT_EQ(Kinetic().CountMismatches(), 0);
    // Across the halves' border, at the middle of the unit's height, one colour.
    const AssemblyViewport& view = View()->View();
    ASSERT_GE(view.zoom, 2);
    long long left = 0, top = 0, side = 0;
    PixelsOfPosition(view, seed.x + 2, seed.y, left, top, side);
    const wxImage painted = Painted();
    const int y = static_cast<int>(top + side / 2);
    EXPECT_EQ(PixelText(painted, static_cast<int>(left - 1), y),
              PixelText(painted, static_cast<int>(left), y));
}

// Pause stops a long kinetic run at once, the view answering while it runs; the paused run is
// reported, and the view, drawn from its summaries below zoom 0, shows the assembly as it
// stands each time it stops, tiles gone included.
TEST_F(AssemblyTest, PauseStopsALongKineticRunWhileTheViewAnswers) {
    Draw(kSierpinskiL);
    Command(ID_SIMULATE);
    ASSERT_NE(Window(), nullptr);
    GrowStageBox(false);
    StopAt("10,000,000", "");
    ChooseModel(true, "16", "8.5", "2");
    auto events = [this]() {
        const std::unique_lock<std::mutex> hold = Window()->HoldGrowth();
        return Kinetic().Events();
    };
    WindowCommand(ID_ASSEMBLY_PLAY);
    ASSERT_TRUE(WaitUntil([&]() { return events() > 100000; }));
    ASSERT_TRUE(Window()->IsPlaying());
    const int zoom = View()->View().zoom;
    WindowCommand(wxID_ZOOM_OUT);
    EXPECT_EQ(View()->View().zoom, zoom - 1);
    const long long before = events();
    EXPECT_TRUE(WaitUntil([&]() { return events() > before; }));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WindowCommand(ID_ASSEMBLY_PAUSE);
        EXPECT_FALSE(Window()->IsPlaying());
        const long long paused = events();
        Pump(10);
        EXPECT_EQ(events(), paused);
        ASSERT_FALSE(Kinetic().Finished());
        EXPECT_NE(Report()->GetValue().Find("Stopped: not yet"), wxNOT_FOUND) << Report()->GetValue();
        EXPECT_GT(Notes()->GetCount(), 0u);
        // Below zoom 0 from the window's summaries, the same picture as from fresh ones.
        AssemblyViewport& view = View()->View();
        view.zoom = -2;
        CentreOn(view, Window()->Seeds()[0].x, Window()->Seeds()[0].y);
        View()->ViewChanged();
        const wxImage painted = Painted();
        EXPECT_EQ(DifferingPixels(painted, FreshPicture(Kinetic(), Window()->Palette(), Window()->Seeds(),
                                                        Window()->ErrorMarks(), view)),
                  0);
        WindowCommand(ID_ASSEMBLY_PLAY);
        ASSERT_TRUE(Window()->IsPlaying());
        EXPECT_TRUE(Report()->GetValue().StartsWith("The report at the last pause")) << Report()->GetValue();
        EXPECT_EQ(Problems()->GetCount(), 0u);  // the paused run's errors no longer hold
        EXPECT_TRUE(WaitUntil([&]() { return events() > paused + 10000; }));
    }
    WindowCommand(ID_ASSEMBLY_PAUSE);
}
