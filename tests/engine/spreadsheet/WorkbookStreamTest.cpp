#include <gtest/gtest.h>

#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;

namespace {

class WorkbookStreamTest : public tsr::testing::SpreadsheetTest {};

}  // namespace

TEST_F(WorkbookStreamTest, ReadContextResolvesSheetNamesOfItsWorkbook) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> data = book->CreateEmptyWorksheet(String::literal(u"Data"));
    WBReadContext context(17, book);
    EXPECT_EQ(context.GetVersion(), 17);
    EXPECT_EQ(context.FindWorksheetByName(String::literal(u"data")), data.get());
    EXPECT_EQ(context.FindWorksheetByName(String::literal(u"Other")), nullptr);
    EXPECT_EQ(context.FindWorksheetByName(nullptr), nullptr);
    EXPECT_EQ(WBReadContext(20).FindWorksheetByName(String::literal(u"Data")), nullptr);

    // The context never keeps the workbook alive.
    Ref<WBReadContext> orphan = [] {
        Ref<Workbook> gone = make<Workbook>();
        gone->CreateEmptyWorksheet(String::literal(u"Data"));
        return make<WBReadContext>(20, gone.get());
    }();
    EXPECT_EQ(orphan->FindWorksheetByName(String::literal(u"Data")), nullptr);
}
