#pragma once
// The Style page of a shape's or picture's style popover: six restyled copies of the object side
// by side in the table's header, a tap on one giving the real object that copy's outline, fill
// and text style; and its one row, "Style Options", which leads to the full style panel with the
// Fill, Border and Effects pages. The six looks come from one rule set by the object's kind:
// weights and dashes for lines, frames for pictures, text emphasis for shapes with text and fill
// colours for other shapes.
#include <cstdint>

#include "Classes/UI/Choosers/BorderChooserView.h"
#include "Classes/UI/Choosers/EffectsChooserView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class StyleChooserView;

// What the style popover's controllers answer its pages: the outline and the variations, the
// fill and the opacity. A controller without a fill page leaves the fill report unanswered.
class ObjectStyleListener : public BorderChooserViewDelegate,
                            public PageableFillChooserViewDelegate,
                            public EffectsViewDelegate {
public:
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView*) override {}
};

// Everything a variation can change of the real object.
constexpr uint32_t kStyleVariationChangeMask = 0x008001FC;
constexpr int32_t kStyleVariationCount = 6;

// The header the previews stand in: their parent frame and, for the chooser, their delegate.
class StyleVariationHeaderView : public BaseOfficeDocumentFrameView {
public:
    explicit StyleVariationHeaderView(StyleChooserView* chooser);
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override;
    void frameViewWasSelected(BaseOfficeDocumentFrameView* view) override;
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) override { return false; }
    bool canBecomeFirstResponder() const override { return false; }
    void forgetChooser() { m_chooser = nullptr; }

private:
    StyleChooserView* m_chooser;  // the owner
};

class StyleChooserView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kHeaderHeight = 408.0;

    StyleChooserView();  // the platform's default: zero frame, plain
    StyleChooserView(const Rect& frame, Style style);  // initWithFrame
    ~StyleChooserView() override;

    void AddVariations();
    Ref<ShapeFrameView> ExampleShapeFromShape(ShapeFrameView* frameView);
    void PossiblyAddTextToExampleShape(ShapeFrameView* preview, ShapeFrameView* frameView);
    void VaryShape(ShapeFrameView* preview, int32_t variation);
    float GetShapeWidth() const;
    void layoutSubviews() override;
    void animateBulgeForView(ShapeFrameView* preview);
    void growAnimationDidStop(ShapeFrameView* preview);
    void growAnimationDidStopFully(ShapeFrameView* preview);

    // The frame-view listener operations, answered for the previews through the header.
    bool isSelectedFrame(BaseOfficeDocumentFrameView*) const { return false; }
    bool frameMayBeMoved(BaseOfficeDocumentFrameView*) const { return false; }
    bool frameCanBecomeFirstResponder(BaseOfficeDocumentFrameView*) const { return false; }
    void frameViewWasSelected(BaseOfficeDocumentFrameView* preview);

    int32_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UIView> tableViewViewForHeaderInSection(UITableView* table, int32_t section) override;
    double tableViewHeightForHeaderInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    ShapeFrameView* shapeFrameView() const { return m_shapeFrameView; }
    void setShapeFrameView(ShapeFrameView* view) { m_shapeFrameView = view; }
    ObjectStyleListener* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ObjectStyleListener* delegate) { m_viewDelegate = delegate; }
    BaseOfficeDocumentFrameView* sectionHeader();
    bool needsVariationLayout() const { return m_bNeedsLayout; }

private:
    void initStyleChooser();

    ShapeFrameView* m_shapeFrameView = nullptr;  // the real object's, not held
    ObjectStyleListener* m_viewDelegate = nullptr;
    bool m_bNeedsLayout = true;
    Ref<StyleVariationHeaderView> m_sectionHeader;
};

// The full style panel: Fill (not for pictures and lines), Border and Effects.
class StyleViewController : public SwitchableViewController {
public:
    StyleViewController(ShapeFrameView* frameView, ObjectStyleListener* listener);  // initWithQuilletShapeFrameView
    void loadView() override;
    ShapeFrameView* frameView() const { return m_pFrameView; }
    bool hasFillPage() const { return m_bHasFillPage; }

private:
    ShapeFrameView* m_pFrameView;  // not held
    bool m_bHasFillPage = false;
};

}  // namespace tsr
