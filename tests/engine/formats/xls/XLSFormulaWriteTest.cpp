// Formula trees into BIFF8 token arrays and FORMULA records. The expected bytes are spelled out
// from the published token layouts: token byte, then little-endian operands.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"
#include "tests/engine/formats/xls/XLSFormulaTestSupport.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::HexBytes;
using tsr::testing::SpacedHex;

// Doubles as their 8 little-endian bytes.
const std::string kZero = " 00 00 00 00 00 00 00 00 ";
const std::string kOne = " 00 00 00 00 00 00 F0 3F ";
const std::string kTwo = " 00 00 00 00 00 00 00 40 ";
const std::string kThree = " 00 00 00 00 00 00 08 40 ";
const std::string kFifty = " 00 00 00 00 00 00 49 40 ";
const std::string kSevenZeros = " 00 00 00 00 00 00 00 ";

class XLSFormulaWriteTest : public tsr::testing::XLSFormulaTest {};

struct EncodingCase {
    const char16_t* formula;
    std::string tokens;
    std::string extra;  // the array constants' data, when there are any
};

TEST_F(XLSFormulaWriteTest, FormulasEncodeToTheirTokens) {
    const EncodingCase cases[] = {
        // Operators, in reverse Polish order after their operands.
        {u"=1+2", "1F" + kOne + "1F" + kTwo + "03", ""},
        {u"=A1-B2", "44 00 00 00 C0  44 01 00 01 C0  04", ""},
        {u"=A1*B2", "44 00 00 00 C0  44 01 00 01 C0  05", ""},
        {u"=A1/B2", "44 00 00 00 C0  44 01 00 01 C0  06", ""},
        {u"=A1^B2", "44 00 00 00 C0  44 01 00 01 C0  07", ""},
        {u"=A1&B2", "44 00 00 00 C0  44 01 00 01 C0  08", ""},
        {u"=A1<B2", "44 00 00 00 C0  44 01 00 01 C0  09", ""},
        {u"=A1<=B2", "44 00 00 00 C0  44 01 00 01 C0  0A", ""},
        {u"=A1=B2", "44 00 00 00 C0  44 01 00 01 C0  0B", ""},
        {u"=A1>=B2", "44 00 00 00 C0  44 01 00 01 C0  0C", ""},
        {u"=A1>B2", "44 00 00 00 C0  44 01 00 01 C0  0D", ""},
        {u"=A1<>B2", "44 00 00 00 C0  44 01 00 01 C0  0E", ""},
        {u"=-A1", "44 00 00 00 C0  13", ""},
        {u"=(A1)", "44 00 00 00 C0  15", ""},
        {u"=(1+2)*3", "1F" + kOne + "1F" + kTwo + "03 15  1F" + kThree + "05", ""},
        // References: the "$" flags are bits 14 (column) and 15 (row) of the column field.
        {u"=$D$3", "44 02 00 03 00", ""},
        {u"=A$2", "44 01 00 00 40", ""},
        {u"=$A2", "44 01 00 00 80", ""},
        {u"=IV65536", "44 FF FF FF C0", ""},
        // Beyond the format's grid there is no cell to name.
        {u"=IW1", "4A 00 00 00 00", ""},
        {u"=A65537", "4A 00 00 00 00", ""},
        // Another sheet: the XTI index is the sheet's index.
        {u"=A1+Sheet2!$D$3", "44 00 00 00 C0  5A 01 00 02 00 03 00  03", ""},
        {u"=Sheet1!B1", "44 00 00 01 C0", ""},
        // Areas in reference class.
        {u"=SUM(A1:C4)", "25 00 00 03 00 00 C0 02 C0  22 01 04 00", ""},
        {u"=SUM(Sheet2!A1:B2)", "3B 01 00 00 00 01 00 00 C0 01 C0  22 01 04 00", ""},
        {u"=SUM($A$1:B2)", "25 00 00 01 00 00 00 01 C0  22 01 04 00", ""},
        // A whole column of the model is cut at the format's last row.
        {u"=SUM(A1:A1048576)", "25 00 00 FF FF 00 C0 00 C0  22 01 04 00", ""},
        // Whole columns and rows are the format's: every row (fixed) or every column (fixed).
        {u"=SUM(A:A)", "25 00 00 FF FF 00 40 00 40  22 01 04 00", ""},
        {u"=SUM($B:$C)", "25 00 00 FF FF 01 00 02 00  22 01 04 00", ""},
        {u"=SUM(3:$4)", "25 02 00 03 00 00 80 FF 00  22 01 04 00", ""},
        {u"=IF(A1,,ROUND(2,))", "44 00 00 00 C0  16  1F" + kTwo + "16  22 02 1B 00  22 03 01 00", ""},
        // Constants.
        {u"=50%", "1F" + kFifty + "14", ""},
        {u"=\"abc\"", "17 03 01 61 00 62 00 63 00", ""},
        {u"=TRUE", "1D 01", ""},
        {u"=FALSE", "1D 00", ""},
        {u"=#NULL!", "1C 00", ""},
        {u"=#DIV/0!", "1C 07", ""},
        {u"=#VALUE!", "1C 0F", ""},
        {u"=#REF!", "1C 17", ""},
        {u"=#NAME?", "1C 1D", ""},
        {u"=#NUM!", "1C 24", ""},
        {u"=#N/A", "1C 2A", ""},
        // Array constants: value class at the top, array class as an argument.
        {u"=SUM({1,2})", "60" + kSevenZeros + "22 01 04 00", "01 00 00  01" + kOne + "01" + kTwo},
        // Every call is a variable-argument call, whatever its group.
        {u"=PI()", "22 00 13 00", ""},
        {u"=ROUND(A1,2)", "44 00 00 00 C0  1F" + kTwo + "22 02 1B 00", ""},
        {u"=AND(TRUE,FALSE)", "1D 01 1D 00  22 02 24 00", ""},
        {u"=ISERROR(A1)", "44 00 00 00 C0  22 01 03 00", ""},
        {u"=AVERAGE(A1:A3)", "25 00 00 02 00 00 C0 00 C0  22 01 05 00", ""},
        {u"=VLOOKUP(1,A1:B2,2)", "1F" + kOne + "25 00 00 01 00 00 C0 01 C0  1F" + kTwo + "22 03 66 00", ""},
        {u"=DATE(2,1,1)", "1F" + kTwo + "1F" + kOne + "1F" + kOne + "22 03 41 00", ""},
        {u"=NOW()", "22 00 4A 00", ""},
        {u"=PMT(1,2,3)", "1F" + kOne + "1F" + kTwo + "1F" + kThree + "22 03 3B 00", ""},
        // Functions whose old numbers are aliases write their main number.
        {u"=LEFT(\"a\",1)", "17 01 01 61 00  1F" + kOne + "22 02 73 00", ""},
        {u"=FIND(\"a\",\"a\")", "17 01 01 61 00  17 01 01 61 00  22 02 7C 00", ""},
        // Future functions through their NAME record, add-in ones through EXTERNNAME; the name
        // counts as the first argument of function 255.
        {u"=IFERROR(A1,0)", "43 0C 00 00 00  44 00 00 00 C0  1F" + kZero + "22 03 FF 00", ""},
        {u"=1+IFERROR(A1,0)", "1F" + kOne + "43 0C 00 00 00  44 00 00 00 C0  1F" + kZero + "22 03 FF 00  03", ""},
        {u"=SUMIFS(A1:A2,B1:B2,1)",
         "43 0D 00 00 00  25 00 00 01 00 00 C0 00 C0  25 00 00 01 00 01 C0 01 C0  1F" + kOne + "22 04 FF 00", ""},
        // The add-in names' XTI entry follows the two sheets' entries.
        {u"=EDATE(A1,1)", "59 02 00 40 00 00 00  44 00 00 00 C0  1F" + kOne + "22 03 FF 00", ""},
        {u"=SQRTPI(1)", "59 02 00 01 00 00 00  1F" + kOne + "22 02 FF 00", ""},
        {u"=WORKDAY(A1,1)", "59 02 00 08 00 00 00  44 00 00 00 C0  1F" + kOne + "22 03 FF 00", ""},
    };
    for (const EncodingCase& test : cases) {
        SCOPED_TRACE(tsr::testing::U8(test.formula));
        std::vector<uint8_t> extra;
        std::vector<uint8_t> tokens = Encode(test.formula, &extra);
        EXPECT_EQ(SpacedHex(tokens), SpacedHex(HexBytes(test.tokens)));
        EXPECT_EQ(SpacedHex(extra), SpacedHex(HexBytes(test.extra)));
    }
}

TEST_F(XLSFormulaWriteTest, TreesTheGrammarDoesNotTypeEncodeToo) {
    // =IF(A1,,2): an omitted argument.
    EXPECT_EQ(SpacedHex(EncodeCall(250, {At(0, 0), nullptr, Num(2)})),
              SpacedHex(HexBytes("44 00 00 00 C0  16  1F" + kTwo + "22 03 01 00")));
    // ={1,"ab";TRUE,#N/A} as the whole formula: value class.
    Ref<Cell> formula = Cell::cell(sheet1.get());
    formula->SetArrayValue(Array2x2());
    std::vector<uint8_t> extra;
    EXPECT_EQ(SpacedHex(EncodeOperand(formula.get(), &extra)), SpacedHex(HexBytes("40" + kSevenZeros)));
    EXPECT_EQ(SpacedHex(extra), SpacedHex(HexBytes("01 01 00  01" + kOne + "02 02 00 00 61 62  04 01" + kSevenZeros +
                                                   "10 2A" + kSevenZeros)));
    // An array inside an operator keeps the value class; =-{1}+1.
    Ref<MutableArray> row = MutableArray::create();
    row->addObject(Num(1));
    Ref<MutableArray> rows = MutableArray::create();
    rows->addObject(row);
    Ref<Cell> negated = Cell::cell(sheet1.get());
    negated->SetUnaryEquationValue(CalculatedCell::NodeNegate, CellArray::cellArray(sheet1.get(), rows));
    Ref<Cell> sum = Cell::cell(sheet1.get());
    sum->SetEquationValue(negated, CalculatedCell::NodeAdd, Num(1));
    EXPECT_EQ(SpacedHex(EncodeOperand(sum.get())), SpacedHex(HexBytes("40" + kSevenZeros + "13  1F" + kOne + "03")));
    // =+A1
    Ref<Cell> plus = Cell::cell(sheet1.get());
    plus->SetUnaryEquationValue(CalculatedCell::NodeUnaryPlus, At(0, 0));
    EXPECT_EQ(SpacedHex(EncodeOperand(plus.get())), SpacedHex(HexBytes("44 00 00 00 C0  12")));
}

TEST_F(XLSFormulaWriteTest, RankAndDateDifferenceKeepTheirOwnNumbers) {
    // Known by "_xlfn." names on reading, written under their numbers.
    EXPECT_EQ(SpacedHex(EncodeCall(465, {Num(1), Area(0, 0, 0, 2)})),
              SpacedHex(HexBytes("1F" + kOne + "25 00 00 02 00 00 C0 00 C0  22 02 D9 00")));
    EXPECT_EQ(SpacedHex(EncodeCall(466, {Num(1), Area(0, 0, 0, 2)})),
              SpacedHex(HexBytes("1F" + kOne + "25 00 00 02 00 00 C0 00 C0  22 02 DA 00")));
    EXPECT_EQ(SpacedHex(EncodeCall(226, {Num(1), Num(2), Str(u"d")})),
              SpacedHex(HexBytes("1F" + kOne + "1F" + kTwo + "17 01 01 64 00  22 03 5F 01")));
}

TEST_F(XLSFormulaWriteTest, AFunctionWithoutAFileNumberIsWrittenAsNameError) {
    EXPECT_EQ(SpacedHex(EncodeCall(987654, {Num(1)})), SpacedHex(HexBytes("1C 1D")));
    // A named function whose NAME record is not written may not point at it.
    info->m_names.m_bAnyNameFunctions = false;
    EXPECT_EQ(SpacedHex(EncodeCall(256, {Num(1), Num(2)})), SpacedHex(HexBytes("1C 1D")));
    info->m_names.m_bAnyExternalNameFunctions = false;
    EXPECT_EQ(SpacedHex(EncodeCall(1018, {Num(1), Num(2)})), SpacedHex(HexBytes("1C 1D")));
}

TEST_F(XLSFormulaWriteTest, ReferencesCarryTheirFlagsAndValidity) {
    // The flags follow their coordinates when the corners were written in reverse: $B3:A$1.
    Ref<CellRange> reversed = CellRange::cellRange(sheet1.get(), sheet1.get(), 1, 2, 0, 0, true, false, false, true);
    EXPECT_EQ(SpacedHex(EncodeOperand(reversed)), SpacedHex(HexBytes("25 00 00 02 00 00 40 01 80")));

    Ref<CellReference> invalid = CellReference::cellReference(sheet1.get(), sheet1.get(), 0, 0, false, false);
    invalid->SetValid(false);
    EXPECT_EQ(SpacedHex(EncodeOperand(invalid)), SpacedHex(HexBytes("4A 00 00 00 00")));
    Ref<CellReference> invalidOther = CellReference::cellReference(sheet1.get(), sheet2.get(), 0, 0, false, false);
    invalidOther->SetValid(false);
    EXPECT_EQ(SpacedHex(EncodeOperand(invalidOther)), SpacedHex(HexBytes("5C 01 00 00 00 00 00")));
    Ref<CellRange> invalidRange =
        CellRange::cellRange(sheet1.get(), sheet1.get(), 0, 0, 1, 1, false, false, false, false);
    invalidRange->SetValid(false);
    EXPECT_EQ(SpacedHex(EncodeOperand(invalidRange)), SpacedHex(HexBytes("2B 00 00 00 00 00 00 00 00")));
    Ref<CellRange> invalidOtherRange =
        CellRange::cellRange(sheet1.get(), sheet2.get(), 0, 0, 1, 1, false, false, false, false);
    invalidOtherRange->SetValid(false);
    EXPECT_EQ(SpacedHex(EncodeOperand(invalidOtherRange)), SpacedHex(HexBytes("3D 01 00 00 00 00 00 00 00 00 00")));

    // A sheet that is not part of the workbook being written cannot be named.
    Ref<Workbook> elsewhere = make<Workbook>();
    Ref<Worksheet> foreign = elsewhere->CreateEmptyWorksheet(u"Foreign"_s);
    EXPECT_EQ(SpacedHex(EncodeOperand(CellReference::cellReference(sheet1.get(), foreign.get(), 0, 0, false, false))),
              SpacedHex(HexBytes("4A 00 00 00 00")));
    // No operand at all is the number 0.
    EXPECT_EQ(SpacedHex(EncodeOperand(nullptr)), SpacedHex(HexBytes("1F" + kZero)));
}

TEST_F(XLSFormulaWriteTest, LongTextConstantsAreJoinedFromPieces) {
    std::u16string text(300, u'x');
    std::vector<uint8_t> tokens = EncodeOperand(Str(text.c_str()));
    // 255 characters, then 45, joined and bracketed.
    ASSERT_EQ(tokens.size(), 3u + 510u + 3u + 90u + 2u);
    EXPECT_EQ(tokens[0], 0x17);
    EXPECT_EQ(tokens[1], 0xFF);
    EXPECT_EQ(tokens[2], 0x01);
    EXPECT_EQ(tokens[513], 0x17);
    EXPECT_EQ(tokens[514], 45);
    EXPECT_EQ(tokens[tokens.size() - 2], 0x08);
    EXPECT_EQ(tokens[tokens.size() - 1], 0x15);
}

TEST_F(XLSFormulaWriteTest, ShortArrayRowsArePaddedWithEmptyValues) {
    Ref<MutableArray> rows = MutableArray::create();
    Ref<MutableArray> first = MutableArray::create();
    first->addObject(Num(1));
    first->addObject(Num(2));
    Ref<MutableArray> second = MutableArray::create();
    second->addObject(Num(3));
    rows->addObject(first);
    rows->addObject(second);
    std::vector<Ref<CellArray>> extra{CellArray::cellArray(sheet1.get(), rows)};
    const std::vector<uint8_t> expected = HexBytes("01 01 00  01" + kOne + "01" + kTwo + "01" + kThree + "00" + kZero);
    EXPECT_EQ(XLSReaderWriter::GetArrayExtraLength(extra), expected.size());
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteArrayExtraData(&out, extra));
    EXPECT_EQ(SpacedHex(tsr::testing::WrittenBytes(out)), SpacedHex(expected));
}

TEST_F(XLSFormulaWriteTest, ErrorCodesOfResultsAndConstants) {
    const std::pair<int32_t, uint16_t> results[] = {{2, 0x07},   {3, 0x0F},     {4, 0x17},   {5, 0x1D},
                                                    {6, 0x24},   {7, 0x2A},     {102, 0x24}, {1, 0xFFFF},
                                                    {8, 0xFFFF}, {100, 0xFFFF}, {0, 0xFFFF}};
    for (const auto& [type, code] : results) EXPECT_EQ(XLSReaderWriter::GetErrorBiffValue(type), code) << type;
    const std::pair<int32_t, uint8_t> constants[] = {{1, 0x00}, {2, 0x07}, {3, 0x0F}, {4, 0x17}, {5, 0x1D},
                                                     {6, 0x24}, {7, 0x2A}, {8, 0x2B}, {9, 0x00}, {-1, 0x00}};
    for (const auto& [type, code] : constants)
        EXPECT_EQ(XLSReaderWriter::GetErrorConstantBiffValue(type), code) << type;
}

// --- the FORMULA record ------------------------------------------------------------------------------

struct RecordCase {
    const char16_t* formula;
    std::string cached;
    std::string tokens;
};

TEST_F(XLSFormulaWriteTest, FormulaRecordsCacheTheirResult) {
    const RecordCase cases[] = {
        {u"=1+2", kThree, "1F" + kOne + "1F" + kTwo + "03"},
        {u"=1<2", "01 00 01 00 00 00 FF FF", "1F" + kOne + "1F" + kTwo + "09"},
        {u"=1>2", "01 00 00 00 00 00 FF FF", "1F" + kOne + "1F" + kTwo + "0D"},
        {u"=1/0", "02 00 07 00 00 00 FF FF", "1F" + kOne + "1F" + kZero + "06"},
        {u"=#REF!", "02 00 17 00 00 00 FF FF", "1C 17"},
        {u"=#N/A", "02 00 2A 00 00 00 FF FF", "1C 2A"},
        // An empty cell's value is 0.
        {u"=Z99", kZero, "44 62 00 19 C0"},
        // No infinity in the result nor in the tokens: a result past every double is cached as
        // #NUM!, and so is a constant past it, written as the error constant it evaluates to.
        {u"=1E308*10", "02 00 24 00 00 00 FF FF", "1F A0 C8 EB 85 F3 CC E1 7F  1F 00 00 00 00 00 00 24 40  05"},
        {u"=1E999", "02 00 24 00 00 00 FF FF", "1C 24"},
    };
    for (const RecordCase& test : cases) {
        SCOPED_TRACE(tsr::testing::U8(test.formula));
        std::vector<uint8_t> record = WriteRecordFor(test.formula, 3, 1);
        const std::vector<uint8_t> tokens = HexBytes(test.tokens);
        std::vector<uint8_t> expected = HexBytes("06 00");
        const uint16_t length = static_cast<uint16_t>(22 + tokens.size());
        expected.push_back(static_cast<uint8_t>(length));
        expected.push_back(static_cast<uint8_t>(length >> 8));
        for (uint8_t byte : HexBytes("01 00 03 00 11 00" + test.cached + "00 00 00 00 00 00")) expected.push_back(byte);
        expected.push_back(static_cast<uint8_t>(tokens.size()));
        expected.push_back(0);
        expected.insert(expected.end(), tokens.begin(), tokens.end());
        EXPECT_EQ(SpacedHex(record), SpacedHex(expected));
    }
}

TEST_F(XLSFormulaWriteTest, ATextResultIsFollowedByItsStringRecord) {
    std::vector<uint8_t> record = WriteRecordFor(u"=\"ab\"&\"c\"", 0, 0);
    const std::vector<uint8_t> tokens = HexBytes("17 02 01 61 00 62 00  17 01 01 63 00  08");
    ASSERT_EQ(record.size(), 4u + 22u + tokens.size() + 4u + 6u);
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.begin() + 10, record.begin() + 18)),
              SpacedHex(HexBytes("00 00 00 00 00 00 FF FF")));
    // STRING: the character count, then the characters.
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.end() - 10, record.end())),
              SpacedHex(HexBytes("07 02 06 00 03 00 00 61 62 63")));
}

TEST_F(XLSFormulaWriteTest, AnErrorResultWithoutAFileCodeStillCachesAValidCode) {
    // A1 refers to itself: a circular reference, which has no code of its own in the format.
    WorksheetError error;
    sheet1->SetCellValue(0, 0, String::literal(u"=A1").get(), &error);
    Ref<Cell> cell = sheet1->GetCell(0, 0);
    ASSERT_TRUE(cell);
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteCalculatedCell(&out, info.get(), sheet1.get(), 0, 0, cell.get(), nullptr));
    std::vector<uint8_t> record = tsr::testing::WrittenBytes(out);
    ASSERT_GE(record.size(), 18u);
    EXPECT_EQ(record[10], 0x02);
    const uint8_t code = record[12];
    const bool valid =
        code == 0x00 || code == 0x07 || code == 0x0F || code == 0x17 || code == 0x1D || code == 0x24 || code == 0x2A;
    EXPECT_TRUE(valid) << int(code);
    EXPECT_EQ(record[13], 0x00);
}

TEST_F(XLSFormulaWriteTest, AResultOfNoKindIsCachedAsTheErrorItRaises) {
    // A call of a function nobody computes has no kind of value; asking for it gives "#NAME?".
    Ref<MutableArray> arguments = MutableArray::create();
    arguments->addObject(Num(1));
    Ref<Cell> cell = Cell::cell(sheet1.get());
    cell->SetFunctionValue(987654, arguments);
    sheet1->SetCell(0, 0, cell.get());
    MemoryOutputStream out;
    ASSERT_TRUE(XLSReaderWriter::WriteCalculatedCell(&out, info.get(), sheet1.get(), 0, 0, cell.get(), nullptr));
    std::vector<uint8_t> record = tsr::testing::WrittenBytes(out);
    ASSERT_EQ(record.size(), 4u + 22u + 2u);
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.begin() + 10, record.begin() + 18)),
              SpacedHex(HexBytes("02 00 1D 00 00 00 FF FF")));
}

TEST_F(XLSFormulaWriteTest, ArrayDataFollowsTheTokensAndCountsInTheLength) {
    std::vector<uint8_t> record = WriteRecordFor(u"=SUM({1,2})", 0, 0);
    const std::vector<uint8_t> extra = HexBytes("01 00 00  01" + kOne + "01" + kTwo);
    ASSERT_EQ(record.size(), 4u + 22u + 12u + extra.size());
    EXPECT_EQ(record[2] | (record[3] << 8), 22 + 12 + static_cast<int>(extra.size()));
    EXPECT_EQ(record[24], 12);  // token length
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.end() - extra.size(), record.end())), SpacedHex(extra));
}

TEST_F(XLSFormulaWriteTest, AFormulaTheFormatCannotHoldKeepsItsValue) {
    // An array constant wider than 256 columns, and a formula whose tokens outgrow a record: each
    // is written as the constant of its result.
    std::u16string wide = u"=SUM({1";
    for (int i = 2; i <= 300; ++i) wide += u",1";
    wide += u"})";
    std::vector<uint8_t> record = WriteRecordFor(wide.c_str(), 0, 0);
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.begin() + 24, record.end())),
              SpacedHex(HexBytes("09 00  1F 00 00 00 00 00 C0 72 40")));

    std::u16string longText = u"=LEN(\"" + std::u16string(5000, u'y') + u"\")";
    record = WriteRecordFor(longText.c_str(), 0, 0);
    const std::vector<uint8_t> fiveThousand = HexBytes("09 00  1F 00 00 00 00 00 88 B3 40");
    EXPECT_EQ(SpacedHex(std::vector<uint8_t>(record.begin() + 24, record.end())), SpacedHex(fiveThousand));
}

TEST_F(XLSFormulaWriteTest, WritesStopAtTheFirstRefusal) {
    WorksheetError error;
    sheet1->SetCellValue(0, 0, String::literal(u"=\"a\"").get(), &error);
    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(XLSReaderWriter::WriteCalculatedCell(&failing, info.get(), sheet1.get(), 0, 0,
                                                      sheet1->GetCell(0, 0).get(), nullptr));
    std::vector<Ref<CellArray>> extra{CellArray::cellArray(sheet1.get(), MutableArray::create())};
    EXPECT_FALSE(XLSReaderWriter::WriteArrayExtraData(&failing, extra));
    // A position outside the format's grid is refused without writing.
    MemoryOutputStream out;
    EXPECT_FALSE(XLSReaderWriter::WriteCalculatedCell(&out, info.get(), sheet1.get(), 70000, 0,
                                                      sheet1->GetCell(0, 0).get(), nullptr));
    EXPECT_EQ(out.GetPosition(), 0u);
}

}  // namespace
}  // namespace tsr
