// The check a pasted block passes before it is written, and the paste that stores the cells the
// check read: the data may come from another workbook or another process, and the worksheet's
// own reader keeps what it pasted before a fault.
#include <cstdint>
#include <limits>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridController_Shape.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace {

// The data's extent read from its header, when it names a block a copy can make: never more
// than a sheet holds, nor nothing at all.
bool pastedBlockExtentFits(Worksheet* sheet, MemoryInputStream* stream) {
    Ref<ErrorOb> error = make<ErrorOb>();
    uint32_t cols = 0, rows = 0;
    if (!sheet->GetClipboardDataExtentFromStream(stream, &cols, &rows, error.get())) return false;
    return cols != 0 && rows != 0 && cols <= Worksheet::GetMaxCols() && rows <= Worksheet::GetMaxRows();
}

// The data as a stream at its start, when its extent names a block a copy can make; null when it
// does not, or when it is too long for a stream to hold.
Ref<MemoryInputStream> pastedBlockStream(Worksheet* sheet, const Data* data) {
    if (!data || data->length() > std::numeric_limits<uint32_t>::max()) return nullptr;
    Ref<MemoryInputStream> stream = make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
    if (!pastedBlockExtentFits(sheet, stream)) return nullptr;
    stream->SetOffset(0);
    return stream;
}

// The data read for a paste at the region's top-left cell of sheet (the region cut to the sheet
// already): false when it would not pass ClipboardDataPastesAtRegion.
bool readPastedBlockAtRegion(Worksheet* sheet, GridRegion region, const Data* data, bool keepSource,
                             Worksheet::PastedClipboardBlock* block) {
    try {
        Ref<MemoryInputStream> stream = pastedBlockStream(sheet, data);
        if (!stream) return false;
        // ClipboardDataPastesAtRegion's check, on the cells the paste then stores: nothing of the
        // sheet changes until every cell has read and checked.
        return sheet->ReadPastedClipboardBlock(stream, keepSource, uint32_t(region.col), uint32_t(region.row), block);
    } catch (...) {
        return false;
    }
}

}  // namespace

bool GridController::ClipboardDataPastesAtRegion(GridRegion region, const Data* data) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !GridControllerShape::CutToWorksheet(&region)) return false;
    try {
        Ref<MemoryInputStream> stream = pastedBlockStream(sheet, data);
        if (!stream) return false;
        // The same read the paste makes, with each cell checked as it is read and then dropped,
        // in a sheet of the workbook that the workbook does not list: every count is checked
        // against the bytes, every cell record parsed and its edit text made, since a record can
        // read and still name what the sheet cannot write back (a function it does not know), and
        // such a cell would make the workbook fail to save. Nothing is stored, so a large block is
        // not held twice before it is pasted.
        Ref<Worksheet> scratch = make<Worksheet>(m_mWorkbook, nullptr);
        return scratch->CheckClipboardDataFromStream(stream, uint32_t(region.col), uint32_t(region.row));
    } catch (...) {
        return false;
    }
}

void GridController::SetClipboardDataForRegion(GridRegion region, const Data* data, bool keepSource) {
    Worksheet* sheet = currentWorksheet();
    // A block that does not read whole pastes nothing, rather than the part before the fault. The
    // cells read for the check are the ones stored, so the block is read once.
    Worksheet::PastedClipboardBlock block;
    if (!sheet || !GridControllerShape::CutToWorksheet(&region) ||
        !readPastedBlockAtRegion(sheet, region, data, keepSource, &block)) {
        return;
    }
    Ref<ErrorOb> error = make<ErrorOb>();
    const uint32_t cols = region.rowSelected ? Worksheet::kNotKnown : uint32_t(region.colExtent);
    const uint32_t rows = region.colSelected ? Worksheet::kNotKnown : uint32_t(region.rowExtent);
    sheet->SetClipboardDataEx(data, keepSource, uint32_t(region.col), uint32_t(region.row), cols, rows, error.get(),
                              &block);
    tell(region, GridChangeKind::Cells);
}

}  // namespace tsr
