// The formulas of shared-formula groups: a master with `ref` is recorded, a dependent gets the
// master's formula moved by its distance from the master.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXSharedFormula.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "tests/engine/formats/xlsx/XLSXCellTestSupport.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class XLSXSharedFormulaTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        BNFHelper::Reset();
        book = make<Workbook>();
        sheet = book->CreateWorksheet(u"Sheet1"_s, 10, 10);
        records = MutableArray::create();
    }
    void TearDown() override {
        BNFHelper::Reset();
        SpreadsheetTest::TearDown();
    }

    // The text the cell gives the cell parser, met at this point of the sheet's document order.
    std::string Read(const char* xml, uint32_t row) {
        tsr::testing::ParsedXLSXCell parsed(xml);
        return tsr::testing::Utf8(XLSXSharedFormula::GetCellFormulaText(sheet, records, parsed.cell, row).get());
    }

    Ref<Workbook> book;
    Ref<Worksheet> sheet;
    Ref<MutableArray> records;
};

TEST_F(XLSXSharedFormulaTest, DependentGetsTheMastersFormulaMovedByItsDistance) {
    EXPECT_EQ(Read("<c r=\"A1\"><f t=\"shared\" ref=\"A1:B3\" si=\"0\">A1*2</f><v>0</v></c>", 0), "=A1*2");
    ASSERT_EQ(records->count(), 1u);
    XLSXSharedFormula* master = cast<XLSXSharedFormula>(records->objectAtIndex(0));
    ASSERT_TRUE(master);
    EXPECT_EQ(master->m_uiId, 0u);
    EXPECT_EQ(master->m_uiRow, 0u);
    EXPECT_EQ(master->m_uiCol, 0u);
    ASSERT_TRUE(master->m_pCell);
    EXPECT_EQ(master->m_pCell->GetCellType(), CellTypeFormula);

    EXPECT_EQ(Read("<c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c>", 2), "=B3*2");
    EXPECT_EQ(Read("<c r=\"A2\"><f t=\"shared\" si=\"0\"/></c>", 1), "=A2*2");
    EXPECT_EQ(records->count(), 1u) << "dependents add no record";
    EXPECT_EQ(tsr::testing::Utf8(master->m_pCell->GetEditString(true).get()), "=A1*2")
        << "the master's cell stays as it was";
}

TEST_F(XLSXSharedFormulaTest, FixedPartsStayAndGroupsAreKeptApart) {
    EXPECT_EQ(Read("<c r=\"B2\"><f t=\"shared\" ref=\"B2:C4\" si=\"3\">$A2+B$1+SUM($A$1:A2)</f></c>", 1),
              "=$A2+B$1+SUM($A$1:A2)");
    EXPECT_EQ(Read("<c r=\"D1\"><f t=\"shared\" ref=\"D1:D9\" si=\"1\">C1</f></c>", 0), "=C1");
    EXPECT_EQ(Read("<c r=\"C4\"><f t=\"shared\" si=\"3\"/></c>", 3), "=$A4+C$1+SUM($A$1:B4)");
    EXPECT_EQ(Read("<c r=\"D5\"><f t=\"shared\" si=\"1\"/></c>", 4), "=C5");
}

TEST_F(XLSXSharedFormulaTest, CellsOutsideTheRulesKeepTheirOwnFormula) {
    struct Case {
        const char* name;
        const char* xml;
        uint32_t row;
        const char* text;
    };
    const Case cases[] = {
        {"a dependent met before its master", "<c r=\"A2\"><f t=\"shared\" si=\"5\"/></c>", 1, "="},
        {"a dependent of a group never seen", "<c r=\"A2\"><f t=\"shared\" si=\"9\">B2</f></c>", 1, "=B2"},
        {"a normal formula", "<c r=\"A2\"><f>B2+1</f></c>", 1, "=B2+1"},
        {"an array formula", "<c r=\"A2\"><f t=\"array\" ref=\"A2:A3\">B2:B3*2</f></c>", 1, "=B2:B3*2"},
        {"a data table", "<c r=\"A2\"><f t=\"dataTable\" ref=\"A2:B3\"/></c>", 1, "="},
        {"a group index past 32 bits joins no group", "<c r=\"A2\"><f t=\"shared\" si=\"99999999999\">B2</f></c>", 1,
         "=B2"},
        {"a cell off the sheet has no distance to its master", "<c r=\"XFE2\"><f t=\"shared\" si=\"5\">B2</f></c>", 1,
         "=B2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.xml, c.row), c.text) << c.name;
    }
    EXPECT_EQ(records->count(), 0u);

    // The master comes after its dependent: the dependent above stayed as written, the next one
    // takes the master's formula.
    EXPECT_EQ(Read("<c r=\"A3\"><f t=\"shared\" ref=\"A1:A5\" si=\"5\">B3</f></c>", 2), "=B3");
    EXPECT_EQ(Read("<c r=\"A5\"><f t=\"shared\" si=\"5\"/></c>", 4), "=B5");
    EXPECT_FALSE(XLSXSharedFormula::GetCellFormulaText(sheet, records, nullptr, 0));
    tsr::testing::ParsedXLSXCell value("<c r=\"A1\"><v>1</v></c>");
    EXPECT_FALSE(XLSXSharedFormula::GetCellFormulaText(sheet, records, value.cell, 0)) << "no formula";
}

TEST_F(XLSXSharedFormulaTest, FirstMasterOfAGroupWins) {
    Read("<c r=\"A1\"><f t=\"shared\" ref=\"A1:A2\" si=\"0\">B1</f></c>", 0);
    Read("<c r=\"C1\"><f t=\"shared\" ref=\"C1:C2\" si=\"0\">D1*3</f></c>", 0);
    EXPECT_EQ(records->count(), 2u);
    EXPECT_EQ(Read("<c r=\"C2\"><f t=\"shared\" si=\"0\"/></c>", 1), "=D2");
}

TEST(XLSXSharedFormula, StartsEmpty) {
    Ref<XLSXSharedFormula> record = make<XLSXSharedFormula>();
    EXPECT_EQ(record->m_uiId, 0u);
    EXPECT_EQ(record->m_uiRow, 0u);
    EXPECT_EQ(record->m_uiCol, 0u);
    EXPECT_FALSE(record->m_pCell);
}

}  // namespace
}  // namespace tsr
