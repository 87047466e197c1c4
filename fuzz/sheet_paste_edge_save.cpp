// The pastes of sheet_paste_edge (the block at the sheet's last column, fuzz/FuzzSheetPaste.h),
// after which a book a paste wrote must save as .xlsx and read back. Whether refused data leaves
// the sheet as it was is sheet_paste_edge's check. The seeds are sheet_paste_edge's.
#include <cstddef>
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "fuzz/FuzzSheetPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::PasteSheetBlockAtTargets(
        data, size, {tsr::GridRegionMake(0, int32_t(tsr::Worksheet::GetMaxCols()) - 1, 1, 1, false, false)},
        tsr::fuzzing::SheetPasteChecks::SaveAndReadBack);
    return 0;
}
