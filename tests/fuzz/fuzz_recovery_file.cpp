// fuzz-seeds: tests/fuzz/seeds/fuzz_recovery_file
//
// The recovery-file reader on any bytes: it reads the file or refuses it with one line, and never
// crashes. What it reads must be a state the editor could hold (a stage of 1 to
// kMaxRecoveryStage, bounds within kMaxGridSide, the origin drawn at a later stage), and writing
// it back and reading that again must give the same state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzUtil.h"
#include "editor/RecoveryFile.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

bool SameGrid(const CellGrid& a, const CellGrid& b) {
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY && a.cells == b.cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Scratch("recovery");
    WriteBytes(path, data, size);
    DrawingCopy read;
    read.quadrant = 2;
    std::string error;
    const RecoveryStatus status = ReadRecoveryFile(path, read, error);
    FUZZ_CHECK(status != RecoveryStatus::Cancelled);
    if (status == RecoveryStatus::Failed) {
        FUZZ_CHECK(!error.empty() && error.back() == '\n');
        FUZZ_CHECK(error.find('\n') == error.size() - 1);
        FUZZ_CHECK(read.quadrant == 2);  // left as it was
        return 0;
    }
    FUZZ_CHECK(read.quadrant >= 0 && read.quadrant <= 3);
    FUZZ_CHECK(read.growth.stage >= 1 && read.growth.stage <= kMaxRecoveryStage);
    FUZZ_CHECK(read.grid.Width() <= kMaxGridSide && read.grid.Height() <= kMaxGridSide);
    if (read.growth.stage > 1) FUZZ_CHECK(read.previewBase.Get(0, 0) != 0);

    const std::string again = Scratch("recovery-again");
    FUZZ_CHECK(WriteRecoveryFile(again, read, error) == RecoveryStatus::Done);
    DrawingCopy back;
    FUZZ_CHECK(ReadRecoveryFile(again, back, error) == RecoveryStatus::Done);
    FUZZ_CHECK(back.quadrant == read.quadrant);
    FUZZ_CHECK(back.growth.stage == read.growth.stage);
    FUZZ_CHECK(back.growth.extentX == read.growth.extentX && back.growth.extentY == read.growth.extentY);
    FUZZ_CHECK(SameGrid(back.grid, read.grid));
    if (read.growth.stage > 1) FUZZ_CHECK(SameGrid(back.previewBase, read.previewBase));
    FUZZ_CHECK(back.files.shape == read.files.shape && back.files.tileset == read.files.tileset &&
               back.files.seed == read.files.seed);
    return 0;
}
