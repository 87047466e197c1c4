#include "engine/formats/docx/DOCXRun.h"

#include <algorithm>
#include <cassert>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// White space at an edge of run text, which a reader would drop without "xml:space": the C
// library's space class in the C locale, and the en and em spaces.
bool isRunEdgeSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x2002 || c == 0x2003; }

// The first child of that literal name, its "w:id" going to the id when it is found.
XMLTag* findRunReference(const XMLTag* run, std::u16string_view name, Ref<String>& id) {
    XMLTag* tag = OpenXMLHelper::findDrawingChildNamed(run, name);
    if (tag) id = tag->GetUnquotedAttributeValue(String::literal(u"w:id").get());
    return tag;
}

}  // namespace

DOCXRun::DOCXRun(DOCXBaseChildObject* parent) : DOCXParagraphObject(parent) {}

DOCXRun::~DOCXRun() = default;

XMLTag* DOCXRun::findPrefixedChild(const char16_t* localName) const {
    if (!m_pXMLContainerTag) return nullptr;
    const Ref<String> prefix = GetNamespace();
    for (uint32_t i = 0; i < m_pXMLContainerTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLContainerTag->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, prefix->view(), localName)) return child;
    }
    return nullptr;
}

// --- text --------------------------------------------------------------------------------------

void DOCXRun::SetupText() {
    if (m_psText_) return;
    m_pTextTag = findPrefixedChild(u"t");
    if (!m_pTextTag) {
        m_pTextTag = findPrefixedChild(u"delText");
        if (m_pTextTag) m_bDeletedText = true;
    }
    if (!m_pTextTag) {
        m_psText_ = MutableString::create();
    } else if (String* written = m_pTextTag->CTextOverride()) {
        // Text a run wrote is held as it is meant, not as file text.
        m_psText_ = MutableString::create(written->view());
    } else {
        m_psText_ = m_pTextTag->GetMutableCText(true);
    }
}

MutableString* DOCXRun::GetText() {
    SetupText();
    return m_psText_.get();
}

bool DOCXRun::IsText() {
    SetupText();
    return m_pTextTag != nullptr;
}

bool DOCXRun::HasText() { return !GetText()->empty(); }

bool DOCXRun::IsDrawing() {
    SetupDrawing();
    return m_pDrawing->m_pXMLDrawingTag_ != nullptr;
}

uint32_t DOCXRun::GetTextLength() { return GetText()->length(); }

DOCXRun::GlyphKind DOCXRun::glyphKind() {
    if (IsText()) return GlyphKind::Text;
    if (IsFldChar() || IsInstrText()) return GlyphKind::None;
    if (IsDrawing()) return GlyphKind::Object;
    if (IsBreak() || isCarriageReturn()) return GlyphKind::Break;
    if (IsTab() || IsPTab()) return GlyphKind::Tab;
    if (isNoBreakHyphen()) return GlyphKind::NoBreakHyphen;
    if (isSoftHyphen()) return GlyphKind::SoftHyphen;
    if (IsFootnoteReference() || IsEndnoteReference() || IsCommentReference()) return GlyphKind::Object;
    return GlyphKind::None;
}

uint32_t DOCXRun::GetGlyphLength() {
    switch (glyphKind()) {
        case GlyphKind::Text: return GetTextLength();
        case GlyphKind::None: return 0;
        default: return 1;
    }
}

void DOCXRun::appendGlyphText(MutableString* text) {
    if (!text) return;
    switch (glyphKind()) {
        case GlyphKind::Text: text->appendString(m_psText_.get()); break;
        case GlyphKind::None: break;
        case GlyphKind::Tab: text->appendCharacter(u'\t'); break;
        case GlyphKind::Break: text->appendCharacter(u'\r'); break;
        case GlyphKind::NoBreakHyphen: text->appendCharacter(0x2011); break;
        case GlyphKind::SoftHyphen: text->appendCharacter(0x00AD); break;
        case GlyphKind::Object: text->appendCharacter(0xFFFC); break;
    }
}

void DOCXRun::SetupRunProperties() {
    if (m_pRunProperties) return;
    m_pRunProperties = make<DOCXRunProperties>(this);
    m_pRunProperties->m_pXMLPropertiesTag = findPrefixedChild(u"rPr");
    m_pRunProperties->Setup_(false);
}

DOCXRunProperties* DOCXRun::GetRunProperties() {
    SetupRunProperties();
    return m_pRunProperties.get();
}

void DOCXRun::writeTextToElement() {
    // A copy: an element copied later must not share a string the run goes on changing.
    if (m_pTextTag) m_pTextTag->SetCText(String::create(m_psText_->view()));
}

void DOCXRun::InsertText(const String* text, uint32_t index) {
    SetupText();
    if (!m_pTextTag) return AppendText(text);
    if (index > m_psText_->length()) return;
    if (text) m_psText_->insertString(text->view(), index);
    writeTextToElement();
    m_pTextTag->SetAttribute(String::literal(u"xml:space").get(), String::literal(u"preserve").get());
}

void DOCXRun::AppendText(const String* text) {
    SetupText();
    if (m_pTextTag) {
        m_psText_->appendString(text);
    } else {
        m_psText_ = MutableString::create(text ? text->view() : std::u16string_view());
        if (m_pXMLContainerTag)
            m_pTextTag = m_pXMLContainerTag->CreateSubTag(
                OpenXMLHelper::CreateXMLTagName(GetNamespace().get(), String::literal(u"t").get()).get(), false);
    }
    TextUpdated();
}

void DOCXRun::TextUpdated() {
    writeTextToElement();
    SetupPreserveSpace();
}

void DOCXRun::SetupPreserveSpace() {
    SetupText();
    if (!m_pTextTag || m_psText_->empty()) return;
    if (!isRunEdgeSpace(m_psText_->u16().front()) && !isRunEdgeSpace(m_psText_->u16().back())) return;
    m_pTextTag->SetAttribute(String::literal(u"xml:space").get(), String::literal(u"preserve").get());
}

void DOCXRun::DeleteChars(uint32_t index, uint32_t count) {
    SetupText();
    if (!m_pTextTag) return;
    const uint32_t length = m_psText_->length();
    if (index > length || count > length - index) {
        // The model's offsets should lie inside the run; should they not, the run's own text is
        // what may be cut, never a range past it.
        assert(!"a deletion past the end of the run's text");
        index = std::min(index, length);
        count = std::min(count, length - index);
    }
    if (count == 0) return;
    m_psText_->deleteCharactersInRange(index, count);
    writeTextToElement();
}

Ref<DOCXRun> DOCXRun::splitOff(uint32_t index, XMLTag* searchRoot, DOCXBaseChildObject* newParent,
                               bool keepTextElementName) {
    if (!searchRoot || !m_pXMLContainerTag) return nullptr;
    ObjectRef parentHolder;
    const int32_t at = searchRoot->FindSubTagIndex(m_pXMLContainerTag, &parentHolder);
    auto* xmlParent = cast<XMLTag>(parentHolder.Object());
    if (at < 0 || !xmlParent) return nullptr;
    SetupText();
    if (index > m_psText_->length()) {
        assert(!"a run split past the end of its text");
        index = m_psText_->length();
    }
    Ref<DOCXRun> added = make<DOCXRun>(newParent);
    added->m_pXMLContainerTag =
        xmlParent->CreateSubTagEx(String::literal(u"w:r").get(), false, static_cast<uint32_t>(at) + 1);
    // The new "w:r" is empty, so the copy of the properties becomes its first child.
    if (XMLTag* properties = findPrefixedChild(u"rPr")) added->m_pXMLContainerTag->AddTag(properties->copy(), true);
    if (m_pTextTag) {
        const Ref<String> name = keepTextElementName ? m_pTextTag->GetName_() : String::literal(u"w:t");
        added->m_pTextTag = added->m_pXMLContainerTag->CreateSubTag(name.get(), false);
        added->m_bDeletedText = keepTextElementName && m_bDeletedText;
        added->m_psText_ = MutableString::create(m_psText_->view().substr(index));
        added->TextUpdated();
        m_psText_->deleteCharactersInRange(index, m_psText_->length() - index);
        TextUpdated();
    } else {
        added->m_psText_ = MutableString::create();
    }
    return added;
}

// --- drawing and media -------------------------------------------------------------------------

void DOCXRun::SetupDrawing() {
    if (m_pDrawing) return;
    m_pDrawing = make<DOCXDrawing>(this, true);
    XMLTag* drawing = findPrefixedChild(u"drawing");
    if (!drawing) drawing = findPrefixedChild(u"pict");
    if (!drawing) {
        XMLTag* alternate = OpenXMLHelper::findDrawingChildNamed(m_pXMLContainerTag, u"mc:AlternateContent");
        XMLTag* fallback = OpenXMLHelper::findDrawingChildNamed(alternate, u"mc:Fallback");
        if (fallback) drawing = OpenXMLHelper::findDrawingChild(fallback, GetNamespace()->view(), u"pict");
    }
    m_pDrawing->m_pXMLDrawingTag_ = drawing;
}

void DOCXRun::DeleteMedia() {
    DOCXMainDocument* main = GetMainDocument();
    Ref<DOCXDocument> document = main ? main->m_pDOCXDocument.lock() : nullptr;
    if (!document) return;
    if (IsDrawing()) {
        if (Ref<String> id = m_pDrawing->GetBlipEmbedRefId()) document->deleteMainDocumentMedia(id.get());
    } else if (IsFootnoteReference()) {
        document->DeleteFootnote(m_psFootEndnoteReferenceID.get());
    } else if (IsEndnoteReference()) {
        document->DeleteEndnote(m_psFootEndnoteReferenceID.get());
    }
}

// --- the other children ------------------------------------------------------------------------

void DOCXRun::SetupBreak() {
    if (m_pXMLBreakTag) return;
    m_pXMLBreakTag = findPrefixedChild(u"br");
    if (m_pXMLBreakTag)
        m_psBreakType =
            m_pXMLBreakTag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"type").get());
}

void DOCXRun::SetupTab() {
    if (!m_pXMLTabTag) m_pXMLTabTag = findPrefixedChild(u"tab");
}

void DOCXRun::SetupPTab() {
    if (!m_pXMLPTabTag) m_pXMLPTabTag = findPrefixedChild(u"ptab");
}

void DOCXRun::SetupFldChar() {
    if (m_pXMLFldCharTag) return;
    m_pXMLFldCharTag = findPrefixedChild(u"fldChar");
    if (m_pXMLFldCharTag)
        m_psFldCharType =
            m_pXMLFldCharTag->GetUnquotedAttributeValueEx(GetNamespace().get(), String::literal(u"fldCharType").get());
}

void DOCXRun::SetupInstrText() {
    if (!m_pXMLInstrTextTag) m_pXMLInstrTextTag = findPrefixedChild(u"instrText");
}

void DOCXRun::SetupFootnoteReference() {
    if (!m_pXMLFootnoteReferenceTag)
        m_pXMLFootnoteReferenceTag =
            findRunReference(m_pXMLContainerTag, u"w:footnoteReference", m_psFootEndnoteReferenceID);
}

void DOCXRun::SetupFootnoteRef() {
    if (!m_pXMLFootnoteRefTag)
        m_pXMLFootnoteRefTag = OpenXMLHelper::findDrawingChildNamed(m_pXMLContainerTag, u"w:footnoteRef");
}

void DOCXRun::SetupEndnoteReference() {
    if (!m_pXMLEndnoteReferenceTag)
        m_pXMLEndnoteReferenceTag =
            findRunReference(m_pXMLContainerTag, u"w:endnoteReference", m_psFootEndnoteReferenceID);
}

void DOCXRun::SetupEndnoteRef() {
    if (!m_pXMLEndnoteRefTag)
        m_pXMLEndnoteRefTag = OpenXMLHelper::findDrawingChildNamed(m_pXMLContainerTag, u"w:endnoteRef");
}

void DOCXRun::SetupCommentReference() {
    if (!m_pXMLCommentReferenceTag)
        m_pXMLCommentReferenceTag = findRunReference(m_pXMLContainerTag, u"w:commentReference", m_psCommentReferenceID);
}

bool DOCXRun::IsBreak() {
    SetupBreak();
    return m_pXMLBreakTag != nullptr;
}

bool DOCXRun::IsTab() {
    SetupTab();
    return m_pXMLTabTag != nullptr;
}

bool DOCXRun::IsPTab() {
    SetupPTab();
    return m_pXMLPTabTag != nullptr;
}

bool DOCXRun::IsFldChar() {
    SetupFldChar();
    return m_pXMLFldCharTag != nullptr;
}

bool DOCXRun::IsInstrText() {
    SetupInstrText();
    return m_pXMLInstrTextTag != nullptr;
}

bool DOCXRun::IsFootnoteReference() {
    SetupFootnoteReference();
    return m_pXMLFootnoteReferenceTag != nullptr;
}

bool DOCXRun::IsFootnoteRef() {
    SetupFootnoteRef();
    return m_pXMLFootnoteRefTag != nullptr;
}

bool DOCXRun::IsEndnoteReference() {
    SetupEndnoteReference();
    return m_pXMLEndnoteReferenceTag != nullptr;
}

bool DOCXRun::IsEndnoteRef() {
    SetupEndnoteRef();
    return m_pXMLEndnoteRefTag != nullptr;
}

bool DOCXRun::IsCommentReference() {
    SetupCommentReference();
    return m_pXMLCommentReferenceTag != nullptr;
}

bool DOCXRun::isNoBreakHyphen() {
    if (!m_pXMLNoBreakHyphenTag) m_pXMLNoBreakHyphenTag = findPrefixedChild(u"noBreakHyphen");
    return m_pXMLNoBreakHyphenTag != nullptr;
}

bool DOCXRun::isSoftHyphen() {
    if (!m_pXMLSoftHyphenTag) m_pXMLSoftHyphenTag = findPrefixedChild(u"softHyphen");
    return m_pXMLSoftHyphenTag != nullptr;
}

bool DOCXRun::isCarriageReturn() {
    if (!m_pXMLCarriageReturnTag) m_pXMLCarriageReturnTag = findPrefixedChild(u"cr");
    return m_pXMLCarriageReturnTag != nullptr;
}

}  // namespace tsr
