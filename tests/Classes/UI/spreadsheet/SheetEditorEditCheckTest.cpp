// The spreadsheet's edit check driven through the editor on the headless host, as a person edits: a
// seeded script of cells typed through the formula bar, whole rows inserted and deleted from their
// header, sheets added from the "+" tab, renamed, chosen and deleted through the tabs, blocks
// selected by holding a cell and dragging its handle, then made bold, italic or aligned from the
// tablet's format bar or copied and pasted through the grid's edit menu (into the same sheet or,
// after another tab is chosen, another), and saves from the command menu. The .xlsx form edits a
// new book of our writer, the .xls form a book xlwt wrote (tests/fixtures/sheet-editor/editcheck).
// The script keeps its own record of every sheet's name and of its cells' texts and looks (bold,
// italic, horizontal alignment; a cell it did not touch stands as the editor read it); after each
// edit the book must hold it, and every save must hold it read back by our reader and by openpyxl or
// xlrd (tests/fixtures/editcheck/read_saves.py), the form's book as it was opened too. The
// editor has no control for undo or redo. TSR_EDIT_CHECK_EDITS asks for more edits,
// TSR_EDIT_CHECK_SEED for another seed, TSR_EDIT_CHECK_FORM (".xlsx" or ".xls") for that form alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Data.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIMenuController.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"
#include "tests/support/EditCheckRuns.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The editor's horizontal alignments as the book stores them.
constexpr int32_t kAlignGeneral = 0, kAlignCentre = 1, kAlignRight = 2, kAlignLeft = 3;

struct EditorCell {
    std::u16string text;
    bool bold = false, italic = false;
    int32_t align = kAlignGeneral;
    bool plain() const { return !bold && !italic && align == kAlignGeneral; }
    bool empty() const { return text.empty() && plain(); }
    bool operator==(const EditorCell&) const = default;
};

using EditorCells = std::map<std::pair<int32_t, int32_t>, EditorCell>;  // (row, column) to cell

struct EditorSheetRecord {
    std::u16string name;
    EditorCells cells;
};

// The rows and columns the record keeps: what the script edits and where its pastes and row
// inserts can carry it.
constexpr int32_t kRecordRows = 24, kRecordColumns = 10;

std::string editorUTF8(const std::u16string& text) { return String::create(text)->toUTF8(); }

// Sheet names differ only in case for the book as for a person: ASCII is what the script gives.
std::u16string editorFolded(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

EditorCell editorCellOf(Worksheet* sheet, int32_t row, int32_t column) {
    EditorCell cell;
    Ref<Cell> held = sheet->GetCell(uint32_t(column), uint32_t(row));
    Ref<String> shown = held ? held->GetEditString(true) : nullptr;
    if (shown) cell.text = shown->u16();
    cell.bold = sheet->GetCellBold(uint32_t(column), uint32_t(row));
    cell.italic = sheet->GetCellItalic(uint32_t(column), uint32_t(row));
    cell.align = sheet->GetCellHAlign(uint32_t(column), uint32_t(row));
    return cell;
}

std::vector<EditorSheetRecord> editorRecordOf(Workbook* book) {
    std::vector<EditorSheetRecord> record;
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) {
        EditorSheetRecord sheet{book->GetSheetName(i)->u16(), {}};
        for (int32_t row = 0; row < kRecordRows; ++row)
            for (int32_t column = 0; column < kRecordColumns; ++column) {
                const EditorCell cell = editorCellOf(book->FindWorksheetByIndex(i), row, column);
                if (!cell.empty()) sheet.cells[{row, column}] = cell;
            }
        record.push_back(std::move(sheet));
    }
    return record;
}

std::string editorLooks(const EditorCell& cell) {
    static const char* const kAligns[] = {"general", "center", "right", "left"};
    const std::string align =
        cell.align >= 0 && cell.align < 4 ? kAligns[cell.align] : "align " + std::to_string(cell.align);
    return std::to_string(int(cell.bold)) + "|" + std::to_string(int(cell.italic)) + "|" + align;
}

std::string editorShown(const EditorCell& cell) { return "\"" + editorUTF8(cell.text) + "\" " + editorLooks(cell); }

// Rows and cells as the book holds them against the record; the first difference, or empty.
std::string editorDifference(Workbook* book, const std::vector<EditorSheetRecord>& record) {
    if (!book) return "no book";
    if (book->GetWorksheetCount() != record.size())
        return std::to_string(book->GetWorksheetCount()) + " sheets, the record has " + std::to_string(record.size());
    for (uint32_t i = 0; i < record.size(); ++i) {
        Ref<String> name = book->GetSheetName(i);
        if (!name || name->u16() != record[i].name)
            return "sheet " + std::to_string(i) + " is named " + (name ? name->toUTF8() : "(none)") + ", the record " +
                   editorUTF8(record[i].name);
        Worksheet* sheet = book->FindWorksheetByIndex(i);
        for (int32_t row = 0; row < kRecordRows; ++row)
            for (int32_t column = 0; column < kRecordColumns; ++column) {
                const EditorCell held = editorCellOf(sheet, row, column);
                const auto wanted = record[i].cells.find({row, column});
                const EditorCell expected = wanted == record[i].cells.end() ? EditorCell{} : wanted->second;
                if (!(held == expected))
                    return "sheet " + std::to_string(i) + " row " + std::to_string(row) + " column " +
                           std::to_string(column) + " holds " + editorShown(held) + ", the record " +
                           editorShown(expected);
            }
    }
    return "";
}

// The listing read_saves.py compares: its "looks" line asks for the looks of every cell not plain.
std::string editorListing(const std::vector<EditorSheetRecord>& record) {
    std::string lines = "looks\n";
    for (const EditorSheetRecord& sheet : record) {
        lines += "sheet|" + editorUTF8(sheet.name) + "\n";
        for (const auto& [place, cell] : sheet.cells) {
            const std::string at = std::to_string(place.second) + "|" + std::to_string(place.first) + "|";
            if (!cell.text.empty()) lines += "cell|" + at + editorUTF8(cell.text) + "\n";
            if (!cell.plain()) lines += "look|" + at + editorLooks(cell) + "\n";
        }
    }
    return lines;
}

void editorShiftRows(EditorCells& cells, int32_t first, bool insert) {
    EditorCells moved;
    for (const auto& [place, cell] : cells) {
        int32_t row = place.first;
        if (row >= first) {
            if (insert) ++row;
            else if (row == first) continue;
            else --row;
        }
        if (row < kRecordRows) moved[{row, place.second}] = cell;
    }
    cells = std::move(moved);
}

struct SheetEditCase {
    const char* name;  // the form's extension
    const char* fixture;  // the book opened, or none for a new one of our writer
};

struct EditCheckEditor : SheetDocumentOnHost {
    explicit EditCheckEditor(const SheetEditCase& c) {
        const std::string name = std::string("edits") + c.name;
        if (c.fixture) {
            std::filesystem::copy_file(FixturePath(c.fixture), folder.native(name));
        } else {
            Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX();
            ErrorOb error;
            WorkbookUIInfo ui;
            Ref<Data> bytes = XLSXReaderWriter::WorkbookToXLSXData(book.get(), &error, &ui);
            EXPECT_TRUE(bytes && bytes->writeToFile(folder.native(name).c_str(), true));
        }
        editor->setShowSaveButton(true);
        open(name);
    }
    ~EditCheckEditor() {
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    Workbook* book() const { return sheet->gridController()->workbook(); }
    ScrollingTabView* tabs() const { return sheet->scrollingTabView(); }
    int32_t current() const { return int32_t(sheet->gridController()->currentWorksheetIndex()); }
    void tapTab(int32_t i) {
        const Rect r = tabs()->convertRectToView(tabs()->bounds(), nullptr);
        host.advance(1);
        host.tap({float(r.origin.x + tabs()->XFromTabIndex(i) + tabs()->widthOfTab(i) / 2 - tabs()->contentOffset().x),
                  float(r.origin.y + 20)});
        host.advance(0.2);
        host.runUntilIdle();
    }
    // The standing alert answered with the text in its field (none: as it stands) and OK.
    std::u16string answer(const std::u16string& text) {
        UIAlertView* alert = UIAlertView::currentAlert();
        if (!alert) return u"";
        UITextField* field = alert->textFieldAtIndex(0);
        if (field && !text.empty()) field->setText(String::create(text));
        const std::u16string given = field && field->text() ? field->text()->u16() : u"";
        alert->dismissWithClickedButtonIndex(1);
        host.runUntilIdle();
        return given;
    }
    // A block chosen as a person chooses one: its first cell tapped and held, which makes the
    // selection active and shows the edit menu, then the cell's lower right handle dragged to the
    // block's last cell.
    void selectBlock(int32_t row, int32_t column, int32_t rows, int32_t columns) {
        const Point first = middleOf(cellInWindow(row, column));
        tap(first);
        host.advance(1);
        host.touchDown(1, first);
        host.advance(0.7);
        host.touchUp(1, first);
        host.runUntilIdle();
        if (rows > 1 || columns > 1) {
            const Rect cell = cellInWindow(row, column);
            const Point corner{cell.origin.x + cell.size.width - 4, cell.origin.y + cell.size.height - 4};
            const Point to = middleOf(cellInWindow(row + rows - 1, column + columns - 1));
            host.advance(1);
            host.touchDown(1, corner);
            host.touchMove(1, {(corner.x + to.x) / 2, (corner.y + to.y) / 2});
            host.touchMove(1, to);
            host.touchUp(1, to);
            host.runUntilIdle();
        }
        // The menu of a held cell waits for the focus: once it shows it stands over the cells
        // beside the selection, where the next tap must not land unawares.
        host.advance(0.3);
        host.runUntilIdle();
    }
    // The edit menu's item for the action, tapped; else what the menu shows.
    ::testing::AssertionResult tapMenuItem(const std::string& action) {
        host.advance(0.3);
        UIMenuController* menu = UIMenuController::sharedMenuController();
        if (!menu->isMenuVisible()) return ::testing::AssertionFailure() << "no edit menu for " << action;
        const std::vector<std::string> shown = menu->shownActions();
        std::string offered;
        for (size_t i = 0; i < shown.size(); ++i) {
            offered += " " + shown[i];
            if (shown[i] != action) continue;
            UIView* item = menu->itemViews()[i];
            tap(middleOf(item->convertRectToView(item->bounds(), nullptr)));
            host.runUntilIdle();
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the edit menu offers" << offered << ", not " << action;
    }
    // The menu a selection left standing put away by a tap on a cell beside what the script edits,
    // as a person taps beside it (one the grid shows whole, so that it does not scroll).
    void putMenuAway() {
        if (!UIMenuController::sharedMenuController()->isMenuVisible()) return;
        tap(middleOf(cellInWindow(12, 7)));
    }
};

class SheetEditorEditCheck : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    void TearDown() override {
        Pasteboard::setGeneralPasteboard(nullptr);
        UIDevice::currentDevice()->setUserInterfaceIdiom(m_idiom);
    }

private:
    UIUserInterfaceIdiom m_idiom = UIDevice::currentDevice()->userInterfaceIdiom();
};

Ref<Workbook> editorReadBack(const Data* saved, bool xls) {
    ErrorOb error;
    WorkbookUIInfo ui;
    return xls ? XLSReaderWriter::WorkbookFromXLSData(saved, &error, &ui)
               : XLSXReaderWriter::WorkbookFromXLSXData(saved, &error, &ui);
}

}  // namespace

TEST_F(SheetEditorEditCheck, SeededEditsThroughTheEditorReadBackByOurReaderAndOthers) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", 60);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    const SheetEditCase cases[] = {
        {".xlsx", nullptr},
        {".xls", "sheet-editor/editcheck/xlwt-book.xls"},
    };
    const char* onlyForm = std::getenv("TSR_EDIT_CHECK_FORM");
    std::string unavailable;
    for (const SheetEditCase& c : cases) {
        if (onlyForm && *onlyForm && std::string(onlyForm) != c.name) continue;
        SCOPED_TRACE(c.name);
        const bool xls = std::string(c.name) == ".xls";
        std::mt19937_64 random(seed + (xls ? 1 : 0));
        IndependentSaveReading reading(1);
        uint64_t edits = 0, saves = 0, kept = 0, editors = 0, pastes = 0, formats = 0;
        while (edits < wanted) {
            // A new book now and then, as a person opens another: a long run keeps few sheets.
            EditCheckEditor on(c);
            ++editors;
            std::vector<EditorSheetRecord> record = editorRecordOf(on.book());
            if (editors == 1) {
                // The book as the other reader reads it is where the record starts.
                const std::vector<uint8_t> bytes = ReadFileBytes(on.item->filename()->toUTF8());
                Ref<Data> opened = Data::create(bytes.data(), bytes.size());
                reading.Take(opened.get(), c.name, editorListing(record));
                ++kept;
            }
            std::string steps;  // this book's edits so far, for the message of a fault
            for (int step = 0; step < 40 && edits < wanted; ++step, ++edits) {
                const int32_t current = on.current();
                ASSERT_GE(current, 0);
                EditorSheetRecord& sheet = record[size_t(current)];
                std::string what;
                switch (random() % 16) {
                    case 0:
                    case 1:
                    case 2:
                    case 3: {  // a number or a text typed into a cell through the bar
                        const int32_t row = int32_t(random() % 10), column = int32_t(random() % 5);
                        std::u16string text;
                        if (random() % 2) {
                            text = std::u16string(1, char16_t(u'1' + random() % 9));
                            for (uint64_t i = random() % 4; i > 0; --i) text.push_back(char16_t(u'0' + random() % 10));
                        } else {
                            text = u"q";
                            for (uint64_t i = 1 + random() % 6; i > 0; --i)
                                text.push_back(char16_t(u'a' + random() % 26));
                        }
                        on.enter(row, column, text);
                        sheet.cells[{row, column}].text = text;
                        what = "typed " + editorUTF8(text) + " at row " + std::to_string(row) + " column " +
                               std::to_string(column);
                        break;
                    }
                    case 4:
                    case 5: {  // a whole row inserted or deleted from its header and the edit menu's entry
                        const int32_t row = int32_t(random() % 10);
                        const bool insert = random() % 2 == 0;
                        on.tapRowHeader(row);
                        ASSERT_TRUE(on.grid()->selectedRegion().rowSelected);
                        if (insert) on.grid()->insertRows();
                        else on.grid()->deleteRowsOrColumns();
                        on.host.runUntilIdle();
                        editorShiftRows(sheet.cells, row, insert);
                        what = std::string(insert ? "inserted" : "deleted") + " row " + std::to_string(row);
                        break;
                    }
                    case 6: {  // a sheet added from the "+" tab, under the name proposed
                        if (record.size() >= 6) break;
                        on.tapTab(int32_t(on.tabs()->tabs().size()));
                        const std::u16string name = on.answer(u"");
                        const int32_t at = on.current();
                        ASSERT_TRUE(at >= 0 && size_t(at) <= record.size());
                        record.insert(record.begin() + at, {name, {}});
                        what = "added " + editorUTF8(name);
                        break;
                    }
                    case 7: {  // the chosen sheet renamed through its tab
                        const std::u16string name = u"R" + std::u16string(1, char16_t(u'a' + random() % 26)) +
                                                    std::u16string(1, char16_t(u'0' + random() % 10));
                        bool taken = false;
                        for (size_t i = 0; i < record.size(); ++i)
                            taken =
                                taken || (int32_t(i) != current && editorFolded(record[i].name) == editorFolded(name));
                        if (taken) break;
                        on.tabs()->renameTabAtIndex(current);
                        on.answer(name);
                        sheet.name = name;
                        what = "renamed " + editorUTF8(name);
                        break;
                    }
                    case 8:
                    case 9:  // another sheet chosen through its tab
                        on.tapTab(int32_t(random() % record.size()));
                        what = "chose a tab";
                        break;
                    case 10: {  // a sheet deleted through its tab while another stays
                        if (record.size() < 2) break;
                        const int32_t index = int32_t(random() % record.size());
                        on.tabs()->deleteTabAtIndex(index);
                        on.host.runUntilIdle();
                        record.erase(record.begin() + index);
                        what = "deleted sheet " + std::to_string(index);
                        break;
                    }
                    case 11: {  // saved from the command menu, and read back by our reader
                        on.menuEntry(0, "Save");
                        on.host.advance(1);
                        const std::vector<uint8_t> bytes = ReadFileBytes(on.item->filename()->toUTF8());
                        Ref<Data> saved = Data::create(bytes.data(), bytes.size());
                        const Ref<Workbook> read = editorReadBack(saved.get(), xls);
                        ASSERT_EQ(editorDifference(read.get(), record), "")
                            << "seed " << seed << ", book " << editors << ", the save after: " << steps;
                        reading.Take(saved.get(), c.name, editorListing(record));
                        ++saves;
                        ++kept;
                        what = "saved";
                        break;
                    }
                    case 12:
                    case 13: {  // a block made bold, italic or aligned from the format bar
                        const int32_t row = int32_t(random() % 10), column = int32_t(random() % 5);
                        const int32_t rows = int32_t(1 + random() % 3), columns = int32_t(1 + random() % 3);
                        const int32_t look = int32_t(random() % 5);
                        on.selectBlock(row, column, rows, columns);
                        ASSERT_TRUE(RegionIs(on.grid()->selectedRegion(),
                                             GridRegionMake(row, column, rows, columns, false, false)))
                            << "seed " << seed << ", book " << editors << ", after: " << steps;
                        if (look < 2) on.segment(4, look);
                        else on.segment(13, look - 2);
                        // The first cell decides whether the block's style is put on or taken off.
                        const EditorCell first = sheet.cells[{row, column}];
                        static const int32_t kAligns[] = {kAlignLeft, kAlignCentre, kAlignRight};
                        for (int32_t r = row; r < row + rows; ++r)
                            for (int32_t k = column; k < column + columns; ++k) {
                                EditorCell& cell = sheet.cells[{r, k}];
                                if (look == 0) cell.bold = !first.bold;
                                else if (look == 1) cell.italic = !first.italic;
                                else cell.align = kAligns[look - 2];
                            }
                        on.putMenuAway();
                        static const char* const kLooks[] = {"bold", "italic", "left", "centre", "right"};
                        what = std::string(kLooks[look]) + " on " + std::to_string(rows) + "x" +
                               std::to_string(columns) + " at row " + std::to_string(row) + " column " +
                               std::to_string(column);
                        ++formats;
                        break;
                    }
                    case 14:
                    case 15: {  // a block copied and pasted through the edit menu, now and then on another sheet
                        const int32_t row = int32_t(random() % 10), column = int32_t(random() % 5);
                        const int32_t rows = int32_t(1 + random() % 3), columns = int32_t(1 + random() % 3);
                        const int32_t toRow = int32_t(random() % 10), toColumn = int32_t(random() % 5);
                        const int32_t toSheet = random() % 4 == 0 ? int32_t(random() % record.size()) : current;
                        on.selectBlock(row, column, rows, columns);
                        ASSERT_TRUE(RegionIs(on.grid()->selectedRegion(),
                                             GridRegionMake(row, column, rows, columns, false, false)))
                            << "seed " << seed << ", book " << editors << ", after: " << steps;
                        ASSERT_TRUE(on.tapMenuItem("copy:"))
                            << "seed " << seed << ", book " << editors << ", after: " << steps;
                        EditorCells copied;
                        for (int32_t r = 0; r < rows; ++r)
                            for (int32_t k = 0; k < columns; ++k) {
                                const auto found = sheet.cells.find({row + r, column + k});
                                copied[{r, k}] = found == sheet.cells.end() ? EditorCell{} : found->second;
                            }
                        if (toSheet != current) on.tapTab(toSheet);
                        ASSERT_EQ(on.current(), toSheet);
                        on.selectBlock(toRow, toColumn, 1, 1);
                        ASSERT_TRUE(on.tapMenuItem("paste:"))
                            << "seed " << seed << ", book " << editors << ", after: " << steps;
                        EditorCells& target = record[size_t(toSheet)].cells;
                        for (const auto& [offset, cell] : copied)
                            target[{toRow + offset.first, toColumn + offset.second}] = cell;
                        on.putMenuAway();
                        what = "copied " + std::to_string(rows) + "x" + std::to_string(columns) + " at row " +
                               std::to_string(row) + " column " + std::to_string(column) + " to row " +
                               std::to_string(toRow) + " column " + std::to_string(toColumn) + " of sheet " +
                               std::to_string(toSheet);
                        ++pastes;
                        break;
                    }
                }
                for (EditorSheetRecord& s : record)
                    std::erase_if(s.cells, [](const auto& e) { return e.second.empty(); });
                if (!what.empty()) steps += (steps.empty() ? "" : "; ") + what;
                ASSERT_EQ(editorDifference(on.book(), record), "")
                    << "seed " << seed << ", book " << editors << ", step " << step << ": " << steps;
            }
        }
        reading.Read();
        if (!reading.unavailable().empty()) unavailable += std::string(c.name) + ": " + reading.unavailable() + "\n";
        else EXPECT_EQ(reading.read(), kept);
        std::printf(
            "%s: %llu books, %llu edits (%llu formats, %llu pastes), %llu saves read back, %llu books read by %s "
            "(seed %llu)\n",
            c.name, (unsigned long long)editors, (unsigned long long)edits, (unsigned long long)formats,
            (unsigned long long)pastes, (unsigned long long)saves, (unsigned long long)reading.read(),
            xls ? "xlrd" : "openpyxl", (unsigned long long)seed);
        std::fflush(stdout);
    }
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
}

// The check's first finding cut down: xlwt's book opened and saved with nothing changed must keep
// its bold cells for xlrd, which takes bold from the font record's options.
TEST_F(SheetEditorEditCheck, AnXLSBookSavedAsOpenedKeepsItsLooksInXlrd) {
    EditCheckEditor on({".xls", "sheet-editor/editcheck/xlwt-book.xls"});
    const std::vector<EditorSheetRecord> record = editorRecordOf(on.book());
    ASSERT_TRUE(record.at(0).cells.at({0, 0}).bold);
    ASSERT_TRUE(record.at(1).cells.at({4, 1}).bold);
    on.enter(8, 0, u"qsaved");  // a change, so that the book is written again
    std::vector<EditorSheetRecord> expected = record;
    expected[0].cells[{8, 0}].text = u"qsaved";
    on.menuEntry(0, "Save");
    on.host.advance(1);
    const std::vector<uint8_t> bytes = ReadFileBytes(on.item->filename()->toUTF8());
    Ref<Data> saved = Data::create(bytes.data(), bytes.size());
    EXPECT_EQ(editorDifference(editorReadBack(saved.get(), true).get(), expected), "");
    IndependentSaveReading reading(1);
    reading.Take(saved.get(), ".xls", editorListing(expected));
    reading.Read();
    if (!reading.unavailable().empty()) GTEST_SKIP() << reading.unavailable();
    EXPECT_EQ(reading.read(), 1u);
}
