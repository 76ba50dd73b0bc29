// fuzz-seeds: tests/fuzz/corpus/stxg_reader
//
// Fuzzes the reader of stxg YAML tilesets: what it accepts is exported as stxg, read back and
// compared (ForeignFormatFuzz.h).

#include "ForeignFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckForeignRoundTrip(SimulatorFormat::Stxg, data, size);
    return 0;
}
