#pragma once
// The worksheet editor's controller, in the least form the grid needs of it: the header titles
// and the printable object.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class GridView;

class WorkSheetViewController : public Object {
public:
    Ref<String> columnTitleAtIndex(int32_t index) const;
    Ref<String> rowTitleAtIndex(int32_t index) const;
    // The grid view, which prints through OfficeDocumentPrintingProtocol; not retained.
    GridView* printableObject() const { return m_gridView; }
    void setGridView(GridView* grid) { m_gridView = grid; }

private:
    GridView* m_gridView = nullptr;
};

}  // namespace tsr
