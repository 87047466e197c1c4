// The document view's editing primitives, the one follow-up of every edit (showEdit) and the caret
// update every selection change ends in. Each primitive has the layout change the document and
// then refreshes in one order: showEdit (the redraw of what the layout says it laid out again,
// then the caret or the handles), the remembered point, the caret scrolled into view, and last
// the owner's messages, which the owner counts words and marks the document changed by.
#include <cstdint>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

// The insertion point's point on its page, (0, 0) without a layout.
Point insertionPointOnItsPage(DocumentInfo* info, bool favourEarlierPage) {
    if (!info || !info->insertionPoint()) return {0, 0};
    return info->GetPointFromDocumentPosition(info->insertionPoint(), favourEarlierPage, info->GetFavourStartOfLine());
}

// The page view's rows under a band of text (text units on its page), across its width.
void damageTextBand(const CoreTextScrollView* scroll, CoreTextPageView* view, const Rect& band) {
    const Rect r = scroll->TextRectToPixelRect(band);
    view->setNeedsDisplayInRect({{0, r.origin.y}, {view->frame().size.width, r.size.height + 2}});
}

}  // namespace

void CoreTextScrollView::hideMenuIfShowing() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    if (menu && menu->isMenuVisible()) hideMenu(false);
}

void CoreTextScrollView::hideMenu(bool animated) {
    m_bWillShowMenu = false;
    if (UIMenuController* menu = UIMenuController::sharedMenuController()) menu->setMenuVisible(false, animated);
}

void CoreTextScrollView::SetUndoBoundary() {
    DocumentInfo* info = documentInfo();
    OfficeUndoManager* undo = info && info->document() ? info->document()->GetUndoManager() : nullptr;
    if (!undo || undo->GetTetherCount() == 0) return;
    undo->StopTethering(nullptr);
    undo->StartTethering();
}

void CoreTextScrollView::CollapseSelectionRange() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange()) return;
    info->CollapseSelectionRange();
    updateCursorPosition();
}

void CoreTextScrollView::insertTextAtCurrentInsertionPoint(const String* text) {
    DocumentInfo* info = documentInfo();
    if (!info || !text) return;
    hideMenuIfShowing();
    const bool relaidPages = info->insertTextAtCurrentInsertionPoint(text);
    selectionDidChange();
    // Typing that made a table, or a paragraph in one, edits that table from now on.
    if (relaidPages) UpdateTableBeingEdited();
    showEdit(false);
    m_lastTouchedPoint = insertionPointOnItsPage(info, info->GetFavourEarlierPage());
    if (relaidPages || isPhone()) scrollCaretIntoView();
    if (!m_viewDelegate) return;
    const std::u16string_view typed = text->view();
    if (typed == u" ") m_viewDelegate->spaceInserted();
    if (typed == u"\n") m_viewDelegate->returnInserted();
    m_viewDelegate->contentAdded();
}

void CoreTextScrollView::deleteContentInRange(const DocumentRange* range) {
    DocumentInfo* info = documentInfo();
    if (!info || !range) return;
    hideMenuIfShowing();
    if (m_viewDelegate) m_viewDelegate->contentWillDelete();
    info->deleteContentInRange(range);
    showEdit();
    m_lastTouchedPoint = insertionPointOnItsPage(info, true);
    scrollCaretIntoView();
    if (m_viewDelegate) m_viewDelegate->contentDeleted();
}

void CoreTextScrollView::deleteBackwardFromInsertionPoint() {
    DocumentInfo* info = documentInfo();
    if (!info) return;
    hideMenuIfShowing();
    if (m_viewDelegate) m_viewDelegate->contentWillDelete();
    Ref<DocumentPosition> afterFirst;
    if (info->GetSelectionRange() && !info->GetSelectionRange()->IsEmpty()) {
        afterFirst = info->GetSelectionRange()->GetStart()->copy();
        afterFirst->Move(1);
    }
    info->deleteBackwardFromInsertionPoint();
    showEdit(false);
    m_lastTouchedPoint = insertionPointOnItsPage(info, info->GetFavourEarlierPage());
    scrollCaretIntoView();
    if (m_viewDelegate) m_viewDelegate->contentDeleted();
    if (afterFirst) {
        // Text typed next takes the style of what followed the selection's first glyph.
        afterFirst->ClearCache();
        if (Document1* document = info->document()) {
            if (afterFirst->GetGlyphOffset() >= document->GetGlyphLength()) afterFirst->MoveToEnd();
        }
        info->SetNextCharacterStyle(afterFirst->GetCharacterStyle());
    }
}

void CoreTextScrollView::deleteForward() {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
    if (!document || !selection || !info->insertionPoint()) return;
    if (m_pRangeOfMarkedText) unmarkText();
    if (!selection->IsEmpty()) {
        deleteBackward();
        return;
    }
    // The character after the caret goes as a backspace from behind it would take it: never the
    // document's last mark, and nothing a backspace there refuses (a field, the start of a cell,
    // the text after a table). A pair of surrogates goes whole.
    const uint32_t at = selection->GetStart()->GetGlyphOffset();
    uint32_t next = at + 1;
    const auto high = [](char16_t c) { return c >= 0xD800 && c < 0xDC00; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c < 0xE000; };
    if (next < document->GetGlyphLength() && high(document->GetCharacterAtOffset(at)) &&
        low(document->GetCharacterAtOffset(next)))
        ++next;
    if (next >= document->GetGlyphLength()) return;
    Ref<DocumentRange> range = document->newRange(at, next);
    if (!info->CanBackspace(range->GetEnd())) return;
    info->SetSelectionRange(range.get());
    info->insertionPoint()->setContent(range->GetStart());
    deleteBackwardFromInsertionPoint();
}

void CoreTextScrollView::ReplaceTextInRange(const DocumentRange* range, const String* text) {
    DocumentInfo* info = documentInfo();
    if (!info || !range || !text || !info->document()) return;
    hideMenuIfShowing();
    // The layout writes the new text at the insertion point and then deletes the range: the
    // insertion point goes to the range's end first, with nothing selected, so that neither a
    // selection elsewhere is deleted nor the range shifted under the new text.
    Ref<DocumentRange> r = range->copy();
    info->setInsertionPoint(r->GetEnd());
    info->replaceTextInRange(r.get(), text);
    selectionDidChange();
    showEdit();
    m_lastTouchedPoint = insertionPointOnItsPage(info, false);
    scrollCaretIntoView();
}

void CoreTextScrollView::deleteSelectedTable() {
    DocumentInfo* info = documentInfo();
    auto* overlay = dynamic_cast<TableSelectionOverlayView*>(viewWithTag(TableSelectionOverlayView::kTag));
    TableFrame* frame = overlay ? overlay->table() : nullptr;
    Table1* table = frame ? frame->table() : nullptr;
    if (!info || !info->document() || !table) return;
    Ref<DocumentPosition> tableStart = info->document()->startPosition();
    tableStart->Move(int32_t(table->GetGlyphOffset()));
    CoreTextPageInfo* firstPage = info->GetPageContainingDocumentPosition(tableStart.get(), true);
    info->document()->DeleteTable(table);
    m_pTableBeingEdited = nullptr;
    m_pSelectedTable = nullptr;
    // The overlay goes with its table: one left hidden in the view would be found by its tag as
    // the overlay of the next table selected.
    overlay->setTable(nullptr);
    hideSelectionOverlayForTable(false);
    // The insertion point may have stood inside the table's text, which is gone.
    if (info->insertionPoint()) {
        Ref<DocumentPosition> at = info->insertionPoint()->copy();
        at->ClearCache();
        at->SetTableLevel(0);
        if (at->GetGlyphOffset() >= info->document()->GetGlyphLength()) at->MoveToEnd();
        info->setInsertionPoint(at.get());
    }
    if (firstPage) info->invalidateLayoutFrom(firstPage);
    if (info->GetSelectionRange()) info->CollapseSelectionRange();
    showEdit();
    m_lastTouchedPoint = insertionPointOnItsPage(info, true);
    scrollCaretIntoView();
    if (m_viewDelegate) m_viewDelegate->contentDeleted();
}

void CoreTextScrollView::redrawParagraphFrameAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint()) return;
    CoreTextPageInfo* page =
        info->GetPageContainingDocumentPosition(info->insertionPoint(), info->GetFavourEarlierPage());
    CoreTextPageView* view = page ? GetPageViewFromPageInfo(page) : nullptr;
    if (!view) return;
    ParagraphFrame* frame =
        page->GetParagraphFrameFromDocumentPosition(info->insertionPoint(), info->GetFavourStartOfLine());
    damageTextBand(this, view, frame ? frame->GetRect() : Rect{});
}

RelaidOut CoreTextScrollView::showEdit(bool updateFloatingObjects) {
    DocumentInfo* info = documentInfo();
    if (!info) return {};
    const RelaidOut relaid = info->takeRelaidOut();
    const std::vector<Ref<CoreTextPageInfo>>& pages = info->pageInfos();
    if (relaid.lines && size_t(relaid.firstPage) < pages.size()) {
        if (CoreTextPageView* view = GetPageViewFromPageInfo(pages[size_t(relaid.firstPage)].get()))
            damageTextBand(this, view, *relaid.lines);
    } else if (relaid.forgotten) {
        relayOutShownPages();
    } else if (relaid.any()) {
        updateVisiblePages(updateFloatingObjects);
    }
    updateCursorPosition();
    return relaid;
}

void CoreTextScrollView::relayOutShownPages() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->document()) return;
    if (CoreTextPageInfo* first = info->GetPageInfo(0, false)) info->invalidateLayoutFrom(first);
    const uint32_t shown = displayedPage();
    if (shown > 0) loadPage(shown - 1);
    loadPage(shown);
    loadPage(shown + 1);
    recalculateContentSize();
    updateVisiblePages();
    redrawPages();
}

void CoreTextScrollView::UpdateTableBeingEdited() {
    DocumentInfo* info = documentInfo();
    m_pTableBeingEdited = nullptr;
    if (!info || !info->insertionPoint()) return;
    CoreTextPageInfo* page =
        info->GetPageContainingDocumentPosition(info->insertionPoint(), info->GetFavourEarlierPage());
    if (page) m_pTableBeingEdited = page->GetTableFrameFromDocumentPosition(info->insertionPoint(), true);
}

void CoreTextScrollView::SetCursorPosition(const DocumentRange* range, bool show, bool tellDelegate) {
    if (m_bReadOnly || !range) return;
    DocumentInfo* info = documentInfo();
    if (info && range->GetStart()->IsAtStartOfDocument()) info->setFavoursStartOfLine(true);
    const CoreTextPageView* middle = pageViewInSlot(1);
    const float offset = middle ? middle->frame().origin.x : 0;
    bool handlesWereVisible = false;
    if (range->IsEmpty()) {
        handlesWereVisible = m_pSelectionRangeController && m_pSelectionRangeController->GetVisible();
        if (m_pSelectionRangeController) m_pSelectionRangeController->SetVisible(false);
        CursorController* cursor = GetOrCreateCursorController();
        if (show) cursor->SetVisible(true);
        cursor->SetCursorPosition(range->GetStart(), offset);
    } else {
        SetCaretVisible(false);
        SelectionRangeController* handles = makeSelectionRangeController();
        if (show) handles->SetVisible(true);
        handles->SetSelectionRange(range, offset);
    }
    DocumentPosition* start = range->GetStart();
    DocumentPosition* end = range->GetEnd();
    DocumentLayoutHelper::UpdateDocumentPositionTableLevel(start);
    DocumentLayoutHelper::UpdateDocumentPositionTableLevel(end);
    if (start->GetTableLevel() != 0) {
        // A selection that covers a whole table starts outside it.
        Table1* table = start->GetTable_(start->GetTableLevel());
        if (table && start->GetGlyphOffset() == table->GetGlyphOffset() &&
            end->GetGlyphOffset() >= table->GetGlyphAfterOffset())
            start->SetTableLevel(0);
    }
    if ((!range->IsEmpty() || handlesWereVisible) && !m_bAutoZooming) updateVisiblePages();
    if (tellDelegate && m_viewDelegate) m_viewDelegate->selectionChanged();
}

void CoreTextScrollView::updateCursorPositionWithoutInformingDelegate() {
    DocumentInfo* info = documentInfo();
    if (info && info->GetSelectionRange()) SetCursorPosition(info->GetSelectionRange(), true, false);
}

void CoreTextScrollView::doSetSelectedTextRange(CoreTextRange* range, bool scroll) {
    DocumentInfo* info = documentInfo();
    if (m_bReadOnly || !range || !info || !info->GetSelectionRange()) return;
    Ref<DocumentRange> wanted = range->GetDocumentRange();
    if (!wanted) return;
    selectionWillChange();
    Ref<DocumentRange> old = info->GetSelectionRange()->copy();
    info->SetSelectionRange(wanted.get());
    DocumentRange* now = info->GetSelectionRange();
    if (now->IsEmpty()) info->insertionPoint()->setContent(now->GetStart());
    else if (old->IsEmpty()) info->insertionPoint()->setContent(now->GetEnd());
    else info->insertionPoint()->setContent(now->GetStart());
    updateCursorPosition();
    selectionDidChange();
    if (scroll) {
        const bool useStart = now->IsEmpty() || now->GetStart()->GetGlyphOffset() != old->GetStart()->GetGlyphOffset();
        scrollCaretIntoView(true, false, useStart, 20);
    }
}

ParagraphStyle1* CoreTextScrollView::GetActiveParagraphStyle() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange()) return nullptr;
    Paragraph1* paragraph = info->GetSelectionRange()->GetStart()->GetParagraph();
    return paragraph ? paragraph->GetParagraphStyle() : nullptr;
}

Rect CoreTextScrollView::GetActiveParagraphFrameRect() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->GetSelectionRange()) return {};
    DocumentPosition* start = info->GetSelectionRange()->GetStart();
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(start, info->GetFavourEarlierPage());
    ParagraphFrame* frame =
        page ? page->GetParagraphFrameFromDocumentPosition(start, info->GetFavourStartOfLine()) : nullptr;
    return frame ? frame->GetRect() : Rect{};
}

}  // namespace tsr
