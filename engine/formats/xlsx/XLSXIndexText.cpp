/*
 * Reads an index from decimal text, stopping at the first character that is not a digit, so "12x"
 * gives 12 and empty text gives 0.
 */
#include "engine/formats/xlsx/XLSXIndexText.h"

namespace tsr {

uint32_t XLSXIndexFromText(const String* text) { return text ? XLSXIndexFromText(text->view()) : kXLSXNoIndex; }

uint32_t XLSXIndexFromText(std::u16string_view view) {
    size_t i = 0;
    while (i < view.size() && (view[i] == u' ' || (view[i] >= u'\t' && view[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'+' || view[i] == u'-')) negative = view[i++] == u'-';
    uint64_t value = 0;
    for (; i < view.size() && view[i] >= u'0' && view[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(view[i] - u'0');
        // Testing after each digit stops long input before the 64-bit value can wrap.
        if (value > INT32_MAX) return kXLSXNoIndex;
    }
    // "-0" still reads as 0; "-3" is no index.
    if (negative && value != 0) return kXLSXNoIndex;
    return static_cast<uint32_t>(value);
}

}  // namespace tsr
