#include "engine/formats/docx/DOCXParagraphProperties.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// The cached text is the object's own: a caller's mutable string may change afterwards.
Ref<String> ownCopyOfPropertyText(const String* text) { return text ? String::create(text->view()) : nullptr; }

}  // namespace

// --- DOCXDocumentObjectProperties ----------------------------------------------------------------

DOCXDocumentObjectProperties::DOCXDocumentObjectProperties(DOCXDocumentObject* owner) : m_pDOCXDocumentObject_(owner) {}

DOCXDocumentObjectProperties::~DOCXDocumentObjectProperties() = default;

Ref<String> DOCXDocumentObjectProperties::GetNamespace() const {
    if (DOCXDocumentObject* owner = m_pDOCXDocumentObject_.get()) return owner->GetNamespace();
    return String::literal(u"w");
}

Ref<String> DOCXDocumentObjectProperties::prefixedName(const char16_t* localName) const {
    return OpenXMLHelper::CreateXMLTagName(GetNamespace().get(), String::literal(localName).get());
}

void DOCXDocumentObjectProperties::setElementAttribute(XMLTag*& element, const String* elementName,
                                                       const String* attributeName, Ref<String>& cached,
                                                       const String* value) {
    cached = ownCopyOfPropertyText(value);
    if (value) {
        SetupXMLPropertiesTag();
        if (!element) {
            if (!m_pXMLPropertiesTag) return;
            element = m_pXMLPropertiesTag->CreateSubTagEx(elementName, false, 0);
        }
        DOCXHelper::setEscapedAttribute(element, attributeName, value);
        return;
    }
    if (!element) return;
    element->DeleteAttributeByName(attributeName);
    if (element->GetAttributeCount() != 0) return;
    if (m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(element);
    element = nullptr;
}

void DOCXDocumentObjectProperties::SetIndentHang(const String* value) {
    setElementAttribute(m_pXMLIndentTag_, String::literal(u"w:ind").get(), String::literal(u"w:hanging").get(),
                        m_psIndentHang_, value);
}

void DOCXDocumentObjectProperties::SetIndentFirstLine(const String* value) {
    setElementAttribute(m_pXMLIndentTag_, String::literal(u"w:ind").get(), String::literal(u"w:firstLine").get(),
                        m_psIndentFirstLine_, value);
}

void DOCXDocumentObjectProperties::SetLeftIndent(const String* value) {
    setElementAttribute(m_pXMLIndentTag_, prefixedName(u"ind").get(), prefixedName(u"left").get(), m_psLeftIndent_,
                        value);
}

void DOCXDocumentObjectProperties::SetRightIndent(const String* value) {
    setElementAttribute(m_pXMLIndentTag_, prefixedName(u"ind").get(), prefixedName(u"right").get(), m_psRightIndent_,
                        value);
}

void DOCXDocumentObjectProperties::SetStyle(const String* styleId) {
    // The owner looks its style object up once; a new reference must be looked up again, or the
    // formatting and list labels it answers with stay those of the old style.
    if (DOCXDocumentObject* owner = m_pDOCXDocumentObject_.get()) {
        owner->m_pStyle = nullptr;
        owner->m_bStyleSetup = false;
    }
    if (styleId)
        return setElementAttribute(m_pXMLStyleTag_, prefixedName(u"pStyle").get(), prefixedName(u"val").get(),
                                   m_psStyle_, styleId);
    m_psStyle_ = nullptr;
    if (m_pXMLStyleTag_ && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLStyleTag_);
    m_pXMLStyleTag_ = nullptr;
}

// --- DOCXParagraphProperties ---------------------------------------------------------------------

DOCXParagraphProperties::DOCXParagraphProperties(DOCXParagraph* owner) : DOCXDocumentObjectProperties(owner) {}

DOCXParagraphProperties::~DOCXParagraphProperties() = default;

XMLTag* DOCXParagraphProperties::findPropertyChild(const char16_t* localName) const {
    if (!m_pXMLPropertiesTag) return nullptr;
    return OpenXMLHelper::findDrawingChild(m_pXMLPropertiesTag, GetNamespace()->view(), localName);
}

void DOCXParagraphProperties::DoSetup() {
    if (!m_pXMLPropertiesTag) return;
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view();
    auto value = [&prefix](const XMLTag* tag, const char16_t* name) {
        return tag->GetUnquotedAttributeValueEx(prefix.get(), String::literal(name).get());
    };
    for (uint32_t i = 0; i < m_pXMLPropertiesTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, p, u"pStyle")) {
            m_pXMLStyleTag_ = child;
            m_psStyle_ = value(child, u"val");
        } else if (DOCXHelper::elementNameIs(child, p, u"jc")) {
            m_pXMLAlignTag = child;
            m_psAlign = value(child, u"val");
        } else if (DOCXHelper::elementNameIs(child, p, u"ind")) {
            m_pXMLIndentTag_ = child;
            m_psIndentHang_ = value(child, u"hanging");
            m_psIndentFirstLine_ = value(child, u"firstLine");
            m_psLeftIndent_ = value(child, u"left");
            m_psRightIndent_ = value(child, u"right");
        } else if (DOCXHelper::elementNameIs(child, p, u"spacing")) {
            m_pXMLSpacingTag = child;
            m_psSpacingBefore = value(child, u"before");
            m_psSpacingAfter = value(child, u"after");
            m_psSpacingLine = value(child, u"line");
            m_psSpacingLineRule = value(child, u"lineRule");
            m_bBeforeAutospacing = OpenXMLHelper::BoolFromString(value(child, u"beforeAutospacing").get());
            m_bAfterAutospacing = OpenXMLHelper::BoolFromString(value(child, u"afterAutospacing").get());
        } else if (DOCXHelper::elementNameIs(child, p, u"contextualSpacing")) {
            // An on/off property: w:val="0" (or "false", "off") turns off what a style turns on.
            const Ref<String> on = value(child, u"val");
            m_bContextualSpacingPresent = true;
            m_bContextualSpacing = !on || OpenXMLHelper::BoolFromString(on.get());
        } else if (DOCXHelper::elementNameIs(child, p, u"pageBreakBefore")) {
            m_pXMLPageBreakBeforeTag = child;
        } else if (DOCXHelper::elementNameIs(child, p, u"numPr")) {
            m_pNumberProperties = make<DOCXNumberProperties>(this);
            SetupNumberPropertiesFromXMLTag(child);
        } else if (DOCXHelper::elementNameIs(child, p, u"rPr")) {
            m_pXMLRunPropsTag = child;
            m_pXMLVanishTag = OpenXMLHelper::findDrawingChild(child, p, u"vanish");
        } else if (DOCXHelper::elementNameIs(child, p, u"sectPr")) {
            m_pSectionProperties = make<DOCXSectionProperties>(this);
            m_pSectionProperties->m_pXMLPropertiesTag = child;
            m_pSectionProperties->Setup_(false);
        } else if (DOCXHelper::elementNameIs(child, p, u"tabs")) {
            m_pXMLTabs = child;
        } else if (DOCXHelper::elementNameIs(child, p, u"bidi")) {
            m_pXMLRTLTag = child;
        } else if (DOCXHelper::elementNameIs(child, p, u"cnfStyle")) {
            m_psCnfStyle = value(child, u"val");
        }
    }
}

void DOCXParagraphProperties::SetupXMLPropertiesTag() {
    if (m_pXMLPropertiesTag) return;
    DOCXDocumentObject* owner = m_pDOCXDocumentObject_.get();
    if (!owner || !owner->m_pXMLContainerTag) return;
    m_pXMLPropertiesTag = owner->m_pXMLContainerTag->CreateSubTagEx(prefixedName(u"pPr").get(), false, 0);
}

void DOCXParagraphProperties::SetAlign(const String* align) {
    if (align)
        return setElementAttribute(m_pXMLAlignTag, prefixedName(u"jc").get(), prefixedName(u"val").get(), m_psAlign,
                                   align);
    m_psAlign = nullptr;
    if (m_pXMLAlignTag && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLAlignTag);
    m_pXMLAlignTag = nullptr;
}

void DOCXParagraphProperties::SetSpacingBefore(const String* value) {
    setElementAttribute(m_pXMLSpacingTag, prefixedName(u"spacing").get(), prefixedName(u"before").get(),
                        m_psSpacingBefore, value);
}

void DOCXParagraphProperties::SetSpacingAfter(const String* value) {
    setElementAttribute(m_pXMLSpacingTag, prefixedName(u"spacing").get(), prefixedName(u"after").get(),
                        m_psSpacingAfter, value);
}

void DOCXParagraphProperties::SetSpacingLine(const String* line, const String* rule) {
    m_psSpacingLine = ownCopyOfPropertyText(line);
    m_psSpacingLineRule = ownCopyOfPropertyText(rule);
    if (line || rule) {
        SetupXMLPropertiesTag();
        if (!m_pXMLSpacingTag && m_pXMLPropertiesTag)
            m_pXMLSpacingTag = m_pXMLPropertiesTag->CreateSubTagEx(String::literal(u"w:spacing").get(), false, 0);
    }
    auto removeEmptySpacing = [this] {
        if (!m_pXMLSpacingTag || m_pXMLSpacingTag->GetAttributeCount() != 0) return;
        if (m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLSpacingTag);
        m_pXMLSpacingTag = nullptr;
    };
    const Ref<String> lineName = String::literal(u"w:line"), ruleName = String::literal(u"w:lineRule");
    if (line) {
        DOCXHelper::setEscapedAttribute(m_pXMLSpacingTag, lineName.get(), line);
    } else if (m_pXMLSpacingTag) {
        m_pXMLSpacingTag->DeleteAttributeByName(lineName.get());
        removeEmptySpacing();
    }
    if (rule) {
        DOCXHelper::setEscapedAttribute(m_pXMLSpacingTag, ruleName.get(), rule);
    } else if (m_pXMLSpacingTag) {
        m_pXMLSpacingTag->DeleteAttributeByName(ruleName.get());
        removeEmptySpacing();
    }
}

void DOCXParagraphProperties::SetContextualSpacing(bool contextualSpacing) {
    if (contextualSpacing == m_bContextualSpacing) return;
    m_bContextualSpacing = contextualSpacing;
    m_bContextualSpacingPresent = contextualSpacing;
    SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return;
    // A w:val="0" the file wrote goes before the flag is set again, so the element stands once.
    const Ref<String> name = String::literal(u"w:contextualSpacing");
    m_pXMLPropertiesTag->DeleteSubTagByName(name.get());
    if (contextualSpacing) m_pXMLPropertiesTag->CreateSubTagEx(name.get(), false, 0);
}

bool DOCXParagraphProperties::GetPageBreakBefore(bool* present) const {
    *present = m_pXMLPageBreakBeforeTag != nullptr;
    if (!m_pXMLPageBreakBeforeTag) return false;
    Ref<String> value = m_pXMLPageBreakBeforeTag->GetUnquotedAttributeValueEx(
        m_pXMLPageBreakBeforeTag->GetNamespace().get(), String::literal(u"val").get());
    return !value || OpenXMLHelper::BoolFromString(value.get());
}

bool DOCXParagraphProperties::GetToggle(const char16_t* localName, bool* present) const {
    XMLTag* tag = m_pXMLPropertiesTag ? findPropertyChild(localName) : nullptr;
    *present = tag != nullptr;
    if (!tag) return false;
    Ref<String> value = tag->GetUnquotedAttributeValueEx(tag->GetNamespace().get(), String::literal(u"val").get());
    return !value || OpenXMLHelper::BoolFromString(value.get());
}

void DOCXParagraphProperties::SetToggle(const char16_t* localName, bool on) {
    // The properties the schema puts first, in its order.
    static constexpr std::u16string_view kLeading[] = {u"pStyle", u"keepNext", u"keepLines", u"pageBreakBefore"};
    const std::u16string_view name(localName);
    size_t rank = 0;
    while (rank < std::size(kLeading) && kLeading[rank] != name) ++rank;
    SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return;
    if (XMLTag* old = findPropertyChild(localName)) m_pXMLPropertiesTag->DeleteSubTag(old);
    uint32_t at = 0;
    for (uint32_t i = 0; i < m_pXMLPropertiesTag->GetSubTagCount(); ++i) {
        std::u16string_view child = m_pXMLPropertiesTag->GetSubTag(i)->NameView();
        if (const size_t colon = child.find(u':'); colon != std::u16string_view::npos) child.remove_prefix(colon + 1);
        for (size_t before = 0; before < rank && before < std::size(kLeading); ++before)
            if (child == kLeading[before]) at = i + 1;
    }
    XMLTag* element = m_pXMLPropertiesTag->CreateSubTagEx(prefixedName(localName).get(), false, at);
    if (!on) element->AddAttribute(prefixedName(u"val").get(), String::literal(u"0").get());
    if (name == u"pageBreakBefore") m_pXMLPageBreakBeforeTag = element;
}

bool DOCXParagraphProperties::GetVanish() const {
    if (!m_pXMLVanishTag) return false;
    Ref<String> value = m_pXMLVanishTag->GetUnquotedAttributeValueEx(m_pXMLVanishTag->GetNamespace().get(),
                                                                     String::literal(u"val").get());
    return !value || OpenXMLHelper::BoolFromString(value.get());
}

DOCXNumberProperties* DOCXParagraphProperties::GetNumberProperties() {
    SetupNumberProperties();
    return m_pNumberProperties.get();
}

DOCXNumberProperties* DOCXParagraphProperties::FindNumberProperties() {
    if (!m_pNumberProperties && !findPropertyChild(u"numPr")) return nullptr;
    return GetNumberProperties();
}

DOCXSectionProperties* DOCXParagraphProperties::FindSectionProperties() {
    if (!m_pSectionProperties && !findPropertyChild(u"sectPr")) return nullptr;
    return GetSectionProperties();
}

void DOCXParagraphProperties::SetupNumberProperties() {
    if (m_pNumberProperties) return;
    m_pNumberProperties = make<DOCXNumberProperties>(this);
    if (XMLTag* numPr = findPropertyChild(u"numPr")) SetupNumberPropertiesFromXMLTag(numPr);
}

void DOCXParagraphProperties::SetupNumberPropertiesFromXMLTag(XMLTag* numPr) {
    if (!m_pNumberProperties) m_pNumberProperties = make<DOCXNumberProperties>(this);
    DOCXNumberProperties* number = m_pNumberProperties.get();
    number->m_pXMLPropertiesTag = numPr;
    const Ref<String> prefix = GetNamespace();
    const Ref<String> val = String::literal(u"val");
    for (uint32_t i = 0; numPr && i < numPr->GetSubTagCount(); ++i) {
        XMLTag* child = numPr->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, prefix->view(), u"ilvl")) {
            number->m_pXMLLevelTag = child;
            number->m_psLevel = child->GetUnquotedAttributeValueEx(prefix.get(), val.get());
        } else if (DOCXHelper::elementNameIs(child, prefix->view(), u"numId")) {
            number->m_pXMLNumIdTag = child;
            number->m_psNumId = child->GetUnquotedAttributeValueEx(prefix.get(), val.get());
        }
    }
}

DOCXSectionProperties* DOCXParagraphProperties::GetSectionProperties() {
    SetupSectionProperties();
    return m_pSectionProperties.get();
}

void DOCXParagraphProperties::SetupSectionProperties() {
    if (m_pSectionProperties) return;
    m_pSectionProperties = make<DOCXSectionProperties>(this);
    m_pSectionProperties->m_pXMLPropertiesTag = findPropertyChild(u"sectPr");
    m_pSectionProperties->Setup_(false);
}

bool DOCXParagraphProperties::GetBorders(bool* left, bool* right, bool* top, bool* bottom, uint32_t* color,
                                         DOCXBorderRoom* room) {
    if (!m_pXMLPropertiesTag) return false;
    if (!m_pXMLBordersTag) m_pXMLBordersTag = findPropertyChild(u"pBdr");
    if (!m_pXMLBordersTag) return false;
    const Ref<String> namespacePrefix = GetNamespace();
    const std::u16string_view prefix = namespacePrefix->view();
    GetBorder(OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, u"left"), left);
    GetBorder(OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, u"right"), right);
    GetBorder(OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, u"top"), top);
    GetBorder(OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, u"bottom"), bottom);
    if (room) {
        // The widest line sets the room of all (the box is drawn in one width), and each side its
        // own distance; a side without a line takes none.
        *room = DOCXBorderRoom{};
        const char16_t* names[4] = {u"top", u"left", u"bottom", u"right"};
        for (size_t i = 0; i < 4; ++i) {
            const XMLTag* side = OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, names[i]);
            bool present = false;
            GetBorder(side, &present);
            if (!present) continue;
            const Ref<String> kind = side->GetUnquotedAttributeValue(String::literal(u"w:val").get());
            const Ref<String> size = side->GetUnquotedAttributeValue(String::literal(u"w:sz").get());
            const Ref<String> space = side->GetUnquotedAttributeValue(String::literal(u"w:space").get());
            float width = size ? float(OpenXMLHelper::NumberFromString(size.get())) / 8.0f : 0.0f;
            // Lines drawn twice (double, triple and the raised and sunk ones) take three widths.
            static constexpr std::u16string_view kDrawnTwice[] = {u"double", u"triple", u"threeDEmboss",
                                                                  u"threeDEngrave", u"outset", u"inset"};
            if (kind && std::find(std::begin(kDrawnTwice), std::end(kDrawnTwice), kind->view()) != std::end(kDrawnTwice))
                width *= 3;
            if (std::isfinite(width)) room->lineWidth = std::max(room->lineWidth, width);
            if (space) room->spaces[i] = float(OpenXMLHelper::NumberFromString(space.get()));
        }
    }
    if (!color) return true;
    *color = 0x000000FFu;
    for (const char16_t* name : {u"top", u"left", u"bottom", u"right"}) {
        const XMLTag* side = OpenXMLHelper::findDrawingChild(m_pXMLBordersTag, prefix, name);
        bool present = false;
        GetBorder(side, &present);
        if (!present) continue;
        *color = OpenXMLHelper::ColorFromColorString(
            side->GetUnquotedAttributeValue(String::literal(u"w:color").get()).get(), *color);
        break;
    }
    return true;
}

void DOCXParagraphProperties::GetBorder(const XMLTag* border, bool* present) const {
    if (!present) return;
    *present = false;
    if (!border) return;
    Ref<String> value = border->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    if (!value || value->empty()) return;
    *present = value->view() != u"nil" && value->view() != u"none";
}

bool DOCXParagraphProperties::GetShadingColor(uint32_t* color) {
    if (!m_pXMLPropertiesTag) return false;
    if (!m_pXMLShadingTag) m_pXMLShadingTag = findPropertyChild(u"shd");
    if (!m_pXMLShadingTag) return false;
    if (color) *color = OpenXMLHelper::ColorFromShdTag(m_pXMLShadingTag);
    return true;
}

void DOCXParagraphProperties::CopyTabStops(const DOCXParagraphProperties* other) {
    XMLTag* otherTabs = other ? other->m_pXMLTabs : nullptr;
    if (otherTabs == m_pXMLTabs) return;
    if (m_pXMLTabs && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLTabs);
    m_pXMLTabs = nullptr;
    if (!otherTabs || !m_pXMLPropertiesTag) return;
    Ref<XMLTag> copy = otherTabs->copy();
    m_pXMLTabs = copy.get();
    m_pXMLPropertiesTag->AddTag(std::move(copy), true);
}

// --- DOCXNumberProperties -------------------------------------------------------------------------

DOCXNumberProperties::DOCXNumberProperties(DOCXParagraphProperties* owner) : m_pDOCXParagraphProperties(owner) {}

DOCXNumberProperties::~DOCXNumberProperties() = default;

Ref<String> DOCXNumberProperties::GetNamespace() const {
    if (DOCXParagraphProperties* owner = m_pDOCXParagraphProperties.get()) return owner->GetNamespace();
    return String::literal(u"w");
}

uint32_t DOCXNumberProperties::GetListLevel() const {
    // Levels index nine-entry level tables: a negative one would read as a huge unsigned number,
    // and a file may name any level at all.
    const int32_t level = OpenXMLHelper::NumberFromString(m_psLevel.get());
    return level < 0 ? 0 : level > 8 ? 8 : static_cast<uint32_t>(level);
}

void DOCXNumberProperties::setValueChild(XMLTag*& element, const char16_t* name, Ref<String>& cached,
                                         const String* value) {
    cached = ownCopyOfPropertyText(value);
    SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return;
    if (!element) element = m_pXMLPropertiesTag->CreateSubTag(String::literal(name).get(), false);
    DOCXHelper::setEscapedAttribute(element, String::literal(u"w:val").get(), value);
}

void DOCXNumberProperties::SetLevel(const String* level) { setValueChild(m_pXMLLevelTag, u"w:ilvl", m_psLevel, level); }

void DOCXNumberProperties::SetNumId(const String* numId) {
    setValueChild(m_pXMLNumIdTag, u"w:numId", m_psNumId, numId);
}

void DOCXNumberProperties::SetValues(uint32_t level, const String* numId) {
    SetLevel(String::fromUTF8(std::to_string(level)).get());
    SetNumId(numId);
}

void DOCXNumberProperties::SetupXMLPropertiesTag() {
    if (m_pXMLPropertiesTag) return;
    Ref<DOCXParagraphProperties> owner = m_pDOCXParagraphProperties.lock();
    if (!owner) return;
    owner->SetupXMLPropertiesTag();
    if (owner->m_pXMLPropertiesTag)
        m_pXMLPropertiesTag = owner->m_pXMLPropertiesTag->CreateSubTag(String::literal(u"w:numPr").get(), false);
}

void DOCXNumberProperties::RemoveXMLPropertiesTag() {
    if (!m_pXMLPropertiesTag) return;
    if (Ref<DOCXParagraphProperties> owner = m_pDOCXParagraphProperties.lock()) {
        owner->SetupXMLPropertiesTag();
        if (owner->m_pXMLPropertiesTag) owner->m_pXMLPropertiesTag->DeleteSubTag(m_pXMLPropertiesTag);
    }
    m_pXMLPropertiesTag = nullptr;
    m_pXMLLevelTag = nullptr;
    m_pXMLNumIdTag = nullptr;
    m_psLevel = nullptr;
    m_psNumId = nullptr;
}

}  // namespace tsr
