#include "app/wordprocessor/view/CoreTextScrollView.h"

#include <cmath>

#include "Classes/UI/foundation/TextLoupe.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/UIContentView.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionHandleView.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIColor.h"

namespace tsr {

namespace {

// The conversions from pixels divide by these: zero, negative, not finite or absurdly large
// values would make every page geometry meaningless.
bool usableScale(float value) { return std::isfinite(value) && value > 0 && value <= CoreTextScrollView::kMostScale; }

}  // namespace

CoreTextScrollView::CoreTextScrollView(const Rect& frame) : CoreTextScrollView(frame, true) {}

CoreTextScrollView::CoreTextScrollView(const Rect& frame, bool contentWrapper)
    : UIScrollView(frame), m_bUsesContentWrapper(contentWrapper) {
    if (m_bUsesContentWrapper) SetupContentWrapper();
    reset();
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

CoreTextScrollView::~CoreTextScrollView() {
    StopGestureTimers();
    // The delayed menus it asked for go with it.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    if (m_pContentView) m_pContentView->removeFromSuperview();
    m_pDocumentInfo = nullptr;
    m_pSelectedInlineImage = nullptr;
    m_pSelectionRangeController = nullptr;
}

void CoreTextScrollView::SetupContentWrapper() {
    m_pContentView = make<UIContentView>(Rect{});
    m_pContentView->setBackgroundColor(UIColor::clearColor());
    addSubview(m_pContentView);
    m_pContentView->setScaleFactor(m_fScaleFactor);
}

UIView* CoreTextScrollView::GetContentWrapperView() const { return m_pContentView.get(); }

UIView* CoreTextScrollView::contentView() const { return GetContentWrapperView(); }

void CoreTextScrollView::SetDocument(Document1* document) {
    // No gesture of the old document may fire into the new one, and no page view may go on
    // showing a page of the layout about to be let go.
    StopGestureTimers();
    if (m_pDocumentInfo) removeAllPages();
    m_pDraggedSelectionStartOrEnd = nullptr;
    m_pDocumentInfo = nullptr;
    m_pDocumentInfo = DocumentLayoutHelper::documentInfoFromDocument(document, 72);
    if (m_pDocumentInfo) {
        m_pDocumentInfo->setXMarginWhenScreenWrapping(0.2f);
        m_pDocumentInfo->setYMarginWhenScreenWrapping(0.2f);
    }
    GetOrCreateCursorController()->setDocumentInfo(m_pDocumentInfo.get());
    makeSelectionRangeController()->setDocumentInfo(m_pDocumentInfo.get());
}

void CoreTextScrollView::setPixelsPerLogicalUnit(float pixels) {
    if (usableScale(pixels)) m_fPixelsPerLogicalUnit = pixels;
}

void CoreTextScrollView::SetScaleFactor(float scale) {
    if (!usableScale(scale)) return;
    m_fScaleFactor = scale;
    if (m_pContentView) m_pContentView->setScaleFactor(scale);
}

float CoreTextScrollView::GetScaleFactor() const {
    if (isZooming() || isZoomBouncing()) {
        const float live = float(double(m_fScaleFactor) * zoomScale());
        if (usableScale(live)) return live;
    }
    return m_fScaleFactor;
}

float CoreTextScrollView::naturalScaleFactorForPoint(float points) const { return LogicalUnitToUnit(points / 72.0f); }

float CoreTextScrollView::LogicalUnitToUnit(double value) const {
    return float(value * double(m_fPixelsPerLogicalUnit) * double(GetScaleFactor()));
}

double CoreTextScrollView::UnitToLogicalUnit(float value) const {
    return double(value / (m_fPixelsPerLogicalUnit * GetScaleFactor()));
}

float CoreTextScrollView::TextUnitsToPixels(float value) const { return LogicalUnitToUnit(double(value) / 72.0); }

float CoreTextScrollView::PixelsToTextUnits(float value) const { return float(UnitToLogicalUnit(value) * 72.0); }

Point CoreTextScrollView::TextPointToPixelPoint(Point point) const {
    return {TextUnitsToPixels(point.x), TextUnitsToPixels(point.y)};
}

Point CoreTextScrollView::PixelPointToTextPoint(Point point) const {
    return {PixelsToTextUnits(point.x), PixelsToTextUnits(point.y)};
}

Rect CoreTextScrollView::TextRectToPixelRect(const Rect& rect) const {
    return {TextPointToPixelPoint(rect.origin),
            {TextUnitsToPixels(rect.size.width), TextUnitsToPixels(rect.size.height)}};
}

Rect CoreTextScrollView::PixelRectToTextRect(const Rect& rect) const {
    return {PixelPointToTextPoint(rect.origin),
            {PixelsToTextUnits(rect.size.width), PixelsToTextUnits(rect.size.height)}};
}

Point CoreTextScrollView::LogicalPointToPoint(Point point) const {
    const float per = m_fPixelsPerLogicalUnit * GetScaleFactor();
    return {point.x * per, point.y * per};
}

Point CoreTextScrollView::PointToLogicalPoint(Point point) const {
    const float per = m_fPixelsPerLogicalUnit * GetScaleFactor();
    return {point.x / per, point.y / per};
}

Rect CoreTextScrollView::LogicalRectToRect(const Rect& rect) const {
    const Point size = LogicalPointToPoint({rect.size.width, rect.size.height});
    return {LogicalPointToPoint(rect.origin), {size.x, size.y}};
}

Rect CoreTextScrollView::RectToLogicalRect(const Rect& rect) const {
    const Point size = PointToLogicalPoint({rect.size.width, rect.size.height});
    return {PointToLogicalPoint(rect.origin), {size.x, size.y}};
}

CursorController* CoreTextScrollView::GetOrCreateCursorController() {
    if (!m_pCursorController) {
        m_pCursorController = CursorController::initWithParent(this);
        addSubview(Ref<UIView>(m_pCursorController->GetCursorView()));
    }
    return m_pCursorController.get();
}

SelectionRangeController* CoreTextScrollView::makeSelectionRangeController() {
    if (!m_pSelectionRangeController) {
        m_pSelectionRangeController = SelectionRangeController::initWithParent(this);
        SelectionRangeController* c = m_pSelectionRangeController.get();
        for (UIView* handle : {c->GetSelectionStartHandle(), c->GetSelectionEndHandle(),
                               c->GetParagraphSelectionStartHandle(), c->GetParagraphSelectionEndHandle()})
            addSubview(Ref<UIView>(handle));
    }
    return m_pSelectionRangeController.get();
}

void CoreTextScrollView::SetCaretVisible(bool visible) {
    if (m_pCursorController) m_pCursorController->SetVisible(visible);
}

void CoreTextScrollView::updateCursorPosition() {
    DocumentInfo* info = documentInfo();
    if (info && info->GetSelectionRange()) SetCursorPosition(info->GetSelectionRange(), true, true);
}

void CoreTextScrollView::setFrameAboveKeyboard(const Rect& frame) {
    Rect shortened = frame;
    shortened.size.height = std::max(0.0f, frame.size.height - m_fKeyboardHeight);
    UIScrollView::setFrame(shortened);
}

}  // namespace tsr
