#pragma once
// The fixed word-processing markup the system writes: for now the parts a package document makes
// on request when the package lacks them (numbering, footnotes, endnotes), each a new tree with
// its declaration and its root with the namespace declarations word-processing parts carry; and
// the one way the part objects write attribute values that come from outside.
//
// DOCXHelper is a family of class-level operations spread over headers by area.
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/OpenXMLHelper_TemplateTags.h"

namespace tsr {
class ObjectRef;
}

namespace tsr::DOCXHelper {

// A new part: the XML declaration, and a root of that name with the attributes in order.
Ref<XMLDocument> newFixedPartDocument(const char16_t* rootName, OpenXMLHelper::TemplateAttributes rootAttributes);
// The same with the nine namespace declarations of the main document, numbering, notes and
// comments parts.
Ref<XMLDocument> newPartWithWordDeclarations(const char16_t* rootName);

// The tree keeps attribute values as file text, so a value written as it came would have "&" and
// anything that looks like a reference read back as markup: a font named "A&B" or "&lt;" would
// not survive. Every setter that takes outside or decoded text writes it through here.
Ref<String> escapedAttributeValue(const String* text);
// Sets the attribute to the escaped text, or removes it for a null text.
void setEscapedAttribute(XMLTag* tag, const String* name, const String* text);

// The decimal text of a number, as attribute values carry numbers (C locale).
Ref<String> decimalText(int64_t value);

// Whether the element is named prefix:localName exactly (localName alone for an empty prefix):
// the part objects match their children this way, by the prefix their document uses.
bool elementNameIs(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName);

// An empty numbering part ("w:numbering").
Ref<XMLDocument> SetupNumbering();
// An empty footnotes part ("w:footnotes").
Ref<XMLDocument> SetupFootnotes();
// An empty endnotes part ("w:endnotes").
Ref<XMLDocument> SetupEndnotes();

// --- new list definitions ---------------------------------------------------------------------
// A nine-level bulleted or numbered abstract definition, placed before the part's first instance
// so that definitions stay ahead of instances, and its instance appended last; the holders
// receive the "w:abstractNum" and the "w:num". The nsid and tmpl are eight hexadecimal digits.
void AddNumberingBulletedList(XMLDocument* numbering, const String* abstractNumId, const String* numId,
                              const String* nsid, const String* tmpl, ObjectRef* abstractNumHolder,
                              ObjectRef* numHolder);
void AddNumberingNumberedList(XMLDocument* numbering, const String* abstractNumId, const String* numId,
                              const String* nsid, const String* tmpl, ObjectRef* abstractNumHolder,
                              ObjectRef* numHolder);
// Appends one level to the "w:abstractNum"; indents in twips, no complex-script font for none.
void AddBulletLevel(XMLTag* abstractNum, uint32_t level, const String* templateCode, bool tentative, char16_t bullet,
                    uint32_t indent, const String* font, const String* complexScriptFont);
void AddNumberLevel(XMLTag* abstractNum, uint32_t level);

}  // namespace tsr::DOCXHelper
