/*
 * Converts zero-based sheet positions to A1 text and back, and reads numbers, attribute values and
 * string items out of a part's XML. The number and reference parsers test their limit after each
 * character they add, so an overlong input is refused before the 64-bit accumulator can wrap.
 * Failure shows as false or kNoIndex. OneBasedIndexFromText relies on ParseUnsignedAttribute,
 * whose String overload adds only the null check.
 */
#include "engine/formats/xlsx/XLSXHelper.h"

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLHelper.h"

#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"

namespace tsr::XLSXHelper {

Ref<String> GetRefFromDimension(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn) {
    Ref<String> first = SpreadsheetBaseHelper::GetReferenceString(firstRow, firstColumn, false, false);
    // Equal corners collapse to one reference: row 2, column 1 at both ends gives "B3", not
    // "B3:B3".
    if (firstRow == lastRow && firstColumn == lastColumn) return first;
    std::u16string text(first->view());
    text += u':';
    text += SpreadsheetBaseHelper::GetReferenceString(lastRow, lastColumn, false, false)->view();
    return String::create(std::move(text));
}

bool ParseUnsignedAttribute(const String* text, uint32_t* value) {
    return text && ParseUnsignedAttribute(text->view(), value);
}

// *text may be a view into *decoded, so the caller must keep that string alive while it reads the
// view.
bool AttributeText(const XMLTag* tag, const String* name, std::u16string_view* text, Ref<String>* decoded) {
    const XMLAttribute* attribute = tag ? tag->FindAttribute(name, nullptr) : nullptr;
    if (!attribute) return false;
    *text = OpenXMLHelper::attributeTextInPlace(attribute, decoded);
    return true;
}

bool ParseUnsignedAttribute(std::u16string_view v, uint32_t* value) {
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t' || v[i] == u'\r' || v[i] == u'\n')) ++i;
    if (i < v.size() && v[i] == u'+') ++i;
    uint64_t number = 0;
    const size_t firstDigit = i;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        number = number * 10 + uint64_t(v[i] - u'0');
        if (number > UINT32_MAX) return false;
    }
    // Comparing positions, not the number, tells a valid "0" from text without digits such as "+";
    // *value is left alone on failure.
    if (i == firstDigit) return false;
    if (value) *value = uint32_t(number);
    return true;
}

uint32_t OneBasedIndexFromText(const String* text, uint32_t limit) {
    uint32_t number = 0;
    if (!ParseUnsignedAttribute(text, &number) || number == 0 || number > limit) return kNoIndex;
    return number - 1;
}

bool CellPositionFromRef(std::u16string_view ref, uint32_t* row, uint32_t* column) {
    if (row) *row = kNoIndex;
    if (column) *column = kNoIndex;
    size_t i = 0;
    uint64_t col = 0;
    for (; i < ref.size(); ++i) {
        char16_t c = ref[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') break;
        // Letters count 1 to 26 with no zero digit: "AB" gives 1 * 26 + 2 = 28, stored as index
        // 27.
        col = col * 26 + uint64_t(c - u'A' + 1);
        if (col > kMaxColumnCount) return false;
    }
    // Refuses empty text, text that does not start with a letter ("12") and letters with no row
    // after them ("AB").
    if (i == 0 || i == ref.size()) return false;
    uint64_t number = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9') return false;
        number = number * 10 + uint64_t(ref[i] - u'0');
        if (number > kMaxRowCount) return false;
    }
    if (number == 0) return false;
    if (row) *row = uint32_t(number - 1);
    if (column) *column = uint32_t(col - 1);
    return true;
}

Ref<String> StringItemText(const XMLTag* t) {
    Ref<String> text = t ? t->GetCText(true) : nullptr;
    const std::u16string_view blanks = XMLHelper::SkippedLeadingSpace(t);
    if (blanks.empty()) return text;
    // For an element of blanks only, text can be null here, and the blanks alone are the result.
    std::u16string whole(blanks);
    if (text) whole += text->view();
    return String::create(std::move(whole));
}

}  // namespace tsr::XLSXHelper
