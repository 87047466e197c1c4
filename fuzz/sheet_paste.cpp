// Arbitrary bytes pasted as the spreadsheet's own cell block at a cell, a block it may repeat into
// and whole rows of a small sheet (fuzz/FuzzSheetPaste.h): each paste must write the whole block
// or nothing, and the sheet must then save and read back.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSheetPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::PasteSheetBlockAtTargets(data, size,
                                           {
                                               tsr::GridRegionMake(1, 1, 1, 1, false, false),
                                               tsr::GridRegionMake(3, 0, 4, 6, false, false),
                                               tsr::GridRegionMake(10, 0, 2, 0, true, false),
                                           });
    return 0;
}
