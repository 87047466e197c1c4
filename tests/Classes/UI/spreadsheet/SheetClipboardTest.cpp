// The editor's block commands on the headless host: Copy, Cut and Paste through the in-process
// pasteboard, the insert and clear sheets answered by tapping their buttons, and the pasteboard
// item read back as a light-model table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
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
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Data.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

using Controller = WorkSheetViewController;

// An editor whose sheet is filled from "A1=text" entries, on a fresh pasteboard.
struct ClipboardEditor : SheetEditorHarness {
    explicit ClipboardEditor(const char16_t* fileName = u"book.xlsx", Workbook* existing = nullptr)
        : SheetEditorHarness(HeadlessHost::kTabletSize, 20, 80, existing) {
        editor->setDocumentFileName(String::create(std::u16string(u"/docs/") + fileName));
    }
    void set(int32_t col, int32_t row, std::u16string_view text) {
        WorksheetError error;
        sheet->SetCellValue(uint32_t(col), uint32_t(row), String::create(text).get(), &error);
    }
    std::u16string value(int32_t col, int32_t row) {
        return std::u16string(sheet->cellValueForColumn(uint32_t(col), uint32_t(row))->view());
    }
    std::u16string edit(int32_t col, int32_t row) {
        Ref<String> text = sheet->GetEditString(uint32_t(col), uint32_t(row));
        return text ? std::u16string(text->view()) : std::u16string();
    }
    void select(GridRegion region) { editor->doSelectRegion(region); }
    bool answer(const char16_t* title) { return tapSheetButton(editor->shownActionSheet(), title); }
    std::vector<std::u16string> sheetButtons() {
        std::vector<std::u16string> titles;
        if (UIActionSheet* sheet = editor->shownActionSheet())
            for (int32_t i = 0; i < sheet->numberOfButtons(); ++i)
                titles.emplace_back(sheet->buttonTitleAtIndex(i)->view());
        return titles;
    }
};

class SheetClipboard : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    void TearDown() override { Pasteboard::setGeneralPasteboard(nullptr); }
};

GridRegion cells(int32_t row, int32_t col, int32_t rows, int32_t cols) {
    return GridRegionMake(row, col, rows, cols, false, false);
}

// A1:C2 holds 1 2 3 / 4 5 =A2+B2.
void fillBlock(ClipboardEditor& e) {
    e.set(0, 0, u"1");
    e.set(1, 0, u"2");
    e.set(2, 0, u"3");
    e.set(0, 1, u"4");
    e.set(1, 1, u"5");
    e.set(2, 1, u"=A2+B2");
}

TEST_F(SheetClipboard, CopyPastesOnceOrRepeatsOverAWholeMultiple) {
    ClipboardEditor e;
    fillBlock(e);
    e.select(cells(0, 0, 2, 3));
    e.editor->copyCells();
    EXPECT_TRUE(e.grid->selectedFormulaRegionVisible());
    EXPECT_EQ(e.editor->lastCommand, Controller::kLastCommandCopy);

    e.select(cells(4, 4, 1, 1));  // E5
    e.editor->pasteCells();
    EXPECT_FALSE(e.grid->selectedFormulaRegionVisible());
    EXPECT_EQ(e.value(4, 4), u"1");
    EXPECT_EQ(e.value(6, 5), u"9");
    EXPECT_EQ(e.edit(6, 5), u"=E6+F6");
    EXPECT_EQ(e.editor->formulaBarView()->Formula()->view(), u"1");
    // The same block again elsewhere: a copy is not used up.
    e.select(cells(8, 4, 1, 1));  // E9
    e.editor->pasteCells();
    EXPECT_EQ(e.edit(6, 9), u"=E10+F10");

    // E12:J15 is twice the block each way: four copies. E18:I21 is not: one copy at E18.
    e.select(cells(11, 4, 4, 6));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(9, 14), u"9");
    EXPECT_EQ(e.edit(9, 14), u"=H15+I15");
    e.select(cells(17, 4, 4, 5));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(6, 18), u"9");
    EXPECT_EQ(e.value(7, 17), u"");
    EXPECT_EQ(e.value(4, 19), u"");
}

TEST_F(SheetClipboard, CopyWritesThreeRepresentationsAndCutOnlyTheCells) {
    ClipboardEditor e;
    fillBlock(e);
    UIPasteboard* board = UIPasteboard::generalPasteboard();
    e.select(cells(0, 0, 2, 3));
    e.editor->copyCells();
    EXPECT_EQ(board->pasteboardTypes(), (std::vector<std::u16string>{u"com.veltrane.tabulon.1",
                                                                     u"com.veltrane.scrivel.1", u"com.veltrane.file"}));
    Ref<Data> name = board->dataForPasteboardType(u"com.veltrane.file");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name->bytes()), name->length()), "book.xlsx");

    e.editor->lastCommand = Controller::kNoPendingCommand;
    e.editor->cutCells();
    EXPECT_EQ(board->pasteboardTypes(), (std::vector<std::u16string>{u"com.veltrane.tabulon.1"}));
}

TEST_F(SheetClipboard, CutMovesOnceThenPastesAsACopy) {
    ClipboardEditor e;
    e.set(0, 0, u"a");
    e.set(0, 1, u"b");
    e.set(0, 2, u"c");
    e.set(1, 0, u"=A1&A2");
    e.select(cells(0, 0, 3, 1));
    e.editor->cutCells();
    // Nothing moves until the paste.
    EXPECT_EQ(e.value(0, 0), u"a");
    e.select(cells(0, 2, 1, 1));  // C1
    e.editor->pasteCells();
    EXPECT_EQ(e.value(2, 0), u"a");
    EXPECT_EQ(e.value(2, 2), u"c");
    EXPECT_EQ(e.value(0, 0), u"");
    // A reference to moved cells follows them.
    EXPECT_EQ(e.edit(1, 0), u"=C1&C2");
    EXPECT_EQ(e.editor->lastCommand, Controller::kNoPendingCommand);
    e.select(cells(0, 4, 1, 1));  // E1: the cut block as it was cut
    e.editor->pasteCells();
    EXPECT_EQ(e.value(4, 1), u"b");
    EXPECT_EQ(e.value(2, 1), u"b");
}

TEST_F(SheetClipboard, PasteWithoutSheetCellsChangesNothingAndKeepsTheCut) {
    ClipboardEditor e;
    e.set(0, 0, u"kept");
    UIPasteboard::generalPasteboard()->setString(String::literal(u"text from elsewhere").get());
    e.select(cells(0, 0, 1, 1));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(0, 0), u"kept");

    e.editor->cutCells();
    UIPasteboard::generalPasteboard()->setString(String::literal(u"text from elsewhere").get());
    e.select(cells(3, 3, 1, 1));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(0, 0), u"kept");
    EXPECT_EQ(e.value(3, 3), u"");
    EXPECT_EQ(e.editor->lastCommand, Controller::kLastCommandCutOrClear);
}

TEST_F(SheetClipboard, SecondCutOnRowsOffersDeleteAndClear) {
    ClipboardEditor e;
    for (int32_t row = 0; row < 8; ++row) e.set(0, row, u"r" + std::u16string(1, char16_t(u'0' + row)));
    const GridRegion rows = GridRegionMake(3, 0, 3, 0, true, false);  // rows 4 to 6
    e.select(rows);
    e.editor->cutCells();
    e.editor->cutCells();
    EXPECT_EQ(e.sheetButtons(), (std::vector<std::u16string>{u"Delete row(s)", u"Clear row(s)", u"Cancel"}));
    ASSERT_TRUE(e.answer(u"Delete row(s)"));
    EXPECT_EQ(e.value(0, 3), u"r6");
    EXPECT_EQ(e.value(0, 4), u"r7");
    EXPECT_EQ(e.editor->lastCommand, Controller::kNoPendingCommand);

    // Cancel ends the pending cut: the next paste copies the rows and leaves them in place.
    e.select(GridRegionMake(0, 0, 2, 0, true, false));
    e.editor->cutCells();
    e.editor->cutCells();
    ASSERT_TRUE(e.answer(u"Cancel"));
    EXPECT_EQ(e.editor->lastCommand, Controller::kNoPendingCommand);
    e.select(GridRegionMake(10, 0, 1, 0, true, false));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(0, 0), u"r0");
    EXPECT_EQ(e.value(0, 10), u"r0");
    EXPECT_EQ(e.value(0, 11), u"r1");
}

TEST_F(SheetClipboard, ClearEmptiesValuesAndKeepsFormats) {
    ClipboardEditor e;
    e.set(2, 2, u"x");
    e.set(3, 3, u"7");
    e.controller->SetCellBoldAtRegionBold(cells(2, 2, 2, 2), true);
    e.select(cells(2, 2, 2, 2));
    e.editor->clearSelectedCells();
    EXPECT_EQ(e.sheetButtons(), (std::vector<std::u16string>{u"Clear cells", u"Cancel"}));
    // The clear sheet leaves the pasteboard alone.
    EXPECT_EQ(UIPasteboard::generalPasteboard()->numberOfItems(), 0u);
    ASSERT_TRUE(e.answer(u"Clear cells"));
    EXPECT_EQ(e.value(2, 2), u"");
    EXPECT_EQ(e.value(3, 3), u"");
    bool bold = false;
    EXPECT_TRUE(e.controller->GetCellBoldAtRegionBold(cells(2, 2, 2, 2), &bold));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(e.grid->selectedFormulaRegionVisible());
}

TEST_F(SheetClipboard, ATouchOutsideTheClearSheetCancelsIt) {
    ClipboardEditor e;
    e.set(2, 2, u"x");
    e.select(cells(2, 2, 1, 1));
    e.editor->clearSelectedCells();
    ASSERT_TRUE(e.editor->shownActionSheet());
    e.tap({5, 5});
    e.host.runUntilIdle();
    EXPECT_EQ(e.editor->shownActionSheet(), nullptr);
    EXPECT_EQ(e.editor->lastCommand, Controller::kNoPendingCommand);
    EXPECT_EQ(e.value(2, 2), u"x");
    EXPECT_FALSE(e.grid->selectedFormulaRegionVisible());
}

TEST_F(SheetClipboard, InsertSheetButtonsAndWhatTheyInsert) {
    struct Case {
        const char* what;
        GridRegion selection;
        std::vector<std::u16string> buttons;
        const char16_t* answer;
        int32_t col, row;  // where C3's value stands afterwards
    };
    const Case cases[] = {
        {"block, columns",
         cells(2, 2, 2, 2),
         {u"Insert column(s)", u"Insert row(s)", u"Cancel"},
         u"Insert column(s)",
         4,
         2},
        {"block, rows", cells(2, 2, 2, 2), {u"Insert column(s)", u"Insert row(s)", u"Cancel"}, u"Insert row(s)", 2, 4},
        {"block, cancel", cells(2, 2, 2, 2), {u"Insert column(s)", u"Insert row(s)", u"Cancel"}, u"Cancel", 2, 2},
        {"whole columns",
         GridRegionMake(0, 1, 0, 3, false, true),
         {u"Insert column(s)", u"Cancel"},
         u"Insert column(s)",
         5,
         2},
        {"whole rows", GridRegionMake(0, 0, 1, 0, true, false), {u"Insert row(s)", u"Cancel"}, u"Insert row(s)", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardEditor e;
        e.set(2, 2, u"c3");
        e.select(c.selection);
        e.editor->insertCells();
        EXPECT_EQ(e.editor->lastCommand, Controller::kLastCommandInsert);
        EXPECT_EQ(e.sheetButtons(), c.buttons);
        ASSERT_TRUE(e.answer(c.answer));
        EXPECT_EQ(e.value(c.col, c.row), u"c3");
        EXPECT_EQ(e.editor->shownActionSheet(), nullptr);
    }
}

TEST_F(SheetClipboard, PasteIntoAnotherWorkbookCopiesEvenAfterACut) {
    ClipboardEditor first(u"first.xlsx");
    fillBlock(first);
    first.select(cells(0, 0, 2, 3));
    first.editor->cutCells();

    ClipboardEditor second(u"second.xlsx");
    second.select(cells(1, 1, 1, 1));  // B2
    second.editor->pasteCells();
    EXPECT_EQ(second.value(1, 1), u"1");
    EXPECT_EQ(second.value(2, 2), u"5");
    EXPECT_EQ(second.value(3, 1), u"3");
    // The first workbook still holds its cells: only its own editor could have moved them.
    EXPECT_EQ(first.value(0, 0), u"1");
    EXPECT_EQ(first.editor->lastCommand, Controller::kLastCommandCutOrClear);
}

TEST_F(SheetClipboard, PasteAtTheSheetsEdgeIsCutThere) {
    ClipboardEditor e;
    fillBlock(e);
    e.select(cells(0, 0, 2, 3));
    e.editor->copyCells();
    const int32_t last = int32_t(Worksheet::GetMaxCols()) - 1;
    e.set(0, 5, u"untouched");
    e.select(cells(4, last - 1, 1, 1));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(last - 1, 4), u"1");
    EXPECT_EQ(e.value(last, 4), u"2");
    // Nothing wraps round to the first columns.
    EXPECT_EQ(e.value(0, 4), u"");
    EXPECT_EQ(e.value(0, 5), u"untouched");
}

// Sheet data from another process: whatever its bytes, it pastes whole or not at all.
TEST_F(SheetClipboard, DamagedSheetDataPastesNothing) {
    ClipboardEditor source;
    fillBlock(source);
    source.set(0, 2, u"a longer text so that the cells' records are of some length");
    Ref<Data> good = source.editor->workbookClipboardFormatFromSelection(cells(0, 0, 3, 3));
    ASSERT_TRUE(good);
    const std::vector<uint8_t> bytes(good->bytes(), good->bytes() + good->length());
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t(1), size_t(8), bytes.size() / 2, bytes.size() - 1})
        cases.push_back({"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut))});
    cases.push_back({"empty", {}});
    cases.push_back({"not a block", std::vector<uint8_t>(64, 0xFF)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardEditor e;
        e.set(1, 1, u"before");
        e.set(2, 3, u"below");
        UIPasteboard::generalPasteboard()->setDataForPasteboardType(Data::create(c.data).get(),
                                                                    u"com.veltrane.tabulon.1");
        e.select(cells(1, 1, 1, 1));
        e.editor->pasteCells();
        EXPECT_EQ(e.value(1, 1), u"before");
        EXPECT_EQ(e.value(2, 3), u"below");
        EXPECT_EQ(e.value(1, 2), u"");
    }
    // The intact block pastes.
    ClipboardEditor e;
    UIPasteboard::generalPasteboard()->setDataForPasteboardType(good.get(), u"com.veltrane.tabulon.1");
    e.select(cells(1, 1, 1, 1));
    e.editor->pasteCells();
    EXPECT_EQ(e.value(1, 1), u"1");
}

// The light table a copy leaves for the word processor, read back by the light model's reader.
TEST_F(SheetClipboard, WordProcessorTableHasTheCellTexts) {
    ClipboardEditor e;
    fillBlock(e);
    e.controller->SetCellBoldAtRegionBold(cells(0, 1, 1, 1), true);
    e.controller->SetCellTextColorAtRegionColor(cells(1, 0, 1, 1), 0xFF0000FF);
    e.controller->SetCellBackgroundColorAtRegionColor(cells(1, 2, 1, 1), 0x00FF00FF);
    struct Case {
        const char* what;
        GridRegion region;
        int32_t rows, cellsPerRow;
    };
    const Case cases[] = {
        {"block", cells(0, 0, 2, 3), 2, 3},
        {"whole columns", GridRegionMake(0, 0, 0, 2, false, true), 1024, 2},
        {"whole rows", GridRegionMake(0, 0, 2, 0, true, false), 2, 20},
        {"nothing", cells(0, 0, 0, 3), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Data> data = e.editor->docClipboardFormatWithSelection(c.region);
        ASSERT_TRUE(data);
        Ref<Document> reader = make<Document>();
        Ref<MutableArray> objects = reader->documentObjectsFromData(data.get());
        ASSERT_TRUE(objects);
        ASSERT_EQ(objects->count(), 1u);
        auto* table = cast<Table>(objects->objectAtIndex(0));
        ASSERT_TRUE(table);
        ASSERT_EQ(int32_t(table->objects()->count()), c.rows);
        if (c.rows == 0) continue;
        auto* row0 = cast<TableRow>(table->objects()->objectAtIndex(0));
        auto* row1 = cast<TableRow>(table->objects()->objectAtIndex(1));
        ASSERT_EQ(row0->cellCount(), c.cellsPerRow);
        // The reader puts a read paragraph's blocks after the empty one a new paragraph starts
        // with: the cell's text is its last block's.
        const auto block = [](TableRow* row, int32_t index) {
            auto* paragraph = cast<Paragraph>(row->cellAtIndex(index)->objects()->objectAtIndex(0));
            return cast<TextBlock>(paragraph->blockAtIndex(paragraph->blockCount() - 1));
        };
        EXPECT_EQ(block(row0, 0)->text()->view(), u"1");
        EXPECT_EQ(block(row0, 1)->text()->view(), u"2");
        EXPECT_EQ(block(row1, 1)->text()->view(), u"5");
        // The formula's value, not its text.
        if (c.cellsPerRow >= 3) {
            EXPECT_EQ(block(row1, 2)->text()->view(), u"9");
            EXPECT_EQ(row1->cellAtIndex(2)->m_colBackground(), 0x00FF00FFu);
        }
        EXPECT_TRUE(block(row0, 1)->style()->bold());
        EXPECT_FALSE(block(row0, 0)->style()->bold());
        EXPECT_EQ(block(row1, 0)->style()->color(), 0xFF0000FFu);
    }
}

// The rows of a selection past the sheet's last row are empty cells of a new cell's colour, even
// below a coloured cell of the last row.
TEST_F(SheetClipboard, WordProcessorTableRowsPastTheSheetAreEmpty) {
    ClipboardEditor e;
    constexpr int32_t kLastRow = 1048575;
    e.set(0, kLastRow, u"last");
    e.controller->SetCellBackgroundColorAtRegionColor(cells(kLastRow, 0, 1, 1), 0x00FF00FF);
    Ref<Data> data = e.editor->docClipboardFormatWithSelection(cells(kLastRow, 0, 3, 1));
    ASSERT_TRUE(data);
    Ref<Document> reader = make<Document>();
    Ref<MutableArray> objects = reader->documentObjectsFromData(data.get());
    ASSERT_TRUE(objects);
    auto* table = cast<Table>(objects->objectAtIndex(0));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->objects()->count(), 3u);
    const uint32_t fresh = make<TableCell>()->m_colBackground();
    ASSERT_NE(fresh, 0x00FF00FFu);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TableCell* cell = cast<TableRow>(table->objects()->objectAtIndex(i))->cellAtIndex(0);
        auto* paragraph = cast<Paragraph>(cell->objects()->objectAtIndex(0));
        auto* block = cast<TextBlock>(paragraph->blockAtIndex(paragraph->blockCount() - 1));
        EXPECT_EQ(block->text()->view(), i == 0 ? u"last" : u"");
        EXPECT_EQ(cell->m_colBackground(), i == 0 ? 0x00FF00FFu : fresh);
    }
}

// The paste checks and stores one read of the block: what it stores is what the data's own read
// stores after the check passed (ClipboardDataPastesAtRegion, then SetClipboardDataEx reading the
// bytes), record for record. The copied constants hold no edit text, as in data another writer
// made, so one that the check left behind would show in the records.
TEST_F(SheetClipboard, APasteStoresTheCellsItsCheckRead) {
    TemporaryFolder folder;
    Ref<Workbook> made = make<Workbook>();
    {
        Ref<Worksheet> sheet = made->CreateEmptyWorksheet(String::literal(u"S"));
        made->CreateEmptyWorksheet(String::literal(u"T"));
        WorksheetError error;
        const char16_t* texts[][4] = {
            {u"Item", u"12", u"1.375", u"=B1*C1"},
            {u"0.1", u"=$B$1+B2", u"=SUM(B1:C2)", u"=T!A1+1"},
            {u"TRUE", u"2026-12-31", u"'007", u"=A1&B1"},
        };
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t col = 0; col < 4; ++col)
                sheet->SetCellValue(col, row, String::create(std::u16string_view(texts[row][col])).get(), &error);
        sheet->GetCellForEdit_(1, 0)->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypePercentage);
        sheet->SetCellValue(6, 8, String::literal(u"under a pasted block").get(), &error);
    }
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(made.get(), folder.engine("book.xlsx").get(), error.get(), nullptr));
    const auto readBook = [&] {
        return XLSXReaderWriter::WorkbookFromXLSXFile(folder.engine("book.xlsx").get(), error.get(), nullptr);
    };
    const auto bytes = [](const Data* data) {
        return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
    };
    const int32_t last = int32_t(Worksheet::GetMaxCols()) - 1;
    struct Case {
        const char* what;
        GridRegion copied, target;
        bool sameFile;
    };
    const Case cases[] = {
        {"a block elsewhere", cells(0, 0, 3, 4), cells(10, 6, 1, 1), false},
        {"the same, the source sheet looked up", cells(0, 0, 3, 4), cells(10, 6, 1, 1), true},
        {"over its own cells", cells(0, 0, 3, 4), cells(1, 1, 1, 1), true},
        {"repeated over a whole multiple", cells(0, 0, 3, 4), cells(6, 4, 6, 8), false},
        {"past the used rows, over a cell", cells(1, 0, 9, 4), cells(4, 5, 1, 1), false},
        {"cut at the sheet's edge", cells(0, 0, 3, 4), cells(2, last - 1, 1, 1), false},
        {"whole rows", GridRegionMake(0, 0, 2, 0, true, false), GridRegionMake(12, 0, 2, 0, true, false), true},
        {"whole columns", GridRegionMake(0, 1, 0, 2, false, true), GridRegionMake(0, 8, 0, 2, false, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> source = readBook();
        Ref<Workbook> pasted = readBook();
        Ref<Workbook> read = readBook();
        ASSERT_TRUE(source && pasted && read);
        Ref<GridController> sourceGrid = make<GridController>();
        sourceGrid->setWorkbook(source.get());
        for (uint32_t row = 0; row < 3; ++row)
            for (uint32_t col = 0; col < 4; ++col)
                if (Ref<Cell> cell = sourceGrid->currentWorksheet()->GetCell(col, row);
                    cell && cell->GetCellType() != CellBase::CellTypeText &&
                    cell->GetCellType() != CellBase::CellTypeFormula) {
                    cell->SetValueText_(nullptr);
                }
        Ref<Data> data = sourceGrid->clipboardDataForRegion(c.copied);
        ASSERT_TRUE(data);
        Ref<GridController> grid = make<GridController>();
        grid->setWorkbook(pasted.get());
        grid->SetClipboardDataForRegion(c.target, data.get(), c.sameFile);
        Ref<GridController> apart = make<GridController>();
        apart->setWorkbook(read.get());
        ASSERT_TRUE(apart->ClipboardDataPastesAtRegion(c.target, data.get()));
        const uint32_t cols = c.target.rowSelected ? Worksheet::kNotKnown : uint32_t(c.target.colExtent);
        const uint32_t rows = c.target.colSelected ? Worksheet::kNotKnown : uint32_t(c.target.rowExtent);
        ASSERT_TRUE(apart->currentWorksheet()->SetClipboardDataEx(data.get(), c.sameFile, uint32_t(c.target.col),
                                                                  uint32_t(c.target.row), cols, rows, error.get()));
        for (const GridRegion& area : {cells(0, 0, 40, 16), cells(0, last - 3, 10, 4)})
            EXPECT_EQ(bytes(grid->clipboardDataForRegion(area).get()),
                      bytes(apart->clipboardDataForRegion(area).get()));
    }
}

// The text a paste, a clear or an insert shows in the formula bar is not typing: the previous
// edit string follows it, so that the next selection does not enter it into the cell the bar was
// loaded from (a whole cell entry, with its cache clear, for nothing).
TEST_F(SheetClipboard, TheBarsTextAfterACommandIsNotEnteredOnTheNextSelection) {
    ClipboardEditor e;
    e.set(0, 0, u"'007");
    e.set(1, 0, u"=A1&\"!\"");
    e.select(cells(0, 0, 1, 2));
    e.editor->copyCells();
    struct Case {
        const char* what;
        GridRegion selected;
        const char16_t* button;  // of the sheet the command shows, if any
        const char16_t* bar;
    };
    const Case cases[] = {
        {"paste", cells(4, 2, 1, 1), nullptr, u"'007"},
        {"clear", cells(4, 2, 1, 2), u"Clear cells", u""},
        {"insert", cells(4, 2, 1, 2), u"Insert row(s)", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e.select(cells(9, 9, 1, 1));
        e.select(c.selected);
        if (!c.button) e.editor->pasteCells();
        else if (std::u16string_view(c.button) == u"Clear cells") e.editor->clearSelectedCells();
        else e.editor->insertCells();
        if (c.button) ASSERT_TRUE(e.answer(c.button));
        EXPECT_EQ(e.editor->formulaBarView()->Formula()->view(), c.bar);
        EXPECT_EQ(e.editor->prevEditString()->view(), c.bar);
    }
}

// Copy makes the sheet block and the word processor's table in one pass over the rows; their
// bytes are those of the two forms made one after the other. Two editors filled alike, one per
// way, so that nothing the first way decodes or keeps helps the second. The book goes through a
// saved file as well, whose formulas wait undecoded until asked for.
TEST_F(SheetClipboard, CopyInOnePassWritesTheFormsMadeApart) {
    TemporaryFolder folder;
    const auto fill = [](Worksheet* sheet) {
        WorksheetError error;
        const char16_t* texts[][5] = {
            {u"Item", u"12", u"1.375", u"=B1*C1", u"=B3+1"},  // E1 reads a later row
            {u"text", u"-4", u"0.1", u"=SUM(B1:B3)", u"12%"},
            {u"2026-12-31", u"1E+20", u"3", u"=B2/0", u"=C1&A1"},
            {u"", u"TRUE", u"=NOPE(1)", u"'007", u"=A1"},
        };
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t col = 0; col < 5; ++col)
                if (*texts[row][col])
                    sheet->SetCellValue(col, row, String::create(std::u16string_view(texts[row][col])).get(), &error);
        // Fixed places, a percentage and a bold cell.
        Ref<Cell> fixed = sheet->GetCellForEdit_(2, 0);
        fixed->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeNumber);
        fixed->GetOrCreateFormat()->SetDecimalPlaces(2);
        Ref<Cell> share = sheet->GetCellForEdit_(3, 0);
        share->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypePercentage);
        sheet->GetCellForEdit_(0, 1)->GetOrCreateFormat()->SetBold(true);
        sheet->SetCellValue(6, 5, String::literal(u"far").get(), &error);  // the used area past the block
    };
    Ref<Workbook> made = make<Workbook>();
    fill(made->CreateEmptyWorksheet(String::literal(u"S")).get());
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(made.get(), folder.engine("book.xlsx").get(), error.get(), nullptr));
    const auto readBook = [&] {
        return XLSXReaderWriter::WorkbookFromXLSXFile(folder.engine("book.xlsx").get(), error.get(), nullptr);
    };
    const auto bytes = [](const Data* data) {
        return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
    };
    struct Case {
        const char* what;
        GridRegion region;
    };
    const Case cases[] = {
        {"block", cells(0, 0, 4, 5)},
        {"block reaching past the used rows", cells(2, 1, 10, 3)},
        {"one cell", cells(0, 3, 1, 1)},
        {"whole rows", GridRegionMake(1, 0, 3, 0, true, false)},
        {"whole columns", GridRegionMake(0, 2, 0, 3, false, true)},
        {"outside the used area", cells(40, 30, 2, 2)},
    };
    for (const bool fromFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromFile ? ", read from a file" : ""));
            Ref<Workbook> apartBook = fromFile ? readBook() : make<Workbook>();
            Ref<Workbook> copiedBook = fromFile ? readBook() : make<Workbook>();
            ASSERT_TRUE(apartBook && copiedBook);
            if (!fromFile) {
                fill(apartBook->CreateEmptyWorksheet(String::literal(u"S")).get());
                fill(copiedBook->CreateEmptyWorksheet(String::literal(u"S")).get());
            }
            // Selected first in both: the formula bar's edit text of the first cell is kept in it
            // and so is in its record.
            ClipboardEditor apart(u"book.xlsx", apartBook.get());
            apart.select(c.region);
            Ref<Data> doc = apart.editor->docClipboardFormatWithSelection(c.region);
            Ref<Data> block = apart.editor->workbookClipboardFormatFromSelection(c.region);
            ClipboardEditor copied(u"book.xlsx", copiedBook.get());
            copied.select(c.region);
            copied.editor->copyCells();
            UIPasteboard* board = UIPasteboard::generalPasteboard();
            EXPECT_EQ(bytes(board->dataForPasteboardType(u"com.veltrane.scrivel.1").get()), bytes(doc.get()));
            EXPECT_EQ(bytes(board->dataForPasteboardType(u"com.veltrane.tabulon.1").get()), bytes(block.get()));
            // The same bytes pasted into both books, then saved: what the pass left in the copied
            // book's cells reads back as what the two forms made apart left in the other's.
            copied.select(cells(20, 8, 1, 1));
            copied.editor->pasteCells();
            apart.select(cells(20, 8, 1, 1));
            apart.editor->pasteCells();
            ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(apartBook.get(), folder.engine("apart.xlsx").get(),
                                                             error.get(), nullptr));
            ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(copiedBook.get(), folder.engine("copied.xlsx").get(),
                                                             error.get(), nullptr));
            Ref<Workbook> apartBack =
                XLSXReaderWriter::WorkbookFromXLSXFile(folder.engine("apart.xlsx").get(), error.get(), nullptr);
            Ref<Workbook> copiedBack =
                XLSXReaderWriter::WorkbookFromXLSXFile(folder.engine("copied.xlsx").get(), error.get(), nullptr);
            ASSERT_TRUE(apartBack && copiedBack);
            Worksheet* a = apartBack->FindWorksheetByIndex(0);
            Worksheet* b = copiedBack->FindWorksheetByIndex(0);
            for (uint32_t row = 0; row < 40; ++row)
                for (uint32_t col = 0; col < 16; ++col) {
                    EXPECT_EQ(a->GetEditString(col, row)->view(), b->GetEditString(col, row)->view())
                        << col << "," << row;
                    EXPECT_EQ(a->GetCellValue(col, row)->view(), b->GetCellValue(col, row)->view())
                        << col << "," << row;
                }
        }
    }
}

TEST_F(SheetClipboard, DelayedCommandsRunAfterAPause) {
    ClipboardEditor e;
    fillBlock(e);
    e.select(cells(0, 0, 1, 1));
    e.editor->copyCellsWithDelay();
    EXPECT_EQ(UIPasteboard::generalPasteboard()->numberOfItems(), 0u);
    e.host.advance(0.06);
    EXPECT_TRUE(UIPasteboard::generalPasteboard()->dataForPasteboardType(u"com.veltrane.tabulon.1"));
    e.select(cells(5, 5, 1, 1));
    e.editor->pasteCellsWithDelay();
    EXPECT_EQ(e.value(5, 5), u"");
    e.host.advance(0.06);
    EXPECT_EQ(e.value(5, 5), u"1");
}


// The block pasted as the light word processor pastes: a table of the cells' display texts.
TEST_F(SheetClipboard, TheWordProcessorPastesTheBlockAsATable) {
    ClipboardEditor e;
    fillBlock(e);
    e.select(cells(0, 0, 2, 3));
    e.editor->copyCells();
    lighttest::SelectionTestBody body(400, {u"before", u"after"});
    Ref<InsertionPoint> caret =
        lighttest::SelectionTestBody::caret(cast<Paragraph>(body.document->GetObjectAtIndex(0)), 6);
    ASSERT_TRUE(body.document->pasteAtInsertionPoint(caret.get()));
    Table* table = nullptr;
    for (const Ref<Object>& object : body.document->objects()->objects())
        if (auto* found = cast<Table>(object.get())) table = found;
    ASSERT_TRUE(table);
    std::vector<std::u16string> texts;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t cell = 0; cell < 3; ++cell)
            texts.emplace_back(
                lighttest::SelectionTestBody::cellParagraph(table, row, cell)->textFromDocumentObject()->view());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"9"}));
    // After a cut the block is on the pasteboard for sheets alone.
    e.editor->lastCommand = Controller::kNoPendingCommand;
    e.editor->cutCells();
    lighttest::SelectionTestBody other(400, {u"text"});
    Ref<InsertionPoint> at =
        lighttest::SelectionTestBody::caret(cast<Paragraph>(other.document->GetObjectAtIndex(0)), 0);
    EXPECT_FALSE(other.document->pasteAtInsertionPoint(at.get()));
}

// The paste fuzz targets' seeds are blocks the editor copies. With TSR_WRITE_FUZZ_SEEDS set the
// test writes them; otherwise it checks the stored ones are still what a copy writes.
TEST_F(SheetClipboard, TheFuzzSeedsAreCopiedBlocks) {
    ClipboardEditor e;
    fillBlock(e);
    e.set(0, 2, u"text");
    e.set(1, 2, u"=SUM(A1:C2)");
    e.controller->SetCellBoldAtRegionBold(cells(2, 0, 1, 1), true);
    struct Seed {
        const char* name;
        GridRegion region;
    };
    const Seed seeds[] = {{"block.bin", cells(0, 0, 3, 3)}, {"rows.bin", GridRegionMake(0, 0, 2, 0, true, false)}};
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        Ref<Data> data = e.editor->workbookClipboardFormatFromSelection(seed.region);
        ASSERT_TRUE(data);
        const std::vector<uint8_t> bytes(data->bytes(), data->bytes() + data->length());
        // The target that pastes at the sheet's last column starts from the same blocks.
        for (const char* target : {"sheet_paste", "sheet_paste_edge"}) {
            const std::string path = std::string(TSR_SOURCE_DIR) + "/fuzz/seeds/" + target + "/" + seed.name;
            if (std::getenv("TSR_WRITE_FUZZ_SEEDS")) WriteFileBytes(path, bytes);
            EXPECT_EQ(ReadFileBytes(path), bytes) << target;
        }
    }
}

}  // namespace
}  // namespace tsr::testing
