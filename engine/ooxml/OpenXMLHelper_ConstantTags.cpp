/*
 * Builds child elements and attributes from constant names and writes attribute values in two
 * forms: a constant slice that is handed on as it is, and text that is first wrapped in quotes
 * into a new string. The Set functions look for the attribute by name and replace its value,
 * falling back to the matching Add function when there is none. Integers and strings go through
 * the text form. A null element makes each of these calls do nothing.
 */
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"

#include <charconv>
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr::OpenXMLHelper {

namespace {

Ref<XMLTag> newConstantTag(ConstantName name) { return make<XMLTag>(name.data(), name.length(), false, false); }

// The value must come with its quotes, since nothing is added to it here.
Ref<XMLAttribute> newConstantAttribute(ConstantName name, const char16_t* quoted, uint32_t length) {
    return make<XMLAttribute>(name.data(), name.length(), quoted, length);
}

// The attribute of the name holds the quoted value from now on, whatever it held before.
void setQuotedValue(XMLAttribute* attribute, Ref<String> quoted) { attribute->SetValue_(quoted.get(), false, false); }

}  // namespace

XMLTag* AppendConstantTag(XMLTag* parent, ConstantName name) {
    if (!parent) return nullptr;
    Ref<XMLTag> tag = newConstantTag(name);
    // The plain pointer is taken before the move, which leaves the reference empty; from then on
    // the parent's list holds the element.
    XMLTag* made = tag.get();
    parent->m_pSubTags.addObject(std::move(tag));
    return made;
}

XMLTag* InsertConstantTag(XMLTag* parent, ConstantName name, uint32_t index) {
    if (!parent) return nullptr;
    Ref<XMLTag> tag = newConstantTag(name);
    XMLTag* made = tag.get();
    parent->m_pSubTags.insertObject(std::move(tag), index);
    return made;
}

// Compares the whole name, prefix included, and gives the first match or null.
XMLAttribute* FindConstantAttribute(const XMLTag* tag, ConstantName name) {
    if (!tag) return nullptr;
    for (XMLAttribute* attribute : tag->m_pAttributes)
        if (attribute->NameView() == name.view()) return attribute;
    return nullptr;
}

void SetConstantAttribute(XMLTag* tag, ConstantName name, ConstantValue value) {
    if (!tag) return;
    if (XMLAttribute* attribute = FindConstantAttribute(tag, name)) {
        // The string a value was set from goes, so that the slice is what the attribute holds.
        attribute->SetValue_(nullptr, false, false);
        attribute->SetValueEx(value.data(), 0, value.length());
        return;
    }
    AddConstantAttribute(tag, name, value);
}

void SetAttributeText(XMLTag* tag, ConstantName name, std::u16string_view value) {
    if (!tag) return;
    if (XMLAttribute* attribute = FindConstantAttribute(tag, name)) {
        setQuotedValue(attribute, QuotedAttributeValue(value));
        return;
    }
    AddAttributeText(tag, name, value);
}

void SetAttributeString(XMLTag* tag, ConstantName name, const String* value) {
    if (!tag) return;
    // As XMLTag::SetAttribute: no value takes the attribute away.
    if (RirizoReruzu::IsNull(value)) return tag->DeleteAttribute(FindConstantAttribute(tag, name));
    SetAttributeText(tag, name, value->view());
}

void SetAttributeInteger(XMLTag* tag, ConstantName name, int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room. No terminator is written: the end is the returned pointer.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    char16_t units[24];
    size_t count = 0;
    for (const char* c = digits; c < written.ptr; ++c) units[count++] = char16_t(*c);
    SetAttributeText(tag, name, std::u16string_view(units, count));
}

// Makes no search for the name first, unlike SetConstantAttribute, so it suits an element known
// not to have the attribute yet.
void AddConstantAttribute(XMLTag* tag, ConstantName name, ConstantValue value) {
    if (tag) tag->DoAddAttribute(newConstantAttribute(name, value.data(), value.length()));
}

void AddAttributeText(XMLTag* tag, ConstantName name, std::u16string_view value) {
    if (!tag) return;
    // Starts without a value; the quoted string is set before the element receives the attribute.
    Ref<XMLAttribute> attribute = newConstantAttribute(name, nullptr, 0);
    setQuotedValue(attribute.get(), QuotedAttributeValue(value));
    tag->DoAddAttribute(std::move(attribute));
}

// The text goes between the quotes unchanged: abc gives five units, and an empty text gives just
// the two quotes.
Ref<String> QuotedAttributeValue(std::u16string_view value) {
    std::u16string quoted;
    quoted.reserve(value.size() + 2);
    quoted += u'"';
    quoted += value;
    quoted += u'"';
    return String::create(std::move(quoted));
}

}  // namespace tsr::OpenXMLHelper
