#include "engine/richtext/model/DocumentContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Data.h"

namespace tsr {

DocumentContent::DocumentContent(Document1* document)
    : m_namedStyles(MutableArray::create()),
      m_pFootEndNotes(MutableArray::create()),
      m_pCommentReferences(MutableArray::create()),
      m_pObjectAnchors(MutableArray::create()),
      m_pLists(MutableArray::create()),
      m_pDocument(document) {}

DocumentContent::~DocumentContent() = default;

Section1* DocumentContent::NewSection(uint32_t index) {
    auto section = make<Section1>();
    AddObject_(section.get(), index);
    return section.get();
}

void DocumentContent::EnsureDocumentHasASection() {
    if (childCount() != 0) return;
    const bool allowed = SetInternalCallsAllowed(true);
    NewSection(0xFFFFFFFFu);
    SetInternalCallsAllowed(allowed);
}

// The count is asked at every lookup by offset: the check for a missing section stays here, the
// call that makes one only where there is none.
uint32_t DocumentContent::GetObjectCount() {
    if (childCount() == 0) EnsureDocumentHasASection();
    return BaseChildObject1::GetObjectCount();
}

BaseChildObject1* DocumentContent::GetObject(uint32_t index) {
    if (childCount() == 0) EnsureDocumentHasASection();
    return BaseChildObject1::GetObject(index);
}

NamedStyle* DocumentContent::GetStyle(uint32_t index) const {
    return index < m_namedStyles->count() ? cast<NamedStyle>(m_namedStyles->objectAtIndex(index)) : nullptr;
}

PaperInfo* DocumentContent::GetOrCreateDefaultPaperInfo() {
    if (!m_pDefaultPaperInfo) {
        m_pDefaultPaperInfo = make<PaperInfo>(this);
        m_pDefaultPaperInfo->SetWidth_(8.0);
        m_pDefaultPaperInfo->SetHeight_(12.0);
    }
    return m_pDefaultPaperInfo.get();
}

MarginInfo* DocumentContent::GetOrCreateDefaultMarginInfo() {
    if (!m_pDefaultMarginInfo) m_pDefaultMarginInfo = newPageDefaultMarginInfo(this);
    return m_pDefaultMarginInfo.get();
}

Paragraph1* DocumentContent::SplitTextRun(DocumentPosition* position, int32_t /*unused*/) {
    if (!position || !position->m_start) return nullptr;
    BaseChildObject1* top = position->m_start->GetTopLevelParent_();
    if (!top) return nullptr;
    const uint32_t t = position->GetGlyphOffset();
    Paragraph1* paragraph = top->GetParagraphAtOffsetEx(t, true, true);
    if (!paragraph) return top->GetParagraphAtOffsetEx(t, true, false);
    // A package's hyperlink or simple field is read from its text alone and keeps its runs whole:
    // an object put inside one goes before it, in the model as in the package. So does one put at
    // the start of a package's field of any kind, which the package places before the field's
    // first character, where typed text goes too.
    auto* result = cast<FieldContent>(paragraph->GetParent());
    auto* field = result ? cast<Tsr_Field>(result->GetParent()) : nullptr;
    auto* holder = field ? cast<Paragraph1>(field->GetParent()) : nullptr;
    if (holder && (cast<DOCXFieldBase>(field->GetDOCXParagraphObject()) ||
                   (field->GetDOCXParagraphObject() && t == field->GetGlyphOffset()))) {
        placeAtGlyphOffset(position, field->GetGlyphOffset());
        return holder;
    }
    MirroredRemoval::SplitTextRunOf(paragraph, t);
    return paragraph;
}

void DocumentContent::SplitTextRunInPlace(DocumentPosition* position) {
    BaseChildObject1* top = position && position->m_start ? position->m_start->GetTopLevelParent_() : nullptr;
    const uint32_t t = top ? position->GetGlyphOffset() : 0;
    if (Paragraph1* paragraph = top ? top->GetParagraphAtOffsetEx(t, true, true) : nullptr)
        MirroredRemoval::SplitTextRunOf(paragraph, t);
}

Ref<BaseChildObject1> DocumentContent::copyObject() { return make<DocumentContent>(m_pDocument.get()); }

void DocumentContent::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    auto* copy = cast<DocumentContent>(target);
    if (!copy) return;
    for (const Ref<Object>& style : *m_namedStyles) {
        if (auto* named = cast<NamedStyle>(style.get())) copy->m_namedStyles->addObject(named->copy());
    }
    copy->m_pDefaultPaperInfo = copyInfoOwnedBy(m_pDefaultPaperInfo.get(), copy);
    copy->m_pDefaultMarginInfo = copyInfoOwnedBy(m_pDefaultMarginInfo.get(), copy);
}

uint32_t DocumentContent::GetDOCOffset() {
    Document1* document = m_pDocument.get();
    return document ? document->m_cpDocumentDOCOffset : 0;
}

void DocumentContent::DoClearCache() {
    BaseChildObject1::DoClearCache();
    m_pPageBreakOffsets.reset();
    m_pColumnBreakOffsets.reset();
}

void DocumentContent::ContentLengthChanged(uint32_t t, int32_t d, bool a, bool b) {
    m_pPageBreakOffsets.reset();
    m_pColumnBreakOffsets.reset();
    BaseChildObject1::ContentLengthChanged(t, d, a, b);
}

void DocumentContent::LowLevelSetTabStops(Paragraph1* paragraph, TabInfo* tabInfo) {
    Document1* document = m_pDocument.get();
    if (!document || !paragraph || !tabInfo) return;
    const MutableArray* stops = tabInfo->GetTabStops_();
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        uint32_t cp = 0;
        if (docFileCpOfNode(paragraph, &cp))
            doc->SetParagraphTabStops(cp, DocHelper1::CreateTabsPapxOperand(stops).get());
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    auto shown = MutableArray::create();
    if (stops) {
        for (const Ref<Object>& object : *stops) {
            if (!static_cast<TabStop1*>(object.get())->IsIgnoreStop()) shown->addObject(object);
        }
    }
    DOCXModifier::SetParagraphTabStops(docx, cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject()), shown);
}

uint32_t DocumentContent::GetOffsetOfFirstPageBreakFromOffset(uint32_t lower, uint32_t upper) {
    if (!m_pPageBreakOffsets) {
        m_pPageBreakOffsets = std::make_unique<OffsetCache>();
        SetupPageBreakOffsets(m_pPageBreakOffsets.get());
    }
    return m_pPageBreakOffsets->GetOffsetOfFirstEntryFromOffset(lower, upper);
}

uint32_t DocumentContent::GetOffsetOfFirstColumnBreakFromOffset(uint32_t lower, uint32_t upper) {
    if (!m_pColumnBreakOffsets) {
        m_pColumnBreakOffsets = std::make_unique<OffsetCache>();
        SetupColumnBreakOffsets(m_pColumnBreakOffsets.get());
    }
    return m_pColumnBreakOffsets->GetOffsetOfFirstEntryFromOffset(lower, upper);
}

}  // namespace tsr
