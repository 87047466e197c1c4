// Arbitrary bytes pasted as the spreadsheet's own cell block at the sheet's last column, where a
// block of more than one column runs past the sheet's edge (fuzz/FuzzSheetPaste.h): the paste
// must write the whole block or nothing. Apart from sheet_paste because a block read there grows
// the rows it touches to the sheet's whole width, which every later step walks; the save and the
// reading again of what such a paste wrote are sheet_paste_edge_save's, since they took most of
// each input that pasted (57 % of the samples of a 90-second profile from the seeds, the paste
// itself 7 %) and held the target under forty inputs a second.
#include <cstddef>
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "fuzz/FuzzSheetPaste.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsr::fuzzing::PasteSheetBlockAtTargets(
        data, size, {tsr::GridRegionMake(0, int32_t(tsr::Worksheet::GetMaxCols()) - 1, 1, 1, false, false)},
        tsr::fuzzing::SheetPasteChecks::Refusal);
    return 0;
}
