// Typed cell text of arbitrary UTF-16 units through the cell-input grammar, then the edit text
// and the value of whatever it became: parsing must finish, bounded, and never crash.
#include <cstdint>
#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2 * 10000) return 0;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    static tsr::Ref<tsr::Workbook> book = tsr::make<tsr::Workbook>();
    static tsr::Ref<tsr::Worksheet> sheet = book->CreateWorksheet(tsr::String::literal(u"Sheet1"), 4, 4);
    try {
        tsr::Ref<tsr::CellBase> value = tsr::BNFHelper::CellFromText(sheet, tsr::String::create(text), nullptr);
        if (value) {
            value->GetEditString(true);
            tsr::WorksheetError error;
            tsr::WorkbookHelper::GetCellValue(value, 0, 0, nullptr, &error);
        }
        double number = 0;
        tsr::BNFHelper::NumberFromText(tsr::String::create(text), &number);
    } catch (const tsr::Exception&) {
    }
    return 0;
}
