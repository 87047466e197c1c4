// The word-processing editor's undo and redo, its find bar, pinch zooming and page tracking, and
// the three transient views over the page: the zoom label, the word-count label and the quick
// message.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "Classes/UI/wordprocessor/WordCountLabel.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/formats/doc/DocHelper1_FromDocument.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace tsr {

namespace {

// The table's format with its one "%d" filled; a translation without it shows as it stands.
Ref<String> formattedEditorText(const char16_t* key, int value) {
    // Only the first "%d" is filled, and then each "%%" shrinks to one sign: "%d%%" with 75
    // becomes "75%%" and then "75%". The search goes on one past the kept sign, so that sign is
    // not paired with the one after it, and "%%%%" gives "%%".
    std::string format = presentationText(key)->toUTF8();
    const size_t at = format.find("%d");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(value));
    for (size_t p = format.find("%%"); p != std::string::npos; p = format.find("%%", p + 1)) format.erase(p, 1);
    return String::fromUTF8(format);
}

DocumentViewController::StatisticsPresenter& statisticsPresenterSlot() {
    // One presenter shared by every editor. As a local static it is built on first use, so setting
    // it does not depend on the order in which global objects are initialised.
    static DocumentViewController::StatisticsPresenter presenter;
    return presenter;
}

const graphics::Color kLabelBackground = graphics::Color::rgb(0.2, 0.2, 0.2, 0.7);

// The glyph offset the range's end or start lies at, kept within the document.
uint32_t clampedOffset(const DocumentPosition* position, uint32_t length) {
    // A missing position counts as offset 0. Offset 12 in a text of 10 glyphs becomes 9. The test
    // for length 0 is needed because 0 - 1 would wrap round to the largest unsigned value and let
    // any offset through.
    const uint32_t offset = position ? position->glyphOffset() : 0;
    return length == 0 ? 0 : std::min(offset, length - 1);
}

}  // namespace

// --- undo and redo --------------------------------------------------------------------------------

void DocumentViewController::ClearDocumentInfoCache() {
    // Run before a step of undo or redo, so that the caret and the selection do not go on
    // answering from what they cached about the text as it was.
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info) return;
    if (DocumentPosition* caret = info->insertionPoint()) caret->ClearCache();
    if (DocumentRange* range = info->GetSelectionRange()) range->ClearCache();
}

void DocumentViewController::DoUndo() { undoOrRedoOneStep(false); }

void DocumentViewController::DoRedo() { undoOrRedoOneStep(true); }

// Both directions share this path because the order is the delicate part: close the open group,
// take the step, open a new group, lay out, then restore the selection on the new layout. With
// nothing to undo or redo it returns before touching the grouping or notifying anyone.
void DocumentViewController::undoOrRedoOneStep(bool redo) {
    ClearDocumentInfoCache();
    Document1* loaded = loadedDocument();
    OfficeUndoManager* undo = loaded ? loaded->GetUndoManager() : nullptr;
    if (!undo || !(redo ? undo->CanRedo() : undo->CanUndo())) return;
    // The actions grouped so far close as one step before it is taken back.
    undo->StopTethering(nullptr);
    // The step is handed this cookie and can leave the selection to restore in it; without one the
    // caret is merely redrawn where it is.
    Ref<DocUndoCookie> cookie = make<DocUndoCookie>();
    if (redo) undo->Redo(cookie.get());
    else undo->Undo(cookie.get());
    // Pairs with StopTethering above, with no return between the two, so later edits are grouped
    // again.
    undo->StartTethering();
    // The layout heard the step from the document: the view lays out and draws what it changed.
    CoreTextScrollView* view = pageView();
    if (view) view->showEdit();
    // The step's selection is placed on the new layout, after it.
    if (cookie->GetSelection()) SetSelectionFromUndoRedoCookieSelectionRange(cookie->GetSelection());
    if (view) view->updateCursorPosition();
    selectionChanged();
    // The found matches name offsets that the step may have shifted, so the next move through them
    // searches again from the caret instead of following the old list.
    m_bEditedSinceSearch = true;
    notifyDocumentChanged(redo ? 2 : 1);
    updateWordCountIfNecessary();
    ShowOrHideTrackChangeCommentsPanelAsNecessary();
}

void DocumentViewController::SetSelectionFromUndoRedoCookieSelectionRange(const DocumentRange* range) {
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    Document1* loaded = loadedDocument();
    if (!info || !loaded || !range) return;
    // A step recorded before a later edit shortened the text may name offsets past its end: they
    // are brought inside it rather than handed to the layout.
    const uint32_t length = loaded->GetGlyphLength();
    const uint32_t start = clampedOffset(range->GetStart(), length);
    // Keeps the end from lying before the start: a stored 7 to 3 becomes 7 to 7. With 10 glyphs, a
    // stored 8 to 14 becomes 8 to 9.
    const uint32_t end = std::max(start, clampedOffset(range->GetEnd(), length));
    Ref<DocumentRange> fitted = loaded->newRange(start, end);
    // A restored range of a table row would select the row's object on the page; until the page
    // view selects objects it is treated as text.
    if (end - start < 2) {
        // A range shorter than two glyphs comes back as a caret at its end, not as a selection: 8
        // to 9 puts the caret at 9.
        Ref<DocumentPosition> caret = loaded->newOffsetPosition(end);
        info->setInsertionPoint(caret.get());
    } else {
        info->SetSelectionRange(fitted.get());
    }
    view->scrollCaretIntoView(true, true, true, 20.0f);
}

// --- search ---------------------------------------------------------------------------------------

void DocumentViewController::registerForSearchBarNotifications() {
    // Registers once even if called again, so that a tap in the find bar is not handled twice and
    // does not skip a match.
    if (!m_searchObservers.empty()) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [&](const char16_t* name, void (DocumentViewController::*handler)()) {
        m_searchObservers.push_back(
            center.addObserver(String::literal(name).get(), [this, handler](const String*, const Dictionary*) {
                // Keeps the controller alive through the handler. The closure holds only a plain
                // pointer, so deRegisterForSearchBarNotifications has to run before the controller
                // is destroyed.
                Ref<DocumentViewController> keep(this);
                (this->*handler)();
            }));
    };
    observe(kSearchBarViewBeginSearch, &DocumentViewController::startSearch);
    observe(kSearchBarViewSearchNext, &DocumentViewController::searchNext);
    observe(kSearchBarViewSearchPrevious, &DocumentViewController::searchPrevious);
    observe(kSearchBarViewFinishedSearching, &DocumentViewController::searchFinished);
}

void DocumentViewController::deRegisterForSearchBarNotifications() {
    for (uint64_t token : m_searchObservers) NotificationCenter::defaultCenter().removeObserver(token);
    m_searchObservers.clear();
}

SearchBarView* DocumentViewController::searchBar() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<SearchBarView>(self->view()->viewWithTag(kSearchBarTag)) : nullptr;
}

namespace {

Rect searchBarFrame(UIView* root, CoreTextScrollView* view) {
    const Rect b = root->bounds();
    const double kb = view ? view->keyboardHeight() : 0;
    // Rests the bar 10 points above the keyboard, or above the view's foot without one. For a 320
    // by 416 view and a 216-point keyboard its top is 416 - 54 - 216 = 146; with a height of 44 it
    // ends at 190, and the keyboard begins at 200.
    return RectMake(10, b.size.height - 54 - kb, b.size.width - 20, 44);
}

}  // namespace

// Passing false only takes the focus from the bar: the bar stays in the view and the current match
// is kept. Passing true while a bar is already there adds no second one.
void DocumentViewController::showSearchBar(bool show) {
    if (!isViewLoaded()) return;
    if (!show) {
        if (SearchBarView* bar = searchBar()) bar->LoseFocus();
        return;
    }
    if (IsIPad()) dismissExistingPopovers();
    if (searchBar()) return;
    Ref<SearchBarView> bar = make<SearchBarView>(searchBarFrame(view(), pageView()));
    bar->setTag(kSearchBarTag);
    view()->addSubview(bar);
    repositionSearchBar();
    // Focus comes last, because a view has to be in a window's view tree before it can take the
    // keyboard.
    bar->SetFocus();
}

// Called whenever the keyboard height changes; the bar then glides to its new place instead of
// jumping.
void DocumentViewController::repositionSearchBar() {
    SearchBarView* bar = searchBar();
    if (!bar) return;
    const Rect frame = searchBarFrame(view(), pageView());
    UIView::animateWithDuration(0.2, [bar, frame] { bar->setFrame(frame); });
}

// The bar's two cookies are cleared before the references here are released, so that it does not
// go on naming results this controller has let go.
void DocumentViewController::dropSearch() {
    if (SearchBarView* bar = isViewLoaded() ? searchBar() : nullptr) {
        bar->SetCookie(nullptr);
        bar->SetCookie2(nullptr);
    }
    m_currentMatch = nullptr;
    m_searchResults = nullptr;
}

// Reads the text from the bar and goes to the first match in the document, wherever the caret is.
// Empty text or no match leaves the current match null; the bar's cookies are still updated, and
// ViewSearchResult ignores the null.
void DocumentViewController::startSearch() {
    SearchBarView* bar = searchBar();
    Document1* loaded = loadedDocument();
    if (!bar || !loaded) return;
    Ref<String> text = bar->GetSearchString();
    m_searchResults = text->view().empty() ? nullptr : loaded->Search(text.get());
    m_currentMatch = m_searchResults ? m_searchResults->SearchFirst() : nullptr;
    m_bEditedSinceSearch = false;
    bar->SetCookie(m_currentMatch.get());
    bar->SetCookie2(m_searchResults.get());
    ViewSearchResult(m_currentMatch.get());
}

// The search is run anew because the text was edited. With matches at 5 to 8, 20 to 23 and 40 to
// 43 and the caret at 30, next goes to 40 and previous to 20. With the caret at 50, next finds
// nothing after it and goes to 5.
void DocumentViewController::restartSearchFromCaret(bool forward) {
    SearchBarView* bar = searchBar();
    Document1* loaded = loadedDocument();
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!bar || !loaded) return;
    Ref<String> text = bar->GetSearchString();
    m_searchResults = text->view().empty() ? nullptr : loaded->Search(text.get());
    m_bEditedSinceSearch = false;
    m_currentMatch = nullptr;
    if (m_searchResults && m_searchResults->GetResultCount() > 0) {
        DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
        // Without a selection both ends count as 0: a forward search then takes the first match,
        // and a backward one falls through to the wrap below.
        const uint32_t from = selection && selection->GetStart() ? selection->GetStart()->glyphOffset() : 0;
        const uint32_t to = selection && selection->GetEnd() ? selection->GetEnd()->glyphOffset() : from;
        const uint32_t count = m_searchResults->GetResultCount();
        // Next: the first match starting at or after the caret's end; previous: the last one
        // ending before the caret's start. Either wraps to the first match.
        for (uint32_t i = 0; i < count && !m_currentMatch; ++i) {
            // Walks the matches from the near end in either direction: for four matches, 0, 1, 2,
            // 3 going forward and 3, 2, 1, 0 going back. The loop can therefore stop at the first
            // one that fits.
            const uint32_t index = forward ? i : count - 1 - i;
            DocSearchResult* match = m_searchResults->GetResult(index);
            DocumentRange* range = match ? match->GetRange() : nullptr;
            if (!range) continue;
            if (forward ? range->GetStart()->glyphOffset() >= to : range->GetEnd()->glyphOffset() <= from)
                m_currentMatch = match;
        }
        if (!m_currentMatch) m_currentMatch = m_searchResults->SearchFirst();
    }
    bar->SetCookie(m_currentMatch.get());
    bar->SetCookie2(m_searchResults.get());
    ViewSearchResult(m_currentMatch.get());
}

// Does nothing until a search has found a match. Past the last match startSearch takes over, which
// reads the bar's text again and shows the first match.
void DocumentViewController::searchNext() {
    SearchBarView* bar = searchBar();
    if (!bar || !m_currentMatch || !m_searchResults) return;
    if (m_bEditedSinceSearch) return restartSearchFromCaret(true);
    Ref<OfficeSearchResult> next = m_searchResults->SearchNext(m_currentMatch.get());
    if (!next) return startSearch();
    m_currentMatch = next;
    bar->SetCookie(m_currentMatch.get());
    ViewSearchResult(m_currentMatch.get());
}

// Mirrors searchNext, including its fallback: before the first match it also goes through
// startSearch and so shows the first match, not the last.
void DocumentViewController::searchPrevious() {
    SearchBarView* bar = searchBar();
    if (!bar || !m_currentMatch || !m_searchResults) return;
    if (m_bEditedSinceSearch) return restartSearchFromCaret(false);
    Ref<OfficeSearchResult> previous = m_searchResults->SearchPrev(m_currentMatch.get());
    if (!previous) return startSearch();
    m_currentMatch = previous;
    bar->SetCookie(m_currentMatch.get());
    ViewSearchResult(m_currentMatch.get());
}

void DocumentViewController::searchFinished() { dropSearch(); }

// Accepts null, so callers can pass their current match without checking it. The match is selected
// before the scroll, which brings the caret of that selection into view.
void DocumentViewController::ViewSearchResult(OfficeSearchResult* match) {
    auto* found = cast<DocSearchResult>(match);
    CoreTextScrollView* view = pageView();
    if (!found || !found->GetRange() || !view) return;
    view->SelectRange(found->GetRange());
    view->scrollCaretIntoView(true, true, true, 74.0f);
}

// --- zoom and scrolling ---------------------------------------------------------------------------

void DocumentViewController::SetupDefaultMinMaxZoomScales(CoreTextScrollView* view) {
    if (!view) return;
    const double s = view->GetScaleFactor();
    view->setMaximumZoomScale(IsIPad() ? 1.5 : 2.5 / s);
    view->setMinimumZoomScale(1.0 / s);
}

void DocumentViewController::SetupMinMaxZoomScalesForShowingTrackChanges(CoreTextScrollView* view) {
    if (!view) return;
    const double s = view->GetScaleFactor();
    view->setMaximumZoomScale(IsIPad() ? 1.2 / s : 2.5 / s);
    // The lower limit comes from the page view, so that it can zoom out far enough to show the
    // comments pane. If that minimum is 0.6 and the factor 2, the platform's limit is 0.3.
    view->setMinimumZoomScale(double(view->GetMinimumZoomForShowingCommentsPane()) / s);
}

UIView* DocumentViewController::viewForZoomingInScrollView(UIScrollView*) {
    CoreTextScrollView* view = pageView();
    return view ? view->GetContentWrapperView() : nullptr;
}

void DocumentViewController::scrollViewWillBeginZooming(UIScrollView*, UIView*) {
    // Remembers the text at the top of the view before the pinch. In wrapped text the lines break
    // elsewhere at the new scale, so the old scroll offset would then point at other text.
    m_previousScrollInfo = GetPageScrollInfo();
    m_bScrollViewZooming = true;
}

void DocumentViewController::scrollViewDidZoom(UIScrollView* scrollView) {
    CoreTextScrollView* view = pageView();
    if (!view || scrollView != view) return;
    view->didZoom();
    SetRulerZoomFromPage();
    // The visible zoom is the running pinch times the factor folded in earlier: 1.25 at a factor
    // of 2 shows 250%.
    updateZoomLabel(float(scrollView->zoomScale() * view->scaleFactor()));
}

void DocumentViewController::scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* zoomed,
                                                                    double scale) {
    CoreTextScrollView* view = pageView();
    if (!view || scrollView != view) return;
    scrollViewDidEndZooming(view, zoomed, float(scale));
}

void DocumentViewController::scrollViewDidEndZooming(CoreTextScrollView* view, UIView*, float scale) {
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info || !info->document()) {
        // The flag is cleared on this way out too; left set, it would stop scrollViewDidScroll
        // from tracking the page.
        m_bScrollViewZooming = false;
        return;
    }
    // The zoom is folded into the page view's scale factor and the platform's zoom goes back to 1.
    view->CommitZoom(scale, getAppRect());
    if (info->wrapToScreenWidth()) {
        // The text wraps again to the screen at the new scale, and the view goes back to the text
        // it showed before the pinch.
        info->SetScreenWidthInLogicalUnits(view->UnitToLogicalUnit(float(view->frame().size.width)));
        view->relayOutShownPages();
        view->didFinishZooming();
        SetRulerZoomFromPage();
        showZoomLabel(false);
        SetPageScrollInfo(m_previousScrollInfo);
    } else {
        view->didFinishZooming();
        SetRulerOffsetFromPage();
        SetRulerZoomFromPage();
        showZoomLabel(false);
        // Cleared before the direct call below: scrollViewDidScroll skips page tracking while the
        // flag is set, and the page number would stay at its value from before the pinch.
        m_bScrollViewZooming = false;
        scrollViewDidScroll(view);
    }
    m_bScrollViewZooming = false;
}

void DocumentViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    CoreTextScrollView* view = pageView();
    if (!view || scrollView != view) return;
    if (!m_bScrollViewZooming && !view->autoZooming()) {
        // The current page is the one at the middle of the view: with an offset of 300 and a
        // height of 400, the one at 500. Tracking rests while a pinch or an automatic zoom is
        // running, as offsets are in flux then.
        const int32_t page = view->PageFromY(float(view->contentOffset().y + view->frame().size.height / 2));
        if (page != CoreTextScrollView::kNoPage && page >= 0) view->setPage(uint32_t(page));
    }
}

// Nothing is left to do when a drag, a glide or an animated scroll ends, because the page number
// was already updated at every scroll step.
void DocumentViewController::scrollViewDidEndDragging(UIScrollView*, bool) {}
void DocumentViewController::scrollViewDidEndDecelerating(UIScrollView*) {}
void DocumentViewController::scrollViewDidEndScrollingAnimation(UIScrollView*) {}

// Names the text at the view's top left corner by its document offset, which stays meaningful when
// the layout changes. Without a layout or a page at that point it returns a default value.
_page_scroll_info DocumentViewController::GetPageScrollInfo() {
    _page_scroll_info result;
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    if (!info) return result;
    const Point offset = view->contentOffset();
    const int32_t p = view->PageFromY(float(offset.y));
    if (p == CoreTextScrollView::kNoPage || p < 0) return result;
    CoreTextPageInfo* page = info->GetPageInfo(p);
    if (!page) return result;
    Point text = view->PixelPointToTextPoint(offset);
    // Makes the height relative to the page's own top. Both terms have to be in text units, so the
    // page's pixel position is converted before it is subtracted.
    text.y -= view->PixelsToTextUnits(view->YFromPage(p));
    // A view scrolled beyond the page's left or top edge gives negative coordinates; these are
    // drawn in to the page's corner before the lookup.
    text.x = std::max(0.0f, float(text.x));
    text.y = std::max(0.0f, float(text.y));
    bool favourStart = true;
    result.page = p;
    result.documentOffset = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(text, page, &favourStart);
    return result;
}

void DocumentViewController::SetPageScrollInfo(const _page_scroll_info& scroll) {
    CoreTextScrollView* view = pageView();
    Document1* loaded = loadedDocument();
    if (!view || !loaded) return;
    Ref<DocumentPosition> position = loaded->startPosition();
    const uint32_t length = loaded->GetGlyphLength();
    // The remembered offset is kept inside the text: 500 in a document of 200 glyphs becomes 199,
    // and an empty document gives 0 instead of wrapping round. Only the vertical scroll is then
    // changed, without animation.
    position->Move(int32_t(std::min(scroll.documentOffset, length ? length - 1 : 0)));
    const Point at = view->GetPointFromDocumentPosition(position.get());
    view->setContentOffset({view->contentOffset().x, at.y}, false);
}

// Goes to a page through its first document position and so shares the coordinate lookup with
// SetPageScrollInfo. Unlike that method it animates and returns to the left edge.
void DocumentViewController::ShowPage(uint32_t n) {
    CoreTextScrollView* view = pageView();
    DocumentInfo* info = view ? view->documentInfo() : nullptr;
    CoreTextPageInfo* page = info ? info->GetPageInfo(int(n)) : nullptr;
    if (!page) return;
    Ref<DocumentPosition> start = page->startingDocumentPositionForInfo(info);
    const Point at = view->GetPointFromDocumentPosition(start.get());
    view->setContentOffset({0, at.y}, true);
}

// --- labels ---------------------------------------------------------------------------------------

ZoomLabel* DocumentViewController::zoomLabel() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<ZoomLabel>(self->view()->viewWithTag(kZoomLabelTag)) : nullptr;
}

ZoomLabel* DocumentViewController::wordCountLabel() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<ZoomLabel>(self->view()->viewWithTag(kWordCountLabelTag)) : nullptr;
}

// Finds only the message that currently counts as shown. One that is fading out has lost its tag
// in removeQuickMessage and is passed over.
ZoomLabel* DocumentViewController::quickMessage() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<ZoomLabel>(self->view()->viewWithTag(kQuickMessageTag)) : nullptr;
}

void DocumentViewController::CreateZoomLabel() {
    Ref<ZoomLabel> label = make<ZoomLabel>(RectMake(0, 0, 80, 30));
    label->setTag(kZoomLabelTag);
    label->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 0.7));
    label->setHidden(true);
    view()->addSubview(label);
    if (CoreTextScrollView* page = pageView()) {
        Ref<DocumentViewController> keep(this);
        Ref<UIPinchGestureRecognizer> pinch =
            make<UIPinchGestureRecognizer>([this](UIGestureRecognizer*) { zoomGestureReceived(); });
        // Makes the recognizer ask gestureRecognizerShouldBegin, which is where the label is
        // placed between the fingers.
        pinch->setDelegate(this);
        page->addGestureRecognizer(pinch);
    }
}

// Answers false in every case: the question only serves to learn where the two fingers are, and
// the pinch itself is left to the page view's own zooming.
bool DocumentViewController::gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) {
    if (recognizer && recognizer->numberOfTouches() >= 2)
        positionZoomLabel(recognizer->locationOfTouch(0, view()), recognizer->locationOfTouch(1, view()));
    return false;
}

// Puts the label's corner halfway between the fingers: touches at (100, 200) and (200, 300) give
// (150, 250). On a tablet the bottom of the bars is added to the height.
void DocumentViewController::positionZoomLabel(Point p1, Point p2) {
    ZoomLabel* label = zoomLabel();
    if (!label) return;
    const double o = IsIPad() ? barsBottomInView() : 0.0;
    Rect frame = label->frame();
    frame.origin = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2 + o};
    label->setFrame(frame);
}

// Called on each zoom step. The small amount added before truncating makes up for rounding: 0.7 as
// a float is slightly less than 0.7 and would otherwise show as 69%. An automatic zoom updates the
// text but does not bring a hidden label up.
void DocumentViewController::updateZoomLabel(float zoom) {
    ZoomLabel* label = zoomLabel();
    CoreTextScrollView* page = pageView();
    if (!label) return;
    if (!(page && page->autoZooming())) label->setHidden(false);
    // Truncated toward zero: a zoom of 0.999 shows 99%.
    label->setText(formattedEditorText(u"%d%%", int(std::trunc(double(zoom) * 100.0 + 1e-4))).get());
    // The frame is fitted to the new text only after it is set; the origin chosen by
    // positionZoomLabel is kept.
    Rect frame = label->frame();
    frame.size = label->sizeThatFits(frame.size);
    label->setFrame(frame);
    label->setNeedsDisplay();
}

void DocumentViewController::showZoomLabel(bool show) {
    if (ZoomLabel* label = zoomLabel()) label->setHidden(!show);
}

void DocumentViewController::CreateWordCountLabel() {
    Ref<WordCountLabel> label = make<WordCountLabel>(RectMake(0, 0, 80, 30));
    label->setTag(kWordCountLabelTag);
    label->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 0.7));
    label->setHidden(true);
    // The label has to take touches, unlike the zoom label, and it reports to this controller as
    // its view delegate.
    label->setUserInteractionEnabled(true);
    label->setViewDelegate(this);
    view()->addSubview(label);
}

void DocumentViewController::showWordCountLabel(bool show) {
    if (ZoomLabel* label = wordCountLabel()) label->setHidden(!show);
}

void DocumentViewController::updateWordCountLabel(uint32_t count) {
    showWordCountLabel(true);
    ZoomLabel* label = wordCountLabel();
    if (!label) return;
    label->setText(formattedEditorText(u"%d words", int(count)).get());
    Rect frame = label->frame();
    frame.size = label->sizeThatFits(frame.size);
    label->setFrame(frame);
    label->setNeedsDisplay();
    // Placed last, because centring needs the width that was just fitted to the new number.
    positionWordCountLabel(false);
}

// Turning the setting off hides the label here at the next update. If the statistics cannot be
// gathered, the label is left as it was.
void DocumentViewController::updateWordCountIfNecessary() {
    Document1* loaded = loadedDocument();
    if (!loaded || !isViewLoaded()) return;
    if (!settings()->getDocumentWordCountEnabled()) {
        showWordCountLabel(false);
        return;
    }
    uint32_t words = 0, characters = 0, spaces = 0, paragraphs = 0, lines = 0;
    if (DocHelper1::GetDocumentStats(loaded, &words, &characters, &spaces, &paragraphs, &lines))
        updateWordCountLabel(words);
}

// Centres the label ten points under the bars, or under the ruler on a tablet: a 120-point label
// on a 768-point page starts at 324. Keyboard changes animate the move, while a new count places
// it at once.
void DocumentViewController::positionWordCountLabel(bool animated) {
    ZoomLabel* label = wordCountLabel();
    CoreTextScrollView* page = pageView();
    if (!label || !page) return;
    const double top = (IsIPad() ? GetRulerBottom() : barsBottomInView()) + 10;
    Rect frame = label->frame();
    frame.origin = {(page->frame().size.width - frame.size.width) / 2, top};
    if (animated) UIView::animateWithDuration(0.2, [label, frame] { label->setFrame(frame); });
    else label->setFrame(frame);
}

// Replaces the presenter for all editors. While none is set, showStatistics still issues its
// editor command but presents nothing.
void DocumentViewController::setStatisticsPresenter(StatisticsPresenter presenter) {
    statisticsPresenterSlot() = std::move(presenter);
}

void DocumentViewController::showStatistics() {
    editorCommand("showStatistics");
    if (const StatisticsPresenter& presenter = statisticsPresenterSlot())
        presenter(this, loadedDocument(), wordCountLabel());
}

// Whether the page has the focus decides if the ruler counts. With a bar bottom of 44, a tablet
// being edited without wrapping gives 44 + 40 + 44 = 128, and one not being edited gives 10 + 44 =
// 54. A phone leaves the bars out: 40 or 10.
float DocumentViewController::GetRulerBottom() {
    CoreTextScrollView* page = pageView();
    float bottom = 0;
    if (!page || !page->isFirstResponder()) bottom = wrapSetting() ? 0.0f : 10.0f;
    else bottom = GetIPadToolbarHeight() + GetRulerHeight();
    if (IsIPad()) bottom += barsBottomInView();
    return bottom;
}

Rect DocumentViewController::rectOfVisibleView() {
    CoreTextScrollView* page = pageView();
    if (!page) return Rect{};
    const Rect f = page->frame();
    return RectMake(0, GetRulerBottom(), f.size.width, f.size.height);
}

// --- quick message --------------------------------------------------------------------------------

void DocumentViewController::showQuickMessage(const String* text) {
    if (!isViewLoaded()) return;
    // An earlier message is sent away first; it loses its tag at once, so the new one is the only
    // view found under that tag.
    if (ZoomLabel* shown = quickMessage()) removeQuickMessage(shown);
    Ref<ZoomLabel> message = make<ZoomLabel>(RectMake(0, 0, 80, 30));
    message->setTag(kQuickMessageTag);
    message->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    message->setAlpha(0.3);
    double y = GetRulerBottom();
    // A visible word count pushes the message below itself. With a ruler bottom of 10 and a
    // 30-point label the message starts at 10 + 30 + 5 + 10 = 55, and without the label at 20.
    if (ZoomLabel* words = wordCountLabel(); words && !words->isHidden()) y += words->frame().size.height + 5;
    y += 10;
    message->setText(text);
    Rect frame = message->frame();
    frame.size = message->sizeThatFits(frame.size);
    const double width = pageView() ? pageView()->frame().size.width : view()->bounds().size.width;
    frame.origin = {(width - frame.size.width) / 2, y};
    message->setFrame(frame);
    view()->addSubview(message);
    ZoomLabel* shown = message.get();
    UIView::animateWithDuration(0.2, [shown] { shown->setAlpha(1.0); });
    // The removal keeps no hold on the screen: an editor that goes (its close, or its window's
    // going) takes the removal with it rather than living on for it.
    WeakRef<DocumentViewController> screen(this);
    // The message is held weakly as well: one that a newer message has already replaced and
    // removed is simply not acted on when the delay ends.
    WeakRef<ZoomLabel> weak(message.get());
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kQuickMessageSeconds,
        [screen, weak] {
            DocumentViewController* editor = screen.get();
            if (ZoomLabel* still = weak.get(); editor && still && still->superview()) editor->removeQuickMessage(still);
        },
        this);
}

void DocumentViewController::removeQuickMessage(UIView* message) {
    if (!message) return;
    // Keeps the view alive through the fade even if the view tree lets go of it. The completion
    // takes it out of its parent only once it is fully transparent.
    Ref<UIView> keep(message);
    // It stops counting as the shown message at once; the fade only finishes it.
    message->setTag(0);
    UIView::animateWithDuration(
        0.2, [keep] { keep->setAlpha(0); }, [keep](bool) { keep->removeFromSuperview(); });
}

}  // namespace tsr
