// The XF record classes of the record model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/xls/XFRecordClasses.h"
#include "tests/support/Hex.h"
#include "tests/support/XLSRecordModel.h"

namespace tsr {
namespace {

using testing::HexBytes;
using testing::ReadRecordBody;
using testing::WriteRecordBody;

// A cell format with every field set and every bit the class does not keep set too: bit 5 of
// byte 8, bits 0-1 of byte 9, bit 15 of the word at 18.
constexpr const char* kCellXF = "01 00 A4 00 01 00 28 2D 33 07 11 32 48 A1 48 21 C2 0A 0A C1";

TEST(XFRecordClasses, BodiesWriteBackWithoutTheBitsNotKept) {
    const std::pair<const char*, const char*> cases[] = {
        {kCellXF, "01 00 A4 00 01 00 28 2D 13 04 11 32 48 A1 48 21 C2 0A 0A 41"},
        // The same as a style: its fAtr flags, fHasXFExt and fsxButton go too.
        {"01 00 A4 00 05 00 28 2D 33 07 11 32 48 A1 48 21 C2 0A 0A C1",
         "01 00 A4 00 05 00 28 2D 13 00 11 32 48 A1 48 21 C2 08 0A 01"},
        {"00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20",
         "00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        // A longer body is read for its 20 bytes.
        {"00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20 EE EE",
         "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
    };
    for (const auto& [in, out] : cases) {
        BIFF::XF xf;
        uint32_t left = 99;
        ASSERT_TRUE(ReadRecordBody(xf, HexBytes(in), &left)) << in;
        EXPECT_EQ(left, 0u);
        const testing::WrittenRecordBody written = WriteRecordBody(xf);
        EXPECT_TRUE(written.ok);
        EXPECT_EQ(written.bytes, HexBytes(out)) << in;
        EXPECT_EQ(written.declared, 20u);
    }
}

TEST(XFRecordClasses, FieldsOfACellFormat) {
    BIFF::XF xf;
    ASSERT_TRUE(ReadRecordBody(xf, HexBytes(kCellXF)));
    EXPECT_EQ(xf.ifnt->ifnt, 1);
    EXPECT_EQ(xf.ifmt->ifmt, 0xA4);
    EXPECT_TRUE(xf.fLocked);
    EXPECT_FALSE(xf.fStyle);
    EXPECT_EQ(xf.ixfParent, 0u);
    auto* cell = cast<BIFF::CellXF>(xf.Data.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->alc, 0);
    EXPECT_TRUE(cell->fWrap);
    EXPECT_EQ(cell->alcV, 2);
    EXPECT_EQ(cell->trot->trot, 45);
    EXPECT_EQ(cell->cIndent, 3u);
    EXPECT_TRUE(cell->fShrinkToFit);
    EXPECT_TRUE(cell->fAtrNum);
    EXPECT_FALSE(cell->fAtrFnt);
    EXPECT_EQ(cell->dgTop, 2);
    EXPECT_EQ(cell->dgBottom, 3);
    EXPECT_EQ(cell->icvRight->icv, 0x42u);
    EXPECT_EQ(cell->grbitDiag, 2u);
    EXPECT_EQ(cell->icvDiag->icv, 0x08u);
    EXPECT_EQ(cell->dgDiag, 6);
    EXPECT_TRUE(cell->fHasXFExt);
    EXPECT_EQ(cell->fls, 2);
    EXPECT_EQ(cell->icvFore->icv, 0x0Au);
    EXPECT_EQ(cell->icvBack->icv, 0x02u);
    EXPECT_TRUE(cell->fsxButton);
}

TEST(XFRecordClasses, FieldsAreCutToTheirWidths) {
    BIFF::StyleXF fresh;
    // Never read: alignment 0xFF comes out as 7, every colour as 64.
    EXPECT_EQ(WriteRecordBody(fresh).bytes, HexBytes("07 00 00 00 00 00 40 20 40 20 10 00 40 20"));
    fresh.alc = 0x1F;
    fresh.dgLeft = 0x13;
    fresh.icvFore->icv = 0x1C0;
    fresh.fls = 0x7F;
    EXPECT_EQ(WriteRecordBody(fresh).bytes, HexBytes("07 00 00 00 03 00 40 20 40 20 10 FC 40 20"));
}

TEST(XFRecordClasses, ShortBodyFailsAndAnUnreadXFHasNothingToWrite) {
    BIFF::XF xf;
    uint32_t left = 99;
    EXPECT_FALSE(ReadRecordBody(xf, std::vector<uint8_t>(19, 0), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(xf.Data, nullptr);
    EXPECT_FALSE(WriteRecordBody(xf).ok);
}

TEST(XFRecordClasses, CloneMatchAndCellFormatsFromStyles) {
    BIFF::XF cellFormat;
    ASSERT_TRUE(ReadRecordBody(cellFormat, HexBytes(kCellXF)));
    Ref<XLSRecord> clone = cellFormat.Clone();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(cellFormat.Match(clone.get()));
    EXPECT_EQ(WriteRecordBody(*clone).bytes, WriteRecordBody(cellFormat).bytes);
    cast<BIFF::CellXF>(cast<BIFF::XF>(clone.get())->Data.get())->icvTop->icv = 9;
    EXPECT_FALSE(cellFormat.Match(clone.get()));
    EXPECT_EQ(cast<BIFF::CellXF>(cellFormat.Data.get())->icvTop->icv, 0x48u);  // the clone owns its parts

    Ref<BIFF::XF> same = cellFormat.CreateCellXF();
    EXPECT_TRUE(cellFormat.Match(same.get()));

    BIFF::XF style;
    ASSERT_TRUE(ReadRecordBody(style, HexBytes("02 00 A4 00 F5 FF 21 00 00 F4 00 00 00 00 00 00 00 00 C0 20")));
    Ref<BIFF::XF> derived = style.CreateCellXF();
    EXPECT_FALSE(derived->fStyle);
    EXPECT_EQ(derived->ifnt->ifnt, 2);
    EXPECT_EQ(derived->ixfParent, 0xFFFu);
    auto* data = cast<BIFF::CellXF>(derived->Data.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->alc, 0xFF);
    EXPECT_FALSE(style.Match(derived.get()));
    EXPECT_TRUE(cast<BIFF::StyleXF>(style.Data.get()));
    // A style and a cell format with equal fields are still not one format.
    BIFF::StyleXF styleData;
    BIFF::CellXF cellData;
    EXPECT_FALSE(styleData.Match(&cellData));
    EXPECT_FALSE(cellData.Match(&styleData));
}

}  // namespace
}  // namespace tsr
