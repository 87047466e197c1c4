// Object selection in the document view: after a tap has placed the caret, whether that position
// designates a table (the overlay), an inline picture (drawn highlighted), a field or a page,
// column or section break (their glyphs selected without handles) instead of a plain caret.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

// Decides what a tap selects. handleObjectSelected hands the insertion point to
// SelectObjectAtDocumentPosition, which tries a table, then a picture under the touched point,
// then a field or break, and otherwise falls back to the caret. The caret and m_lastTouchedPoint
// must therefore be up to date before the call. The result is kept in the selected table and
// picture, the table being edited and two flags, of which canPerformAction reads the one for
// fields. Selecting a table or picture gives up the first responder, while fields and breaks
// become glyph ranges.
Tsr_Field* CoreTextScrollView::GetFieldAtDocumentPosition(DocumentPosition* position) {
    return position ? dynamic_cast<Tsr_Field*>(position->GetParagraphObject()) : nullptr;
}

void CoreTextScrollView::selectTable(TableFrame* table, DocumentPosition* position) {
    DocumentInfo* info = documentInfo();
    if (!table || !info) return;
    // Set before the early return, so tapping in the table under editing still records it and
    // drops any frame or picture, but brings up no overlay and keeps the keyboard.
    m_pSelectedTable = table;
    deselectActiveFrame();
    m_pSelectedInlineImage = nullptr;
    if (m_pTableBeingEdited == table) return;
    resignFirstResponder();
    SetCaretVisible(false);
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, info->GetFavourEarlierPage());
    // A table that runs over several pages is selected in its part on the page of the position.
    if (TableFrame* onPage = page ? page->GetTableFrameFromTable(table->table()) : nullptr) m_pSelectedTable = onPage;
    // One overlay at a time: one still fading out would answer for the new one by its tag.
    while (UIView* old = viewWithTag(TableSelectionOverlayView::kTag)) old->removeFromSuperview();
    showSelectionOverlayForTable(m_pSelectedTable, page);
    // Must be null for the table to count as selected: SelectObjectAtDocumentPosition returns true
    // for a table only while none is being edited.
    m_pTableBeingEdited = nullptr;
    updateVisiblePages();
}

void CoreTextScrollView::hideSelectionOverlayForTable(bool animated) {
    // The Ref keeps the overlay alive past its removal from the superview, and the copies in the
    // blocks do so until the fade is over.
    Ref<TableSelectionOverlayView> overlay(tableSelectionOverlay());
    if (!overlay) return;
    overlay->hideRowOrColumnAdder();
    if (!animated) {
        overlay->removeFromSuperview();
        return;
    }
    UIView::animateWithDuration(
        0.2, [overlay] { overlay->setAlpha(0); },
        [overlay](bool) {
            // selectTable may have taken the overlay out during the fade.
            if (overlay->superview()) overlay->removeFromSuperview();
        });
}

// Uses the document info unchecked, so a caller has to make sure there is a document first.
void CoreTextScrollView::selectGlyphsWithoutHandles(uint32_t start, uint32_t length) {
    DocumentInfo* info = documentInfo();
    // The end is exclusive: a field at 40 with 12 glyphs gives the range 40 to 52.
    Ref<DocumentRange> range = info->document()->newRange(start, start + length);
    info->SetSelectionRange(range.get());
    updateCursorPosition();
    makeSelectionRangeController()->ShowHandles(false);
}

bool CoreTextScrollView::SelectObjectAtDocumentPosition(DocumentPosition* position, CoreTextPageInfo* page) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    // Leaves before anything is reset, so a failed call keeps the present selection.
    if (!document || !position || !page) return false;
    hideSelectionOverlayForTable(true);
    m_bFieldSelected = false;
    m_bBreakSelected = false;

    // selectedNew ends the search. The other two only keep the last block from falling back to a
    // plain caret, so a tap inside the edited table can still find a picture, field or break
    // there.
    bool insideEditedTable = false;
    bool pictureFound = false;
    bool selectedNew = false;
    if (TableFrame* table = page->GetTableFrameFromDocumentPosition(position, true)) {
        if (table != m_pTableBeingEdited) {
            selectTable(table, position);
            selectedNew = true;
        } else {
            insideEditedTable = true;
        }
    }
    if (!selectedNew) {
        // The tapped point relative to its page's top, in text units.
        Point t = m_lastTouchedPoint;
        const float pageTop = PixelsToTextUnits(YFromPage(page->pageNumber()));
        // With the page's top at 1200 and the touch at 1500, the point looked up on the page is at
        // 300.
        t.y -= pageTop;
        if (InlineImageInfo* image = page->GetInlineImageInfoFromPoint(t)) {
            selectInlineImageInfo(image);
            pictureFound = true;
        }
    }
    // Asks for the member and not pictureFound, so a picture still selected from an earlier tap
    // also skips the field and break tests.
    if (!selectedNew && !m_pSelectedInlineImage) {
        if (auto* field = dynamic_cast<Tsr_Field*>(position->GetParagraphObject())) {
            selectGlyphsWithoutHandles(field->GetGlyphOffset(), field->GetGlyphLength());
            m_bFieldSelected = true;
            selectedNew = true;
        } else {
            // A break is looked for just before the caret, since a tap on it places the caret
            // behind it.
            Ref<DocumentPosition> before = position->documentPosition(-1, 1);
            // A break at the foot of the page before is not this tap's.
            if (before && info->GetPageContainingDocumentPosition(before.get(), info->GetFavourEarlierPage()) == page) {
                ParagraphObject* object = before->GetParagraphObject();
                if (dynamic_cast<PageBreak*>(object) || dynamic_cast<ColumnBreak*>(object)) {
                    selectGlyphsWithoutHandles(object->GetGlyphOffset(), object->GetGlyphLength());
                    m_bBreakSelected = true;
                    selectedNew = true;
                } else if (position->IsAtEndOfSection() && !position->IsAtEndOfDocument()) {
                    // A section's end is recognised by the position and not by an object, so the
                    // one glyph at the position is taken. The document's end is left out, as no
                    // further section follows it.
                    selectGlyphsWithoutHandles(position->GetGlyphOffset(), 1);
                    m_bBreakSelected = true;
                    selectedNew = true;
                }
            }
        }
    }
    if (!selectedNew && !pictureFound && !insideEditedTable) {
        if (m_pSelectedInlineImage) updateVisiblePages();
        // All three are cleared together, which is the state of a plain caret with no object
        // selected or edited.
        m_pSelectedTable = nullptr;
        m_pSelectedInlineImage = nullptr;
        m_pTableBeingEdited = nullptr;
        // The keyboard comes up with the caret.
        if (isFirstResponder()) SetCaretVisible(true);
        else becomeFirstResponder();
    }
    // True only when a table or picture has taken the place of the caret; a selected field or
    // break alone gives false.
    return (m_pSelectedTable && !m_pTableBeingEdited) || m_pSelectedInlineImage;
}

bool CoreTextScrollView::handleObjectSelected(CoreTextPageInfo* page) {
    DocumentInfo* info = documentInfo();
    return info && SelectObjectAtDocumentPosition(info->insertionPoint(), page);
}

// m_pTableBeingEdited is left alone, so selecting a picture inside a table does not end the
// editing of that table.
void CoreTextScrollView::selectInlineImageInfo(InlineImageInfo* image) {
    m_pSelectedInlineImage = image;
    m_pSelectedTable = nullptr;
    deselectActiveFrame();
    resignFirstResponder();
    updateVisiblePages();
}

void CoreTextScrollView::deselectSelectedInlineImage() {
    if (!m_pSelectedInlineImage) return;
    m_pSelectedInlineImage = nullptr;
    updateVisiblePages();
}

// Finds the layout record that shows the given item, since the selection is kept as a record and
// not as the item. It does not redraw, and when no page or record is found the earlier selection
// stays.
void CoreTextScrollView::SetSelectedInlineImage1(InlineItem* item) {
    DocumentInfo* info = documentInfo();
    if (!item) {
        m_pSelectedInlineImage = nullptr;
        return;
    }
    if (!info || !info->document()) return;
    Ref<DocumentPosition> start = info->document()->newOffsetPosition(item->GetGlyphOffset());
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(start.get(), info->GetFavourEarlierPage());
    if (!page) return;
    for (const Ref<InlineImageInfo>& shown : page->inlineItems()) {
        if (shown->image() != item) continue;
        m_pSelectedInlineImage = shown.get();
        return;
    }
}

bool CoreTextScrollView::IsInlineImageSelected() const {
    InlineItem* item = m_pSelectedInlineImage ? m_pSelectedInlineImage->image() : nullptr;
    // A selected inline item whose graphic is of another kind gives false, although
    // m_pSelectedInlineImage is set.
    return item && dynamic_cast<TessaryImage*>(item->GetGraphic());
}

void CoreTextScrollView::deselectActiveFrame() {
    // A slot may have no page view. The null passed on names no frame to keep, so every frame on
    // the page is deselected.
    for (uint32_t i = 0; i < GetNumberOfCoreTextViews(); ++i)
        if (CoreTextPageView* page = pageViewInSlot(i)) page->deselectAllOtherFrames(nullptr);
    // Sent even when no frame was active, so the delegate may be told of an empty selection
    // repeatedly.
    if (m_viewDelegate) m_viewDelegate->FloatingObjectSelected(nullptr);
}

}  // namespace tsr
