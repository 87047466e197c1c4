// The editor's block commands: Copy, Cut, Paste, Clear, Insert and Delete of cells, rows and
// columns, the two action sheets that Insert, a second Cut and Clear ask with, and the pasteboard
// item a copy leaves for this and other workbooks and for the light word processor.
//
// A cut moves nothing by itself: it is remembered as the marked block (the grid's formula region,
// with its worksheet) and lastCommand 3 until a Paste moves the cells or the clear sheet is
// answered. A copy's data stays on the pasteboard, so Paste can repeat it anywhere.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"

namespace tsr {

namespace {

// The light table of a selection of whole columns has this many rows, of whole rows this many
// cells.
constexpr int32_t kClipboardTableRowsOfColumns = 1024;
constexpr int32_t kClipboardTableCellsOfRows = 20;
constexpr uint32_t kClipboardOpaqueBlack = 0x000000FF;

bool clipboardOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

// A key of the string table with an empty default.
Ref<String> clipboardText(std::u16string_view key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(u"");
}

// The last part of a path: files are told apart by name, never by folder.
Ref<String> clipboardFileName(const String* path) {
    if (!path) return String::literal(u"");
    const std::u16string_view view = path->view();
    const size_t slash = view.find_last_of(u'/');
    return String::create(slash == std::u16string_view::npos ? view : view.substr(slash + 1));
}

// The action sheets' answers come to the controller through this delegate, which the controller
// owns.
class WorkSheetBlockSheetDelegate : public Object, public UIActionSheetDelegate {
public:
    explicit WorkSheetBlockSheetDelegate(WorkSheetViewController* controller) : m_controller(controller) {}
    // After the sheet went, whichever way: a button tapped, a touch outside it (the cancel
    // button's index) or a dismissal by code.
    void actionSheetDidDismissWithButtonIndex(UIActionSheet* sheet, int32_t buttonIndex) override {
        if (m_controller) m_controller->actionSheet(sheet, buttonIndex);
    }

private:
    WorkSheetViewController* m_controller;  // owns this delegate
};

// The light table of the selection for the word processor. With a block writer the sheet block
// is written beside it, each of its rows as soon as the table's row of the same sheet row is:
// a formula a file left undecoded is then decoded once for its shown text and its record, where
// two passes over a large block decode it twice (a decoded tree is kept only while recent).
Ref<Data> writeClipboardLightTable(Worksheet* sheet, const GridRegion& region,
                                   Worksheet::ClipboardBlockWriter* sheetBlock) {
    Ref<Document> document = make<Document>();
    Ref<Table> table = make<Table>();
    document->addDocumentObject(table);
    const int32_t rows = region.colSelected ? kClipboardTableRowsOfColumns : region.rowExtent;
    const int32_t cols = region.rowSelected ? kClipboardTableCellsOfRows : region.colExtent;
    // Every row of the table has the same cells, so one row is made and filled again for each row
    // of the selection as it is written: a block of many cells is never held as a table whole.
    Ref<TableRow> row = table->NewRow();
    struct RowCell {
        TableCell* cell;
        TextBlock* block;
        uint32_t background;  // a new cell's, for the cells outside the sheet
    };
    std::vector<RowCell> rowCells;
    rowCells.reserve(size_t(std::max(cols, 0)));
    for (int32_t j = 0; j < cols; ++j) {
        Ref<TableCell> cell = row->NewCell();
        Ref<Paragraph> paragraph = cell->NewParagraph();
        rowCells.push_back({cell.get(), cast<TextBlock>(paragraph->blockAtIndex(0)), cell->m_colBackground()});
    }
    LightTableRowWriter writer(document.get(), table.get(), uint32_t(std::max(rows, 0)));
    // The texts are written from the sheet's strings, never copied into the blocks.
    std::vector<Ref<String>> texts(rowCells.size());
    std::vector<std::u16string_view> textViews(rowCells.size());
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
            const RowCell& target = rowCells[size_t(j)];
            TextBlock* block = target.block;
            if (!block) continue;
            const int64_t col = int64_t(region.col) + j, at = int64_t(region.row) + i;
            const bool inside = sheet && col >= 0 && at >= 0 && Worksheet::IsInsideSheet(uint32_t(col), uint32_t(at));
            // Each cell is shown here once: its text is not kept in its cache.
            Ref<String>& text = texts[size_t(j)];
            text = inside ? sheet->GetCellValueUncached(uint32_t(col), uint32_t(at)) : nullptr;
            textViews[size_t(j)] = text ? text->view() : std::u16string_view();
            CellFormat* format = inside ? sheet->GetCellFormat(uint32_t(col), uint32_t(at)) : nullptr;
            block->style()->setBold(format ? format->GetBold() : false);
            block->style()->setItalic(format ? format->GetItalic() : false);
            block->style()->setColor(format ? format->GetTextColor() : kClipboardOpaqueBlack);
            // The cell's background colour as GetCellBackgroundColor gives it, read from the format
            // already found for its style rather than found a second time.
            target.cell->SetCellBackgroundColor(
                inside ? ColorTransformHelper::RGBAToClientColor(
                             uint32_t(format ? format->GetFormatIntValue(CellFormat::AttrBackgroundColor) : 0))
                       : target.background);
        }
        writer.writeRowWithTexts(row.get(), textViews);
        if (sheetBlock) sheetBlock->writeRowsThrough(int64_t(region.row) + i);
    }
    return writer.finish();
}

}  // namespace

void WorkSheetViewController::markCopiedBlock() {
    GridView* grid = worksheetView();
    if (!grid) return;
    grid->setSelectedFormulaRegion(grid->selectedRegion());
    grid->setSelectedFormulaRegionVisible(true);
    grid->setFormulaRegionWorksheet(m_gridController ? m_gridController->currentWorksheet() : nullptr);
}

void WorkSheetViewController::copyCells() {
    GridView* grid = worksheetView();
    if (!grid) return;
    markCopiedBlock();
    lastCommand = kLastCommandCopy;
    const GridRegion selection = grid->selectedRegion();
    // The two forms of the block in one pass over its rows; their bytes are those the two
    // functions make apart (docClipboardFormatWithSelection, workbookClipboardFormatFromSelection).
    Ref<Data> doc, cells;
    const GridController::ClipboardBlock extent =
        m_gridController ? m_gridController->clipboardBlockForRegion(selection) : GridController::ClipboardBlock{};
    if (!extent.sheet) {
        doc = docClipboardFormatWithSelection(selection);
    } else {
        Worksheet::ClipboardBlockWriter block(extent.sheet, extent.leftCol, extent.topRow, extent.cols, extent.rows);
        doc = writeClipboardLightTable(m_gridController->currentWorksheet(), selection, &block);
        cells = block.finish();
    }
    const std::string name = clipboardFileName(m_documentFileName.get())->toUTF8();
    std::vector<PasteboardItem> item;
    // A selection with nothing on the sheet has no block: the pasteboard then holds no sheet
    // cells, and Paste is not offered.
    if (cells) item.push_back({std::u16string(kSheetCellsPasteboardType), cells});
    if (doc) item.push_back({std::u16string(kLightPasteboardType), doc});
    item.push_back({std::u16string(kFileNamePasteboardType), Data::create(name.data(), name.size())});
    UIPasteboard::generalPasteboard()->setItems({item});
    enableButtons();
}

void WorkSheetViewController::cutCells(bool offerDelete) {
    GridView* grid = worksheetView();
    if (!grid) return;
    markCopiedBlock();
    if (lastCommand != kLastCommandCutOrClear) {
        lastCommand = kLastCommandCutOrClear;
        if (Ref<Data> cells = workbookClipboardFormatFromSelection(grid->selectedRegion()))
            UIPasteboard::generalPasteboard()->setDataForPasteboardType(cells.get(), kSheetCellsPasteboardType);
        enableButtons();
        return;
    }
    showBlockSheet(kClearSheetTag, offerDelete);
}

void WorkSheetViewController::clearSelectedCells() {
    lastCommand = kLastCommandCutOrClear;
    cutCells(false);
}

void WorkSheetViewController::insertCells() {
    GridView* grid = worksheetView();
    if (!grid) return;
    GridRegion region = grid->selectedRegion();
    region.worksheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
    grid->setSelectedFormulaRegion(region);
    showBlockSheet(kInsertSheetTag, false);
    lastCommand = kLastCommandInsert;
    enableButtons();
}

void WorkSheetViewController::showBlockSheet(int32_t tag, bool offerDelete) {
    GridView* grid = worksheetView();
    if (!grid) return;
    const GridRegion& r = grid->selectedFormulaRegion();
    Ref<String> destructive;
    Ref<MutableArray> others = MutableArray::create();
    if (tag == kInsertSheetTag) {
        if (r.rowSelected) {
            destructive = clipboardText(u"Insert row(s)");
        } else if (r.colSelected) {
            destructive = clipboardText(u"Insert column(s)");
        } else {
            destructive = clipboardText(u"Insert column(s)");
            others->addObject(clipboardText(u"Insert row(s)"));
        }
    } else if (r.rowSelected) {
        if (offerDelete) destructive = clipboardText(u"Delete row(s)");
        others->addObject(clipboardText(u"Clear row(s)"));
    } else if (r.colSelected) {
        if (offerDelete) destructive = clipboardText(u"Delete column(s)");
        others->addObject(clipboardText(u"Clear column(s)"));
    } else {
        destructive = clipboardText(u"Clear cells");
    }
    if (!m_sheetDelegate) m_sheetDelegate = make<WorkSheetBlockSheetDelegate>(this);
    auto* delegate = static_cast<WorkSheetBlockSheetDelegate*>(m_sheetDelegate.get());
    Ref<UIActionSheet> sheet =
        make<UIActionSheet>(nullptr, delegate, clipboardText(u"Cancel"), std::move(destructive), others.get());
    sheet->setTag(tag);
    m_shownActionSheet = sheet;
    UIView* in = clipboardOnTablet() || !m_toolBarView ? static_cast<UIView*>(mainView()) : m_toolBarView.get();
    if (!in) in = grid;
    sheet->showInView(in);
}

void WorkSheetViewController::actionSheet(UIActionSheet* sheet, int32_t buttonIndex) {
    if (!sheet) return;
    Ref<UIActionSheet> keep(sheet);
    if (sheet == m_shownActionSheet.get()) m_shownActionSheet = nullptr;
    const int32_t tag = sheet->tag();
    if (tag != kInsertSheetTag && tag != kClearSheetTag) return;
    GridView* grid = worksheetView();
    if (!grid) return;
    const bool destructive = buttonIndex == sheet->destructiveButtonIndex() && buttonIndex >= 0;
    const bool cancel = buttonIndex == sheet->cancelButtonIndex();
    const bool firstOther = buttonIndex == sheet->firstOtherButtonIndex() && buttonIndex >= 0;
    const GridRegion r = grid->selectedFormulaRegion();
    const bool whole = r.rowSelected || r.colSelected;
    if (lastCommand == kLastCommandInsert) {
        if (cancel) {
            collapseFormulaRegion();
            lastCommand = kNoPendingCommand;
            return;
        }
        if (!whole) {
            // A block of cells: the destructive button inserts its columns, the other its rows.
            GridRegion lines = GridRegionMake(r.row, r.col, r.rowExtent, r.colExtent, !destructive, destructive);
            grid->setSelectedFormulaRegion(lines);
            grid->setSelectedFormulaRegionVisible(true);
        }
        doInsertCells();
        // Answered, the insert sheet leaves nothing pending: a block copied before it can be
        // pasted again.
        lastCommand = kNoPendingCommand;
    } else if (lastCommand == kLastCommandCutOrClear) {
        if (destructive) {
            if (whole) deleteCells();
            else clearCells();
        } else if (firstOther) {
            clearCells();
        } else {
            collapseFormulaRegion();
        }
        lastCommand = kNoPendingCommand;
    }
}

void WorkSheetViewController::doInsertCells() {
    GridView* grid = worksheetView();
    if (!grid || !m_gridController) return;
    m_gridController->InsertCellsAtRegion(grid->selectedFormulaRegion());
    showFormulaBarText(String::literal(u""));
    collapseFormulaRegion();
    grid->recalculateContentSize();
    grid->setNeedsLayout();
}

void WorkSheetViewController::clearCells() {
    if (GridView* grid = worksheetView()) clearCellsAtRegion(grid->selectedFormulaRegion());
}

void WorkSheetViewController::clearCellsAtRegion(const GridRegion& region) {
    GridView* grid = worksheetView();
    if (!grid || !m_gridController) return;
    m_gridController->EmptyCellsAtRegion(region);
    showFormulaBarText(String::literal(u""));
    collapseFormulaRegion();
    grid->setNeedsLayout();
}

void WorkSheetViewController::deleteCells() {
    GridView* grid = worksheetView();
    if (!grid) return;
    deleteCellsAtRegion(grid->selectedFormulaRegion());
    collapseFormulaRegion();
}

void WorkSheetViewController::deleteCellsAtRegion(const GridRegion& region) {
    GridView* grid = worksheetView();
    if (!grid || !m_gridController) return;
    m_gridController->DeleteCellsAtRegion(region);
    didChangeCellSelection();
    grid->recalculateContentSize();
    grid->setNeedsLayout();
}

void WorkSheetViewController::pasteCells() {
    GridView* grid = worksheetView();
    if (!grid || !m_gridController) return;
    UIPasteboard* board = UIPasteboard::generalPasteboard();
    const GridRegion selection = grid->selectedRegion();
    if (Ref<Data> data = board->dataForPasteboardType(kSheetCellsPasteboardType)) {
        // The block's references are moved relative to its own sheet, looked up by name in this
        // workbook, whichever workbook the copy came from: one from another workbook pasted with
        // no source sheet kept =A1 where a copy two columns right must say =C1. A reference to a
        // sheet this workbook lacks has no sheet either way, and moves as before.
        constexpr bool kMoveReferences = true;
        if (lastCommand == kLastCommandCutOrClear) {
            const GridRegion cut = grid->selectedFormulaRegion();
            // A cut is moved only on the sheet it was made on; elsewhere the marked region names
            // other cells, so the cut block is pasted as a copy.
            if (!cut.worksheet || cut.worksheet == m_gridController->currentWorksheet()) {
                m_gridController->MoveCellsAtRegionToColRow(cut, selection.col, selection.row);
            } else {
                m_gridController->SetClipboardDataForRegion(selection, data.get(), kMoveReferences);
            }
            lastCommand = kNoPendingCommand;
        } else if (lastCommand == kNoPendingCommand || lastCommand == kLastCommandCopy) {
            m_gridController->SetClipboardDataForRegion(selection, data.get(), kMoveReferences);
        }
    }
    grid->setM_b3AnyBorders(-1);
    ensureColumnWidthAfterCellChange();
    ensureColumnHeightAfterCellChange();
    collapseFormulaRegion();
    Ref<String> edit;
    if (Worksheet* sheet = m_gridController->currentWorksheet(); sheet && selection.col >= 0 && selection.row >= 0)
        edit = sheet->GetEditString(uint32_t(selection.col), uint32_t(selection.row));
    showFormulaBarText(edit ? edit : String::literal(u""));
    grid->recalculateContentSize();
}

Ref<Data> WorkSheetViewController::workbookClipboardFormatFromSelection(const GridRegion& region) {
    if (!m_gridController) return nullptr;
    return m_gridController->clipboardDataForRegion(region);
}

Ref<Data> WorkSheetViewController::docClipboardFormatWithSelection(const GridRegion& region) {
    return writeClipboardLightTable(m_gridController ? m_gridController->currentWorksheet() : nullptr, region, nullptr);
}

void WorkSheetViewController::copyCellsWithDelay() { performCommandWithDelay(&WorkSheetViewController::copyCells); }
void WorkSheetViewController::cutCellsWithDelay() {
    performCommandWithDelay(static_cast<void (WorkSheetViewController::*)()>(&WorkSheetViewController::cutCells));
}
void WorkSheetViewController::pasteCellsWithDelay() { performCommandWithDelay(&WorkSheetViewController::pasteCells); }
void WorkSheetViewController::clearSelectedCellsWithDelay() {
    performCommandWithDelay(&WorkSheetViewController::clearSelectedCells);
}
void WorkSheetViewController::insertCellsWithDelay() { performCommandWithDelay(&WorkSheetViewController::insertCells); }

}  // namespace tsr
