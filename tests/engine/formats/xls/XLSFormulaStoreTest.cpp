#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/support/LittleEndian.h"

namespace tsr {
namespace {

using Bytes = std::vector<uint8_t>;

using tsr::testing::AppendLE16;

// A FORMULA record at (row, column) with XF 0, the given 8 result bytes, and A1*2 as its tokens.
Bytes StoredFormulaRecord(uint16_t row, uint16_t column, const Bytes& result) {
    Bytes b;
    AppendLE16(b, row);
    AppendLE16(b, column);
    AppendLE16(b, 0);
    b.insert(b.end(), result.begin(), result.end());
    AppendLE16(b, 0);
    AppendLE16(b, 0);
    AppendLE16(b, 0);
    const Bytes tokens = {0x44, 0x00, 0x00, 0x00, 0xC0, 0x1E, 0x02, 0x00, 0x05};
    AppendLE16(b, uint16_t(tokens.size()));
    b.insert(b.end(), tokens.begin(), tokens.end());
    return b;
}

// A formula read into an empty position is stored once, decoded; over a cell that is already
// there, the cached result is stored first and the formula then takes its place. Both ways must
// leave the same formula and the same format, whatever the cached result was.
TEST(XLSFormulaStore, DecodedIntoAFreePositionAsOverAnExistingCell) {
    struct Case {
        const char* what;
        Bytes result;
    };
    const Case cases[] = {
        {"number", {0, 0, 0, 0, 0, 0, 0x45, 0x40}},     {"text", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
        {"logical", {1, 0, 1, 0, 0, 0, 0xFF, 0xFF}},    {"error", {2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF}},
        {"empty text", {3, 0, 0, 0, 0, 0, 0xFF, 0xFF}}, {"unknown kind", {9, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
    };
    for (uint16_t format : {uint16_t(0), uint16_t(10)}) {  // General, and "0.00%", which sets a display type
        Ref<Workbook> book = make<Workbook>();
        Ref<Worksheet> sheet = book->CreateWorksheet(String::literal(u"S"), 4, 4);
        Ref<XLSInfo> info = make<XLSInfo>(book.get(), nullptr);
        info->m_currentSheet.m_pCurrentWorksheet = sheet.get();
        auto* xf = static_cast<uint8_t*>(std::calloc(20, 1));
        xf[2] = uint8_t(format);
        xf[4] = 0x01;
        info->m_formats.m_pXFTable.push_back(make<XFRecord>(0, xf, 20, true));
        sheet->SetCellNumericValue(0, 0, 3, CellBase::CellTypeNumber, 0);

        uint16_t row = 1;
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " with format " + std::to_string(format);
            const Bytes fresh = StoredFormulaRecord(row, 1, c.result);
            const Bytes over = StoredFormulaRecord(row, 2, c.result);
            sheet->GetOrCreateCell(2, row);
            for (const Bytes* record : {&fresh, &over}) {
                EXPECT_TRUE(XLSReaderWriter::HandleWorksheetRecord(info.get(), book.get(), sheet.get(), 0x0006,
                                                                   record->data(), uint32_t(record->size())))
                    << what;
            }
            Ref<Cell> a = sheet->GetCell(1, row);
            Ref<Cell> b = sheet->GetCell(2, row);
            ASSERT_TRUE(a && b) << what;
            EXPECT_EQ(a->GetCellType(), CellBase::CellTypeFormula) << what;
            EXPECT_EQ(b->GetCellType(), CellBase::CellTypeFormula) << what;
            EXPECT_EQ(a->GetEditString(true)->toUTF8(), "=A1*2") << what;
            EXPECT_EQ(b->GetEditString(true)->toUTF8(), "=A1*2") << what;
            EXPECT_EQ(a->GetNumber_(), b->GetNumber_()) << what;
            EXPECT_EQ(a->GetValueText_(), nullptr) << what;
            EXPECT_EQ(b->GetValueText_(), nullptr) << what;
            EXPECT_EQ(a->HasPendingXLSFormat_(), b->HasPendingXLSFormat_()) << what;
            CellFormat* fa = a->GetFormat();
            CellFormat* fb = b->GetFormat();
            ASSERT_EQ(fa == nullptr, fb == nullptr) << what;
            if (fa) {
                EXPECT_EQ(fa->GetDisplayType(), fb->GetDisplayType()) << what;
                EXPECT_EQ(fa->GetDecimalPlaces(), fb->GetDecimalPlaces()) << what;
                EXPECT_EQ(fa->IsShared_(), fb->IsShared_()) << what;
            }
            EXPECT_EQ(sheet->GetCellValue(1, row)->toUTF8(), sheet->GetCellValue(2, row)->toUTF8()) << what;
            ++row;
        }
        // The percent format reaches the number results of both.
        if (format == 10) {
            EXPECT_EQ(sheet->GetCellValue(1, 1)->toUTF8(), "600.00%");
        }
    }
}

}  // namespace
}  // namespace tsr
