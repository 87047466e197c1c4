/*
 * Keeps the bubble column of a page current and carries a tap on a bubble through to a change of
 * the document. A recalculation lays the bubbles out first, then sizes the content from that
 * layout, then redraws. A tap is turned into the info under it and handed to the page view; the
 * review pane built here then grows out of that info's bubble, and its buttons end in decideChange
 * or didDeleteComment, which edit the document and recalculate. The bubble view is kept in no
 * field but looked up by its tag at each use, so callers have to expect null.
 */
#include "app/wordprocessor/view/TrackChangesViewContainer.h"

#include <algorithm>

#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesReviewView.h"
#include "app/wordprocessor/view/TrackChangesView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

namespace {

Ref<UIColor> trackChangesColumnColor() {
    const graphics::Color c = TrackChangesView::BackgroundColor();
    return UIColor::colorWithRedGreenBlueAlpha(c.red, c.green, c.blue, c.alpha);
}

bool reviewPaneOnPhone() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone; }

}  // namespace

// The tag given to the bubble view is the only way back to it, so trackChangesView() finds nothing
// until it is set and the view is added. The column is its own scroll delegate, which is how
// scrollViewDidScroll comes to be called.
TrackChangesViewContainer::TrackChangesViewContainer(CoreTextPageView* pageView) : UIScrollView(Rect{}) {
    setTag(kTag);
    Ref<TrackChangesView> bubbles = make<TrackChangesView>(pageView);
    bubbles->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    bubbles->setTag(TrackChangesView::kTag);
    bubbles->setBackgroundColor(trackChangesColumnColor());
    addSubview(bubbles);
    setBackgroundColor(trackChangesColumnColor());
    setBounces(false);
    setDelegate(this);
}

// The delegate is this object itself, so it is cleared before the base class is torn down and
// could still call it.
TrackChangesViewContainer::~TrackChangesViewContainer() { setDelegate(nullptr); }

TrackChangesView* TrackChangesViewContainer::trackChangesView() const {
    return dynamic_cast<TrackChangesView*>(
        const_cast<TrackChangesViewContainer*>(this)->viewWithTag(TrackChangesView::kTag));
}

CoreTextPageView* TrackChangesViewContainer::pageView() const {
    TrackChangesView* bubbles = trackChangesView();
    return bubbles ? bubbles->pageView() : nullptr;
}

void TrackChangesViewContainer::fadeInTrackChangesView() {
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles) return;
    // Set outside the animation block, so the bubbles vanish at once and the fade, 0.7 seconds
    // later, starts from nothing.
    bubbles->setAlpha(0);
    Ref<TrackChangesView> keep(bubbles);
    UIView::beginAnimations();
    UIView::setAnimationDelay(0.7);
    keep->setAlpha(1);
    UIView::commitAnimations();
}

void TrackChangesViewContainer::RecalculateTrackChanges() {
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles) return;
    bubbles->layout();
    UpdateContentSize();
    bubbles->setNeedsDisplay();
}

void TrackChangesViewContainer::UpdateContentSize() {
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles) return;
    const float G = bubbles->GetHeight();
    Rect r = bubbles->frame();
    r.size.width = frame().size.width;
    // The view fills the column even when its bubbles do not, while the content size takes the
    // bare bubble height. In a column 600 high, bubbles of 250 give a view of 600 and a content of
    // 250, so nothing scrolls; bubbles of 900 give 900 for both.
    r.size.height = std::max<double>(G, frame().size.height);
    bubbles->setFrame(r);
    setContentSize({frame().size.width, G});
}

void TrackChangesViewContainer::scrollViewDidScroll(UIScrollView*) {
    // The connectors start at the page's lines, which do not scroll with the column.
    if (TrackChangesView* bubbles = trackChangesView()) bubbles->setNeedsDisplay();
}

void TrackChangesViewContainer::beginEditingComment(Object* info) {
    RecalculateTrackChanges();
    if (TrackChangesView* bubbles = trackChangesView()) bubbles->beginEditingComment(info);
}

void TrackChangesViewContainer::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty() || !touches.front() || touches.front()->tapCount() != 1) return;
    TrackChangesView* bubbles = trackChangesView();
    if (!bubbles) return;
    const Point at = touches.front()->locationInView(this);
    TrackChangeInfo* info = bubbles->GetTrackChangeInfoFromPoint(at);
    // A gap at any step (no bubble under the point, no review object, no range or start, no
    // document) leaves document null, so the one test below ends the tap.
    ReviewObjectBase* object = info ? info->reviewObject() : nullptr;
    Ref<DocumentRange> range = object ? object->newRange() : nullptr;
    Document1* document = range && range->GetStart() ? object->GetDocument() : nullptr;
    if (!document || !document->isFinalDocument()) return;
    if (CoreTextPageView* page = bubbles->pageView()) page->ShowTrackChangeReviewPane(info);
}

void TrackChangesViewContainer::ShowTrackChangeReviewPaneInView(TrackChangeInfo* info, CoreTextScrollView* view) {
    TrackChangesView* bubbles = trackChangesView();
    if (!info || !view || !bubbles) return;
    // Over the editor's root view; a document view shown on its own carries the pane itself.
    UIView* over = view->superview()
                       ? (view->superview()->superview() ? view->superview()->superview() : view->superview())
                       : static_cast<UIView*>(view);
    const Size V = view->frame().size;
    // In a view of 800 by 600 the pane ends at x (800 - 280) / 2 = 260 and y (600 - 280) / 2 =
    // 160; on a phone y is 20 whatever the height.
    const Rect finalFrame{{(V.width - 280) / 2, reviewPaneOnPhone() ? 20.0 : (V.height - 280) / 2}, {280, 280}};
    // The backing sits at the origin of the view it is added to, so a rectangle in that view's
    // coordinates also serves as the pane's starting frame inside the backing.
    const Rect bubble = bubbles->convertRectToView(bubbles->GetRectOfTrackChangeBubble(info), over);
    // Sized while the keyboard may still be up: its height is added so that the backing also
    // covers the space given up when the view resigns below.
    Ref<TrackChangeReviewViewBackingView> backing =
        make<TrackChangeReviewViewBackingView>(Rect{{0, 0}, {V.width, V.height + 100 + view->keyboardHeight()}});
    backing->setBackgroundColor(UIColor::clearColor());
    // Stays unready while the pane is moving; didAnimateChangeReviewPane turns it on.
    backing->setReady(false);
    Ref<TrackChangesReviewView> pane = make<TrackChangesReviewView>(bubble);
    pane->setTarget(this);
    pane->setAcceptAction([](Object* target, TrackChangeInfo* change) {
        if (auto* column = dynamic_cast<TrackChangesViewContainer*>(target)) column->didAcceptChange(change);
    });
    pane->setRejectAction([](Object* target, TrackChangeInfo* change) {
        if (auto* column = dynamic_cast<TrackChangesViewContainer*>(target)) column->didRejectChange(change);
    });
    pane->setDeleteAction([](Object* target, TrackChangeInfo* change) {
        if (auto* column = dynamic_cast<TrackChangesViewContainer*>(target)) column->didDeleteComment(change);
    });
    pane->setTrackChangeInfo(info);
    backing->addSubview(pane);
    over->addSubview(backing);
    // The animation's context keeps the pane until its end handler has run.
    WeakRef<TrackChangesViewContainer> weak(this);
    UIView::beginAnimations();
    // The column is held weakly, so a running animation does not keep it alive; if it has gone by
    // the end, the pane still gets its didLoad.
    UIView::setAnimationDidStop([weak, pane](bool finished) {
        if (Ref<TrackChangesViewContainer> column = weak.lock())
            column->didAnimateChangeReviewPane(finished, pane.get());
        else pane->didLoad();
    });
    // Inside the block, so the move from the bubble to the final frame and the dimming from clear
    // to 0.3 black run together.
    pane->setFrame(finalFrame);
    backing->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.3));
    UIView::commitAnimations();
    view->resignFirstResponder();
}

void TrackChangesViewContainer::didAnimateChangeReviewPane(bool, TrackChangesReviewView* pane) {
    if (!pane) return;
    pane->didLoad();
    if (auto* backing = dynamic_cast<TrackChangeReviewViewBackingView*>(pane->superview())) backing->setReady(true);
}

// The info is tested before the page view is told anything, so a stale pane causes neither notice.
// The bubbles are recalculated before the second notice, so the page view finds the column already
// up to date.
void TrackChangesViewContainer::decideChange(TrackChangeInfo* info, bool accept) {
    CoreTextPageView* page = pageView();
    if (!info || !TrackChangeInfoIsInDocument(info)) return;
    // The notices and the edit may take the column out of its view; this reference keeps the
    // object alive to the last line.
    Ref<TrackChangesViewContainer> keep(this);
    if (page) page->trackChangeWillBeAcceptedOrRejected();
    if (accept) info->accept();
    else info->reject();
    RecalculateTrackChanges();
    if (page) page->trackChangeWasAcceptedOrRejected();
}

void TrackChangesViewContainer::didAcceptChange(TrackChangeInfo* info) { decideChange(info, true); }

void TrackChangesViewContainer::didRejectChange(TrackChangeInfo* info) { decideChange(info, false); }

void TrackChangesViewContainer::didDeleteComment(TrackChangeInfo* info) {
    CoreTextPageView* page = pageView();
    // A tracked insertion or deletion is no CommentX, so for it the document stays null and
    // nothing is deleted.
    auto* comment = info ? cast<CommentX>(info->reviewObject()) : nullptr;
    Document1* document = comment ? comment->GetDocument() : nullptr;
    if (!document || !TrackChangeInfoIsInDocument(info)) return;
    Ref<TrackChangesViewContainer> keep(this);
    document->DeleteComment(comment);
    RecalculateTrackChanges();
    if (page) page->trackChangeWasAcceptedOrRejected();
}

}  // namespace tsr
