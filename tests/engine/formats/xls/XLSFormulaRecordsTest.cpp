// The formula-bearing records of the record model: fixed fields, the token block after them, and
// the flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSFormulaRecords.h"
#include "tests/support/Hex.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

using testing::FindXLSRecordModelClass;
using testing::HexBytes;
using testing::ReadRecordBody;
using testing::WriteRecordBody;

TEST(XLSFormulaRecords, BodiesReadAndWriteBackWithTheirTokenBlocks) {
    struct Case {
        uint16_t number;
        const char* body;
        uint32_t tokens;  // bytes of the token block kept
    };
    const Case cases[] = {
        // A cell formula without tokens, one with seven bytes of tokens, one whose cached result
        // is the boolean TRUE (carried as read) and flags 0x0008.
        {kXLSRecordFormula, "01 00 02 00 0F 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00", 0},
        {kXLSRecordFormula, "01 00 02 00 0F 00 00 00 00 00 00 00 F0 3F 02 00 11 22 33 44 03 00 1E 05 00 06 00", 7},
        {kXLSRecordFormula, "01 00 02 00 0F 00 01 00 01 00 00 00 FF FF 08 00 00 00 00 00 05 00 01 00 00 01 00", 7},
        {kXLSRecordArray, "03 00 04 00 03 04 02 00 AA BB CC DD 07 00 25 00 00 01 00 00 01", 9},
        {kXLSRecordShrFmla, "01 00 0B 00 01 01 00 03 07 00 1E 05 00 43 00 00 00", 9},
        {kXLSRecordShrFmlaAlt, "01 00 0B 00 01 01 00 03", 0},
        {kXLSRecordTable, "05 00 07 00 06 06 04 00 01 00 FF FF 02 00 03 00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<XLSRecord> record = FindXLSRecordModelClass(c.number)->create();
        const std::vector<uint8_t> body = HexBytes(c.body);
        uint32_t left = 99;
        ASSERT_TRUE(ReadRecordBody(*record, body, &left));
        EXPECT_EQ(left, 0u);
        uint32_t tokens = 0;
        if (auto* formula = cast<BIFF::Formula>(record.get())) tokens = formula->GetformulaLength();
        if (auto* array = cast<BIFF::Array>(record.get())) tokens = array->GetformulaLength();
        if (auto* shared = cast<BIFF::ShrFmla>(record.get())) tokens = shared->GetformulaLength();
        EXPECT_EQ(tokens, c.tokens);
        const testing::WrittenRecordBody written = WriteRecordBody(*record);
        EXPECT_TRUE(written.ok);
        EXPECT_EQ(written.bytes, body);
        EXPECT_EQ(written.declared, body.size());
    }
}

TEST(XLSFormulaRecords, FieldsAsRead) {
    BIFF::Formula formula;
    ASSERT_TRUE(ReadRecordBody(formula, HexBytes("01 00 02 00 0F 00 01 00 01 00 00 00 FF FF 08 00 78 56 34 12 05 00")));
    EXPECT_EQ(formula.Getrw(), 1);
    EXPECT_EQ(formula.Getcol(), 2);
    EXPECT_EQ(formula.Getixfe(), 15);
    EXPECT_EQ(formula.Getbyte1(), 1);
    EXPECT_EQ(formula.Getbyte3(), 1);
    EXPECT_EQ(formula.GetfExprO(), 0xFFFF);
    EXPECT_TRUE(formula.HasFlag(BIFF::Formula::kSharedFormulaFlag));
    EXPECT_EQ(formula.Getchn(), 0x12345678u);
    EXPECT_EQ(formula.Getformula(), HexBytes("05 00"));

    BIFF::ShrFmla shared;
    ASSERT_TRUE(ReadRecordBody(shared, HexBytes("01 00 0B 00 01 02 00 03 07 00")));
    EXPECT_EQ(shared.GetrwLast(), 11);
    EXPECT_EQ(shared.GetcolLast(), 2);
    EXPECT_EQ(shared.GetcUse(), 3);

    BIFF::Table_ table;
    ASSERT_TRUE(ReadRecordBody(table, HexBytes("05 00 07 00 06 06 04 00 01 00 FF FF 02 00 03 00")));
    EXPECT_EQ(table.GetrwInpRw(), 1);
    EXPECT_EQ(table.GetcolInpRw(), -1);
    EXPECT_EQ(table.GetrwInpCol(), 2);
    EXPECT_EQ(table.GetcolInpCol(), 3);
    table.SetcolInpCol(-2);
    EXPECT_EQ(WriteRecordBody(table).bytes, HexBytes("05 00 07 00 06 06 04 00 01 00 FF FF 02 00 FE FF"));
}

TEST(XLSFormulaRecords, ShortBodiesFailAndKeepTheTokens) {
    const std::pair<uint16_t, uint32_t> fixedParts[] = {
        {kXLSRecordFormula, 20}, {kXLSRecordArray, 12}, {kXLSRecordShrFmla, 8}, {kXLSRecordTable, 16}};
    for (const auto& [number, length] : fixedParts)
        EXPECT_TRUE(testing::RefusesBodyOf(number, length - 1)) << std::hex << number;
    BIFF::Formula formula;
    formula.SetFormula(HexBytes("1E 05 00").data(), 3);
    EXPECT_FALSE(ReadRecordBody(formula, std::vector<uint8_t>(19, 0)));
    EXPECT_EQ(formula.Getformula(), HexBytes("1E 05 00"));
}

TEST(XLSFormulaRecords, SetFormulaCopiesAndCreateClears) {
    BIFF::Formula formula;
    ASSERT_TRUE(ReadRecordBody(formula, HexBytes("01 00 02 00 0F 00 01 00 01 00 00 00 FF FF 09 00 78 56 34 12 05 00")));
    std::vector<uint8_t> tokens = HexBytes("03 00 1E 05 00");
    formula.SetFormula(tokens.data(), 5);
    tokens[0] = 0x7F;
    EXPECT_EQ(formula.GetDataLength(nullptr), 25u);
    EXPECT_EQ(formula.Getformula(), HexBytes("03 00 1E 05 00"));

    EXPECT_FALSE(formula.HasFlag(0x0009 | 0x0002));
    EXPECT_TRUE(formula.HasFlag(0x0009));
    formula.SetFlag(0x0001, false);
    EXPECT_EQ(formula.Getflags(), 0x0008);
    formula.SetFlag(0x0004, true);
    EXPECT_EQ(formula.Getflags(), 0x000C);

    formula.Create(4, 5, 6);
    EXPECT_EQ(WriteRecordBody(formula).bytes, HexBytes("04 00 05 00 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    formula.SetFormula(nullptr, 4);
    EXPECT_EQ(formula.GetformulaLength(), 0u);
}

}  // namespace
}  // namespace tsr
