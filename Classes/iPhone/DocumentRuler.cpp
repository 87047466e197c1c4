/*
 * Keeps the indent and tab stop markers of a ruler in step with one paragraph style, in both
 * directions. Changes of zoom, scroll offset, paragraph rectangle or style are stored and then lay
 * the markers out again from the style's margins and tab stops. A dragged marker calls back into
 * the ruler, which turns its pixel position into logical units, writes the style and then tells
 * the delegate. Both directions measure from the paragraph's pixel edges, and a right-to-left
 * paragraph swaps the edge that distances start from, so placing and reading back must change
 * together.
 */
#include "Classes/iPhone/DocumentRuler.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

void installDocumentRulerHooks() {
    // The static initializer runs the lambda on the first call only. The hooks are set on
    // RulerBase as a whole, so one installation serves later rulers too.
    static const bool installed = [] {
        RulerPlatformHooks hooks;
        hooks.modernStyleAvailable = [] { return IsIOS7OrLater(); };
        hooks.styleToolbar = [](UIToolbar* toolbar) {
            ext::UIToolbar::setModernBarStyle(toolbar, ext::DefaultModernBarStyle);
        };
        hooks.reportAssertFailure = ReportAssertFailure;
        RulerBase::SetPlatformHooks(hooks);
        return true;
    }();
    (void)installed;
}

// The range is open: a value exactly kSnapDistance from zero is kept. NaN fails both comparisons
// and passes through unchanged, which is why callers apply boundedLogical afterwards.
float snappedToZero(float value) {
    return (value > -DocumentRuler::kSnapDistance && value < DocumentRuler::kSnapDistance) ? 0.0f : value;
}

// The style's own margin record: one that answers from the inherited record until a value is set
// here, so that the ruler never edits a named style's record for every paragraph that uses it.
MarginInfo* ownMarginInfoOfRulerStyle(ParagraphStyle1* style) {
    if (MarginInfo* own = style->GetMarginInfo_()) return own;
    // Looked up before the style gets a record of its own, because afterwards the same call could
    // answer with the new record instead of the inherited one.
    MarginInfo* inherited = style->GetMarginInfo();
    MarginInfo* own = style->GetOrCreateMarginInfo();
    if (inherited) {
        // An empty mask means that no value counts as set here, so dragging one indent overrides
        // that margin alone and the other still comes from the parent.
        own->SetMask_(0);
        own->SetParentInfo(inherited);
    }
    return own;
}

TabInfo* ownTabInfoOfRulerStyle(ParagraphStyle1* style) {
    if (TabInfo* own = style->GetTabInfo_()) return own;
    TabInfo* inherited = style->GetTabInfo();
    TabInfo* own = style->GetOrCreateTabInfo();
    // Tab stops have no parent link like the margins: the whole list is taken over, and from then
    // on the style no longer follows changes to the inherited list.
    if (inherited) own->ReplaceTabStops_(inherited);
    return own;
}

// The index of the stop object in the whole list (hidden stops included); kNoTabStop when absent.
uint32_t wholeListIndexOfTabStop(TabInfo* info, const TabStop1* stop) {
    MutableArray* stops = info ? info->GetTabStops_() : nullptr;
    if (!stops || !stop) return TabInfo::kNoTabStop;
    // Compares objects, not positions, so two stops at the same position stay distinct. The index
    // counts hidden stops and must not be mixed up with the markers' tab index, which comes from
    // GetTabStop.
    for (uint32_t i = 0; i < stops->count(); ++i)
        if (stops->objectAtIndex(i) == stop) return i;
    return TabInfo::kNoTabStop;
}

// The undoable edit when the list belongs to a paragraph; the list's own edit otherwise (a style
// that no paragraph owns takes no undoable edit).
void modifyRulerTabStop(TabInfo* info, uint32_t index, double position, int32_t type) {
    // Holds the old stop through the edit. If it were freed, a new stop could be given the same
    // address and the check below would take it for the old one.
    Ref<Object> before(info->GetTabStops_()->objectAtIndex(index));
    info->ModifyTabStop(index, position, type, 0);
    // The undoable edit puts a new object in the list. If the old one is still there, that edit
    // did not take place and the direct one is made instead.
    if (wholeListIndexOfTabStop(info, static_cast<TabStop1*>(before.get())) != TabInfo::kNoTabStop)
        info->ModifyTabStop_(index, position, type, 0);
}

void deleteRulerTabStop(TabInfo* info, uint32_t index) {
    const uint32_t count = info->GetTabStops_()->count();
    info->DeleteTabStop(index);
    // An unchanged count means the undoable delete did nothing. With three stops, a count of two
    // afterwards ends the work here; deleting again would take the neighbour that moved into this
    // index.
    if (info->GetTabStops_()->count() == count) info->DeleteTabStop_(index);
}

}  // namespace

// The comma expression installs the hooks before the RulerBase constructor runs; a call in the
// body would come too late for anything the base does while it is built.
DocumentRuler::DocumentRuler(const Rect& frame, uint32_t drawOptions)
    : RulerBase((installDocumentRulerHooks(), frame), drawOptions) {
    m_zoomScale = 1.0f;
    m_bAddBezeledCorners = false;
    m_fFontSize = 16.0f;
    m_fStartingNumber = 0.0f;
    m_fEndingNumber = 8.25f;
    m_iUnitMultiplier = 1;
    m_iSubGraduationsPerUnit = 8;
    m_bShortGraduations = true;
    m_eHorizontalRulerTextCenteredVertically = 1;
    m_bIndentedText = true;
    setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.7, 0.7, 0.7, 1.0));
    // The 1 by 1 frames are only placeholders; PositionMoverViews sets the real size and place.
    m_leftIndent = make<RulerBarMoverView>(Rect{{0, 0}, {1, 1}});
    m_rightIndent = make<RulerBarMoverView>(Rect{{0, 0}, {1, 1}});
    m_firstLineLeftIndent = make<RulerBarMoverView>(Rect{{0, 0}, {1, 1}});
    // This marker sits in the upper half of the ruler and the other two in the lower half, so it
    // points the other way.
    m_firstLineLeftIndent->setFacingUp(false);
    for (RulerBarMoverView* marker : {m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get()}) {
        addSubview(Ref<UIView>(marker));
        // Markers stay hidden until rulerWasShown.
        marker->setHidden(true);
        marker->setDelegate(this);
    }
    setBackgroundColor(UIColor::colorWithWhite(0.3, isModernStyle() ? 0.0 : 1.0));
}

// The markers hold a plain pointer to this ruler and may outlive it if something else still
// references them, so each is detached first.
DocumentRuler::~DocumentRuler() {
    for (RulerBarMoverView* marker : {m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get()})
        marker->setDelegate(nullptr);
    for (const Ref<TabStopMoverView>& tab : m_tabs) tab->setDelegate(nullptr);
}

Ref<DocumentRuler> DocumentRuler::initWithFrame(const Rect&) {
    // Without this, a call made before any ruler was constructed would find no report hook and
    // return null silently.
    installDocumentRulerHooks();
    if (auto report = PlatformHooks().reportAssertFailure)
        report("!\"initWithFrame not implemented. use initWithFrame:drawOptions:\"", "Classes/RulerBar", __LINE__,
               "-[DocumentRuler initWithFrame:]");
    return nullptr;
}

Point DocumentRuler::GetViewOffset() const {
    // Only the horizontal scroll is subtracted. A view offset of 40 with the content scrolled by
    // 100 gives -60, while y passes through unchanged.
    return {m_associatedViewOffset.x - m_containerScrollOffset.x, m_associatedViewOffset.y};
}

Rect DocumentRuler::GetAssociatedViewFrame() const {
    const double z = m_zoomScale;
    return {{m_associatedViewFrame.origin.x * z, m_associatedViewFrame.origin.y * z},
            {m_associatedViewFrame.size.width * z, m_associatedViewFrame.size.height * z}};
}

void DocumentRuler::SetZoomScale(float scale) {
    m_zoomScale = scale;
    PositionMoverViews();
    SetupAndPositionTabStops();
    setNeedsDisplay();
}

void DocumentRuler::SetScrollOffset(Point offset) {
    const bool horizontal = offset.x != m_containerScrollOffset.x;
    m_containerScrollOffset = offset;
    // Marker positions depend on x alone, so a purely vertical scroll is remembered but costs no
    // layout.
    if (!horizontal) return;
    PositionMoverViews();
    SetupAndPositionTabStops();
    setNeedsDisplay();
}

void DocumentRuler::SetCurrentParagraphRect(const Rect& rect) {
    m_paragraphRect = rect;
    PositionMoverViews();
    SetupAndPositionTabStops();
}

void DocumentRuler::SetParagraphStyle(ParagraphStyle1* style) {
    // Compares the pointer only. Passing the same style again after its margins or tabs changed
    // moves nothing; SetCurrentParagraphRect lays the markers out again in any case.
    if (style == m_pParagraphStyle.get()) return;
    m_pParagraphStyle = style;
    PositionMoverViews();
    SetupAndPositionTabStops();
}

void DocumentRuler::rulerWasShown() {
    for (RulerBarMoverView* marker : {m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get()})
        marker->setHidden(false);
}

void DocumentRuler::rulerWillHide() {
    for (RulerBarMoverView* marker : {m_leftIndent.get(), m_rightIndent.get(), m_firstLineLeftIndent.get()})
        marker->setHidden(true);
}

float DocumentRuler::leftEdge() const {
    // The view offset is in pixels already, while the paragraph rectangle is in text units and has
    // to be converted before the two are added.
    return float(GetViewOffset().x) + textUnitsToPixels(float(m_paragraphRect.origin.x));
}

float DocumentRuler::rightEdge() const {
    return float(GetViewOffset().x) + textUnitsToPixels(float(m_paragraphRect.origin.x + m_paragraphRect.size.width));
}

void DocumentRuler::PositionMoverViews() {
    // Without a style or margin record the indents stay zero, and the markers stand at the
    // paragraph's edges.
    float left = 0, right = 0, first = 0;
    if (ParagraphStyle1* style = m_pParagraphStyle.get()) {
        if (MarginInfo* margins = style->GetMarginInfo()) {
            left = float(margins->GetLeftMargin());
            right = float(margins->GetRightMargin());
        }
        double offset = 0;
        if (style->GetFirstLineOffset(&offset)) first = float(offset);
    }
    const float t = float(frame().size.height);
    const float ml = logicalUnitsToPixels(left), mr = logicalUnitsToPixels(right), f = logicalUnitsToPixels(first);
    const float el = leftEdge(), er = rightEdge();
    const float h = float(RulerBarMoverView::kHalfWidth);
    const Size size{RulerBarMoverView::kWidth, t / 2};
    float firstX, leftX, rightX;
    // The first-line offset counts from the left margin, not from the edge. With the left edge at
    // 50, a margin of 20 and an offset of 10, the marker centres are at 70 and 80. Right-to-left
    // with the right edge at 500 they are at 480 and 470, and the right margin is measured from
    // the left edge. Subtracting h turns a centre into a frame origin.
    if (m_bRightToLeft) {
        firstX = er - f - ml - h;
        leftX = er - ml - h;
        rightX = el + mr - h;
    } else {
        firstX = el + ml + f - h;
        leftX = el + ml - h;
        rightX = er - mr - h;
    }
    // Typing asks again at every key: a marker that stays where it was is not drawn again (its
    // damage reached the page's shadow below the ruler, and the whole page was drawn for it).
    const std::pair<RulerBarMoverView*, Point> places[] = {{m_firstLineLeftIndent.get(), {firstX, 0}},
                                                           {m_leftIndent.get(), {leftX, t / 2}},
                                                           {m_rightIndent.get(), {rightX, t / 2}}};
    for (const auto& [marker, origin] : places) {
        const Rect frame{origin, size};
        if (marker->frame() == frame) continue;
        marker->setFrame(frame);
        marker->setNeedsDisplay();
    }
}

// Matches markers to the style's visible stops by object: markers without a stop go, markers with
// one are kept and renumbered, and stops without a marker get a new one. Keeping the views lets a
// marker survive a layout in the middle of its own drag.
void DocumentRuler::SetupTabStops() {
    TabInfo* info = m_pParagraphStyle ? m_pParagraphStyle->GetTabInfo() : nullptr;
    const uint32_t count = info ? info->GetTabStopCount() : 0;
    std::vector<TabStop1*> stops;
    for (uint32_t i = 0; i < count; ++i) stops.push_back(info->GetTabStop(i));
    for (auto it = m_tabs.begin(); it != m_tabs.end();) {
        if (std::find(stops.begin(), stops.end(), (*it)->tabStop()) == stops.end()) {
            (*it)->setDelegate(nullptr);
            (*it)->removeFromSuperview();
            it = m_tabs.erase(it);
        } else {
            ++it;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        TabStop1* stop = stops[i];
        auto standsFor = [stop](const Ref<TabStopMoverView>& tab) { return tab->tabStop() == stop; };
        // A kept marker takes on the new index but not the stop's type or position, so a change of
        // type needs a fresh marker; see tabStopTypeChanged.
        if (auto it = std::find_if(m_tabs.begin(), m_tabs.end(), standsFor); it != m_tabs.end()) {
            (*it)->setTabIndex(i);
            continue;
        }
        auto tab = make<TabStopMoverView>(Rect{});
        tab->SetType(stop->GetType());
        // Stored in logical units and turned into pixels at each layout, so zooming does not
        // accumulate rounding in it.
        tab->SetX(float(stop->GetPosition()));
        tab->setTabStop(stop);
        tab->setDelegate(this);
        tab->setTabIndex(i);
        m_tabs.push_back(tab);
        addSubview(tab);
    }
}

void DocumentRuler::SetupAndPositionTabStops() {
    SetupTabStops();
    const float el = leftEdge(), er = rightEdge();
    const double t = frame().size.height;
    for (const Ref<TabStopMoverView>& tab : m_tabs) {
        const float at = logicalUnitsToPixels(tab->GetX());
        // The frame starts exactly at the stop, with no half-width shift as for the indent
        // markers. tabPositionOfMarker reads the origin back on the same terms.
        tab->setFrame({{m_bRightToLeft ? er - at : el + at, 0}, {TabStopMoverView::kWidth, t}});
        tab->setNeedsDisplay();
    }
}

float DocumentRuler::boundedLogical(float value) const {
    // Must come before the clamp, which would let NaN through. With a page width of 600, 700
    // becomes 600 and -700 becomes -600; a width of zero or less means no limit.
    if (!std::isfinite(value)) return 0;
    if (m_pageWidth > 0) return std::clamp(value, -m_pageWidth, m_pageWidth);
    return value;
}

void DocumentRuler::positionWillChange() {
    if (m_delegate) m_delegate->rulerBarWillChange();
}

void DocumentRuler::positionDidChange() {
    if (m_delegate) m_delegate->rulerBarDidChange();
}

void DocumentRuler::positionChanged(RulerBarMoverView* marker) {
    ParagraphStyle1* style = m_pParagraphStyle.get();
    if (!style || !marker) return;
    // The centre of the marker, undoing the half-width shift made in PositionMoverViews.
    const float p = float(marker->frame().origin.x + RulerBarMoverView::kHalfWidth);
    const float ox = float(GetViewOffset().x);
    const float el = leftEdge(), er = rightEdge();
    const float rx = float(m_rightIndent->frame().origin.x), lx = float(m_leftIndent->frame().origin.x);
    const float w = float(RulerBarMoverView::kWidth);
    if (marker == m_leftIndent.get()) {
        // The marker cannot go left of the view offset, which allows a negative indent out to
        // there. In left-to-right text it also stops one marker width short of the right marker;
        // the mirrored case has no such stop.
        const float d = m_bRightToLeft ? er - std::max(p, ox) : std::min(std::max(p, ox) - el, rx - el - w);
        ownMarginInfoOfRulerStyle(style)->SetLeftMargin_(boundedLogical(snappedToZero(pixelsToLogicalUnits(d))));
        // Laid out again before the delegate hears of it, so the marker shows the snapped and
        // limited value, and the first-line marker follows a changed left margin.
        PositionMoverViews();
        if (m_delegate) m_delegate->paragraphLeftIndentStyleChangedByRuler(this);
    } else if (marker == m_rightIndent.get()) {
        // Inside the paragraph d is negative in both directions, hence the minus sign when it is
        // stored: with the right edge at 500 and the marker at 460, d is -40 and the margin
        // becomes 40 pixels' worth of logical units.
        const float d = m_bRightToLeft ? el - p : std::max(p - er, lx - er + w);
        ownMarginInfoOfRulerStyle(style)->SetRightMargin_(boundedLogical(-snappedToZero(pixelsToLogicalUnits(d))));
        PositionMoverViews();
        if (m_delegate) m_delegate->paragraphRightIndentStyleChangedByRuler(this);
    } else if (marker == m_firstLineLeftIndent.get()) {
        const float d = m_bRightToLeft ? er - p : std::min(p - el, rx - el - w);
        MarginInfo* margins = style->GetMarginInfo();
        const float left = margins ? float(margins->GetLeftMargin()) : 0.0f;
        // The style stores the distance from the left margin. At one pixel per unit, a marker 60
        // from the edge with a margin of 40 gives 20, and one at 20 gives -20, a hanging first
        // line.
        style->SetFirstLineOffset_(boundedLogical(snappedToZero(pixelsToLogicalUnits(d) - left)));
        PositionMoverViews();
        if (m_delegate) m_delegate->paragraphFirstLineIndentStyleChangedByRuler(this);
    }
}

float DocumentRuler::tabPositionOfMarker(const TabStopMoverView* marker) const {
    const float x = float(marker->frame().origin.x);
    return pixelsToLogicalUnits(m_bRightToLeft ? rightEdge() - x : x - leftEdge());
}

// Call after each edit of the tab list. With null, as after a removal, only the indices are
// refreshed.
void DocumentRuler::renumberTabMarkers(TabStopMoverView* moved) {
    TabInfo* info = m_pParagraphStyle ? m_pParagraphStyle->GetTabInfo() : nullptr;
    if (!info) return;
    const uint32_t count = info->GetTabStopCount();
    std::vector<TabStop1*> stops;
    for (uint32_t i = 0; i < count; ++i) stops.push_back(info->GetTabStop(i));
    // The moved marker's stop was replaced by a new object: the stop in the list that no other
    // marker stands for is the new one.
    if (moved) {
        for (uint32_t i = 0; i < count; ++i) {
            auto other = [&](const Ref<TabStopMoverView>& tab) {
                return tab.get() != moved && tab->tabStop() == stops[i];
            };
            if (std::none_of(m_tabs.begin(), m_tabs.end(), other)) {
                // Done before the loop below, which matches by stop object. A marker left on its
                // replaced stop would keep a stale index and be dropped by the next SetupTabStops.
                moved->setTabStop(stops[i]);
                moved->SetX(float(stops[i]->GetPosition()));
                break;
            }
        }
    }
    for (const Ref<TabStopMoverView>& tab : m_tabs)
        for (uint32_t i = 0; i < count; ++i)
            if (tab->tabStop() == stops[i]) tab->setTabIndex(i);
}

void DocumentRuler::tabStopPositionChanged(TabStopMoverView* marker) {
    ParagraphStyle1* style = m_pParagraphStyle.get();
    if (!style || !marker) return;
    const float position = tabPositionOfMarker(marker);
    // Past the page's far edge (or at no finite place) the stop goes, as one dragged off below.
    const float pageLeft = float(m_paragraphRect.origin.x) / kTextUnitsPerLogicalUnit;
    // The position counts from the paragraph's edge but the limit is the page's, so the
    // paragraph's own offset is added. With the paragraph 72 units in on a page 612 wide, 540 is
    // still accepted and 541 is past the edge.
    const bool pastPage =
        !std::isfinite(position) || position < 0 ||
        (m_pageWidth > 0 &&
         (m_bRightToLeft
              ? float(m_paragraphRect.origin.x + m_paragraphRect.size.width) / kTextUnitsPerLogicalUnit - position < 0
              : pageLeft + position > m_pageWidth));
    if (pastPage) {
        // Only marks the marker; the stop stays in the style until tabStopRemoved is called.
        marker->setWillDelete(true);
        marker->setNeedsDisplay();
        return;
    }
    if (marker->willDelete()) return;
    // Taken before the search, since the index has to refer to the list that will be edited.
    TabInfo* info = ownTabInfoOfRulerStyle(style);
    const uint32_t index = wholeListIndexOfTabStop(info, marker->tabStop());
    if (index == TabInfo::kNoTabStop) return;
    modifyRulerTabStop(info, index, position, marker->GetType());
    // Gives the marker the new stop object, which is then the one handed to the delegate.
    renumberTabMarkers(marker);
    if (m_delegate) m_delegate->paragraphTabStyleChangedByRuler(this, marker->tabStop());
}

void DocumentRuler::tabStopTypeChanged(TabStopMoverView* marker) {
    ParagraphStyle1* style = m_pParagraphStyle.get();
    if (!style || !marker) return;
    const int32_t type = marker->GetType();
    // Cycles 0, 1, 2 and back to 0; any other type also goes to 0.
    const int32_t next = type == 0 ? 1 : type == 1 ? 2 : 0;
    TabInfo* info = ownTabInfoOfRulerStyle(style);
    const uint32_t index = wholeListIndexOfTabStop(info, marker->tabStop());
    if (index == TabInfo::kNoTabStop) return;
    // Read now, because the edit replaces the stop that the marker points to.
    const double position = marker->tabStop()->GetPosition();
    modifyRulerTabStop(info, index, position, next);
    renumberTabMarkers(marker);
    // The delegate may cause a layout, and removeTabMarker gives up the list's reference, so this
    // one keeps the marker alive until the method ends.
    Ref<TabStopMoverView> keep(marker);
    if (m_delegate) m_delegate->paragraphTabStyleChangedByRuler(this, marker->tabStop());
    // The marker of the old stop object goes; a new one of the new type stands in its place.
    removeTabMarker(marker);
    SetupAndPositionTabStops();
}

void DocumentRuler::removeTabMarker(TabStopMoverView* marker) {
    auto it = std::find_if(m_tabs.begin(), m_tabs.end(),
                           [marker](const Ref<TabStopMoverView>& tab) { return tab.get() == marker; });
    // The delegate's work may already have dropped the marker, in which case nothing is left to
    // do.
    if (it == m_tabs.end()) return;
    (*it)->setDelegate(nullptr);
    (*it)->removeFromSuperview();
    m_tabs.erase(it);
}

void DocumentRuler::tabStopRemoved(TabStopMoverView* marker) {
    ParagraphStyle1* style = m_pParagraphStyle.get();
    if (!style || !marker) return;
    Ref<TabStopMoverView> keep(marker);
    TabInfo* info = ownTabInfoOfRulerStyle(style);
    // Keeps the stop alive after it leaves the list, because the delegate still receives it.
    Ref<TabStop1> stop(marker->tabStop());
    const uint32_t index = wholeListIndexOfTabStop(info, stop.get());
    // If the stop is no longer in the list, nothing is deleted, but the marker still goes and the
    // delegate is still told.
    if (index != TabInfo::kNoTabStop) deleteRulerTabStop(info, index);
    auto it = std::find_if(m_tabs.begin(), m_tabs.end(),
                           [marker](const Ref<TabStopMoverView>& tab) { return tab.get() == marker; });
    if (it != m_tabs.end()) m_tabs.erase(it);
    renumberTabMarkers(nullptr);
    if (m_delegate) m_delegate->paragraphTabStyleChangedByRuler(this, stop.get());
}

void DocumentRuler::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    RulerBase::touchesEnded(touches, event);
    // Only a double tap adds a stop; the base class has handled the touch by then either way.
    if (touches.empty() || touches.front()->tapCount() != 2) return;
    const float x = float(touches.front()->locationInView(superview()).x);
    const float position = pixelsToLogicalUnits(m_bRightToLeft ? rightEdge() - x : x - leftEdge());
    // A tap before the paragraph's starting edge, the right one in right-to-left text, is ignored.
    if (!std::isfinite(position) || position < 0) return;
    // The ruler does not insert the stop itself: the delegate changes the style, and the layout
    // that follows creates a marker for whatever stop it finds there.
    if (m_delegate) m_delegate->tabStopInsertedAt(position);
    SetupAndPositionTabStops();
}

}  // namespace tsr
