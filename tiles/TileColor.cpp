/*
 * Turns colour texts into RGB numbers and numbers back into the text a tileset file gets.
 * ParseTileColor tries three forms in turn: rgb(...), #rrggbb and a fixed list of names. FromText
 * keeps the original text beside whatever numbers that gave, and on output PutText and Text prefer
 * the kept text, building RGB(r,g,b) only when there is none.
 */
#include "tiles/TileColor.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

namespace vantrel::tiles {

bool ParseTileColor(std::string_view text, Rgb& rgb) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int r, g, b;
    char end;
    // The fourth conversion and the search for the first ')' make the bracket the last character:
    // "rgb(1,2,3)x" converts all four but is refused.
    if (std::sscanf(t.c_str(), "rgb(%d,%d,%d%c", &r, &g, &b, &end) == 4 && end == ')' &&
        t.find(')') == t.size() - 1) {
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
        rgb = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        return true;
    }
    if (t.size() == 7 && t[0] == '#' && t.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        // Six hex digits are certain here, so stoul cannot throw. The casts keep the low eight
        // bits: "#ff8000" gives 255, 128, 0.
        const unsigned long v = std::stoul(t.substr(1), nullptr, 16);
        rgb = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        return true;
    }
    static const struct {
        const char* name;
        uint8_t r, g, b;
    } names[] = {{"black", 0, 0, 0},           {"white", 255, 255, 255},     {"red", 255, 0, 0},
                 {"green", 0, 128, 0},         {"blue", 0, 0, 255},          {"yellow", 255, 255, 0},
                 {"cyan", 0, 255, 255},        {"magenta", 255, 0, 255},     {"gray", 128, 128, 128},
                 {"grey", 128, 128, 128},      {"orange", 255, 165, 0},      {"purple", 128, 0, 128},
                 {"brown", 165, 42, 42},       {"pink", 255, 192, 203},      {"violet", 238, 130, 238},
                 {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211}, {"darkgray", 169, 169, 169},
                 {"darkgrey", 169, 169, 169},  {"navy", 0, 0, 128},          {"lime", 0, 255, 0}};
    for (const auto& n : names)
        if (t == n.name) {
            rgb = {n.r, n.g, n.b};
            return true;
        }
    return false;
}

TileColor TileColor::FromText(std::string text) {
    TileColor color;
    // Must come before the move, after which text can no longer be parsed.
    color.known = !text.empty() && ParseTileColor(text, color.rgb);
    color.text = std::move(text);
    return color;
}

namespace {

// Writes value (0 to 255) in decimal at out; gives back the end.
char* PutPart(char* out, uint8_t value) {
    if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
    if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

char* TileColor::PutText(char* out) const {
    if (!text.empty()) return text.copy(out, text.size()) + out;
    if (!known) return out;
    for (char c : {'R', 'G', 'B', '('}) *out++ = c;
    out = PutPart(out, rgb.r);
    *out++ = ',';
    out = PutPart(out, rgb.g);
    *out++ = ',';
    out = PutPart(out, rgb.b);
    *out++ = ')';
    return out;
}

std::string TileColor::Text() const {
    // The longest result, RGB(255,255,255), is 16 characters and needs no terminator; kept texts,
    // which may be longer, are returned before the buffer is used.
    char buffer[16];
    if (!text.empty() || !known) return text;
    return std::string(buffer, PutText(buffer));
}

}  // namespace vantrel::tiles
