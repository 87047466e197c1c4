#include "engine/formats/docx/DOCXRunProperties.h"

#include <cstring>
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// clang-format off
// The underline values by their style number; index 0 stands for "none" and is never matched.
constexpr std::u16string_view kRunUnderlineNames[] = {
    u"", u"single", u"dash", u"dashDotDotHeavy", u"dashDotHeavy", u"dashedHeavy", u"dashLong", u"dashLongHeavy",
    u"dotDash", u"dotDotDash", u"dotted", u"dottedHeavy", u"double", u"thick", u"wave", u"wavyDouble", u"wavyHeavy",
    u"words",
};
// clang-format on

int32_t runUnderlineStyleOf(const String* value) {
    if (!value || value->empty()) return 1;
    for (int32_t style = 1; style < int32_t(std::size(kRunUnderlineNames)); ++style)
        if (value->view() == kRunUnderlineNames[style]) return style;
    return 0;
}

// The attribute prefix:localName of a run property element, matched where its name lies. Every
// run of a document has its properties read, and the strings made to name each attribute looked
// up (and to hold each value read only for a number or a switch) cost more than the look-up did.
// A name set on the tree (not parsed) is matched as the tag's own look-up matches it.
const XMLAttribute* runPropertyAttribute(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName) {
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag->m_pAttributes[i];
        if (const String* set = attribute->NameOverride(); set && !set->empty()) {
            if (attribute->MatchFullName(String::create(prefix).get(), String::create(localName).get()))
                return attribute;
            continue;
        }
        if (DOCXHelper::nameIsPrefixed(attribute->NameView(), prefix, localName)) return attribute;
    }
    return nullptr;
}

// The value as the tag's look-up gives it: unquoted and decoded; null where it is absent.
Ref<String> runPropertyValue(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName) {
    const XMLAttribute* attribute = runPropertyAttribute(tag, prefix, localName);
    return attribute ? attribute->GetUnquotedValue(true) : nullptr;
}

// The font a fonts element names, as runPropertyValue gives it. Run after run names the same font:
// the name last made is given again for the same text, where each run made a string of its own
// (a third of the properties' reading). Strings are never changed once made, so sharing one is
// safe; each thread keeps its own.
Ref<String> runFontName(const XMLTag* fonts, std::u16string_view prefix) {
    const XMLAttribute* attribute = runPropertyAttribute(fonts, prefix, u"ascii");
    if (!attribute) return nullptr;
    Ref<String> decoded;
    const std::u16string_view text = OpenXMLHelper::attributeTextInPlace(attribute, &decoded);
    if (text.empty()) return RirizoReruzu::GetEmptyString();
    static thread_local Ref<String> last;
    // Compared by the library a word at a time: unit by unit, a name of fifteen units took 130
    // instructions.
    if (!last || last->length() != text.size() ||
        std::memcmp(last->view().data(), text.data(), text.size() * sizeof(char16_t)) != 0)
        last = decoded ? std::move(decoded) : String::create(text);
    return last;
}

// A boolean property element: on unless its "val" says off.
bool runToggleIsOn(const XMLTag* tag, std::u16string_view prefix) {
    const XMLAttribute* value = runPropertyAttribute(tag, prefix, u"val");
    Ref<String> decoded;
    return !value || OpenXMLHelper::boolFromText(OpenXMLHelper::attributeTextInPlace(value, &decoded));
}

}  // namespace

DOCXRunProperties::DOCXRunProperties(DOCXRun* run) : m_pDOCXRun(run) {}

Ref<String> DOCXRunProperties::GetNamespace() const {
    if (DOCXRun* run = m_pDOCXRun.get()) return run->GetNamespace();
    return String::literal(u"w");
}

Ref<String> DOCXRunProperties::prefixedName(const char16_t* localName) const {
    return OpenXMLHelper::CreateXMLTagName(GetNamespace().get(), String::literal(localName).get());
}

void DOCXRunProperties::DoSetup() {
    if (!m_pXMLPropertiesTag) return;
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view();
    // The names as views of known length: most tests then fail on the length alone.
    using namespace std::string_view_literals;
    for (uint32_t i = 0; i < m_pXMLPropertiesTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
        if (!child) continue;
        const std::u16string_view name = DOCXHelper::localNameUnder(child->NameView(), p);
        if (DOCXHelper::sameName(name, u"rFonts"sv)) {
            m_pXMLFontsTag = child;
            m_psFont = runFontName(child, p);
            m_psThemeFont = runPropertyValue(child, p, u"asciiTheme");
        } else if (DOCXHelper::sameName(name, u"sz"sv)) {
            m_pXMLSzTag = child;
        } else if (DOCXHelper::sameName(name, u"szCs"sv)) {
            m_pXMLSzCsTag = child;
        } else if (DOCXHelper::sameName(name, u"b"sv)) {
            m_pXMLBoldTag = child;
            m_bBold = runToggleIsOn(child, p);
        } else if (DOCXHelper::sameName(name, u"i"sv)) {
            m_pXMLItalicTag = child;
            m_bItalic = runToggleIsOn(child, p);
        } else if (DOCXHelper::sameName(name, u"u"sv)) {
            m_pXMLUnderlineTag = child;
            m_psUnderline = runPropertyValue(child, p, u"val");
        } else if (DOCXHelper::sameName(name, u"color"sv)) {
            m_pXMLColorTag = child;
            m_psColor = runPropertyValue(child, p, u"val");
        } else if (DOCXHelper::sameName(name, u"highlight"sv)) {
            m_pXMLHighlightTag = child;
            m_psHighlight = runPropertyValue(child, p, u"val");
        } else if (DOCXHelper::sameName(name, u"shd"sv)) {
            m_pXMLShadingTag = child;
        } else if (DOCXHelper::sameName(name, u"strike"sv)) {
            m_pXMLStrikeTag = child;
            m_bStrike = runToggleIsOn(child, p);
        } else if (DOCXHelper::sameName(name, u"vanish"sv)) {
            m_pXMLVanishTag = child;
        } else if (DOCXHelper::sameName(name, u"noProof"sv)) {
            m_pXMLNoProofTag = child;
            m_bNoProof = true;
        }
    }
}

bool DOCXRunProperties::HasProperties() const {
    for (const XMLTag* tag :
         {m_pXMLFontsTag, m_pXMLSzTag, m_pXMLSzCsTag, m_pXMLBoldTag, m_pXMLItalicTag, m_pXMLUnderlineTag,
          m_pXMLColorTag, m_pXMLHighlightTag, m_pXMLShadingTag, m_pXMLNoProofTag, m_pXMLStrikeTag})
        if (tag) return true;
    return false;
}

double DOCXRunProperties::GetFontSize(bool* isSet) {
    if (!m_bFontSizeSetup) {
        m_bFontSizeSetup = true;
        // The value is read in the size element's own prefix, whatever the wrapper's is.
        for (XMLTag* tag : {m_pXMLSzTag, m_pXMLSzCsTag}) {
            if (!tag) continue;
            if (const XMLAttribute* value = runPropertyAttribute(tag, tag->NamespaceView(), u"val")) {
                Ref<String> decoded;
                m_fontSize_ = OpenXMLHelper::NumberFromText(OpenXMLHelper::attributeTextInPlace(value, &decoded)) * 0.5;
                m_bFontSizeSet = true;
            }
            break;
        }
    }
    if (isSet && m_bFontSizeSet) *isSet = true;
    return m_fontSize_;
}

bool DOCXRunProperties::GetBold(bool* isSet) const {
    if (isSet) *isSet = m_pXMLBoldTag != nullptr;
    return m_bBold;
}

bool DOCXRunProperties::GetItalic(bool* isSet) const {
    if (isSet) *isSet = m_pXMLItalicTag != nullptr;
    return m_bItalic;
}

bool DOCXRunProperties::GetNoProof(bool* isSet) const {
    if (isSet) *isSet = m_pXMLNoProofTag != nullptr;
    return m_bNoProof;
}

bool DOCXRunProperties::GetStrike(bool* isSet) const {
    if (isSet) *isSet = m_pXMLStrikeTag != nullptr;
    return m_bStrike;
}

int32_t DOCXRunProperties::GetUnderlineStyle(bool* isSet) const {
    if (isSet) *isSet = m_pXMLUnderlineTag != nullptr;
    return m_pXMLUnderlineTag ? runUnderlineStyleOf(m_psUnderline.get()) : 0;
}

bool DOCXRunProperties::GetShadingColor_(uint32_t* color) const {
    if (!m_pXMLShadingTag) return false;
    if (color) *color = OpenXMLHelper::ColorFromShdTag(m_pXMLShadingTag);
    return true;
}

XMLTag* DOCXRunProperties::makeRunPropertyChild(XMLTag*& field, const char16_t* localName) {
    if (field) return field;
    SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return nullptr;
    field = m_pXMLPropertiesTag->CreateSubTag(prefixedName(localName).get(), false);
    return field;
}

void DOCXRunProperties::removeRunPropertyChild(XMLTag*& field) {
    if (field && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(field);
    field = nullptr;
}

void DOCXRunProperties::SetFont(const String* name) {
    m_psFont = name ? Ref<String>(const_cast<String*>(name)) : nullptr;
    if (!name) return removeRunPropertyChild(m_pXMLFontsTag);
    if (XMLTag* fonts = makeRunPropertyChild(m_pXMLFontsTag, u"rFonts")) {
        DOCXHelper::setEscapedAttribute(fonts, prefixedName(u"ascii").get(), name);
        DOCXHelper::setEscapedAttribute(fonts, prefixedName(u"hAnsi").get(), name);
    }
}

void DOCXRunProperties::SetFontSize(double points) {
    m_bFontSizeSetup = true;
    m_fontSize_ = points;
    m_bFontSizeSet = points != 0.0;
    if (points == 0.0) {
        removeRunPropertyChild(m_pXMLSzTag);
        return removeRunPropertyChild(m_pXMLSzCsTag);
    }
    // Half-points truncated towards zero; a size outside the unsigned range stops at its limit.
    const std::string digits = std::to_string(SaturatingCast<uint32_t>(points * 2.0));
    const Ref<String> value = String::fromUTF8(digits);
    const Ref<String> valName = prefixedName(u"val");
    for (XMLTag* tag : {makeRunPropertyChild(m_pXMLSzTag, u"sz"), makeRunPropertyChild(m_pXMLSzCsTag, u"szCs")})
        if (tag) tag->SetAttribute(valName.get(), value.get());
}

void DOCXRunProperties::SetBold(bool bold) {
    m_bBold = bold;
    if (!bold) return removeRunPropertyChild(m_pXMLBoldTag);
    // An element kept from the file may say off; the bare element says on, as the cache does.
    if (XMLTag* tag = makeRunPropertyChild(m_pXMLBoldTag, u"b"))
        if (!runToggleIsOn(tag, GetNamespace()->view())) tag->DeleteAttributeByName(prefixedName(u"val").get());
}

void DOCXRunProperties::SetItalic(bool italic) {
    m_bItalic = italic;
    if (!italic) return removeRunPropertyChild(m_pXMLItalicTag);
    if (XMLTag* tag = makeRunPropertyChild(m_pXMLItalicTag, u"i"))
        if (!runToggleIsOn(tag, GetNamespace()->view())) tag->DeleteAttributeByName(prefixedName(u"val").get());
}

// A toggle written bare when on and kept with "w:val" "0" when off, so that one the run's style
// sets is switched off rather than inherited.
void DOCXRunProperties::setToggleChild(XMLTag*& field, const char16_t* localName, bool on) {
    XMLTag* tag = makeRunPropertyChild(field, localName);
    if (!tag) return;
    const Ref<String> valName = prefixedName(u"val");
    if (on) tag->DeleteAttributeByName(valName.get());
    else tag->SetAttribute(valName.get(), String::literal(u"0").get());
}

void DOCXRunProperties::SetStrike(bool strike) {
    m_bStrike = strike;
    setToggleChild(m_pXMLStrikeTag, u"strike", strike);
}

void DOCXRunProperties::SetVanish(bool vanish) { setToggleChild(m_pXMLVanishTag, u"vanish", vanish); }

void DOCXRunProperties::SetDoubleStrike(bool strike) { setToggleChild(m_pXMLDoubleStrikeTag, u"dstrike", strike); }

void DOCXRunProperties::SetVerticalAlign(int32_t script) {
    if (script != 1 && script != 2) return removeRunPropertyChild(m_pXMLVerticalAlignTag);
    if (XMLTag* tag = makeRunPropertyChild(m_pXMLVerticalAlignTag, u"vertAlign"))
        tag->SetAttribute(prefixedName(u"val").get(),
                          String::literal(script == 1 ? u"superscript" : u"subscript").get());
}

void DOCXRunProperties::SetUnderlineStyle(int32_t style) {
    m_psUnderline = style != 0 ? String::literal(u"single") : nullptr;
    if (style == 0) return removeRunPropertyChild(m_pXMLUnderlineTag);
    const bool existed = m_pXMLUnderlineTag != nullptr;
    XMLTag* tag = makeRunPropertyChild(m_pXMLUnderlineTag, u"u");
    if (!tag) return;
    const Ref<String> valName = prefixedName(u"val");
    // A kept element whose value means no underline ("none", an unknown word) is made single.
    if (existed && runUnderlineStyleOf(tag->GetUnquotedAttributeValue(valName.get()).get()) != 0) return;
    tag->SetAttribute(valName.get(), m_psUnderline.get());
}

void DOCXRunProperties::SetColor(const String* color) {
    m_psColor = color ? Ref<String>(const_cast<String*>(color)) : nullptr;
    if (!color) return removeRunPropertyChild(m_pXMLColorTag);
    if (XMLTag* tag = makeRunPropertyChild(m_pXMLColorTag, u"color"))
        DOCXHelper::setEscapedAttribute(tag, prefixedName(u"val").get(), color);
}

void DOCXRunProperties::SetHighlight(const String* highlight) {
    m_psHighlight = highlight ? Ref<String>(const_cast<String*>(highlight)) : nullptr;
    if (!highlight) return removeRunPropertyChild(m_pXMLHighlightTag);
    if (XMLTag* tag = makeRunPropertyChild(m_pXMLHighlightTag, u"highlight"))
        DOCXHelper::setEscapedAttribute(tag, prefixedName(u"val").get(), highlight);
}

void DOCXRunProperties::SetNoProof(bool noProof) {
    m_bNoProof = noProof;
    if (!noProof) return removeRunPropertyChild(m_pXMLNoProofTag);
    if (m_pXMLNoProofTag) return;
    SetupXMLPropertiesTag();
    if (m_pXMLPropertiesTag)
        m_pXMLNoProofTag = m_pXMLPropertiesTag->CreateSubTag(String::literal(u"w:noProof").get(), false);
}

void DOCXRunProperties::SetupXMLPropertiesTag() {
    DOCXRun* run = m_pDOCXRun.get();
    if (m_pXMLPropertiesTag || !run || !run->m_pXMLContainerTag) return;
    m_pXMLPropertiesTag = run->m_pXMLContainerTag->CreateSubTagEx(prefixedName(u"rPr").get(), false, 0);
}

void DOCXRunProperties::SetRunRTL(bool rtl) {
    SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return;
    const Ref<String> name = String::literal(u"w:rtl");
    XMLTag* existing = m_pXMLPropertiesTag->FindSubTag(name.get(), 0);
    if (rtl && !existing) m_pXMLPropertiesTag->CreateSubTag(name.get(), false);
    else if (!rtl && existing) m_pXMLPropertiesTag->DeleteSubTag(existing);
}

void DOCXRunProperties::SetStyleId(const String* styleId) {
    if (styleId) SetupXMLPropertiesTag();
    if (!m_pXMLPropertiesTag) return;
    const Ref<String> prefix = GetNamespace();
    XMLTag* existing = nullptr;
    for (uint32_t i = 0; !existing && i < m_pXMLPropertiesTag->GetSubTagCount(); ++i)
        if (XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
            DOCXHelper::elementNameIs(child, prefix->view(), u"rStyle"))
            existing = child;
    if (!styleId) {
        if (existing) m_pXMLPropertiesTag->DeleteSubTag(existing);
        return;
    }
    if (!existing) existing = m_pXMLPropertiesTag->CreateSubTagEx(prefixedName(u"rStyle").get(), false, 0);
    DOCXHelper::setEscapedAttribute(existing, prefixedName(u"val").get(), styleId);
}

}  // namespace tsr
