/*
 * Keeps a "sectPr" element and a set of cached attribute texts in step. DoSetup walks the children
 * once, keeping a reference to each element it knows and the texts of its attributes. A setter
 * stores its own copy of the text, has ensureSectionElement provide a "sectPr" if needed, then
 * makes or edits the child; null values remove instead. The element fields decide between editing
 * and making, so a wrapper over an existing "sectPr" needs DoSetup before its setters, or they
 * would add a second child beside the one already there.
 */
#include "engine/formats/docx/DOCXSectionProperties.h"

#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"

namespace tsr {

namespace {

// The prefix is passed separately, so this lookup follows the prefix of the owning document.
Ref<String> sectionAttributeText(const XMLTag* element, const String* prefix, const char16_t* localName) {
    return element->GetUnquotedAttributeValueEx(prefix, String::literal(localName).get());
}

// Takes the whole qualified name, so "w:w" or "r:id" is looked up as written, whatever
// GetNamespace returns.
Ref<String> fixedSectionAttribute(const XMLTag* element, const char16_t* name) {
    return element->GetUnquotedAttributeValue(String::literal(name).get());
}

// A null value deletes the attribute, which lets callers pass optional values straight through.
// Present values go through the escaping helper, as text from a caller may hold characters that
// XML reserves.
void setSectionAttribute(XMLTag* element, const String* name, const String* value) {
    if (value) DOCXHelper::setEscapedAttribute(element, name, value);
    else element->DeleteAttributeByName(name);
}

// Makes a new String, so the cached field doesn't depend on the caller's object, which arrives as
// a plain pointer without ownership. Null stays null and means "not given".
Ref<String> ownSectionText(const String* text) { return text ? String::create(text->view()) : nullptr; }

}  // namespace

// With its default argument this is also the constructor copy() uses, which then fills in both
// owners itself.
DOCXSectionProperties::DOCXSectionProperties(DOCXParagraphProperties* owner) : m_pDOCXParagraphProperties(owner) {}

DOCXSectionProperties::DOCXSectionProperties(DOCXMainDocument* owner) : m_pDOCXMainDocument(owner) {}

DOCXSectionProperties::~DOCXSectionProperties() = default;

// The main document is asked first, then the object behind the paragraph properties. Both owners
// are held weakly and may be gone; "w" then stands in, because callers dereference the result
// without checking it.
Ref<String> DOCXSectionProperties::GetNamespace() const {
    if (DOCXMainDocument* main = m_pDOCXMainDocument.get()) return main->GetNamespace();
    if (Ref<DOCXParagraphProperties> owner = m_pDOCXParagraphProperties.lock()) {
        if (Ref<DOCXDocumentObject> object = owner->m_pDOCXDocumentObject_.lock()) return object->GetNamespace();
    }
    return String::literal(u"w");
}

// Joins prefix and local name: "w" and "pgSz" give "w:pgSz".
Ref<String> DOCXSectionProperties::prefixed(const char16_t* localName) const {
    std::u16string name(GetNamespace()->view());
    name += u':';
    name += localName;
    return String::create(std::move(name));
}

// Also serves DoSetup as its "already read" test, so a "sectPr" with none of these children is
// walked again on each call. "titlePg" is not counted because it is looked up on demand and has no
// field.
bool DOCXSectionProperties::HasProperties() const {
    return m_pXMLPageSizeTag || m_pXMLPageMarginsTag || m_pXMLColumnsTag || m_pXMLDocGridTag ||
           m_pXMLDefaultHeaderReferenceTag || m_pXMLEvenHeaderReferenceTag || m_pXMLFirstHeaderReferenceTag ||
           m_pXMLDefaultFooterReferenceTag || m_pXMLEvenFooterReferenceTag || m_pXMLFirstFooterReferenceTag ||
           m_pXMLTypeTag;
}

void DOCXSectionProperties::DoSetup() {
    // Once an element is known the walk is skipped, so a repeated call doesn't overwrite the
    // cached texts.
    if (!m_pXMLPropertiesTag || HasProperties()) return;
    const Ref<String> prefix = GetNamespace();
    // The view points into the string held by "prefix", which has to live as long as the loop uses
    // it.
    const std::u16string_view p = prefix->view();
    // Where an element occurs twice, the later one replaces the earlier in the fields: with two
    // "cols", the second supplies both the element and its texts.
    for (uint32_t i = 0; i < m_pXMLPropertiesTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, p, u"pgSz")) {
            m_pXMLPageSizeTag = child;
            m_psWidth = sectionAttributeText(child, prefix.get(), u"w");
            m_psHeight = sectionAttributeText(child, prefix.get(), u"h");
        } else if (DOCXHelper::elementNameIs(child, p, u"pgMar")) {
            m_pXMLPageMarginsTag = child;
            m_psTop = sectionAttributeText(child, prefix.get(), u"top");
            m_psBottom = sectionAttributeText(child, prefix.get(), u"bottom");
            m_psLeft = sectionAttributeText(child, prefix.get(), u"left");
            m_psRight = sectionAttributeText(child, prefix.get(), u"right");
            m_psHeader = sectionAttributeText(child, prefix.get(), u"header");
            m_psFooter = sectionAttributeText(child, prefix.get(), u"footer");
            m_psGutter = sectionAttributeText(child, prefix.get(), u"gutter");
        } else if (DOCXHelper::elementNameIs(child, p, u"cols")) {
            m_pXMLColumnsTag = child;
            m_psColsNum = sectionAttributeText(child, prefix.get(), u"num");
            m_psColsSpace = sectionAttributeText(child, prefix.get(), u"space");
        } else if (DOCXHelper::elementNameIs(child, p, u"docGrid")) {
            m_pXMLDocGridTag = child;
            m_psLinePitch = sectionAttributeText(child, prefix.get(), u"linePitch");
            m_psGridType = sectionAttributeText(child, prefix.get(), u"type");
        } else if (DOCXHelper::elementNameIs(child, p, u"headerReference") ||
                   DOCXHelper::elementNameIs(child, p, u"footerReference")) {
            // Both reference elements share this branch; the flag picks the header or the footer
            // field in each assignment below.
            const bool header = DOCXHelper::elementNameIs(child, p, u"headerReference");
            Ref<String> kind = sectionAttributeText(child, prefix.get(), u"type");
            // The id belongs to the relationships namespace, so it is read with "r" and not with
            // the document's own prefix.
            Ref<String> id = fixedSectionAttribute(child, u"r:id");
            // A reference without a type can't be matched to a field and is passed over; a type
            // other than the three below is ignored too.
            if (!kind) continue;
            if (kind->view() == u"default") {
                (header ? m_pXMLDefaultHeaderReferenceTag : m_pXMLDefaultFooterReferenceTag) = child;
                (header ? m_psDefaultHeaderReferenceId : m_psDefaultFooterReferenceId) = id;
            } else if (kind->view() == u"even") {
                (header ? m_pXMLEvenHeaderReferenceTag : m_pXMLEvenFooterReferenceTag) = child;
                (header ? m_psEvenHeaderReferenceId : m_psEvenFooterReferenceId) = id;
            } else if (kind->view() == u"first") {
                (header ? m_pXMLFirstHeaderReferenceTag : m_pXMLFirstFooterReferenceTag) = child;
                (header ? m_psFirstHeaderReferenceId : m_psFirstFooterReferenceId) = id;
            }
        } else if (DOCXHelper::elementNameIs(child, p, u"type")) {
            m_pXMLTypeTag = child;
            m_psType = sectionAttributeText(child, prefix.get(), u"val");
        } else if (DOCXHelper::elementNameIs(child, p, u"bidi")) {
            m_pXMLRTLTag = child;
        }
    }
}

// Does nothing when "sectPr" is already known. The paragraph's "pPr" is used only if it exists and
// is not made here, so m_pXMLPropertiesTag can still be null afterwards; ensureSectionElement
// reports that to the setters.
void DOCXSectionProperties::SetupXMLPropertiesTag() {
    if (m_pXMLPropertiesTag) return;
    XMLTag* parent = nullptr;
    if (DOCXMainDocument* main = m_pDOCXMainDocument.get()) {
        parent = main->m_pXMLContainerTag.get();
    } else if (Ref<DOCXParagraphProperties> owner = m_pDOCXParagraphProperties.lock()) {
        parent = owner->m_pXMLPropertiesTag;
    }
    if (parent) m_pXMLPropertiesTag = parent->CreateSubTag(prefixed(u"sectPr").get(), false);
}

// Reads the element and not m_psWidth and m_psHeight. Null outputs are skipped, so a caller can
// ask for one dimension. The result tells only that "pgSz" exists, not that either attribute does.
bool DOCXSectionProperties::GetPageSize(Ref<String>* width, Ref<String>* height) const {
    if (!m_pXMLPageSizeTag) return false;
    if (width) *width = fixedSectionAttribute(m_pXMLPageSizeTag, u"w:w");
    if (height) *height = fixedSectionAttribute(m_pXMLPageSizeTag, u"w:h");
    return true;
}

bool DOCXSectionProperties::GetPageMargins(Ref<String>* top, Ref<String>* right, Ref<String>* bottom, Ref<String>* left,
                                           Ref<String>* header, Ref<String>* footer, Ref<String>* gutter) const {
    if (!m_pXMLPageMarginsTag) return false;
    // Pairs each output with its attribute name, so the loop can skip the null outputs a caller
    // isn't interested in.
    const std::pair<Ref<String>*, const char16_t*> outputs[] = {
        {top, u"w:top"},       {right, u"w:right"},   {bottom, u"w:bottom"}, {left, u"w:left"},
        {header, u"w:header"}, {footer, u"w:footer"}, {gutter, u"w:gutter"}};
    for (const auto& [output, name] : outputs)
        if (output) *output = fixedSectionAttribute(m_pXMLPageMarginsTag, name);
    return true;
}

// True with an existing child says nothing about m_pXMLPropertiesTag, which may still be null. The
// setters therefore use m_pXMLPropertiesTag only after finding their child missing, the case in
// which true guarantees it.
bool DOCXSectionProperties::ensureSectionElement(const XMLTag* child) {
    // A copy names the elements but not their "sectPr": it edits them where they are instead of
    // making a second "sectPr".
    if (child) return true;
    SetupXMLPropertiesTag();
    return m_pXMLPropertiesTag != nullptr;
}

// Takes the field itself by reference: clearing it makes the next setter create a new element
// instead of writing to one that has left the tree.
void DOCXSectionProperties::removeSectionChild(Ref<XMLTag>& element) {
    if (element && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(element);
    element = nullptr;
}

// The cached texts are replaced first, so they hold the new values even when there is no owner
// element to put a "sectPr" in.
void DOCXSectionProperties::SetPageSize(const String* width, const String* height) {
    m_psWidth = ownSectionText(width);
    m_psHeight = ownSectionText(height);
    if (!width && !height) {
        if (m_pXMLPropertiesTag) {
            // Finds the element by name and not through the field, so removal also works when the
            // field was never filled.
            if (XMLTag* first = m_pXMLPropertiesTag->FindSubTag(prefixed(u"pgSz").get(), 0))
                m_pXMLPropertiesTag->DeleteSubTag(first);
        }
        m_pXMLPageSizeTag = nullptr;
        return;
    }
    if (!ensureSectionElement(m_pXMLPageSizeTag)) return;
    if (!m_pXMLPageSizeTag) m_pXMLPageSizeTag = m_pXMLPropertiesTag->CreateSubTagEx(prefixed(u"pgSz").get(), false, 0);
    // Each attribute is handled on its own: width "12240" with a null height writes the width and
    // deletes any height left from before.
    setSectionAttribute(m_pXMLPageSizeTag, prefixed(u"w").get(), width);
    setSectionAttribute(m_pXMLPageSizeTag, prefixed(u"h").get(), height);
}

// Shared by the four margin setters; the field and the attribute name passed in must belong
// together. Example: with only top and left present, clearing top keeps "pgMar" for left, and
// clearing left then removes the whole element. Header, footer and gutter attributes count as well
// and keep it in place.
void DOCXSectionProperties::setMargin(Ref<String>& field, const char16_t* attribute, const String* value) {
    field = ownSectionText(value);
    if (!value) {
        // Clearing a margin never creates "pgMar" merely to delete an attribute from it.
        if (!m_pXMLPageMarginsTag) return;
        m_pXMLPageMarginsTag->DeleteAttributeByName(prefixed(attribute).get());
        if (m_pXMLPageMarginsTag->GetAttributeCount() == 0) removeSectionChild(m_pXMLPageMarginsTag);
        return;
    }
    if (!ensureSectionElement(m_pXMLPageMarginsTag)) return;
    if (!m_pXMLPageMarginsTag)
        m_pXMLPageMarginsTag = m_pXMLPropertiesTag->CreateSubTagEx(prefixed(u"pgMar").get(), false, 0);
    setSectionAttribute(m_pXMLPageMarginsTag, prefixed(attribute).get(), value);
}

void DOCXSectionProperties::SetTopMargin(const String* value) { setMargin(m_psTop, u"top", value); }
void DOCXSectionProperties::SetBottomMargin(const String* value) { setMargin(m_psBottom, u"bottom", value); }
void DOCXSectionProperties::SetLeftMargin(const String* value) { setMargin(m_psLeft, u"left", value); }
void DOCXSectionProperties::SetRightMargin(const String* value) { setMargin(m_psRight, u"right", value); }

// The two values are independent: number "2" with null spacing writes "w:num" and deletes
// "w:space". Only when both are null does the element itself go.
void DOCXSectionProperties::SetCols(const String* number, const String* spacing) {
    m_psColsNum = ownSectionText(number);
    m_psColsSpace = ownSectionText(spacing);
    if (!number && !spacing) {
        removeSectionChild(m_pXMLColumnsTag);
        return;
    }
    if (!ensureSectionElement(m_pXMLColumnsTag)) return;
    if (!m_pXMLColumnsTag)
        m_pXMLColumnsTag = m_pXMLPropertiesTag->CreateSubTagEx(String::literal(u"w:cols").get(), false, 0);
    setSectionAttribute(m_pXMLColumnsTag, String::literal(u"w:num").get(), number);
    setSectionAttribute(m_pXMLColumnsTag, String::literal(u"w:space").get(), spacing);
}

// The kind is the "val" of a child element and not an attribute of "sectPr", so a null kind
// removes the whole child.
void DOCXSectionProperties::SetType(const String* kind) {
    m_psType = ownSectionText(kind);
    if (!kind) {
        removeSectionChild(m_pXMLTypeTag);
        return;
    }
    if (!ensureSectionElement(m_pXMLTypeTag)) return;
    if (!m_pXMLTypeTag) m_pXMLTypeTag = m_pXMLPropertiesTag->CreateSubTag(prefixed(u"type").get(), false);
    setSectionAttribute(m_pXMLTypeTag, prefixed(u"val").get(), kind);
}

// Does the work of the six reference setters. The type is written only when the element is made; a
// later call changes just the id, since a known element already carries its kind. Example: an even
// header with "rId7" gives a "w:headerReference" of type "even" with "r:id" "rId7". Each new
// reference goes in at index 0, so the one made last stands first.
void DOCXSectionProperties::setReference(Ref<XMLTag>& element, Ref<String>& field, bool header, const char16_t* kind,
                                         const String* relationshipId) {
    field = ownSectionText(relationshipId);
    if (!relationshipId) {
        removeSectionChild(element);
        return;
    }
    if (!ensureSectionElement(element)) return;
    if (!element) {
        // The references open the section's properties, ahead of its page setup.
        element = m_pXMLPropertiesTag->CreateSubTagEx(
            String::literal(header ? u"w:headerReference" : u"w:footerReference").get(), false, 0);
        element->AddAttribute(String::literal(u"w:type").get(), String::literal(kind).get());
    }
    setSectionAttribute(element, String::literal(u"r:id").get(), relationshipId);
}

// This and the five setters below differ only in what they bind: element field, id field, header
// flag and kind have to name the same reference, matching the assignments in DoSetup.
void DOCXSectionProperties::SetDefaultHeaderReference(const String* id) {
    setReference(m_pXMLDefaultHeaderReferenceTag, m_psDefaultHeaderReferenceId, true, u"default", id);
}
void DOCXSectionProperties::SetEvenHeaderReference(const String* id) {
    setReference(m_pXMLEvenHeaderReferenceTag, m_psEvenHeaderReferenceId, true, u"even", id);
}
void DOCXSectionProperties::SetFirstHeaderReference(const String* id) {
    setReference(m_pXMLFirstHeaderReferenceTag, m_psFirstHeaderReferenceId, true, u"first", id);
}
void DOCXSectionProperties::SetDefaultFooterReference(const String* id) {
    setReference(m_pXMLDefaultFooterReferenceTag, m_psDefaultFooterReferenceId, false, u"default", id);
}
void DOCXSectionProperties::SetEvenFooterReference(const String* id) {
    setReference(m_pXMLEvenFooterReferenceTag, m_psEvenFooterReferenceId, false, u"even", id);
}
void DOCXSectionProperties::SetFirstFooterReference(const String* id) {
    setReference(m_pXMLFirstFooterReferenceTag, m_psFirstFooterReferenceId, false, u"first", id);
}

namespace {

// An on-off element's value: on without "val", off for "0", "false" or "off".
bool sectionSwitchIsOn(XMLTag* element, const String* valueName) {
    Ref<String> value = element->GetUnquotedAttributeValue(valueName);
    // A bare element has no value and means on. The comparisons are exact, so any text other than
    // the three listed counts as on.
    if (!value) return true;
    const std::u16string_view text = value->view();
    return text != u"0" && text != u"false" && text != u"off";
}

}  // namespace

// Searches "sectPr" on each call, as no field caches "titlePg"; without a "sectPr" the answer is
// false.
bool DOCXSectionProperties::GetTitlePage() const {
    XMLTag* present = m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(prefixed(u"titlePg").get(), 0) : nullptr;
    return present && sectionSwitchIsOn(present, prefixed(u"val").get());
}

void DOCXSectionProperties::SetTitlePage(bool titlePage) {
    const Ref<String> name = prefixed(u"titlePg");
    XMLTag* present = m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(name.get(), 0) : nullptr;
    if (!titlePage) {
        // Off is expressed by absence: the element is deleted and not given an off value.
        if (present) m_pXMLPropertiesTag->DeleteSubTag(present);
        return;
    }
    // There is no cached child to offer, so null makes the helper insist on "sectPr" itself, which
    // the code below dereferences.
    if (present || !ensureSectionElement(nullptr)) return;
    // It comes before the document grid, the last of the elements written here.
    uint32_t at = m_pXMLPropertiesTag->GetSubTagCount();
    // With children "pgSz", "pgMar", "docGrid" the index becomes 2 and the new element lands
    // between the last two. Without a known grid it stays at the child count, which appends.
    if (m_pXMLDocGridTag)
        for (uint32_t i = 0; i < m_pXMLPropertiesTag->GetSubTagCount(); ++i)
            if (m_pXMLPropertiesTag->GetSubTag(i) == m_pXMLDocGridTag.get()) at = i;
    m_pXMLPropertiesTag->CreateSubTagEx(name.get(), false, at);
}

// Elements and strings are shared, not cloned. Setters replace a cached string instead of altering
// it, so new texts stay with the object that was set, while edits to a shared element show through
// both, for instance in GetPageSize. Members are copied one by one, so a new field has to be added
// here to be carried over.
Ref<DOCXSectionProperties> DOCXSectionProperties::copy() const {
    auto other = make<DOCXSectionProperties>();
    other->m_pDOCXMainDocument = m_pDOCXMainDocument;
    other->m_pDOCXParagraphProperties = m_pDOCXParagraphProperties;
    other->m_pXMLPageSizeTag = m_pXMLPageSizeTag;
    other->m_pXMLPageMarginsTag = m_pXMLPageMarginsTag;
    other->m_pXMLColumnsTag = m_pXMLColumnsTag;
    other->m_pXMLDocGridTag = m_pXMLDocGridTag;
    other->m_pXMLDefaultHeaderReferenceTag = m_pXMLDefaultHeaderReferenceTag;
    other->m_pXMLEvenHeaderReferenceTag = m_pXMLEvenHeaderReferenceTag;
    other->m_pXMLFirstHeaderReferenceTag = m_pXMLFirstHeaderReferenceTag;
    other->m_pXMLDefaultFooterReferenceTag = m_pXMLDefaultFooterReferenceTag;
    other->m_pXMLEvenFooterReferenceTag = m_pXMLEvenFooterReferenceTag;
    other->m_pXMLFirstFooterReferenceTag = m_pXMLFirstFooterReferenceTag;
    other->m_pXMLTypeTag = m_pXMLTypeTag;
    other->m_psWidth = m_psWidth;
    other->m_psHeight = m_psHeight;
    other->m_psTop = m_psTop;
    other->m_psRight = m_psRight;
    other->m_psBottom = m_psBottom;
    other->m_psLeft = m_psLeft;
    other->m_psHeader = m_psHeader;
    other->m_psFooter = m_psFooter;
    other->m_psGutter = m_psGutter;
    other->m_psColsNum = m_psColsNum;
    other->m_psColsSpace = m_psColsSpace;
    other->m_psLinePitch = m_psLinePitch;
    other->m_psGridType = m_psGridType;
    other->m_psDefaultHeaderReferenceId = m_psDefaultHeaderReferenceId;
    other->m_psEvenHeaderReferenceId = m_psEvenHeaderReferenceId;
    other->m_psFirstHeaderReferenceId = m_psFirstHeaderReferenceId;
    other->m_psDefaultFooterReferenceId = m_psDefaultFooterReferenceId;
    other->m_psEvenFooterReferenceId = m_psEvenFooterReferenceId;
    other->m_psFirstFooterReferenceId = m_psFirstFooterReferenceId;
    other->m_psType = m_psType;
    return other;
}

}  // namespace tsr
