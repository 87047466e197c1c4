/*
 * Builds and tears down the editor view, fits its document to the frame and zoom, and carries out
 * undo, search and pinch zooming. Layout keeps one order: margins and width go into the document,
 * its lines are broken, the caret and selection ends are placed on the new lines, and the content
 * size follows from the new height. Zooming remembers the object and character at the top of the
 * screen, so that the same text can be scrolled back after the lines have moved.
 */
#include "app/wordprocessor/view/DocumentView.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/foundation/InputLanguage.h"
#include "app/wordprocessor/view/UndoRecords.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"

namespace tsr {

DocumentView::DocumentView(float scaleFactor)
    : selectedRangeBuffer(make<SelectionRange>()),
      spellErrorSelectionRange(make<SelectionRange>()),
      scaleFactor(scaleFactor),
      m_pInsertionPoint(make<InsertionPoint>()),
      m_pSelectionRange(make<SelectionRange>()),
      m_pUndoManager(UndoManager::initWithDelegate(this)) {}

// Delegates to the headless form, then turns on m_bLaysOutDocument, without which undo and redo
// would skip layout and redraw. Being its own scroll delegate is what brings the zoom callbacks
// below to this view.
DocumentView::DocumentView(const Rect& frame) : DocumentView(getInitialScaleFactor()) {
    setFrame(frame);
    setBackgroundColor(UIColor::colorWithWhite(1, 1));
    setBouncesZoom(false);
    setDelegate(this);
    m_bLaysOutDocument = true;
}

DocumentView::~DocumentView() {
    // The timers reach the view only while it lives, but a repeating one would go on firing on
    // the loop for good (the caret's blink, after every editor that closed).
    for (uint64_t timer : {caretTimer, rangeTimer, scrollTimer, selectionTimer, keyboardTimer, spellTimer})
        if (timer) RunLoop::mainRunLoop().invalidateTimer(timer);
    // So do the delayed calls it asked for (the menu after a tap): they would wait on the loop
    // for a view that is no more.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    // The manager is reference counted and may outlive the view, so its way back here is cut
    // first.
    m_pUndoManager->setDelegate(nullptr);
    if (m_pDocument) m_pDocument->unregisterView(this);
}

Ref<text::TextFont> DocumentView::FontFromStyle(const StyleObject* style) const {
    if (!style) return nullptr;
    Ref<String> name = GetFontNameFromStyle(style);
    // The zoom goes into the font itself: a 10 point style at zoom 1.5 is measured at 15. A style
    // without a face name asks for an empty one.
    return text::TextFont::fontWithName(name ? name->view() : std::u16string_view(),
                                        style->fontSize() * getScaleFactor());
}

Ref<String> GetFontNameFromStyle(const StyleObject* style) { return style ? style->fontNameFromStyle() : nullptr; }

graphics::Context* DocumentView::drawingContext() const {
    return m_pDrawingContext ? m_pDrawingContext : graphics::GetCurrentContext();
}

bool DocumentView::IsIPad() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

// --- geometry ---

void DocumentView::SetupDocumentDimensions() {
    if (!m_pDocument) return;
    const auto left = int32_t(GetDefaultScreenwrapLeftMargin());
    const int32_t right = 10;
    m_pDocument->setLeftMargin(left);
    m_pDocument->setRightMargin(right);
    m_pDocument->setTopMargin(int32_t(GetDefaultTopMargin()));
    float available = 0;
    if (IsIPad()) available = float(frame().size.width);
    else if (_documentViewDelegate) available = float(_documentViewDelegate->getAppRect().size.width);
    // The width is not divided by the zoom. Only the fonts grow, so zooming in wraps the text
    // again instead of widening the page. A tablet frame 768 wide leaves 768 - 10 - 10 = 748.
    m_pDocument->setWidth(int32_t(available - float(left) - float(right)));
}

// Needs m_pDocument set already. The default style comes before the line breaking, and the caret
// can be placed at the origin only once there are lines; the selection is then taken from the
// caret.
void DocumentView::attachForDisplay() {
    SetupDocumentDimensions();
    m_pDocument->setDefaultParagraphStyle(
        make<StyleChange>(false, false, false, FontManager::GetDefaultFontIndex(), 10.0f, 0x000000FFu, 0xFFFFFF00u));
    m_pDocument->recalculateLines(Rect{{0, 0}, {double(m_pDocument->width()), 0}});
    m_pDocument->updateInsertionPoint(m_pInsertionPoint.get(), Point{0, 0});
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    updateDocumentSize();
    UpdateParagraphAlignmentForRTL();
    setNeedsDisplay();
}

void DocumentView::relayoutView() {
    if (!m_pDocument || m_pDocument->isEmpty()) return;
    SetupDocumentDimensions();
    m_pDocument->recalculateLines();
    updateInsertionPointPosition();
    if (spellCheckEnabled) m_pDocument->spellCheck();
}

// Each point is placed by the container its own paragraph sits in, since the caret and the two
// ends may lie in different ones. A point with no paragraph, or whose parent is no container, is
// left as it was.
void DocumentView::updateInsertionPointPosition() {
    auto placeBy = [](InsertionPoint* point) {
        DocumentObject* paragraph = point ? point->paragraph() : nullptr;
        if (auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr)
            container->updateInsertionPointPosition(point);
    };
    placeBy(m_pInsertionPoint.get());
    placeBy(m_pSelectionRange->ipstart());
    placeBy(m_pSelectionRange->ipend());
}

void DocumentView::updateDocumentSize() {
    const Rect box = frame();
    const int32_t height = m_pDocument ? TruncateToInt32(m_pDocument->height()) : 0;
    // The extra half frame lets the last line scroll up to mid-screen: a document 1200 high in a
    // frame of 800 gives 1600.
    setContentSize({box.size.width, double(height) + box.size.height / 2});
}

Rect DocumentView::getFrameRect() const {
    Rect box = frame();
    box.origin.x = 0;
    return box;
}

void DocumentView::UpdateParagraphAlignmentForRTL() {
    if (!m_pDocument || !IsRightToLeftInputLanguage()) return;
    DocumentObject* first = m_pDocument->firstDocumentObject();
    auto* paragraph = cast<Paragraph>(first);
    // Only an empty opening paragraph is turned, so existing text keeps its alignment.
    if (paragraph && paragraph->isEmpty()) rightAlignForRTL();
}

void DocumentView::rightAlignForRTL() {
    if (DocumentObject* first = m_pDocument ? m_pDocument->firstDocumentObject() : nullptr) first->setAlignment(2);
}

// --- undo ---

void DocumentView::AddUndoObject(Ref<UndoBase> record, bool closeStep) {
    registerUndoRecord(std::move(record));
    if (closeStep) setUndoBoundary();
}

// Ends one level of grouping and does nothing when none is open, so callers need not check first.
void DocumentView::setUndoBoundary() {
    if (m_pUndoManager->groupingLevel() > 0) m_pUndoManager->endUndoGrouping();
}

void DocumentView::performUndo() {
    m_pTableBeingEdited = nullptr;
    // Closing the open group first makes the typing in progress a finished step that this undo can
    // take back.
    setUndoBoundary();
    if (m_pUndoManager->canUndo()) m_pUndoManager->performUndo();
    afterUndoOrRedo();
}

void DocumentView::performRedo() {
    m_pTableBeingEdited = nullptr;
    if (!m_pUndoManager->canRedo()) return;
    // A record that cannot be redone leaves the model as it got; the step is given up.
    try {
        m_pUndoManager->performRedo();
    } catch (const std::exception&) {
        return;
    }
    afterUndoOrRedo();
}

void DocumentView::afterUndoOrRedo() {
    // The headless form stops here, as its caller breaks the lines.
    if (!m_bLaysOutDocument || !m_pDocument) return;
    updateInsertionPointPosition();
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    if (auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr)
        container->layoutDocumentObjects();
    updateDocumentSize();
    setNeedsDisplay();
}

void DocumentView::cleanupUndoRedoObjects() { m_pUndoManager->removeUndoObjects(); }

bool DocumentView::undoNeedsRecalculateLines(UndoBase* record) { return cast<UndoDeleteRange>(record) != nullptr; }

bool DocumentView::searchForTextFromCurrentPosition(const String* text, bool forward, bool caseSensitive,
                                                    bool wholeWord) {
    // The view's own caret and selection are handed to the search. A miss returns before the
    // selection is shown or a redraw asked for.
    if (!m_pDocument || !m_pDocument->searchText(text, forward, m_pInsertionPoint.get(), m_pSelectionRange.get(),
                                                 caseSensitive, wholeWord))
        return false;
    updateInsertionPointPosition();
    m_pSelectionRange->setSelected(true);
    setNeedsDisplay();
    return true;
}

// --- zoom and scroll position ---

float DocumentView::roundToNearestScaleFactor(float scale) {
    // Adding 0.5 before the cut to an integer rounds to the nearest step of 0.3: 1.0 gives 3.83,
    // so 3 steps and 0.9. The result stays within 0.3 and 3.0.
    auto steps = int64_t(double(scale) / 0.3 + 0.5);
    if (steps < 1) steps = 1;
    if (steps > 10) return 3.0f;
    return float(double(steps) * 0.3);
}

UIView* DocumentView::viewForZoomingInScrollView(UIScrollView*) {
    // The position is taken before the pinch starts, while the lines still match the old zoom; the
    // end of the zoom restores from it.
    rememberCurrentScrollOffsetWithinDocument();
    offsetWhileZooming = contentOffset();
    return _documentViewDelegate ? _documentViewDelegate->documentScrollView() : nullptr;
}

void DocumentView::scrollViewWillBeginZooming(UIScrollView*, UIView*) { m_pTableBeingEdited = nullptr; }

// Holds the content still during the pinch, which scales the delegate's view.
void DocumentView::scrollViewDidZoom(UIScrollView*) { setContentOffset(offsetWhileZooming); }

void DocumentView::scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView* view, double scale) {
    // The pinch's transform is dropped because the new zoom is shown by laying the text out with
    // larger or smaller fonts.
    if (view) view->setTransform(Transform());
    const float old = getScaleFactor();
    const Point offset = contentOffset();
    // Divided by the old zoom, so this must precede setScaleFactor. An offset of 300 at 1.5 is 200
    // in the document and becomes 600 at 3.0.
    const Point inDocument{offset.x / old, offset.y / old};
    float next = std::min(old * float(scale), 3.0f);
    // With the cap above, the zoom stays within 0.7 and 3.0: from 1.5, a pinch of 0.4 gives 0.6
    // and is raised to 0.7.
    if (next < 0.7f) next = 0.7f;
    setScaleFactor(next);
    setContentOffset({inDocument.x * next, inDocument.y * next});
    longPress = false;
    if (_documentViewDelegate) _documentViewDelegate->viewDidEndZooming(this);
    SetupDocumentDimensions();
    if (m_pDocument) m_pDocument->recalculateLines();
    updateInsertionPointPosition();
    updateDocumentSize();
    // Comes after the line breaking and the content size, because it reads the remembered
    // character's new place. With nothing remembered, the proportional offset set above stands.
    restoreDocumentPosition();
    if (spellCheckEnabled && m_pDocument) m_pDocument->spellCheck();
    setNeedsDisplay();
}

void DocumentView::rememberCurrentScrollOffsetWithinDocument() {
    documentObjectAtTopOfScreen = nullptr;
    // UINT32_MAX means no character is known; restoring then goes to the top of the object, as for
    // a table.
    charIndexIntoDocumentObjectAtTopOfScreen = UINT32_MAX;
    if (!m_pDocument) return;
    const auto y = float(contentOffset().y);
    DocumentObject* top = m_pDocument->documentObjectFromY(y);
    documentObjectAtTopOfScreen = top;
    auto* paragraph = cast<Paragraph>(top);
    if (!paragraph) return;
    // lineFromY counts from the paragraph's own top, hence the subtraction.
    Line* line = paragraph->lineFromY(y - m_pDocument->YFromDocumentObject(paragraph));
    if (!line) line = paragraph->firstLine();
    if (!line) return;
    Ref<InsertionPoint> start = make<InsertionPoint>();
    start->setParagraph(paragraph);
    start->setBlock(line->startBlock());
    start->setUiBlockIndex(line->uiStartIndexWithinBlock());
    // An index counted within the paragraph still names the same character after the lines break
    // elsewhere, which a line number or a y would not.
    charIndexIntoDocumentObjectAtTopOfScreen = uint32_t(paragraph->charIndexOfInsertionPoint(start.get()));
}

void DocumentView::restoreDocumentPosition() {
    DocumentObject* top = documentObjectAtTopOfScreen;
    if (!top || !m_pDocument) return;
    auto* container = cast<DocumentObjectContainer>(top->parent());
    // An object without a container has no place to scroll to, so the offset is left alone.
    if (!container) return;
    if (auto* paragraph = cast<Paragraph>(top); paragraph && charIndexIntoDocumentObjectAtTopOfScreen != UINT32_MAX) {
        Ref<InsertionPoint> point = make<InsertionPoint>();
        point->setParagraph(paragraph);
        paragraph->updateInsertionPointFromCharIndex(point.get(), int32_t(charIndexIntoDocumentObjectAtTopOfScreen));
        // The fresh point has only a paragraph and an index; its pt() must be worked out from the
        // new lines before it is read.
        container->updateInsertionPointPosition(point.get());
        setContentOffset({0, point->pt().y});
        return;
    }
    setContentOffset({0, container->YFromDocumentObject(top)});
}

void DocumentView::handleSizeChanged() {
    // Breaks the lines at the width the document already has; SetupDocumentDimensions is what
    // gives it a new one.
    if (m_pDocument) m_pDocument->recalculateLines();
    setNeedsDisplay();
}

}  // namespace tsr
