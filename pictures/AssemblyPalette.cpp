#include "pictures/AssemblyPalette.h"

#include <cctype>
#include <cstdio>

namespace vantrel::pictures {

bool ParseTileColor(const std::string& text, uint8_t rgb[3]) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int r, g, b;
    char end;
    if (std::sscanf(t.c_str(), "rgb(%d,%d,%d%c", &r, &g, &b, &end) == 4 && end == ')' &&
        t.find(')') == t.size() - 1) {
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
        rgb[0] = static_cast<uint8_t>(r);
        rgb[1] = static_cast<uint8_t>(g);
        rgb[2] = static_cast<uint8_t>(b);
        return true;
    }
    if (t.size() == 7 && t[0] == '#' && t.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
        const unsigned long v = std::stoul(t.substr(1), nullptr, 16);
        rgb[0] = static_cast<uint8_t>(v >> 16);
        rgb[1] = static_cast<uint8_t>(v >> 8);
        rgb[2] = static_cast<uint8_t>(v);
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
            rgb[0] = n.r;
            rgb[1] = n.g;
            rgb[2] = n.b;
            return true;
        }
    return false;
}

std::vector<Rgb> MakePalette(const std::vector<std::string>& colors) {
    std::vector<Rgb> palette(colors.size(), kUncolouredTile);
    for (std::size_t t = 0; t < colors.size(); ++t) {
        uint8_t c[3];
        if (!colors[t].empty() && ParseTileColor(colors[t], c)) palette[t] = {c[0], c[1], c[2]};
    }
    return palette;
}

}  // namespace vantrel::pictures
