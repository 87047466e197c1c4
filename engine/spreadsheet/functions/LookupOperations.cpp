#include "engine/spreadsheet/functions/LookupOperations.h"

#include "engine/foundation/NumericConversion.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/TextServices.h"

namespace tsr::LookupOperations {

int32_t AddressText(double row, double column, double kind, bool a1, const std::u16string* sheet, std::u16string* out) {
    const int64_t r = SaturatingCast<int64_t>(row);
    const int64_t c = SaturatingCast<int64_t>(column);
    const int64_t k = SaturatingCast<int64_t>(kind);
    if (r < 1 || r > Worksheet::kMaxRows || c < 1 || c > Worksheet::kMaxCols || k < 1 || k > 4) {
        return WorksheetError::ErrorValue;
    }
    const bool rowAbsolute = k == 1 || k == 2;
    const bool columnAbsolute = k == 1 || k == 3;
    std::u16string text;
    if (sheet) {
        text = QuoteSheetName(*sheet);
        text.push_back(u'!');
    }
    const std::string rowDigits = std::to_string(r);
    const std::string columnDigits = std::to_string(c);
    if (a1) {
        if (columnAbsolute) text.push_back(u'$');
        text.append(SpreadsheetBaseHelper::GetColumnString(static_cast<uint32_t>(c - 1))->u16());
        if (rowAbsolute) text.push_back(u'$');
        text.append(rowDigits.begin(), rowDigits.end());
    } else {
        text.append(rowAbsolute ? u"R" : u"R[");
        text.append(rowDigits.begin(), rowDigits.end());
        if (!rowAbsolute) text.push_back(u']');
        text.append(columnAbsolute ? u"C" : u"C[");
        text.append(columnDigits.begin(), columnDigits.end());
        if (!columnAbsolute) text.push_back(u']');
    }
    *out = std::move(text);
    return 0;
}

std::u16string QuoteSheetName(std::u16string_view name) {
    bool plain = !name.empty() && !(name[0] >= u'0' && name[0] <= u'9');
    for (char16_t c : name) {
        plain = plain && (text::IsAlphanumeric(c) || c == u'_' || c == u'.');
    }
    if (plain) return std::u16string(name);
    std::u16string quoted = u"'";
    for (char16_t c : name) {
        quoted.push_back(c);
        if (c == u'\'') quoted.push_back(u'\'');
    }
    quoted.push_back(u'\'');
    return quoted;
}

}  // namespace tsr::LookupOperations
