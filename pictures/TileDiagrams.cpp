/*
 * Draws tile types as labelled squares, in sheets or laid out as an assembly. DiagramOf turns one
 * type into a format-neutral description (fill, ticks, labels, caption) in pixels from the
 * square's top-left corner, and SvgDiagram or PngDiagram renders it at an offset. Sheets take
 * their size from SheetLayout and each square's place from CellCorner, so both formats share one
 * geometry. WriteTileSheet checks its arguments before it opens a file, then writes the SVG text
 * or paints a raster for WritePng. AssemblyDiagramSvg reuses the same squares without captions,
 * edge to edge.
 */
#include "pictures/TileDiagrams.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "model/AtomicFile.h"
#include "pictures/AssemblyPalette.h"
#include "pictures/AssemblyRenderer.h"
#include "pictures/Png.h"

using namespace vantrel::model;
using namespace vantrel::assembly;
using vantrel::tiles::Rgb;

namespace vantrel::pictures {

namespace {

// DejaVu Sans's characters are about 0.66 of the font size wide on average in the labels of
// generated tilesets (braces and bars narrower, '@' and 'M' wider).
const double kCharWidth = 0.66;

// The font size, at most size and at least least, at which text takes at most width pixels.
double FittedSize(const std::string& text, double width, double size, double least) {
    // Empty text counts as one character, which avoids a division by zero. The size is rounded
    // down to a tenth: 20 characters in 100 pixels give 100 / 13.2, so 7.5. With 40 characters the
    // result would be 3.7, and a least of 5 wins, so the text may then be wider than width.
    const double wide = kCharWidth * static_cast<double>(std::max<std::size_t>(1, text.size()));
    return std::max(least, std::min(size, std::floor(width / wide * 10) / 10));
}

// text cut to what width pixels hold at size, ending in "..." where it was cut.
std::string Fitted(const std::string& text, double width, double size) {
    // The floor of 4 keeps most - 3 at 1 or more, so the unsigned subtraction cannot wrap. For 100
    // pixels at size 7, most is 21, and a longer text keeps its first 18 characters before the
    // dots.
    const std::size_t most = static_cast<std::size_t>(std::max(4.0, width / (kCharWidth * size)));
    return text.size() <= most ? text : text.substr(0, most - 3) + "...";
}

std::string Hex(const Rgb& c) {
    // Exactly enough for the hash sign, six hex digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Escaped(const std::string& text) {
    std::string out;
    // Each input character is replaced once, so the ampersands added by a replacement are not
    // escaped again.
    for (char c : text) switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    return out;
}

std::string Number(double v) {
    std::ostringstream text;
    // Rounds to one decimal and drops a trailing zero: 12.34 is written as 12.3 and 15.0 as 15.
    text << std::round(v * 10) / 10;
    return text.str();
}

// The square's top-left corner of entry i of a sheet with columns columns.
void CellCorner(int i, int columns, int& x, int& y) {
    // With 3 columns, entry 4 is in column 1 of row 1: x is two gaps and one side, y is two gaps,
    // one side and one caption.
    x = kDiagramGap + (i % columns) * (kDiagramSide + kDiagramGap);
    y = kDiagramGap + (i / columns) * (kDiagramSide + kDiagramCaption + kDiagramGap);
}

void SvgDiagram(std::ostream& out, const TileDiagram& d, int x, int y, bool caption) {
    // The translation lets everything inside the group use the diagram's own coordinates. The
    // outline is centred on the rectangle's edge, so starting at 1 with a stroke of 2 covers
    // pixels 0 and 1, the same frame PngDiagram paints.
    out << "<g transform=\"translate(" << x << "," << y << ")\">\n"
        << "<rect x=\"1\" y=\"1\" width=\"" << kDiagramSide - 2 << "\" height=\"" << kDiagramSide - 2
        << "\" fill=\"" << Hex(d.fill) << "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
    for (const DiagramTick& t : d.ticks)
        out << "<line x1=\"" << Number(t.x1) << "\" y1=\"" << Number(t.y1) << "\" x2=\"" << Number(t.x2)
            << "\" y2=\"" << Number(t.y2) << "\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
    auto text = [&](const DiagramText& t, const char* colour) {
        // Indexed by anchor + 1, so anchor must be -1 (text starts at x), 0 (centred on x) or 1
        // (ends at x).
        const char* anchors[3] = {"start", "middle", "end"};
        out << "<text x=\"" << Number(t.x) << "\" y=\"" << Number(t.y) << "\" font-size=\"" << Number(t.size)
            << "\" text-anchor=\"" << anchors[t.anchor + 1] << "\" fill=\"" << colour << "\">"
            << Escaped(t.text) << "</text>\n";
    };
    for (const DiagramText& t : d.labels) text(t, "#000000");
    // Captions lie below the square, where an assembly drawing has the next row of tiles.
    if (caption) text(d.caption, "#404040");
    out << "</g>\n";
}

const char* const kSvgHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The text of a PNG picture drawn with FreeType from the system's DejaVu Sans.
class Font {
public:
    Font() {
        if (FT_Init_FreeType(&library) != 0) return;
        const char* const places[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                      "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                      "/usr/local/share/fonts/DejaVuSans.ttf"};
        // The first path that opens wins.
        for (const char* place : places)
            if (FT_New_Face(library, place, 0, &face) == 0) return;
        // Ok() and the destructor both rely on face being null when no font was opened.
        face = nullptr;
    }
    ~Font() {
        // The face goes first, because closing the library also discards the faces that belong to
        // it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // The object owns both FreeType handles, and a copy would release them a second time.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool Ok() const { return face != nullptr; }

    // Draws t (its anchor at (x0 + t.x, y0 + t.y)) into rgb, width pixels a row, height rows.
    void Draw(const DiagramText& t, int x0, int y0, const Rgb& colour, std::vector<uint8_t>& rgb, int width,
              int height) {
        // Needs Ok() to be true. FreeType is given whole pixels here, so a size of 7.5 is drawn at
        // 8, while the SVG keeps the tenth. The width of 0 means the same as the height.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(4.0, std::round(t.size))));
        // A first pass only adds up the advances, since the total width must be known before
        // centred or right-aligned text can start. Advances are in 64ths of a pixel: 640 is 10
        // pixels.
        double advance = 0;
        for (unsigned char c : t.text)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x / 64.0;
        // For text 40 pixels wide anchored at 100, the pen starts at 80 when centred, at 60 when
        // the text ends there and at 100 when it starts there.
        double pen = x0 + t.x - (t.anchor == 0 ? advance / 2 : t.anchor > 0 ? advance : 0);
        const int baseline = static_cast<int>(std::lround(y0 + t.y));
        for (unsigned char c : t.text) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            // bitmap_top counts upward from the baseline, while picture rows count downward, hence
            // the subtraction.
            const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left,
                      top = baseline - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                    // Clips at the picture's edges. Labels at their smallest size may run past
                    // their square, and without this test they could write outside rgb.
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    // Coverage of the pixel, 0 to 255. Rows of the bitmap are pitch bytes apart,
                    // which may be more than its width.
                    const int a = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    uint8_t* p = &rgb[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(px)) *
                                      3];
                    const uint8_t c3[3] = {colour.r, colour.g, colour.b};
                    // Blends the colour over what is already there: black at coverage 128 turns a
                    // white 255 into 127.
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<uint8_t>((p[k] * (255 - a) + c3[k] * a) / 255);
                }
            // The pen keeps its fraction and is rounded only when a glyph is placed, so rounding
            // errors do not add up along the text.
            pen += g->advance.x / 64.0;
        }
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Covers x0 to x1 - 1 and y0 to y1 - 1, and nothing when a range is empty. There is no clipping
// here, unlike in Font::Draw, so the rectangle must lie within the picture.
void Fill(std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1, const Rgb& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

void PngDiagram(std::vector<uint8_t>& rgb, int width, int height, Font& font, const TileDiagram& d, int x,
                int y) {
    const Rgb black = {0, 0, 0};
    // Painting the whole square black and then its inside leaves a frame 2 pixels wide.
    Fill(rgb, width, x, y, x + kDiagramSide, y + kDiagramSide, black);
    Fill(rgb, width, x + 2, y + 2, x + kDiagramSide - 2, y + kDiagramSide - 2, d.fill);
    // Ticks are across or along an axis, 2 pixels wide.
    for (const DiagramTick& t : d.ticks) {
        // South and east ticks run from the edge inward, from the larger coordinate to the
        // smaller, so the ends are sorted before Fill, which draws nothing for a reversed range.
        const int x1 = static_cast<int>(std::lround(std::min(t.x1, t.x2))),
                  x2 = static_cast<int>(std::lround(std::max(t.x1, t.x2)));
        const int y1 = static_cast<int>(std::lround(std::min(t.y1, t.y2))),
                  y2 = static_cast<int>(std::lround(std::max(t.y1, t.y2)));
        // A tick has no extent across its own direction, so that side is widened by one pixel each
        // way. A vertical tick at x = 50 from y = 2 to 11 fills columns 49 and 50, rows 2 to 10.
        Fill(rgb, width, x + x1 - (x1 == x2 ? 1 : 0), y + y1 - (y1 == y2 ? 1 : 0),
             x + x2 + (x1 == x2 ? 1 : 0), y + y2 + (y1 == y2 ? 1 : 0), black);
    }
    for (const DiagramText& t : d.labels) font.Draw(t, x, y, black, rgb, width, height);
    font.Draw(d.caption, x, y, Rgb{64, 64, 64}, rgb, width, height);
}

}  // namespace

// Builds the description both renderers draw, so a change here shows in PNG and SVG alike. type
// must be a valid index, as it is not checked here. Sides are numbered 0 north, 1 east, 2 south
// and 3 west.
TileDiagram DiagramOf(const TileTypes& types, int type) {
    const std::size_t t = static_cast<std::size_t>(type);
    TileDiagram d;
    const std::vector<Rgb> palette = MakePalette(std::vector<tiles::TileColor>{types.colors[t]});
    // Lightened halfway to white: the labels stay readable on dark colours.
    auto light = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 2); };
    // Halving the distance to 255 turns 0 into 127 and 200 into 227, and leaves 255 as it is.
    d.fill = {light(palette[0].r), light(palette[0].g), light(palette[0].b)};
    const double side = kDiagramSide, mid = side / 2, inner = side - 14;
    const TileGlues& glues = types.glues[t];
    for (int s = 0; s < 4; ++s) {
        // A side without a glue gets neither ticks nor a label.
        if (glues.glue[s] == kNoGlue) continue;
        const std::string& label = types.glueLabels[static_cast<std::size_t>(glues.glue[s])];
        // A whole strength up to kMostStrengthTicks is ticks; any other is written after the label.
        const tiles::Strength strength = glues.strength[s];
        const long long whole = strength.WholeValue();
        // Strength 0 counts as ticks too, with none drawn, so its label carries no number.
        // Negative, fractional and larger strengths go into the text instead.
        const bool asTicks = strength.IsWhole() && whole >= 0 && whole <= kMostStrengthTicks;
        const int ticks = asTicks ? static_cast<int>(whole) : 0;
        // Ticks across the edge, 6 pixels apart about its middle, 9 pixels long inside.
        for (int k = 0; k < ticks; ++k) {
            // Three ticks fall at mid - 6, mid and mid + 6, two at mid - 3 and mid + 3. Each
            // starts 2 pixels in, where the frame ends.
            const double at = mid + (k - (ticks - 1) / 2.0) * 6;
            switch (s) {
                case 0: d.ticks.push_back({at, 2, at, 11}); break;
                case 1: d.ticks.push_back({side - 2, at, side - 11, at}); break;
                case 2: d.ticks.push_back({at, side - 2, at, side - 11}); break;
                default: d.ticks.push_back({2, at, 11, at}); break;
            }
        }
        std::string text = label;
        if (!asTicks) text += " (" + strength.ToString() + ")";
        // North and south centred inside their edges; west above the middle from the left, east
        // below it to the right, so that the four never meet.
        // A label is never cut: at the smallest size it may run past the edge, where an SVG
        // drawing can still be zoomed into.
        const double size = FittedSize(text, inner, 12, 5);
        // y is the text's baseline, so labels placed below a line add their size to it. The north
        // label starts about 15 pixels down and the south one ends 15 from the bottom, both clear
        // of the ticks, which stop 11 pixels in.
        switch (s) {
            case 0: d.labels.push_back({text, mid, 15 + size, 0, size}); break;
            case 2: d.labels.push_back({text, mid, side - 15, 0, size}); break;
            case 3: d.labels.push_back({text, 7, mid - 8, -1, size}); break;
            default: d.labels.push_back({text, side - 7, mid + 8 + size, 1, size}); break;
        }
    }
    // The caption shrinks to 7 pixels and is cut beyond: the name is in the inspector and the files.
    const std::string caption = "#" + std::to_string(type) + " " + types.names[t];
    // The caption may spread beyond the square into the gap. Sheet neighbours are side +
    // kDiagramGap apart, so this room leaves about 4 pixels between two full captions.
    const double room = side + kDiagramGap - 4, size = FittedSize(caption, room, 11, 7);
    d.caption = {Fitted(caption, room, size), mid, side + 13, 0, size};
    return d;
}

void SheetLayout(int count, int columns, int& usedColumns, int& rows, int& width, int& height) {
    // An empty set is laid out as one cell, so the divisor and the picture's size are never zero.
    count = std::max(1, count);
    // A column count of 0 or less asks for a nearly square sheet: 10 entries give 4 columns and 3
    // rows. The small subtraction keeps a root that should be whole, such as 3 for 9 entries, from
    // being rounded up. An explicit count is cut to the number of entries, so no column stays
    // empty.
    usedColumns = columns > 0 ? std::min(columns, count)
                              : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)) - 1e-9));
    usedColumns = std::max(1, usedColumns);
    rows = (count + usedColumns - 1) / usedColumns;
    width = kDiagramGap + usedColumns * (kDiagramSide + kDiagramGap);
    height = kDiagramGap + rows * (kDiagramSide + kDiagramCaption + kDiagramGap);
}

// An empty which stands for every type. Otherwise the order is kept and a repeated index is drawn
// again. The indices must be valid: WriteTileSheet checks them before it calls this.
std::string TileSheetSvg(const TileTypes& types, const std::vector<int>& which, int columns) {
    std::vector<int> shown = which;
    if (shown.empty())
        for (int t = 0; t < types.Count(); ++t) shown.push_back(t);
    int used = 0, rows = 0, width = 0, height = 0;
    SheetLayout(static_cast<int>(shown.size()), columns, used, rows, width, height);
    std::ostringstream out;
    out << kSvgHead << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
        << height << "\" viewBox=\"0 0 " << width << " " << height
        << "\" font-family=\"DejaVu Sans, sans-serif\">\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int x = 0, y = 0;
        // Takes used and not columns, which may be 0 and would then divide by zero.
        CellCorner(static_cast<int>(i), used, x, y);
        SvgDiagram(out, DiagramOf(types, shown[i]), x, y, true);
    }
    out << "</svg>\n";
    return out.str();
}

// Keeps the order and repeats of names, and takes the first type where several share a name. An
// unknown name leaves which untouched. An empty list gives an empty which, and the sheet functions
// read that as every type.
bool TypesNamed(const TileTypes& types, const std::vector<std::string>& names, std::vector<int>& which,
                MessageSink& out) {
    std::vector<int> found;
    for (const std::string& name : names) {
        const auto at = std::find(types.names.begin(), types.names.end(), name);
        if (at == types.names.end()) {
            out.Error("No tile type is named '" + name + "'.\n");
            return false;
        }
        found.push_back(static_cast<int>(at - types.names.begin()));
    }
    which = found;
    return true;
}

bool WriteTileSheet(const TileTypes& types, const std::vector<int>& which, int columns,
                    const std::string& path, MessageSink& out) {
    // A path shorter than four characters gets an empty extension and is refused below.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".svg" && extension != ".png") {
        out.Error("Cannot write tile type sheet '" + path + "': give it the extension .svg or .png.\n");
        return false;
    }
    for (int t : which)
        if (t < 0 || t >= types.Count()) {
            out.Error("Cannot write tile type sheet '" + path + "': there is no tile type " +
                      std::to_string(t) + ".\n");
            return false;
        }
    // Repeated indices count each time, since each one takes a cell of the sheet.
    const long long count = which.empty() ? types.Count() : static_cast<long long>(which.size());
    if (count > kMostSheetTypes) {
        out.Error("Cannot write tile type sheet '" + path + "': " + std::to_string(count) +
                  " tile types are more than the " + std::to_string(kMostSheetTypes) +
                  " a sheet shows; choose some of them.\n");
        return false;
    }
    // SVG is finished before the font is looked for, as its text is drawn by the viewer. That is
    // why the missing-font message can offer it as the way out.
    if (extension == ".svg") {
        AtomicFile file(path);
        if (file.IsOpen()) file.Stream() << TileSheetSvg(types, which, columns);
        if (!file.IsOpen() || !file.Commit()) {
            out.Error("Cannot write tile type sheet '" + path + "'.\n");
            return false;
        }
        return true;
    }
    Font font;
    if (!font.Ok()) {
        out.Error(
            "Cannot write tile type sheet '" + path +
            "': the font DejaVu Sans (Debian's fonts-dejavu-core) is not installed; write it as .svg.\n");
        return false;
    }
    std::vector<int> shown = which;
    if (shown.empty())
        for (int t = 0; t < types.Count(); ++t) shown.push_back(t);
    int used = 0, rows = 0, width = 0, height = 0;
    SheetLayout(static_cast<int>(shown.size()), columns, used, rows, width, height);
    std::vector<uint8_t> rgb;
    try {
        // Filling with 255 makes the background white, including the gaps and the space behind the
        // captions, which PngDiagram does not paint.
        rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
    } catch (const std::bad_alloc&) {
        out.Error("Cannot write tile type sheet '" + path + "': out of memory; choose fewer tile types.\n");
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int x = 0, y = 0;
        CellCorner(static_cast<int>(i), used, x, y);
        PngDiagram(rgb, width, height, font, DiagramOf(types, shown[i]), x, y);
    }
    // WritePng reports its own error line. Collecting it here keeps out to the single line below,
    // worded for a sheet.
    CollectingSink png;
    if (!WritePng(path, width, height, rgb, png)) {
        out.Error("Cannot write tile type sheet '" + path + "'.\n");
        return false;
    }
    return true;
}

bool AssemblyDiagramSvg(const Simulator& simulator, const SiteBox& box, std::string& svg, MessageSink& out) {
    return AssemblyDiagramSvg(simulator.Types(), CellsOf(simulator), box, svg, out);
}

bool AssemblyDiagramSvg(const TileTypes& types, const AssemblyCells& cells, const SiteBox& box,
                        std::string& svg, MessageSink& out) {
    // The limit counts the positions of the box, occupied or not, so a large view with few tiles
    // is refused as well.
    if (box.IsEmpty() || box.Width() * box.Height() > kMostSheetTypes) {
        out.Error("Cannot draw the tiles in view as diagrams: zoom in to at most " +
                  std::to_string(kMostSheetTypes) + " positions.\n");
        return false;
    }
    // The pitch has no gap or caption, so neighbouring squares touch as the tiles do.
    const long long pitch = kDiagramSide;
    const long long width = box.Width() * pitch, height = box.Height() * pitch;
    std::ostringstream text;
    text << kSvgHead << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
         << height << "\" viewBox=\"0 0 " << width << " " << height
         << "\" font-family=\"DejaVu Sans, sans-serif\">\n"
         << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";
    // Grid y grows upward and SVG y downward, so maxY becomes the top row. In a box from (5, 0) to
    // (7, 2), the tile at (6, 0) is drawn at x = pitch, y = 2 * pitch.
    for (long long y = box.maxY; y >= box.minY; --y)
        for (long long x = box.minX; x <= box.maxX; ++x) {
            const int type = cells.TileAt(x, y);
            // A negative type marks a position without a tile, which stays white.
            if (type < 0) continue;
            SvgDiagram(text, DiagramOf(types, type), static_cast<int>((x - box.minX) * pitch),
                       static_cast<int>((box.maxY - y) * pitch), false);
        }
    text << "</svg>\n";
    // Assigned only once the drawing is complete, so a refused box leaves the caller's string as
    // it was.
    svg = text.str();
    return true;
}

}  // namespace vantrel::pictures
