/*
 * Turns numbers and sides into text, and finds the opposite side two places round the numbering: 3
 * gives 5 % 4 = 1.
 */
#include "model/Side.h"

namespace vantrel::model {

std::string IntToString(long long n) { return std::to_string(n); }

int OppositeSide(int s) { return (s + 2) % 4; }

std::string SideName(int s) {
    switch (s) {
        case kNorth: return "N";
        case kEast: return "E";
        case kSouth: return "S";
        case kWest: return "W";
        default: return "ERROR";
    }
}

}  // namespace vantrel::model
