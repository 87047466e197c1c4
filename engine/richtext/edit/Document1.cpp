#include "engine/richtext/edit/Document1.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"
#include "platform/foundation/Null.h"

namespace tsr {

DocumentModifier::DocumentModifier(OfficeDocument* document) : OfficeDocumentModifier(document) {}

DocumentModifier::~DocumentModifier() = default;

Document1::Document1()
    : m_pDocumentContent(make<DocumentContent>(this)),
      m_pReviewObjects(MutableArray::create()),
      m_authors(MutableArray::create()) {
    m_pOfficeDocumentModifier = make<DocumentModifier>(this);
}

Document1::~Document1() {
    // Records hold nodes and positions of this document's tree: they go first, while it stands.
    GetUndoManager()->RemoveAllActions();
}

DocumentModifier* Document1::GetDocumentModifier() {
    if (!m_pOfficeDocumentModifier) m_pOfficeDocumentModifier = make<DocumentModifier>(this);
    return cast<DocumentModifier>(m_pOfficeDocumentModifier.get());
}

DOCXDocument* Document1::GetDOCXDocument() const {
    auto* modifier = cast<DocumentModifier>(m_pOfficeDocumentModifier.get());
    return modifier ? modifier->m_pDOCXDocument.get() : nullptr;
}

uint32_t Document1::GetStyleCount() const { return m_pDocumentContent->GetStyleCount(); }

NamedStyle* Document1::GetStyle(uint32_t index) const { return m_pDocumentContent->GetStyle(index); }

NamedStyle* Document1::GetStyleNamed(std::u16string_view name, uint8_t kind) const {
    for (uint32_t i = 0; i < GetStyleCount(); ++i) {
        NamedStyle* style = GetStyle(i);
        if (style && uint8_t(style->m_eKind) == kind && style->styleName() && style->styleName()->view() == name)
            return style;
    }
    return nullptr;
}

uint32_t Document1::GetGlyphLength() const { return m_pDocumentContent->GetGlyphLength(); }

Ref<DocumentPosition> Document1::newStartPosition() const { return m_pDocumentContent->newStartPosition(); }

Ref<DocumentPosition> Document1::newOffsetPosition(uint32_t glyphOffset) const {
    return m_pDocumentContent->newOffsetPosition(glyphOffset);
}

Ref<DocumentRange> Document1::newRange(uint32_t start, uint32_t end) const {
    return DocumentRange::initWithOffsets(m_pDocumentContent.get(), start, end);
}

uint32_t Document1::GetSectionCount() const { return m_pDocumentContent->GetObjectCount(); }

Section1* Document1::GetSection(uint32_t index) const { return cast<Section1>(m_pDocumentContent->GetObject(index)); }

Section1* Document1::GetSectionAtOffset(uint32_t glyphOffset) const {
    // The stored children, so that asking does not make a section.
    uint32_t end = 0;
    const Array* stored = m_pDocumentContent->objects.get();
    for (uint32_t i = 0; stored && i < stored->count(); ++i) {
        auto* section = cast<Section1>(stored->objectAtIndex(i));
        if (!section) continue;
        end += section->GetGlyphLength();
        if (end > glyphOffset) return section;
    }
    return nullptr;
}

char16_t Document1::GetCharacterAtOffset(uint32_t glyphOffset) const {
    return m_pDocumentContent->GetCharacterAtOffset(glyphOffset);
}

uint32_t Document1::GetOffsetOfFirstColumnBreakFromOffset(uint32_t lower, uint32_t upper) const {
    return m_pDocumentContent->GetOffsetOfFirstColumnBreakFromOffset(lower, upper);
}

uint32_t Document1::GetOffsetOfFirstPageBreakFromOffset(uint32_t lower, uint32_t upper) const {
    return m_pDocumentContent->GetOffsetOfFirstPageBreakFromOffset(lower, upper);
}

namespace {

// Where glyph g of the node lies in the DOC file: its mark for the last glyph, else counted from
// the node's DOC offset.
uint32_t docOffsetInNodeWithMark(BaseChildObject1* node, uint32_t g) {
    if (node->GetGlyphOffset() + node->GetGlyphLength() - 1 == g)
        return node->GetDOCOffset() + node->GetDOCLength() - 1;
    return node->GetDOCOffset() + (g - node->GetGlyphOffset());
}

}  // namespace

uint32_t Document1::ConvertGlyphOffsetToDOCOffset(uint32_t g, ParagraphObject* after, bool skipZeroLength) const {
    Ref<DocumentPosition> position = newOffsetPosition(g);
    position->SetAfterParagraphObject(after);
    position->m_bSkipZeroLengthObjects = skipZeroLength;
    ParagraphObject* object =
        skipZeroLength && !after ? position->GetNonHiddenParagraphObject() : position->GetParagraphObject();
    if (object) return object->GetDOCOffset() + object->GlyphOffsetToDOCOffsetRelative(g - object->GetGlyphOffset());
    if (Paragraph1* paragraph = position->GetParagraphEx(false, true)) return docOffsetInNodeWithMark(paragraph, g);
    if (Table1* table = position->GetTable_(1)) {
        BaseChildObject1* child = table->GetBaseChildObjectAtOffsetEx(g, nullptr, true);
        if (child && child->GetGlyphOffset() + child->GetGlyphLength() - 1 == g)
            return child->GetDOCOffset() + child->GetDOCLength() - 1;
        return 0;
    }
    if (Section1* section = position->GetSection()) return docOffsetInNodeWithMark(section, g);
    return position->IsAtEndOfDocument() ? m_pDocumentContent->GetDOCAfter() : 0;
}

uint32_t Document1::ConvertDOCOffsetToGlyphOffset(uint32_t docOffset) const {
    return m_pDocumentContent->DoConvertDOCOffsetToGlyphOffset(docOffset);
}

int32_t Document1::ConvertGlyphOffsetToDOCXOffset(uint32_t g, ObjectRef* holder) const {
    if (Paragraph1* paragraph = m_pDocumentContent->GetParagraphAtOffset(g)) {
        // Inside a field whose result runs over package paragraphs, the result paragraph's own.
        uint32_t inside = 0;
        DOCXParagraph* linked = paragraph->GetDOCXParagraphAtOffset(g, &inside);
        if (holder) holder->SetRef(Ref<Object>(linked ? static_cast<Object*>(linked) : nullptr));
        return static_cast<int32_t>(inside);
    }
    Section1* section = GetSectionAtOffset(g);
    if (!section || section->GetGlyphOffset() + section->GetGlyphLength() - 1 != g) return -1;
    DOCXParagraph* docxParagraph = section->GetDOCXParagraph();
    if (!docxParagraph) return -1;
    if (holder) holder->SetRef(Ref<Object>(docxParagraph));
    return static_cast<int32_t>(docxParagraph->GetGlyphLength());
}

void Document1::SetDefaultPaperInfo(PaperInfo* info) {
    if (m_pDocumentContent->m_pDefaultPaperInfo.get() != info) m_pDocumentContent->m_pDefaultPaperInfo = info;
}

void Document1::SetDefaultMarginInfo(MarginInfo* info) {
    if (m_pDocumentContent->m_pDefaultMarginInfo.get() != info) m_pDocumentContent->m_pDefaultMarginInfo = info;
}

void Document1::SetDefaultParagraphStyle(ParagraphStyle1* style) {
    if (m_pDocumentContent->GetDefaultParagraphStyle_() != style) m_pDocumentContent->SetDefaultParagraphStyle_(style);
}

void Document1::SetDefaultCharacterStyle(CharacterStyle* style) {
    if (m_pDocumentContent->GetDefaultCharacterStyle_() != style) m_pDocumentContent->SetDefaultCharacterStyle_(style);
}

void Document1::SetAuthor(const String* name) { m_uiAuthor = GetOrAddAuthor(name); }

uint32_t Document1::AddAuthor(const String* name) {
    m_authors->addObject(name ? Ref<Object>(const_cast<String*>(name)) : Ref<Object>(Null::null()));
    return m_authors->count() - 1;
}

String* Document1::GetAuthor(uint32_t index) const {
    if (index >= m_authors->count()) return nullptr;
    return cast<String>(m_authors->objectAtIndex(index));
}

uint32_t Document1::GetOrAddAuthor(const String* name) {
    for (uint32_t i = 0; i < m_authors->count(); ++i) {
        if (RirizoReruzu::MatchStringNoCase(cast<String>(m_authors->objectAtIndex(i)), name)) return i;
    }
    return AddAuthor(name);
}

Ref<String> Document1::GetAuthorForRevision() const {
    Ref<String> author(GetAuthor(m_uiAuthor));
    if (!author && m_bTrackChanges) return String::literal(u"");
    return author;
}

Ref<Document1> Document1::copy(const CopyParams* params) {
    auto target = make<Document1>();
    {
        // A new document's flag is clear, which is what the scope leaves.
        InternalCallsScope internalCalls(target.get());
        DocumentContent* content = target->m_pDocumentContent.get();
        m_pDocumentContent->Copy_(content, params);
        content->SetDefaultCharacterStyle_(
            copyInfoOwnedBy(m_pDocumentContent->GetDefaultCharacterStyle_(), content).get());
        content->SetDefaultParagraphStyle_(
            copyInfoOwnedBy(m_pDocumentContent->GetDefaultParagraphStyle_(), content).get());
        // Comments are copied, so that editing one in the copy leaves this document's as it is;
        // what has no copy of its own is listed as it stands.
        if (m_pReviewObjects) {
            for (const Ref<Object>& object : m_pReviewObjects->objects()) {
                auto* review = cast<ReviewObjectBase>(object.get());
                Ref<ReviewObjectBase> copied = review ? review->copy() : nullptr;
                target->m_pReviewObjects->addObject(copied ? Ref<Object>(copied) : object);
            }
        }
        target->m_authors->addObjectsFromArray(m_authors.get());
        if (params && params->m_bCopyLowLevelObjects) target->m_pDOCDocument = m_pDOCDocument;
    }
    return target;
}

void Document1::SetParagraphStyleEx(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style) {
    RunEditProtocol(
        start, end, [] { return true; }, nullptr,
        [&] { return Ref<UndoAction>(make<DocSetParagraphStyleUndoAction>(this, start, end, style)); },
        [&] { m_pDocumentContent->DoSetParagraphStyle(start, end, style, false); });
}

void Document1::SetParagraphStyle(DocumentRange* range, ParagraphStyle1* style) {
    if (range) SetParagraphStyleEx(range->GetStart(), range->GetEnd(), style);
}

void Document1::AddWatcher(DocumentWatcher* watcher) {
    if (watcher && std::find(m_watchers.begin(), m_watchers.end(), watcher) == m_watchers.end())
        m_watchers.push_back(watcher);
}

void Document1::RemoveWatcher(DocumentWatcher* watcher) { std::erase(m_watchers, watcher); }

Document1::EditNoticeScope::EditNoticeScope(Document1* document, const DocumentPosition* start,
                                            const DocumentPosition* end)
    : m_pScopeDocument(document) {
    if (!m_pScopeDocument || m_pScopeDocument->m_uiEditNoticeDepth++ > 0) return;
    m_bOutermost = true;
    BaseChildObject1* story = start ? start->GetTopLevelParent() : nullptr;
    if (!story) story = m_pScopeDocument->GetDocumentContent();
    if (!story) return;
    m_pStory = Ref<BaseChildObject1>(story);
    m_uiLengthBefore = story->GetGlyphLength();
    m_change.story = story;
    if (!start) {
        m_change.removed = m_uiLengthBefore;
        return;
    }
    m_change.offset = std::min(start->GetGlyphOffset(), m_uiLengthBefore);
    const uint32_t last = end ? std::min(end->GetGlyphOffset(), m_uiLengthBefore) : m_change.offset;
    m_change.removed = last > m_change.offset ? last - m_change.offset : 0;
}

Document1::EditNoticeScope::~EditNoticeScope() {
    if (!m_pScopeDocument) return;
    --m_pScopeDocument->m_uiEditNoticeDepth;
    if (!m_bOutermost || !m_bDone || !m_pStory || m_pScopeDocument->m_watchers.empty()) return;
    const int64_t grown = int64_t(m_pStory->GetGlyphLength()) - int64_t(m_uiLengthBefore);
    m_change.inserted = uint32_t(std::max<int64_t>(0, int64_t(m_change.removed) + grown));
    // A watcher may remove itself, or another, while it is told.
    const std::vector<DocumentWatcher*> watchers = m_pScopeDocument->m_watchers;
    for (DocumentWatcher* watcher : watchers)
        if (std::find(m_pScopeDocument->m_watchers.begin(), m_pScopeDocument->m_watchers.end(), watcher) !=
            m_pScopeDocument->m_watchers.end())
            watcher->DocumentChanged(m_pScopeDocument, m_change);
}

}  // namespace tsr
