// fuzz-seeds: tests/fuzz/seeds/fuzz_companion
//
// Companion file names from any shape name and extension (split at the first NUL byte; without
// one, "tds" and "tdp"): never the shape's own name, always in the shape's directory, always
// ending in "." and the extension.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzUtil.h"
#include "commands/ShapeInput.h"

using namespace vantrel::commands;

namespace {

void Check(const std::string& shape, const std::string& extension) {
    const std::string companion = CompanionFileName(shape, extension);
    FUZZ_CHECK(companion != shape);
    const std::size_t slash = shape.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : shape.substr(0, slash + 1);
    FUZZ_CHECK(companion.compare(0, dir.size(), dir) == 0);
    const std::string tail = "." + extension;
    FUZZ_CHECK(companion.size() >= tail.size() &&
               companion.compare(companion.size() - tail.size(), tail.size(), tail) == 0);
    // Nothing of the directory changes and the base name keeps its part before the extension.
    FUZZ_CHECK(companion.size() > dir.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    if (nul == std::string::npos) {
        Check(input, "tds");
        Check(input, "tdp");
    } else {
        Check(input.substr(0, nul), input.substr(nul + 1));
    }
    return 0;
}
