// Typed cell texts and the values they become: constants of every kind, formulas with every
// operator, references, ranges, sheet names, function calls and array constants; formulas print
// back as typed; hostile texts finish quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/UnknownFunctionCell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;

class CellTextTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        BNFHelper::Reset();
        book = make<Workbook>();
        sheet = book->CreateWorksheet(u"Sheet1"_s, 4, 4);
        data = book->CreateWorksheet(u"Data"_s, 4, 4);
        quoted = book->CreateWorksheet(u"It's here"_s, 4, 4);
        spaced = book->CreateWorksheet(u"My Sheet"_s, 4, 4);
    }
    void TearDown() override {
        BNFHelper::Reset();
        SpreadsheetTest::TearDown();
    }

    Ref<CellBase> Parse(const std::u16string& text, CellFormat* format = nullptr) {
        return BNFHelper::CellFromText(sheet, String::create(text), format);
    }
    Ref<Cell> ParseCell(const std::u16string& text, CellFormat* format = nullptr) {
        Ref<Cell> cell = cast<Cell>(Parse(text, format));
        EXPECT_TRUE(cell) << tsr::testing::U8(text.c_str());
        return cell;
    }
    Node* Formula(const std::u16string& text) {
        m_kept = ParseCell(text);
        if (!m_kept || m_kept->GetCellType() != CellBase::CellTypeFormula) {
            ADD_FAILURE() << "not a formula: " << tsr::testing::U8(text.c_str());
            return nullptr;
        }
        return m_kept->GetCalculatedCell();
    }
    double Number(const std::u16string& text, int32_t* errorType = nullptr) {
        Ref<CellBase> value = Parse(text);
        WorksheetError error;
        const double number = WorkbookHelper::GetCellNumberValue(value, 0, 0, &error);
        if (errorType) *errorType = error.GetErrorType();
        return number;
    }
    std::u16string EditString(const std::u16string& text) {
        Ref<CellBase> value = Parse(text);
        Ref<String> edit = value ? value->GetEditString(true) : nullptr;
        return edit ? edit->u16() : u"<null>";
    }

    Ref<Workbook> book;
    Ref<Worksheet> sheet, data, quoted, spaced;
    Ref<Cell> m_kept;
};

TEST_F(CellTextTest, EmptyWhitespaceAndPlainTexts) {
    Ref<Cell> empty = ParseCell(u"");
    EXPECT_EQ(empty->GetCellType(), CellBase::CellTypeEmpty);
    Ref<Cell> blanks = ParseCell(u"   ");
    EXPECT_EQ(blanks->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(tsr::testing::Text(blanks->GetTextValue()), u"   ");
    // Texts that fit no rule keep exactly what was typed, untrimmed.
    for (const char16_t* text : {u"abc", u" hello world ", u"=", u"=1+", u"+A1", u"12 345", u"1 2", u"1E", u"={1,2}",
                                 u"=A0", u"=A01", u"'quoted'", u"\"quoted\"", u"1,2", u"5%%", u"$", u"1.2.3", u"- 5"}) {
        Ref<Cell> cell = ParseCell(text);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeText) << tsr::testing::U8(text);
        EXPECT_EQ(tsr::testing::Text(cell->GetTextValue()), text);
    }
}

TEST_F(CellTextTest, ConstantsOfEveryKind) {
    struct Case {
        const char16_t* text;
        int32_t type;
        double value;
        int32_t display;  // -1: no format
        const char16_t* valueText;
    } cases[] = {
        {u" 12 ", CellBase::CellTypeNumber, 12, -1, u"12"},
        {u"+7", CellBase::CellTypeNumber, 7, -1, u"+7"},
        {u"-5", CellBase::CellTypeNumber, -5, -1, u"-5"},
        {u"3.25", CellBase::CellTypeNumber, 3.25, -1, u"3.25"},
        {u".5", CellBase::CellTypeNumber, 0.5, -1, u".5"},
        {u"1E+5", CellBase::CellTypeNumber, 100000, -1, u"1E+5"},
        {u"1E+10", CellBase::CellTypeNumber, 1e10, -1, u"1E+10"},
        {u"1E5", CellBase::CellTypeNumber, 100000, -1, u"1E5"},
        {u"2.5e-3", CellBase::CellTypeNumber, 0.0025, -1, u"2.5e-3"},
        {u"50%", CellBase::CellTypeNumber, 0.5, 3, u"50%"},
        {u"12.5%", CellBase::CellTypeNumber, 0.125, 3, u"12.5%"},
        {u"5 %", CellBase::CellTypeNumber, 0.05, 3, u"5%"},
        {u"-5%", CellBase::CellTypeNumber, -0.05, 3, u"-5%"},
        {u"$5", CellBase::CellTypeNumber, 5, 2, u"5"},
        {u"$12.50", CellBase::CellTypeNumber, 12.5, 2, u"12.50"},
        {u"$-2", CellBase::CellTypeNumber, -2, 2, u"-2"},
        {u"\u20AC3", CellBase::CellTypeNumber, 3, 2, u"3"},
        {u"true", CellBase::CellTypeLogical, 1, -1, nullptr},
        {u"TRUE", CellBase::CellTypeLogical, 1, -1, nullptr},
        {u"False", CellBase::CellTypeLogical, 0, -1, nullptr},
        {u"#n/a", CellBase::CellTypeError, WorksheetError::ErrorNA, -1, nullptr},
        {u"#DIV/0!", CellBase::CellTypeError, WorksheetError::ErrorDivZero, -1, nullptr},
        {u"#GETTING_DATA", CellBase::CellTypeError, WorksheetError::ErrorGettingData, -1, nullptr},
        {u"#NULL!", CellBase::CellTypeError, WorksheetError::ErrorNull, -1, nullptr},
    };
    for (const Case& c : cases) {
        Ref<Cell> cell = ParseCell(c.text);
        ASSERT_TRUE(cell) << tsr::testing::U8(c.text);
        EXPECT_EQ(cell->GetCellType(), c.type) << tsr::testing::U8(c.text);
        EXPECT_DOUBLE_EQ(cell->GetNumber_(), c.value) << tsr::testing::U8(c.text);
        EXPECT_EQ(tsr::testing::Text(cell->GetValueText_()), c.valueText ? c.valueText : u"<null>")
            << tsr::testing::U8(c.text);
        CellFormat* format = cell->GetFormat();
        if (c.display < 0) {
            EXPECT_FALSE(format) << tsr::testing::U8(c.text);
        } else {
            ASSERT_TRUE(format) << tsr::testing::U8(c.text);
            EXPECT_EQ(format->GetDisplayType(), c.display) << tsr::testing::U8(c.text);
        }
    }
    Ref<Cell> euro = ParseCell(u"\u20AC3");
    EXPECT_EQ(euro->GetFormat()->GetCurrencyCode(), 1000u);
    Ref<Cell> dollar = ParseCell(u"$3");
    EXPECT_EQ(dollar->GetFormat()->GetCurrencyCode(), 1002u);
}

TEST_F(CellTextTest, CookieFormatIsKeptAndOnlyChangedByPercentages) {
    Ref<CellFormat> format = make<CellFormat>();
    format->SetDisplayType(CellFormat::DisplayTypePercentage);
    Ref<Cell> plain = ParseCell(u"5", format);
    EXPECT_DOUBLE_EQ(plain->GetNumber_(), 5);
    EXPECT_EQ(plain->GetFormat(), format.get());
    Ref<CellFormat> general = make<CellFormat>();
    Ref<Cell> percent = ParseCell(u"5%", general);
    EXPECT_EQ(percent->GetFormat(), general.get());
    EXPECT_EQ(general->GetDisplayType(), CellFormat::DisplayTypePercentage);
}

TEST_F(CellTextTest, DatesAndTimesBecomeDateCells) {
    for (const char16_t* text : {u"4/4/2012", u"4/4/2012 10:30", u"10:30", u"10 am", u"4-4-2012", u"1/2",
                                 u"31-Jan-2020", u"31 January 2020", u"31 Jan 2020 10:30", u"1-may"}) {
        Ref<Cell> cell = ParseCell(text);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeDateTime) << tsr::testing::U8(text);
        EXPECT_EQ(tsr::testing::Text(cell->GetValueText_()), text);
    }
    Ref<Cell> date = ParseCell(u"4/4/2012");
    EXPECT_DOUBLE_EQ(date->GetNumber_(), 41003);
    EXPECT_EQ(date->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeDate);
    Ref<Cell> time = ParseCell(u"12:00");
    EXPECT_DOUBLE_EQ(time->GetNumber_(), 0.5);
    EXPECT_EQ(time->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeTime);
    Ref<Cell> stamp = ParseCell(u"4/4/2012 12:00");
    EXPECT_DOUBLE_EQ(stamp->GetNumber_(), 41003.5);
    EXPECT_EQ(stamp->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeDateTime);
    Ref<Cell> named = ParseCell(u"31-Jan-2020");
    EXPECT_DOUBLE_EQ(named->GetNumber_(), 43861);
    EXPECT_EQ(named->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeDate);
    // A text of a date's shape that names no day is kept as the text it is, not a date of 0.
    for (const char16_t* text : {u"31-Feb-2020", u"1 Marathon 2020", u"13:00 pm"}) {
        Ref<Cell> cell = ParseCell(text);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeText) << tsr::testing::U8(text);
        EXPECT_EQ(tsr::testing::Text(cell->GetValueText_()), text);
    }
}

TEST_F(CellTextTest, FormulaShapes) {
    Node* constant = Formula(u"=5");
    ASSERT_TRUE(constant);
    EXPECT_EQ(constant->GetType(), Node::NodeConstant);

    Node* reference = Formula(u"=A1");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetType(), Node::NodeReference);

    Node* negate = Formula(u"=-A1");
    ASSERT_TRUE(negate);
    EXPECT_EQ(negate->GetType(), Node::NodeNegate);
    EXPECT_FALSE(negate->GetLHS());
    ASSERT_TRUE(negate->GetRHS());
    EXPECT_EQ(negate->GetRHS()->GetType(), CellBase::ValueKindReference);

    Node* add = Formula(u"=1+2");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->GetType(), Node::NodeAdd);
    auto* left = cast<Cell>(add->GetLHS());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetCellType(), CellBase::CellTypeNumber);

    // Brackets add no node: the bracketed formula cell is the answer itself.
    Ref<Cell> bracketed = ParseCell(u"=(1+2)");
    ASSERT_TRUE(bracketed);
    EXPECT_TRUE(bracketed->GetBracketed());
    EXPECT_EQ(bracketed->GetCalculatedCell()->GetType(), Node::NodeAdd);

    Node* pi = Formula(u"=PI()");
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->GetType(), Node::NodeFunction);
    EXPECT_EQ(pi->GetFunction(), 27);
    EXPECT_EQ(pi->GetArgumentCount(), 0u);
}

TEST_F(CellTextTest, EveryOperatorParses) {
    struct Case {
        const char16_t* text;
        int32_t kind;
    } cases[] = {
        {u"=1+2", Node::NodeAdd},        {u"=1-2", Node::NodeSubtract},  {u"=1*2", Node::NodeMultiply},
        {u"=1/2", Node::NodeDivide},     {u"=1=2", Node::NodeEqual},     {u"=1<>2", Node::NodeNotEqual},
        {u"=1<2", Node::NodeLess},       {u"=1>2", Node::NodeGreater},   {u"=1>=2", Node::NodeGreaterEqual},
        {u"=1<=2", Node::NodeLessEqual}, {u"=1^2", Node::NodePower},     {u"=1&2", Node::NodeConcatenate},
        {u"=-1", Node::NodeNegate},      {u"=+A1", Node::NodeUnaryPlus}, {u"= 1 + 2", Node::NodeAdd},
    };
    for (const Case& c : cases) {
        Node* node = Formula(c.text);
        ASSERT_TRUE(node) << tsr::testing::U8(c.text);
        EXPECT_EQ(node->GetType(), c.kind) << tsr::testing::U8(c.text);
    }
}

TEST_F(CellTextTest, ReferencesRangesAndSheetNames) {
    struct Case {
        const char16_t* text;
        int32_t column, row;
        bool columnFixed, rowFixed;
        Worksheet* target;
        bool valid;
    } cases[] = {
        {u"=A1", 0, 0, false, false, sheet, true},
        {u"=$C$7", 2, 6, true, true, sheet, true},
        {u"=C$7", 2, 6, false, true, sheet, true},
        {u"=$C7", 2, 6, true, false, sheet, true},
        {u"=a1", 0, 0, false, false, sheet, true},
        {u"=AA10", 26, 9, false, false, sheet, true},
        {u"=XFD1048576", 16383, 1048575, false, false, sheet, true},
        {u"=Data!B2", 1, 1, false, false, data, true},
        {u"=data!B2", 1, 1, false, false, data, true},
        {u"='It''s here'!A1", 0, 0, false, false, quoted, true},
        {u"=My Sheet!A1", 0, 0, false, false, spaced, true},
        {u"='My Sheet '!A1", 0, 0, false, false, spaced, true},
        {u"=Sheet1!A1", 0, 0, false, false, sheet, true},
    };
    for (const Case& c : cases) {
        Node* node = Formula(c.text);
        ASSERT_TRUE(node) << tsr::testing::U8(c.text);
        auto* ref = cast<CellReference>(node->GetLHS());
        ASSERT_TRUE(ref) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetCol(), c.column) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetRow(), c.row) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetColFixed(), c.columnFixed) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetRowFixed(), c.rowFixed) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetRefWorksheet(), c.target) << tsr::testing::U8(c.text);
        EXPECT_EQ(ref->GetValid(), c.valid) << tsr::testing::U8(c.text);
    }
}

// Each corner of a range keeps its own column, row and "$" marks, on this sheet or another.
// A formula of one range argument and the range it must parse to.
struct RangeCase {
    const char16_t* text;
    int32_t column1, row1, column2, row2;
    bool columnFixed1, rowFixed1, columnFixed2, rowFixed2;
    Worksheet* target;
    bool valid = true;
};

void ExpectRangeParsesAs(Node* call, const RangeCase& c) {
    ASSERT_TRUE(call && call->GetArgumentCount() == 1) << tsr::testing::U8(c.text);
    auto* range = cast<CellRange>(call->GetArgument(0));
    ASSERT_TRUE(range) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetValid(), c.valid) << tsr::testing::U8(c.text);
    if (!c.valid) return;
    EXPECT_EQ(range->GetCol(), c.column1) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetRow(), c.row1) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetCol2(), c.column2) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetRow2(), c.row2) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetColFixed(), c.columnFixed1) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetRowFixed(), c.rowFixed1) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetColFixed2(), c.columnFixed2) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetRowFixed2(), c.rowFixed2) << tsr::testing::U8(c.text);
    EXPECT_EQ(range->GetRefWorksheet(), c.target) << tsr::testing::U8(c.text);
}

TEST_F(CellTextTest, RangeCornersKeepTheirOwnPlacesAndFixedMarks) {
    const RangeCase cases[] = {
        {u"=SUM(A1:B2)", 0, 0, 1, 1, false, false, false, false, sheet},
        {u"=SUM($A1:B$2)", 0, 0, 1, 1, true, false, false, true, sheet},
        {u"=SUM(c3:$d$40)", 2, 2, 3, 39, false, false, true, true, sheet},
        {u"=SUM(A$7:$AB9)", 0, 6, 27, 8, false, true, true, false, sheet},
        {u"=SUM(Data!$C$3:D4)", 2, 2, 3, 3, true, true, false, false, data},
        {u"=SUM('It''s here'!XFD1:$A$1048576)", 16383, 0, 0, 1048575, false, false, true, true, quoted},
    };
    for (const RangeCase& c : cases) ExpectRangeParsesAs(Formula(c.text), c);
}

TEST_F(CellTextTest, ReferencesPastTheSheetOrToUnknownSheetsAreInvalid) {
    for (const char16_t* text :
         {u"=XFE1", u"=A1048577", u"=AAAAAAA1", u"=ZZZZZZZZZZZZZZZZ1", u"=A99999999999999999999", u"=Nowhere!A1"}) {
        Node* node = Formula(text);
        ASSERT_TRUE(node) << tsr::testing::U8(text);
        auto* ref = cast<CellReference>(node->GetLHS());
        ASSERT_TRUE(ref) << tsr::testing::U8(text);
        EXPECT_FALSE(ref->GetValid()) << tsr::testing::U8(text);
        int32_t error = 0;
        Number(text, &error);
        EXPECT_EQ(error, WorksheetError::ErrorRef) << tsr::testing::U8(text);
    }
    // Without a worksheet nothing can be referred to.
    Ref<Cell> loose = cast<Cell>(BNFHelper::CellFromText(nullptr, u"=A1"_s, nullptr));
    ASSERT_TRUE(loose && loose->GetCalculatedCell());
    auto* ref = cast<CellReference>(loose->GetCalculatedCell()->GetLHS());
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->GetValid());
}


TEST_F(CellTextTest, FunctionCallsAndArguments) {
    Node* call = Formula(u"=VLOOKUP(A1,Data!A1:C3,2)");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->GetType(), Node::NodeFunction);
    EXPECT_EQ(call->GetFunction(), 55);
    ASSERT_EQ(call->GetArgumentCount(), 3u);
    auto* range = cast<CellRange>(call->GetArgument(1));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->GetRefWorksheet(), data.get());
    EXPECT_EQ(range->GetCol2(), 2);
    EXPECT_EQ(range->GetRow2(), 2);

    // Corners stay as typed; the "@" prefix and the case of the name change nothing.
    Node* reversed = Formula(u"=@hlookup(C3:A1,B1,1)");
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->GetFunction(), 56);
    auto* corners = cast<CellRange>(reversed->GetArgument(0));
    ASSERT_TRUE(corners);
    EXPECT_EQ(corners->GetCol(), 2);
    EXPECT_EQ(corners->GetCol2(), 0);

    // An operator inside an argument may combine a range.
    Node* product = Formula(u"=T(A1:C3*2)");
    ASSERT_TRUE(product);
    auto* argument = cast<Cell>(product->GetArgument(0));
    ASSERT_TRUE(argument && argument->GetCalculatedCell());
    EXPECT_EQ(argument->GetCalculatedCell()->GetType(), Node::NodeMultiply);
    EXPECT_EQ(argument->GetCalculatedCell()->GetLHS()->GetType(), CellBase::ValueKindRange);

    // Many arguments cost no nesting.
    std::u16string many = u"=FIND(";
    for (int i = 0; i < 1500; ++i) many += i ? u",1" : u"1";
    many += u")";
    Node* wide = Formula(many);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetArgumentCount(), 1500u);
}

TEST_F(CellTextTest, UnknownFunctionNamesKeepTheirCallAndShowNameError) {
    Ref<CellBase> value = Parse(u"=FOO(1,A1)");
    auto* unknown = cast<UnknownFunctionCell>(value.get());
    ASSERT_TRUE(unknown);
    EXPECT_EQ(tsr::testing::Text(unknown->GetFunctionName()), u"FOO");
    EXPECT_EQ(unknown->GetArguments()->count(), 2u);
    EXPECT_EQ(tsr::testing::Text(value->GetEditString(true)), u"=FOO(1,A1)");
    WorksheetError error;
    Ref<String> shown = WorkbookHelper::GetCellValue(value, 0, 0, nullptr, &error);
    EXPECT_EQ(tsr::testing::Text(shown), u"#NAME?");

    int32_t errorType = 0;
    Number(u"=1+FOO(2)", &errorType);
    EXPECT_EQ(errorType, WorksheetError::ErrorName);
    EXPECT_EQ(EditString(u"=1+FOO(2)"), u"=1+FOO(2)");
    EXPECT_EQ(EditString(u"=T(FOO(2))"), u"=T(FOO(2))");
    EXPECT_EQ(EditString(u"=SU M(1)"), u"=SU M(1)");
}

TEST_F(CellTextTest, FormulasPrintBackAsTyped) {
    struct Case {
        const char16_t* typed;
        const char16_t* printed;
    } cases[] = {
        {u"=1+2*3", u"=1+2*3"},
        {u"=(1+2)*3", u"=(1+2)*3"},
        {u"=-2^2", u"=-2^2"},
        {u"=10-2-3-4", u"=10-2-3-4"},
        {u"=A1+$B$2", u"=A1+$B$2"},
        {u"=a1", u"=A1"},
        {u"= 1 + 2", u"= 1+ 2"},  // a number keeps the blank typed before it
        {u"=Data!B2", u"=Data!B2"},
        {u"='It''s here'!A1", u"='It''s here'!A1"},
        {u"=My Sheet!A1", u"='My Sheet'!A1"},
        {u"=Sheet1!A1", u"=A1"},
        {u"=VLOOKUP(A1,Data!A1:C3,2)", u"=VLOOKUP(A1,Data!A1:C3,2)"},
        // A range where one value is wanted is a formula of its own (its value intersects).
        {u"=A1:C3", u"=A1:C3"},
        {u"=Data!A1:C3*2", u"=Data!A1:C3*2"},
        {u"=\"a\"\"b\"&\"c\"", u"=\"a\"\"b\"&\"c\""},
        {u"=1<>2", u"=1<>2"},
        {u"=PI()", u"=PI()"},
        {u"=(A1)", u"=(A1)"},
        {u"=FOO(1,(2))", u"=FOO(1,(2))"},
        // Empty arguments stay empty; whole columns and rows stay as typed.
        {u"=IF(A1,,2)", u"=IF(A1,,2)"},
        {u"=ROUND(A1, )", u"=ROUND(A1,)"},
        {u"=FOO(,1,)", u"=FOO(,1,)"},
        {u"=SUM(a:a)", u"=SUM(A:A)"},
        {u"=SUM($B:$C,3:3)", u"=SUM($B:$C,3:3)"},
        {u"=Data!$2:4", u"=Data!$2:4"},
        {u"=SUM('My Sheet'!XFD:A)", u"=SUM('My Sheet'!XFD:A)"},
        // The whole sheet is its rows; a range of every row written as cells is whole columns.
        {u"=ROWS(1:1048576)", u"=ROWS(1:1048576)"},
        {u"=SUM(A$1:A$1048576)", u"=SUM(A:A)"},
        {u"=SUM(A1:A1048576)", u"=SUM(A1:A1048576)"},
    };
    for (const Case& c : cases) EXPECT_EQ(EditString(c.typed), c.printed) << tsr::testing::U8(c.typed);
}

// An empty argument is kept in its place as a missing one (null), wherever it stands; a call with
// nothing between its brackets has no arguments.
TEST_F(CellTextTest, EmptyArgumentsAreMissingInTheirPlaces) {
    struct Case {
        const char16_t* text;
        const char* present;  // one letter per argument: x written, - empty
    } cases[] = {
        {u"=IF(A1,,2)", "x-x"},  {u"=ROUND(A1,)", "x-"}, {u"=SUM(,1)", "-x"},          {u"=SUM(,)", "--"},
        {u"=SUM( , ,3)", "--x"}, {u"=PI()", ""},         {u"=SUM((1),,A1:B2)", "x-x"},
    };
    for (const Case& c : cases) {
        Node* call = Formula(c.text);
        ASSERT_TRUE(call) << tsr::testing::U8(c.text);
        std::string present;
        for (uint32_t i = 0; i < call->GetArgumentCount(); ++i) present += call->GetArgument(i) ? 'x' : '-';
        EXPECT_EQ(present, c.present) << tsr::testing::U8(c.text);
    }
}

// Whole columns take every row of the sheet and whole rows every column, the sheet's own part
// fixed so that no copy moves it; an unknown sheet or a column past the sheet is invalid.
TEST_F(CellTextTest, WholeColumnsAndRows) {
    const RangeCase cases[] = {
        {u"=SUM(A:A)", 0, 0, 0, 1048575, false, true, false, true, sheet, true},
        {u"=SUM($B:C)", 1, 0, 2, 1048575, true, true, false, true, sheet, true},
        {u"=SUM(3:3)", 0, 2, 16383, 2, true, false, true, false, sheet, true},
        {u"=SUM($3:10)", 0, 2, 16383, 9, true, true, true, false, sheet, true},
        {u"=SUM(Data!A:B)", 0, 0, 1, 1048575, false, true, false, true, data, true},
        {u"=SUM('It''s here'!7:7)", 0, 6, 16383, 6, true, false, true, false, quoted, true},
        {u"=SUM(A:XFE)", 0, 0, 16384, 1048575, false, true, false, true, sheet, false},
        {u"=SUM(1:1048577)", 0, 0, 16383, 1048576, true, false, true, false, sheet, false},
        {u"=SUM(Nowhere!A:A)", 0, 0, 0, 1048575, false, true, false, true, nullptr, false},
    };
    for (const RangeCase& c : cases) ExpectRangeParsesAs(Formula(c.text), c);
}

TEST_F(CellTextTest, HostileTextsStayBounded) {
    // Too long to parse: kept as text.
    std::u16string longSum = u"=1";
    while (longSum.size() <= BNFHelper::kMaxParsedLength) longSum += u"+1";
    Ref<Cell> tooLong = ParseCell(longSum);
    EXPECT_EQ(tooLong->GetCellType(), CellBase::CellTypeText);

    // Within the length, but a chain too long for the nesting bound: text, not a crash.
    std::u16string chain = u"=1";
    while (chain.size() < BNFHelper::kMaxParsedLength - 2) chain += u"+1";
    EXPECT_EQ(ParseCell(chain)->GetCellType(), CellBase::CellTypeText);

    // A reasonable chain parses and computes.
    std::u16string shortChain = u"=1";
    for (int i = 0; i < 100; ++i) shortChain += u"+1";
    EXPECT_DOUBLE_EQ(Number(shortChain), 101);

    auto nested = [](int depth, const char16_t* open, const char16_t* inner, const char16_t* close) {
        std::u16string text = u"=";
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_EQ(ParseCell(nested(BNFHelper::kMaxNesting + 1, u"(", u"1", u")"))->GetCellType(), CellBase::CellTypeText);
    EXPECT_DOUBLE_EQ(Number(nested(60, u"(", u"1", u")")), 1);
    EXPECT_DOUBLE_EQ(Number(nested(40, u"(1+", u"1", u")")), 41);
    EXPECT_EQ(ParseCell(nested(40, u"T(", u"1", u")"))->GetCellType(), CellBase::CellTypeFormula);
    // Unbalanced and failing texts that make a naive matcher retry every prefix.
    EXPECT_EQ(ParseCell(nested(90, u"(", u"1+", u""))->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(ParseCell(nested(90, u"T(1,", u"1", u""))->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(ParseCell(nested(60, u"(-", u"1", u")+"))->GetCellType(), CellBase::CellTypeText);

    std::u16string text = u"=\"";
    text.append(8000, u'x');
    text += u"\"";
    Ref<Cell> string = ParseCell(text);
    EXPECT_EQ(string->GetCellType(), CellBase::CellTypeFormula);
    std::u16string letters = u"=";
    letters.append(8000, u'A');
    letters += u"1";
    Node* far = Formula(letters);
    ASSERT_TRUE(far);
    EXPECT_FALSE(cast<CellReference>(far->GetLHS())->GetValid());
}

TEST_F(CellTextTest, LocaleSeparatorsAreReadWhenTheGrammarIsBuilt) {
    RirizoReruzu::SetLocaleSettings(u'.', 0, u',', u'.', u';');
    BNFHelper::Reset();
    Ref<Cell> decimal = ParseCell(u"1,5");
    EXPECT_EQ(decimal->GetCellType(), CellBase::CellTypeNumber);
    EXPECT_DOUBLE_EQ(decimal->GetNumber_(), 1.5);
    EXPECT_EQ(tsr::testing::Text(decimal->GetValueText_()), u"1,5");
    EXPECT_DOUBLE_EQ(Number(u"=SUM(1;2,5)"), 3.5);
    EXPECT_EQ(EditString(u"=FOO(1;2)"), u"=FOO(1;2)");
    // The comma now belongs to numbers: one argument.
    EXPECT_DOUBLE_EQ(Number(u"=SUM(1,2)"), 1.2);
    // "." as the date separator: a date, not a number.
    EXPECT_EQ(ParseCell(u"4.4.2012")->GetCellType(), CellBase::CellTypeDateTime);
}

TEST_F(CellTextTest, OperatorPrecedenceAfterRegrouping) {
    struct Case {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"=1+2*3", 7},     {u"=2*3+1", 7},
        {u"=-2^2", 4},      {u"=2^3^2", 64},
        {u"=10-2-3-4", 1},  {u"=SUM(10-2-3)", 5},
        {u"=(1+2)*3", 9},   {u"=2*(3+4)", 14},
        {u"=12/3/2", 2},    {u"=SUM(2*3+1,1)", 8},
        {u"=-(1+2)*2", -6}, {u"=1-2-3-4+5", -3},
        {u"=2^-1", 0.5},    {u"=IF(1+1=2,3*4-2,0)", 10},
    };
    for (const Case& c : cases) {
        int32_t error = -1;
        EXPECT_DOUBLE_EQ(Number(c.text, &error), c.value) << tsr::testing::U8(c.text);
        EXPECT_EQ(error, WorksheetError::ErrorNone) << tsr::testing::U8(c.text);
    }
    Ref<CellBase> joined = Parse(u"=\"a\"&1+2");
    WorksheetError error;
    EXPECT_EQ(tsr::testing::Text(WorkbookHelper::GetCellValue(joined, 0, 0, nullptr, &error)), u"a3");
    for (const char16_t* text : {u"=1+2=3", u"=2+3>4"}) {
        WorksheetError logical;
        EXPECT_TRUE(WorkbookHelper::GetCellLogicalValue(Parse(text), 0, 0, &logical)) << tsr::testing::U8(text);
    }
    // The product is the inner node whichever side it is typed on.
    for (const char16_t* text : {u"=1+2*3", u"=2*3+1"}) {
        Node* top = Formula(text);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->GetType(), Node::NodeAdd) << tsr::testing::U8(text);
    }
}

// A range after an operator is an operand like any other, wherever the operator stands in the
// formula: the tree keeps the operators' precedence and the formula prints back as typed.
TEST_F(CellTextTest, RangesAfterAnOperatorAreOperands) {
    struct Case {
        const char16_t* text;
        int32_t top;
    } cases[] = {
        {u"=2*B1:B2", Node::NodeMultiply},       {u"=A1*B1:B2", Node::NodeMultiply},
        {u"=SUM(A1)*B1:B2", Node::NodeMultiply}, {u"=1+2*B1:B2", Node::NodeAdd},
        {u"=2*B1:B2+1", Node::NodeAdd},          {u"=B1:B2*2+A1:A2", Node::NodeAdd},
        {u"=2*Data!B1:B2", Node::NodeMultiply},  {u"=A1>B1:B2", Node::NodeGreater},
        {u"=-B1:B2", Node::NodeNegate},          {u"=1-B1 : B2", Node::NodeSubtract},
        {u"=SUM(2*B1:B2)", Node::NodeFunction},  {u"=A1:A2*B1:B2", Node::NodeMultiply},
    };
    for (const Case& c : cases) {
        Node* node = Formula(c.text);
        ASSERT_TRUE(node) << tsr::testing::U8(c.text);
        EXPECT_EQ(node->GetType(), c.top) << tsr::testing::U8(c.text);
    }
    EXPECT_EQ(EditString(u"=1+2*B1:B2"), u"=1+2*B1:B2");
    // The range is the product's right operand, not a cell with ":B2" left over.
    Node* product = Formula(u"=1+2*B1:B2");
    ASSERT_TRUE(product);
    auto* right = cast<Cell>(product->GetRHS());
    ASSERT_TRUE(right);
    ASSERT_TRUE(right->GetCalculatedCell());
    EXPECT_EQ(right->GetCalculatedCell()->GetType(), Node::NodeMultiply);
    // A cell followed by a colon and no second corner is still no formula.
    EXPECT_EQ(ParseCell(u"=2*B1:")->GetCellType(), CellBase::CellTypeText);
}

TEST_F(CellTextTest, ArrayConstantsInArguments) {
    Node* sum = Formula(u"=SUM({1,2;3})");
    ASSERT_TRUE(sum);
    auto* array = cast<CellArray>(sum->GetArgument(0));
    ASSERT_TRUE(array);
    ASSERT_EQ(array->GetRowCount(), 2u);
    EXPECT_EQ(cast<MutableArray>(array->GetRows_()->objectAtIndex(0))->count(), 2u);
    EXPECT_EQ(cast<MutableArray>(array->GetRows_()->objectAtIndex(1))->count(), 1u);

    Node* emptyFirst = Formula(u"=SUM({;1})");
    ASSERT_TRUE(emptyFirst);
    auto* rows = cast<CellArray>(emptyFirst->GetArgument(0));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->GetRowCount(), 2u);
    EXPECT_EQ(cast<MutableArray>(rows->GetRows_()->objectAtIndex(0))->count(), 0u);
    Node* empty = Formula(u"=SUM({})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(cast<CellArray>(empty->GetArgument(0))->GetRowCount(), 1u);
    EXPECT_EQ(EditString(u"=SUM({1,2;3})"), u"=SUM({1,2;3})");
    // Error values are no array values; arrays stand only inside calls.
    EXPECT_EQ(ParseCell(u"=SUM({#N/A})")->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(ParseCell(u"={1,2}")->GetCellType(), CellBase::CellTypeText);

    // With ";" as the list separator the value separator is tried first: one row.
    RirizoReruzu::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    BNFHelper::Reset();
    Node* semicolons = Formula(u"=SUM({1;2})");
    ASSERT_TRUE(semicolons);
    auto* one = cast<CellArray>(semicolons->GetArgument(0));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetRowCount(), 1u);
}

}  // namespace
}  // namespace tsr
