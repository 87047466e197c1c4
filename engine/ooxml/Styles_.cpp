/*
 * Finds style entries by id and builds new word-processing styles, each as an element in the
 * part's tree and an entry pointing at it. The paragraph and character makers differ only in the
 * type they pass to DoCreateStyle, which gets its entry from the virtual CreateStyle, so a derived
 * part can supply its own entry class. FindStyle sees only entries already in m_pStyles_.
 */
#include "engine/ooxml/Styles_.h"

#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"

namespace tsr {

namespace {

// Attribute values are stored and written as given, so names typed by a user ("R&D") are
// escaped before they go into the tree.
void addStyleAttribute(XMLTag* tag, const char16_t* name, const String* value) {
    tag->AddAttribute(String::literal(name).get(), RirizoReruzu::XMLEncodeWithAutoRelease(value, true).get());
}

void addStyleValueChild(XMLTag* style, const char16_t* name, const String* value) {
    XMLTag* child = style->CreateSubTag(String::literal(name).get(), false);
    addStyleAttribute(child, u"w:val", value);
}

}  // namespace

void OXMLStyle_::Setup() {
    if (m_bSetup) return;
    DoSetup();
    // Set after DoSetup returns, so an override must not call Setup on the same entry: it would
    // recurse.
    m_bSetup = true;
}

Styles_::Styles_(OpenXMLDocument* document) : m_pOpenXMLDocument(document), m_pStyles_(MutableArray::create()) {}

Ref<OXMLStyle_> Styles_::CreateStyle() { return make<OXMLStyle_>(this); }

OXMLStyle_* Styles_::FindStyle(const String* styleId) const {
    if (!styleId) return nullptr;
    for (const auto& object : *m_pStyles_) {
        auto* style = dynamic_cast<OXMLStyle_*>(object.get());
        // Objects of another class and entries without an id are passed over.
        if (style && style->m_psStyleId && style->m_psStyleId->isEqualToString(styleId)) return style;
    }
    return nullptr;
}

Ref<OXMLStyle_> Styles_::CreateParagraphStyle(const String* styleId, const String* name, const String* basedOn,
                                              const String* linkedStyleId, bool unhideWhenUsed) {
    return DoCreateStyle(String::literal(u"paragraph").get(), styleId, name, basedOn, linkedStyleId, unhideWhenUsed);
}

Ref<OXMLStyle_> Styles_::CreateCharacterStyle(const String* styleId, const String* name, const String* basedOn,
                                              const String* linkedStyleId, bool unhideWhenUsed) {
    return DoCreateStyle(String::literal(u"character").get(), styleId, name, basedOn, linkedStyleId, unhideWhenUsed);
}

Ref<OXMLStyle_> Styles_::DoCreateStyle(const String* type, const String* styleId, const String* name,
                                       const String* basedOn, const String* linkedStyleId, bool unhideWhenUsed) {
    if (!m_pXMLDocument) return nullptr;
    Ref<OXMLStyle_> style = CreateStyle();
    // The entry keeps plain copies while the tree gets escaped text, so FindStyle compares
    // unescaped ids.
    style->m_psType = type ? type->copy() : nullptr;
    style->m_psStyleId = styleId ? styleId->copy() : nullptr;
    XMLTag* tag = m_pXMLDocument->GetRootTag()->CreateSubTag(String::literal(u"w:style").get(), false);
    style->m_pXMLStyleTag = tag;
    addStyleAttribute(tag, u"w:type", type);
    // A base entry starts without a default value, so this is written only when an overriding
    // CreateStyle has filled it in.
    if (style->m_psDefault) addStyleAttribute(tag, u"w:default", style->m_psDefault.get());
    addStyleAttribute(tag, u"w:styleId", styleId);
    // The children below follow the order WordprocessingML sets for w:style; a new kind of child
    // has to go in at its own place in that sequence.
    addStyleValueChild(tag, u"w:name", name);
    addStyleValueChild(tag, u"w:basedOn", basedOn);
    if (linkedStyleId) addStyleValueChild(tag, u"w:link", linkedStyleId);
    addStyleValueChild(tag, u"w:uiPriority", String::literal(u"99").get());
    tag->CreateSubTag(String::literal(u"w:semiHidden").get(), false);
    if (unhideWhenUsed) tag->CreateSubTag(String::literal(u"w:unhideWhenUsed").get(), false);
    return style;
}

}  // namespace tsr
