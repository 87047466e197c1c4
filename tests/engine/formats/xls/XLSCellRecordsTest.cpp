// The cell value records of the record model: packed numbers, single cells and runs of cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSCellRecords.h"
#include "tests/support/Hex.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

using testing::FindXLSRecordModelClass;
using testing::HexBytes;
using testing::ReadRecordBody;
using testing::WriteRecordBody;

// The two low bits choose the packing. Bit 0 means the value is in hundredths, and bit 1 means the
// upper 30 bits are a signed integer instead of the top bits of a double. 0x00000193 is 100 << 2
// with both bits set, so 100 / 100 = 1.0; 0x3FF00001 is the double 1.0 divided by 100.
TEST(XLSRKNumber, DecodesEachPacking) {
    struct Case {
        uint32_t packed;
        double value;
    };
    // The last two rows are the ends of the signed 30-bit range, so the shift down must carry the
    // sign: 0x80000002 gives -2^29, not 2^29.
    const Case cases[] = {
        {0x3FF00000, 1.0},         {0x3FF00001, 0.01},         {0x00000192, 100.0}, {0x00000193, 1.0},
        {0xFFFFFFFE, -1.0},        {0x00000002, 0.0},          {0xFFFFFFEF, -0.05}, {0xBFF80000, -1.5},
        {0x7FFFFFFE, 536870911.0}, {0x80000002, -536870912.0},
    };
    for (const Case& c : cases) {
        BIFF::RKNumber rk;
        // The cast keeps the bit pattern; packed values from 0x80000000 up become negative
        // numbers.
        rk.m_lValue = static_cast<int32_t>(c.packed);
        EXPECT_DOUBLE_EQ(rk.GetValue(), c.value) << std::hex << c.packed;
    }
    EXPECT_EQ(BIFF::RKNumber().GetValue(), 0.0);
}

// Each setter picks its own flag bits. -5 becomes -20 with bit 1 set, 0xFFFFFFEE; 1.23 becomes 123
// << 2 with both bits set, 0x1EF. A double keeps only its upper 30 bits, so 0.1, whose high word
// is 0x3FB99999, is stored as 0x3FB99998.
TEST(XLSRKNumber, EncodesIntegersHundredthsAndShortDoubles) {
    struct Case {
        const char* what;
        std::function<void(BIFF::RKNumber&)> set;
        uint32_t packed;
        double value;
    };
    const Case cases[] = {
        {"int -5", [](BIFF::RKNumber& r) { r.SetIntValue(-5); }, 0xFFFFFFEE, -5.0},
        {"int beyond 30 bits keeps its low bits", [](BIFF::RKNumber& r) { r.SetIntValue(1 << 29); }, 0x80000002,
         -536870912.0},
        {"hundredths 1.23", [](BIFF::RKNumber& r) { r.Set2DecimalPlaceValue(1.23); }, 0x000001EF, 1.23},
        {"hundredths 0.005 rounds up", [](BIFF::RKNumber& r) { r.Set2DecimalPlaceValue(0.005); }, 0x00000007, 0.01},
        // Adding a half and cutting towards zero does not round negative values to nearest.
        {"hundredths -1.234", [](BIFF::RKNumber& r) { r.Set2DecimalPlaceValue(-1.234); }, 0xFFFFFE1B, -1.22},
        {"double 1.0", [](BIFF::RKNumber& r) { r.SetDoubleValue(1.0); }, 0x3FF00000, 1.0},
        {"double 0.1 loses its low bits", [](BIFF::RKNumber& r) { r.SetDoubleValue(0.1); }, 0x3FB99998,
         0.09999990463256836},
    };
    for (const Case& c : cases) {
        BIFF::RKNumber rk;
        c.set(rk);
        // The bits are compared as well as the value, because one value can have several packings:
        // 1.0 is 0x3FF00000 as a double and 0x00000193 as hundredths.
        EXPECT_EQ(static_cast<uint32_t>(rk.m_lValue), c.packed) << c.what;
        EXPECT_DOUBLE_EQ(rk.GetValue(), c.value) << c.what;
    }
    // Values no 32-bit integer holds are kept at its edge, never converted undefined.
    for (double wild : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
        BIFF::RKNumber rk;
        rk.Set2DecimalPlaceValue(wild);
        EXPECT_TRUE(std::isfinite(rk.GetValue())) << wild;
    }
}

// A single-cell body read through its class, the fields it gave, and what it writes back.
struct CellBodyCase {
    // Picks the class through the model's lookup, so it must name the class that check casts to.
    uint16_t number;
    const char* body;
    const char* written;  // null: the body itself
    // Runs after the read and before the write; its static_cast relies on number alone.
    std::function<void(XLSRecord*)> check;
};

TEST(XLSCellRecords, ReadFieldsAndWriteTheBodyBack) {
    // The bodies are little-endian and share a six-byte head: row, column, format index. "01 00 02
    // 00 0F 00" is row 1, column 2, format 15, and the bytes behind it belong to the record's own
    // kind.
    const CellBodyCase cases[] = {
        {kXLSRecordBlank, "01 00 02 00 0F 00", nullptr,
         [](XLSRecord* r) {
             auto* blank = static_cast<BIFF::Blank*>(r);
             EXPECT_EQ(blank->Getrw(), 1);
             EXPECT_EQ(blank->Getcol(), 2);
             EXPECT_EQ(blank->Getixfe(), 15);
         }},
        {kXLSRecordBoolErr, "00 00 00 00 0F 00 01 00", nullptr,
         [](XLSRecord* r) {
             // The last two bytes are the value and then a flag telling errors from booleans: 01
             // 00 is the boolean true, 07 01 is error 7.
             auto* value = static_cast<BIFF::BoolErr*>(r);
             EXPECT_TRUE(value->IsBoolean());
             EXPECT_TRUE(value->GetBoolValue());
         }},
        {kXLSRecordBoolErr, "00 00 00 00 0F 00 07 01", nullptr,
         [](XLSRecord* r) {
             auto* value = static_cast<BIFF::BoolErr*>(r);
             EXPECT_FALSE(value->IsBoolean());
             EXPECT_EQ(value->GetErrorValue(), 0x07);
             // Getbes gives both bytes as one little-endian word, so the flag ends up in the high
             // byte.
             EXPECT_EQ(value->Getbes(), 0x0107);
         }},
        {kXLSRecordLabelSST, "03 00 04 00 10 00 04 03 02 01", nullptr,
         [](XLSRecord* r) { EXPECT_EQ(static_cast<BIFF::LabelSst*>(r)->Getisst(), 0x01020304u); }},
        {kXLSRecordNumber, "05 00 01 00 0F 00 00 00 00 00 00 00 F8 3F", nullptr,
         [](XLSRecord* r) { EXPECT_EQ(static_cast<BIFF::Number*>(r)->Getnum(), 1.5); }},
        {kXLSRecordRK, "05 00 01 00 0F 00 01 00 F0 3F", nullptr,
         [](XLSRecord* r) { EXPECT_DOUBLE_EQ(static_cast<BIFF::RK*>(r)->GetValue(), 0.01); }},
        // A longer body is read for its fields; the rest is passed over and not written again.
        {kXLSRecordBlank, "01 00 02 00 0F 00 AA BB", "01 00 02 00 0F 00",
         [](XLSRecord* r) { EXPECT_EQ(static_cast<BIFF::Blank*>(r)->Getixfe(), 15); }},
    };
    for (const CellBodyCase& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<XLSRecord> record = FindXLSRecordModelClass(c.number)->create();
        const std::vector<uint8_t> body = HexBytes(c.body);
        // Starts at a value no case expects, so the zero below has to come from the read itself.
        uint32_t left = 99;
        ASSERT_TRUE(ReadRecordBody(*record, body, &left));
        // Holds for the longer Blank body too: its two extra bytes must be consumed, or the next
        // record would be read from the wrong place.
        EXPECT_EQ(left, 0u);
        c.check(record.get());
        const testing::WrittenRecordBody written = WriteRecordBody(*record);
        EXPECT_TRUE(written.ok);
        EXPECT_EQ(written.bytes, HexBytes(c.written ? c.written : c.body));
        // The length a record declares must match what it writes, since a reader finds the next
        // header by it.
        EXPECT_EQ(written.declared, written.bytes.size());
    }
}

TEST(XLSCellRecords, ShortBodiesFailAndLeaveTheStreamAtTheirEnd) {
    // The least length each class accepts: the six-byte head plus the value, such as 6 + 8 for
    // Number and 6 + 4 for RK. The two runs need only row, first column and last column.
    const std::pair<uint16_t, uint32_t> shortest[] = {
        {kXLSRecordBlank, 6}, {kXLSRecordBoolErr, 8},  {kXLSRecordLabelSST, 10}, {kXLSRecordNumber, 14},
        {kXLSRecordRK, 10},   {kXLSRecordMulBlank, 6}, {kXLSRecordMulRK, 6},
    };
    for (const auto& [number, length] : shortest) {
        // One byte below the minimum tests the exact limit, and zero tests a body with nothing in
        // it.
        for (uint32_t cut : {0u, length - 1})
            EXPECT_TRUE(testing::RefusesBodyOf(number, cut)) << std::hex << number << " " << cut;
    }
    // Nothing of a refused body reaches the fields.
    BIFF::Number number;
    number.Create(7, 8, 9, 2.5);
    // This body has 13 bytes, one short of 14. Its row and column are complete, yet the row stays
    // 7, so a refused read must not store the fields it could still have read.
    EXPECT_FALSE(ReadRecordBody(number, HexBytes("01 00 02 00 03 00 00 00 00 00 00 00 F8")));
    EXPECT_EQ(number.Getrw(), 7);
    EXPECT_EQ(number.Getnum(), 2.5);
}

TEST(XLSCellRecords, CreateMakesTheBodies) {
    BIFF::BoolErr error;
    error.CreateError(1, 2, 15, 0x2A);
    EXPECT_EQ(WriteRecordBody(error).bytes, HexBytes("01 00 02 00 0F 00 2A 01"));
    BIFF::BoolErr flag;
    flag.CreateBoolean(1, 2, 15, false);
    EXPECT_EQ(WriteRecordBody(flag).bytes, HexBytes("01 00 02 00 0F 00 00 00"));

    // The record copies the packed number it is given; a later change of it is not the cell's.
    BIFF::RKNumber given;
    given.SetIntValue(12);
    BIFF::RK rk;
    rk.CreateRKNumber(3, 4, 16, &given);
    given.SetIntValue(99);
    EXPECT_EQ(rk.GetValue(), 12.0);
    // 12 is packed as 12 << 2 with the integer bit set, which is 50 or 0x32.
    EXPECT_EQ(WriteRecordBody(rk).bytes, HexBytes("03 00 04 00 10 00 32 00 00 00"));
    rk.Create2DecimalPlaces(3, 4, 16, 0.5);
    EXPECT_EQ(rk.GetValue(), 0.5);
    rk.CreateDouble(3, 4, 16, 0.5);
    // 0.5 reads the same from hundredths and from a double, so only the bits show that
    // CreateDouble replaced the earlier packing: 0x3FE00000 has both flag bits clear.
    EXPECT_EQ(static_cast<uint32_t>(rk.GetRKNumber()->m_lValue), 0x3FE00000u);
}

// The entry count comes from the columns, 4 - 2 + 1 = 3, and the length is 6 + 3 * 2 = 12 bytes.
// Entries are addressed by position in the run, not by sheet column, so position 2 is column 4.
TEST(XLSCellRuns, MulBlankExpandsOverItsColumns) {
    BIFF::MulBlank run;
    const std::vector<uint8_t> body = HexBytes("07 00 02 00 0F 00 10 00 11 00 04 00");
    ASSERT_TRUE(ReadRecordBody(run, body));
    EXPECT_EQ(run.GetcolFirst(), 2);
    EXPECT_EQ(run.GetcolLast(), 4);
    EXPECT_EQ(run.GetEntryCount(), 3u);
    EXPECT_EQ(run.GetRGIXFE(2), 0x11);
    EXPECT_EQ(run.GetDataLength(nullptr), 12u);
    EXPECT_EQ(WriteRecordBody(run).bytes, body);

    // Outside the run nothing is read or stored.
    EXPECT_EQ(run.GetRGIXFE(3), 0);
    run.SetRGIXFE(3, 0x22);
    // Adding one to this index, or doubling it for a byte offset, would wrap around in 32 bits, so
    // the range check has to hold without such arithmetic.
    run.SetRGIXFE(0xFFFFFFFF, 0x22);
    EXPECT_EQ(WriteRecordBody(run).bytes, body);

    BIFF::MulBlank made;
    // Create alone gives the run its three positions; the setter then fills them and never extends
    // the run.
    made.Create(7, 2, 4);
    for (uint32_t i = 0; i < 3; ++i) made.SetRGIXFE(i, static_cast<uint16_t>(0x0F + i));
    EXPECT_EQ(WriteRecordBody(made).bytes, body);
}

TEST(XLSCellRuns, MulRkCutsItsLastColumnToItsEntries) {
    // Two entries, a last column that claims six.
    BIFF::MulRk run;
    uint32_t left = 99;
    // Each entry takes six bytes, a format index and a packed number. The 18 bytes leave 12 for
    // entries once row, first and last column are taken off, so there are two, and the last column
    // 8 is cut to 3 + 2 - 1 = 4.
    ASSERT_TRUE(ReadRecordBody(run, HexBytes("01 00 03 00 0F 00 00 00 F0 3F 10 00 92 01 00 00 08 00"), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(run.GetcolLast(), 4);
    EXPECT_DOUBLE_EQ(run.GetValue(1), 100.0);
    EXPECT_EQ(run.GetIXFE(1), 0x10);
    EXPECT_EQ(WriteRecordBody(run).bytes, HexBytes("01 00 03 00 0F 00 00 00 F0 3F 10 00 92 01 00 00 04 00"));

    // Outside the run: 0 or null, and nothing stored.
    EXPECT_EQ(run.GetRKNumber(2), nullptr);
    EXPECT_EQ(run.GetValue(2), 0.0);
    EXPECT_EQ(run.GetIXFE(2), 0);
    run.SetIntValue(2, 5);
    run.SetIXFE(2, 5);
    run.SetRKNumber(2, make<BIFF::RKNumber>());
    // Position 2 is one past the end, the place where an insert could append; the count must still
    // stay at 2.
    EXPECT_EQ(run.GetEntryCount(), 2u);

    // A stated run shorter than the entries keeps its last column; the extra entries are not
    // written.
    BIFF::MulRk shorter;
    // Columns 3 to 3 leave room for one entry, so 12 of the 18 bytes are written back.
    ASSERT_TRUE(ReadRecordBody(shorter, HexBytes("01 00 03 00 0F 00 00 00 F0 3F 10 00 92 01 00 00 03 00")));
    EXPECT_EQ(WriteRecordBody(shorter).bytes, HexBytes("01 00 03 00 0F 00 00 00 F0 3F 03 00"));
}

TEST(XLSCellRuns, RunsWithoutEntriesWriteNone) {
    const char* bodies[] = {
        "01 00 05 00 0F 00 00 00 F0 3F 02 00",  // last column below the first
        "01 00 00 00 05 00",  // no room for an entry; first column 0 cannot be cut below
        "01 00 03 00 05 00",
    };
    for (const char* text : bodies) {
        BIFF::MulRk numbers;
        ASSERT_TRUE(ReadRecordBody(numbers, HexBytes(text))) << text;
        EXPECT_EQ(numbers.GetEntryCount(), 0u) << text;
        const std::vector<uint8_t> once = WriteRecordBody(numbers).bytes;
        // Only row, first column and last column remain, two bytes each.
        EXPECT_EQ(once.size(), 6u) << text;
        BIFF::MulRk again;
        ASSERT_TRUE(ReadRecordBody(again, once));
        // Reading and writing once more must change nothing, so repeated saves of an empty run
        // stay stable.
        EXPECT_EQ(WriteRecordBody(again).bytes, once) << text;
    }
    BIFF::MulBlank blanks;
    ASSERT_TRUE(ReadRecordBody(blanks, HexBytes("01 00 05 00 0F 00 02 00")));
    EXPECT_EQ(blanks.GetEntryCount(), 0u);
    EXPECT_EQ(blanks.GetRGIXFE(0), 0);
    // The format word 0F 00 is dropped while the last column 2 is written as it was read, although
    // it lies below the first.
    EXPECT_EQ(WriteRecordBody(blanks).bytes, HexBytes("01 00 05 00 02 00"));
}

TEST(XLSCellRuns, MulRkBuiltByPosition) {
    BIFF::MulRk run;
    run.Create(9, 10, 12);
    for (uint32_t i = 0; i < 3; ++i) {
        Ref<BIFF::RKNumber> value = make<BIFF::RKNumber>();
        value->SetIntValue(static_cast<int32_t>(i) + 1);
        run.SetRKNumber(i, value);
        run.SetIXFE(i, 15);
    }
    // Replaces the 3 set in the loop: 0.25 is 25 << 2 with both flag bits set, 0x67 in the
    // expected bytes.
    run.Set2DecimalPlaceValue(2, 0.25);
    EXPECT_EQ(WriteRecordBody(run).bytes,
              HexBytes("09 00 0A 00 0F 00 06 00 00 00 0F 00 0A 00 00 00 0F 00 67 00 00 00 0C 00"));
    // Inserting before moves the later numbers back; the run writes the first three.
    Ref<BIFF::RKNumber> first = make<BIFF::RKNumber>();
    first->SetIntValue(7);
    // SetRKNumber inserts where Set2DecimalPlaceValue above overwrites, so the former first
    // number, 1, is now at position 1.
    run.SetRKNumber(0, first);
    EXPECT_EQ(run.GetValue(0), 7.0);
    EXPECT_EQ(run.GetValue(1), 1.0);
    // The length follows the columns 10 to 12, not the numbers held: 6 + 3 * 6 = 24.
    EXPECT_EQ(run.GetDataLength(nullptr), 24u);
}

}  // namespace
}  // namespace tsr
