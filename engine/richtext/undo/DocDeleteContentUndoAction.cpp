#include "engine/richtext/undo/DocDeleteContentUndoAction.h"

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {

DocDeleteContentUndoAction::DocDeleteContentUndoAction(Document1* document, DocumentPosition* start,
                                                       DocumentPosition* end)
    : DocUndoAction(document, u"Delete Content"),
      m_pOriginalContent(MutableArray::create()),
      m_pHiddenTextRuns(MutableArray::create()) {
    if (start) m_pLocation1 = start->copyRelativeToTopLevelParent();
    if (end) m_pLocation2 = end->copyRelativeToTopLevelParent();
}

DocDeleteContentUndoAction::~DocDeleteContentUndoAction() = default;

namespace {

bool paragraphHoldsGlyph(Paragraph1* paragraph, uint32_t glyphOffset) {
    if (!paragraph) return false;
    const uint32_t start = paragraph->GetGlyphOffset();
    return start <= glyphOffset && glyphOffset < start + paragraph->GetGlyphLength();
}

// The paragraph a story's look-up with fields gives for the offset, from the outermost paragraph
// holding it (the one without fields): the same walk from where the two part.
Paragraph1* innermostParagraphAt(Paragraph1* outer, uint32_t glyphOffset) {
    if (!outer) return nullptr;
    Paragraph1* inner = outer->GetParagraphAtOffsetEx(glyphOffset, true, true);
    return inner ? inner : outer;
}

// Where an end of the deletion lies: the innermost paragraph holding it and the text run it cuts,
// if any (MirroredRemoval::TextRunCutAt). Where a childless run of the outermost paragraph's own
// holds the offset, that paragraph is the innermost one too, so the walk that finds the run
// answers both.
struct DeletionEnd {
    Paragraph1* paragraph = nullptr;
    TextRun* cut = nullptr;
};

DeletionEnd deletionEndAt(Paragraph1* outer, uint32_t glyphOffset) {
    if (!outer) return {};
    auto* run = cast<TextRun>(outer->DoGetParagraphObjectAtOffsetEx(glyphOffset, true, nullptr, true));
    if (run && run->GetParent() == outer && run->GetObjectCount() == 0)
        return {outer, run->GetGlyphOffset() < glyphOffset ? run : nullptr};
    Paragraph1* inner = innermostParagraphAt(outer, glyphOffset);
    return {inner, MirroredRemoval::TextRunCutAt(inner, glyphOffset)};
}

}  // namespace

void DocDeleteContentUndoAction::SetParagraphsFound(Paragraph1* atLocation1, Paragraph1* atLocation2) {
    m_pFound1 = atLocation1;
    m_pFound2 = atLocation2;
}

void DocDeleteContentUndoAction::DoSetup() {
    // What the deletion found serves this setup only; a redo's setup looks up afresh.
    const Ref<Paragraph1> found1 = std::move(m_pFound1), found2 = std::move(m_pFound2);
    Document1* document = GetDocument();
    m_pOriginalContent = MutableArray::create();
    if (!document || !m_pLocation1 || !m_pLocation2) return;
    // The story both ends count from: the snapshot, the cuts and the look-ups are all of it, as a
    // header's offsets name other text in the main one.
    BaseChildObject1* story = storyOf(m_pLocation1.get());
    if (!story) return;
    m_pLocation1->ClearCache();
    m_pLocation2->ClearCache();
    // Both ends are asked of the paragraphs holding them: the ones the deletion handed over,
    // else found from the top of the story once where one paragraph holds both (a keystroke's
    // backspace), and the innermost taken from the outermost rather than from the top again.
    // Every answer is the one the top gives.
    const uint32_t at1 = m_pLocation1->GetGlyphOffset(), at2 = m_pLocation2->GetGlyphOffset();
    Paragraph1* outer1 = storyParagraphAt(story, found1.get(), at1);
    Paragraph1* outer2 = paragraphHoldsGlyph(outer1, at2) ? outer1 : storyParagraphAt(story, found2.get(), at2);
    // A run is cut, and joined by undo, in the paragraph that holds it, inside a field's result too.
    const auto [inner1, cut1] = deletionEndAt(outer1, at1);
    const auto [inner2, cut2] = deletionEndAt(outer2, at2);
    Table1* going = Table1::GoingWholeAround(outer1);
    m_uiGoesWithTableAtLevel = going ? going->GetTableLevel() : 0;
    m_bCutsRun1 = cut1 != nullptr;
    m_bCutsRun2 = cut2 != nullptr;
    if (storyOf(m_pLocation2.get()) == story) {
        // A run holding an end inside it is the one the cut at that end would find, and where no
        // run does the cut finds none, so the runs found above are cut without looking again; but
        // where one run holds both ends, the second lies in the tail the first cut made.
        const auto cutAt = [](Paragraph1* inner, TextRun* run, uint32_t at) {
            if (run && run->GetParent() == inner) MirroredRemoval::SplitTextRunFound(run, at);
            else if (run) MirroredRemoval::SplitTextRunOf(inner, at);
        };
        cutAt(inner1, cut1, at1);
        if (cut2 && cut2 == cut1) MirroredRemoval::SplitTextRunOf(inner2, at2);
        else cutAt(inner2, cut2, at2);
    } else {
        DocumentContent* content = document->GetDocumentContent();
        content->SplitTextRunInPlace(m_pLocation1.get());
        content->SplitTextRunInPlace(m_pLocation2.get());
    }
    m_pSplitStory = storyOf(m_pLocation2.get()) == story ? story : nullptr;
    m_uiSplitAt1 = m_pLocation1->GetGlyphOffset();
    m_uiSplitAt2 = m_pLocation2->GetGlyphOffset();
    m_pLocation1->ClearCache();
    m_pLocation2->ClearCache();
    CopyParams params = CopyParams::init();
    params.m_bExcludeDeletedObjects = true;
    // The deletion keeps a field it does not take whole and deletes only text of its result, and
    // undo must put that text back inside the result: an offset alone at the result's start names
    // the place before the field.
    params.m_bKeepFields = true;
    story->setContent(m_pLocation1.get(), m_pLocation2.get(), m_pOriginalContent.get(), &params);
    m_packageParagraphs.Take(document, m_pLocation1.get(), m_pLocation2.get());
}

bool DocDeleteContentUndoAction::SplitRunsAt(const DocumentPosition* start, const DocumentPosition* end) const {
    if (!m_pSplitStory || !start || !end || !start->m_start || !end->m_start) return false;
    return start->m_start->GetTopLevelParent_() == m_pSplitStory &&
           end->m_start->GetTopLevelParent_() == m_pSplitStory && start->GetGlyphOffset() == m_uiSplitAt1 &&
           end->GetGlyphOffset() == m_uiSplitAt2;
}

bool DocDeleteContentUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    BaseChildObject1* story = storyOf(m_pLocation1.get());
    if (!document || !story) return false;
    m_pLocation1->ClearCache();
    const uint32_t after = story->InsertContent(m_pLocation1.get(), m_pOriginalContent.get());
    const auto joinAt = [story](uint32_t at) {
        MirroredRemoval::JoinRunsCutIn(innermostParagraphAt(story->GetParagraphAtOffset(at), at), at);
    };
    if (m_bCutsRun2) joinAt(after);
    if (m_bCutsRun1) joinAt(m_pLocation1->GetGlyphOffset());
    m_pLocation1->ClearCache();
    Ref<DocumentPosition> end = m_pLocation1->copy();
    end->MoveTo(static_cast<int32_t>(after));
    m_packageParagraphs.Restore(document, m_pLocation1.get(), end.get());
    m_pLocation1->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation1.get(), end.get()));
    return true;
}

bool DocDeleteContentUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation1 || !m_pLocation2) return false;
    m_pLocation1->ClearCache();
    m_pLocation2->ClearCache();
    Ref<DocumentPosition> end = m_pLocation2->copy();
    DocumentContent* content = document->GetDocumentContent();
    // The table this stretch went with is back, built again by its own record's undo.
    Table1* table = nullptr;
    if (BaseChildObject1* story = storyOf(m_pLocation1.get()); story && m_uiGoesWithTableAtLevel != 0) {
        Paragraph1* paragraph = story->GetParagraphAtOffset(m_pLocation1->GetGlyphOffset());
        table = paragraph ? paragraph->GetParentTable() : nullptr;
        while (table && table->GetTableLevel() > m_uiGoesWithTableAtLevel) table = table->GetParentTable();
        if (table && table->GetTableLevel() != m_uiGoesWithTableAtLevel) table = nullptr;
    }
    const TableGoingWholeScope going(table);
    DoSetup();
    auto deleted = MutableArray::create();
    content->DoDeleteSectionContent(m_pLocation1.get(), end.get(), deleted.get());
    UpdateHiddenTextRuns(deleted.get(), m_pHiddenTextRuns.get());
    content->FixupUndoDeleteContentAction(this, deleted.get());
    m_pLocation1->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(end.get(), end.get()));
    return true;
}

void DocDeleteContentUndoAction::FixupDeletedContent(HiddenTextRun* hidden) {
    DoFixupDeletedContent(hidden, m_pOriginalContent.get());
}

bool DocDeleteContentUndoAction::DoFixupDeletedContent(HiddenTextRun* hidden, Array* list) {
    if (!hidden || !list) return false;
    for (const Ref<Object>& item : list->objects()) {
        auto* copy = cast<BaseChildObject1>(item.get());
        if (!copy) continue;
        if (copy->m_ulOriginalObjectNumber == hidden->m_ulOriginalObjectNumber && cast<TextRun>(copy)) {
            auto* run = cast<TextRun>(copy);
            run->m_pReplacedBy = hidden;
            if (!run->m_pTrackDeleteInfo_) run->m_pTrackDeleteInfo_ = hidden->m_pTrackDeleteInfo_;
            return true;
        }
        if (copy->objects && DoFixupDeletedContent(hidden, copy->objects.get())) return true;
    }
    return false;
}

void DocDeleteContentUndoAction::UpdateHiddenTextRuns(Array* deleted, Array* kept) {
    Document1* document = GetDocument();
    if (!document || !deleted || !kept || kept->count() == 0) return;
    uint32_t next = 0;
    for (const Ref<Object>& item : deleted->objects()) {
        auto* run = cast<TextRun>(item.get());
        Ref<BaseChildObject1> replacement = run ? run->m_pReplacedBy.lock() : nullptr;
        if (!replacement) continue;
        if (next >= kept->count()) break;
        auto* former = cast<BaseChildObject1>(kept->objectAtIndex(next++));
        if (former && former->m_ulObjectNumber != replacement->m_ulObjectNumber)
            document->GetUndoManager()->UpdateObjectNumber(former->m_ulObjectNumber, replacement->m_ulObjectNumber,
                                                           replacement.get());
    }
}

void DocDeleteContentUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    auto* node = cast<BaseChildObject1>(object);
    if (m_pLocation1) m_pLocation1->UpdateObjectNumber(oldNumber, newNumber, node);
    if (m_pLocation2) m_pLocation2->UpdateObjectNumber(oldNumber, newNumber, node);
    UpdateOriginalContentObjectNumber(m_pOriginalContent.get(), oldNumber, object);
    for (uint32_t i = 0; i < m_pHiddenTextRuns->count(); ++i) {
        auto* hidden = cast<BaseChildObject1>(m_pHiddenTextRuns->objectAtIndex(i));
        if (hidden && hidden->m_ulObjectNumber == oldNumber) m_pHiddenTextRuns->replaceObjectAtIndex(i, Ref(object));
    }
}

void DocDeleteContentUndoAction::UpdateOriginalContentObjectNumber(Array* list, uint32_t oldNumber, Object* object) {
    if (!list) return;
    auto* node = cast<BaseChildObject1>(object);
    for (const Ref<Object>& item : list->objects()) {
        auto* copy = cast<BaseChildObject1>(item.get());
        if (!copy) continue;
        if (auto* run = cast<TextRun>(copy)) {
            Ref<BaseChildObject1> replacement = run->m_pReplacedBy.lock();
            if (replacement && replacement->m_ulObjectNumber == oldNumber && node) run->m_pReplacedBy = node;
        } else if (copy->objects) {
            UpdateOriginalContentObjectNumber(copy->objects.get(), oldNumber, object);
        }
    }
}

DocDeleteParagraphBreakUndoAction::DocDeleteParagraphBreakUndoAction(Document1* document, DocumentPosition* position)
    : DocUndoAction(document, u"Delete Paragraph Break") {
    if (position) m_pLocation = position->copyRelativeToTopLevelParent();
}

DocDeleteParagraphBreakUndoAction::~DocDeleteParagraphBreakUndoAction() = default;

void DocDeleteParagraphBreakUndoAction::DoSetup() {
    m_pAfterParagraphObject = nullptr;
    if (!m_pLocation) return;
    m_pLocation->ClearCache();
    Paragraph1* paragraph = m_pLocation->GetParagraphEx(false, true);
    if (paragraph) m_pAfterParagraphObject = cast<ParagraphObject>(paragraph->GetLastObject());
    m_stylesAroundMark.Keep(paragraph, paragraph ? cast<Paragraph1>(paragraph->GetNextPeerObject()) : nullptr);
    m_packageParagraphs.Take(GetDocument(), m_pLocation.get(), afterNextMark().get());
}

Ref<DocumentPosition> DocDeleteParagraphBreakUndoAction::afterNextMark() const {
    Ref<DocumentPosition> end = m_pLocation->copy();
    end->MoveTo(static_cast<int32_t>(m_pLocation->GetGlyphOffset() + 2));
    return end;
}

bool DocDeleteParagraphBreakUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return false;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    at->SetAfterParagraphObject(m_pAfterParagraphObject.get());
    Paragraph1* made = document->GetDocumentContent()->DoCreateParagraph(at.get());
    // The run a new paragraph gets for typing to go on in: what the paragraph held comes back
    // through the undo of the stretch deleted before its mark.
    for (uint32_t i = made ? made->GetObjectCount() : 0; i > 0; --i) {
        auto* run = cast<TextRun>(made->GetObjectEx(i - 1));
        if (run && run->GetTextLength() == 0 && !run->GetDOCXParagraphObject()) made->DeleteObject(i - 1);
    }
    // The new paragraph copied the style of the one it was split from, which the join had kept
    // for both halves; an empty paragraph that went whole comes back before the one that kept its own.
    m_pLocation->ClearCache();
    if (Paragraph1* before = m_pLocation->GetParagraphEx(false, true))
        m_stylesAroundMark.Restore(before, cast<Paragraph1>(before->GetNextPeerObject()));
    m_pLocation->ClearCache();
    m_packageParagraphs.Restore(document, m_pLocation.get(), afterNextMark().get());
    m_pLocation->ClearCache();
    if (cookie) {
        Ref<DocumentPosition> end = m_pLocation->copy();
        end->Move(1);
        cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), end.get()));
    }
    return true;
}

bool DocDeleteParagraphBreakUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return false;
    m_pLocation->ClearCache();
    DoSetup();
    document->GetDocumentContent()->DoDeleteParagraphBreak(m_pLocation.get());
    m_pLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

void DocDeleteParagraphBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
    if (m_pAfterParagraphObject && m_pAfterParagraphObject->m_ulObjectNumber == oldNumber)
        m_pAfterParagraphObject = cast<ParagraphObject>(object);
}

}  // namespace tsr
