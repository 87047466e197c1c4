// The check a pasted block passes before it is written: the data may come from another workbook
// or another process, and the worksheet's own reader keeps what it pasted before a fault.
#include <cstdint>
#include <limits>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridController_Shape.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"

namespace tsr {

bool GridController::ClipboardDataPastesAtRegion(GridRegion region, const Data* data) {
    if (!data || !currentWorksheet() || data->length() > std::numeric_limits<uint32_t>::max()) return false;
    if (!GridControllerShape::CutToWorksheet(&region)) return false;
    try {
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<MemoryInputStream> stream = make<MemoryInputStream>(data->bytes(), uint32_t(data->length()));
        uint32_t cols = 0, rows = 0;
        if (!currentWorksheet()->GetClipboardDataExtentFromStream(stream, &cols, &rows, error.get())) return false;
        // A copy never names more than a sheet holds, nor nothing at all.
        if (cols == 0 || rows == 0 || cols > Worksheet::GetMaxCols() || rows > Worksheet::GetMaxRows()) return false;
        // The same read the paste makes, with each cell checked as it is read and then dropped,
        // in a sheet of the workbook that the workbook does not list: every count is checked
        // against the bytes, every cell record parsed and its edit text made, since a record can
        // read and still name what the sheet cannot write back (a function it does not know), and
        // such a cell would make the workbook fail to save. Nothing is stored, so a large block is
        // not held twice before it is pasted.
        Ref<Worksheet> scratch = make<Worksheet>(m_mWorkbook, nullptr);
        stream->SetOffset(0);
        return scratch->CheckClipboardDataFromStream(stream, uint32_t(region.col), uint32_t(region.row));
    } catch (...) {
        return false;
    }
}

}  // namespace tsr
