#pragma once
// Elements and attributes of the parts a save writes, made with as few allocations as the tree
// allows: a sheet holds one element per cell and one or two below it, so a string made per name
// or copied per value is most of a save's time and memory.
//
// Names and fixed values are slices of string literals, which live as long as the program; a
// built value is held as it is, without the quotes and the copy of AddAttribute.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"

namespace tsr::XLSXHelper {

// `name` must have static storage (a literal): the element keeps a pointer into it.
inline XMLTag* AppendWriteTag(XMLTag* parent, std::u16string_view name) {
    return parent->CreateSubTag(name.data(), uint32_t(name.size()), false);
}

inline XMLTag* AppendWriteTag(XMLTag* parent, std::u16string_view name, Ref<String> text) {
    XMLTag* tag = AppendWriteTag(parent, name);
    if (text) tag->SetCText(std::move(text));
    return tag;
}

// Both must have static storage.
inline void AddWriteAttribute(XMLTag* tag, std::u16string_view name, std::u16string_view value) {
    tag->DoAddAttribute(make<XMLAttribute>(name.data(), uint32_t(name.size()), value.data(), uint32_t(value.size())));
}

// `value` is written escaped as any attribute value; it must not begin and end with a quote,
// which a reader of the tree would take for the quotes of a stored value.
inline void AddWriteAttribute(XMLTag* tag, std::u16string_view name, Ref<String> value) {
    auto attribute = make<XMLAttribute>(name.data(), uint32_t(name.size()), nullptr, 0);
    attribute->SetValue_(value.get(), false, false);
    tag->DoAddAttribute(std::move(attribute));
}

inline void AppendDecimalText(std::u16string& text, uint64_t value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const char* begin = digits;
    text.append(begin, end);
}

inline Ref<String> WriteDecimalText(uint64_t value) {
    std::u16string text;
    AppendDecimalText(text, value);
    return String::create(std::move(text));
}

// "A1" for row 0, column 0, appended to text.
inline void AppendCellReferenceText(std::u16string& text, uint32_t row, uint32_t column) {
    char16_t letters[8];
    char16_t* start = letters + sizeof letters / sizeof *letters;
    uint64_t n = uint64_t(column) + 1;
    while (n > 0) {
        *--start = char16_t(u'A' + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    text.append(start, letters + sizeof letters / sizeof *letters);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, uint64_t(row) + 1).ptr;
    const char* begin = digits;
    text.append(begin, end);
}

// The same as one string, where the general reference text builds four.
inline Ref<String> WriteCellReferenceText(uint32_t row, uint32_t column) {
    std::u16string text;
    AppendCellReferenceText(text, row, column);
    return String::create(std::move(text));
}

}  // namespace tsr::XLSXHelper
