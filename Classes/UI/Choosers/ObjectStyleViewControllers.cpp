#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"

#include <algorithm>

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/drawing/ChartFrameView.h"

namespace tsr {

using objectstyle::LocalizedText;

namespace {

constexpr UIViewAutoresizing kObjectStylePageResizing =
    UIViewAutoresizing(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

QuilletShapeStyleViewController::TextPanelFactory& objectStyleTextPanelFactory() {
    static QuilletShapeStyleViewController::TextPanelFactory factory;
    return factory;
}

}  // namespace

// --- relaying ---------------------------------------------------------------------------------

void ObjectStyleRelayController::SetZOrder(uint32_t zOrder) {
    if (m_viewDelegate) m_viewDelegate->SetZOrder(zOrder, m_pRelayFrameView);
}

bool ObjectStyleRelayController::IsFloating() {
    return m_viewDelegate && m_viewDelegate->IsFloating(m_pRelayFrameView);
}

void ObjectStyleRelayController::SetIsFloating(bool floating, int32_t wrapType) {
    if (m_viewDelegate) m_viewDelegate->SetIsFloating(floating, m_pRelayFrameView, wrapType);
}

int32_t ObjectStyleRelayController::GetWrapType() {
    return m_viewDelegate ? m_viewDelegate->GetWrapType(m_pRelayFrameView) : 0;
}

void ObjectStyleRelayController::SetWrapType(int32_t wrapType) {
    if (m_viewDelegate) m_viewDelegate->SetWrapType(wrapType, m_pRelayFrameView);
}

void ObjectStyleRelayController::TransparencyChanged(float value, EffectsChooserView*) {
    if (m_viewDelegate) m_viewDelegate->TransparencyChanged(value, m_pRelayFrameView);
}

void ObjectStyleRelayController::propertiesChangedInBorderChooserView(UIView*, uint32_t mask) {
    if (m_viewDelegate) m_viewDelegate->propertiesChangedInQuilletShapeStyleViewController(this, mask);
}

ArrangeObjectChooserView* ObjectStyleRelayController::arrangeView() const {
    return views().empty() ? nullptr : dynamic_cast<ArrangeObjectChooserView*>(views().back().get());
}

void ObjectStyleRelayController::appendStylePage(ShapeFrameView* frameView) {
    Ref<StyleChooserView> style = make<StyleChooserView>();
    style->setAutoresizesSubviews(true);
    style->setAutoresizingMask(kObjectStylePageResizing);
    style->setViewDelegate(this);
    style->setShapeFrameView(frameView);
    appendView(style);
}

void ObjectStyleRelayController::appendArrangePage(BaseOfficeDocumentFrameView* frameView) {
    Ref<ArrangeObjectChooserView> arrange = make<ArrangeObjectChooserView>();
    arrange->setAutoresizesSubviews(true);
    arrange->setAutoresizingMask(kObjectStylePageResizing);
    arrange->setViewDelegate(this);
    UIView* parent = frameView ? frameView->superview() : nullptr;
    if (parent) {
        const std::vector<Ref<UIView>>& children = parent->subviews();
        const auto at = std::find_if(children.begin(), children.end(),
                                     [&](const Ref<UIView>& child) { return child.get() == frameView; });
        arrange->SetNumberOfObjectsInZList(uint32_t(children.size()));
        arrange->SetCurrentZOrder(uint32_t(at - children.begin()));
    } else {
        // An object in no container is alone in its stacking order.
        arrange->SetNumberOfObjectsInZList(1);
        arrange->SetCurrentZOrder(0);
    }
    appendView(arrange);
}

// --- the shape --------------------------------------------------------------------------------

void QuilletShapeStyleViewController::SetTextPanelFactory(TextPanelFactory factory) {
    objectStyleTextPanelFactory() = std::move(factory);
}

QuilletShapeStyleViewController::QuilletShapeStyleViewController(ShapeFrameView* frameView, bool showTextTab)
    : m_pFrameView(frameView), m_bShowTextTab(showTextTab) {
    appendStylePage(frameView);
    if (m_bShowTextTab) {
        const TextPanelFactory& factory = objectStyleTextPanelFactory();
        Ref<UIView> text = factory ? factory(frameView) : nullptr;
        if (!text) text = make<UIView>(Rect{});
        text->setAutoresizesSubviews(true);
        text->setAutoresizingMask(kObjectStylePageResizing);
        appendView(text);
    }
    m_pRelayFrameView = frameView;
    appendArrangePage(frameView);
}

void QuilletShapeStyleViewController::loadView() {
    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(LocalizedText(u"Style"), 0);
    if (m_bShowTextTab) control->insertSegmentWithTitle(LocalizedText(u"Text"), 1);
    control->insertSegmentWithTitle(LocalizedText(u"Arrange"), m_bShowTextTab ? 2 : 1);
    switchToViewAtIndex(0);
    setSelectedPageIndex(0);
}

void QuilletShapeStyleViewController::SetShowWrapOption(bool show) {
    if (ArrangeObjectChooserView* arrange = arrangeView()) {
        arrange->setShowWrapOption(show);
        arrange->setShowInlineWrapOption(true);
    }
}

void QuilletShapeStyleViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView*) {
    if (m_viewDelegate)
        m_viewDelegate->propertiesChangedInQuilletShapeStyleViewController(this, kStyleChangedFillColor);
}

// --- the picture ------------------------------------------------------------------------------

QuilletImageStyleViewController::QuilletImageStyleViewController(ShapeFrameView* frameView) {
    appendStylePage(frameView);
    m_pRelayFrameView = frameView;
    appendArrangePage(frameView);
}

void QuilletImageStyleViewController::loadView() {
    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(LocalizedText(u"Style"), 0);
    control->insertSegmentWithTitle(LocalizedText(u"Arrange"), 1);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

void QuilletImageStyleViewController::SetShowWrapOption(bool show) {
    if (ArrangeObjectChooserView* arrange = arrangeView()) arrange->setShowWrapOption(show);
}

// --- the chart --------------------------------------------------------------------------------

QuilletChartStyleViewController::QuilletChartStyleViewController(ChartFrameView* frameView) {
    m_pRelayFrameView = frameView;
    appendArrangePage(frameView);
}

void QuilletChartStyleViewController::loadView() {
    SwitchableViewController::loadView();
    GetSegmentedControl()->insertSegmentWithTitle(LocalizedText(u"Arrange"), 0);
    switchToViewAtIndex(0);
    setSelectedPageIndex(0);
}

void QuilletChartStyleViewController::SetShowWrapOption(bool show) {
    if (ArrangeObjectChooserView* arrange = arrangeView()) {
        arrange->setShowWrapOption(show);
        arrange->setShowInlineWrapOption(true);
    }
}

// --- the inline picture -----------------------------------------------------------------------

InlineImageStyleViewController::InlineImageStyleViewController(InlineItem* inlineImage) : m_pInlineImage(inlineImage) {
    setContentSizeForViewInPopover({320, 480});
    Ref<ArrangeObjectChooserView> arrange = make<ArrangeObjectChooserView>();
    arrange->setAutoresizesSubviews(true);
    arrange->setAutoresizingMask(kObjectStylePageResizing);
    arrange->setViewDelegate(this);
    arrange->setShowWrapOption(true);
    arrange->setDisableZOrder(true);
    appendView(arrange);
}

ArrangeObjectChooserView* InlineImageStyleViewController::arrangeView() const {
    return views().empty() ? nullptr : dynamic_cast<ArrangeObjectChooserView*>(views().front().get());
}

void InlineImageStyleViewController::loadView() {
    SwitchableViewController::loadView();
    GetSegmentedControl()->insertSegmentWithTitle(LocalizedText(u"Arrange"), 0);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

// The panel names no picture: the editor acts on its selection.
void InlineImageStyleViewController::SetIsFloating(bool floating, int32_t wrapType) {
    if (m_viewDelegate) m_viewDelegate->SetIsFloating(floating, nullptr, wrapType);
}

void InlineImageStyleViewController::SetWrapType(int32_t wrapType) {
    if (m_viewDelegate) m_viewDelegate->SetWrapType(wrapType, nullptr);
}

int32_t InlineImageStyleViewController::GetWrapType() {
    return m_viewDelegate ? m_viewDelegate->GetWrapType(nullptr) : 0;
}

}  // namespace tsr
