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
class DOCXContentTypes;
class DOCXDocument;
class DOCXMainDocument;
class DOCXRun;
class ObjectRef;
class Relationships;
struct WrapDistances;
}  // namespace tsr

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
// Names compared in place: the views' own comparison is a call, and the reader makes several
// for every child of every run. Equality alone: the character traits' comparison also orders the
// units, twice the instructions a unit.
inline bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// The test elementNameIs makes, of a name (an element's or an attribute's).
inline bool nameIsPrefixed(std::u16string_view name, std::u16string_view prefix, std::u16string_view localName) {
    if (prefix.empty()) return sameName(name, localName);
    // The parts are cut by hand: the views' substr, which checks its bounds and may throw, was
    // left a call of its own.
    return name.size() == prefix.size() + 1 + localName.size() && name[prefix.size()] == u':' &&
           sameName(std::u16string_view(name.data(), prefix.size()), prefix) &&
           sameName(std::u16string_view(name.data() + prefix.size() + 1, localName.size()), localName);
}

// The name's part after "prefix:" (the whole name for an empty prefix); empty where the name has
// another prefix or none. A walk that tells a child by several names takes it once and compares
// the rest (`sameName`), where each nameIsPrefixed tested the prefix again.
inline std::u16string_view localNameUnder(std::u16string_view name, std::u16string_view prefix) {
    if (prefix.empty()) return name;
    if (name.size() <= prefix.size() + 1 || name[prefix.size()] != u':' ||
        !sameName(std::u16string_view(name.data(), prefix.size()), prefix))
        return {};
    return std::u16string_view(name.data() + prefix.size() + 1, name.size() - prefix.size() - 1);
}

// --- a new package ----------------------------------------------------------------------------
// Fills a package document that was just made, and holds nothing, with the parts of an empty
// package: content types, package relationships, styles, font table, the main document (an A4
// section, and an empty paragraph first only when asked) and its relationships. The prefix is the
// one the main document's section properties and paragraphs are written with.
void SetupEmptyDOCXDocument(DOCXDocument* document, bool addParagraph);
void SetupEmptyDOCXDocumentEx(DOCXDocument* document, bool addParagraph, const String* prefix);
Ref<DOCXContentTypes> SetupContentTypes(DOCXDocument* document);
// The relationship to the main document is in the tree only: a package built here finds its main
// document through its content types.
Ref<Relationships> SetupRelationships();
void SetupMainDocument(DOCXMainDocument* mainDocument, bool addParagraph);
void SetupMainDocumentRelationships(DOCXDocument* document);
Ref<XMLDocument> SetupFontTable();
void AddFont(XMLDocument* fontTable, const String* name, const String* panose, const String* charset,
             const String* family, const String* pitch, const String* usb0, const String* usb1, const String* usb2,
             const String* usb3, const String* csb0, const String* csb1);
// An empty numbering part ("w:numbering").
Ref<XMLDocument> SetupNumbering();
// A footnotes or endnotes part holding only its separator and continuation separator entries.
Ref<XMLDocument> SetupFootnotes();
Ref<XMLDocument> SetupEndnotes();
Ref<XMLDocument> DoSetupFootEndnotes(const char16_t* rootName, const char16_t* entryName);

// --- the default styles part ------------------------------------------------------------------
Ref<XMLDocument> SetupStyles(DOCXDocument* document);
// Only what differs from the latent-style defaults is written; kNoLatentPriority writes none.
inline constexpr uint32_t kNoLatentPriority = UINT32_MAX;
void AddLatentStyleException(XMLTag* latentStyles, const String* name, bool semiHidden, uint32_t priority,
                             bool unhideWhenUsed, uint32_t qFormat);
void AddNormalStyle(XMLTag* root);
void AddDefaultParagraphFontStyle(XMLTag* root);
void AddTableNormalStyle(XMLTag* root);
void AddNumberingStyle(XMLTag* root);
void AddBulletedListStyle(XMLTag* root);
void AddTableGridStyle(XMLTag* root);
void AddTableCellMar(XMLTag* cellMargins, const String* side, int32_t twips);
void AddTableBorder(XMLTag* borders, const String* side);
void AddHeaderFooterStyles(bool header, XMLTag* root);

// --- picture markup -----------------------------------------------------------------------------
// Sizes and offsets in EMU; the extent is the unscaled size, the picture size the shown one. The
// package gets a content type for the picture's kind and the run a no-proof setting; the drawing
// is appended to the run's element and returned.
XMLTag* AddDrawing(DOCXDocument* document, DOCXRun* run, uint32_t drawingNumber, const String* relationshipId,
                   int32_t imageType, int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth,
                   int32_t pictureHeight);
XMLTag* DoAddDrawing(XMLTag* runTag, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                     int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth, int32_t pictureHeight);
XMLTag* AddFloatingImage(DOCXDocument* document, DOCXRun* run, uint32_t drawingNumber, const String* relationshipId,
                         int32_t imageType, int32_t x, int32_t y, int32_t extentWidth, int32_t extentHeight,
                         int32_t pictureWidth, int32_t pictureHeight, const WrapDistances& distances);
// The anchor states the distances text keeps from the picture.
XMLTag* DoAddImageTags(XMLTag* runTag, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                       int32_t x, int32_t y, int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth,
                       int32_t pictureHeight, const WrapDistances& distances);
// Keeps an anchor's position elements where they are, with new frames and offsets.
void AddPositionTags(XMLTag* anchor, int32_t x, int32_t y);
void DoAddPictureXMLTags(XMLTag* parent, uint32_t drawingNumber, const String* relationshipId, int32_t imageType,
                         int32_t extentWidth, int32_t extentHeight, int32_t pictureWidth, int32_t pictureHeight,
                         bool anchored);
// A media name pattern ("media/img%d.png") with the drawing number; none for no pattern.
Ref<String> PictureMediaName(const String* pattern, uint32_t drawingNumber);
// The Default content types of "jpeg", "png" and "gif", and of the extension of the picture kind's
// media name when it is another, so that no media part is left without a content type.
void AddImageContentTypeDefaults(DOCXDocument* document, int32_t imageType);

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
