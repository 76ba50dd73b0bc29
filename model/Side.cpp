#include "model/Side.h"

std::string IntToString(long long n) { return std::to_string(n); }

int OppositeSide(int s) { return (s + 2) % 4; }

std::string SideName(int s) {
    switch (s) {
        case 0: return "N";
        case 1: return "E";
        case 2: return "S";
        case 3: return "W";
        default: return "ERROR";
    }
}
