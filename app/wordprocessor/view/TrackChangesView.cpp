/*
 * Lays out and draws the column of bubbles that shows a page's tracked deletions and comments,
 * each joined by a dashed line to its place in the text. layout() picks and stacks the bubbles,
 * writes position and height into each TrackChangeInfo, and keeps the placed ones with their
 * measured heights. drawRect and GetHeight read those results and do not lay out themselves, so
 * layout() has to run before them; GetTrackChangeInfoFromPoint runs it on its own. All sizes
 * follow the scroll view's scale factor, with smaller values on a phone. A separate function tells
 * whether a change is still present in its document.
 */
#include "app/wordprocessor/view/TrackChangesView.h"

#include <algorithm>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/Array.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIColor.h"

namespace tsr {

namespace {

std::u16string bubbleTextOf(const Ref<String>& text) { return text ? std::u16string(text->view()) : std::u16string(); }

// The leaf a tracked change was gathered from stands for it: a change made afresh from the same
// document over the same first leaf is the same change.
const Object* firstLeafOfChange(ReviewObjectBase* object) {
    // Null for a comment and for a change without paragraph objects; such objects can then be
    // matched by identity only.
    auto* change = cast<TrackChangeObject>(object);
    return change && change->GetParagraphObjectCount() ? change->GetParagraphObject(0) : nullptr;
}

}  // namespace

// Looks the change up again among the review objects the document now reports around its glyphs.
// False for a null info, or for one whose object or document is gone.
bool TrackChangeInfoIsInDocument(const TrackChangeInfo* info) {
    ReviewObjectBase* object = info ? info->reviewObject() : nullptr;
    Document1* document = object ? object->GetDocument() : nullptr;
    if (!document) return false;
    const uint32_t at = object->GetGlyphOffset(), length = object->GetGlyphLength();
    // The range is one glyph wider on both sides, so a change at offset 10 of length 5 is looked
    // for from 9 to 16. At offset 0 the start stays 0, as the unsigned subtraction would wrap.
    Ref<DocumentRange> around = document->newRange(at > 0 ? at - 1 : 0, at + length + 1);
    if (!around) return false;
    Ref<MutableArray> present = MutableArray::create();
    document->GetReviewObjectsInRange(present.get(), around.get());
    const Object* leaf = firstLeafOfChange(object);
    const bool isChange = cast<TrackChangeObject>(object) != nullptr;
    for (uint32_t i = 0; i < present->count(); ++i) {
        auto* other = cast<ReviewObjectBase>(present->objectAtIndex(i));
        if (!other) continue;
        if (other == object) return true;
        // An insertion and a deletion can share a first leaf, so their kind must agree too. A
        // match on a non-null leaf means the other object is a TrackChangeObject, so the casts
        // below cannot give null.
        if (isChange && leaf && firstLeafOfChange(other) == leaf &&
            cast<TrackChangeObject>(other)->IsDelete() == cast<TrackChangeObject>(object)->IsDelete())
            return true;
    }
    return false;
}

TrackChangesView::TrackChangesView(CoreTextPageView* pageView) : UIView(Rect{}), m_pageView(pageView) {
    m_dateFormatter = make<RirizoReruzu::DateFormatter>(false);
    m_dateFormatter->setDateStyle(calendar::Style::Short);
    m_dateFormatter->setTimeStyle(calendar::Style::Short);
}

TrackChangesView::~TrackChangesView() = default;

CoreTextScrollView* TrackChangesView::scrollView() const {
    // Null without a page view; the measures below then use a scale of 1 and the margins of a
    // larger screen.
    return m_pageView ? m_pageView->GetCoreTextScrollView() : nullptr;
}

float TrackChangesView::GetLeftBubbleMargin() const {
    const CoreTextScrollView* view = scrollView();
    return view && view->isPhone() ? 5.0f : 20.0f;
}

float TrackChangesView::GetRightBubbleMargin() const {
    const CoreTextScrollView* view = scrollView();
    return view && view->isPhone() ? 3.0f : 10.0f;
}

float TrackChangesView::sizeFactor() const {
    const CoreTextScrollView* view = scrollView();
    const float s = view ? view->scaleFactor() : 1.0f;
    // A scale of 2 gives 1 on a phone and 2 elsewhere, so the header font is 11 or 22 points.
    return view && view->isPhone() ? s * 0.5f : s;
}

float TrackChangesView::connectorWidth() const {
    const CoreTextScrollView* view = scrollView();
    return view && view->isPhone() ? view->scaleFactor() * 0.5f : 1.0f;
}

Ref<text::TextFont> TrackChangesView::headerFont() const {
    return text::TextFont::fontWithName(u"ArialMT", 11 * sizeFactor());
}

Ref<text::TextFont> TrackChangesView::bodyFont() const {
    return text::TextFont::fontWithName(u"ArialMT", 9 * sizeFactor());
}

bool TrackChangesView::finalShown() const {
    DocumentInfo* info = m_pageView ? m_pageView->documentInfo() : nullptr;
    Document1* shown = info ? info->GetDocument() : nullptr;
    // With no document to ask, the final one is assumed, and comments then get bubbles as well as
    // deletions.
    return !shown || shown->isFinalDocument();
}

bool TrackChangesView::qualifies(const TrackChangeInfo* info) const {
    if (!info) return false;
    if (finalShown()) return info->type() == TrackChangeInfo::kDeletion || info->type() == TrackChangeInfo::kComment;
    return info->type() == TrackChangeInfo::kDeletion;
}

// The pointers are borrowed from the page's own list and last only as long as it holds them;
// layout() takes references to those it keeps.
std::vector<TrackChangeInfo*> TrackChangesView::sortedChanges() const {
    std::vector<TrackChangeInfo*> sorted;
    CoreTextPageInfo* page = m_pageView ? m_pageView->pageInfo() : nullptr;
    if (!page) return sorted;
    for (const Ref<TrackChangeInfo>& info : page->trackChanges())
        if (info) sorted.push_back(info.get());
    // A stable sort leaves changes that compare equal in the page's order, so their bubbles do not
    // swap between layouts.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TrackChangeInfo* a, const TrackChangeInfo* b) { return a->compare(b) < 0; });
    return sorted;
}

float TrackChangesView::lineBottomOf(TrackChangeInfo* info) const {
    CoreTextScrollView* view = scrollView();
    CoreTextPageInfo* page = m_pageView ? m_pageView->pageInfo() : nullptr;
    ReviewObjectBase* object = info ? info->reviewObject() : nullptr;
    Ref<DocumentRange> range = object ? object->newRange() : nullptr;
    // Any missing piece puts the line at 0, the top of the column.
    if (!view || !page || !range || !range->GetStart()) return 0;
    Point p = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(range->GetStart(), page, true);
    p.y +=
        DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(range->GetStart(), page, true);
    const Point pixels = view->TextPointToPixelPoint(p);
    // The pixel point includes the zoom, which is divided out again: 300 at a zoom of 2 becomes
    // 150. A zoom of 0 or less counts as 1 to keep the division valid.
    const double zoom = view->zoomScale() > 0 ? view->zoomScale() : 1.0;
    return float(pixels.y / zoom);
}

float TrackChangesView::GetHeightOfTrackChangeHeader(TrackChangeInfo* info) const {
    const std::u16string header = info ? bubbleTextOf(info->GetHeaderText(m_dateFormatter.get())) : u"";
    if (header.empty()) return 0;
    return float(text::SizeWithFont(header, headerFont().get()).height);
}

float TrackChangesView::GetHeightOfTrackChangeBubble(TrackChangeInfo* info) const {
    const float hh = GetHeightOfTrackChangeHeader(info);
    const std::u16string body = info ? bubbleTextOf(info->GetBodyText()) : u"";
    float bh = 0;
    if (!body.empty()) {
        const CoreTextScrollView* view = scrollView();
        const float s = view ? view->scaleFactor() : 1.0f;
        // With a frame width of 200 and a scale of 1, not on a phone, this leaves 200 - 10 - 20 -
        // 16 = 154 for the text.
        const float width = float(frame().size.width) - GetRightBubbleMargin() - GetLeftBubbleMargin() - 16 * s;
        bh = float(
            text::SizeWithFontConstrainedToWidth(body, bodyFont().get(), width, text::LineBreakMode::WordWrap).height);
        // A very long body is capped at the height of this view. A view that has no height yet
        // sets no cap.
        const float limit = float(frame().size.height);
        if (limit > 0) bh = std::min(bh, limit);
    }
    return hh + bh + 3;
}

float TrackChangesView::YOfTrackChangeBubble(TrackChangeInfo* info) const { return info ? info->yPosition() : 0; }

// Position and height are those layout() stored in the change, so the result is current only after
// it has run.
Rect TrackChangesView::GetRectOfTrackChangeBubble(TrackChangeInfo* info) const {
    const CoreTextScrollView* view = scrollView();
    const float s = view ? view->scaleFactor() : 1.0f;
    const float L = GetLeftBubbleMargin(), R = GetRightBubbleMargin();
    return {{L, YOfTrackChangeBubble(info)}, {float(frame().size.width) - R - L - 16 * s, info ? info->height() : 0}};
}

// The pointer leads into m_metrics and is valid until the next layout(). Null for a change that
// has no bubble in the present layout.
const TrackChangesView::BubbleMetrics* TrackChangesView::metricsOf(const TrackChangeInfo* info) const {
    for (size_t i = 0; i < m_laidOut.size() && i < m_metrics.size(); ++i)
        if (m_laidOut[i].get() == info) return &m_metrics[i];
    return nullptr;
}

float TrackChangesView::drawnBodyHeight(TrackChangeInfo* info, float x) const {
    const std::u16string body = info ? bubbleTextOf(info->GetBodyText()) : u"";
    if (body.empty()) return 0;
    // This is the width drawTrackChangeBubble wraps the body to. On a phone its padding is half
    // that used in GetHeightOfTrackChangeBubble, and no cap applies, so the two heights can differ
    // and are stored separately.
    const float tw = float(frame().size.width) - GetRightBubbleMargin() - x - 2 * 8 * sizeFactor();
    return float(
        text::SizeWithFontConstrainedToWidth(body, bodyFont().get(), tw, text::LineBreakMode::WordWrap).height);
}

void TrackChangesView::layout() {
    m_laidOut.clear();
    m_metrics.clear();
    m_elided = 0;
    // Bubbles start no lower than the page's bottom: a page crowded with changes gets a count of
    // the rest in place of a column that runs on past the page.
    const float bound = m_pageView ? float(m_pageView->frame().size.height) : 0;
    bool haveBottom = false;
    float bottom = 0;
    for (TrackChangeInfo* info : sortedChanges()) {
        if (!qualifies(info)) continue;
        // The test is on the end of the previous bubble: with a bound of 800, a bubble starting at
        // 790 is still placed even if it ends at 850, and those after it are only counted. They
        // are marked as needing layout so that GetHeight passes over their old positions.
        if (haveBottom && bound > 0 && bottom >= bound) {
            info->setNeedsLayout(true);
            ++m_elided;
            continue;
        }
        const float startY = lineBottomOf(info);
        info->setStartYPos(startY);
        const float H = GetHeightOfTrackChangeBubble(info);
        // A bubble sits level with its line unless the one before reaches lower. With line bottoms
        // at 100 and 120 and heights of 50, the first goes to 100 and the second to 150.
        const float Y = haveBottom ? std::max(startY, bottom) : startY;
        info->setYPosition(Y);
        info->setHeight(H);
        info->setNeedsLayout(false);
        bottom = Y + H;
        haveBottom = true;
        // Holding a reference keeps the change alive for later drawing even if the page replaces
        // its list. m_metrics must grow in step, because metricsOf pairs the two by index.
        m_laidOut.emplace_back(info);
        m_metrics.push_back({GetHeightOfTrackChangeHeader(info), drawnBodyHeight(info, GetLeftBubbleMargin())});
    }
}

float TrackChangesView::GetHeight() {
    const std::vector<TrackChangeInfo*> sorted = sortedChanges();
    // Bubbles are stacked downwards in sorted order, so the last one that was placed gives the
    // bottom of the column. Changes at position 0 or still needing layout are passed over.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if ((*it)->yPosition() > 0 && !(*it)->needsLayout()) return (*it)->yPosition() + (*it)->height();
    return 0;
}

void TrackChangesView::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    if (!context) return;
    context->saveGState();
    context->setShouldAntialias(false);
    const float L = GetLeftBubbleMargin(), w = connectorWidth();
    // When the column is scrolled by itself, its offset is added to the line's end of the
    // connector. A line at 200 in a column scrolled by 50 is drawn at 250 and so still appears at
    // 200.
    const auto* column = dynamic_cast<const TrackChangesViewContainer*>(superview());
    const float scrolled = column ? float(column->contentOffset().y) : 0;
    const bool isFinal = finalShown();
    for (const Ref<TrackChangeInfo>& held : m_laidOut) {
        TrackChangeInfo* info = held.get();
        // The list dates from the last layout(), so each change is tested again against its
        // present state and the document now shown.
        if (isFinal ? info->needsLayout() : info->type() != TrackChangeInfo::kDeletion) continue;
        const float start = lineBottomOf(info) + scrolled;
        context->setStrokeColor(graphics::Color::blackColor());
        context->setLineWidth(w);
        // Dashes are one line width long with gaps of two.
        context->setLineDash(0, {w, 2 * w});
        context->beginPath();
        context->moveToPoint(0, start);
        context->addLineToPoint(L, info->yPosition());
        context->strokePath();
        // The dash pattern stays set in the context, and the bubble's outline below must be solid.
        context->setLineDash(0, {});
        drawTrackChangeBubble(info, {L, info->yPosition()}, context);
    }
    // The count of changes left out goes just under the last bubble.
    if (m_elided > 0 && !m_laidOut.empty()) {
        const TrackChangeInfo* last = m_laidOut.back().get();
        Ref<String> format = RirizoReruzu::LocalizeString(String::literal(u"%d more").get(), 0);
        std::u16string more(format->view());
        const size_t mark = more.find(u"%d");
        const std::string count = std::to_string(m_elided);
        // The number is put in by hand in the UTF-16 text; a translation without the mark is drawn
        // as it stands. The digits are ASCII, so widening them one by one is enough.
        if (mark != std::u16string::npos) more.replace(mark, 2, std::u16string(count.begin(), count.end()));
        context->setFillColor(graphics::Color::blackColor());
        text::DrawStringAtPoint(context, more, bodyFont().get(), {L + 5, last->yPosition() + last->height() + 2});
    }
    context->restoreGState();
}

// The bubble is drawn p above the given point. With y 100, p 8, a header of 13 and a body of 30,
// the band covers 92 to 105 and the body 105 to 135.
void TrackChangesView::drawTrackChangeBubble(TrackChangeInfo* info, Point point, graphics::Context* context) {
    if (!info || !context) return;
    const float f = sizeFactor(), p = 8 * f;
    const float W = float(frame().size.width), R = GetRightBubbleMargin();
    const float x = float(point.x), y = float(point.y);
    const float tw = W - R - x - 2 * p;
    const BubbleMetrics* known = metricsOf(info);
    const bool atMargin = x == GetLeftBubbleMargin();
    const float hh = known ? known->headerHeight : GetHeightOfTrackChangeHeader(info);
    const std::u16string header = bubbleTextOf(info->GetHeaderText(m_dateFormatter.get()));
    const std::u16string body = bubbleTextOf(info->GetBodyText());
    // The stored body height was measured for a bubble at the left margin. At another x the text
    // wraps to another width and has to be measured again.
    const float bh = known && atMargin ? known->drawnBodyHeight : drawnBodyHeight(info, x);
    graphics::Color first, second;
    info->GetColors(first, second);
    context->setShouldAntialias(true);
    // The header band, its top corners rounded.
    context->beginPath();
    context->moveToPoint(x, y);
    context->addQuadCurveToPoint(x, y - p, x + p, y - p);
    context->addLineToPoint(W - R - p, y - p);
    context->addQuadCurveToPoint(W - R, y - p, W - R, y);
    context->addLineToPoint(W - R, y + hh - p);
    context->addLineToPoint(x, y + hh - p);
    context->closePath();
    context->setFillColor(first);
    context->fillPath();
    context->setFillColor(graphics::Color::whiteColor());
    if (!header.empty())
        text::DrawStringInRect(context, header, headerFont().get(), {{x + 5, y - p}, {tw, hh}},
                               text::LineBreakMode::WordWrap, text::TextAlignment::Left);
    // The body, its bottom corners rounded, filled and then outlined.
    const auto bodyShape = [&] {
        context->beginPath();
        context->moveToPoint(x, y + hh - p);
        context->addLineToPoint(W - R, y + hh - p);
        context->addLineToPoint(W - R, y + hh + bh - 2 * p);
        context->addQuadCurveToPoint(W - R, y + hh + bh - p, W - R - p, y + hh + bh - p);
        context->addLineToPoint(x + p, y + hh + bh - p);
        context->addQuadCurveToPoint(x, y + hh + bh - p, x, y + hh + bh - 2 * p);
        context->closePath();
    };
    bodyShape();
    context->setFillColor(second);
    context->fillPath();
    // Filling uses up the path, so the shape is built a second time for the outline.
    bodyShape();
    context->setStrokeColor(first);
    context->strokePath();
    context->setFillColor(graphics::Color::blackColor());
    if (!body.empty())
        text::DrawStringInRect(context, body, bodyFont().get(), {{x + 5, y + hh - p}, {tw, bh}},
                               text::LineBreakMode::WordWrap, text::TextAlignment::Left);
}

TrackChangeInfo* TrackChangesView::GetTrackChangeInfoFromPoint(Point point) {
    // Laying out first makes the hit test use current positions, and also replaces the stored list
    // and metrics. The returned change is held by that list until the next layout.
    layout();
    for (const Ref<TrackChangeInfo>& held : m_laidOut) {
        TrackChangeInfo* info = held.get();
        const BubbleMetrics* known = metricsOf(info);
        const float top = info->yPosition() - (known ? known->headerHeight : GetHeightOfTrackChangeHeader(info));
        // The top edge is excluded and the bottom edge included, so a point on the border of two
        // touching bubbles belongs to the upper one. With a position of 100, a header of 13 and a
        // height of 46, points above 87 and up to 133 hit.
        if (top < point.y && point.y <= top + info->height()) return info;
    }
    return nullptr;
}

}  // namespace tsr
