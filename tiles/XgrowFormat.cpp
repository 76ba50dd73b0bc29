// The xgrow .tiles export: a plain text read by a scanf-style parser, so every glue is a number
// (labels with braces, commas or parentheses would end its names early) and every tile name
// goes into a "%" comment (names often hold the ">" that ends xgrow's own name decoration).

#include <ostream>
#include <string>

#include "tiles/SimulatorExport.h"
#include "tiles/TilesetWriter.h"

namespace vantrel::tiles {

// Writes the sections in the order XgrowParser (tiles/XgrowReader.cpp) needs: both counts before
// "tile edges={", and the strengths and parameters after its closing "}".
void WriteXgrowTiles(const SimulatorExport& plan, std::ostream& out) {
    const Tileset& tiles = *plan.tiles;
    const GlueTable& glues = plan.glues;
    const SimulatorField& field = plan.field;

    out << "% xgrow tileset written by Vantrel from " << plan.source << "\n";
    out << "% Irreversible aTAM at temperature " << plan.temperature
        << ": threshold mode with T=" << plan.temperature << ", Gse=8 and Gmc=17.\n";
    if (field.stages >= 0) out << "% The field holds stage " << field.stages << " of the fractal whole.\n";
    out << "% Glue numbers: each is one label of the tileset file with one strength.\n";
    // Numbers start at 1, so glues.glues[0] is written as glue 1; 0 stays free, as the reader
    // takes it for a side without glue.
    for (std::size_t n = 0; n < glues.glues.size(); ++n)
        out << "%   " << n + 1 << " = " << glues.glues[n].label << " (strength " << glues.glues[n].strength
            << ")\n";
    if (!glues.labelsOfManyStrengths.empty())
        out << "% Labels with more than one strength have one number per strength; the g(a,b) lines\n"
               "% let those numbers bind each other with the smaller strength.\n";

    out << "tile edges matches {{N E S W}*}\n";
    out << "num tile types=" << tiles.size() << "\n";
    out << "num binding types=" << glues.glues.size() << "\n";
    out << "tile edges={\n";
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const std::array<int, 4>& edges = glues.edges[t];
        out << "{" << edges[0] << " " << edges[1] << " " << edges[2] << " " << edges[3] << "}";
        // A concentration of 1 is what the reader assumes when a tile has no "[...]", so only
        // other values are written.
        const double concentration = plan.ConcentrationOf(t);
        if (concentration != 1.0) out << "[" << ConcentrationText(concentration) << "]";
        bool understood;
        const std::string color = SimulatorColor(tiles[t].color, understood);
        if (!color.empty()) out << "(" << color << ")";
        // The name must end the line: everything after "%" is comment, and the reader takes it as
        // the tile's name because no "<name>" is written.
        out << " % " << WrittenName(tiles[t]) << "\n";
    }
    out << "}\n";

    out << "binding strengths={";
    // A strength belongs to a glue by position alone, so this loop must keep the order of the
    // numbers in the comment lines above.
    for (std::size_t n = 0; n < glues.glues.size(); ++n) out << (n ? " " : "") << glues.glues[n].strength;
    out << "}\n";
    for (const CrossBinding& cross : glues.crossBindings)
        out << "g(" << cross.a << "," << cross.b << ")=" << cross.strength << "\n";

    // The plan may have no rules. Tile indices start at 0 and xgrow's numbers at 1, so an EastWest
    // pair with first 0 and second 1 becomes "doubletile=1,2".
    if (plan.rules)
        for (const DoubleTile& d : plan.rules->doubles)
            out << (d.shape == DoubleShape::EastWest ? "doubletile=" : "vdoubletile=") << d.first + 1 << ","
                << d.second + 1 << "\n";
    out << "size=" << field.size << "\n";
    // The seed's type is shifted by one like the double tiles: type 0 is written as tile 1.
    out << "seed=" << field.seedRow << "," << field.seedColumn << "," << plan.seedType + 1 << "\n";
    out << "T=" << plan.temperature << "\nGse=8\nGmc=17\n";
}

}  // namespace vantrel::tiles
