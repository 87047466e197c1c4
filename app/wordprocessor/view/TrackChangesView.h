#pragma once
// The bubbles beside a page: one per tracked deletion and comment (only deletions while the
// original is shown), each with a header (author and date) and a body (kind and text), stacked
// top to bottom in document order so that none overlaps the one before, each joined by a dashed
// connector to the bottom of the line where its change starts. The column holding the bubbles
// is bounded by the page: bubbles that would start below it are not laid out but counted, and
// the count is drawn under the last bubble.
#include <cstdint>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/ui/UIView.h"

namespace tsr {

class CoreTextPageView;
class CoreTextScrollView;
class TrackChangeInfo;
namespace RirizoReruzu {
class DateFormatter;
}
namespace text {
class TextFont;
}

// Whether the review object behind the info is still a change or comment of its document: a
// relayout, an undo or another review may have taken it away since the info was made.
bool TrackChangeInfoIsInDocument(const TrackChangeInfo* info);

class TrackChangesView : public UIView {
public:
    static constexpr int32_t kTag = 50001;
    explicit TrackChangesView(CoreTextPageView* pageView);  // initWithCoreTextView
    ~TrackChangesView() override;

    CoreTextPageView* pageView() const { return m_pageView; }
    void setPageView(CoreTextPageView* pageView) { m_pageView = pageView; }

    void layout();
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // One bubble whose body starts at the point.
    void drawTrackChangeBubble(TrackChangeInfo* info, Point point, graphics::Context* context);
    float GetHeightOfTrackChangeHeader(TrackChangeInfo* info) const;
    float GetHeightOfTrackChangeBubble(TrackChangeInfo* info) const;
    float YOfTrackChangeBubble(TrackChangeInfo* info) const;
    Rect GetRectOfTrackChangeBubble(TrackChangeInfo* info) const;
    TrackChangeInfo* GetTrackChangeInfoFromPoint(Point point);
    float GetHeight();
    float GetLeftBubbleMargin() const;
    float GetRightBubbleMargin() const;
    // A hook for an editor of comments; nothing edits them here.
    void beginEditingComment(Object* info) { (void)info; }

    // The infos the last layout placed, in document order, and how many it left out because
    // they would start below the page.
    const std::vector<Ref<TrackChangeInfo>>& laidOut() const { return m_laidOut; }
    uint32_t elidedCount() const { return m_elided; }

    static graphics::Color BackgroundColor() { return graphics::Color::rgb(0.96, 0.95, 0.95, 1); }

private:
    CoreTextScrollView* scrollView() const;
    // The size factor and the connector width at the scroll view's scale, by device.
    float sizeFactor() const;
    float connectorWidth() const;
    Ref<text::TextFont> headerFont() const;
    Ref<text::TextFont> bodyFont() const;
    // Whether the info has a bubble in the document shown.
    bool qualifies(const TrackChangeInfo* info) const;
    bool finalShown() const;
    // The bottom of the line where the change starts, in this view's coordinates before the
    // column's scrolling.
    float lineBottomOf(TrackChangeInfo* info) const;
    std::vector<TrackChangeInfo*> sortedChanges() const;

    CoreTextPageView* m_pageView;  // not held: the page view holds the column holding this view
    Ref<RirizoReruzu::DateFormatter> m_dateFormatter;
    // Held: a relayout of the page replaces its records before this view lays out again.
    std::vector<Ref<TrackChangeInfo>> m_laidOut;
    // Measured at layout for each laid-out info, so that drawing and hit testing measure no text.
    struct BubbleMetrics {
        float headerHeight = 0;
        float drawnBodyHeight = 0;
    };
    std::vector<BubbleMetrics> m_metrics;
    const BubbleMetrics* metricsOf(const TrackChangeInfo* info) const;
    float drawnBodyHeight(TrackChangeInfo* info, float x) const;
    uint32_t m_elided = 0;
};

}  // namespace tsr
