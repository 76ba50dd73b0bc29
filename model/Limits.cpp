/*
 * Puts the limit rows to use at run time: their nouns and bounds become the text of refusals, real
 * numbers are parsed against them, and the default thread count is held within one.
 */
#include "model/Limits.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace vantrel::model {

std::string LimitExpected(LimitId id) {
    const Limit& limit = LimitOf(id);
    return std::string(limit.noun) + " from " + std::to_string(limit.least) + " to " +
           std::to_string(limit.most);
}

std::string LimitMessage(LimitId id, const std::string& name, const std::string& value) {
    return "invalid value '" + value + "' for " + name + ": expected " + LimitExpected(id);
}

bool ParseRealWithin(const std::string& text, RealLimitId id, double& value) {
    // Keeps out what strtod would otherwise accept: leading blanks, "inf", "nan" and hexadecimal
    // such as "0x10".
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod leaves errno alone on success, so an older error left there could refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    // For "1-2" or "1e", end stops at the "-" or "e", and the leftover text refuses the value.
    const double v = std::strtod(text.c_str(), &end);
    // A number too small for a normal double (1e-308) is still a number above 0: only an
    // overflow, or an underflow to 0, is refused for its range.
    if (*end || (errno != 0 && !(errno == ERANGE && v != 0 && std::isfinite(v))) || !std::isfinite(v) ||
        !(v > RealLimitOf(id).above))
        return false;
    value = v;
    return true;
}

std::string RealLimitMessage(RealLimitId id, const std::string& name, const std::string& value) {
    return "invalid value '" + value + "' for " + name + ": expected " + RealLimitOf(id).expected;
}

int DefaultThreads() {
    const Limit& limit = LimitOf(LimitId::Threads);
    // The count is 0 when unknown, which the clamp raises to 1; 512 becomes 256. std::clamp needs
    // one type throughout, hence long long.
    const long long cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, limit.least, limit.most));
}

}  // namespace vantrel::model
