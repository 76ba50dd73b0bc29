#include "tiles/Strength.h"

#include <ostream>

namespace vantrel::tiles {

std::string Strength::ToString() const {
    // Built from the unsigned magnitude, so that the most negative count has a text too.
    const bool negative = units < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    const uint64_t per = static_cast<uint64_t>(kUnitsPerWhole);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / per);
    uint64_t fraction = magnitude % per;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, static_cast<std::size_t>(kDecimalPlaces) - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, Strength strength) { return out << strength.ToString(); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ParseStrength(std::string_view text, Strength min, Strength max, Strength& value) {
    const std::string range = "is out of range (" + min.ToString() + " to " + max.ToString() + ")";
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The significant digits, leading zeros dropped, and where the point stands among them.
    std::string digits;
    long long pointShift = 0;  // the number is digits * 10^-pointShift before the exponent
    bool anyDigit = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (point) ++pointShift;
            if (!digits.empty() || c != '0') digits += c;
            if (digits.size() > 40) return range;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return "is not a number";
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        if (i == text.size()) return "is not a number";
        for (; i < text.size() && IsDigit(text[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return "is not a number";
    // value = digits * 10^(exponent - pointShift); in millionths, digits * 10^(shift).
    const long long shift = exponent - pointShift + Strength::kDecimalPlaces;
    if (digits.empty()) {
        if (Strength() < min || Strength() > max) return range;
        value = Strength();
        return "";
    }
    // Trailing zeros of the digits may pay for a negative shift.
    long long scale = shift;
    while (scale < 0 && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (scale < 0) return "has more decimal places than the six Vantrel holds exactly";
    // Far beyond any range: no need to build the number.
    if (static_cast<long long>(digits.size()) + scale > 19) return range;
    uint64_t units = 0;
    for (char c : digits) units = units * 10 + static_cast<uint64_t>(c - '0');
    for (long long k = 0; k < scale; ++k) units *= 10;
    if (units > static_cast<uint64_t>(INT64_MAX)) return range;
    const Strength read =
        Strength::FromUnits(negative ? -static_cast<int64_t>(units) : static_cast<int64_t>(units));
    if (read < min || read > max) return range;
    value = read;
    return "";
}

}  // namespace vantrel::tiles
