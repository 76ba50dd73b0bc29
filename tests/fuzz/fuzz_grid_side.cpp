// fuzz-seeds: tests/fuzz/seeds/fuzz_grid_side
//
// The number typed into the grid dimensions dialog: accepted exactly when the text is blanks, an
// optional "+" and decimal digits whose value lies in 1 .. kMaxGridSide - 1; n is then that value
// and is left alone otherwise. The first two bytes also give a number whose decimal form must be
// read back as itself.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzUtil.h"
#include "editor/ShapeCommands.h"

using namespace vantrel::model;
using namespace vantrel::editor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int n = -7;
    const bool accepted = ParseGridSide(text, n);

    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    const std::string digits = text.substr(i);
    bool allDigits = !digits.empty();
    long long value = 0;
    for (char c : digits) {
        allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        if (allDigits && value < kMaxGridSide) value = value * 10 + (c - '0');
    }
    const bool expected = allDigits && value > 0 && value < kMaxGridSide;
    FUZZ_CHECK(accepted == expected);
    FUZZ_CHECK(accepted ? n == value : n == -7);

    if (size >= 2) {
        const int side = (data[0] << 8 | data[1]) % (kMaxGridSide + 2);
        int read = -1;
        FUZZ_CHECK(ParseGridSide(std::to_string(side), read) == (side > 0 && side < kMaxGridSide));
        FUZZ_CHECK(read == (side > 0 && side < kMaxGridSide ? side : -1));
    }
    return 0;
}
