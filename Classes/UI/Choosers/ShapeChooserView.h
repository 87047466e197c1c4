#pragma once
// The "Shapes" page of the insert-object popover: 48 ready-made drawing objects as live previews,
// twelve to a page in a grid of three columns and four rows, on four swipeable pages. A tap on a
// preview hands its own model object to the listener, which places it in the document.
#include <cstdint>

#include "Classes/UI/Choosers/PageableChooserView.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

namespace tsr {

class TessaryLineStyle;
class TessaryFillStyle;
class TessaryObjectBase;
class ExampleComplexShape;

constexpr int32_t kShapeChooserViewTag = 10002;
constexpr int32_t kShapeChooserShapeCount = 48;

class ShapeChooserViewDelegate {
public:
    virtual ~ShapeChooserViewDelegate() = default;
    virtual void shapeChooserViewContentSizeDidChange(Size size) = 0;
    virtual void exampleShapeWasSelected(TessaryObjectBase* object) = 0;
};

// The chooser is the frame views' delegate of all its previews; the frame-view base gives it
// that interface, while the previews themselves live in the scroll view it is.
class ShapeChooserFrameDelegate : public BaseOfficeDocumentFrameView {
public:
    explicit ShapeChooserFrameDelegate(class ShapeChooserView* chooser)
        : BaseOfficeDocumentFrameView(Rect{}), m_chooser(chooser) {}
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return false; }
    bool frameMayBeResized(BaseOfficeDocumentFrameView*) override { return false; }
    void frameViewWasSelected(BaseOfficeDocumentFrameView* view) override;
    void chooserGone() { m_chooser = nullptr; }

private:
    class ShapeChooserView* m_chooser;  // the owner
};

class ShapeChooserView : public BaseChooserView {
public:
    explicit ShapeChooserView(const Rect& frame);  // initWithFrame
    ~ShapeChooserView() override;

    // The 48 previews in table order; absent styles give fill 0xFFFFFF00 and black one-point
    // lines with the line-on flag off.
    void createShapePageWithLineStyle(TessaryLineStyle* lineStyle, TessaryFillStyle* fillStyle);
    ExampleComplexShape* AddComplexShape(TessaryLineStyle* lineStyle, TessaryFillStyle* fillStyle,
                                         const char16_t* presetName);
    Size GetContentSize() const;
    void layoutSubviews() override;
    bool isSelectedFrame(const BaseOfficeDocumentFrameView*) const { return false; }
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) const { return false; }
    bool frameCanBecomeFirstResponder(BaseOfficeDocumentFrameView*) const { return false; }
    void frameViewWasSelected(BaseOfficeDocumentFrameView* view);

    ShapeChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ShapeChooserViewDelegate* delegate) { m_viewDelegate = delegate; }
    BaseOfficeDocumentFrameView* frameDelegate() const { return m_frameDelegate.get(); }
    // The cell of the preview at that place in the subview order, for the chooser's width.
    static Rect CellOfPreview(int32_t index, double width);

    bool m_bNeedsLayout = true;

private:
    void addPreview(Ref<BaseOfficeDocumentFrameView> preview);
    void setUpShape(BaseOfficeDocumentFrameView* preview, TessaryObjectBase* model, TessaryLineStyle* lineStyle,
                    TessaryFillStyle* fillStyle);

    ShapeChooserViewDelegate* m_viewDelegate = nullptr;
    Ref<ShapeChooserFrameDelegate> m_frameDelegate;
};

class PageableShapeChooserViewDelegate {
public:
    virtual ~PageableShapeChooserViewDelegate() = default;
    virtual void shapeWasSelected(TessaryObjectBase* object) = 0;
};

class PageableShapeChooserView : public PageableChooserView, public ShapeChooserViewDelegate {
public:
    PageableShapeChooserView();  // init
    void layoutSubviews() override;
    void pageChanged(tsr::UIPageControl* indicator) override;
    void shapeChooserViewContentSizeDidChange(Size size) override;
    void exampleShapeWasSelected(TessaryObjectBase* object) override;
    ShapeChooserView* chooserView() const;
    PageableShapeChooserViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageableShapeChooserViewDelegate* delegate) { m_delegate = delegate; }

private:
    PageableShapeChooserViewDelegate* m_delegate = nullptr;
};

}  // namespace tsr
