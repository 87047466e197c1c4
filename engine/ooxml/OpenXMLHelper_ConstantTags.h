#pragma once
// Elements and attributes made with names and values written in the program's text. A string
// literal lives as long as the program, so an element made this way slices its units where one
// named by a string holds a copy of its own: a package filled from a binary slide show is tens of
// thousands of new elements, and the strings of their names and values were most of what building
// them allocated, and most of what releasing them freed. Only literals are taken (the constructors
// run when the program is compiled); values are kept in double quotes, as every value the program
// sets is, so an element made here reads and writes as one made through XMLTag's own operations.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Object.h"

namespace tsr {

class String;
class XMLAttribute;
class XMLTag;

namespace OpenXMLHelper {

// An element or attribute name written in the program.
class ConstantName {
public:
    template <size_t N>
    consteval ConstantName(const char16_t (&text)[N]) : m_szText(text), m_uiLength(uint32_t(N - 1)) {}
    const char16_t* data() const { return m_szText; }
    uint32_t length() const { return m_uiLength; }
    std::u16string_view view() const { return {m_szText, m_uiLength}; }

private:
    const char16_t* m_szText;
    uint32_t m_uiLength;
};

// The units of a literal between double quotes, laid out when the program is compiled.
template <size_t N>
struct QuotedLiteral {
    char16_t units[N + 2] = {};
    consteval QuotedLiteral(const char16_t (&text)[N]) {
        units[0] = u'"';
        for (size_t i = 0; i + 1 < N; ++i) units[i + 1] = text[i];
        units[N] = u'"';
    }
};

// An attribute value written in the program, as u"rect"_xmlValue.
class ConstantValue {
public:
    // Only text of static storage is a constant here: the quoted literal of _xmlValue.
    consteval ConstantValue(const char16_t* quoted, uint32_t length) : m_szQuoted(quoted), m_uiLength(length) {}
    const char16_t* data() const { return m_szQuoted; }
    uint32_t length() const { return m_uiLength; }

private:
    const char16_t* m_szQuoted;
    uint32_t m_uiLength;
};

// A named constant array of the program as a value: ConstantValueOf<kNamespace>().
template <QuotedLiteral Text>
consteval ConstantValue ConstantValueOf() {
    return ConstantValue(Text.units, uint32_t(sizeof(Text.units) / sizeof(char16_t) - 1));
}

template <QuotedLiteral Text>
consteval ConstantValue operator""_xmlValue() {
    return ConstantValueOf<Text>();
}

// A new child of that name, the last one or before the child at index (the last past the end).
XMLTag* AppendConstantTag(XMLTag* parent, ConstantName name);
XMLTag* InsertConstantTag(XMLTag* parent, ConstantName name, uint32_t index);

// The first attribute of the name, else null.
XMLAttribute* FindConstantAttribute(const XMLTag* tag, ConstantName name);

// The value of the first attribute of the name, else of a new last attribute: as
// XMLTag::SetAttribute does, which copies both name and value.
void SetConstantAttribute(XMLTag* tag, ConstantName name, ConstantValue value);
// A value made at run time, copied between double quotes; a null string takes the attribute away,
// as in XMLTag::SetAttribute.
void SetAttributeText(XMLTag* tag, ConstantName name, std::u16string_view value);
void SetAttributeString(XMLTag* tag, ConstantName name, const String* value);
// The decimal digits of the number.
void SetAttributeInteger(XMLTag* tag, ConstantName name, int64_t value);

// A new last attribute, without looking for one of the name first: for a new element, which has
// none yet, as XMLTag::AddAttribute adds them.
void AddConstantAttribute(XMLTag* tag, ConstantName name, ConstantValue value);
void AddAttributeText(XMLTag* tag, ConstantName name, std::u16string_view value);

// The text between double quotes, as attribute values are held.
Ref<String> QuotedAttributeValue(std::u16string_view value);

}  // namespace OpenXMLHelper
}  // namespace tsr
