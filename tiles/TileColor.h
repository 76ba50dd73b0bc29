#ifndef VANTREL_TILES_TILECOLOR_H
#define VANTREL_TILES_TILECOLOR_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vantrel::tiles {

// A colour as numbers.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Reads the colour of a TILECOLOR text: "RGB(r,g,b)" (any case, blanks allowed, each part 0 to
// 255), "#rrggbb" or a common colour name ("red", "dark grey" written "darkgrey", ...); false
// when it is none of these. The one reader of colour texts: the pictures and the exports take
// the numbers it gives.
bool ParseTileColor(std::string_view text, Rgb& rgb);

// The TILECOLOR of a tile type. A colour Vantrel makes (the generator's) is numbers and becomes
// the text "RGB(r,g,b)" only when a file is written; a colour read from a file keeps its text as
// written, so that writing the tileset again gives the same bytes, with the numbers read from
// it once (Known() is false for a text ParseTileColor cannot read, which is kept all the same).
class TileColor {
public:
    TileColor() = default;
    explicit TileColor(Rgb rgb) : rgb(rgb), known(true) {}
    // The colour of a TILECOLOR text as read from a file.
    static TileColor FromText(std::string text);

    // No colour at all.
    bool empty() const { return !known && text.empty(); }
    // The numbers are known: Value() holds them.
    bool Known() const { return known; }
    Rgb Value() const { return rgb; }
    // The colour is a text as read from a file (not numbers made here).
    bool IsText() const { return !text.empty(); }
    // The TILECOLOR text a file gets: the text as read, "RGB(r,g,b)" for numbers, "" for none.
    std::string Text() const;
    // Writes Text() at out, which has room for TextBound() bytes; gives back the end.
    char* PutText(char* out) const;
    std::size_t TextBound() const { return text.empty() ? (known ? 16 : 0) : text.size(); }

    bool operator==(const TileColor& o) const { return Text() == o.Text(); }
    bool operator!=(const TileColor& o) const { return !(*this == o); }

private:
    std::string text;  // as read from a file; "" for numbers made here or for no colour
    Rgb rgb;
    bool known = false;
};

// Compares the text a file would get, so that a test or a caller can write tile.color == "RGB(1,2,3)".
inline bool operator==(const TileColor& color, std::string_view text) { return color.Text() == text; }
inline bool operator!=(const TileColor& color, std::string_view text) { return color.Text() != text; }
inline std::ostream& operator<<(std::ostream& out, const TileColor& color) { return out << color.Text(); }

}  // namespace vantrel::tiles

#endif
