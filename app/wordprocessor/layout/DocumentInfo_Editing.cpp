// Typing and deletion at the insertion point with the least relayout that keeps the pages right:
// a keystroke re-lays the one paragraph frame at the caret and shifts the offsets kept after it;
// anything else lays the page of the edit out again (from the page before where the edit is in
// the page's first frame) and leaves the later pages to be laid out when they are shown. Also the table styles written
// into an engine table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

constexpr char16_t kParagraphBreak = u'\r';

// The innermost table's level; 0 outside tables.
uint32_t innermostTableLevelAt(DocumentPosition* position) {
    Table1* table = position ? position->GetTable_(0xFFFFFFFFu) : nullptr;
    return table ? table->GetTableLevel() : 0;
}

// Where the first frame of the page's first column ends; 0 where the page holds none.
uint32_t firstFrameEndOffset(CoreTextPageInfo* page) {
    if (!page || page->columnInfos().empty()) return 0;
    const std::vector<Ref<ColumnFrame>>& frames = page->columnInfos().front()->GetColumnFrames();
    if (frames.empty() || !frames.front()->endPosition()) return 0;
    return frames.front()->endPosition()->glyphOffset();
}

// Whether the page's first frame goes on with a paragraph the page before began, where that page
// held lines of it back or this frame ends it in at most two lines: how many lines the page before
// keeps then depends on how many come here (a last line never stands alone), so an edit here can
// change that page too.
bool continuesAWidowWatchedParagraph(CoreTextPageInfo* previous, CoreTextPageInfo* page) {
    if (!page || page->columnInfos().empty() || !previous || previous->columnInfos().empty()) return false;
    const std::vector<Ref<ColumnFrame>>& frames = page->columnInfos().front()->GetColumnFrames();
    auto* first = frames.empty() ? nullptr : cast<ParagraphFrame>(frames.front().get());
    if (!first || !first->startPosition() || !first->endPosition() || first->startPosition()->IsAtStartOfParagraph())
        return false;
    const std::vector<Ref<ColumnFrame>>& before = previous->columnInfos().back()->GetColumnFrames();
    auto* last = before.empty() ? nullptr : cast<ParagraphFrame>(before.back().get());
    if (last && last->LinesHeldBack()) return true;
    return first->endPosition()->IsAtStartOfParagraph() && first->GetCountOfLines() <= 2;
}

// The lines of the frame, in text units on its page, that a keystroke changed from the lines of
// its text frame before it: all but the leading lines that end before the edit and the trailing
// lines that begin after it, each of which holds the same text at the same origin, so draws the
// same pixels. None when the frames cannot be matched line for line.
std::optional<Rect> linesChangedByKeystroke(const ParagraphFrame* frame, const CTFrame* was, uint32_t caretBefore,
                                            uint32_t caretAfter) {
    const CTFrame* now = frame->GetTextFrame();
    const std::vector<Ref<CTLine>>& oldLines = CTFrameGetLines(was);
    const std::vector<Ref<CTLine>>& newLines = CTFrameGetLines(now);
    const size_t count = newLines.size();
    if (caretBefore == caretAfter || oldLines.size() != count || was->lineOrigins().size() != count ||
        now->lineOrigins().size() != count || !frame->startPosition())
        return std::nullopt;
    const uint32_t start = frame->startPosition()->glyphOffset();
    const uint32_t editAt = std::min(caretBefore, caretAfter);
    if (editAt < start) return std::nullopt;
    const int64_t at = int64_t(editAt - start);
    const int64_t removed = caretBefore > caretAfter ? int64_t(caretBefore - caretAfter) : 0;
    const int64_t shift = int64_t(caretAfter) - int64_t(caretBefore);
    const int64_t oldBase = CTFrameGetStringRange(was).location, newBase = CTFrameGetStringRange(now).location;
    const auto same = [&](size_t i, int64_t by) {
        const CFRange o = CTLineGetStringRange(oldLines[i].get()), n = CTLineGetStringRange(newLines[i].get());
        return n.location - newBase == o.location - oldBase + by && n.length == o.length &&
               was->lineOrigins()[i] == now->lineOrigins()[i];
    };
    size_t first = 0;
    while (first < count && same(first, 0)) {
        const CFRange o = CTLineGetStringRange(oldLines[first].get());
        if (o.location - oldBase + o.length > at) break;
        ++first;
    }
    size_t last = count;
    while (last > first && same(last - 1, shift) &&
           CTLineGetStringRange(oldLines[last - 1].get()).location - oldBase >= at + removed)
        --last;
    if (first == last) return std::nullopt;
    Rect band = DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(first));
    float tallest = band.size.height;
    for (size_t i = first + 1; i < last; ++i) {
        const Rect line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(i));
        band = RectUnion(band, line);
        tallest = std::max(tallest, line.size.height);
    }
    // Marks reaching past a line's own height (accents, a highlight's edge) are covered by a
    // line's height either side.
    return RectInset(band, 0, -tallest);
}

}  // namespace

void DocumentInfo::DocumentChanged(Document1*, const DocumentChange& change) {
    if (_ownEdits > 0) return;
    // Offsets of a header's or a note's text say nothing of the pages': those count from the start.
    const uint32_t from = _document && change.story == _document->GetDocumentContent() ? change.offset : 0;
    _outsideEditFrom = _editHeardFromOutside ? std::min(_outsideEditFrom, from) : from;
    _editHeardFromOutside = true;
}

DocumentInfo::OwnEditScope::OwnEditScope(DocumentInfo* info) : info(info) {
    // What earlier edits laid out was shown by whoever made them, unless one is still to be laid
    // out: the report starts with this edit.
    if (info->_ownEdits++ == 0 && !info->_editHeardFromOutside) info->_relaidOut = {};
}

void DocumentInfo::noteRelaidPagesFrom(int page, bool forgotten) {
    // Only an edit's relayout is reported: a zoom or a new page width is shown by its caller.
    if (_ownEdits == 0 && !_editHeardFromOutside) return;
    page = std::max(page, 0);
    if (!_relaidOut.any() || page < _relaidOut.firstPage) _relaidOut.firstPage = page;
    _relaidOut.lines.reset();
    _relaidOut.forgotten = _relaidOut.forgotten || forgotten;
}

RelaidOut DocumentInfo::takeRelaidOut() {
    if (_editHeardFromOutside) {
        // What an outside edit changed is not known in the layout's terms: every page is laid out
        // again, as after opening.
        if (CoreTextPageInfo* first = GetPageInfo(0, false)) invalidateLayoutFrom(first);
        _editHeardFromOutside = false;
        _relaidOut.firstPage = 0;
        _relaidOut.lines.reset();
        _relaidOut.forgotten = true;
    }
    RelaidOut answer = _relaidOut;
    _relaidOut = {};
    return answer;
}

DocumentInfo::FrameBeforeKeystroke DocumentInfo::frameBeforeKeystroke() {
    FrameBeforeKeystroke before;
    // A selection typed over or deleted takes more than the lines at the caret: no note is made.
    if (!_mInsertionPoint || !selectionRange || !selectionRange->IsEmpty()) return before;
    CoreTextPageInfo* page = GetPageContainingDocumentPosition(_mInsertionPoint.get(), GetFavourEarlierPage());
    ParagraphFrame* frame =
        page ? page->GetParagraphFrameFromDocumentPosition(_mInsertionPoint.get(), GetFavourStartOfLine()) : nullptr;
    if (!frame || !frame->GetTextFrame() || !frame->startPosition()) return before;
    Ref<DocumentPosition> caret = _mInsertionPoint->copy();
    caret->ClearCache();
    before.frame = Ref<ParagraphFrame>(frame);
    before.text = Ref<CTFrame>(frame->GetTextFrame());
    before.draw = frame->GetDrawRect();
    before.caret = caret->GetGlyphOffset();
    before.spellingErrors = page->GetSpellingErrors().size();
    return before;
}

void DocumentInfo::noteLinesRelaidByKeystroke(const FrameBeforeKeystroke& before) {
    if (!_mInsertionPoint) return;
    CoreTextPageInfo* page = GetPageContainingDocumentPosition(_mInsertionPoint.get(), GetFavourEarlierPage());
    if (!page) return;
    ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(_mInsertionPoint.get(), GetFavourStartOfLine());
    std::optional<Rect> lines;
    // The frame laid out again in place, at the same place, is matched line for line; anything
    // else is drawn whole. So is a frame whose spelling errors the edit dropped: their marks may
    // lie on any of its lines.
    if (before.frame && frame == before.frame.get() && frame->GetTextFrame() &&
        frame->GetTextFrame() != before.text.get() && frame->GetDrawRect() == before.draw &&
        page->GetSpellingErrors().size() == before.spellingErrors) {
        Ref<DocumentPosition> caret = _mInsertionPoint->copy();
        caret->ClearCache();
        lines = linesChangedByKeystroke(frame, before.text.get(), before.caret, caret->GetGlyphOffset());
    }
    if (!lines) lines = frame ? frame->GetRect() : Rect{};
    if (_relaidOut.any() && (_relaidOut.firstPage != page->pageNumber() || !_relaidOut.lines)) {
        noteRelaidPagesFrom(std::min(_relaidOut.firstPage, page->pageNumber()));
        return;
    }
    _relaidOut.firstPage = page->pageNumber();
    _relaidOut.lines = _relaidOut.lines ? RectUnion(*_relaidOut.lines, *lines) : *lines;
}

Point DocumentInfo::GetPointFromDocumentPosition(const DocumentPosition* position, bool favourEarlierPage,
                                                 bool favourStartOfLine) {
    CoreTextPageInfo* page = GetPageContainingDocumentPosition(position, favourEarlierPage);
    return DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(position, page, favourStartOfLine);
}

bool DocumentInfo::positionInsideItsText(const DocumentPosition* position) const {
    if (!position || !position->m_start || !_document) return false;
    if (position->m_lOffset < 0) return false;
    BaseChildObject1* top = position->GetTopLevelParent();
    if (!top) return false;
    if (cast<DocumentContent>(top) && top != _document->GetDocumentContent()) return false;
    return position->GetGlyphOffset() <= top->GetGlyphLength();
}

CoreTextPageInfo* DocumentInfo::pageForEditAt(const DocumentPosition* position, bool favourEarlierPage) {
    BaseChildObject1* top = position ? position->GetTopLevelParent() : nullptr;
    if (top == (_document ? _document->GetDocumentContent() : nullptr))
        return GetPageContainingDocumentPosition(position, favourEarlierPage);
    // A header's or footer's text is laid out on every page of its section: the layout is done
    // again from the first page, whose body offsets say nothing about that text.
    return _pageInfos.empty() ? GetPageInfo(0) : _pageInfos.front().get();
}

void DocumentInfo::fullRelayoutFrom(CoreTextPageInfo* page, uint32_t editOffset, bool pageBeforeKept,
                                    std::optional<int32_t> glyphShift) {
    if (!page) page = _pageInfos.empty() ? nullptr : _pageInfos.front().get();
    if (!page) return;
    // The page before ends where its last line ran out of room, or where a note its next line
    // refers to did not fit: an edit in the first frame of this page can change both, so that
    // page is laid out again too, unless the frame's relayout showed this page's first line kept.
    // Where either page holds notes the page before is laid out again all the same: the edited
    // page's notes were found not to come out as a fresh layout places them without it.
    const auto holdsNotes = [](CoreTextPageInfo* each) {
        return !each->GetFootnotes().empty() || !each->GetEndnotes().empty();
    };
    if (page->pageNumber() > 0 && size_t(page->pageNumber()) <= _pageInfos.size() &&
        editOffset <= firstFrameEndOffset(page)) {
        CoreTextPageInfo* previous = _pageInfos[size_t(page->pageNumber() - 1)].get();
        if (!pageBeforeKept || holdsNotes(page) || holdsNotes(previous) ||
            continuesAWidowWatchedParagraph(previous, page))
            page = previous;
    }
    const int number = page->pageNumber();
    noteRelaidPagesFrom(number);
    // The paragraphs of this page and the next that the edit did not touch keep their lines
    // wherever they move: their frames are offered to the new layout.
    _textFramesToReuse.clear();
    for (size_t n = size_t(number); n < _pageInfos.size() && n < size_t(number) + 2; ++n)
        offerTextFramesOfPageForReuse(_pageInfos[n].get());
    if (!glyphShift) {
        invalidateLayoutFrom(page);
        DocumentLayoutHelper::EnsurePageSetup(number, this);
        return;
    }
    // Where the relaid page, or the one after it, still ends where it did, every later page
    // starts as before and is laid out as before: only its offsets move. Discarding them would
    // make the keystroke that gains or loses a line cost as much as the pages after it.
    std::optional<uint32_t> oldEnds[2];
    for (size_t n = 0; n < 2; ++n) oldEnds[n] = plainPageEnd(size_t(number) + n);
    for (size_t n = 0; n < 2; ++n) {
        const size_t at = size_t(number) + n;
        if (at >= _pageInfos.size()) return;
        _pageInfos[at]->setNeedsLayout(true);
        _pageInfos[at]->invalidatePageContinuationInfo();
        CoreTextPageInfo* laid = DocumentLayoutHelper::EnsurePageSetup(int(at), this);
        if (!laid || at + 1 >= _pageInfos.size()) return;
        // A page that now ends the text has dropped the pages after it and made its endnote pages
        // afresh: laying out or forgetting any of them would treat an endnote page as text.
        if (endsTheText(laid)) return;
        if (pageEndsAsBefore(laid, oldEnds[n], editOffset, *glyphShift)) {
            shiftLaterPages(at + 1, editOffset, *glyphShift);
            return;
        }
    }
    if (size_t(number) + 2 < _pageInfos.size()) invalidateLayoutFrom(_pageInfos[size_t(number) + 2].get());
}

bool DocumentInfo::endsTheText(CoreTextPageInfo* page) {
    ColumnContinuationObject* continuation = page->pageContinuationInfo();
    return page->lastPage() || !DocumentLayoutHelper::AnyDocumentLeftToLayout(
                                   this, continuation ? continuation->GetFirstDocumentPosition() : nullptr);
}

std::optional<uint32_t> DocumentInfo::plainPageEnd(size_t n) const {
    if (n >= _pageInfos.size()) return std::nullopt;
    CoreTextPageInfo* page = _pageInfos[n].get();
    ColumnContinuationObject* continuation = page->pageContinuationInfo();
    // A page whose end goes on inside a table, or that holds notes, ends by more than a position.
    if (!page->IsSetup() || page->markedForDeletion() || !continuation || continuation->tablePosition() ||
        !continuation->position() || !page->GetFootnotes().empty() || !page->GetEndnotes().empty())
        return std::nullopt;
    return continuation->position()->glyphOffset();
}

bool DocumentInfo::pageEndsAsBefore(CoreTextPageInfo* page, std::optional<uint32_t> oldEnd, uint32_t editOffset,
                                    int32_t glyphShift) {
    if (!oldEnd) return false;
    // The old end must lie after every glyph the edit touched, or it says nothing of the new one.
    const int64_t touchedEnd = int64_t(editOffset) + (glyphShift < 0 ? -int64_t(glyphShift) : 0);
    if (int64_t(*oldEnd) <= touchedEnd) return false;
    const std::optional<uint32_t> newEnd = plainPageEnd(size_t(page->pageNumber()));
    if (!newEnd || int64_t(*newEnd) != int64_t(*oldEnd) + glyphShift) return false;
    // Endnotes are laid out after the text's last page, from its end: a page that holds them, or
    // one of their own, is laid out again with that page rather than shifted.
    for (size_t n = size_t(page->pageNumber()) + 1; n < _pageInfos.size(); ++n)
        if (_pageInfos[n]->endNotesPageOnly() || !_pageInfos[n]->GetEndnotes().empty()) return false;
    return innermostTableLevelAt(page->pageContinuationInfo()->position()) == 0;
}

void DocumentInfo::shiftLaterPages(size_t from, uint32_t editOffset, int32_t glyphShift) {
    if (!_document) return;
    Ref<DocumentPosition> at = _document->newOffsetPosition(editOffset);
    const auto d = uint32_t(glyphShift);
    IncrementOffsetsInPagesFrom(from, d, at.get());
    if (!m_bSpellCheckEnabled) return;
    for (size_t i = from; i < _pageInfos.size(); ++i) {
        CoreTextPageInfo* later = _pageInfos[i].get();
        if (later->IsSetup())
            for (const Ref<DocumentRange>& range : later->GetSpellingErrors()) {
                range->GetStart()->Move(glyphShift);
                range->GetEnd()->Move(glyphShift);
            }
    }
}

void DocumentInfo::offerTextFramesOfPageForReuse(CoreTextPageInfo* laid) {
    if (!laid || !laid->IsSetup() || laid->markedForDeletion()) return;
    for (const Ref<ColumnInfo>& column : laid->columnInfos())
        for (const Ref<ColumnFrame>& each : column->GetColumnFrames()) {
            auto* frame = cast<ParagraphFrame>(each.get());
            CTFrame* textFrame = frame ? frame->GetTextFrame() : nullptr;
            const AttributedString* text = textFrame ? textFrame->layoutString() : nullptr;
            // Only a frame that holds all its text can be placed again; paragraphs of the same
            // text are laid out alike, so any one of them serves.
            if (text && textFrame->visibleStringRange().length == textFrame->stringRange().length)
                _textFramesToReuse.emplace(std::u16string_view(text->text()), Ref<CTFrame>(textFrame));
        }
}

size_t DocumentInfo::SampledTextHash::operator()(std::u16string_view text) const {
    const auto mix = mixHash;
    const size_t n = text.size();
    uint64_t hash = mix(0x2545F4914F6CDD1Dull, n);
    // Short texts whole; longer ones by four units at sixteen places from the first to the last,
    // so that paragraphs alike at their starts (numbered ones) or ends still part.
    constexpr size_t kPlaces = 16;
    if (n <= kPlaces * 4) {
        for (char16_t c : text) hash = mix(hash, c);
        return size_t(hash);
    }
    for (size_t k = 0; k < kPlaces; ++k) {
        const size_t at = (n - 4) * k / (kPlaces - 1);
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        hash = mix(hash, word);
    }
    return size_t(hash);
}

const CTFrame* DocumentInfo::textFrameToReuse(const AttributedString* text) const {
    if (!text || _textFramesToReuse.empty()) return nullptr;
    const auto found = _textFramesToReuse.find(std::u16string_view(text->text()));
    return found == _textFramesToReuse.end() ? nullptr : found->second.get();
}

bool DocumentInfo::MoveInsertionPointOffRowMark() {
    if (!_mInsertionPoint || !selectionRange) return false;
    _mInsertionPoint->ClearCache();
    selectionRange->ClearCache();
    // An undo of what stood after a table, or an edit that moved the caret with the text, can
    // leave it on the mark; the arrow keys step over it.
    if (!selectionRange->IsEmpty() || !_mInsertionPoint->IsAtEndOfRow()) return false;
    _mInsertionPoint->Move(-1);
    DocumentLayoutHelper::UpdateDocumentPositionTableLevel(_mInsertionPoint.get());
    UpdateSelectionRangeFromInsertionPoint();
    insertionPointFavoursStartOfLine = false;
    return true;
}

bool DocumentInfo::insertTextAtCurrentInsertionPoint(const String* text) {
    if (!text || !_document || !_mInsertionPoint || !selectionRange) return false;
    OwnEditScope own(this);
    std::u16string typed(text->view());
    if (typed.empty()) return false;
    bool paragraphBreak = false;
    for (char16_t& c : typed) {
        if (c == u'\n') c = kParagraphBreak;
        paragraphBreak = paragraphBreak || c == kParagraphBreak;
    }
    MoveInsertionPointOffRowMark();
    const bool selection = !selectionRange->IsEmpty();
    if (!positionInsideItsText(_mInsertionPoint.get()) ||
        (selection &&
         (!positionInsideItsText(selectionRange->GetStart()) || !positionInsideItsText(selectionRange->GetEnd()))))
        return false;

    const FrameBeforeKeystroke frameBefore = frameBeforeKeystroke();
    bool deleted = false;
    if (selection) {
        DeleteContentInSelectionRangeRememberingCharacterStyle();
        selectionRange->SetEnd(selectionRange->GetStart());
        _mInsertionPoint->setContent(selectionRange->GetStart());
        deleted = true;
    } else if (paragraphBreak) {
        // A break at the very start of a table's first cell goes before the table.
        Table1* table = _mInsertionPoint->GetTable_(0xFFFFFFFFu);
        TableCell1* first = table ? table->GetCell(0, 0) : nullptr;
        if (first && first->GetGlyphOffset() == _mInsertionPoint->GetGlyphOffset() && table->GetTableLevel() > 0)
            _mInsertionPoint->SetTableLevel(table->GetTableLevel() - 1);
    }
    Ref<DocumentPosition> before = _mInsertionPoint->copy();
    CoreTextPageInfo* pageBefore = pageForEditAt(before.get(), true);
    const auto length = int32_t(typed.size());
    _document->InsertText(_mInsertionPoint.get(), String::create(typed).get());
    _mInsertionPoint->ClearCache();
    UpdateSelectionRangeFromInsertionPoint();
    if (typed.back() == kParagraphBreak) {
        insertionPointFavoursStartOfLine = true;
        insertionPointFavoursStartOfPage = false;
    }
    CoreTextPageInfo* page = pageForEditAt(before.get(), insertionPointFavoursStartOfPage);

    bool relaidOut = true;
    bool pageBeforeKept = false;
    if (m_pNextCharacterStyle) {
        Ref<CharacterStyle> pending = m_pNextCharacterStyle;
        _document->SetTextStyle(before.get(), _mInsertionPoint.get(), pending.get());
        SetNextCharacterStyle(nullptr);
    } else if (!deleted && !paragraphBreak && page &&
               !DocumentLayoutHelper::relayoutColumnAtDocumentPosition(before.get(), page, length, this,
                                                                       &pageBeforeKept, true)) {
        // Characters typed inside one paragraph: no paragraph or table was made.
        IncrementOffsetsInParagraphFramesAfter(before.get(), uint32_t(length), true);
        if (m_bSpellCheckEnabled)
            if (ParagraphFrame* frame =
                    page->GetParagraphFrameFromDocumentPosition(before.get(), insertionPointFavoursStartOfLine))
                IncrementSpellErrorRangesAfter(frame->endPosition(), uint32_t(length));
        relaidOut = false;
    }
    if (relaidOut)
        fullRelayoutFrom(page, before->glyphOffset(), pageBeforeKept,
                         deleted ? std::nullopt : std::optional<int32_t>(length));
    if (pageForEditAt(_mInsertionPoint.get(), true) != pageBefore) {
        insertionPointFavoursStartOfLine = true;
        insertionPointFavoursStartOfPage = false;
    }
    if (!relaidOut) noteLinesRelaidByKeystroke(frameBefore);
    return relaidOut;
}

bool DocumentInfo::CanBackspace(const DocumentPosition* position) {
    if (!position) return false;
    Ref<DocumentPosition> p = position->copy();
    p->ClearCache();
    const bool atParagraphStart = p->IsAtStartOfParagraph();
    return canBackspaceFrom(p.get(), atParagraphStart);
}

bool DocumentInfo::canBackspaceFrom(DocumentPosition* p, bool atParagraphStart) {
    Ref<DocumentPosition> q = p->documentPosition(-1, -1);
    if (atParagraphStart) {
        Paragraph1* paragraph = p->GetParagraph();
        BaseChildObject1* container = paragraph ? paragraph->GetParent() : nullptr;
        if (!container) return false;
        const int32_t index = container->GetObjectIndex(paragraph);
        if (index == 0) return q->GetSection() != p->GetSection();
        return !cast<Table1>(container->GetObject(uint32_t(index - 1)));
    }
    return q->GetFieldAtDocumentPosition(0) == nullptr;
}

bool DocumentInfo::deleteBackwardFromInsertionPoint() {
    if (!_document || !_mInsertionPoint || !selectionRange) return false;
    OwnEditScope own(this);
    MoveInsertionPointOffRowMark();
    const bool empty = selectionRange->IsEmpty();
    if (!positionInsideItsText(_mInsertionPoint.get()) ||
        (!empty &&
         (!positionInsideItsText(selectionRange->GetStart()) || !positionInsideItsText(selectionRange->GetEnd()))))
        return false;
    if (empty && _mInsertionPoint->glyphOffset() == 0) return false;
    const uint32_t k = empty ? _mInsertionPoint->glyphOffset() - 1 : selectionRange->GetStart()->glyphOffset();
    const FrameBeforeKeystroke frameBefore = frameBeforeKeystroke();
    Ref<DocumentPosition> before = _mInsertionPoint->copy();
    CoreTextPageInfo* page = pageForEditAt(before.get(), false);
    const char16_t c = _document->GetCharacterAtOffset(k);
    Ref<DocumentPosition> pageStart = page ? page->startingDocumentPositionForInfo(this) : nullptr;
    const uint32_t fromPageStart = before->glyphOffset() - (pageStart ? pageStart->glyphOffset() : 0);
    const bool first = pageStart && fromPageStart == (empty ? 1u : 0u);
    insertionPointFavoursStartOfLine = c == kParagraphBreak;
    insertionPointFavoursStartOfPage = true;
    // Not at a paragraph's start, the character behind the caret is its own paragraph's: deleting
    // it removes no paragraph or table, whatever the character is.
    Ref<DocumentPosition> probe = empty ? _mInsertionPoint->copy() : nullptr;
    Paragraph1* probeParagraph = probe ? probe->GetParagraph() : nullptr;
    const bool atParagraphStart = probeParagraph && probe->GetGlyphOffset() == probeParagraph->GetGlyphOffset();
    const bool withinParagraph = empty && !atParagraphStart;

    bool deleted = false;
    if (empty) {
        if (canBackspaceFrom(probe.get(), atParagraphStart)) {
            Ref<DocumentPosition> start = _mInsertionPoint->documentPosition(-1, -1);
            Ref<DocumentPosition> end = _mInsertionPoint->copy();
            _document->DeleteContent(start.get(), end.get());
            _mInsertionPoint->setContent(start.get());
            deleted = true;
        }
    } else {
        _document->DeleteContent(selectionRange.get());
        _mInsertionPoint->setContent(selectionRange->GetEnd());
        deleted = true;
    }
    _mInsertionPoint->ClearCache();
    // Past its paragraph's start the caret and the glyph before it lie in the same tables, and
    // the two look-ups of a table from the top of the story are spared.
    const auto leftATable = [&]() {
        Paragraph1* paragraph = _mInsertionPoint->GetParagraph();
        if (paragraph && paragraph->GetGlyphOffset() < _mInsertionPoint->GetGlyphOffset()) return false;
        Ref<DocumentPosition> previous = _mInsertionPoint->documentPosition(-1, -1);
        return innermostTableLevelAt(_mInsertionPoint.get()) < innermostTableLevelAt(previous.get());
    };
    // A character deleted inside a paragraph leaves the paragraph the probe found in place; where
    // the caret is still past that paragraph's start it stands at no cell's start and in the
    // tables of the glyph before it, and neither is asked (each a look-up from the top).
    const bool pastParagraphStart =
        deleted && withinParagraph && probeParagraph && probeParagraph->GetGlyphOffset() < k;
    insertionPointFavoursStartOfLine = (!pastParagraphStart && _mInsertionPoint->IsAtStartOfCell()) ||
                                       c == kParagraphBreak ||
                                       (deleted && _document->GetCharacterAtOffset(k) == kParagraphBreak) || first ||
                                       (!pastParagraphStart && leftATable());
    if (!deleted) return false;

    UpdateSelectionRangeFromInsertionPoint();
    CoreTextPageInfo* after = pageForEditAt(_mInsertionPoint.get(), false);
    bool relaidOut = true;
    bool pageBeforeKept = false;
    if (empty && c != kParagraphBreak && after && page && after->pageNumber() == page->pageNumber() &&
        !after->FootOrEndNoteAtOffset(k) &&
        !DocumentLayoutHelper::relayoutColumnAtDocumentPosition(before.get(), after, -1, this, &pageBeforeKept,
                                                                withinParagraph)) {
        insertionPointFavoursStartOfPage = !first;
        IncrementOffsetsInParagraphFramesAfter(before.get(), uint32_t(-1), withinParagraph);
        if (m_bSpellCheckEnabled)
            if (ParagraphFrame* frame =
                    after->GetParagraphFrameFromDocumentPosition(before.get(), insertionPointFavoursStartOfLine))
                IncrementSpellErrorRangesAfter(frame->endPosition(), uint32_t(-1));
        relaidOut = false;
    }
    if (relaidOut) {
        // The deletion joins the text around it: the earlier of the pages it touched is laid out
        // again first.
        CoreTextPageInfo* from = after;
        if (page && (!from || page->pageNumber() < from->pageNumber())) from = page;
        fullRelayoutFrom(from, k, pageBeforeKept && from == after, empty ? std::optional<int32_t>(-1) : std::nullopt);
    }
    if (first) insertionPointFavoursStartOfPage = false;
    if (!relaidOut) noteLinesRelaidByKeystroke(frameBefore);
    return relaidOut;
}

void DocumentInfo::deleteContentInRange(const DocumentRange* range) {
    if (!range || !_document || !range->GetStart() || !range->GetEnd()) return;
    OwnEditScope own(this);
    Ref<DocumentRange> r = range->copy();
    r->ClearCache();
    if (!positionInsideItsText(r->GetStart()) || !positionInsideItsText(r->GetEnd()) ||
        r->GetStart()->glyphOffset() > r->GetEnd()->glyphOffset())
        return;
    Ref<DocumentPosition> start = r->GetStart()->copy();
    _document->DeleteContent(r.get());
    start->ClearCache();
    if (CoreTextPageInfo* page = pageForEditAt(start.get(), false)) invalidateLayoutFrom(page);
    if (selectionRange) {
        selectionRange->SetStart(start.get());
        selectionRange->SetEnd(start.get());
    }
    if (_mInsertionPoint) _mInsertionPoint->setContent(start.get());
}

void DocumentInfo::replaceTextInRange(const DocumentRange* range, const String* text) {
    if (!range || !text || !range->GetStart()) return;
    OwnEditScope own(this);
    Ref<DocumentRange> r = range->copy();
    Ref<DocumentPosition> start = r->GetStart()->copy();
    // The text goes in at the range's end, whatever the caret and the selection were: typed at
    // the caret it landed elsewhere, or replaced a selection besides the range. Before the range
    // is deleted, so that it takes the style of the text it replaces.
    if (!r->GetEnd()) return;
    setInsertionPoint(r->GetEnd());
    insertTextAtCurrentInsertionPoint(text);
    deleteContentInRange(r.get());
    start->Move(int32_t(text->length()));
    setInsertionPoint(start.get());
}

void DocumentInfo::DeleteContentInSelectionRangeRememberingCharacterStyle() {
    if (!selectionRange || selectionRange->IsEmpty() || !_document) return;
    Ref<DocumentPosition> firstCharacter = selectionRange->GetStart()->copy();
    firstCharacter->ClearCache();
    firstCharacter->Move(1);
    SetNextCharacterStyle(firstCharacter->GetCharacterStyle());
    _document->DeleteContent(selectionRange.get());
}

void DocumentInfo::SetNextCharacterStyle(const CharacterStyle* style) {
    if (!style) {
        m_pNextCharacterStyle = nullptr;
        return;
    }
    if (!m_pNextCharacterStyle) {
        m_pNextCharacterStyle = make<CharacterStyle>();
        m_pNextCharacterStyle->CopyStyles(style);
        return;
    }
    CharacterStyle* pending = m_pNextCharacterStyle.get();
    bool flag = false;
    uint32_t colour = 0;
    double size = 0;
    if (style->GetBold(&flag)) pending->SetBold_(flag);
    if (style->GetItalic(&flag)) pending->SetItalic_(flag);
    if (style->GetUnderline(&flag)) pending->SetUnderline_(flag);
    if (style->GetFontSize(&size)) pending->SetFontSize(size);
    ObjectRef name;
    if (style->GetFontName(&name)) {
        Ref<Object> held = name.Dereference();
        pending->SetFontName_(cast<String>(held.get()));
    }
    if (style->GetTextColor(&colour)) pending->SetTextColor_(colour);
    if (style->GetHighlightColor(&colour)) pending->SetHighlightColor_(colour);
}

void DocumentInfo::invalidateLayoutFrom(CoreTextPageInfo* page) {
    if (!page) return;
    noteRelaidPagesFrom(page->pageNumber());
    // An outside edit whose caller lays the pages out again from before it needs nothing more.
    // Only a laid-out page knows where it starts.
    if (_editHeardFromOutside) {
        Ref<DocumentPosition> start =
            page->pageNumber() > 0 && page->IsSetup() ? page->startingDocumentPositionForInfo(this) : nullptr;
        if (page->pageNumber() <= 0 || (start && start->glyphOffset() <= _outsideEditFrom))
            _editHeardFromOutside = false;
    }
    for (size_t i = size_t(std::max(0, page->pageNumber())); i < _pageInfos.size(); ++i) {
        _pageInfos[i]->setNeedsLayout(true);
        _pageInfos[i]->invalidatePageContinuationInfo();
    }
}

void DocumentInfo::forgetEveryPagesLayout() {
    noteRelaidPagesFrom(0);
    for (const Ref<CoreTextPageInfo>& page : _pageInfos) page->setNeedsLayout(false);
    _editHeardFromOutside = false;
}

void DocumentInfo::IncrementOffsetsInParagraphFramesAfter(const DocumentPosition* p, uint32_t d, bool paragraphsKept) {
    CoreTextPageInfo* page = GetPageContainingDocumentPosition(p, insertionPointFavoursStartOfPage);
    if (!page) return;
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        IncrementOffsetsInParagraphFramesAfter(p, column.get(), d, paragraphsKept);
    if (ColumnContinuationObject* continuation = page->pageContinuationInfo()) continuation->IncrementBy(d);
    IncrementOffsetsInPagesFrom(size_t(page->pageNumber()) + 1, d, p);
}

void DocumentInfo::IncrementOffsetsInPagesFrom(size_t from, uint32_t d, const DocumentPosition* p) {
    for (size_t i = from; i < _pageInfos.size(); ++i) {
        IncrementOffsetsInPage(_pageInfos[i].get(), d, p);
        if (ColumnContinuationObject* continuation = _pageInfos[i]->pageContinuationInfo())
            continuation->IncrementBy(d);
    }
}

void DocumentInfo::IncrementOffsetsInParagraphFramesAfter(const DocumentPosition* p, ColumnInfo* column, uint32_t d,
                                                          bool paragraphsKept) {
    if (!p || !column) return;
    const uint32_t at = p->glyphOffset();
    const uint32_t floor = column->start() ? std::min(column->start()->glyphOffset(), at) : 0;
    // The column's ends follow the paragraph frames once a run of them moved, not after each one:
    // they are read from the first and last frames only. A table is passed with the ends as the
    // frames before it left them, as it always was.
    bool framesMoved = false;
    const auto takeFramesMoved = [&]() {
        if (framesMoved) column->UpdateDocumentOffsetsFromParagraphFrames();
        framesMoved = false;
    };
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            const DocumentPosition* start = paragraph->startPosition();
            if (!start) continue;
            const uint32_t from = start->glyphOffset();
            if (from <= at) continue;
            const uint32_t shift = GlyphShiftNotBelow(from, d, floor);
            // A shift cut short at the floor leaves the frame's positions elsewhere than their text.
            paragraph->IncrementDocumentOffsetsBy(shift, paragraphsKept && shift == d);
            framesMoved = true;
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            takeFramesMoved();
            Table1* model = table->table();
            if (model && model->GetGlyphOffset() <= at && at < model->GetGlyphOffset() + model->GetGlyphLength() &&
                column->end())
                column->end()->Move(int32_t(d));
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells())
                    IncrementOffsetsInParagraphFramesAfter(p, cell->columnInfo(), d, paragraphsKept);
        }
    }
    takeFramesMoved();
}

void DocumentInfo::IncrementOffsetsInPage(CoreTextPageInfo* page, uint32_t d, const DocumentPosition* p) {
    if (!page || !p) return;
    // A page after the edit whose every frame moves by the whole count keeps the count until its
    // frames are next asked for: a keystroke then costs the same however many pages follow it.
    if (page->DeferOffsetShift(p->glyphOffset(), d)) return;
    for (const Ref<ColumnInfo>& column : page->columnInfos())
        if (column) column->IncrementParagraphFrameOffsetsFrom(p->glyphOffset(), d);
}

void DocumentInfo::IncrementSpellErrorRangesAfter(const DocumentPosition* p, uint32_t d) {
    if (!p) return;
    CoreTextPageInfo* page = GetPageContainingDocumentPosition(p, false);
    if (!page) return;
    const uint32_t at = p->glyphOffset();
    for (const Ref<DocumentRange>& range : page->GetSpellingErrors())
        if (range->GetStart()->glyphOffset() > at) {
            range->GetStart()->Move(int32_t(d));
            range->GetEnd()->Move(int32_t(d));
        }
    for (size_t i = size_t(page->pageNumber()) + 1; i < _pageInfos.size() && _pageInfos[i]->IsSetup(); ++i)
        for (const Ref<DocumentRange>& range : _pageInfos[i]->GetSpellingErrors()) {
            range->GetStart()->Move(int32_t(d));
            range->GetEnd()->Move(int32_t(d));
        }
}

Ref<String> DocumentInfo::textFromSelection(const DocumentRange* range) {
    std::u16string text;
    if (range && _document && range->GetStart() && range->GetEnd()) {
        const uint32_t length = _document->GetGlyphLength();
        const uint32_t end = std::min(range->GetEnd()->glyphOffset(), length);
        for (uint32_t g = range->GetStart()->glyphOffset(); g < end; ++g) {
            const char16_t c = _document->GetCharacterAtOffset(g);
            if (c != kParagraphBreak) text.push_back(c);
        }
    }
    return String::create(text);
}

// --- table styles ------------------------------------------------------------------------------

void DocumentInfo::updateTable(Table1* table, TableProperties* properties) {
    if (!table || !properties) return;
    table->SetUICookie(properties);
    const int64_t rows = table->GetRowCount();
    for (int64_t i = 0; i < rows; ++i) {
        TableRow1* row = table->GetRow(uint32_t(i));
        if (!row) continue;
        if (i < properties->numberOfHeaderRows) {
            row->SetBackgroundColor(properties->headerRowColor);
            updateRow(row, properties, true, false);
        } else if (i >= rows - properties->numberOfFooterRows) {
            row->SetBackgroundColor(properties->footerColor);
            updateRow(row, properties, false, true);
        } else {
            const bool alternate =
                properties->alternatingRowColors && (i - std::max(0, properties->numberOfHeaderRows)) % 2 == 1;
            row->SetBackgroundColor(alternate ? properties->rowColorAlternate : properties->rowColor);
            updateRow(row, properties, false, false);
        }
    }
}

void DocumentInfo::updateRow(TableRow1* row, TableProperties* properties, bool headerRow, bool footerRow) {
    if (!row || !properties) return;
    const uint32_t cells = row->GetObjectCount();
    for (uint32_t j = 0; j < cells; ++j) {
        auto* cell = cast<TableCell1>(row->GetObject(j));
        if (!cell) continue;
        if (headerRow) {
            updateStyleForCell(cell, properties->headerRowProperties.get());
        } else if (footerRow) {
            updateStyleForCell(cell, properties->footerRowProperties.get());
        } else {
            if (int64_t(j) < properties->numberOfHeaderColumns) cell->SetBackgroundColor(properties->headerColumnColor);
            updateStyleForCell(cell, properties->bodyRowProperties.get());
        }
    }
}

void DocumentInfo::updateStyleForCell(TableCell1* cell, ParagraphProperties* properties) {
    StyleChange* change = properties ? properties->characterStyle() : nullptr;
    if (!cell || !change || change->mask() == 0 || !_document) return;
    auto* paragraph = cast<Paragraph1>(cell->GetObject(0));
    if (paragraph && !paragraph->GetObject(0)) paragraph->NewTextRun(0);
    Ref<CharacterStyle> style = make<CharacterStyle>();
    const int32_t mask = change->mask();
    if (mask & kStyleChangeBold) style->SetBold_(change->bold());
    if (mask & kStyleChangeItalic) style->SetItalic_(change->italic());
    if (mask & kStyleChangeUnderline) style->SetUnderline_(change->underline());
    if (mask & kStyleChangeFontSize) style->SetFontSize(double(change->fontSize()));
    if (mask & kStyleChangeFontNameIndex) style->SetFontName_(GetFontFamilyName(change->fontNameIndex()).get());
    if (mask & kStyleChangeColor) style->SetTextColor_(change->color());
    if (mask & kStyleChangeBackColor) style->SetHighlightColor_(change->backColor());
    Ref<DocumentPosition> start = cell->newStartPosition();
    Ref<DocumentPosition> end = start->copy();
    end->Move(int32_t(cell->GetGlyphLength()));
    _document->SetTextStyle(start.get(), end.get(), style.get());
}

}  // namespace tsr
