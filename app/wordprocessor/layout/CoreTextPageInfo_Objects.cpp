// The page's object lists: registration while a paragraph's text is built, the cut-outs of its
// floating objects from a text path, forgetting its layout, and its lookups by position.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

// The last entry whose model object is the one given, as the lists are searched.
template <class Entry, class Key>
Entry* lastEntryHolding(const std::vector<Ref<Entry>>& list, Key* object, Key* (Entry::*read)() const) {
    // The whole list is walked and a later match overwrites an earlier one, so of two entries for
    // one object the one added last wins. A null object is looked up like any other and finds an
    // entry whose own object is null. The entries themselves are dereferenced unchecked, so a null
    // Ref must not get into a list searched here.
    Entry* found = nullptr;
    for (const Ref<Entry>& entry : list)
        if ((entry.get()->*read)() == object) found = entry.get();
    return found;
}

// English Metric Units run 914400 to the inch, and 914400 / 72 points gives 12700. A wrap distance
// of 114300 is therefore 9 points.
constexpr float kEMUPerPoint = 12700.0f;

// The object's area grown by the distances text keeps from it.
Rect wrapArea(const Rect& r, const FloatingItem* item) {
    // Each side grows by its own distance. With left 114300 and the other three 0, only the left
    // edge moves, by 9 points.
    const WrapDistances d = item->GetWrapDistances();
    return layoutgeometry::outset(r, float(d.left) / kEMUPerPoint, float(d.top) / kEMUPerPoint,
                                  float(d.right) / kEMUPerPoint, float(d.bottom) / kEMUPerPoint);
}

constexpr float kFullTurn = 6.28318530717958f;

// The narrowest strip beside a paragraph placed on the page that the page's text goes on in.
constexpr float kLeastStripBesideFrame = 36.0f;

// Wrap types that make a cut-out.
constexpr int32_t kWrapSquare = 1;
// Any other wrap type falls to the default branch in AddPathCutouts and leaves the text path as it
// is.
constexpr int32_t kWrapTopAndBottom = 2;

// An entry without a review object counts as standing at offset 0, so DeleteTrackChangesInRange
// takes it along when the range starts at 0.
uint32_t reviewStart(ReviewObjectBase* object) { return object ? object->GetGlyphOffset() : 0; }

// The rectangle is built in a path of its own so that the transform moves it alone and not the
// shapes already in the target path.
void addTransformedRect(graphics::Path& path, const Rect& r, const graphics::Transform& transform) {
    graphics::Path rectangle;
    rectangle.addRect(r);
    path.addPath(rectangle, transform);
}

}  // namespace

// Null is ignored here and in the other Add methods, which lets the lookups below dereference
// entries without a test. Duplicates are not filtered: adding a range twice lists it twice.
void CoreTextPageInfo::AddSpellingError(DocumentRange* range) {
    if (range) spellingErrors.push_back(range);
}

void CoreTextPageInfo::AddFootnote(FootnoteInfo* note) {
    if (note) footnotes.push_back(note);
}

void CoreTextPageInfo::AddTrackedChange(TrackChangeInfo* change) {
    if (change) _trackChanges.push_back(change);
}

void CoreTextPageInfo::AddInlineImages(const std::vector<Ref<InlineImageInfo>>& images) {
    for (const Ref<InlineImageInfo>& image : images)
        if (image) _inlineItems.push_back(image);
}

void CoreTextPageInfo::AddPageBreaks(const std::vector<Ref<PageBreakInfo>>& breaks) {
    for (const Ref<PageBreakInfo>& pageBreak : breaks)
        if (pageBreak) pageBreaks.push_back(pageBreak);
}

// Matches the entry itself, not the item it shows. The list gives up its reference, so a caller
// that goes on using the entry must hold one of its own.
void CoreTextPageInfo::RemoveFloatingItemFromList(const FloatingItemInfo* info) {
    std::erase_if(_floatingObjects, [info](const Ref<FloatingItemInfo>& e) { return e.get() == info; });
}

// --- find-or-create -------------------------------------------------------------------------------

FootnoteInfo* CoreTextPageInfo::findOrCreateNoteInfo(std::vector<Ref<FootnoteInfo>>& list, FootEndNote* note) {
    // Asking again for the same note gives back the entry made the first time, so pointers handed
    // out earlier stay the ones in use and the list does not grow.
    if (FootnoteInfo* found = lastEntryHolding(list, note, &FootnoteInfo::footnote)) return found;
    Ref<FootnoteInfo> entry = make<FootnoteInfo>();
    entry->setFootnote(note);
    list.push_back(entry);
    // The list keeps the reference; the caller gets a borrowed pointer that is good while the
    // entry stays listed.
    return entry.get();
}

// Footnotes and endnotes are searched separately, so a note registered in one list is not found
// through the other.
FootnoteInfo* CoreTextPageInfo::findOrCreateFootnoteInfo(FootEndNote* note) {
    return findOrCreateNoteInfo(footnotes, note);
}

FootnoteInfo* CoreTextPageInfo::findOrCreateEndnoteInfo(FootEndNote* note) {
    return findOrCreateNoteInfo(endnotes, note);
}

PageBreakInfo* CoreTextPageInfo::findOrCreatePageBreakInfo(PageBreak* pageBreak) {
    if (PageBreakInfo* found = lastEntryHolding(pageBreaks, pageBreak, &PageBreakInfo::pageBreak)) return found;
    Ref<PageBreakInfo> entry = make<PageBreakInfo>();
    entry->setPageBreak(pageBreak);
    // The entry is tied to this page as well as to its break; entries for column breaks carry no
    // such link.
    entry->setPageInfo(this);
    pageBreaks.push_back(entry);
    return entry.get();
}

ColumnBreakInfo* CoreTextPageInfo::findOrCreateColumnBreakInfo(ColumnBreak* columnBreak) {
    if (ColumnBreakInfo* found = lastEntryHolding(columnBreaks, columnBreak, &ColumnBreakInfo::columnBreak))
        return found;
    Ref<ColumnBreakInfo> entry = make<ColumnBreakInfo>();
    entry->setColumnBreak(columnBreak);
    columnBreaks.push_back(entry);
    return entry.get();
}

// Unlike the other find-or-create methods this one can return null, and callers have to allow for
// it.
FloatingItemInfo* CoreTextPageInfo::findOrCreateFloatingItemInfo(FloatingItem* item) {
    // The search comes before the anchor test, so an item already listed is still found after its
    // anchor has lost its parent.
    if (FloatingItemInfo* found = lastEntryHolding(_floatingObjects, item, &FloatingItemInfo::floatingItem))
        return found;
    // A new entry needs an item whose anchor hangs in a parent. A null item, one without an
    // anchor, or one with a detached anchor is refused, and nothing is added to the list.
    ObjectAnchor* anchor = item ? item->GetObjectAnchor() : nullptr;
    if (!anchor || !anchor->GetParent()) return nullptr;
    Ref<FloatingItemInfo> entry = make<FloatingItemInfo>();
    entry->setFloatingItem(item);
    entry->setDocumentInfo(_parent);
    _floatingObjects.push_back(entry);
    return entry.get();
}

InlineImageInfo* CoreTextPageInfo::findOrCreateInlineImageInfo(InlineItem* item) {
    if (InlineImageInfo* found = lastEntryHolding(_inlineItems, item, &InlineImageInfo::image)) return found;
    Ref<InlineImageInfo> entry = make<InlineImageInfo>();
    entry->setImage(item);
    entry->setPageInfo(this);
    _inlineItems.push_back(entry);
    return entry.get();
}

CheckBoxInfo* CoreTextPageInfo::findOrCreateCheckBoxInfo(Tsr_Field* field) {
    if (CheckBoxInfo* found = lastEntryHolding(_checkBoxes, field, &CheckBoxInfo::field)) return found;
    Ref<CheckBoxInfo> entry = make<CheckBoxInfo>();
    entry->setField(field);
    _checkBoxes.push_back(entry);
    return entry.get();
}

// An entry that already exists is returned as it is: author, date, text and type are filled in
// only on creation and do not follow later changes to the object. A null object still gets an
// entry, with those fields left at their defaults.
TrackChangeInfo* CoreTextPageInfo::FindOrCreateTrackChangeInfo(ReviewObjectBase* object, DocumentInfo* info) {
    if (TrackChangeInfo* found = lastEntryHolding(_trackChanges, object, &TrackChangeInfo::reviewObject)) return found;
    Ref<TrackChangeInfo> entry = make<TrackChangeInfo>();
    entry->setReviewObject(object);
    if (object) {
        entry->setAuthor(object->GetAuthor());
        entry->setDate(object->GetTimestamp());
        entry->setText(object->GetDescription(0xFFFFFFFFu).get());
        // The index comes from the document's table of authors, so without a DocumentInfo the
        // entry keeps its default one.
        if (info) entry->setAuthorid(info->GetTrackChangeAuthorIndex(object->GetAuthor()));
        // A tracked change is a deletion or an insertion by its m_bDelete flag. A review object
        // that is neither a TrackChangeObject nor a CommentX keeps the default type.
        if (auto* change = cast<TrackChangeObject>(object))
            entry->setType(change->m_bDelete ? TrackChangeInfo::kDeletion : TrackChangeInfo::kInsertion);
        else if (cast<CommentX>(object)) entry->setType(TrackChangeInfo::kComment);
    }
    _trackChanges.push_back(entry);
    return entry.get();
}

// --- other operations -----------------------------------------------------------------------------

bool CoreTextPageInfo::FootOrEndNoteAtOffset(uint32_t glyphOffset) const {
    // Both lists are visited through pointers, so neither is copied. Only a note standing exactly
    // at the offset counts.
    for (const std::vector<Ref<FootnoteInfo>>* list : {&footnotes, &endnotes})
        for (const Ref<FootnoteInfo>& entry : *list)
            if (FootEndNote* note = entry->footnote(); note && note->GetGlyphOffset() == glyphOffset) return true;
    return false;
}

void CoreTextPageInfo::ReplaceFloatingObject(FloatingItem* oldItem, FloatingItem* newItem) {
    // A null replacement leaves the list untouched; taking an object off the page is the work of
    // RemoveFloatingItemFromList.
    if (RirizoReruzu::IsNull(newItem)) return;
    for (const Ref<FloatingItemInfo>& entry : _floatingObjects) {
        if (entry->floatingItem() != oldItem) continue;
        entry->setFloatingItem(newItem);
        // The anchor is replaced together with the item, or the entry would show the new item at
        // the old one's anchor.
        entry->setAnchor(newItem->GetObjectAnchor());
        // Stops at the first entry showing the old item; a second entry for it would keep it.
        return;
    }
}

// Adds one rectangle for each obstacle to the caller's path, in two passes: first the floating
// objects, then the paragraphs placed out of the flow. The obstacles are given in page coordinates
// with y down, and the path has y up, so each pass mirrors its rectangles inside the column.
void CoreTextPageInfo::AddPathCutouts(graphics::Path& path, const Rect& column, bool skipLast) {
    for (size_t i = 0; i < _floatingObjects.size(); ++i) {
        FloatingItemInfo* entry = _floatingObjects[i].get();
        // Leaves out the final entry alone. New entries are appended, so that is the object
        // registered most recently.
        if (skipLast && i + 1 == _floatingObjects.size()) continue;
        FloatingItem* item = entry->floatingItem();
        if (!item) continue;
        Rect r = entry->GetRect(this, false);
        const float angle = float(item->GetRotation());
        r = wrapArea(r, item);
        if (angle == 0 && !layoutgeometry::intersects(r, column)) continue;
        // From here on the area is the part inside the column, and the centre used for turning and
        // mirroring is the centre of that part.
        r = layoutgeometry::intersection(column, r);
        if (r.size.height <= 0 || r.size.width <= 0) continue;
        // About the area's centre: turned back by its rotation, then mirrored top to bottom inside
        // the column, from page coordinates into the path's bottom-up ones.
        const double cx = r.origin.x + r.size.width / 2.0, cy = r.origin.y + r.size.height / 2.0;
        // No negative scale is needed: a rectangle is symmetric about its centre, so turning it
        // the opposite way and moving the centre to the mirrored height gives the mirror image. In
        // a column at y 100 with height 600, an unrotated area from 150 to 200 has its centre at
        // 175; it moves to 2 * 100 + 600 - 175 = 625, giving 600 to 650, which is again 50 below
        // the column's top edge, now at 700.
        const graphics::Transform transform =
            graphics::Transform::translation(-cx, -cy)
                .concat(graphics::Transform::rotation(-double(angle)))
                .concat(graphics::Transform::translation(cx, 2.0 * column.origin.y + column.size.height - cy));
        switch (item->GetWrapType()) {
            case kWrapTopAndBottom:
                // The strip runs the full width of the column whatever the object's width, so no
                // line of text fits to its left or right.
                addTransformedRect(
                    path, layoutgeometry::makeRect(column.origin.x, r.origin.y, column.size.width, r.size.height),
                    transform);
                break;
            case kWrapSquare: addTransformedRect(path, r, transform); break;
            default: break;
        }
    }
    // The paragraphs placed on the page out of the flow, as the columns laid out so far hold them:
    // mirrored top to bottom inside the column, as the objects are. The paragraphs of one frame
    // share its area, cut once: cut again, the even-odd rule would fill it back in.
    std::vector<Rect> cut;
    // Only columns already in _columnInfos count, so a placed paragraph affects text laid out
    // after it.
    for (const Ref<ColumnInfo>& laid : _columnInfos) {
        for (const Ref<ColumnFrame>& frame : laid->GetColumnFrames()) {
            auto* paragraph = cast<ParagraphFrame>(frame.get());
            if (!paragraph || !paragraph->GetClearArea()) continue;
            const ParagraphFrame::ClearArea& clear = *paragraph->GetClearArea();
            if (!layoutgeometry::intersects(clear.area, column)) continue;
            // Compared and remembered before clipping to the column, so paragraphs are taken as
            // one frame only when their full areas are exactly equal.
            if (std::find(cut.begin(), cut.end(), clear.area) != cut.end()) continue;
            cut.push_back(clear.area);
            Rect r = layoutgeometry::intersection(column, clear.area);
            if (r.size.height <= 0 || r.size.width <= 0) continue;
            // Text goes on beside it only where a side leaves a strip wide enough for words: a
            // sliver (the frame standing a fraction of a point into the column) took a letter a line.
            const float left = r.origin.x - column.origin.x;
            const float right = column.origin.x + column.size.width - (r.origin.x + r.size.width);
            // A side that is too narrow is added to the cut. In a column from 72 to 540 with a
            // frame from 80 to 300, the left strip is 8 points, under 36, so the cut starts at 72;
            // the right strip is 240, so it ends at 300 and text runs on from there.
            float from = left < kLeastStripBesideFrame ? column.origin.x : r.origin.x;
            float to = right < kLeastStripBesideFrame ? column.origin.x + column.size.width : r.origin.x + r.size.width;
            // Where the frame allows no text beside it, the cut spans the column however wide the
            // strips are.
            if (!clear.textBeside) from = column.origin.x, to = column.origin.x + column.size.width;
            r = layoutgeometry::makeRect(from, r.origin.y, to - from, r.size.height);
            const double cy = r.origin.y + r.size.height / 2.0;
            // There is no rotation here, so a vertical shift is enough. With the column at y 100
            // and height 600, an area from 150 to 200 shifts by 2 * (100 - 175) + 600 = 450, to
            // 600 to 650, the same place the first pass gives.
            addTransformedRect(path, r, graphics::Transform::translation(0, 2.0 * (column.origin.y - cy) + column.size.height));
        }
    }
}

// Turns y down into y up or back, so applying it twice with the same frame restores the rectangle.
// In a frame at y 0 with height 792, a rectangle at y 100 with height 50 comes out at 792 - 100 -
// 50 = 642; x and size do not change.
Rect CoreTextPageInfo::GetTransformedRect(const Rect& r, const Rect& frame) {
    return layoutgeometry::makeRect(r.origin.x, frame.origin.y + frame.size.height - r.origin.y - r.size.height,
                                    r.size.width, r.size.height);
}

float CoreTextPageInfo::NormalizeAngle(float radians) {
    // Infinity would keep the loops below running for ever, since adding or subtracting a turn
    // does not change it, and NaN would pass straight through to the caller.
    if (!std::isfinite(radians)) return 0;
    // Turn by turn, rounding after each step as single precision does; an angle of many turns is
    // brought near the range first, or the steps would never reach it.
    if (std::fabs(radians) > 64 * kFullTurn) radians = float(std::fmod(double(radians), double(kFullTurn)));
    while (radians < 0) radians = radians + kFullTurn;
    while (radians >= kFullTurn) radians = radians - kFullTurn;
    // The result is at least 0 and below kFullTurn: -1.57 gives about 4.71. The subtracting loop
    // has to come second, because a tiny negative angle plus one turn rounds to exactly kFullTurn
    // and must still be brought down to 0.
    return radians;
}

void CoreTextPageInfo::DeleteTrackChangesInRange(const DocumentRange* range) {
    if (!range || !range->m_start || !range->m_end) return;
    const uint32_t start = range->m_start->GetGlyphOffset(), end = range->m_end->GetGlyphOffset();
    // Only where a change starts is tested, and both ends of the range count. For a range from 10
    // to 20, a change starting at 20 goes, while one starting at 9 and reaching into the range
    // stays.
    std::erase_if(_trackChanges, [&](const Ref<TrackChangeInfo>& entry) {
        const uint32_t at = reviewStart(entry->reviewObject());
        const bool inRange = start <= at && at <= end;
        // The selection is cleared before the entry leaves the list, so it does not go on pointing
        // at an entry the page no longer holds.
        if (inRange && m_pSelectedTrackChange == entry.get()) m_pSelectedTrackChange = nullptr;
        return inRange;
    });
}

TrackChangeInfo* CoreTextPageInfo::trackChangeFromDocumentPosition(const DocumentPosition* position, bool) {
    if (!position) return nullptr;
    const uint32_t p = position->GetGlyphOffset();
    for (const Ref<TrackChangeInfo>& entry : _trackChanges) {
        ReviewObjectBase* object = entry->reviewObject();
        if (!object) continue;
        // The extent is asked of the object at each lookup, not stored in the entry, and a change
        // that gives no range is passed over.
        const Ref<DocumentRange> range = object->newRange();
        if (!range) continue;
        // The start is included and the end is not, so where two changes touch, the position
        // between them belongs to the second. Of overlapping changes the first in the list
        // answers.
        if (range->GetStart()->GetGlyphOffset() <= p && p < range->GetEnd()->GetGlyphOffset()) return entry.get();
    }
    return nullptr;
}

DocumentRange* CoreTextPageInfo::spellErrorFromDocumentPosition(const DocumentPosition* position) const {
    if (!position) return nullptr;
    const uint32_t p = position->GetGlyphOffset();
    // An error from 5 to 9 answers for offsets 5 to 8 and not for 9, the position just behind the
    // word.
    for (const Ref<DocumentRange>& range : spellingErrors)
        if (range->GetStart()->GetGlyphOffset() <= p && p < range->GetEnd()->GetGlyphOffset()) return range.get();
    return nullptr;
}

void CoreTextPageInfo::InvalidateSpellErrorsFrom(const DocumentPosition* from, const DocumentPosition* to) {
    if (!from || !to) return;
    const uint32_t a = from->GetGlyphOffset(), b = to->GetGlyphOffset();
    std::erase_if(spellingErrors, [&](const Ref<DocumentRange>& range) {
        const uint32_t s = range->GetStart()->GetGlyphOffset(), e = range->GetEnd()->GetGlyphOffset();
        // An error goes when it holds either end of the changed stretch or lies wholly inside it.
        // An error from 10 to 15 goes for a change from 12 to 12 and for one from 5 to 10, but
        // stays for one from 15 to 20, as its end is exclusive.
        const bool gone = (s <= a && a < e) || (s <= b && b < e) || (a <= s && e <= b);
        if (gone && m_pSelectedSpellError == range.get()) m_pSelectedSpellError = nullptr;
        return gone;
    });
}

// The selected error is one of the ranges just dropped, so the selection has to go with the list.
void CoreTextPageInfo::invalidateSpellingErrors() {
    spellingErrors.clear();
    m_pSelectedSpellError = nullptr;
}

void CoreTextPageInfo::invalidatePageContinuationInfo() {
    endMayBeLost();
    // The continuation info is reset in place and stays attached to the page; a page without one
    // has nothing to reset.
    if (_pageContinuationInfo) _pageContinuationInfo->reset();
}

// Until new ones are set, a lookup for a position in a header or footer finds no column and
// returns null.
void CoreTextPageInfo::ForgetHeaderAndFooter() {
    _headerInfo = nullptr;
    _footerInfo = nullptr;
}

// The size the page was laid out for is always cleared, while the cached paper size goes only on
// request, so a plain relayout can keep using it.
void CoreTextPageInfo::setNeedsLayout(bool forgetPaperSize) {
    endMayBeLost();
    _IsSetup = false;
    _pageFilledByLastAction = false;
    m_fLogHeightForFootnotes = 0;
    m_fLaidOutPaperWidth = m_fLaidOutPaperHeight = 0;
    if (forgetPaperSize) {
        m_fCachedPaperWidth = 0;
        m_fCachedPaperHeight = 0;
    }
    emptyLists(_endNotesPageOnly);
    // Both selections refer to entries of the page's lists and must not be carried over into the
    // next layout.
    m_pSelectedSpellError = nullptr;
    m_pSelectedTrackChange = nullptr;
}

// --- lookups by position --------------------------------------------------------------------------

ParagraphFrame* CoreTextPageInfo::GetParagraphFrameFromDocumentPosition(const DocumentPosition* position,
                                                                        ColumnInfo* column, bool favourStart) const {
    // The null test on the column also ends the recursion for a table cell that has no column of
    // its own.
    if (!position || !column) return nullptr;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            // Frames are asked in layout order and the first one that accepts the position wins;
            // favourStart is handed on unchanged, down into nested tables as well.
            if (paragraph->ContainsDocumentPosition(position, favourStart)) return paragraph;
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->GetObjects())
                for (const Ref<TableCellFrame>& cell : row->GetObjects())
                    if (ParagraphFrame* found =
                            GetParagraphFrameFromDocumentPosition(position, cell->columnInfo(), favourStart))
                        return found;
        }
    }
    return nullptr;
}

ParagraphFrame* CoreTextPageInfo::GetParagraphFrameFromDocumentPosition(const DocumentPosition* position,
                                                                        bool favourStart) const {
    // Header and footer text is not part of the body columns, so such a position is looked for in
    // the header, then in the footer, and the columns are not tried.
    if (position && cast<HeaderFooter1>(position->m_start.get())) {
        if (ParagraphFrame* found = GetParagraphFrameFromDocumentPosition(position, _headerInfo.get(), favourStart))
            return found;
        return GetParagraphFrameFromDocumentPosition(position, _footerInfo.get(), favourStart);
    }
    for (const Ref<ColumnInfo>& column : columns())
        if (ParagraphFrame* found = GetParagraphFrameFromDocumentPosition(position, column.get(), favourStart))
            return found;
    return nullptr;
}

}  // namespace tsr
