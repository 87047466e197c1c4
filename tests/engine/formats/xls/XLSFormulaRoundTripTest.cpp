// What the encoder writes, the decoder reads back to the same formula: each formula is written as
// a FORMULA record after the globals that its tokens point into (NAME, SUPBOOK, EXTERNNAME,
// EXTERNSHEET), and read back into a fresh workbook whose reading context holds those records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/formats/xls/XLSFormulaTestSupport.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"

namespace tsr {
namespace {

using tsr::testing::Text;
using tsr::testing::U8;
using tsr::testing::WrittenBytes;

using xlstest::Record;


// An 8-bit or 16-bit name of the given length at offset (its option byte first).
Ref<String> NameAt(const std::vector<uint8_t>& body, size_t length, size_t offset) {
    std::u16string text;
    const bool wide = body.at(offset) & 1;
    for (size_t i = 0; i < length; ++i)
        text += wide ? static_cast<char16_t>(body.at(offset + 1 + 2 * i) | (body.at(offset + 2 + 2 * i) << 8))
                     : static_cast<char16_t>(body.at(offset + 1 + i));
    return String::create(text);
}

class XLSFormulaRoundTripTest : public tsr::testing::XLSFormulaTest {
protected:
    Ref<Workbook> readBook = make<Workbook>();
    Ref<Worksheet> readSheet1 = readBook->CreateEmptyWorksheet(u"Sheet1"_s);
    Ref<Worksheet> readSheet2 = readBook->CreateEmptyWorksheet(u"Sheet2"_s);
    Ref<XLSInfo> readInfo = make<XLSInfo>(readBook.get(), nullptr);

    void SetUp() override {
        tsr::testing::XLSFormulaTest::SetUp();
        // The globals as a save writes them, kept the way the reader keeps them.
        MemoryOutputStream globals;
        ASSERT_TRUE(XLSReaderWriter::WriteNames(&globals, book.get(), info.get()));
        ASSERT_TRUE(XLSReaderWriter::WriteSupBook(&globals, book.get()));
        ASSERT_TRUE(XLSReaderWriter::WriteExternalNames(&globals, info.get(), book.get()));
        ASSERT_TRUE(XLSReaderWriter::WriteExternSheet(&globals, info.get(), book.get()));
        for (const Record& record : xlstest::Records(WrittenBytes(globals))) {
            switch (record.type) {
                case 0x0018: readInfo->m_names.m_pNames.push_back(NameAt(record.data, record.data.at(3), 14)); break;
                case 0x01AE:
                    readInfo->m_names.m_pSupportingWorkbooks.push_back(
                        make<SupportingWorkbook>(record.data.data(), static_cast<uint32_t>(record.data.size())));
                    break;
                case 0x0023:
                    readInfo->m_names.m_pExternalNames.push_back(NameAt(record.data, record.data.at(6), 7));
                    break;
                case 0x0017:
                    readInfo->m_names.m_pExternSheet = record.data;
                    readInfo->m_names.m_bHasExternSheet = true;
                    break;
                default: ADD_FAILURE() << "record " << record.type;
            }
        }
        readInfo->m_currentSheet.m_pCurrentWorksheet = readSheet1.get();
    }

    // The edit text of the cell after writing it and reading it back at the same place.
    std::u16string RoundTrip(Cell* cell, uint32_t row = 10) {
        MemoryOutputStream out;
        EXPECT_TRUE(XLSReaderWriter::WriteCalculatedCell(&out, info.get(), sheet1.get(), row, 10, cell, nullptr));
        std::vector<Record> records = xlstest::Records(WrittenBytes(out));
        if (records.empty() || records[0].type != 0x0006) return u"<no FORMULA record>";
        // A call of a function nothing computes (EDATE without its family) is read back as well.
        EXPECT_TRUE(XLSReaderWriter::IsDecoded(XLSReaderWriter::ParseFormula(
            readInfo.get(), readSheet1.get(), records[0].data.data(), static_cast<uint32_t>(records[0].data.size()))));
        return Text(readSheet1->GetEditString(10, row).get());
    }
};

TEST_F(XLSFormulaRoundTripTest, FormulasReadBackAsTheyWereWritten) {
    const char16_t* formulas[] = {
        u"=1+2",
        u"=A1-B2",
        u"=A1*B2",
        u"=A1/B2",
        u"=A1^B2",
        u"=A1&B2",
        u"=A1<B2",
        u"=A1<=B2",
        u"=A1=B2",
        u"=A1>=B2",
        u"=A1>B2",
        u"=A1<>B2",
        u"=-A1",
        u"=(A1)",
        u"=(1+2)*3",
        u"=2^-(1+1)",
        u"=$D$3",
        u"=A$2",
        u"=$A2",
        u"=IV65536",
        u"=A1+Sheet2!$D$3",
        u"=SUM(A1:C4)",
        u"=SUM(Sheet2!$A$1:B2)",
        u"=SUM(A1:OFFSET(A1,2,0))",
        u"=SUM(INDIRECT(\"A1\"):$B$3)",
        u"=50%",
        u"=\"abc\"",
        u"=\"say \"\"hi\"\"\"",
        u"=TRUE",
        u"=FALSE",
        u"=#NULL!",
        u"=#DIV/0!",
        u"=#VALUE!",
        u"=#REF!",
        u"=#NAME?",
        u"=#NUM!",
        u"=#N/A",
        u"=SUM({1,2;3,4})",
        u"=PI()",
        u"=ROUND(A1,2)",
        u"=AND(TRUE,FALSE)",
        u"=ISERROR(A1)",
        u"=AVERAGE(A1:A3)",
        u"=VLOOKUP(1,A1:B2,2)",
        u"=DATE(2,1,1)",
        u"=NOW()",
        u"=PMT(1,2,3)",
        u"=LEFT(\"a\",1)",
        u"=FIND(\"a\",\"a\")",
        u"=IFERROR(A1,0)",
        u"=1+IFERROR(A1,0)",
        u"=SUMIFS(A1:A2,B1:B2,1)",
        u"=COUNTIFS(A1:A2,1)",
        u"=EDATE(A1,1)",
        u"=WORKDAY(A1,1)",
        u"=SQRTPI(1)",
        u"=ACCRINT(1,2,3,4,5,6)",
        u"=SUM(1,EDATE(A1,MAX(1,IFERROR(2,3))))",
    };
    // Each formula in a row of its own, so that no cell format carries over from one to the next.
    uint32_t row = 10;
    for (const char16_t* formula : formulas) {
        SCOPED_TRACE(U8(formula));
        Ref<Cell> cell = Formula(formula, 10, ++row);
        if (!cell) continue;
        const std::u16string written = Text(sheet1->GetEditString(10, row).get());
        EXPECT_EQ(U8(RoundTrip(cell.get(), row).c_str()), U8(written.c_str()));
    }
}

TEST_F(XLSFormulaRoundTripTest, TreesTheGrammarDoesNotTypeReadBackToo) {
    Ref<MutableArray> arguments = MutableArray::create();
    arguments->addObject(At(0, 0));
    arguments->addObject(Null::null());
    arguments->addObject(Num(2));
    Ref<Cell> call = Cell::cell(sheet1.get());
    call->SetFunctionValue(250, arguments);
    sheet1->SetCell(10, 10, call.get());
    EXPECT_EQ(U8(RoundTrip(call.get()).c_str()), U8(Text(sheet1->GetEditString(10, 10).get()).c_str()));

    Ref<Cell> array = Cell::cell(sheet1.get());
    array->SetArrayValue(Array2x2());
    sheet1->SetCell(10, 10, array.get());
    EXPECT_EQ(U8(RoundTrip(array.get()).c_str()), U8(Text(sheet1->GetEditString(10, 10).get()).c_str()));
}

}  // namespace
}  // namespace tsr
