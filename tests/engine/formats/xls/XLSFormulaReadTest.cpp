/*
 * These tests build spreadsheet formula records byte by byte, feed them to the reader and compare
 * the text or value the cell then shows with what is expected. Small builder functions turn tokens
 * into bytes, and the fixture supplies a three-sheet workbook with the sheet and name tables that
 * tokens can point to. Most tests are tables of cases sent through one path: the cached result is
 * stored first, then the formula is read over it, so a refused formula leaves the cached value
 * visible. The later tests call the reader's separate entry points for shared formulas, array
 * formulas, single tokens and text results. Rows and columns count from zero in the records, so
 * row 1, column 1 is B2.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/String.h"
#include "tests/support/LittleEndian.h"

namespace tsr {
namespace {

using Bytes = std::vector<uint8_t>;

using testing::operator+;
// Low byte first, as the records store their numbers: 0x3A01 becomes 01 3A.
Bytes W(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
// The low word goes first, which together with W gives four bytes in little-endian order.
Bytes D(uint32_t v) { return W(uint16_t(v)) + W(uint16_t(v >> 16)); }
// Works on the bits of the double and shifts them out from the low end, so the bytes come out the
// same whatever the byte order of the machine running the test.
Bytes F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
    return b;
}

// Column field of a reference: the column with the row- and column-relative bits.
uint16_t Col(uint16_t column, bool rowRelative = true, bool columnRelative = true) {
    // Bit 15 marks the row as relative and bit 14 the column, above the column number itself.
    // Col(2) is 0xC002 and shows as C4 with row 3, while Col(2, false, false) is plain 2 and shows
    // as $C$4.
    return uint16_t(column | (rowRelative ? 0x8000 : 0) | (columnRelative ? 0x4000 : 0));
}
// Five bytes in all: the token, the row and the column field. The row and column are the cell
// meant, even when flagged relative, so the position of the formula does not enter into it.
Bytes PRef(uint16_t row, uint16_t field, uint8_t token = 0x44) { return Bytes{token} + W(row) + W(field); }
// Same layout under another token, but here a part flagged relative is an offset from the cell
// that holds the formula. A part not flagged is still an absolute position.
Bytes RefN(uint16_t row, uint16_t field) { return PRef(row, field, 0x4C); }
// Both rows come before both columns, so the arguments are not two corner pairs. Passing 0x2D as
// the token gives the form whose relative parts are offsets, as in RefN.
Bytes Area(uint16_t r1, uint16_t r2, uint16_t c1, uint16_t c2, uint8_t token = 0x25) {
    return Bytes{token} + W(r1) + W(r2) + W(c1) + W(c2);
}
// xti is a position in the fixture's extern sheet table, not a sheet number; the table entry leads
// to the workbook and the sheets.
Bytes Ref3d(uint16_t xti, uint16_t row, uint16_t field) { return Bytes{0x5A} + W(xti) + W(row) + W(field); }
Bytes Area3d(uint16_t xti, uint16_t r1, uint16_t r2, uint16_t c1, uint16_t c2) {
    return Bytes{0x3B} + W(xti) + W(r1) + W(r2) + W(c1) + W(c2);
}
Bytes Int(uint16_t v) { return Bytes{0x1E} + W(v); }
Bytes Num(double v) { return Bytes{0x1F} + F64(v); }
// The length is one byte, so s can have at most 255 characters. The zero after it is the option
// byte that says each character takes one byte; with 0x01 there, each takes two.
Bytes Str(const std::string& s) { return Bytes{0x17, uint8_t(s.size()), 0x00} + Bytes(s.begin(), s.end()); }
// Carries no operand count, so the reader has to know from the number how many operands to take:
// 27 is ROUND and takes two.
Bytes Func(uint16_t number) { return Bytes{0x41} + W(number); }
// For function 255 the count includes the operand that names the function. IFERROR(A1,0) is
// therefore written with a count of 3: the name, A1 and 0.
Bytes FuncVar(uint8_t count, uint16_t number) { return Bytes{0x42, count} + W(number); }
// The index counts from one: Name(2) is the second entry of m_pNames, MyRange.
Bytes Name(uint32_t index) { return Bytes{0x43} + D(index); }
// The index counts from one here too, but into the external names, and xti has to lead to the
// add-in entry for the name to be accepted as a function.
Bytes NameX(uint16_t xti, uint32_t index) { return Bytes{0x59} + W(xti) + D(index); }
Bytes Op(uint8_t token) { return {token}; }

// The mark of a formula that was not decoded. CellText reports a number cell with exactly this
// value as "cached", so a test that goes through it should not expect 42.5 as a real result.
constexpr double kCached = 42.5;

// A FORMULA record for B2 (row 1, column 1) with a cached number.
Bytes FormulaRecord(const Bytes& tokens, const Bytes& extra = {}, uint16_t options = 0, uint16_t row = 1,
                    uint16_t column = 1) {
    // Offsets that other tests rely on: row at 0, column at 2, cached result at 6 to 13, options
    // at 14, token length at 20, tokens from 22. The length counts the tokens alone; the extra
    // bytes follow outside it, which is where array constants keep their values.
    return W(row) + W(column) + W(15) + F64(kCached) + W(options) + D(0) + W(uint16_t(tokens.size())) + tokens + extra;
}

// The same with the 8 bytes of another cached result.
Bytes FormulaRecordCaching(const Bytes& tokens, const Bytes& cached) {
    // The cached result must be exactly eight bytes, since it is copied over offsets 6 to 13 and a
    // longer one would run into the options.
    Bytes record = FormulaRecord(tokens);
    std::copy(cached.begin(), cached.end(), record.begin() + 6);
    return record;
}

// A new fixture is set up for each test, so shared formulas, array ranges and version changes made
// in one test do not reach the next. Within a test the cases share one sheet and mostly write to
// the same cell.
class XLSFormulaRead : public ::testing::Test {
protected:
    // Builds by hand the tables that a reader would have filled from the workbook's global records
    // before it meets a formula. The positions of the entries matter, because the tokens in the
    // cases refer to them by number.
    void SetUp() override {
        book = make<Workbook>();
        for (const char16_t* name : {u"Sheet1", u"Sheet2", u"Sheet3"})
            sheets.push_back(book->CreateWorksheet(String::literal(name), 4, 4));
        context = make<XLSInfo>(book.get(), nullptr);
        context->m_currentSheet.m_pCurrentWorksheet = sheets[0].get();
        // Supporting workbooks: this one, the add-in functions, another file.
        const Bytes self = W(3) + W(0x0401);
        // The value 0x3A01 in the second word is what marks the add-in entry; external names are
        // function names only through it.
        const Bytes addIn = W(1) + W(0x3A01);
        // One sheet, then a five-character name with its option byte. References through this
        // entry point outside the workbook, so they cannot be turned into cells of the model.
        const Bytes other = W(1) + W(5) + Bytes{0, 'o', 't', 'h', 'e', 'r'};
        for (const Bytes& body : {self, addIn, other})
            context->m_names.m_pSupportingWorkbooks.push_back(
                make<SupportingWorkbook>(body.data(), uint32_t(body.size())));
        // XTI 0: Sheet1; 1: Sheet2; 2: Sheet1 to Sheet3; 3: the add-in; 4: the other file; 5: sheet 7.
        const Bytes externSheet = W(6) + W(0) + W(0) + W(0) + W(0) + W(1) + W(1) + W(0) + W(0) + W(2) + W(1) +
                                  W(0xFFFE) + W(0xFFFE) + W(2) + W(0) + W(0) + W(0) + W(7) + W(7);
        // After the count, each entry is three words: supporting workbook, first sheet, last
        // sheet. Entry 2 is 0, 0, 2, a span of three sheets in this workbook. Entry 5 is 0, 7, 7,
        // valid as an entry although the book has only sheets 0 to 2, so it gives #REF! instead of
        // a refusal.
        context->m_names.m_pExternSheet = externSheet;
        context->m_names.m_bHasExternSheet = true;
        context->m_names.m_pNames = {String::literal(u"_xlfn.IFERROR"), String::literal(u"MyRange"),
                                     String::literal(u"MyConst"),       String::literal(u"MyCell"),
                                     String::literal(u"MyFunc"),        String::literal(u"Relative")};
        // Kept in step with m_pNames, entry for entry; an empty formula belongs to a name that
        // stands for no range. MyRange and MyCell have no relative bits and so mean the same cells
        // from anywhere, while Relative uses Col(2) and would depend on the cell using it.
        context->m_names.m_pNameFormulas = {{}, Area3d(1, 0, 2, 0, 1), Int(5), Ref3d(0, 1, 2), {}, Ref3d(0, 1, Col(2))};
        context->m_names.m_pExternalNames = {String::literal(u"EDATE"), String::literal(u"NOSUCHFUNCTION")};
    }

    // The text of B2 after its FORMULA record was read as the worksheet reader does (cached result
    // first, then the formula over it); "cached" when it kept its cached number.
    std::u16string Decode(const Bytes& record) {
        // The cases of a table reuse B2, so the cached number must be put there first. Otherwise a
        // refused formula would leave the text of the case before it. This also means the record
        // has to be for row 1, column 1.
        XLSReaderWriter::SetFormulaCachedResult(context.get(), sheets[0].get(), record.data(), uint32_t(record.size()));
        // A formula calling a function nothing computes is held too (it shows the cached result).
        const bool decoded = XLSReaderWriter::IsDecoded(
            XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), record.data(), uint32_t(record.size())));
        std::u16string text = CellText(1, 1);
        // Ties the returned result to what the cell shows: a formula reported as decoded must not
        // leave the cached number, and a refused one must.
        EXPECT_EQ(decoded, text != u"cached") << std::string(text.begin(), text.end());
        return text;
    }
    // Takes the column before the row, as GetCell does, whereas the records store the row first.
    std::u16string CellText(uint32_t column, uint32_t row) {
        Ref<Cell> cell = sheets[0]->GetCell(column, row);
        if (!cell) return u"(none)";
        // Tested before the edit text is asked for, so that a kept number gives one fixed word
        // instead of "42.5". A cached result of another type is not caught here and shows its own
        // text.
        if (cell->GetCellType() == CellBase::CellTypeNumber && cell->GetNumber_() == kCached) return u"cached";
        Ref<String> text = cell->GetEditString(true);
        return text ? text->u16() : u"(null)";
    }

    // These references keep alive the objects whose plain pointers are passed to the reader in
    // each test.
    Ref<Workbook> book;
    std::vector<Ref<Worksheet>> sheets;
    Ref<XLSInfo> context;
};

// One row of a table: the bytes of the tokens, the extra bytes that follow them in the record, and
// the text B2 should show afterwards.
struct Case {
    const char* what;
    Bytes tokens;
    Bytes extra;
    const char16_t* text;
};

// The way of decoding is passed in as a function because Decode is protected in the fixture and
// out of reach from here. A failing case is reported under its name and the remaining ones still
// run.
void RunCases(XLSFormulaRead* test, const std::vector<Case>& cases,
              const std::function<std::u16string(const Bytes&)>& decode) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(FormulaRecord(c.tokens, c.extra)), std::u16string(c.text));
    }
    (void)test;
}

// Tokens come in postfix order: operands are pushed, and an operator takes them off again. For
// (A1+B1)*2 the order is A1, B1, plus, brackets, 2, times. The bracket token 0x15 changes no
// value, but it is what puts the brackets into the text.
TEST_F(XLSFormulaRead, OperatorsConstantsAndReferences) {
    // Some edges in this table: an integer token is unsigned, so 0xFFFF is 65535 and not -1; an
    // area becomes whole columns only if it runs from row 0 to row 0xFFFF, so starting at row 1
    // gives A2:A65536; and an omitted argument still counts as an operand, which is why IF(A1,,2)
    // has a count of 3.
    std::vector<Case> cases = {
        {"relative refs", PRef(0, Col(0)) + PRef(3, Col(2)) + Op(0x03), {}, u"=A1+C4"},
        {"absolute and mixed",
         PRef(0, Col(0, false, false)) + PRef(1, Col(1, false, true)) + Op(0x04),
         {},
         u"=$A$1-B$2"},
        {"column absolute", PRef(4, Col(3, true, false)), {}, u"=$D5"},
        {"multiply", Int(1) + Int(2) + Op(0x05), {}, u"=1*2"},
        {"divide", Int(1) + Int(2) + Op(0x06), {}, u"=1/2"},
        {"power", Int(1) + Int(2) + Op(0x07), {}, u"=1^2"},
        {"concat", Str("a") + Str("b") + Op(0x08), {}, u"=\"a\"&\"b\""},
        {"lt", Int(1) + Int(2) + Op(0x09), {}, u"=1<2"},
        {"le", Int(1) + Int(2) + Op(0x0A), {}, u"=1<=2"},
        {"eq", Int(1) + Int(2) + Op(0x0B), {}, u"=1=2"},
        {"ge", Int(1) + Int(2) + Op(0x0C), {}, u"=1>=2"},
        {"gt", Int(1) + Int(2) + Op(0x0D), {}, u"=1>2"},
        {"ne", Int(1) + Int(2) + Op(0x0E), {}, u"=1<>2"},
        {"unary minus", PRef(0, Col(0)) + Op(0x13), {}, u"=-A1"},
        {"unary plus", PRef(0, Col(0)) + Op(0x12), {}, u"=+A1"},
        {"paren", PRef(0, Col(0)) + PRef(0, Col(1)) + Op(0x03) + Op(0x15) + Int(2) + Op(0x05), {}, u"=(A1+B1)*2"},
        {"percent of a number", Int(50) + Op(0x14), {}, u"=50%"},
        {"percent of a reference", PRef(0, Col(0)) + Op(0x14), {}, u"=A1%"},
        {"percent of an expression",
         PRef(0, Col(0)) + PRef(0, Col(1)) + Op(0x03) + Op(0x15) + Op(0x14),
         {},
         u"=(A1+B1)%"},
        {"int max", Int(0xFFFF), {}, u"=65535"},
        {"number", Num(1.5), {}, u"=1.5"},
        {"text", Str("abc"), {}, u"=\"abc\""},
        {"wide text", Bytes{0x17, 2, 0x01, 0xE9, 0x00, 0x3B, 0x04}, {}, u"=\"\u00e9\u043b\""},
        {"true", Bytes{0x1D, 1}, {}, u"=TRUE"},
        {"false", Bytes{0x1D, 0}, {}, u"=FALSE"},
        {"error ref", Bytes{0x1C, 0x17}, {}, u"=#REF!"},
        {"error na", Bytes{0x1C, 0x2A}, {}, u"=#N/A"},
        {"error 0 is null", Bytes{0x1C, 0x00}, {}, u"=#NULL!"},
        {"area", Area(0, 3, Col(0), Col(2)), {}, u"=A1:C4"},
        {"absolute area", Area(0, 3, Col(0, false, false), Col(2, false, false)), {}, u"=$A$1:$C$4"},
        // The format's every row and every column are the model's whole columns and rows.
        {"whole column", Area(0, 0xFFFF, Col(0), Col(0)), {}, u"=A:A"},
        {"whole columns, fixed", Area(0, 0xFFFF, Col(1, false, false), Col(2, false, true)), {}, u"=$B:C"},
        {"whole row", Area(2, 2, Col(0, true, false), Col(0xFF, true, false)), {}, u"=3:3"},
        {"not quite whole", Area(1, 0xFFFF, Col(0), Col(0)), {}, u"=A2:A65536"},
        {"range operator", PRef(0, Col(0)) + PRef(2, Col(2)) + Op(0x11), {}, u"=A1:C3"},
        {"ref error", Bytes{0x2A, 0, 0, 0, 0}, {}, u"=#REF!"},
        {"missing argument", PRef(0, Col(0)) + Op(0x16) + Int(2) + FuncVar(3, 1), {}, u"=IF(A1,,2)"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });
}

// Covers the ways a formula can say which function it calls: a number with a fixed operand count,
// a number with a stated count, an attribute that means SUM of one operand, and function 255 with
// the name as its first operand.
TEST_F(XLSFormulaRead, FunctionsOfEachKind) {
    // Several tokens must be stepped over without leaving a trace in the text. The jump table of
    // CHOOSE states 2 choices and then holds three offsets, one more than the choices; the decoder
    // has to skip all of them, and the four-byte jumps after each choice, to land on the next real
    // token. The prefix _xlfn. is dropped from a function name.
    std::vector<Case> cases = {
        {"sum by attribute", Area(0, 3, Col(0), Col(2)) + Bytes{0x19, 0x10, 0, 0}, {}, u"=SUM(A1:C4)"},
        {"sum by number", Area(0, 3, Col(0), Col(2)) + FuncVar(1, 4), {}, u"=SUM(A1:C4)"},
        {"fixed round", PRef(0, Col(0)) + Int(2) + Func(27), {}, u"=ROUND(A1,2)"},
        {"fixed pi", Func(19), {}, u"=PI()"},
        {"fixed mid", Str("abc") + Int(1) + Int(2) + Func(31), {}, u"=MID(\"abc\",1,2)"},
        {"old number of mid", Str("abc") + Int(1) + Int(2) + Func(210), {}, u"=MID(\"abc\",1,2)"},
        {"variable count", PRef(0, Col(0)) + PRef(0, Col(1)) + PRef(0, Col(2)) + FuncVar(3, 6), {}, u"=MIN(A1,B1,C1)"},
        {"nested", PRef(0, Col(0)) + Func(24) + Int(1) + FuncVar(2, 7), {}, u"=MAX(ABS(A1),1)"},
        {"lookup", Int(1) + Area(0, 3, Col(0), Col(2)) + Int(2) + FuncVar(3, 102), {}, u"=VLOOKUP(1,A1:C4,2)"},
        {"text", PRef(0, Col(0)) + Func(112), {}, u"=LOWER(A1)"},
        {"date", Func(221), {}, u"=TODAY()"},
        {"database",
         Area(0, 3, Col(0), Col(2)) + Int(1) + Area(5, 6, Col(0), Col(0)) + Func(41),
         {},
         u"=DSUM(A1:C4,1,A6:A7)"},
        {"rank.eq by number",
         PRef(0, Col(0)) + Area(0, 3, Col(0), Col(0)) + FuncVar(2, 217),
         {},
         u"=RANK.EQ(A1,A1:A4)"},
        {"future function by name", Name(1) + PRef(0, Col(0)) + Int(0) + FuncVar(3, 255), {}, u"=IFERROR(A1,0)"},
        {"add-in function by external name",
         NameX(3, 1) + PRef(0, Col(0)) + Int(1) + FuncVar(3, 255),
         {},
         u"=EDATE(A1,1)"},
        {"choose with its jump table",
         PRef(0, Col(0)) + Bytes{0x19, 0x04} + W(2) + W(8) + W(12) + W(16) + Int(1) + Bytes{0x19, 0x08, 3, 0} + Int(2) +
             Bytes{0x19, 0x08, 3, 0} + FuncVar(3, 100),
         {},
         u"=CHOOSE(A1,1,2)"},
        {"volatile attribute", Bytes{0x19, 0x01, 0, 0} + Func(63), {}, u"=RAND()"},
        {"sub-expression wrapper", Bytes{0x29} + W(7) + PRef(0, Col(0)) + PRef(0, Col(1)) + Op(0x11), {}, u"=A1:B1"},
        {"sub-expression that was an error",
         Bytes{0x47, 0x17, 0, 0, 0} + W(5) + PRef(0, Col(0)) + FuncVar(1, 4),
         {},
         u"=SUM(A1)"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });
}

// Sheet references pass through the extern sheet table, and defined names are replaced by the
// range they stand for, so MyRange appears as Sheet2!$A$1:$B$3.
TEST_F(XLSFormulaRead, OtherSheetsAndNames) {
    // Two bad sheet references end differently. Entry 5 exists but leads to a missing sheet, so
    // the formula decodes with #REF!; entry 9 is past the six in the table, so nothing can be
    // decoded. A reference to the formula's own sheet loses its sheet name: entry 0 with row 2,
    // column 3 is just D3. Function 255 needs a name token as its first operand, and plain text
    // with the same letters is refused.
    std::vector<Case> cases = {
        {"3-D reference", Ref3d(1, 0, Col(0)), {}, u"=Sheet2!A1"},
        {"3-D area", Area3d(1, 0, 1, Col(0, false, false), Col(1, false, false)), {}, u"=Sheet2!$A$1:$B$2"},
        {"3-D reference into own sheet", Ref3d(0, 2, Col(3)), {}, u"=D3"},
        {"sheet index out of range", Ref3d(5, 0, Col(0)), {}, u"=#REF!"},
        {"3-D error reference", Bytes{0x3C} + W(1) + D(0), {}, u"=Sheet2!#REF!"},
        {"name of a range", Name(2) + FuncVar(1, 4), {}, u"=SUM(Sheet2!$A$1:$B$3)"},
        {"name of a cell", Name(4) + Int(1) + Op(0x03), {}, u"=$C$2+1"},
        // Nothing below has a model form: the cell keeps its cached value.
        {"span of sheets", Ref3d(2, 0, Col(0)), {}, u"cached"},
        {"other workbook", Ref3d(4, 0, Col(0)), {}, u"cached"},
        {"xti past the table", Ref3d(9, 0, Col(0)), {}, u"cached"},
        {"name of a constant", Name(3) + Int(1) + Op(0x03), {}, u"cached"},
        {"name used as a value", Name(1), {}, u"cached"},
        {"name index past the list", Name(9), {}, u"cached"},
        {"relative name", Name(6), {}, u"cached"},
        {"unknown name called", Name(5) + Int(1) + FuncVar(2, 255), {}, u"cached"},
        {"unknown add-in called", NameX(3, 2) + Int(1) + FuncVar(2, 255), {}, u"cached"},
        {"external name not of the add-in", NameX(1, 1) + Int(1) + FuncVar(2, 255), {}, u"cached"},
        {"text is no function name", Str("_xlfn.IFERROR") + Int(1) + Int(2) + FuncVar(3, 255), {}, u"cached"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });
}

// The array token holds only seven filler bytes. The size and the values are read from the extra
// bytes after the tokens, so a missing or short extra part makes the whole formula fall back to
// its cached result.
TEST_F(XLSFormulaRead, ArrayConstants) {
    // The size is stored less one: 0x01 and then a word of 1 mean two columns by two rows. The
    // values follow row by row, each led by a type byte: 0x01 for a number, 0x02 for text with its
    // own length and option byte, 0x04 for a logical value padded to eight bytes.
    const Bytes mixed = Bytes{0x01} + W(1) + Bytes{0x01} + F64(1) + Bytes{0x01} + F64(2) + Bytes{0x02} + W(1) +
                        Bytes{0x00, 'a'} + Bytes{0x04, 1, 0, 0, 0, 0, 0, 0, 0};
    // Two columns and one row, holding an error (type 0x10) and an empty value (type 0x00). The
    // empty one still takes eight bytes after its type, which the reader must pass over, and it
    // shows as nothing after the comma.
    const Bytes errors = Bytes{0x01} + W(0) + Bytes{0x10, 0x17, 0, 0, 0, 0, 0, 0, 0} + Bytes{0x00} + D(0) + D(0);
    // The case cut short declares two by two but holds one number. The formula is refused as a
    // whole, not filled up with empty values.
    std::vector<Case> cases = {
        {"two by two", Bytes{0x60} + Bytes(7, 0), mixed, u"={1,2;\"a\",TRUE}"},
        {"in a call", Bytes{0x60} + Bytes(7, 0) + FuncVar(1, 4),
         Bytes{0x02} + W(0) + Bytes{0x01} + F64(1) + Bytes{0x01} + F64(2) + Bytes{0x01} + F64(3), u"=SUM({1,2,3})"},
        {"error and empty", Bytes{0x60} + Bytes(7, 0), errors, u"={#REF!,}"},
        {"no extra data", Bytes{0x60} + Bytes(7, 0), {}, u"cached"},
        {"extra data cut short", Bytes{0x60} + Bytes(7, 0), Bytes{0x01} + W(1) + Bytes{0x01} + F64(1), u"cached"},
        {"unknown value type", Bytes{0x60} + Bytes(7, 0), Bytes{0x00} + W(0) + Bytes{0x07}, u"cached"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });

    // A column byte of 0xFF is 256 columns.
    Bytes wide = Bytes{0xFF} + W(0);
    // Fills the single row with 0 to 255, so that a lost or doubled value would change the sum.
    for (int i = 0; i < 256; ++i) wide = wide + Bytes{0x01} + F64(i);
    Bytes record = FormulaRecord(Bytes{0x60} + Bytes(7, 0) + FuncVar(1, 4), wide);
    EXPECT_EQ(Decode(record).substr(0, 12), u"=SUM({0,1,2,");
    // The text check covers only the first twelve characters, so the sum is what shows that all
    // the columns arrived: 0 + 1 + ... + 255 = 32640.
    EXPECT_EQ(sheets[0]->GetCell(1, 1)->GetNumberValue(nullptr, 1, 1, false, nullptr), 255.0 * 256 / 2);
}

// Whatever goes wrong while decoding, the cell must keep the cached number and never show half a
// formula.
TEST_F(XLSFormulaRead, MalformedOrUnsupportedTokensKeepTheCachedResult) {
    // The cases fall into three groups: functions and operators that are understood but have no
    // counterpart in the model; tokens that claim more bytes than the record has; and operand
    // counts that do not work out. An expression must leave exactly one result, so an empty one
    // and one that leaves both 1 and 2 are refused alike. Function number 4 with its high bit set
    // is a macro command and must not be taken for SUM.
    std::vector<Case> cases = {
        {"unknown fixed function", PRef(0, Col(0)) + Func(53), {}, u"cached"},
        {"unknown variable function", PRef(0, Col(0)) + PRef(0, Col(1)) + FuncVar(2, 53), {}, u"cached"},
        {"dproduct has no engine function",
         Area(0, 3, Col(0), Col(2)) + Int(1) + Area(5, 6, Col(0), Col(0)) + Func(189),
         {},
         u"cached"},
        {"macro command", FuncVar(0, 0x8000 | 4), {}, u"cached"},
        {"intersection", PRef(0, Col(0)) + PRef(0, Col(1)) + Op(0x0F), {}, u"cached"},
        {"union", PRef(0, Col(0)) + PRef(0, Col(1)) + Op(0x10), {}, u"cached"},
        {"data table", Bytes{0x02} + W(0) + W(0), {}, u"cached"},
        {"extended token", Bytes{0x18, 0x01}, {}, u"cached"},
        {"uncomputed memory", Bytes{0x27} + Bytes(6, 0), {}, u"cached"},  // wraps nothing
        {"truncated reference", Bytes{0x44, 0x00, 0x00}, {}, u"cached"},
        {"truncated number", Bytes{0x1F, 0, 0, 0}, {}, u"cached"},
        {"text past the end", Bytes{0x17, 9, 0x00, 'a'}, {}, u"cached"},
        {"jump table past the end", PRef(0, Col(0)) + Bytes{0x19, 0x04} + W(200) + W(1), {}, u"cached"},
        {"operator on an empty stack", Op(0x03), {}, u"cached"},
        {"function with too few operands", Int(1) + Func(27), {}, u"cached"},
        {"two results", Int(1) + Int(2), {}, u"cached"},
        {"empty token array", {}, {}, u"cached"},
        {"range of a number", Int(1) + PRef(0, Col(0)) + Op(0x11), {}, u"cached"},
        {"shared formula pointer with no shared formula", Bytes{0x01} + W(1) + W(1), {}, u"cached"},
        {"unknown token", Bytes{0xFF}, {}, u"cached"},
        {"lone missing argument", Op(0x16), {}, u"cached"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });

    // A token length beyond the record.
    Bytes record = FormulaRecord(Int(1));
    // Offset 20 is the low byte of the token length: it now claims 64 bytes where only the three
    // of Int(1) follow.
    record[20] = 0x40;
    EXPECT_EQ(Decode(record), u"cached");
    // Records too short for the token length field keep what they cache, or nothing.
    Bytes shortRecord(record.begin(), record.begin() + 16);
    // Sixteen bytes still include the whole cached result at 6 to 13 but end before the token
    // length at 20.
    EXPECT_EQ(Decode(shortRecord), u"cached");
}

// The eight bytes of a cached result are a plain number unless the last two are 0xFF. Then the
// first byte tells the kind, 0 for text, 1 for logical and 2 for an error, and the third byte
// holds the logical value or the error code.
TEST_F(XLSFormulaRead, CachedResultsOfEachKind) {
    // A function the reader cannot decode, used so that the cell keeps the cached result and its
    // type can be looked at.
    const Bytes unknown = Func(53);
    auto record = [&](const Bytes& cached) { return FormulaRecordCaching(unknown, cached); };
    struct CachedCase {
        Bytes cached;
        int32_t type;
        double number;
    };
    // An error cell holds the model's own number and not the code from the file: code 0x07 becomes
    // 2.
    for (const CachedCase& c : {CachedCase{Bytes{1, 0, 1, 0, 0, 0, 0xFF, 0xFF}, CellBase::CellTypeLogical, 1},
                                CachedCase{Bytes{2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF}, CellBase::CellTypeError, 2},
                                CachedCase{F64(-3.25), CellBase::CellTypeNumber, -3.25}}) {
        Bytes r = record(c.cached);
        XLSReaderWriter::SetFormulaCachedResult(context.get(), sheets[0].get(), r.data(), uint32_t(r.size()));
        EXPECT_EQ(XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), r.data(), uint32_t(r.size())),
                  XLSReaderWriter::FormulaReadResult::Cached);
        Ref<Cell> cell = sheets[0]->GetCell(1, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellType(), c.type);
        EXPECT_EQ(cell->GetNumber_(), c.number);
    }
    // Text comes in the STRING record that follows.
    Bytes text = record(Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
    XLSReaderWriter::SetFormulaCachedResult(context.get(), sheets[0].get(), text.data(), uint32_t(text.size()));
    // The distinct result tells the caller that the cached value is text and is still to come,
    // since the eight bytes have no room for it.
    EXPECT_EQ(XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), text.data(), uint32_t(text.size())),
              XLSReaderWriter::FormulaReadResult::CachedTextPending);
    const Bytes string = W(3) + Bytes{0x00, 'x', 'y', 'z'};
    // A text record carries only a length and characters, not a cell. The caller has to remember
    // which formula it belongs to and pass the column and row.
    XLSReaderWriter::ParseFormulaString(context.get(), sheets[0].get(), 1, 1, string.data(), uint32_t(string.size()));
    EXPECT_EQ(CellText(1, 1), u"xyz");
    // A decoded formula computes its own value: a STRING record for its cell changes nothing.
    const Bytes other = W(1) + Bytes{0x00, 'q'};
    // Read over the cell that now shows "xyz", to show that a decoded formula replaces the cached
    // text.
    Bytes decoded = FormulaRecord(Int(7));
    EXPECT_EQ(XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), decoded.data(), uint32_t(decoded.size())),
              XLSReaderWriter::FormulaReadResult::Decoded);
    XLSReaderWriter::ParseFormulaString(context.get(), sheets[0].get(), 1, 1, other.data(), uint32_t(other.size()));
    EXPECT_EQ(CellText(1, 1), u"=7");
}

// A formula calling a function nothing computes (ERROR here) is held and shows the result the
// file cached for it, of each kind, instead of "#NAME?".
TEST_F(XLSFormulaRead, UnimplementedFunctionsShowTheCachedResult) {
    // Function 84 has a known name and operand count, so unlike function 53 its formula can be
    // decoded and kept, even though it cannot be computed.
    const Bytes error = Area(0, 3, Col(0), Col(0)) + Func(84);
    struct ShownCase {
        Bytes cached;
        const char16_t* shown;
    };
    // The last entry is the text kind, whose bytes hold no value; its "xyz" can come only from the
    // text record read further down.
    for (const ShownCase& c : {ShownCase{F64(-3.25), u"-3.25"}, ShownCase{Bytes{1, 0, 1, 0, 0, 0, 0xFF, 0xFF}, u"TRUE"},
                               ShownCase{Bytes{2, 0, 0x2A, 0, 0, 0, 0xFF, 0xFF}, u"#N/A"},
                               ShownCase{Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, u"xyz"}}) {
        SCOPED_TRACE(std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
        Bytes r = FormulaRecordCaching(error, c.cached);
        XLSReaderWriter::SetFormulaCachedResult(context.get(), sheets[0].get(), r.data(), uint32_t(r.size()));
        EXPECT_EQ(XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), r.data(), uint32_t(r.size())),
                  XLSReaderWriter::FormulaReadResult::DecodedShowingCached);
        // Sent for each kind on purpose. Only the entry with a text result may take it; the
        // number, the logical value and the error must still show their own results afterwards.
        const Bytes string = W(3) + Bytes{0x00, 'x', 'y', 'z'};
        XLSReaderWriter::ParseFormulaString(context.get(), sheets[0].get(), 1, 1, string.data(),
                                            uint32_t(string.size()));
        // The edit text is the formula while the displayed value is the cached result, so editing
        // the cell does not lose what the file had.
        EXPECT_EQ(CellText(1, 1), u"=ERROR(A1:A4)");
        EXPECT_EQ(std::u16string(sheets[0]->GetCellValue(1, 1)->view()), c.shown);
    }
}

// In a shared formula the relative parts are offsets added to the cell that uses it. Columns wrap
// at 256, which is how negative offsets are written: in column 2, 0xFE gives 256, so column 0 or
// A, and 0xFF gives 257, so column 1 or B.
TEST_F(XLSFormulaRead, SharedFormulasResolveAgainstTheirCell) {
    // =A5+B$1 entered in C5 and shared down to C8: relative offsets 0 rows -2 columns, and row 0
    // absolute, -1 column.
    const Bytes tokens = RefN(0, Col(0xFE)) + RefN(0, Col(0xFF, false, true)) + Op(0x03);
    // Covers rows 4 to 7 of column 2. The last argument is the number of uses still to come: four
    // cells less the first one, which gets its formula directly, leaves 3.
    context->AddSharedExpression(4, 7, 2, 2, tokens.data(), uint32_t(tokens.size()), 0, uint16_t(tokens.size()), 3);
    // Token 0x01 holds no formula, only the row and column of the first cell of the shared range,
    // by which the shared formula is looked up.
    const Bytes pointer = Bytes{0x01} + W(4) + W(2);
    for (uint16_t row : {5, 6, 7}) {
        Bytes record = FormulaRecord(pointer, {}, 0x0008, row, 2);
        EXPECT_EQ(XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), record.data(), uint32_t(record.size())),
                  XLSReaderWriter::FormulaReadResult::Decoded);
        // Row 5 gives the digit '6' and so A6, while B$1 stays the same in each cell. The single
        // digit is enough because the rows here stop at 7.
        EXPECT_EQ(CellText(2, row), u"=A" + std::u16string(1, char16_t(u'1' + row)) + u"+B$1");
    }
    // Three uses counted down: the shared formula is gone.
    EXPECT_EQ(context->FindSharedExpression(7, 2), nullptr);

    // The decoder of a shared formula as the worksheet reader uses it for the master cell.
    uint32_t position = 0;
    // Read for row 5, column 0. The area has row offsets 0 and 1, so rows 6 and 7 as shown, and
    // columns 0xFF and 0x01, which become IV and B. The left column may thus end up to the right
    // of the other one, and they are not swapped.
    const Bytes up = RefN(0xFFFF, Col(0)) + Area(0, 1, Col(0xFF), Col(0x01), 0x2D);
    Ref<MutableArray> stack = XLSReaderWriter::ParseExpression(
        context.get(), sheets[0].get(), up.data(), uint32_t(up.size()), position, uint16_t(up.size()), 5, 0, nullptr);
    ASSERT_TRUE(stack);
    EXPECT_EQ(position, up.size());
    // Two references with no operator between them stay as two entries. ParseExpression returns
    // them as they are and leaves it to its caller to want a single result.
    ASSERT_EQ(stack->count(), 2u);
    // Row 0xFFFF relative to row 5 is row 4; columns wrap within the 256 columns.
    EXPECT_EQ(static_cast<CellBase*>(stack->objectAtIndex(0))->GetEditString(false)->u16(), u"A5");
    EXPECT_EQ(static_cast<CellBase*>(stack->objectAtIndex(1))->GetEditString(false)->u16(), u"IV6:B7");
    // The cell takes the first of the two entries. The stack was decoded for row 5, column 0, so
    // it has to be stored in that same cell.
    XLSReaderWriter::SetupCellValueFromExpressionStack(context.get(), sheets[0].get(), stack.get(), 5, 0, true);
    EXPECT_EQ(CellText(0, 5), u"=A5");

    // Array constants need the extra data, which a shared formula does not carry.
    position = 0;
    const Bytes array = Bytes{0x60} + Bytes(7, 0);
    // The decoder must return nothing here instead of an array with made-up values.
    EXPECT_FALSE(XLSReaderWriter::ParseExpression(context.get(), sheets[0].get(), array.data(), uint32_t(array.size()),
                                                  position, uint16_t(array.size()), 0, 0, nullptr));
}

// The worksheet reader keeps a cell's share of a shared formula undecoded when decoding it later
// gives the same tree; tokens that go through the reader's tables (other sheets, names) are
// decoded at once. Either way a cell shows what the formula decoded at the read would show.
TEST_F(XLSFormulaRead, SharedFormulaCellsWaitUndecodedOnlyWhereLaterDecodingAgrees) {
    // waits says whether the cell is expected to hold the formula undecoded after its record was
    // read.
    struct SharedCase {
        const char* what;
        Bytes tokens;
        bool waits;
    };
    // The first five use only offsets, constants and function numbers, which mean the same at any
    // later time. The last two need the extern sheet table or the list of names, which belong to
    // the reading context.
    const SharedCase cases[] = {
        {"relative and mixed references", RefN(0, Col(0xFE)) + RefN(0, Col(0xFF, false, true)) + Op(0x03), true},
        {"text constant", RefN(0, Col(0xFE)) + Str("x") + Op(0x08), true},
        {"bracketed", RefN(0, Col(0xFE)) + Int(2) + Op(0x03) + Op(0x15), true},
        {"function", RefN(0, Col(0xFE)) + Int(2) + FuncVar(2, 4), true},
        {"lone reference", RefN(0, Col(0xFE)), true},
        {"3-D reference", Ref3d(1, 0, Col(0)) + RefN(0, Col(0xFE)) + Op(0x03), false},
        {"defined name", Name(4) + RefN(0, Col(0xFE)) + Op(0x03), false},
    };
    const Bytes pointer = Bytes{0x01} + W(4) + W(2);
    for (const SharedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // What the formula decodes to for each cell, as the reader would hold it decoded.
        std::vector<std::u16string> expected;
        // First pass: each cell is decoded at once to get the texts to compare with. The count of
        // 100 is far above the four uses, so the entry is still there to be deleted by hand below.
        context->AddSharedExpression(4, 7, 2, 2, c.tokens.data(), uint32_t(c.tokens.size()), 0,
                                     uint16_t(c.tokens.size()), 100);
        for (uint16_t row = 4; row <= 7; ++row) {
            Ref<MutableArray> stack =
                XLSReaderWriter::ExpressionStackFromSharedExpression(context.get(), sheets[0].get(), row, 2);
            ASSERT_TRUE(stack);
            XLSReaderWriter::SetupCellValueFromExpressionStack(context.get(), sheets[0].get(), stack.get(), row, 2,
                                                               false);
            Ref<Cell> eager = sheets[0]->GetCell(2, row);
            ASSERT_TRUE(eager);
            expected.push_back(eager->GetEditString(true)->u16());
        }
        // Removed before the same range is added again, so that the second pass finds the new
        // entry with its own count.
        context->DeleteSharedExpression(context->FindSharedExpression(4, 2));

        // The count is 4 and not 3, because here the first cell also gets its formula through a
        // pointer record.
        context->AddSharedExpression(4, 7, 2, 2, c.tokens.data(), uint32_t(c.tokens.size()), 0,
                                     uint16_t(c.tokens.size()), 4);
        for (uint16_t row = 4; row <= 7; ++row) {
            const Bytes record = FormulaRecord(pointer, {}, 0x0008, row, 2);
            // Clears the formula left by the first pass, so that what is checked below can come
            // only from the record.
            sheets[0]->SetCell(2, row, nullptr);
            EXPECT_TRUE(XLSReaderWriter::HandleWorksheetRecord(context.get(), book.get(), sheets[0].get(), 0x0006,
                                                               record.data(), uint32_t(record.size())));
        }
        EXPECT_EQ(context->FindSharedExpression(4, 2), nullptr) << "every use is counted";
        for (uint16_t row = 4; row <= 7; ++row) {
            Ref<Cell> cell = sheets[0]->GetCell(2, row);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeFormula);
            EXPECT_EQ(cell->HasPendingFormula_(), c.waits) << row;
            // Asking for the text or the value decodes for the asker alone.
            EXPECT_EQ(cell->GetEditString(true)->u16(), expected[row - 4]) << row;
            // The result is not needed; the call is made to show that computing the value leaves
            // the formula waiting.
            sheets[0]->GetCellValue(2, row);
            EXPECT_EQ(cell->HasPendingFormula_(), c.waits) << row;
            // Asking for the node itself keeps it.
            ASSERT_NE(cell->GetCalculatedCell(), nullptr);
            // From here on the cell holds the decoded tree. The text is compared once more, since
            // it now comes from that tree and no longer from a passing decode.
            EXPECT_FALSE(cell->HasPendingFormula_());
            EXPECT_EQ(cell->GetEditString(true)->u16(), expected[row - 4]) << row;
        }
    }
    // The plain case's texts, spelled out.
    context->AddSharedExpression(4, 4, 2, 2, cases[0].tokens.data(), uint32_t(cases[0].tokens.size()), 0,
                                 uint16_t(cases[0].tokens.size()), 1);
    const Bytes record = FormulaRecord(pointer, {}, 0x0008, 4, 2);
    sheets[0]->SetCell(2, 4, nullptr);
    XLSReaderWriter::HandleWorksheetRecord(context.get(), book.get(), sheets[0].get(), 0x0006, record.data(),
                                           uint32_t(record.size()));
    EXPECT_EQ(sheets[0]->GetCell(2, 4)->GetEditString(true)->u16(), u"=A5+B$1");
    // A waiting formula needs nothing of the reading context and keeps none of it alive: a closed
    // workbook's tables go with it.
    const WeakRef<XLSInfo> reader(context);
    // Drops the fixture's reference to the context, so the weak reference can stay alive only if
    // something else still holds it. Nothing after this point in the test may use context.
    context = nullptr;
    EXPECT_FALSE(reader.lock());
    // Checked before the text is asked for, to make sure that the text below is really decoded
    // after the context has gone.
    EXPECT_TRUE(sheets[0]->GetCell(2, 4)->HasPendingFormula_());
    EXPECT_EQ(sheets[0]->GetCell(2, 4)->GetEditString(true)->u16(), u"=A5+B$1");
}

// Calls the entry points for one token and for array formulas directly, looking at the positions
// and ranges they hand back as well as at the cells.
TEST_F(XLSFormulaRead, SingleTokenAndArrayRecords) {
    // One token, as the text-object reader decodes it.
    Ref<MutableArray> scratch = MutableArray::create();
    const Bytes ref = PRef(2, Col(1));
    uint32_t position = 0;
    EXPECT_EQ(XLSReaderWriter::ParsePTG(context.get(), sheets[0].get(), ref.data(), uint32_t(ref.size()), position,
                                        0xFFFF, 0xFFFF, nullptr, scratch.get()),
              4);
    // On success the position moves past the whole token: one byte of token, two of row, two of
    // column.
    EXPECT_EQ(position, 5u);
    position = 0;
    EXPECT_EQ(XLSReaderWriter::ParsePTG(context.get(), sheets[0].get(), ref.data(), 3, position, 0, 0, nullptr,
                                        scratch.get()),
              -1);
    // A token cut to three bytes is refused with -1 and the position stays where it was, so the
    // caller does not go on from the middle of a token.
    EXPECT_EQ(position, 0u);

    // An array formula becomes its first cell's formula; one over several cells keeps its range
    // for the sheet reader, which spreads it once the other cells' records are read.
    const Bytes tokens = Area(0, 2, Col(0), Col(0)) + Area(0, 2, Col(1), Col(1)) + Op(0x05) + FuncVar(1, 4);
    // The header is 14 bytes: first and last row as words, first and last column as bytes,
    // options, four unused bytes and the token length. This one covers only row 3, column 2, which
    // is C4.
    const Bytes single = W(3) + W(3) + Bytes{2, 2} + W(0) + D(0) + W(uint16_t(tokens.size())) + tokens;
    EXPECT_TRUE(
        XLSReaderWriter::ParseArrayFormula(context.get(), sheets[0].get(), single.data(), uint32_t(single.size())));
    EXPECT_EQ(CellText(2, 3), u"=SUM(A1:A3*B1:B3)");
    const Bytes spread = W(0) + W(2) + Bytes{3, 3} + W(0) + D(0) + W(uint16_t(tokens.size())) + tokens;
    // The single-cell formula above must not have recorded a range, as there is nothing to spread.
    EXPECT_TRUE(context->m_currentSheet.m_ArrayFormulas.empty());
    EXPECT_TRUE(
        XLSReaderWriter::ParseArrayFormula(context.get(), sheets[0].get(), spread.data(), uint32_t(spread.size())));
    EXPECT_EQ(CellText(3, 0), u"=SUM(A1:A3*B1:B3)");
    ASSERT_EQ(context->m_currentSheet.m_ArrayFormulas.size(), 1u);
    // The range is kept as a first cell and a size. Rows 0 to 2 make 3 rows, and column 3 to 3
    // makes 1 column.
    const XLSInfoCurrentSheet::ArrayFormulaRange range = context->m_currentSheet.m_ArrayFormulas[0];
    EXPECT_EQ(range.row, 0u);
    EXPECT_EQ(range.column, 3u);
    EXPECT_EQ(range.rows, 3u);
    EXPECT_EQ(range.columns, 1u);
    // A range whose last row comes before its first is no range.
    const Bytes backwards = W(2) + W(0) + Bytes{3, 3} + W(0) + D(0) + W(uint16_t(tokens.size())) + tokens;
    EXPECT_FALSE(XLSReaderWriter::ParseArrayFormula(context.get(), sheets[0].get(), backwards.data(),
                                                    uint32_t(backwards.size())));
    // Fifteen bytes hold the header and just one byte of the tokens, less than the stated length.
    EXPECT_FALSE(XLSReaderWriter::ParseArrayFormula(context.get(), sheets[0].get(), single.data(), 15));
}

// Input that no ordinary program would write: the reader has to refuse it or decode it, without
// running out of stack or reading past the record.
TEST_F(XLSFormulaRead, HostileTokenArrays) {
    // Nesting deeper than any program writes is refused rather than built.
    Bytes deep = Int(1);
    // Each minus wraps the tree so far in one more level. With 300 levels the formula is refused
    // and with 200 it is accepted, so the depth limit lies between the two; changing it beyond
    // either value breaks this test.
    for (int i = 0; i < 300; ++i) deep = deep + Op(0x13);
    EXPECT_EQ(Decode(FormulaRecord(deep)), u"cached");
    Bytes fine = Int(1);
    for (int i = 0; i < 200; ++i) fine = fine + Op(0x13);
    EXPECT_EQ(Decode(FormulaRecord(fine)).substr(0, 4), u"=---");

    // Random token arrays and extra data: every record either decodes or keeps its cached value.
    uint32_t seed = 12345;
    // A linear congruential generator on unsigned arithmetic, where overflow simply wraps. The
    // byte is taken from bit 16 upward because the lowest bits of such a generator repeat after
    // short periods.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    // About one byte in three is picked from this list. Purely random bytes would mostly be
    // refused at the first token, and the deeper paths would rarely run.
    const uint8_t common[] = {0x01, 0x03, 0x11, 0x13, 0x14, 0x15, 0x16, 0x17, 0x19, 0x1E, 0x20, 0x41, 0x42,
                              0x43, 0x44, 0x25, 0x26, 0x29, 0x2C, 0x2D, 0x39, 0x3A, 0x3B, 0x3C, 0x60};
    // Each round makes up to 39 token bytes and up to 23 extra bytes. The same record is then read
    // again cut short: at 3 bytes, inside the column; at 21, between the two bytes of the token
    // length; and at half its size. The results of those cut reads are not compared with anything.
    for (int i = 0; i < 3000; ++i) {
        Bytes tokens;
        const int size = next() % 40;
        for (int j = 0; j < size; ++j) tokens.push_back(next() % 3 == 0 ? common[next() % sizeof common] : next());
        Bytes extra;
        // A quarter of these bytes are 0x01, the type of a number in an array constant, so that
        // some arrays get as far as reading values.
        for (int j = next() % 24; j > 0; --j) extra.push_back(next() % 4 == 0 ? 0x01 : next());
        Bytes record = FormulaRecord(tokens, extra);
        XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), record.data(), uint32_t(record.size()));
        Ref<Cell> cell = sheets[0]->GetCell(1, 1);
        ASSERT_TRUE(cell);
        const bool cached = cell->GetCellType() == CellBase::CellTypeNumber && cell->GetNumber_() == kCached;
        EXPECT_TRUE(cached || cell->GetCellType() == CellBase::CellTypeFormula) << i;
        // Records shorter than their tokens say.
        for (uint32_t cut : {3u, 21u, uint32_t(record.size() / 2)})
            XLSReaderWriter::ParseFormula(context.get(), sheets[0].get(), record.data(),
                                          std::min(cut, uint32_t(record.size())));
    }
}

// The record around the tokens is built as before; what changes with the older version is the
// layout inside the reference, text and name tokens.
TEST_F(XLSFormulaRead, OlderLayouts) {
    // The version is set both for the workbook and for the current sheet, since the two are stored
    // separately and the tokens are read under them.
    context->m_wBIFFVersion = 0x0500;
    context->m_currentSheet.m_wCurrentWorksheetBIFFVersion = 0x0500;
    // Here the relative bits sit on top of the row word and the column is a single byte. 0x012C
    // has no bits set and is row 300, shown as $C$301; 0xC003 is row 3 with both parts relative,
    // shown as C4. Text has no option byte, so the characters follow the length directly. A name
    // is not looked up in this layout, although index 2 would be MyRange in the newer one.
    std::vector<Case> cases = {
        {"absolute reference", Bytes{0x44} + W(0x012C) + Bytes{2}, {}, u"=$C$301"},
        {"relative area", Bytes{0x25} + W(0xC000) + W(0xC003) + Bytes{0, 2}, {}, u"=A1:C4"},
        {"8-bit text", Bytes{0x17, 2, 'h', 'i'}, {}, u"=\"hi\""},
        {"name", Bytes{0x43} + D(2) + Bytes(10, 0) + FuncVar(1, 4), {}, u"cached"},
    };
    RunCases(this, cases, [this](const Bytes& r) { return Decode(r); });
}

}  // namespace
}  // namespace tsr
