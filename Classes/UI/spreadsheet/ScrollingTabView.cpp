#include "Classes/UI/spreadsheet/ScrollingTabView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITextField.h"

namespace tsr {

const char16_t* const kScrollingTabViewTabSelectionChanged = u"scrollingTabView_tabSelectionChanged";
const char16_t* const kScrollingTabViewNewTab = u"scrollingTabView_newTab";
const char16_t* const kScrollingTabViewTabsOrderChanged = u"kScrollingTabView_tabsOrderChanged";
const char16_t* const kScrollingTabViewTabRenamed = u"kScrollingTabViewTabRenamed";
const char16_t* const kScrollingTabViewTabDeleted = u"kScrollingTabViewTabDeleted";
const char16_t* const kScrollingTabViewBarKey = u"scrollingTabView";

Ref<String> SheetTabText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

Ref<UIAlertView> MakeSheetNameAlert(const char16_t* message, UIAlertViewDelegate* delegate, Ref<String> text,
                                    int32_t tag) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(SheetTabText(u"Sheet Name"));
    alert->setMessage(SheetTabText(message));
    alert->setDelegate(delegate);
    alert->setCancelButtonIndex(alert->addButtonWithTitle(SheetTabText(u"Cancel")));
    alert->addButtonWithTitle(SheetTabText(u"OK"));
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    UITextField* field = alert->textFieldAtIndex(0);
    field->setTextAlignment(UILabel::TextAlignment::Left);
    field->setPlaceholder(SheetTabText(u"<Enter sheet name>"));
    if (text) field->setText(std::move(text));
    alert->setTag(tag);
    return alert;
}

void ShowSheetNameAlert(UIAlertView* alert) {
    alert->show();
    if (UITextField* field = alert->textFieldAtIndex(0)) field->becomeFirstResponder();
}

namespace {


Ref<String> copyTitle(const String* title) { return String::create(title ? title->view() : std::u16string_view()); }

void showTabBarRefusal(const char16_t* title, const char16_t* message) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(SheetTabText(title));
    alert->setMessage(SheetTabText(message));
    alert->setCancelButtonIndex(alert->addButtonWithTitle(SheetTabText(u"OK")));
    alert->show();
}

}  // namespace

ScrollingTabView::ScrollingTabView(const Rect& frame) : UIScrollView(frame) {
    setDecelerationRate(kDecelerationRateFast);
    m_legacyTintColor = UIColor::colorWithWhite(0.5, 1);
    m_font = UISystemFont(14);
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setClipsToBounds(false);
}

ScrollingTabView::~ScrollingTabView() {
    stopLongPressTimer();
    stopAnimationTimer();
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    setDelegate(nullptr);
}

void ScrollingTabView::post(const char16_t* name) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(Ref<Object>(this), String::literal(kScrollingTabViewBarKey));
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), info.get());
}

// --- titles -----------------------------------------------------------------------------------------

void ScrollingTabView::addTab(const String* title) {
    m_tabs.push_back(copyTitle(title));
    updateContentSize();
}

int32_t ScrollingTabView::indexOfTabNamed(const String* name) const {
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (name && m_tabs[i]->view() == name->view()) return int32_t(i);
    return -1;
}

void ScrollingTabView::setSelectedTabTitle(const String* title) {
    if (m_selectedTabIndex < 0 || size_t(m_selectedTabIndex) >= m_tabs.size()) return;
    m_tabs[size_t(m_selectedTabIndex)] = copyTitle(title);
}

// --- geometry ---------------------------------------------------------------------------------------

int32_t ScrollingTabView::titleWidth(const String* title) const {
    return int32_t(text::SizeWithFont(title ? title->view() : std::u16string_view(), m_font.get()).width);
}

int32_t ScrollingTabView::widthOfTab(int32_t index) const {
    if (index < 0 || size_t(index) >= m_tabs.size()) return 0;
    return titleWidth(m_tabs[size_t(index)].get()) + 2 * diagonalOffset + 20;
}

int32_t ScrollingTabView::XFromTabIndex(int32_t index) const {
    int32_t x = 0;
    for (int32_t i = 0; i < index && size_t(i) < m_tabs.size(); ++i) x += widthOfTab(i);
    return x;
}

int32_t ScrollingTabView::totalTabsWidth() const {
    int32_t total = XFromTabIndex(int32_t(m_tabs.size()));
    if (showAddTab) total += titleWidth(String::literal(u"+").get()) + 2 * diagonalOffset + 20;
    return total;
}

int32_t ScrollingTabView::tabIndexFromPoint(Point point) const {
    if (point.x < 0) return 0;
    double end = 0;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        // An empty title still has a tab to press: it is measured as the drawing measures it.
        const String* title = m_tabs[i]->length() ? m_tabs[i].get() : nullptr;
        end += (title ? titleWidth(title) : titleWidth(String::literal(u"x").get())) + 2 * diagonalOffset + 20;
        if (end > point.x) return int32_t(i);
    }
    return int32_t(m_tabs.size());
}

void ScrollingTabView::updateContentSize() { setContentSize({double(totalTabsWidth()) + 50, frame().size.height}); }

void ScrollingTabView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    updateContentSize();
}

// --- drawing ----------------------------------------------------------------------------------------

void ScrollingTabView::createPathForTab(graphics::Context* context, double x, double y, double w, double h) const {
    // Tangent arcs at the two bottom corners, as the platform's arc-to-point draws them: the
    // slanted sides meet the bottom edge in rounded corners of radius 10.
    const double d = diagonalOffset, r = 10;
    context->beginPath();
    context->moveToPoint(x, y);
    auto arcTo = [context, r](Point from, Point corner, Point to) {
        const double ax = from.x - corner.x, ay = from.y - corner.y, bx = to.x - corner.x, by = to.y - corner.y;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la <= 0 || lb <= 0) {
            context->addLineToPoint(corner.x, corner.y);
            return;
        }
        const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
        const double cosTheta = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
        const double theta = std::acos(cosTheta);
        const double t = r / std::tan(theta / 2);
        const Point p1{corner.x + ux * t, corner.y + uy * t}, p2{corner.x + vx * t, corner.y + vy * t};
        // The circle's centre lies on the bisector, r / sin(theta / 2) from the corner.
        const double bxs = ux + vx, bys = uy + vy, bl = std::hypot(bxs, bys);
        const double dist = r / std::sin(theta / 2);
        const Point c{corner.x + bxs / bl * dist, corner.y + bys / bl * dist};
        const double a1 = std::atan2(p1.y - c.y, p1.x - c.x), a2 = std::atan2(p2.y - c.y, p2.x - c.x);
        // The short way round between the tangent points: the other way is a near-full loop.
        const bool clockwise = std::remainder(a2 - a1, 2 * M_PI) < 0;
        context->addLineToPoint(p1.x, p1.y);
        context->addArc(c.x, c.y, r, a1, a2, clockwise);
    };
    arcTo({x, y}, {x + d, y + h}, {x + w, y + h});
    arcTo({x + d, y + h}, {x + w, y + h}, {x + w + d, y});
    context->addLineToPoint(x + w + d, y);
    context->closePath();
}

int32_t ScrollingTabView::drawTab(graphics::Context* context, const String* title, double x, double y, double height,
                                  TabStyle style) const {
    context->saveGState();
    const bool hasTitle = title && title->length() > 0;
    const int32_t tw = hasTitle ? titleWidth(title) : 0;
    const int32_t w = (hasTitle ? tw : titleWidth(String::literal(u"x").get())) + 60;
    const double h = std::trunc(height - 3);
    context->setLineWidth(2);
    graphics::Color titleColor = graphics::Color::grey(0);
    switch (style) {
        case TabStyle::Moving:
            createPathForTab(context, x, y, w, h);
            context->setStrokeColor(graphics::Color::grey(0));
            context->strokePath();
            createPathForTab(context, x, y, w, h);
            context->setFillColor(graphics::Color::rgb(0.9, 0.9, 0.9, 0.8));
            context->fillPath();
            titleColor = graphics::Color::rgb(0.3, 0.3, 0.3, 1);
            break;
        case TabStyle::Selected:
            createPathForTab(context, x, y, w, h);
            context->setStrokeColor(graphics::Color::grey(0));
            context->strokePath();
            createPathForTab(context, x, y, w, h);
            context->setFillColor(graphics::Color::grey(1));
            context->fillPath();
            break;
        case TabStyle::Unselected: {
            createPathForTab(context, x, y, w, h);
            context->setStrokeColor(graphics::Color::grey(0));
            context->strokePath();
            createPathForTab(context, x, y, w, h);
            context->clip();
            const float top[4] = {0.9f, 0.9f, 0.93f, 1}, bottom[4] = {0.6f, 0.6f, 0.63f, 1};
            const double mid = x + double(w / 2);
            graphics::Gradient gradient;
            gradient.stops = {{0, graphics::Color::rgb(top[0], top[1], top[2], top[3])},
                              {1, graphics::Color::rgb(bottom[0], bottom[1], bottom[2], bottom[3])}};
            context->drawLinearGradient(gradient, {mid, y}, {mid, y + height}, true, false);
            titleColor = m_legacyTintColor ? m_legacyTintColor->color() : graphics::Color::grey(0.5);
            break;
        }
    }
    if (hasTitle) {
        const double th = text::SizeWithFont(title->view(), m_font.get()).height;
        context->setFillColor(titleColor);
        // Centred under the tab's top edge, which runs diagonalOffset points past the slot.
        const double left = x + diagonalOffset / 2 + std::max(0, (w - tw) / 2);
        text::DrawStringAtPoint(context, title->view(), m_font.get(), {left, y + (height - th) / 2});
    }
    context->restoreGState();
    return w;
}

void ScrollingTabView::drawTabs(graphics::Context* context, const Rect& rect) {
    const double y = rect.origin.y, h = rect.size.height;
    const int32_t count = int32_t(m_tabs.size());
    if (showAddTab) drawTab(context, String::literal(u"+").get(), XFromTabIndex(count), y, h, TabStyle::Unselected);
    for (int32_t i = count - 1; i >= 0; --i) {
        if (i == iTabBeingMoved) continue;
        double x = XFromTabIndex(i);
        if (i == iTabBeingMovedOutOfTheWay) x += iOffsetOfTabBeingMovedOutOfTheWay;
        drawTab(context, m_tabs[size_t(i)].get(), x, y, h,
                i == m_selectedTabIndex ? TabStyle::Selected : TabStyle::Unselected);
    }
    drawSelectedTab(context, rect);
}

void ScrollingTabView::drawSelectedTab(graphics::Context* context, const Rect& rect) {
    if (m_selectedTabIndex < 0 || m_selectedTabIndex >= int32_t(m_tabs.size())) return;
    if (m_selectedTabIndex == iTabBeingMovedOutOfTheWay) return;
    const bool moving = m_selectedTabIndex == iTabBeingMoved;
    double x = XFromTabIndex(m_selectedTabIndex);
    if (moving) x += iOffsetOfTabBeingMoved;
    drawTab(context, m_tabs[size_t(m_selectedTabIndex)].get(), x, rect.origin.y, rect.size.height,
            moving ? TabStyle::Moving : TabStyle::Selected);
}

void ScrollingTabView::drawRect(const Rect& rect, graphics::Context* context) {
    const Rect visible = bounds();
    // A light strip the tabs hang from, parted from the grid by a hairline. The tint colours the
    // unselected tabs' titles; as the strip's colour too (black in the editor) it showed as a dark
    // band, and through the cut-away corners of every tab as dark blobs.
    context->setFillColor(graphics::Color::grey(0.82));
    context->fillRect(visible);
    context->setFillColor(graphics::Color::grey(0.55));
    context->fillRect(RectMake(visible.origin.x, visible.origin.y, visible.size.width, 1));
    if (!m_tabs.empty()) drawTabs(context, visible);
    (void)rect;
}

// --- touches ----------------------------------------------------------------------------------------

void ScrollingTabView::startLongPressTimer() {
    stopLongPressTimer();
    WeakRef<ScrollingTabView> weak(this);
    m_longPressTimer = RunLoop::mainRunLoop().scheduleTimer(kLongPressSeconds, false, [weak] {
        if (Ref<ScrollingTabView> bar = weak.lock()) bar->longPressTimerFired();
    });
}

void ScrollingTabView::stopLongPressTimer() {
    if (m_longPressTimer) RunLoop::mainRunLoop().invalidateTimer(m_longPressTimer);
    m_longPressTimer = 0;
}

void ScrollingTabView::longPressTimerFired() {
    // The one-shot timer has fired; it is dropped when the touch ends.
    const int32_t index = tabIndexFromPoint(lastPoint);
    iTabBeingMoved = index < int32_t(m_tabs.size()) ? index : -1;
    iDiffBetweenLastPointAndLeftOfTab = int32_t(lastPoint.x - XFromTabIndex(iTabBeingMoved));
    if (iTabBeingMoved >= 0 && iTabBeingMoved != m_selectedTabIndex) {
        m_selectedTabIndex = iTabBeingMoved;
        selectionChanged = true;
    }
    setScrollEnabled(false);
    setNeedsDisplay();
}

void ScrollingTabView::stopAnimationTimer() {
    if (m_animationTimer) RunLoop::mainRunLoop().invalidateTimer(m_animationTimer);
    m_animationTimer = 0;
}

void ScrollingTabView::startTabAnimation(int32_t index, bool direction) {
    const int32_t neighbour = direction ? index + 1 : index - 1;
    if (neighbour >= 0 && neighbour < int32_t(m_tabs.size())) {
        iTabBeingMovedOutOfTheWay = neighbour;
        stopAnimationTimer();
        WeakRef<ScrollingTabView> weak(this);
        m_animationTimer = RunLoop::mainRunLoop().scheduleTimer(kSlideTickSeconds, true, [weak] {
            if (Ref<ScrollingTabView> bar = weak.lock()) bar->progressAnimation();
        });
        animationDirection = direction;
    } else {
        iTabBeingMovedOutOfTheWay = -1;
    }
    iTabBeingMoved = index;
}

void ScrollingTabView::progressAnimation() {
    if (iTabBeingMovedOutOfTheWay < 0) {
        setNeedsDisplay();
        return;
    }
    bool swap = false;
    if (animationDirection) {
        iOffsetOfTabBeingMovedOutOfTheWay -= kSlideStep;
        swap = iOffsetOfTabBeingMovedOutOfTheWay < -widthOfTab(iTabBeingMovedOutOfTheWay - 1);
    } else {
        iOffsetOfTabBeingMovedOutOfTheWay += kSlideStep;
        swap = iOffsetOfTabBeingMovedOutOfTheWay > widthOfTab(iTabBeingMovedOutOfTheWay);
    }
    if (!swap) {
        setNeedsDisplay();
        return;
    }
    stopAnimationTimer();
    iOffsetOfTabBeingMovedOutOfTheWay = 0;
    const int32_t to = iTabBeingMovedOutOfTheWay;
    if (iTabBeingMoved >= 0 && iTabBeingMoved < int32_t(m_tabs.size())) {
        Ref<String> moved = m_tabs[size_t(iTabBeingMoved)];
        m_tabs.erase(m_tabs.begin() + iTabBeingMoved);
        m_tabs.insert(m_tabs.begin() + to, moved);
    }
    iTabBeingMoved = to;
    m_selectedTabIndex = to;
    iTabBeingMovedOutOfTheWay = -1;
    lastPoint.x = float(XFromTabIndex(to) + iDiffBetweenLastPointAndLeftOfTab);
    iOffsetOfTabBeingMoved = int32_t(lastPointMoved.x - lastPoint.x);
    tabsOrderChanged = true;
    setNeedsDisplay();
}

void ScrollingTabView::doSelectionChanged() { post(kScrollingTabViewTabSelectionChanged); }

void ScrollingTabView::scrollViewDidScroll(UIScrollView*) {
    stopLongPressTimer();
    setNeedsDisplay();
}

void ScrollingTabView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (!touches.empty()) lastPoint = touches.front()->locationInView(this);
    startLongPressTimer();
    UIScrollView::touchesBegan(touches, event);
}

void ScrollingTabView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (iTabBeingMoved >= 0 && !touches.empty()) {
        lastPointMoved = touches.front()->locationInView(this);
        iOffsetOfTabBeingMoved = int32_t(lastPointMoved.x - lastPoint.x);
        const int32_t half = widthOfTab(iTabBeingMoved) / 2;
        if (iOffsetOfTabBeingMoved > half) startTabAnimation(iTabBeingMoved, true);
        else if (iOffsetOfTabBeingMoved < -half) startTabAnimation(iTabBeingMoved, false);
        setNeedsDisplay();
    }
    UIScrollView::touchesMoved(touches, event);
}

void ScrollingTabView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    stopLongPressTimer();
    if (iTabBeingMoved >= 0 && tabsOrderChanged) post(kScrollingTabViewTabsOrderChanged);
    iTabBeingMoved = -1;
    iTabBeingMovedOutOfTheWay = -1;
    iOffsetOfTabBeingMoved = 0;
    iOffsetOfTabBeingMovedOutOfTheWay = 0;
    tabsOrderChanged = false;
    stopAnimationTimer();
    setScrollEnabled(true);
    if (!touches.empty()) {
        UITouch* touch = touches.front().get();
        const Point p = touch->locationInView(this);
        if (touch->tapCount() == 2) {
            if (p.x < totalTabsWidth()) {
                WeakRef<ScrollingTabView> weak(this);
                const int32_t index = tabIndexFromPoint(p);
                RunLoop::mainRunLoop().performBlockAfterDelay(
                    kDeleteOrRenameDelay,
                    [weak, index] {
                        if (Ref<ScrollingTabView> bar = weak.lock()) bar->deleteOrRenameTabAtIndex(index);
                    },
                    this);
            }
        } else if (touch->tapCount() == 1) {
            const int32_t i = tabIndexFromPoint(p);
            if (i == int32_t(m_tabs.size())) {
                if (p.x < totalTabsWidth()) post(kScrollingTabViewNewTab);
            } else if (i != m_selectedTabIndex) {
                m_selectedTabIndex = i;
                selectionChanged = true;
            }
            setNeedsDisplay();
        }
    }
    if (selectionChanged) {
        WeakRef<ScrollingTabView> weak(this);
        RunLoop::mainRunLoop().performBlockAfterDelay(
            kSelectionNoticeDelay,
            [weak] {
                if (Ref<ScrollingTabView> bar = weak.lock()) bar->doSelectionChanged();
            },
            this);
        selectionChanged = false;
    }
    setNeedsDisplay();
    UIScrollView::touchesEnded(touches, event);
}

void ScrollingTabView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    stopLongPressTimer();
    UIScrollView::touchesCancelled(touches, event);
    setNeedsDisplay();
}

// --- delete and rename ------------------------------------------------------------------------------

void ScrollingTabView::deleteOrRenameTabAtIndex(int32_t) {
    Ref<MutableArray> others = make<MutableArray>();
    if (showRenameOption) others->addObject(SheetTabText(u"Rename"));
    Ref<UIActionSheet> sheet = make<UIActionSheet>(SheetTabText(u"DELETE_OR_RENAME_TAB"), this, SheetTabText(u"Cancel"),
                                                   SheetTabText(u"Delete"), others.get());
    sheet->setTag(kDeleteOrRenameSheetTag);
    sheet->showInView(this);
}

void ScrollingTabView::actionSheetDidDismissWithButtonIndex(UIActionSheet* sheet, int32_t buttonIndex) {
    if (!sheet || sheet->tag() != kDeleteOrRenameSheetTag) return;
    if (buttonIndex == 0) deleteTabAtIndex(m_selectedTabIndex);
    else if (buttonIndex > 0 && buttonIndex < sheet->cancelButtonIndex()) renameTabAtIndex(m_selectedTabIndex);
}

void ScrollingTabView::deleteTabAtIndex(int32_t index) {
    if (m_tabs.size() < 2) {
        showTabBarRefusal(u"Delete Failed", u"FAILED_TO_DELETE_TAB");
        return;
    }
    if (index < 0 || size_t(index) >= m_tabs.size()) return;
    m_tabs.erase(m_tabs.begin() + index);
    m_deletedTabIndex = index;
    if (index < m_selectedTabIndex) --m_selectedTabIndex;
    updateContentSize();
    post(kScrollingTabViewTabDeleted);
    setNeedsDisplay();
}

void ScrollingTabView::renameTabAtIndex(int32_t index) {
    const bool known = index >= 0 && size_t(index) < m_tabs.size();
    Ref<UIAlertView> alert =
        MakeSheetNameAlert(u"Enter a new name for the sheet", this,
                           known ? copyTitle(m_tabs[size_t(index)].get()) : nullptr, kRenameAlertTag);
    ShowSheetNameAlert(alert.get());
}

void ScrollingTabView::alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert || alert->tag() != kRenameAlertTag || buttonIndex != 1) return;
    UITextField* field = alert->textFieldAtIndex(0);
    Ref<String> name = copyTitle(field ? field->text() : nullptr);
    // An empty name is ignored, as a new sheet's is.
    if (name->length() == 0) return;
    const int32_t j = indexOfTabNamed(name.get());
    if (j == m_selectedTabIndex) return;
    // The workbook finds sheets by name without regard to case, and the reorder rebuilds the
    // sheet list by name: a title equal to another tab's in any case would make one sheet stand
    // for two. Another tab's title in any case is refused; the tab's own in another case is not.
    bool taken = j >= 0;
    for (size_t i = 0; i < m_tabs.size() && !taken; ++i)
        taken = int32_t(i) != m_selectedTabIndex && RirizoReruzu::MatchStringNoCase(m_tabs[i].get(), name.get());
    if (taken) {
        showTabBarRefusal(u"Rename Failed", u"WORKSHEET_ALREADY_EXISTS");
        return;
    }
    // A name the workbook files cannot hold would make the next save write what other readers
    // reject.
    if (!Worksheet::IsValidSheetName(name.get())) {
        showTabBarRefusal(u"Rename Failed", u"INVALID_WORKSHEET_NAME");
        return;
    }
    setSelectedTabTitle(name.get());
    updateContentSize();
    post(kScrollingTabViewTabRenamed);
    setNeedsDisplay();
}

}  // namespace tsr
