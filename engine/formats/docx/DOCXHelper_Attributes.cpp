/*
 * Builds attribute text and tests prefixed element names; setEscapedAttribute passes each non-null
 * value through escapedAttributeValue, so callers hand it plain, unescaped text.
 */
#include <string>

#include "engine/formats/docx/DOCXHelper.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"

namespace tsr::DOCXHelper {

Ref<String> escapedAttributeValue(const String* text) {
    // Non-ASCII stays as it is: the part is written as UTF-8.
    return RirizoReruzu::XMLEncodeWithAutoRelease(text, true);
}

Ref<String> decimalText(int64_t value) { return String::fromUTF8(std::to_string(value)); }

bool elementNameIs(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName) {
    return tag && nameIsPrefixed(tag->NameView(), prefix, localName);
}

void setEscapedAttribute(XMLTag* tag, const String* name, const String* text) {
    if (!tag || !name) return;
    // The temporary escaped string lives until the whole call ends. A null text still reaches
    // SetAttribute, as null.
    tag->SetAttribute(name, text ? escapedAttributeValue(text).get() : nullptr);
}

}  // namespace tsr::DOCXHelper
