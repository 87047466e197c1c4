// The model edits of one paragraph's content: cutting it in two, deleting a glyph range (keeping
// deleted text as hidden runs while changes are tracked), and choosing the run typed text goes
// into. They touch only the model; the document's edits write the kept file structures.
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

// The child of the paragraph that holds node, none when node is not inside it.
BaseChildObject1* paragraphChildHoldingNode(Paragraph1* paragraph, BaseChildObject1* node) {
    while (node && node->GetParent() != paragraph) node = node->GetParent();
    return node;
}

}  // namespace

Paragraph1* Paragraph1::Split(uint32_t t, BaseChildObject1* after) {
    auto* container = cast<DocumentObjectContainer1>(GetParent());
    if (!container) return nullptr;
    Paragraph1* next = container->NewParagraph(static_cast<uint32_t>(GetIndexInParent() + 1));
    const CopyParams params = CopyParams::initWithFlags(false, false, false);
    Copy_(next, &params);
    m_bHasEndMarker = true;
    next->DoClearCache();

    int32_t splitIndex = -1;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!child) continue;
        const uint32_t start = child->GetGlyphOffset();
        const uint32_t length = child->GetGlyphLength();
        if (start > t) break;
        if (t < start + length || (start == t && length == 0)) {
            splitIndex = static_cast<int32_t>(i);
            break;
        }
    }
    uint32_t markOffset = t;
    if (splitIndex >= 0) {
        BaseChildObject1* split = GetObjectEx(static_cast<uint32_t>(splitIndex));
        for (uint32_t i = GetObjectCount(); i > static_cast<uint32_t>(splitIndex) + 1; --i) {
            BaseChildObject1* child = GetObjectEx(i - 1);
            if (child == after) break;
            MoveObject(child, i - 1, next, 0);
        }
        const uint32_t start = split->GetGlyphOffset();
        auto* run = cast<TextRun>(split);
        if (start < t && run) {
            Ref<TextRun> tail = run->Split(t - start);
            next->AddObject_(tail.get(), 0);
        } else if (split != after) {
            // Only runs are cut: anything else the offset falls inside (a hyperlink field) goes
            // whole to the new paragraph, so the mark lands before it.
            if (start < t) markOffset = start;
            MoveObject(split, static_cast<uint32_t>(splitIndex), next, 0);
        }
    }
    ContentLengthChanged(markOffset, 1, false, false);
    return next;
}

uint32_t Paragraph1::DeleteContent(uint32_t t, uint32_t length, MutableArray* deleted) {
    if (GetObjectCount() == 0 || length == 0) return 0;
    uint32_t remaining = length;
    uint32_t total = 0;
    uint32_t count = GetObjectCount();
    for (uint32_t index = 0; index < count && remaining != 0; ++index) {
        BaseChildObject1* child = GetObjectEx(index);
        if (!child) continue;
        // Deleted content does not move the range's start: what follows moves up to it.
        const uint32_t start = child->GetGlyphOffset();
        const uint32_t childLength = child->GetGlyphLength();
        const uint32_t end = start + childLength;
        const uint32_t rangeEnd = t + remaining;
        uint32_t removed = 0;
        // A field the range takes whole goes as a whole leaf, where its element leaves the package.
        auto* field = cast<Tsr_Field>(child);
        if (field && !field->IsTakenWholeBy(t, rangeEnd)) {
            // Worked on wherever the range overlaps its result, also when both end together.
            if (childLength > 0 && start < rangeEnd && t < end) {
                const uint32_t inField = field->DeleteContent(t > start ? t : start, remaining, deleted);
                remaining -= inField;
                total += inField;
            }
            continue;
        }
        if (cast<HiddenTextRun>(child)) continue;
        auto* run = cast<TextRun>(child);
        if (start < t) {
            if (end <= t || !run) continue;
            // A run the range starts inside: its tail goes, and what lies beyond the range comes back.
            Ref<TextRun> tail = run->Split(t - start);
            if (tail->GetTextLength() > remaining) {
                Ref<TextRun> rest = tail->Split(remaining);
                AddObject_(rest.get(), index + 1);
            }
            AddObject_(tail.get(), index + 1);
            removed = tail->GetTextLength();
            // Tracked like any other run that goes: the text stays as a hidden run.
            if (ObjectDeleted(index + 1, deleted)) ++index;
            count = GetObjectCount();
        } else if (childLength <= remaining) {
            removed = childLength;
            if (!ObjectDeleted(index, deleted)) --index;
            count = GetObjectCount();
        } else if (run) {
            Ref<TextRun> rest = run->Split(remaining);
            AddObject_(rest.get(), index + 1);
            removed = remaining;
            ObjectDeleted(index, deleted);
            count = GetObjectCount();
        } else {
            // Leaves of every other kind have nothing to delete from.
            continue;
        }
        if (removed != 0) {
            remaining -= removed;
            total += removed;
            ContentLengthChanged(t, -static_cast<int32_t>(removed), true, false);
        }
    }
    return total;
}

bool Paragraph1::ObjectDeleted(uint32_t index, MutableArray* deleted) {
    Ref<BaseChildObject1> child(GetObjectEx(index));
    if (!child) return false;
    DeleteObject(index);
    if (deleted) deleted->addObject(Ref<Object>(child.get()));
    auto* run = cast<TextRun>(child.get());
    Document1* document = GetDocument();
    if (!run || !document || !document->m_bTrackChanges) return false;
    // Text the same author inserted under review simply disappears.
    if (run->m_pTrackInsertInfo && run->m_pTrackDeleteInfo_ &&
        run->m_pTrackInsertInfo->m_uiAuthorIndex == run->m_pTrackDeleteInfo_->m_uiAuthorIndex)
        return false;
    HiddenTextRun* hidden = NewHiddenTextRun(index);
    hidden->SetText(run->GetText());
    hidden->SetStyleClone(run->GetStyle());
    hidden->m_ulOriginalObjectNumber = run->m_ulObjectNumber;
    hidden->m_pTrackInsertInfo = run->m_pTrackInsertInfo;
    hidden->m_pTrackDeleteInfo_ = run->m_pTrackDeleteInfo_;
    hidden->SetupTrackDeleteInfo(document);
    run->m_pReplacedBy = hidden;
    return true;
}

bool Paragraph1::TextRunTrackStateMatch(TextRun* run) {
    Document1* document = GetDocument();
    const bool tracking = document && document->m_bTrackChanges;
    if (!run) return false;
    if (!tracking) return !run->m_pTrackInsertInfo;
    return run->m_pTrackInsertInfo && run->m_pTrackInsertInfo->m_uiAuthorIndex == document->m_uiAuthor;
}

TextRun* Paragraph1::InsertText(DocumentPosition* position, const String* text) {
    if (!position || !text) return nullptr;
    const uint32_t paragraphStart = GetGlyphOffset();
    const uint32_t p = position->GetGlyphOffset();
    const bool skip = position->m_bSkipZeroLengthObjects;
    ParagraphObject* atP = DoGetParagraphObjectAtOffsetEx(p, true, nullptr, skip);
    ParagraphObject* candidate = atP;
    // Typing at the start of an object continues the run before it.
    if (p > paragraphStart && (!atP || atP->GetGlyphOffset() == p) &&
        (!skip || position->GetParagraphObjectEx(false, nullptr, false) == atP)) {
        candidate = DoGetParagraphObjectAtOffsetEx(p - 1, true, nullptr, true);
        // Not a run inside a field (a link) that ends at the caret, though: text typed after a
        // link stays out of it, where the package puts it.
        BaseChildObject1* holder = paragraphChildHoldingNode(this, candidate);
        if (holder != candidate && cast<Tsr_Field>(holder) && holder->GetGlyphOffset() + holder->GetGlyphLength() == p)
            candidate = cast<ParagraphObject>(holder);
        // Nor the run of the result paragraph before, where a field's result runs over package
        // paragraphs: that paragraph's mark lies between the two in the package, which puts the
        // text at the start of the paragraph holding the caret. The first result paragraph's mark
        // has no glyph here; a later one's has, and no object before the caret holds it.
        auto* atParagraph = atP ? cast<Paragraph1>(atP->GetParent()) : nullptr;
        // A result paragraph with nothing but its mark holds no object at the caret: the text
        // opens it all the same.
        if (!atP) {
            Paragraph1* inner = GetParagraphAtOffsetEx(p, true, true);
            if (inner && inner->GetObjectCount() == 0) atParagraph = inner;
        }
        if (atParagraph && atParagraph != this && atParagraph->GetGlyphOffset() == p &&
            atParagraph->GetDOCXDocumentObject() && (!candidate || candidate->GetParent() != atParagraph)) {
            if (cast<TextRun>(atP)) {
                candidate = atP;
            } else {
                // An object that is no run (a shape's anchor) opens that paragraph: the text goes
                // before it, at the paragraph's start, as in the package, in the style of the
                // paragraph's first run as typing before that run would take it.
                const auto index = atP ? static_cast<uint32_t>(atP->GetIndexInParent()) : 0;
                TextRun* next = nullptr;
                for (uint32_t i = index; !next && i < atParagraph->GetObjectCount(); ++i)
                    next = cast<TextRun>(atParagraph->GetObjectEx(i));
                TextRun* run = atParagraph->NewTextRun(index);
                if (next) run->SetStyleClone(next->GetStyle());
                candidate = run;
            }
        }
    } else if (p == paragraphStart && atP) {
        // At the start of a package's complex field that opens the paragraph there is no run
        // before to continue: the package puts the text before the field's first character, so
        // the model's run goes before the field rather than into its result.
        BaseChildObject1* holder = paragraphChildHoldingNode(this, atP);
        auto* field = holder != atP ? cast<Tsr_Field>(holder) : nullptr;
        if (field && field->GetGlyphOffset() == p && field->GetDOCXParagraphObject() &&
            !cast<DOCXFieldBase>(field->GetDOCXParagraphObject()))
            candidate = field;
    }

    auto* receiver = cast<TextRun>(candidate);
    bool existing = receiver != nullptr;
    auto* candidateParagraph = candidate ? cast<Paragraph1>(candidate->GetParent()) : nullptr;
    if (!receiver && candidateParagraph && candidateParagraph != this) {
        // Inside a field's result, after an object that is no run (a note, a break, a shape, also
        // at the end of the result's last paragraph): the text follows the object in that result
        // paragraph, where the package puts it, not before or after the whole field.
        receiver = candidateParagraph->NewTextRun(static_cast<uint32_t>(candidate->GetIndexInParent() + 1));
    } else if (!receiver && candidate) {
        BaseChildObject1* holder = paragraphChildHoldingNode(this, atP);
        const int32_t index = holder ? GetObjectIndex(holder) : -1;
        receiver = NewTextRun(index >= 0 ? static_cast<uint32_t>(index) : 0xFFFFFFFFu);
    } else if (!receiver) {
        receiver = cast<TextRun>(GetLastObject());
        existing = receiver != nullptr;
        if (!receiver) receiver = NewTextRun(0xFFFFFFFFu);
    }
    const uint32_t runStart = receiver->GetGlyphOffset();
    uint32_t inner = p > runStart ? p - runStart : 0;

    if (existing && !TextRunTrackStateMatch(receiver)) {
        // The text goes into a run of its own, stamped (or not) afresh by the caller.
        auto* parentParagraph = cast<Paragraph1>(receiver->GetParent());
        TextRun* run = receiver;
        const uint32_t at = static_cast<uint32_t>(run->GetIndexInParent());
        Ref<TextRun> tail = run->Split(inner);
        parentParagraph->AddObject_(tail.get(), at + 1);
        if (inner == 0) {
            receiver = run;
        } else if (tail->GetTextLength() == 0) {
            receiver = tail.get();
        } else {
            Ref<TextRun> middle = run->Split(inner);
            parentParagraph->AddObject_(middle.get(), at + 1);
            receiver = middle.get();
        }
        receiver->m_pTrackInsertInfo = nullptr;
        inner = 0;
    }
    receiver->InsertText(inner, text);
    receiver->ContentLengthChanged(p, static_cast<int32_t>(text->length()), false, false);
    return receiver;
}

}  // namespace tsr
