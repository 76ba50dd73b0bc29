#ifndef VANTREL_TILES_STRENGTH_H
#define VANTREL_TILES_STRENGTH_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vantrel::tiles {

// A binding strength or a temperature: a real number held exactly, as a whole count of
// millionths (a decimal fixed point with six places). Every strength and temperature a tileset
// file writes in decimal with at most six places ("2", "1.96", "0.5", "2e0", "1.25E-3") is held
// exactly, so bond sums are compared with the temperature exactly, with no rounding. A number
// with a seventh nonzero decimal place is refused by ParseStrength, never rounded.
//
// A whole number converts implicitly (Strength s = 2), which keeps the generator's and the
// .tds reader's whole strengths as they are; nothing converts back implicitly: Units() is the
// count of millionths, IsWhole() and WholeValue() the whole number it may be.
//
// The range is that of the readers, 0 to kMaxWhole for a strength (negatives are representable
// for differences, never read): six such strengths sum within the range of int64_t by far.
class Strength {
public:
    static constexpr int64_t kUnitsPerWhole = 1000000;
    static constexpr int kDecimalPlaces = 6;
    // The largest strength or temperature a reader accepts: 2^30.
    static constexpr long long kMaxWhole = 1LL << 30;

    constexpr Strength() = default;
    // A whole number; implicit, so that whole strengths read as before.
    constexpr Strength(int whole) : units(static_cast<int64_t>(whole) * kUnitsPerWhole) {}  // NOLINT
    // No other number converts: a long long or a double would be cut short on the way to int.
    template <class T>
    Strength(T) = delete;
    static constexpr Strength Whole(long long whole) { return FromUnits(whole * kUnitsPerWhole); }
    static constexpr Strength FromUnits(int64_t units) {
        Strength s;
        s.units = units;
        return s;
    }

    constexpr int64_t Units() const { return units; }
    constexpr bool IsWhole() const { return units % kUnitsPerWhole == 0; }
    // The whole number toward zero (2 for 2.5).
    constexpr long long WholeValue() const { return units / kUnitsPerWhole; }
    // Shortest decimal text: "2", "1.96", "0.5", "-3" (what every writer writes).
    std::string ToString() const;

    friend constexpr bool operator==(Strength a, Strength b) { return a.units == b.units; }
    friend constexpr bool operator!=(Strength a, Strength b) { return a.units != b.units; }
    friend constexpr bool operator<(Strength a, Strength b) { return a.units < b.units; }
    friend constexpr bool operator<=(Strength a, Strength b) { return a.units <= b.units; }
    friend constexpr bool operator>(Strength a, Strength b) { return a.units > b.units; }
    friend constexpr bool operator>=(Strength a, Strength b) { return a.units >= b.units; }
    friend constexpr Strength operator+(Strength a, Strength b) { return FromUnits(a.units + b.units); }
    friend constexpr Strength operator-(Strength a, Strength b) { return FromUnits(a.units - b.units); }
    constexpr Strength& operator+=(Strength b) {
        units += b.units;
        return *this;
    }

private:
    int64_t units = 0;
};

// Writes ToString().
std::ostream& operator<<(std::ostream& out, Strength strength);

// Reads a strength or temperature from all of text: an optional sign, digits with an optional
// decimal point (at least one digit on either side of it: "2", "2.", ".5", "1.96"), and an
// optional exponent "e" or "E" with an optional sign and digits ("2e0", "1.5E-1"). The value
// must be held exactly (at most six decimal places once the exponent is applied) and lie from
// min to max. Gives "" and sets value when it is one; else, value untouched, why not as a phrase
// to follow the quoted text: "is not a number", "has more decimal places than the six Vantrel
// holds exactly", "is out of range (0 to 1073741824)".
std::string ParseStrength(std::string_view text, Strength min, Strength max, Strength& value);

}  // namespace vantrel::tiles

#endif
