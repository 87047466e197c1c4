#pragma once
// What every sheet substream has: its kind, and the window (Window2) through which it is
// displayed and its tab selected. Chart, macro and dialog sheets are held as read and written
// back unchanged.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSSubstream.h"

namespace tsr {

namespace BIFF {
class Window2;
}

class XLSSheet : public XLSSubstream {
public:
    enum SheetType : int32_t {
        kWorksheet = 0,
        kDialogSheet = 1,
        kChartSheet = 2,
        kMacroSheet = 3,
    };

    XLSSheet(XLSDocument* document, int32_t sheetType);
    ~XLSSheet() override;

    int32_t GetSheetType() const { return m_eSheetType; }
    uint32_t GetSheetIndex() const;
    // The first Window2 record, read by its class; null when the sheet has none.
    BIFF::Window2* GetWindow2();

    bool IsDisplayed();
    bool IsSelected();
    // Shows this sheet (and selects its tab); every other sheet is hidden from the window, and with
    // deselectOthers its tab unselected too.
    void Display(bool deselectOthers);
    // Selects the sheet's tab; exclusive unselects every other sheet first.
    virtual void Select(bool exclusive);
    void Undisplay();
    void Unselect();

    // Keeps the first window with its panes, selections and zoom; the records of any later one go.
    void RemoveAdditionalWindows() override;
    // The Index record of a sheet written as it was read gets the positions its DefColWidth and
    // DBCell records were written at.
    bool WriteOffsetsToStream(BaseBinaryOutputStream* stream) override;
    virtual void MoveReferences3d(XLSMoveCellReferences* mover);
    void Output() const {}

protected:
    // The Index record at indexAt (when it was read by its class) gets the two kinds of positions.
    bool WriteIndexOffsetsToStream(BaseBinaryOutputStream* stream, uint32_t indexAt,
                                   const XLSDocumentRecord* defColWidth, const std::vector<uint32_t>& dbCellPositions);

    int32_t m_eSheetType = kWorksheet;
    // Held, not only pointed at: the window record may be taken out of the list after it is found.
    Ref<BIFF::Window2> m_pWindow2;
};

class XLSChartSheet : public XLSSheet {
public:
    explicit XLSChartSheet(XLSDocument* document) : XLSSheet(document, kChartSheet) {}
};

class XLSMacroSheet : public XLSSheet {
public:
    explicit XLSMacroSheet(XLSDocument* document) : XLSSheet(document, kMacroSheet) {}
};

class XLSWorksheet;

// A worksheet substream whose options mark it as a dialog: it takes the records of the worksheet
// it was read as.
class XLSDialogSheet : public XLSSheet {
public:
    explicit XLSDialogSheet(XLSWorksheet* worksheet);
    explicit XLSDialogSheet(XLSDocument* document) : XLSSheet(document, kDialogSheet) {}
};

}  // namespace tsr
