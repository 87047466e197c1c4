#pragma once
// The style popovers of a selected floating object (a shape, a picture, a chart) and of an inline
// picture. Each is a segmented panel whose pages report what the user changed; the controller
// edits nothing itself but relays every report to its listener, the editor, adding the frame view
// of the object concerned so that one editor serves any object.
#include <cstdint>
#include <functional>

#include "Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "Classes/UI/Choosers/StyleChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"

namespace tsr {

class BaseOfficeDocumentFrameView;
class ChartFrameView;
class InlineItem;

// The editor's side of the three object style controllers.
class QuilletImageStyleViewControllerDelegate {
public:
    virtual ~QuilletImageStyleViewControllerDelegate() = default;
    virtual void propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController* controller,
                                                                    uint32_t mask) = 0;
    virtual void SetZOrder(uint32_t zOrder, BaseOfficeDocumentFrameView* frameView) = 0;
    virtual void TransparencyChanged(float value, BaseOfficeDocumentFrameView* frameView) = 0;
    virtual bool IsFloating(BaseOfficeDocumentFrameView* frameView) = 0;
    virtual void SetIsFloating(bool floating, BaseOfficeDocumentFrameView* frameView, int32_t wrapType) = 0;
    virtual int32_t GetWrapType(BaseOfficeDocumentFrameView* frameView) = 0;
    virtual void SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView* frameView) = 0;
};
using QuilletShapeStyleViewControllerDelegate = QuilletImageStyleViewControllerDelegate;
using QuilletChartStyleViewControllerDelegate = QuilletImageStyleViewControllerDelegate;

// What the three share: the Arrange page's questions and the relaying, with this frame view.
class ObjectStyleRelayController : public SwitchableViewController,
                                   public ObjectStyleListener,
                                   public ArrangeObjectViewDelegate {
public:
    void SetZOrder(uint32_t zOrder) override;
    bool IsFloating() override;
    void SetIsFloating(bool floating, int32_t wrapType) override;
    int32_t GetWrapType() override;
    void SetWrapType(int32_t wrapType) override;
    void TransparencyChanged(float value, EffectsChooserView* chooser) override;
    void propertiesChangedInBorderChooserView(UIView* chooser, uint32_t mask) override;

    QuilletImageStyleViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(QuilletImageStyleViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    BaseOfficeDocumentFrameView* frameView() const { return m_pRelayFrameView; }
    // The Arrange page, the last of the pages.
    ArrangeObjectChooserView* arrangeView() const;

protected:
    ObjectStyleRelayController() { setContentSizeForViewInPopover({320, 480}); }
    // The Style page: the variations of the object, and through them the full style panel.
    void appendStylePage(ShapeFrameView* frameView);
    // The Arrange page, told the object's place among its container's children (back to front).
    void appendArrangePage(BaseOfficeDocumentFrameView* frameView);

    BaseOfficeDocumentFrameView* m_pRelayFrameView = nullptr;  // not held
    QuilletImageStyleViewControllerDelegate* m_viewDelegate = nullptr;
};

class QuilletShapeStyleViewController : public ObjectStyleRelayController {
public:
    // The Text page's view for a shape; until the paragraph panel is at hand it is an empty page.
    using TextPanelFactory = std::function<Ref<UIView>(ShapeFrameView* frameView)>;
    static void SetTextPanelFactory(TextPanelFactory factory);

    QuilletShapeStyleViewController(ShapeFrameView* frameView, bool showTextTab);  // initWithQuilletShapeFrameView
    void loadView() override;
    void SetShowWrapOption(bool show);
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;
    bool showTextTab() const { return m_bShowTextTab; }
    void setShowTextTab(bool show) { m_bShowTextTab = show; }
    ShapeFrameView* shapeFrameView() const { return m_pFrameView; }

private:
    ShapeFrameView* m_pFrameView;
    bool m_bShowTextTab;
};

class QuilletImageStyleViewController : public ObjectStyleRelayController {
public:
    explicit QuilletImageStyleViewController(ShapeFrameView* frameView);  // initWithQuilletImageFrame
    void loadView() override;
    void SetShowWrapOption(bool show);
};

class QuilletChartStyleViewController : public ObjectStyleRelayController {
public:
    explicit QuilletChartStyleViewController(ChartFrameView* frameView);  // initWithQuilletChartFrameView
    void loadView() override;
    void SetShowWrapOption(bool show);
};

// The editor's side of the inline picture panel; the picture is always left empty, so the
// listener acts on its selection.
class InlineImageStyleViewControllerDelegate {
public:
    virtual ~InlineImageStyleViewControllerDelegate() = default;
    virtual bool IsFloating(InlineItem* picture) = 0;
    virtual void SetIsFloating(bool floating, InlineItem* picture, int32_t wrapType) = 0;
    virtual void SetWrapType(int32_t wrapType, InlineItem* picture) = 0;
    virtual int32_t GetWrapType(InlineItem* picture) = 0;
};

class InlineImageStyleViewController : public SwitchableViewController, public ArrangeObjectViewDelegate {
public:
    explicit InlineImageStyleViewController(InlineItem* inlineImage);  // initWithInlineImage
    void loadView() override;
    bool IsFloating() override { return false; }
    void SetIsFloating(bool floating, int32_t wrapType) override;
    void SetWrapType(int32_t wrapType) override;
    int32_t GetWrapType() override;
    void SetZOrder(uint32_t) override {}
    InlineImageStyleViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(InlineImageStyleViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    ArrangeObjectChooserView* arrangeView() const;
    InlineItem* inlineImage() const { return m_pInlineImage; }

private:
    InlineItem* m_pInlineImage;  // not held
    InlineImageStyleViewControllerDelegate* m_viewDelegate = nullptr;
};

}  // namespace tsr
