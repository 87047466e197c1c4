#include "engine/richtext/undo/ParagraphStylesAroundMark.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

Ref<BaseChildObject1> keptParagraphStyle(Paragraph1* paragraph) {
    if (!paragraph) return nullptr;
    auto list = MutableArray::create();
    paragraph->CopyParagraphStyles(nullptr, nullptr, list.get());
    return list->count() == 1 ? Ref<BaseChildObject1>(cast<BaseChildObject1>(list->objectAtIndex(0))) : nullptr;
}

void restoreKeptParagraphStyle(Paragraph1* paragraph, BaseChildObject1* kept) {
    if (!paragraph || !kept) return;
    auto list = MutableArray::create();
    list->addObject(Ref<Object>(kept));
    uint32_t index = 0;
    paragraph->SetParagraphStyles(nullptr, nullptr, list.get(), &index, nullptr);
}

}  // namespace

ParagraphStylesAroundMark::Side ParagraphStylesAroundMark::KeepSide(Paragraph1* paragraph) {
    if (!paragraph) return {};
    return {true, keptParagraphStyle(paragraph), paragraph->m_markStyle};
}

void ParagraphStylesAroundMark::RestoreSide(Paragraph1* paragraph, const Side& side) {
    if (!paragraph || !side.kept) return;
    restoreKeptParagraphStyle(paragraph, side.style.get());
    paragraph->m_markStyle = side.mark;
    // A binary file keeps the mark's formatting on the mark character, which the undo put back
    // with the formatting of the run it joined: the kept mark style goes there again, or the save
    // gives the empty paragraph's line the run's face. A package keeps it in the paragraph's own
    // properties, which its snapshot puts back.
    Document1* document = paragraph->GetDocument();
    DocumentContent* main = document ? document->GetDocumentContent() : nullptr;
    if (!side.mark || !main || !document->m_pDOCDocument || paragraph->GetTopLevelParent_() != main) return;
    const uint32_t end = paragraph->GetGlyphOffset() + paragraph->GetGlyphLength();
    if (end == 0) return;
    Ref<DocumentRange> mark = document->newRange(end - 1, end);
    main->ApplyLowLevelStyle(side.mark.get(), mark->GetStart(), mark->GetEnd(), false);
}

void ParagraphStylesAroundMark::Keep(Paragraph1* before, Paragraph1* after) {
    m_before = KeepSide(before);
    m_after = KeepSide(after);
}

void ParagraphStylesAroundMark::Restore(Paragraph1* before, Paragraph1* after) const {
    RestoreSide(before, m_before);
    RestoreSide(after, m_after);
}

}  // namespace tsr
