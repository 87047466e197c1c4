// The spreadsheet's edit check driven through the editor on the headless host, as a person edits: a
// seeded script of cells typed through the formula bar, whole rows inserted and deleted from their
// header, sheets added from the "+" tab, renamed, chosen and deleted through the tabs, and saves
// from the command menu. The script keeps its own record of every sheet's name and cells; after
// each edit the book must hold it, and every save, read by openpyxl
// (tests/fixtures/editcheck/read_saves.py), must hold it too. TSR_EDIT_CHECK_EDITS asks for more
// edits, TSR_EDIT_CHECK_SEED for another seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Data.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/EditCheckRuns.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

using EditorCells = std::map<std::pair<int32_t, int32_t>, std::u16string>;  // (row, column) to text

struct EditorSheetRecord {
    std::u16string name;
    EditorCells cells;
};

std::string editorUTF8(const std::u16string& text) { return String::create(text)->toUTF8(); }

// Sheet names differ only in case for the book as for a person: ASCII is what the script gives.
std::u16string editorFolded(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

// A new book of our writer, opened in the editor.
struct EditCheckEditor : SheetDocumentOnHost {
    EditCheckEditor() {
        Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX();
        ErrorOb error;
        WorkbookUIInfo ui;
        Ref<Data> bytes = XLSXReaderWriter::WorkbookToXLSXData(book.get(), &error, &ui);
        EXPECT_TRUE(bytes && bytes->writeToFile(folder.native("edits.xlsx").c_str(), true));
        editor->setShowSaveButton(true);
        open("edits.xlsx");
    }
    ~EditCheckEditor() {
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
};

class SheetEditorEditCheck : public ::testing::Test {
protected:
    void TearDown() override { UIDevice::currentDevice()->setUserInterfaceIdiom(m_idiom); }

private:
    UIUserInterfaceIdiom m_idiom = UIDevice::currentDevice()->userInterfaceIdiom();
};

// Rows and cells as the book holds them against the record; the first difference, or empty.
std::string editorDifference(Workbook* book, const std::vector<EditorSheetRecord>& record) {
    if (book->GetWorksheetCount() != record.size())
        return std::to_string(book->GetWorksheetCount()) + " sheets, the record has " + std::to_string(record.size());
    for (uint32_t i = 0; i < record.size(); ++i) {
        Ref<String> name = book->GetSheetName(i);
        if (!name || name->u16() != record[i].name)
            return "sheet " + std::to_string(i) + " is named " + (name ? name->toUTF8() : "(none)") + ", the record " +
                   editorUTF8(record[i].name);
        Worksheet* sheet = book->FindWorksheetByIndex(i);
        for (int32_t row = 0; row < 24; ++row)
            for (int32_t column = 0; column < 10; ++column) {
                Ref<Cell> cell = sheet->GetCell(uint32_t(column), uint32_t(row));
                Ref<String> shown = cell ? cell->GetEditString(true) : nullptr;
                const std::u16string held = shown ? shown->u16() : u"";
                const auto wanted = record[i].cells.find({row, column});
                const std::u16string expected = wanted == record[i].cells.end() ? u"" : wanted->second;
                if (held != expected)
                    return "sheet " + std::to_string(i) + " row " + std::to_string(row) + " column " +
                           std::to_string(column) + " holds \"" + editorUTF8(held) + "\", the record \"" +
                           editorUTF8(expected) + "\"";
            }
    }
    return "";
}

std::string editorListing(const std::vector<EditorSheetRecord>& record) {
    std::string lines;
    for (const EditorSheetRecord& sheet : record) {
        lines += "sheet|" + editorUTF8(sheet.name) + "\n";
        for (const auto& [place, text] : sheet.cells)
            lines += "cell|" + std::to_string(place.second) + "|" + std::to_string(place.first) + "|" +
                     editorUTF8(text) + "\n";
    }
    return lines;
}

void editorShiftRows(EditorCells& cells, int32_t first, bool insert) {
    EditorCells moved;
    for (const auto& [place, text] : cells) {
        int32_t row = place.first;
        if (row >= first) {
            if (insert) ++row;
            else if (row == first) continue;
            else --row;
        }
        moved[{row, place.second}] = text;
    }
    cells = std::move(moved);
}

}  // namespace

TEST_F(SheetEditorEditCheck, SeededEditsThroughTheEditorReadBackInOpenpyxl) {
    const uint64_t wanted = EditCheckSetting("TSR_EDIT_CHECK_EDITS", 60);
    const uint64_t seed = EditCheckSetting("TSR_EDIT_CHECK_SEED", 20270102);
    std::mt19937_64 random(seed);
    IndependentSaveReading reading(1);
    uint64_t edits = 0, saves = 0, editors = 0;
    while (edits < wanted) {
        // A new book now and then, as a person opens another: a long run keeps few sheets.
        EditCheckEditor on;
        ++editors;
        std::vector<EditorSheetRecord> record;
        for (uint32_t i = 0; i < on.book()->GetWorksheetCount(); ++i)
            record.push_back({on.book()->GetSheetName(i)->u16(), {}});
        ASSERT_EQ(editorDifference(on.book(), record), "");
        for (int step = 0; step < 40 && edits < wanted; ++step, ++edits) {
            const int32_t current = on.current();
            ASSERT_GE(current, 0);
            EditorSheetRecord& sheet = record[size_t(current)];
            std::string what;
            switch (random() % 12) {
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
                        for (uint64_t i = 1 + random() % 6; i > 0; --i) text.push_back(char16_t(u'a' + random() % 26));
                    }
                    on.enter(row, column, text);
                    sheet.cells[{row, column}] = text;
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
                        taken = taken || (int32_t(i) != current && editorFolded(record[i].name) == editorFolded(name));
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
                case 11: {  // saved from the command menu
                    on.menuEntry(0, "Save");
                    on.host.advance(1);
                    const std::vector<uint8_t> bytes = ReadFileBytes(on.item->filename()->toUTF8());
                    Ref<Data> saved = Data::create(bytes.data(), bytes.size());
                    reading.Take(saved.get(), ".xlsx", editorListing(record));
                    ++saves;
                    what = "saved";
                    break;
                }
            }
            ASSERT_EQ(editorDifference(on.book(), record), "")
                << "seed " << seed << ", editor " << editors << ", step " << step << ": " << what;
        }
    }
    reading.Read();
    if (!reading.unavailable().empty()) GTEST_SKIP() << reading.unavailable();
    EXPECT_EQ(reading.read(), saves);
    std::printf("editor: %llu books, %llu edits, %llu saves read by openpyxl (seed %llu)\n",
                (unsigned long long)editors, (unsigned long long)edits, (unsigned long long)reading.read(),
                (unsigned long long)seed);
}
