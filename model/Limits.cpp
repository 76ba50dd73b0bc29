#include "model/Limits.h"

#include <algorithm>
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

int DefaultThreads() {
    const Limit& limit = LimitOf(LimitId::Threads);
    const long long cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, limit.least, limit.most));
}

}  // namespace vantrel::model
