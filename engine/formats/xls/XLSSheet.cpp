/*
 * Keeps a sheet's window state in its Window2 record and fills file positions into its Index
 * record. The display and selection methods all go through GetWindow2, so they test and change the
 * flags of one held record. Showing a sheet, or selecting it exclusively, also changes the other
 * sheets of the document. The Index is filled from the offsets the sheet's records hold, after the
 * base class has written its own.
 */
#include "engine/formats/xls/XLSSheet.h"

#include <vector>

#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {

namespace {

// Window2 flags: the sheet is the one shown in the window; its tab is selected.
constexpr uint16_t kWindow2Displayed = 0x0400;
constexpr uint16_t kWindow2Selected = 0x0200;

// The records of one sheet window after its Window2: panes, selections, zoom and page layout view.
bool isSheetWindowRecord(uint16_t number) {
    switch (number) {
        case kXLSRecordSelection:
        case kXLSRecordPane:
        case 0x00A0:  // Scl
        // Counting Window2 itself lets one removal pass run on through a third window that
        // directly follows the second.
        case kXLSRecordWindow2:
        case 0x088B:  // PLV
        case 0x08C8: return true;
        default: return false;
    }
}

}  // namespace

XLSSheet::XLSSheet(XLSDocument* document, int32_t sheetType) : XLSSubstream(document), m_eSheetType(sheetType) {}

XLSSheet::~XLSSheet() = default;

// A sheet without a document answers kNoRecord, so callers must test for it before using the
// index.
uint32_t XLSSheet::GetSheetIndex() const { return m_pDocument_ ? m_pDocument_->GetSheetIndex(this) : kNoRecord; }

BIFF::Window2* XLSSheet::GetWindow2() {
    // A failed search is not remembered: while no record is held, each call looks again.
    if (!m_pWindow2) m_pWindow2 = GetClassRecordAt<BIFF::Window2>(GetRecordIndex(kXLSRecordWindow2), kXLSRecordWindow2);
    return m_pWindow2.get();
}

bool XLSSheet::IsDisplayed() {
    BIFF::Window2* window = GetWindow2();
    return window && window->HasFlag(kWindow2Displayed);
}

bool XLSSheet::IsSelected() {
    BIFF::Window2* window = GetWindow2();
    return window && window->HasFlag(kWindow2Selected);
}

void XLSSheet::Display(bool deselectOthers) {
    if (m_pDocument_) {
        for (uint32_t i = 0; i < m_pDocument_->GetNumSheets(); ++i) {
            XLSSheet* other = m_pDocument_->GetSheet(i);
            if (!other || other == this) continue;
            other->Undisplay();
            if (deselectOthers) other->Unselect();
        }
    }
    // Both bits are set in one call (0x0400 | 0x0200 = 0x0600), so the displayed sheet's tab is
    // selected too.
    if (BIFF::Window2* window = GetWindow2()) window->SetFlag(kWindow2Displayed | kWindow2Selected, true);
}

void XLSSheet::Select(bool exclusive) {
    if (exclusive && m_pDocument_) {
        for (uint32_t i = 0; i < m_pDocument_->GetNumSheets(); ++i) {
            XLSSheet* other = m_pDocument_->GetSheet(i);
            if (other && other != this) other->Unselect();
        }
    }
    if (BIFF::Window2* window = GetWindow2()) window->SetFlag(kWindow2Selected, true);
}

void XLSSheet::Undisplay() {
    if (BIFF::Window2* window = GetWindow2()) window->SetFlag(kWindow2Displayed, false);
}

void XLSSheet::Unselect() {
    if (BIFF::Window2* window = GetWindow2()) window->SetFlag(kWindow2Selected, false);
}

void XLSSheet::RemoveAdditionalWindows() {
    const uint32_t second = GetNthRecordIndex(kXLSRecordWindow2, 1);
    if (second == kNoRecord) return;
    // The index stays put because each removal moves the next record into its place. The first
    // record of another kind ends the pass.
    while (second < GetNumRecords() && isSheetWindowRecord(m_pRecords[second]->GetRecordNumber()))
        RemoveRecordAt(second);
}

bool XLSSheet::WriteOffsetsToStream(BaseBinaryOutputStream* stream) {
    if (!XLSSubstream::WriteOffsetsToStream(stream)) return false;
    const uint32_t at = GetRecordIndex(kXLSRecordIndex);
    auto* index = GetClassRecordAt<BIFF::Index>(at, kXLSRecordIndex);
    if (!index) return true;
    std::vector<uint32_t> positions;
    for (const Ref<XLSDocumentRecord>& record : m_pRecords) {
        // No more positions are gathered than the Index has blocks: with 3 blocks, a fourth DBCell
        // is left out.
        if (positions.size() == index->GetNumBlocks()) break;
        if (record->GetRecordNumber() == kXLSRecordDBCell) positions.push_back(record->GetFileOffset(false));
    }
    return WriteIndexOffsetsToStream(stream, at, GetRecord(kXLSRecordDefColWidth), positions);
}

bool XLSSheet::WriteIndexOffsetsToStream(BaseBinaryOutputStream* stream, uint32_t indexAt,
                                         const XLSDocumentRecord* defColWidth,
                                         const std::vector<uint32_t>& dbCellPositions) {
    auto* index = GetClassRecordAt<BIFF::Index>(indexAt, kXLSRecordIndex);
    // A sheet without a class-read Index has nothing to fill in, which counts as success; false is
    // kept for failed writes.
    if (!index) return true;
    const uint32_t body = m_pRecords[indexAt]->GetFileOffset(true);
    // A sheet without a DefColWidth record passes 0 as its position.
    if (!index->WriteDefColWidthOffsetToStream(stream, body, defColWidth ? defColWidth->GetFileOffset(false) : 0))
        return false;
    return index->WriteDBCellOffsetsToStream(stream, body, dbCellPositions.data(),
                                             static_cast<uint32_t>(dbCellPositions.size()));
}

void XLSSheet::MoveReferences3d(XLSMoveCellReferences*) {}

XLSDialogSheet::XLSDialogSheet(XLSWorksheet* worksheet)
    : XLSSheet(worksheet ? worksheet->GetDocument() : nullptr, kDialogSheet) {
    // The list is copied but its records are shared, so a change made to a record through one
    // sheet shows in the other.
    if (worksheet) m_pRecords = worksheet->m_pRecords;
}

}  // namespace tsr
