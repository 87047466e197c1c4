// After a keystroke only the paragraph frame at the edit is laid out again, in the area it had:
// when it keeps its height and still ends where its edited text ends, nothing else on the page
// moves and the edit costs one frame instead of a page.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

bool isLineBreakSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0x2028; }

// The page's notes whose references lie in [from, to).
uint32_t notesIn(CoreTextPageInfo* page, uint32_t from, uint32_t to) {
    uint32_t count = 0;
    for (uint32_t g = from; g < to; ++g)
        if (page->FootOrEndNoteAtOffset(g)) ++count;
    return count;
}

}  // namespace

bool DocumentLayoutHelper::relayoutColumnAtDocumentPosition(const DocumentPosition* position, CoreTextPageInfo* page,
                                                            int32_t lengthChange, DocumentInfo* info,
                                                            bool* pageBeforeKept, bool paragraphsKept) {
    if (pageBeforeKept) *pageBeforeKept = false;
    if (!position || !page || !info) return true;
    const bool favourStart = info->GetFavourStartOfLine();
    ColumnInfo* column = page->ColumnInfoFromDocumentOffset(position->glyphOffset(), favourStart);
    ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favourStart);
    if (!frame || !frame->startPosition() || !frame->endPosition()) return true;
    // The first line of a column's first frame is where the column or page before it ran out of
    // room, or where a note the line refers to did not fit there. An edit in that line can let the
    // line, or its first word, go back there (a shorter word, a note reference moved on to the next
    // line, a lower line), which laying out this frame alone cannot show: such an edit is taken
    // only where it leaves the first word, the line's notes and the line's height as they were.
    // The same holds for the page before when the frame is laid out again but its page is not:
    // what that page holds depends on this frame only through its first line.
    bool watchFirstLine = false;
    uint32_t firstLineNotes = 0;
    float firstLineHeight = 0;
    const bool columnFirst =
        column && column->start() && frame->startPosition()->glyphOffset() == column->start()->glyphOffset() &&
        (page->pageNumber() > 0 || page->columnInfos().empty() || page->columnInfos().front().get() != column);
    const bool pageFirst = columnFirst && !page->columnInfos().empty() && page->columnInfos().front().get() == column;
    bool firstLineKept = !pageFirst;
    if (columnFirst) {
        if (!frame->GetTextFrame() || CTFrameGetLines(frame->GetTextFrame()).empty()) return true;
        const uint32_t s = frame->startPosition()->glyphOffset();
        const CFRange first = CTLineGetStringRange(CTFrameGetLines(frame->GetTextFrame()).front().get());
        const int64_t lineEnd = int64_t(s) + first.location + first.length;
        const int64_t editStart = int64_t(position->glyphOffset()) + std::min(lengthChange, 0);
        const int64_t newLineEnd = editStart <= lineEnd ? lineEnd + lengthChange : lineEnd;
        if (editStart <= lineEnd) {
            Document1* document = info->GetDocument();
            if (!document) return true;
            uint32_t wordEnd = s;
            while (wordEnd < uint32_t(std::max<int64_t>(lineEnd + lengthChange, s)) &&
                   !isLineBreakSpace(document->GetCharacterAtOffset(wordEnd)))
                ++wordEnd;
            if (editStart <= int64_t(wordEnd)) return true;
            watchFirstLine = true;
        }
        if (watchFirstLine || pageFirst) {
            firstLineNotes = notesIn(page, s, uint32_t(std::max<int64_t>(newLineEnd, s)));
            firstLineHeight = GetRectOfLineInFrame(frame, 0).size.height;
        }
    }

    Ref<DocumentPosition> start = frame->startPosition()->copy();
    Ref<DocumentPosition> end = frame->endPosition()->copy();
    // The paragraph after the frame, which its end found when it was laid out, moved on with the
    // text where the edit kept every paragraph: it answers both questions about the new end
    // below without a look-up from the top of the story (a move past it lets it go).
    if (paragraphsKept) end->setContent(frame->endPosition());
    info->InvalidateSpellErrorsFrom(start.get(), end.get(), page);
    end->Move(lengthChange);
    // A frame whose paragraph goes on in the next column or page would take text back from there
    // after a deletion, which laying out its own range cannot show: the pages are laid out again.
    if (lengthChange < 0 && !end->IsAtStartOfParagraph()) return true;

    // The text frame as it was, for the lines the edit leaves alone; the frame lets go of it, so
    // that the edit alone holds it.
    FrameEdit edit;
    const int64_t editStart = int64_t(position->glyphOffset()) + std::min(lengthChange, 0);
    if (frame->GetTextFrame() && editStart >= int64_t(start->glyphOffset())) {
        edit.previous = frame->GetTextFrame();
        edit.replaced = CFRangeMake(editStart - int64_t(start->glyphOffset()), std::max(-lengthChange, 0));
        edit.newLength = std::max(lengthChange, 0);
        if (paragraphsKept) edit.end = end.get();
    }
    frame->Reuse();
    const Rect before = frame->GetRect();
    const float oldHeight = before.size.height;
    frame->SetRect(Rect{before.origin, {before.size.width, frame->GetDrawRect().size.height}});
    layoutParagraphFrame(frame, start.get(), end.get(), info, page, edit.previous ? &edit : nullptr);

    if (!frame->GetTextFrame()) return true;
    if (columnFirst && (watchFirstLine || pageFirst)) {
        if (CTFrameGetLines(frame->GetTextFrame()).empty()) return true;
        const uint32_t s = frame->startPosition()->glyphOffset();
        const CFRange first = CTLineGetStringRange(CTFrameGetLines(frame->GetTextFrame()).front().get());
        firstLineKept = notesIn(page, s, s + uint32_t(first.location + first.length)) == firstLineNotes &&
                        std::fabs(GetRectOfLineInFrame(frame, 0).size.height - firstLineHeight) <= 0.001f;
        if (watchFirstLine && !firstLineKept) return true;
    }
    if (pageBeforeKept) *pageBeforeKept = firstLineKept;
    if (std::fabs(frame->GetRect().size.height - oldHeight) > oldHeight / 1000.0f) return true;
    if (!frame->endPosition() || frame->endPosition()->glyphOffset() != end->glyphOffset()) return true;
    if (column) column->UpdateDocumentOffsetsFromParagraphFrames();
    return false;
}

int DocumentLayoutHelper::layoutParagraphFrame(ParagraphFrame* frame, DocumentPosition* working,
                                               const DocumentPosition* end, DocumentInfo* info, CoreTextPageInfo* page,
                                               const FrameEdit* edit) {
    if (!frame || !working || !frame->startPosition()) return 1;
    working->setContent(frame->startPosition());
    // The text container bounds the frame as it bounds the column loop: the section for the body,
    // the header or footer for theirs.
    BaseChildObject1* container = working->GetTopLevelDocumentObjectContainer();
    BaseChildObject1* whole = working->m_start ? working->m_start->GetTopLevelParent_() : nullptr;
    if (!container || !whole) return 1;
    const uint32_t containerEnd = container->GetGlyphOffset() + container->GetGlyphLength();
    const uint32_t wholeLength = whole->GetGlyphLength();
    const uint32_t c = working->GetGlyphOffset();
    const uint32_t nextEnd = GetOffsetOfNextParagraphEnd(working);
    uint32_t rangeEnd = std::min(nextEnd, containerEnd);
    if (end) rangeEnd = std::min(rangeEnd, end->GetGlyphOffset());
    const bool lastInSection = containerEnd >= nextEnd && containerEnd - nextEnd == 1 && containerEnd != wholeLength;

    Ref<DocumentRange> range = DocumentRange::initWithOffsets(whole, c, std::max(rangeEnd, c));
    // The range starts where the working position stands, which has found its paragraph: the
    // frame's text is then built without finding it again from the top of the story.
    range->GetStart()->setContent(working);
    UpdateParagraphFrame(frame, frame->GetRect(), range.get(), info, page, lastInSection, edit);

    working->setContent(range->GetStart());
    if (working->GetGlyphOffset() == containerEnd) return working->IsAtEndOfDocument() ? 5 : 2;
    working->Move(1);
    return 1;
}

bool DocumentLayoutHelper::UpdateParagraphFrame(ParagraphFrame* frame, const Rect& frameRect, DocumentRange* range,
                                                DocumentInfo* info, CoreTextPageInfo* page, bool lastInSection,
                                                const FrameEdit* edit) {
    if (!frame || !range || !info || !range->GetStart() || !range->GetEnd()) return false;
    // The frame's rectangle holds the room of its top border line above the text.
    ParagraphFrame::BorderBox box = frame->GetBorderBox();
    Rect rect = frameRect;
    rect.origin.y += box.above;
    const graphics::Path path = ColumnTextPath(rect, rect.size.height, page, false);
    const Dictionary* attributes = ColumnTextFrameAttributes();
    bool pageBreak = false, columnBreak = false;
    Ref<MutableAttributedString> text =
        info->GetAttributedStringFromDocumentRange(range, page, rect, &pageBreak, &columnBreak, false, false);
    const uint32_t s = range->GetStart()->GetGlyphOffset(), e = range->GetEnd()->GetGlyphOffset();
    const uint32_t n = std::min<uint32_t>(e > s ? e - s : 0, text ? uint32_t(text->length()) : 0);
    Ref<CTFramesetter> framesetter = CTFramesetterCreateWithAttributedString(text.get());
    // After a keystroke the framesetter lays out again only the lines about the edit, where it can
    // show that the rest come out as they were.
    Ref<CTFrame> textFrame =
        edit && edit->previous
            ? framesetter->createFrameAfterEdit(CFRangeMake(0, n), path, attributes, std::move(edit->previous),
                                                edit->replaced, edit->newLength)
            : CTFramesetterCreateFrame(framesetter.get(), CFRangeMake(0, n), path, attributes);
    const uint32_t visible = textFrame ? uint32_t(CTFrameGetVisibleStringRange(textFrame.get()).length) : 0;
    if (visible == 0) return false;

    frame->SetIsLastColumnFrameInSection(lastInSection);
    frame->SetLength(visible + (lastInSection && visible == n ? 1 : 0));
    if (edit && edit->end && frame->endPosition() && frame->endPosition()->glyphOffset() == edit->end->glyphOffset())
        frame->endPosition()->setContent(edit->end);
    frame->SetFrame(std::move(textFrame));
    frame->SetDrawRect(rect);
    // As the column loop measures a frame: its text, never taller than its area, and the space
    // after its paragraph.
    float height = std::min(GetTextHeightOfFrame(frame), rect.size.height);
    // The border box keeps the room above that the column loop gave it and is measured again.
    if (box.height > 0) {
        box.height = box.above + height;
        box.bottom = false;
        frame->SetBorderBox(box);
    }
    HandleParagraphSpaceBeforeAndAfter(frame, info, &height, nullptr);
    frame->SetRect(Rect{{rect.origin.x, rect.origin.y - box.above}, {rect.size.width, height + box.above}});
    range->GetStart()->setContent(frame->endPosition());
    return true;
}

}  // namespace tsr
