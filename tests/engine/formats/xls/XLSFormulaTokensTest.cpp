/*
 * Builds token blocks from hex strings and checks how they parse, read as text, write back and
 * change when rows or columns move. A block is a two-byte token length, the tokens, then the extra
 * data that some tokens own. Parsing gives a formula, null for a token number it does not know, or
 * a read error when the bytes run out. A mover describes an insertion or deletion as a start
 * position and a signed shift; under it a token is rewritten in place or gives way to its error
 * form. Small structures and single tokens are also tested on their own, outside a formula.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::BytesWrittenBy;
using tsr::testing::HexBytes;
using tsr::testing::RaisesReadError;
using tsr::testing::WrittenBytes;

// The bytes must begin with the two-byte token length. The result may be null, so callers check it
// before use.
Ref<XLSParsedFormula> parseTokenBytes(const std::vector<uint8_t>& bytes) {
    return XLSFormulaParser::ParseFormula(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The result starts with the token length and ends with the extra data, so it can be compared with
// the bytes that were parsed. A refused write is recorded as a failure, but the bytes written so
// far are still returned.
std::vector<uint8_t> writeParsedFormula(const XLSParsedFormula& formula) {
    MemoryOutputStream stream;
    EXPECT_TRUE(formula.WriteToStream(nullptr, &stream));
    return WrittenBytes(stream);
}

// Tokens starting with 0x18 or 0x19 take a second byte into their number, first byte high: 19 40
// gives 0x1940.
std::vector<uint32_t> tokenNumbersOf(XLSParsedFormula& formula) {
    std::vector<uint32_t> numbers;
    for (const auto& token : formula.GetRgce()) numbers.push_back(token->GetptgRecordNumber());
    return numbers;
}

// The formula's text as a cell shows it: what the tokens leave on the stack, joined; empty when a
// token has no text form.
std::string formulaTextOf(XLSParsedFormula& formula) {
    // Tokens run in file order on one shared stack, since an operator builds its text from the
    // operands already there.
    XLSFormulaTextStack stack;
    for (const auto& token : formula.GetRgce())
        if (!token->GetAsText(stack)) return {};
    std::u16string joined;
    for (const auto& part : stack) joined += part;
    // Each UTF-16 unit is narrowed to one char, which suits the ASCII texts expected here.
    return std::string(joined.begin(), joined.end());
}

// Moves the rows from rowStart to the last one, in every column. A positive shift inserts; a
// negative one deletes the rows just above rowStart, as many as the shift says.
Ref<XLSMoveCellReferences> rowMover(int32_t shift, uint16_t rowStart) {
    Ref<XLSMoveCellReferences> mover = make<XLSMoveCellReferences>();
    mover->SetusRowStart(rowStart);
    mover->SetusColEnd(0xFFFF);
    mover->SetusRowEnd(0xFFFF);
    mover->SetiMoveRows(shift);
    return mover;
}

// Inserting n rows at row r, or deleting n rows from row r, as the worksheet describes them.
Ref<XLSMoveCellReferences> insertRows(uint16_t at, int32_t n) { return rowMover(n, at); }
// The mover starts at the first surviving row: deleteRows(3, 2) gives start 5 and shift -2, which
// deletes rows 3 and 4.
Ref<XLSMoveCellReferences> deleteRows(uint16_t from, int32_t n) {
    return rowMover(-n, static_cast<uint16_t>(from + n));
}
// The column counterpart of rowMover: columns from the given one on move right, in every row.
Ref<XLSMoveCellReferences> insertColumns(uint16_t at, int32_t n) {
    Ref<XLSMoveCellReferences> mover = make<XLSMoveCellReferences>();
    mover->SetusColStart(at);
    mover->SetusColEnd(0xFFFF);
    mover->SetusRowEnd(0xFFFF);
    mover->SetiMoveCols(n);
    return mover;
}

TEST(XLSFormulaStructures, ReferenceWordsSplitTheirFlagsAndWriteThemBack) {
    // Little-endian 0xC005: the low 14 bits are the column, 5; bit 14 marks the column relative
    // and bit 15 the row.
    const std::vector<uint8_t> word = {0x05, 0xC0};
    MemoryInputStream in(word.data(), 2);
    ColRelU rel;
    rel.ReadFromStream(&in);
    EXPECT_EQ(rel.col, 5);
    EXPECT_TRUE(rel.colRelative);
    EXPECT_TRUE(rel.rowRelative);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return rel.WriteToStream(s); }), word);

    // 0x7FFF has bit 14 set, bit 15 clear and all low 14 bits set. Here those bits are a signed
    // offset, so the column is -1 rather than 16383.
    const std::vector<uint8_t> negative = {0xFF, 0x7F};
    MemoryInputStream negIn(negative.data(), 2);
    ColRelNegU neg;
    neg.ReadFromStream(&negIn);
    EXPECT_EQ(neg.col, -1);
    EXPECT_TRUE(neg.colRelative);
    EXPECT_FALSE(neg.rowRelative);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return neg.WriteToStream(s); }), negative);
    // 0x2000 sets only the sign bit of the 14-bit offset, which gives the lowest value, -8192. The
    // same object is read again, so the new value must replace the -1.
    const std::vector<uint8_t> lowest = {0x00, 0x20};
    MemoryInputStream lowIn(lowest.data(), 2);
    neg.ReadFromStream(&lowIn);
    EXPECT_EQ(neg.col, -8192);

    // The layout matches the reference words but the flags mean something else: in 0x4003, bit 14
    // is the quoted flag and bit 15 the relative one.
    const std::vector<uint8_t> elf = {0x03, 0x40};
    MemoryInputStream elfIn(elf.data(), 2);
    ColElfU label;
    label.ReadFromStream(&elfIn);
    EXPECT_EQ(label.col, 3);
    EXPECT_TRUE(label.fQuoted);
    EXPECT_FALSE(label.fRelative);

    // Both rows come before both columns, so the words 1, 4, 2, 3 are rows 1 to 4 and columns 2 to
    // 3.
    const std::vector<uint8_t> area = {0x01, 0x00, 0x04, 0x00, 0x02, 0x00, 0x03, 0x00};
    MemoryInputStream areaIn(area.data(), 8);
    Ref8U ref;
    ref.ReadFromStream(&areaIn);
    EXPECT_EQ(ref.rwFirst, 1);
    EXPECT_EQ(ref.rwLast, 4);
    EXPECT_EQ(ref.colFirst, 2);
    EXPECT_EQ(ref.colLast, 3);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return ref.WriteToStream(s); }), area);
}

TEST(XLSFormulaStructures, ArrayValuesWriteTheirTypeAndKeepSpareBytes) {
    SerNum number;
    number.Setxnum(1.0);
    SerBool yes;
    yes.Setf(true);
    SerErr error;
    error.Seterr(0x2A);
    // Left without a string on purpose: it is written as an empty one, with a zero count and a
    // zero flag byte.
    SerStr text;
    SerStr wide;
    // U+0100 does not fit in one byte, so the flag byte becomes 01 and both characters, the plain
    // "a" too, take two bytes.
    wide.Setstring(String::create(std::u16string(u"a\u0100")).get());
    // The cases point at the values above instead of copying them, so each is written through its
    // own class.
    struct Case {
        const SerRecord* value;
        const char* hex;
    };
    const Case cases[] = {
        {&number, "01 00 00 00 00 00 00 F0 3F"}, {&yes, "04 01 00 00 00 00 00 00 00"},
        {&error, "10 2A 00 00 00 00 00 00 00"},  {&text, "02 00 00 00"},
        {&wide, "02 02 00 01 61 00 00 01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesWrittenBy([&](auto* s) { return c.value->WriteToStreamWithType(s); }), HexBytes(c.hex)) << c.hex;
    // Both characters fit in a byte, so the flag is 00 and each takes one byte.
    text.Setstring(String::create(std::u16string(u"ab")).get());
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return text.WriteToStreamWithType(s); }), HexBytes("02 02 00 00 61 62"));

    // Spare bytes pass through; a boolean byte other than 0 or 1 reads as false and writes 0.
    const std::vector<uint8_t> nilBody = HexBytes("01 02 03 04 05 06 07 08");
    // ReadFromStream starts after the type byte, so only the 8 bytes of the body are supplied.
    MemoryInputStream nilIn(nilBody.data(), 8);
    SerNil nil;
    nil.ReadFromStream(&nilIn);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return nil.WriteToStream(s); }), nilBody);
    const std::vector<uint8_t> boolBody = HexBytes("02 00 00 00 00 00 00 00");
    MemoryInputStream boolIn(boolBody.data(), 8);
    SerBool odd;
    odd.ReadFromStream(&boolIn);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return odd.WriteToStream(s); }), HexBytes("00 00 00 00 00 00 00 00"));
}

// Token bytes and extra data that parse into the listed token numbers and are written back
// unchanged, with the text of those that have one.
TEST(XLSFormulaParser, TokenBytesParseIntoTheirClassesAndWriteBackUnchanged) {
    // The tokens are given without their length, which the loop adds; extra is what follows them
    // in the file. An empty text stands for a formula with a token that has no text form, or with
    // no tokens.
    struct Case {
        const char* tokens;
        const char* extra;
        std::vector<uint32_t> numbers;
        const char* text;
    };
    // In the first reference, 44 02 00 03 C0, row 2 and column 3 with both relative bits set read
    // as D3; with the bits clear, row 0 and column 0 read as $A$1. Parentheses in the text come
    // from token 15, not from operator precedence. Extra data follows the order of the tokens that
    // own it: in the memory case the list of one area belongs to 26 and the empty list, 00 00, to
    // 46.
    const std::vector<Case> cases = {
        {"", "", {}, ""},
        {"44 02 00 03 C0", "", {0x44}, "D3"},
        {"24 00 00 00 00 19 40 00 01 1E 02 00 03", "", {0x24, 0x1940, 0x1E, 0x03}, "$A$1 +2"},
        {"1F 00 00 00 00 00 00 F0 3F 1F 00 00 00 00 00 00 00 40 03 15 1F 00 00 00 00 00 00 08 40 05",
         "",
         {0x1F, 0x1F, 0x03, 0x15, 0x1F, 0x05},
         "(1+2)*3"},
        {"1E 05 00 14 1E 02 00 07 1E 03 00 04", "", {0x1E, 0x14, 0x1E, 0x07, 0x1E, 0x04}, "5%^2-3"},
        {"1F 00 00 00 00 00 00 04 40 1E FF FF 06", "", {0x1F, 0x1E, 0x06}, "2.5/65535"},
        // Tokens without a text form empty the formula's text.
        {"1E 01 00 13", "", {0x1E, 0x13}, ""},
        {"17 02 00 61 62 1D 01 1C 07 16 22 04 04 80 17 00 00", "", {0x17, 0x1D, 0x1C, 0x16, 0x22, 0x17}, ""},
        {"17 02 01 61 00 00 01 41 05 00", "", {0x17, 0x41}, ""},
        // Areas, relative forms and 3-D references, and the error forms.
        {"25 01 00 08 00 00 C0 01 C0 4C FF FF 01 80 6D 00 00 01 00 FF 7F 01 40 5A 02 00 04 00 02 00 3B 00 00 01 00 02 "
         "00 "
         "03 00 04 00 2A 00 00 00 00 4B 00 00 00 00 00 00 00 00 3C 01 00 00 00 00 00 7D 02 00 01 00 02 00 03 00 04 00",
         "",
         {0x25, 0x4C, 0x6D, 0x5A, 0x3B, 0x2A, 0x4B, 0x3C, 0x7D},
         ""},
        // Names, control tokens and attribute tokens.
        {"23 07 00 00 00 59 01 00 02 00 00 00 01 03 00 01 00 02 0A 00 0B 00 19 01 00 00 19 02 08 00 19 08 03 00 19 10 "
         "00 "
         "00 19 04 02 00 06 00 08 00 0A 00 19 20 00 00 19 21 00 00 19 41 01 02",
         "",
         {0x23, 0x59, 0x01, 0x02, 0x1901, 0x1902, 0x1908, 0x1910, 0x1904, 0x1920, 0x1921, 0x1941},
         ""},
        // An array constant of one row holding each value type.
        {"60 00 00 00 00 00 00 00",
         "04 00 00 00 01 02 03 04 05 06 07 08 01 00 00 00 00 00 00 F0 3F 02 01 00 00 78 "
         "04 01 00 00 00 00 00 00 00 10 07 00 00 00 00 00 00 00",
         {0x60},
         ""},
        // Memory tokens: the first area token has a list of one area, the second an empty one.
        {"26 00 00 00 00 06 00 1E 01 00 1E 02 00 46 00 00 00 00 00 00 27 17 00 00 00 03 00 48 00 00 00 00 05 00 29 02 "
         "00",
         "01 00 01 00 02 00 03 00 04 00 00 00",
         {0x26, 0x1E, 0x1E, 0x46, 0x27, 0x48, 0x29},
         ""},
        // Natural-language tokens: a location in the body, and a location list in the extra data.
        {"18 03 01 00 02 40 18 0B 00 00 00 00 18 01 01 00 00 00 18 10 01 00 00 00 18 1D 09 00 00 00",
         "02 00 00 80 05 00 01 80 07 00 02 00",
         {0x1803, 0x180B, 0x1801, 0x1810, 0x181D},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        const std::vector<uint8_t> tokens = HexBytes(c.tokens);
        // The length counts the tokens only. Extra data lies beyond it, and the parser knows of it
        // just from the tokens that need it.
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(tokens.size()), static_cast<uint8_t>(tokens.size() >> 8)};
        bytes.insert(bytes.end(), tokens.begin(), tokens.end());
        const std::vector<uint8_t> extra = HexBytes(c.extra);
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        Ref<XLSParsedFormula> formula = parseTokenBytes(bytes);
        ASSERT_TRUE(formula);
        EXPECT_EQ(tokenNumbersOf(*formula), c.numbers);
        EXPECT_EQ(formulaTextOf(*formula), c.text);
        // Written after the text was built, so this also shows that asking for text leaves the
        // tokens unchanged.
        EXPECT_EQ(writeParsedFormula(*formula), bytes);
    }
}

// The two failures are reported differently: an unknown number returns null, while bytes that end
// too early raise a read error.
TEST(XLSFormulaParser, UnknownNumbersFailTheParseAndShortBytesRaiseReadError) {
    // The last two show that 0x19 needs a known second byte: 00 names no attribute, and 03, the
    // bits of 01 and 02 together, is not accepted either.
    for (const char* unknown :
         {"01 00 1A", "05 00 2E 00 00 00 00", "01 00 80", "02 00 18 00", "04 00 19 00 00 00", "04 00 19 03 00 00"})
        EXPECT_FALSE(parseTokenBytes(HexBytes(unknown))) << unknown;
    // An array value of an undefined type fails the whole formula.
    EXPECT_FALSE(parseTokenBytes(HexBytes("08 00 20 00 00 00 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00")));
    // The first group ends inside the length, inside a token's body or number, or before the
    // stated length: 03 00 24 00 00 promises three bytes, but the reference needs four after its
    // number.
    for (const char* shortBytes :
         {"", "03", "03 00 24 00 00", "01 00 18", "09 00 1E 01 00",
          // stated counts the bytes cannot hold
          "06 00 19 04 FF FF 00 00", "07 00 26 00 00 00 00 00 00 FF FF", "06 00 18 0B 00 00 00 00 FF FF FF 3F",
          "08 00 20 00 00 00 00 00 00 00 FF FF FF 01 00 00"})
        EXPECT_TRUE(RaisesReadError([&] { parseTokenBytes(HexBytes(shortBytes)); })) << shortBytes;
}

// The class of a token is in bits 5 and 6 of its number. CopyDataType keeps the low bits of the
// first number and takes the class of the second: 0x2A with 0x64 gives 0x0A + 0x60 = 0x6A.
TEST(PtgRecord, CopyDataTypeAndOffsetRowCol) {
    EXPECT_EQ(PtgRecord::CopyDataType(0x2A, 0x64), 0x6Au);
    EXPECT_EQ(PtgRecord::CopyDataType(0x2B, 0x25), 0x2Bu);
    EXPECT_EQ(PtgRecord::CopyDataType(0x27, 0x46), 0x47u);
    struct Case {
        uint16_t base;
        int16_t offset;
        uint16_t maximum;
        uint16_t expected;
    };
    // An offset wraps round the grid, modulo maximum + 1: 5 - 7 = -2 becomes 254 on 256 columns,
    // 65530 + 10 becomes 4 on 65,536 rows, and 3 + 600 = 603 wraps twice to 91.
    const Case cases[] = {{5, -7, 255, 254},     {65530, 10, 65535, 4}, {0, -1, 255, 255}, {3, 600, 255, 91},
                          {0, -1, 65535, 65535}, {10, -8192, 255, 10},  {7, 0, 255, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(PtgRecord::OffsetRowCol(c.base, c.offset, c.maximum), c.expected)
            << c.base << " " << c.offset << " " << c.maximum;
}

TEST(PtgRecord, TokensWriteTheirBodies) {
    // The argument count is one byte; the flag is the top bit of the function word, so function 4
    // with the flag is 0x8004, written 04 80.
    PtgFuncVar call;
    call.Setcparams(3);
    call.Settab(4);
    call.SetfCeFunc(true);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return call.WriteToStreamWithRecordNumber(s); }), HexBytes("22 03 04 80"));
    // A string token that was never given a string is written as an empty one, not refused.
    PtgStr empty;
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return empty.WriteToStreamWithRecordNumber(s); }), HexBytes("17 00 00"));
    // The character count is a single byte, so 255 is the longest string; 256 is refused rather
    // than written with a count of 0.
    PtgStr tooLong;
    tooLong.Setstring(String::create(std::u16string(256, u'x')).get());
    MemoryOutputStream refused;
    EXPECT_FALSE(tooLong.WriteToStream(&refused));
    PtgMemArea area;
    area.Setcce(7);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return area.WriteToStreamWithRecordNumber(s); }),
              HexBytes("26 00 00 00 00 07 00"));
    PtgElfLel label;
    EXPECT_EQ(label.Getilel(), 1);

    // The dimensions are stored as one less than the real ones: 2 and 1 describe three columns and
    // two rows. That makes a 3-byte header and 6 values of 9 bytes, a type byte and a double each.
    Ref<PtgExtraArray> values = make<PtgExtraArray>();
    values->Setcols(2);
    values->Setrows(1);
    for (int r = 0; r < 2; ++r) {
        auto& row = values->GetpRows().emplace_back();
        for (int c = 0; c < 3; ++c) {
            Ref<SerNum> number = make<SerNum>();
            number->Setxnum(r * 3 + c);
            row.push_back(number);
        }
    }
    const std::vector<uint8_t> written = BytesWrittenBy([&](auto* s) { return values->WriteToStream(s); });
    ASSERT_EQ(written.size(), 3u + 6 * 9);
    // The fourth byte is already the type of the first number.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 4), HexBytes("02 01 00 01"));
    // The stored dimensions still promise two rows, so the writer refuses instead of producing an
    // array shorter than its header says.
    values->GetpRows().pop_back();
    MemoryOutputStream missing;
    EXPECT_FALSE(values->WriteToStream(&missing));

    // Bit 30 of the location count is not kept.
    const std::vector<uint8_t> list = HexBytes("02 00 00 C0 05 00 01 80 07 00 02 00");
    MemoryInputStream in(list.data(), static_cast<uint32_t>(list.size()));
    PtgExtraElf locations;
    ASSERT_TRUE(locations.ReadFromStream(&in));
    // The first four bytes are 0xC0000002: the low 30 bits give the count, 2, and bit 31 is fRel.
    // Written back they are 0x80000002.
    EXPECT_EQ(locations.count, 2u);
    EXPECT_TRUE(locations.fRel);
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return locations.WriteToStream(s); }),
              HexBytes("02 00 00 80 05 00 01 80 07 00 02 00"));
}

TEST(XLSMoveCellReferences, DeletedBandAndMovedBlock) {
    Ref<XLSMoveCellReferences> mover = rowMover(-3, 10);  // rows 7 to 9 deleted
    // Touching the deleted band with one row is enough: rows 5 to 7 reach row 7, while 0 to 6 ends
    // just above it and 10 to 12 starts just below it. The call takes first column, first row,
    // last column, last row.
    struct Case {
        uint16_t firstRow, lastRow;
        bool deleted;
    };
    for (const Case& c :
         {Case{5, 7, true}, Case{8, 8, true}, Case{10, 12, false}, Case{0, 6, false}, Case{5, 12, true}})
        EXPECT_EQ(mover->IsCellInRangeDeleted(0, c.firstRow, 3, c.lastRow), c.deleted)
            << c.firstRow << "-" << c.lastRow;
    // The moved part starts at row 10 and runs to the last row in every column. Row 9 is in the
    // deleted band, so it counts as deleted and not as moved.
    EXPECT_TRUE(mover->IsCellMoved(0, 10));
    EXPECT_TRUE(mover->IsCellMoved(200, 65535));
    EXPECT_FALSE(mover->IsCellMoved(0, 9));
    EXPECT_TRUE(mover->IsCellDeleted(4, 9));
    EXPECT_FALSE(mover->IsCellDeleted(4, 10));
    // The range covers the whole grid but both shifts are 0, so no cell counts as moved.
    XLSMoveCellReferences still;
    still.SetusColEnd(0xFFFF);
    still.SetusRowEnd(0xFFFF);
    EXPECT_FALSE(still.IsCellMoved(0, 0));
    EXPECT_FALSE(still.IsCellMoved(5, 5));
}

// The tokens of a formula at (column 0, row 0) after a move: the bytes of the tokens and extra data.
std::vector<uint8_t> movedFormulaBytes(const char* tokensHex, const char* extraHex, const XLSMoveCellReferences* mover,
                                       uint16_t column = 0, uint16_t row = 0) {
    const std::vector<uint8_t> tokens = HexBytes(tokensHex);
    // The high length byte is fixed at 0, so the tokens must stay within 255 bytes.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(tokens.size()), 0};
    bytes.insert(bytes.end(), tokens.begin(), tokens.end());
    const std::vector<uint8_t> extra = HexBytes(extraHex);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    Ref<XLSParsedFormula> formula = parseTokenBytes(bytes);
    EXPECT_TRUE(formula);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty result returned before the null is dereferenced.
    if (!formula) return {};
    formula->MoveReferences(mover, column, row);
    std::vector<uint8_t> written = writeParsedFormula(*formula);
    // Drops the two length bytes, so expected results list only tokens and extra data.
    return std::vector<uint8_t>(written.begin() + 2, written.end());
}

TEST(XLSParsedFormula, ReferencesFollowInsertedAndDeletedRowsAndColumns) {
    // Tokens, extra data and the expected result are hex without the length; what names the case
    // in a failure message.
    struct Case {
        const char* what;
        const char* tokens;
        const char* extra;
        Ref<XLSMoveCellReferences> mover;
        const char* expected;
    };
    // An error form keeps the class of its token: 24, 44 and 64 become 2A, 4A and 6A. Leaving the
    // grid counts as a loss too: row 65,534 + 2 is past 65,535, and column 255 + 1 past 255. An
    // insertion inside an area moves only its end, 9 + 3 = 12 (0C), but a deletion that touches
    // one of its rows turns the whole area into an error. A memory area or radical list that
    // becomes an error also drops its list from the extra data.
    const std::vector<Case> cases = {
        // C5 is row 4, column 2.
        {"C5, 2 rows inserted at row 3", "44 04 00 02 00", "", insertRows(2, 2), "44 06 00 02 00"},
        {"C5, rows inserted below it", "44 04 00 02 00", "", insertRows(5, 2), "44 04 00 02 00"},
        {"C5, its row deleted", "44 04 00 02 00", "", deleteRows(3, 2), "4A 00 00 00 00"},
        {"C5, rows above it deleted", "24 04 00 02 C0", "", deleteRows(0, 2), "24 02 00 02 C0"},
        {"C5, a column inserted before it", "24 04 00 02 00", "", insertColumns(1, 1), "24 04 00 03 00"},
        {"a reference pushed past the last row", "24 FE FF 00 00", "", insertRows(0, 2), "2A 00 00 00 00"},
        {"a reference pushed past the last column", "64 00 00 FF 00", "", insertColumns(0, 1), "6A 00 00 00 00"},
        {"rows 2 to 9, 3 rows inserted inside", "25 02 00 09 00 00 00 01 00", "", insertRows(5, 3),
         "25 02 00 0C 00 00 00 01 00"},
        {"rows 2 to 9, rows inserted above", "25 02 00 09 00 00 00 01 00", "", insertRows(0, 1),
         "25 03 00 0A 00 00 00 01 00"},
        {"rows 2 to 9, row 9 deleted", "45 02 00 09 00 00 00 01 00", "", deleteRows(9, 1),
         "4B 00 00 00 00 00 00 00 00"},
        // Relative forms are resolved from the formula's cell (row 0): a row offset of -1 is row
        // 65,535, which an insertion at row 0 cannot move; the absolute column follows a column
        // insertion while the relative row stays.
        {"relative row -1, rows inserted at 0", "2C FF FF 02 80", "", insertRows(0, 1), "2C FF FF 02 80"},
        {"relative row, absolute column", "2C FF FF 02 80", "", insertColumns(0, 2), "2C FF FF 04 80"},
        {"relative row, its cell deleted", "2C 05 00 02 80", "", deleteRows(5, 1), "2A 00 00 00 00"},
        {"relative area over a deleted row", "4D 01 00 03 00 00 C0 00 C0", "", deleteRows(2, 1),
         "4B 00 00 00 00 00 00 00 00"},
        {"absolute rows of a relative area", "2D 01 00 03 00 00 40 00 40", "", insertRows(0, 2),
         "2D 03 00 05 00 00 40 00 40"},
        // Pointer tokens move with their cell and have no error form.
        {"shared formula pointer", "01 04 00 02 00", "", insertRows(0, 3), "01 07 00 02 00"},
        {"shared formula pointer on a deleted row", "01 04 00 02 00", "", deleteRows(4, 1), "01 04 00 02 00"},
        // Memory areas and natural-language locations.
        {"memory area list touching the deleted row", "46 00 00 00 00 03 00", "01 00 04 00 05 00 00 00 01 00",
         deleteRows(5, 1), "47 17 00 00 00 03 00"},
        {"memory area list moving", "26 00 00 00 00 03 00", "01 00 04 00 05 00 00 00 01 00", insertRows(0, 1),
         "26 00 00 00 00 03 00 01 00 05 00 06 00 00 00 01 00"},
        {"memory area without its list", "26 00 00 00 00 03 00", "", deleteRows(0, 5), "26 00 00 00 00 03 00"},
        {"label location deleted", "18 03 04 00 01 00", "", deleteRows(4, 1), "18 01 01 00 00 00"},
        {"label location moving", "18 03 04 00 01 40", "", insertRows(1, 2), "18 03 06 00 01 40"},
        {"radical list touching the deleted row", "18 0B 00 00 00 00", "02 00 00 00 01 00 00 00 09 00 00 00",
         deleteRows(9, 1), "18 10 01 00 00 00"},
    };
    // The formula sits at column 0, row 0, by the default arguments, and the relative forms are
    // resolved from there.
    for (const auto& c : cases)
        EXPECT_EQ(movedFormulaBytes(c.tokens, c.extra, c.mover.get()), HexBytes(c.expected)) << c.what;
    // The 2-D pass leaves 3-D references alone.
    EXPECT_EQ(movedFormulaBytes("3A 00 00 04 00 02 00", "", insertRows(0, 1).get()), HexBytes("3A 00 00 04 00 02 00"));
}

// The verdict is the script's exit status, and its output is shown on failure. Without Python the
// test is skipped, so a pass there says nothing about the table.
TEST(XLSFormulaParser, GeneratedTokenClassesMatchTheirTable) {
    if (!testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const testing::GeneratorRun run =
        testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/xls_tokens.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace tsr
