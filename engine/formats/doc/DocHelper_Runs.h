#pragma once
// DocHelper's run lists: the runs of all pages of a bin table as one list in FC order, with the
// pages' settings and their per-run extra bytes (12 a run on paragraph pages) kept in step with
// the runs.
#include <cstdint>

#include "platform/foundation/Array.h"

namespace tsr {

class DOCDocument;
class PLC;
class PX;

namespace DocHelper {

// Every run of every page, page by page, shared with the pages. The flag and the extra bytes per
// run come from the first page (false and 0 without one); when the runs carry extra bytes the
// block (SafeMalloc, the caller's) holds them run after run, zeros for a page without a block.
// Any output may be null; a null block output frees the block.
Ref<MutableArray> GetFKPPXs(DOCDocument* document, PLC* binTable, bool* writeEmptyPXs, uint32_t* skipBetweenPageNumbers,
                            uint8_t** extraData, uint32_t* extraDataLength);
// Replaces every page of the bin table by one new page of its kind holding all the runs. The
// block (SafeMalloc or none) always passes to this call: the page takes it when the runs carry
// extra bytes, otherwise it is freed.
void CreateFKPForPXs(PLC* binTable, MutableArray* pxs, uint8_t* extraData, uint32_t extraDataLength,
                     uint32_t skipBetweenPageNumbers, bool writeEmptyPXs);
// Divides the run holding the FC there; at a run boundary nothing happens unless allowEmpty, which
// inserts an empty run at the FC instead. With extra bytes the block grows by one slot: the new
// run repeats the slot of the run before it, or zeros when it comes first. The new run is the
// list's; none when no run qualifies.
PX* SplitPXs(MutableArray* pxs, uint8_t** extraData, uint32_t* extraDataLength, uint32_t skipBetweenPageNumbers,
             uint32_t fc, bool allowEmpty);
// The index of the first run ending after the FC; 0 also when every run ends at or before it.
uint32_t GetPXOffsetByFC(const Array* pxs, uint32_t fc);

}  // namespace DocHelper
}  // namespace tsr
