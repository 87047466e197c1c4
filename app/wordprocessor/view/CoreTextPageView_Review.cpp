// The review marks of a page: the highlight of the selected tracked change, the markup over the
// changed and commented text (line decorations, leader lines to the comments panel with their
// arrowheads, comment highlights, change bars) and the comments panel beside the page, which
// reaches past the page's right edge and is placed against the page's right margin.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

namespace {

// The panel is found by its tag each time instead of being kept in a field, so there is no pointer
// to go stale when it is removed. The result is null when no panel is up or the tagged view is of
// another type, and callers have to test for that.
TrackChangesViewContainer* commentsPanelOf(const CoreTextPageView* view) {
    return dynamic_cast<TrackChangesViewContainer*>(
        const_cast<CoreTextPageView*>(view)->viewWithTag(CoreTextPageView::kCommentsPanelTag));
}

}  // namespace

void CoreTextPageView::setPageInfo(CoreTextPageInfo* page) {
    // Stored before any test, so a view outside the scroll view's slots, or one being given null,
    // still takes the new page.
    m_pageInfo = page;
    // Only the scroll view's own three page views carry panels: the page view printing borrows
    // draws its subviews onto the paper, which has no room beside the page.
    const bool shown = m_parent && (m_parent->pageViewInSlot(0) == this || m_parent->pageViewInSlot(1) == this ||
                                    m_parent->pageViewInSlot(2) == this);
    // A panel that is already up is left alone: giving the view another page neither rebuilds it
    // nor recalculates its contents here.
    if (page && shown && m_parent->GetShowCommentsPanel() && !viewWithTag(kCommentsPanelTag))
        SetShowCommentsPanel(true);
}

void CoreTextPageView::SetShowCommentsPanel(bool show) {
    // The old panel goes first even when a new one is wanted, so repeated calls never stack two
    // views under one tag.
    if (UIView* old = viewWithTag(kCommentsPanelTag)) old->removeFromSuperview();
    if (!show) return;
    Ref<TrackChangesViewContainer> panel = make<TrackChangesViewContainer>(this);
    // Without the tag commentsPanelOf could not find the panel, and the calls forwarded to it
    // would silently do nothing.
    panel->setTag(kCommentsPanelTag);
    addSubview(panel);
    panel->fadeInTrackChangesView();
}

TrackChangesViewContainer* CoreTextPageView::commentsPanel() const { return commentsPanelOf(this); }

void CoreTextPageView::ShowTrackChangeReviewPane(TrackChangeInfo* change) {
    if (TrackChangesViewContainer* panel = commentsPanelOf(this))
        panel->ShowTrackChangeReviewPaneInView(change, m_parent);
}

void CoreTextPageView::beginEditingComment(Object* object) {
    if (TrackChangesViewContainer* panel = commentsPanelOf(this)) panel->beginEditingComment(object);
}

void CoreTextPageView::trackChangeWillBeAcceptedOrRejected() {
    if (m_parent) m_parent->trackChangeWillBeAcceptedOrRejected();
}

void CoreTextPageView::trackChangeWasAcceptedOrRejected() {
    if (m_parent) m_parent->trackChangeWasAcceptedOrRejected();
}

void CoreTextPageView::InvalidateCommentsPane() {
    if (TrackChangesViewContainer* panel = commentsPanelOf(this)) panel->RecalculateTrackChanges();
}

void CoreTextPageView::RepositionCommentsPanel() {
    TrackChangesViewContainer* panel = commentsPanelOf(this);
    if (!panel || !m_pageInfo) return;
    const float W = float(frame().size.width), H = float(frame().size.height);
    const float P = float(m_pageInfo->GetPaperWidth());
    const float M = float(m_pageInfo->GetRightMargin());
    const float z = m_parent ? m_parent->GetMinimumZoomForShowingCommentsPane() : 0.85f;
    const float m = P != 0 ? M / P : 0.0f;
    // The panel starts 10 inside the right margin and ends at W / z, the page's width divided by
    // the smallest zoom that shows it. With W 850, P 8.5, M 1 and z 0.85 the margin is 100 wide,
    // so x is 760 and the width is 100 + 150 - 10 = 240, ending at 1000. A paper width of zero
    // counts as no margin, which puts the panel just past the page.
    panel->setFrame({{W - m * W + 10, 0}, {m * W + (1 / z - 1) * W - 10, H}});
    // Runs after setFrame so that the recalculation meets the panel's new size.
    panel->RecalculateTrackChanges();
}

UIView* CoreTextPageView::hitTest(Point point, UIEvent* event) {
    // The panel lies mostly beyond the page's right edge, where the inherited test never looks.
    if (UIView* panel = viewWithTag(kCommentsPanelTag))
        if (!panel->isHidden() && RectContainsPoint(panel->frame(), point)) return panel;
    return FloatingItemContainerView::hitTest(point, event);
}

void CoreTextPageView::drawSelectedTrackChange(graphics::Context* context) {
    TrackChangeInfo* change = m_pageInfo ? m_pageInfo->GetSelectedTrackChange() : nullptr;
    ReviewObjectBase* object = change ? change->reviewObject() : nullptr;
    if (!context || !object) return;
    // The highlight takes the same road as the ordinary selection, with line style 0, which fills
    // and draws no line. A change without a range in the document has nothing to highlight.
    Ref<DocumentRange> range = object->newRange();
    if (!range) return;
    drawSelectionForRange(range.get(), context,
                          {0, SelectedTrackChangeFillColor(), graphics::Color::clearColor(), 1.0f});
}

void CoreTextPageView::drawTrackChangesMarkup(graphics::Context* context) {
    if (!context || !m_pageInfo || !m_parent) return;
    const std::vector<Ref<TrackChangeInfo>>& changes = m_pageInfo->trackChanges();
    if (changes.empty()) return;
    const float paperRight = m_parent->LogicalUnitToUnit(m_pageInfo->GetPaperWidth());
    // The arrowhead's height and half its base, so it is as wide as it is high.
    const float a = m_parent->LogicalUnitToUnit(0.04), b = a / 2;
    const bool phone = m_parent->isPhone();
    DocumentInfo* info = documentInfo();
    Document1* shown = info ? info->GetDocument() : nullptr;
    // Having no document to ask counts as showing the final one.
    const bool finalShown = !shown || shown->isFinalDocument();
    const bool markupShown = m_parent->GetShowTrackChangesMarkup();
    context->saveGState();
    context->setShouldAntialias(phone);
    for (const Ref<TrackChangeInfo>& c : changes) {
        ReviewObjectBase* object = c ? c->reviewObject() : nullptr;
        Ref<DocumentRange> range = object ? object->newRange() : nullptr;
        if (!range || !range->GetStart()) continue;
        const DocumentPosition* S = range->GetStart();
        const Point top =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(S, m_pageInfo, true);
        const float h =
            DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(S, m_pageInfo, true);
        const float y = top.y, B = top.y + h;
        // The foot of the line where the change starts, in pixels: the corner from which the
        // leader line and its arrowhead are built.
        const Point Q = m_parent->TextPointToPixelPoint({top.x, B});
        graphics::Color L, Hl;
        c->GetColors(L, Hl);
        // An insertion is decorated along its range whether or not markup is shown: style 6 draws
        // fine dashes under the line, style 4 a solid line across it. Other kinds get a leader
        // line instead, and that depends on the markup setting.
        if (c->type() == TrackChangeInfo::kInsertion) {
            drawSelectionForRange(range.get(), context, {finalShown ? 6 : 4, std::nullopt, L, 1.0f});
        } else if (markupShown) {
            context->setStrokeColor(L);
            context->setFillColor(L);
            const float w = phone ? m_parent->scaleFactor() : 1.0f;
            // A 2-pixel tick down to the foot of the line, then along it to the paper's right
            // edge. Dashes and gaps grow with the line width: at width 2 they are 2 and 4 long.
            context->beginPath();
            context->moveToPoint(Q.x, Q.y - 2);
            context->addLineToPoint(Q.x, Q.y);
            context->addLineToPoint(paperRight, Q.y);
            context->setLineWidth(w);
            context->setLineDash(0, {w, 2 * w});
            context->strokePath();
            // With y running down, the tip lies above the base, so the arrowhead points up into
            // the text.
            context->beginPath();
            context->moveToPoint(Q.x + b, Q.y);
            context->addLineToPoint(Q.x - b, Q.y);
            context->addLineToPoint(Q.x, Q.y - a);
            context->closePath();
            context->fillPath();
        }
        if (cast<CommentX>(object)) {
            // The light colour as the platform's 8-bit components give it back.
            const auto byte = [](double v) { return double(uint8_t(v * 255.0)) / 255.0; };
            // A component of 0.5 becomes 127.5, is cut to 127 and comes back as about 0.498.
            // Components have to lie between 0 and 1, since converting a double outside the range
            // of uint8_t is undefined.
            const graphics::Color tint = graphics::Color::rgb(byte(Hl.red), byte(Hl.green), byte(Hl.blue), 0.3);
            drawSelectionForRange(range.get(), context, {0, tint, graphics::Color::clearColor(), 1.0f});
        } else {
            context->setStrokeColor(graphics::Color::blackColor());
            context->setFillColor(graphics::Color::blackColor());
            ParagraphFrame* frame = m_pageInfo->GetParagraphFrameFromDocumentPosition(S, true);
            // The change bar stands 25 text units left of the paragraph frame: a frame at x 72
            // puts it at 47.
            const float X = (frame ? float(frame->GetRect().origin.x) : 0.0f) - 25.0f;
            // Clears the dash pattern a leader line may have left, in this round or an earlier
            // one; otherwise the change bar would come out broken.
            context->setLineDash(0, {});
            // The bar covers the line where the change starts, from y to B, not the whole range.
            context->beginPath();
            context->moveToPoint(m_parent->TextUnitsToPixels(X), m_parent->TextUnitsToPixels(y));
            context->addLineToPoint(m_parent->TextUnitsToPixels(X), m_parent->TextUnitsToPixels(B));
            context->strokePath();
        }
    }
    context->restoreGState();
}

}  // namespace tsr
