// fuzz-seeds: examples
// fuzz-dict: shape.dict
//
// The shape reader on any bytes: it never reads past its input, keeps distinct points numbered
// 1, 2, 3... in file order, a read that succeeds writes no error, and what it reads is written and
// read back unchanged and without a warning.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FuzzUtil.h"
#include "model/PointSet.h"

using namespace vantrel::model;

namespace {

std::vector<std::pair<int, int>> Coordinates(const PointSet& set) {
    std::vector<std::pair<int, int>> result;
    for (const Point& p : set.Points()) result.push_back({p.x, p.y});
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = Scratch("input.pts"), copy = Scratch("copy.pts");
    WriteBytes(input, data, size);
    CollectingSink quiet;
    PointSet set;
    const bool ok = set.ReadFile(input, quiet);
    for (std::size_t i = 0; i < set.Size(); ++i) {
        FUZZ_CHECK(set.At(i).id == static_cast<int>(i) + 1);
        FUZZ_CHECK(set.IndexOf(set.At(i)) == static_cast<int>(i));  // no duplicate kept
    }
    if (!ok) return 0;
    FUZZ_CHECK(quiet.Errors().empty());  // success writes warnings at most

    FUZZ_CHECK(set.WriteFile(copy));
    PointSet again;
    quiet.Clear();
    FUZZ_CHECK(again.ReadFile(copy, quiet));
    FUZZ_CHECK(quiet.Text().empty());  // what the writer writes reads without a word
    FUZZ_CHECK(Coordinates(again) == Coordinates(set));
    PointSet twice;
    FUZZ_CHECK(again.WriteFile(copy) && twice.ReadFile(copy, quiet));
    FUZZ_CHECK(ReadWholeFile(copy).size() == 0 || ReadWholeFile(copy).back() == ' ');
    FUZZ_CHECK(Coordinates(twice) == Coordinates(set));
    return 0;
}
