#include "Classes/UI/spreadsheet/WorkSheetViewController.h"

#include "Classes/UI/spreadsheet/GridRegion.h"

namespace tsr {

Ref<String> WorkSheetViewController::columnTitleAtIndex(int32_t index) const { return ColumnTitleFromIndex(index); }
Ref<String> WorkSheetViewController::rowTitleAtIndex(int32_t index) const { return RowTitleFromIndex(index); }

}  // namespace tsr
