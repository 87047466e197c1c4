// After every edit, what each cell shows with the caches the edit left must equal what it shows
// when everything is worked out again from empty caches: whatever an edit leaves cached must still
// be right, and exact lookups answered from the index of their key line must equal the walk along
// it. The edits are random (fixed seeds): values, formulas of every reference shape (ranges past the
// filled cells included), emptied cells, inserted and deleted rows and columns, and renamed sheets.
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/spreadsheet/ExactLookupIndex.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;

namespace {

constexpr uint32_t kEquivColumns = 6;
constexpr uint32_t kEquivRows = 8;

class CacheEquivalenceTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    std::mt19937 random{1};
    std::vector<std::u16string> sheetNames{u"One", u"Two"};
    uint32_t renames = 0;
    // Structural edits and renames make the workbook start over from empty caches; without them a
    // run stores cell after cell into caches that only the stored cells' dependents lost.
    bool structuralEdits = true;

    uint32_t Pick(uint32_t count) { return std::uniform_int_distribution<uint32_t>(0, count - 1)(random); }
    // A whole column or row other than the one of the cell being set (column, row). A formula that
    // counts its own column is a cycle, which COUNT passes over; what such a count gives depends on
    // which cell asks first, not on the caches this test compares.
    std::pair<uint32_t, uint32_t> target{0, 0};
    uint32_t PickOtherThan(uint32_t count, uint32_t own) {
        const uint32_t picked = Pick(count - 1);
        return picked >= own ? picked + 1 : picked;
    }

    std::string Address(uint32_t column, uint32_t row) {
        return std::string(1, char('A' + column)) + std::to_string(row + 1);
    }
    std::string AnyAddress() { return Address(Pick(kEquivColumns), Pick(kEquivRows)); }
    std::string OtherSheetPrefix() {
        const std::u16string& name = sheetNames[Pick(2)];
        return std::string(name.begin(), name.end()) + "!";
    }
    std::string AnyRange() {
        const uint32_t c1 = Pick(kEquivColumns), r1 = Pick(kEquivRows);
        const uint32_t c2 = c1 + Pick(kEquivColumns - c1), r2 = r1 + Pick(kEquivRows - r1);
        return Address(c1, r1) + ":" + Address(c2, r2);
    }

    // A range reaching far past the filled cells: more positions than the dependency index looks
    // up one by one.
    std::string AnyBigRange() {
        const uint32_t c1 = Pick(kEquivColumns), r1 = Pick(kEquivRows);
        return Address(c1, r1) + ":" + Address(c1 + Pick(kEquivColumns - c1), 40 + Pick(300));
    }
    std::string AnyKey() {
        switch (Pick(4)) {
            case 0: return std::to_string(Pick(10));
            case 1: return Pick(2) ? "TRUE" : "FALSE";
            case 2: return "\"t" + std::to_string(Pick(5)) + "\"";
            default: return AnyAddress();
        }
    }

    // Formulas of each shape a dependency can take: a cell, a cell on the other sheet, a range, a
    // whole column and a whole row, big ranges, exact and sorted lookups down and across, a
    // condition, and text joined to a number.
    std::string AnyFormula() {
        const std::string column(1, char('A' + PickOtherThan(kEquivColumns, target.first)));
        const std::string row = std::to_string(1 + PickOtherThan(kEquivRows, target.second));
        switch (Pick(16)) {
            case 0: return "=" + AnyAddress() + "+" + AnyAddress();
            case 1: return "=" + OtherSheetPrefix() + AnyAddress() + "*2";
            case 2: return "=SUM(" + AnyRange() + ")";
            case 3: return "=COUNT(" + column + ":" + column + ")+1";
            case 4: return "=SUM(" + row + ":" + row + ")";
            case 5: return "=VLOOKUP(" + AnyAddress() + "," + AnyRange() + ",1,FALSE)";
            case 6: return "=IF(" + AnyAddress() + ">3," + AnyAddress() + "," + AnyAddress() + ")";
            case 7: return "=" + AnyAddress() + "&\"x\"";
            case 8: return "=SUM(" + OtherSheetPrefix() + AnyRange() + ")";
            case 9: return "=SUM(" + AnyBigRange() + ")";
            case 10: return "=VLOOKUP(" + AnyKey() + "," + AnyBigRange() + ",1,FALSE)";
            case 11: return "=HLOOKUP(" + AnyKey() + "," + AnyRange() + ",1,0)";
            case 12:
                return "=VLOOKUP(" + AnyKey() + "," + OtherSheetPrefix() + AnyRange() + ",1," +
                       (Pick(2) ? "FALSE)" : "TRUE)");
            case 13: return "=HLOOKUP(" + AnyKey() + "," + AnyBigRange() + ",1,FALSE)";
            case 14: return "=SUM(A" + row + ":CZ" + std::to_string(1 + Pick(kEquivRows)) + ")";  // wide and short
            default: return "=" + AnyAddress();
        }
    }
    std::string AnyValue() {
        switch (Pick(5)) {
            case 0: return std::to_string(Pick(10));
            case 1: return "t" + std::to_string(Pick(5));
            case 2: return Pick(3) ? std::to_string(Pick(4)) : (Pick(2) ? "TRUE" : "FALSE");
            default: return AnyFormula();
        }
    }

    Worksheet* Sheet(uint32_t index) { return book->FindWorksheetByIndex(index); }

    std::string Edit() {
        Worksheet* sheet = Sheet(Pick(2));
        uint32_t what = Pick(40);
        if (!structuralEdits && what >= 30 && what <= 34) what = 0;
        if (what < 30) {
            const uint32_t column = Pick(kEquivColumns), row = Pick(kEquivRows);
            target = {column, row};
            const std::string text = AnyValue();
            WorksheetError error;
            sheet->SetCellValue(column, row, String::fromUTF8(text).get(), &error);
            return "set " + Address(column, row) + " " + text;
        }
        switch (what) {
            case 30: sheet->InsertRows(Pick(kEquivRows), 1); return "insert row";
            case 31: sheet->DeleteRows(Pick(kEquivRows), 1); return "delete row";
            case 32: sheet->InsertCols(Pick(kEquivColumns), 1); return "insert column";
            case 33: sheet->DeleteCols(Pick(kEquivColumns), 1); return "delete column";
            case 34: {
                const uint32_t index = Pick(2);
                sheetNames[index] = (index == 0 ? u"One" : u"Two") + std::u16string(renames++ % 2 ? u"" : u"x");
                Sheet(index)->SetName(String::create(sheetNames[index]).get());
                return "rename sheet";
            }
            default: {
                const uint32_t column = Pick(kEquivColumns), row = Pick(kEquivRows);
                sheet->EmptyCell(column, row, 0);
                return "empty " + Address(column, row);
            }
        }
    }

    void CheckEveryEditAgainstAFullRecalculation(std::initializer_list<uint32_t> seeds, uint32_t steps) {
        for (const uint32_t seed : seeds) {
            book = make<Workbook>();
            sheetNames = {u"One", u"Two"};
            for (const std::u16string& name : sheetNames)
                ASSERT_NE(book->CreateEmptyWorksheet(String::create(name)), nullptr);
            random.seed(seed);
            std::vector<std::string> edits;
            for (uint32_t step = 0; step < steps; ++step) {
                edits.push_back(Edit());
                const std::vector<std::u16string> cached = Shown();
                book->ClearCache();
                const std::vector<std::u16string> fresh = Shown();
                ASSERT_EQ(cached, fresh) << "seed " << seed << " after edit " << step << ": " << edits.back();
                ExactLookupIndex::SetUsed(false);
                book->ClearCache();
                const std::vector<std::u16string> walked = Shown();
                ExactLookupIndex::SetUsed(true);
                book->ClearCache();
                // The next edit starts from filled caches and indexes, as after the fresh reading.
                ASSERT_EQ(Shown(), fresh);
                ASSERT_EQ(fresh, walked) << "seed " << seed << " after edit " << step << ": " << edits.back();
            }
        }
    }

    std::vector<std::u16string> Shown() {
        std::vector<std::u16string> shown;
        for (uint32_t index = 0; index < 2; ++index) {
            for (uint32_t row = 0; row < kEquivRows + 2; ++row) {
                for (uint32_t column = 0; column < kEquivColumns + 2; ++column) {
                    Ref<String> value = Sheet(index)->GetCellValue(column, row);
                    shown.push_back(value ? value->u16() : u"(null)");
                }
            }
        }
        return shown;
    }
};

TEST_F(CacheEquivalenceTest, EveryResultMatchesAFullRecalculationAfterEachRandomEdit) {
    CheckEveryEditAgainstAFullRecalculation({1u, 2u, 3u, 4u, 5u, 6u}, 250);
}

// Long runs of cell entries with no edit that starts the workbook over: each stored cell must make
// stale exactly what depends on it, through chains of references, ranges and other sheets.
TEST_F(CacheEquivalenceTest, EveryResultMatchesAFullRecalculationOverLongRunsOfCellEntries) {
    structuralEdits = false;
    CheckEveryEditAgainstAFullRecalculation({11u, 12u, 13u, 14u, 15u, 16u}, 300);
}

}  // namespace
