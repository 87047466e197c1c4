// The word-processing editor's answers to its page view and its ruler: the ruler, the format bar
// and the buttons kept in step with the selection, undo steps closed where a person expects one
// to end, ruler edits applied to the selected paragraphs, and the ruler editing mode.
#include <cmath>

#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/iPhone/DocumentRuler.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

// Keeps the ruler, toolbars and undo steps matched to the page view, looking up both views at call
// time and skipping the work when one is absent. Paper width, zoom and scroll offset flow from the
// page to the ruler. On a selection change the ruler receives the active paragraph's style object,
// and the ruler's callbacks read the edited value back from that style, copy it into a fresh style
// and apply that to the selected range. The ruler editing flag is shared state, so it must be set
// or cleared before the ruler's visibility is worked out again. A ruler of another class counts as
// none.
DocumentRuler* DocumentViewController::documentRuler() const { return dynamic_cast<DocumentRuler*>(ruler()); }

void DocumentViewController::SetUndoBoundary() {
    if (CoreTextScrollView* page = pageView()) page->SetUndoBoundary();
}

// --- the ruler's geometry -------------------------------------------------------------------------

void DocumentViewController::SetRulerScaleFromPageDimensions() {
    DocumentRuler* r = documentRuler();
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!r || !info) return;
    double paperWidth = 0, paperHeight = 0;
    // With no section or no paper info the width stays 0, so the check below returns and the ruler
    // keeps its earlier scale.
    if (Section1* section = info->GetFirstSection())
        if (Ref<PaperInfo> paper = section->GetPaperInfo()) {
            paperWidth = paper->GetWidth();
            paperHeight = paper->GetHeight();
        }
    // A paper size read from a file may be anything: the ruler numbers only a finite, positive one.
    if (!std::isfinite(paperWidth) || paperWidth <= 0) return;
    // A zero, negative or NaN scale falls back to 1, since NaN > 0 is false too.
    const float pixels = page->pixelsPerLogicalUnit() > 0 ? float(page->pixelsPerLogicalUnit()) : 1.0f;
    r->setPixelsPerLogicalUnit(pixels);
    r->setPageWidth(float(paperWidth));
    r->SetStartingNumber(0);
    r->SetEndingNumber(float(paperWidth));
    // The frame is in pixels while the ruler's numbers stay in logical units: a width of 600 at
    // 1.5 pixels per unit gives numbers 0 to 600 and a frame 900 wide. A height that isn't finite
    // becomes 0 instead of stopping the update.
    r->SetUnscaledAssociatedViewFrame(
        {{0, 0}, {paperWidth * pixels, std::isfinite(paperHeight) ? paperHeight * pixels : 0.0}});
    // Comes last because it also asks for the redraw.
    SetRulerZoomFromPage();
}

void DocumentViewController::SetRulerZoomFromPage() {
    DocumentRuler* r = documentRuler();
    CoreTextScrollView* page = pageView();
    if (!r || !page) return;
    // A pinch is folded into the page's scale factor when it ends: the ruler measures the page as
    // drawn, through both.
    const double zoom = page->zoomScale() * page->scaleFactor();
    // A zoom scale of 1.5 over a scale factor of 2 gives the ruler 3. A product that is zero,
    // negative or not finite gives 1.
    r->SetZoomScale(std::isfinite(zoom) && zoom > 0 ? float(zoom) : 1.0f);
    r->setNeedsDisplay();
}

void DocumentViewController::SetRulerOffsetFromPage() {
    DocumentRuler* r = documentRuler();
    CoreTextScrollView* page = pageView();
    if (!r || !page) return;
    // The page's left edge lies at the page view's own left edge; the scroll offset moves it.
    const Point origin = page->convertPointToView({page->contentOffset().x, 0}, r);
    // The x comes from the page, converted into the ruler's coordinates; the y is the ruler's own
    // height, which puts the page directly beneath it.
    r->SetUnscaledAssociatedViewOffset({origin.x, r->frame().size.height});
    r->SetScrollOffset(page->contentOffset());
    r->setNeedsDisplay();
}

void DocumentViewController::rulerWasShown() {
    if (DocumentRuler* r = documentRuler()) r->rulerWasShown();
}

void DocumentViewController::rulerWasHidden() {
    DocumentRuler* r = documentRuler();
    // If the ruler has been made visible again by the time this report arrives, hiding it now
    // would undo that.
    if (!r || m_bRulerVisible) return;
    r->rulerWillHide();
    r->setHidden(true);
}

void DocumentViewController::ShowRulerIfAppropriate() {
    CoreTextScrollView* page = pageView();
    const bool editing = page && page->isFirstResponder();
    // On an iPad keyboard focus in the page is enough to show the ruler; on other devices it takes
    // the editing mode.
    ShowRulerBar((IsIPad() && editing) || m_bRulerEditingMode);
}

void DocumentViewController::beginRulerEditing() {
    m_bRulerEditingMode = true;
    // Cleared before the toolbar is set up again; enableButtons accepts a null button in the
    // meantime.
    _infoButton = nullptr;
    SetupRightNavigationBarToolbar();
    configureNavigationButtons();
    if (CoreTextScrollView* page = pageView()) page->becomeFirstResponder();
    // The flag set above is enough to show the ruler here, even if the page did not take focus.
    ShowRulerIfAppropriate();
}

void DocumentViewController::endRulerEditing() {
    // Must be cleared first, or ShowRulerIfAppropriate would go on asking for the ruler.
    m_bRulerEditingMode = false;
    _infoButton = nullptr;
    SetupRightNavigationBarToolbar();
    configureNavigationButtons();
    if (CoreTextScrollView* page = pageView()) {
        // Without focus there is none to give up, so the ruler's visibility is worked out
        // directly; with the mode off and no focus, that hides it.
        if (page->isFirstResponder()) page->resignFirstResponder();
        else ShowRulerIfAppropriate();
    }
}

// --- the page view's reports ----------------------------------------------------------------------

void DocumentViewController::selectionChanged() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    ParagraphStyle1* style = page->GetActiveParagraphStyle();
    // With no active paragraph the rectangle is empty and far outside the page, so no earlier
    // position lingers.
    const Rect frame = style ? page->GetActiveParagraphFrameRect() : Rect{{-1000, -1000}, {0, 0}};
    if (DocumentRuler* r = documentRuler()) {
        // Null is passed on too, so the ruler does not go on editing the previously selected
        // paragraph.
        r->SetParagraphStyle(style);
        r->SetCurrentParagraphRect(frame);
        if (auto* paragraph = style ? dynamic_cast<Paragraph1*>(style->GetOwner_()) : nullptr) {
            const bool rightToLeft = paragraph->GetRTL();
            // Indent markers and tab stops are placed according to text direction, so they are
            // laid out again when it flips. Between paragraphs of the same direction this work is
            // skipped.
            if (rightToLeft != r->GetRTL()) {
                r->SetRTL(rightToLeft);
                r->PositionMoverViews();
                r->SetupAndPositionTabStops();
                r->setNeedsDisplay();
            }
        }
    }
    if (IsIPad()) {
        updateFontToolbar();
        updateFontStyleToolbar();
    }
    // A character style waiting for the next typed text belongs to the old caret position, so
    // moving the selection drops it.
    if (DocumentInfo* info = page->documentInfo()) info->SetNextCharacterStyle(nullptr);
    enableButtons();
}

void DocumentViewController::enableButtons() {
    CoreTextScrollView* page = isViewLoaded() ? pageView() : nullptr;
    bool info = false;
    // A read-only document, or a view not yet loaded, leaves the info button off whatever is
    // selected.
    if (!m_bReadOnly && page) {
        TableSelectionOverlayView* table = page->tableSelectionOverlay();
        // Focus, a selected inline image or a selected table part will each do, since an image or
        // table cell can be selected without the page having focus.
        info = page->isFirstResponder() || page->IsInlineImageSelected() ||
               (table && table->IsTableCellRowOrColumnSelected());
    }
    if (_infoButton) _infoButton->setEnabled(info);
    if (_insertObjectButton) _insertObjectButton->setEnabled(!m_bReadOnly);
}

void DocumentViewController::FloatingObjectSelected(BaseOfficeDocumentFrameView*) { enableButtons(); }

void DocumentViewController::touched() {
    enableButtons();
    popSemiModalViewController();
    if (IsIPhone())
        if (MenuToolbar* bar = menuToolbar()) bar->hideSubMenu();
    // Typing before and after a tap then undoes as separate steps.
    SetUndoBoundary();
}

void DocumentViewController::spaceInserted() { updateWordCountIfNecessary(); }

void DocumentViewController::returnInserted() {
    // Type a line, press Return and type another: the first undo takes back the second line and
    // leaves the first.
    SetUndoBoundary();
    updateWordCountIfNecessary();
}

void DocumentViewController::characterStyleDidChange() { updateFontStyleToolbar(); }

// A shake asks whether to take the last step back or do it again; the answer comes to
// handleAlertView.
void DocumentViewController::shakeGestureReceived() {
    Ref<UIAlertView> alert =
        ext::UIAlertView::alertWithTitle(nullptr, presentationText(u"Undo or Redo recent changes.").get(), this,
                                         presentationText(u"Undo").get(), {presentationText(u"Redo").get(), nullptr});
    // The tag tells the alert handler which question is being answered.
    alert->setTag(kShakeAlertTag);
    alert->show();
}

void DocumentViewController::subObjectDidBeginRotating() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    page->setScrollEnabled(false);
    // The limits must be saved before they are overwritten below. Begin and finish have to
    // alternate: a second begin would save the pinned values as the real limits.
    m_fRememberedMinimumZoomScale = float(page->minimumZoomScale());
    m_fRememberedMaximumZoomScale = float(page->maximumZoomScale());
    // Setting both limits to the current zoom blocks pinching during the rotation: a range of 0.5
    // to 3 at zoom 1.25 becomes 1.25 to 1.25.
    page->setMinimumZoomScale(page->zoomScale());
    page->setMaximumZoomScale(page->zoomScale());
    page->setBouncesZoom(false);
}

void DocumentViewController::subObjectDidFinishRotating() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    page->setScrollEnabled(true);
    // Relies on the limits saved by subObjectDidBeginRotating, so it must not run without it.
    page->setMinimumZoomScale(m_fRememberedMinimumZoomScale);
    page->setMaximumZoomScale(m_fRememberedMaximumZoomScale);
    page->setBouncesZoom(true);
}

// --- the ruler's reports --------------------------------------------------------------------------

namespace {

void applyRulerParagraphStyle(CoreTextScrollView* page, ParagraphStyle1* style) {
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    Document1* document = info ? info->document() : nullptr;
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    // A bare caret is a valid target; a range without a start is not, and the edit is then
    // dropped.
    if (document && range && range->GetStart()) document->SetParagraphStyle(range, style);
}

}  // namespace

void DocumentViewController::paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler* r) {
    ParagraphStyle1* from = r ? r->GetParagraphStyle() : nullptr;
    if (!from) return;
    double offset = 0;
    from->GetFirstLineOffset(&offset);
    // The fresh style holds just the first-line offset. Passing the ruler's style itself would
    // spread the first paragraph's other settings over the whole selection.
    Ref<ParagraphStyle1> change = make<ParagraphStyle1>();
    change->SetFirstLineOffset_(offset);
    applyRulerParagraphStyle(pageView(), change.get());
    if (CoreTextScrollView* page = pageView()) page->paragraphStyleDidChange();
}

void DocumentViewController::paragraphLeftIndentStyleChangedByRuler(DocumentRuler* r) {
    ParagraphStyle1* from = r ? r->GetParagraphStyle() : nullptr;
    MarginInfo* margins = from ? from->GetMarginInfo() : nullptr;
    // With no margins there is no value to apply, so the page is not told of a change either.
    if (!margins) return;
    Ref<ParagraphStyle1> change = make<ParagraphStyle1>();
    // The right margin is left unset, so paragraphs that differ there are not made alike.
    change->GetOrCreateMarginInfo()->SetLeftMargin_(margins->GetLeftMargin());
    applyRulerParagraphStyle(pageView(), change.get());
    if (CoreTextScrollView* page = pageView()) page->paragraphStyleDidChange();
}

void DocumentViewController::paragraphRightIndentStyleChangedByRuler(DocumentRuler* r) {
    ParagraphStyle1* from = r ? r->GetParagraphStyle() : nullptr;
    MarginInfo* margins = from ? from->GetMarginInfo() : nullptr;
    if (!margins) return;
    Ref<ParagraphStyle1> change = make<ParagraphStyle1>();
    // Mirrors the left indent: here the left margin stays unset.
    change->GetOrCreateMarginInfo()->SetRightMargin_(margins->GetRightMargin());
    applyRulerParagraphStyle(pageView(), change.get());
    if (CoreTextScrollView* page = pageView()) page->paragraphStyleDidChange();
}

void DocumentViewController::paragraphTabStyleChangedByRuler(DocumentRuler* r, TabStop1*) {
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    ParagraphStyle1* from = r ? r->GetParagraphStyle() : nullptr;
    // The first paragraph already carries the change; the others of a wider selection take the
    // same list.
    if (range && !range->IsEmpty() && from && range->GetStart()->GetParagraph() != range->GetEnd()->GetParagraph()) {
        // The whole list is copied, not just the stop that changed, so paragraphs with differing
        // stops end up alike. A selection within one paragraph skips this step.
        Ref<ParagraphStyle1> change = make<ParagraphStyle1>();
        TabInfo* tabs = change->GetOrCreateTabInfo();
        if (TabInfo* source = from->GetTabInfo())
            for (uint32_t i = 0, n = source->GetTabStopCount(); i < n; ++i)
                if (TabStop1* stop = source->GetTabStop(i))
                    tabs->AddTabStop_(stop->GetPosition(), stop->GetType(), stop->GetLeaderType());
        applyRulerParagraphStyle(page, change.get());
    }
    // Runs for a single paragraph too: text after a tab shifts with its stop, and the caret has to
    // follow although the selection is the same.
    if (page) page->updateCursorPositionWithoutInformingDelegate();
}

void DocumentViewController::tabStopInsertedAt(double position) {
    CoreTextScrollView* page = pageView();
    DocumentRuler* r = documentRuler();
    ParagraphStyle1* style = r ? r->GetParagraphStyle() : nullptr;
    if (!page || !style || !std::isfinite(position)) return;
    // Together with the boundary at the end, this makes the insertion a single undo step, apart
    // from the typing around it.
    SetUndoBoundary();
    TabInfo* tabs = style->GetTabInfo_() ? style->GetTabInfo_() : style->GetOrCreateTabInfo();
    // The count shows whether the undoable call took effect: 2 stops before and still 2 after
    // means the stop was not added, so the direct call follows. A missing array counts as 0.
    const uint32_t before = tabs->GetTabStops_() ? tabs->GetTabStops_()->count() : 0;
    tabs->AddTabStop(position, TabStop1::kLeft, TabStop1::kNoLeader);
    // A style no paragraph owns takes no undoable edit: the list's own edit then.
    if ((tabs->GetTabStops_() ? tabs->GetTabStops_()->count() : 0) == before)
        tabs->AddTabStop_(position, TabStop1::kLeft, TabStop1::kNoLeader);
    // Must follow the insertion, because it copies the finished list to the other selected
    // paragraphs.
    paragraphTabStyleChangedByRuler(r, nullptr);
    page->paragraphStyleDidChange();
    SetUndoBoundary();
}

// Closes the step in progress before a ruler edit; rulerBarDidChange closes the edit itself.
void DocumentViewController::rulerBarWillChange() { SetUndoBoundary(); }

void DocumentViewController::rulerBarDidChange() {
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    if (page && range && !range->IsEmpty()) {
        // Pages are marked stale before the visible ones are laid out, so the new layout does not
        // reuse old results. A bare caret skips both.
        page->invalidateAllPages();
        page->ReLayOututVisiblePages();
    }
    // Outside the condition, so the undo step ends whether or not there was a selection to lay
    // out.
    SetUndoBoundary();
}

}  // namespace tsr
