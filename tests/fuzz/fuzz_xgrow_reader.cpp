// fuzz-seeds: tests/fuzz/corpus/xgrow_reader
//
// Fuzzes the reader of xgrow .tiles files: what it accepts is exported as xgrow, read back and
// compared (ForeignFormatFuzz.h).

#include "ForeignFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckForeignRoundTrip(SimulatorFormat::Xgrow, data, size);
    return 0;
}
