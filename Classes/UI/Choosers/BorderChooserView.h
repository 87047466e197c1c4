#pragma once
// The Border page of a shape's or picture's style panel: the outline switched on or off, its
// colour from a picker, its width from a slider, one of five dash styles, and for a line the
// arrowhead chooser. Each change is written into the outline at once and reported to the
// listener with one bit of the style change mask. Also here: the dash previews, and the arrowhead
// chooser with its grid of example lines for each end.
#include <cstdint>
#include <vector>

#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/foundation/ColorUtilities.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class TessaryLineStyle;
class TessaryLine;
class TessaryGraphicObjectBase;
class BorderChooserView;
class UIArrowChooserView;
class ArrowheadViewController;

// The style change mask's bits, as the drawing model's copy of a shape's style names them.
enum ObjectStyleChangeMask : uint32_t {
    kStyleChangedLineOnOff = 0x04,
    kStyleChangedLineThickness = 0x08,
    kStyleChangedLineColor = 0x10,
    kStyleChangedLineDashStyle = 0x20,
    kStyleChangedLineOpacity = 0x40,
    kStyleChangedFillColor = 0x80,
    kStyleChangedFillOpacity = 0x100,
    kStyleChangedRoundedCorners = 0x800000,
};

// The width the slider offers.
constexpr int32_t kBorderMinimumWidth = 1;
constexpr int32_t kBorderMaximumWidth = 25;

class BorderChooserViewDelegate {
public:
    virtual ~BorderChooserViewDelegate() = default;
    virtual void propertiesChangedInBorderChooserView(UIView* chooser, uint32_t mask) = 0;
};

class ArrowheadViewControllerDelegate {
public:
    virtual ~ArrowheadViewControllerDelegate() = default;
    virtual void propertiesChangedInArrowheadViewController() = 0;
};

class ArrowChooserViewDelegate {
public:
    virtual ~ArrowChooserViewDelegate() = default;
    virtual void propertiesChangedInArrowChooserView(UIArrowChooserView* chooser) = 0;
};

// A dash style drawn as one thick black line across the view.
class LineStyleView : public UIView {
public:
    LineStyleView(const Rect& frame, int32_t dashStyle);  // initWithFrame
    void drawRect(const Rect& rect, graphics::Context* context) override;
    int32_t m_eDashStyle;
};

// The dash pattern that previews a dash style (empty for solid and for codes past the five).
std::vector<double> LineStyleDashPattern(int32_t dashStyle);
// One dash-style row: its code is the row (0 past the fifth), ticked when it is the current one.
void SetupLineStyleCell(UITableViewCell* cell, int32_t row, int32_t currentDashStyle);
bool HasLineStyleView(const std::vector<Ref<UIView>>& views);

class BorderChooserView : public UITableView,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public PageableFillChooserViewDelegate,
                          public ArrowheadViewControllerDelegate {
public:
    BorderChooserView();  // the platform's default: zero frame, plain
    BorderChooserView(const Rect& frame, Style style);  // initWithFrame
    ~BorderChooserView() override;

    void SetLineStyle(TessaryLineStyle* style);
    TessaryLineStyle* GetLineStyle() const { return m_pLineStyle; }

    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    void setupBorderOnOffCell(UITableViewCell* cell);
    void setupBorderWidthCell(UITableViewCell* cell);
    void UpdateThicknessLabelText();
    void borderOnOffChanged();
    void thicknessChanged(tsr::UISlider* slider);
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;
    void propertiesChangedInArrowheadViewController() override;

    bool handleArrowHeads() const { return m_bHandleArrowHeads; }
    void setHandleArrowHeads(bool handle) { m_bHandleArrowHeads = handle; }
    BorderChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(BorderChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

    tsr::UISwitch* borderOnOff() const { return m_borderOnOff.get(); }
    tsr::UISlider* thicknessSlider() const { return m_thicknessSlider.get(); }
    UILabel* thicknessLabel() const { return m_thicknessLabel.get(); }
    ColorPreviewRect* previewRect() const { return m_previewRect.get(); }
    int32_t thickness() const { return m_iThickness; }
    int32_t dashStyle() const { return m_eDashStyle; }

protected:
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) override;

private:
    void initBorderChooser();
    void tellListener(uint32_t mask);
    void pushFromContainer(Ref<UIViewController> controller);

    TessaryLineStyle* m_pLineStyle = nullptr;  // owned by its drawing object
    BorderChooserViewDelegate* m_viewDelegate = nullptr;
    int32_t m_iThickness = 0;
    int32_t m_eDashStyle = 0;
    Ref<tsr::UISwitch> m_borderOnOff;
    Ref<tsr::UISlider> m_thicknessSlider;
    Ref<UILabel> m_thicknessLabel;
    Ref<ColorPreviewRect> m_previewRect;
    bool m_bHandleArrowHeads = false;
    TessaryGraphicObjectBase* m_pTessaryBase = nullptr;  // owns the outline
};

// The grid of arrowheads: five rows of 50 points (none, triangle, diamond, oval, stealth), start
// heads on the left half and end heads on the right, the current ones ticked.
class UIArrowChooserView : public BaseOfficeDocumentFrameView {
public:
    static constexpr double kRowHeight = 50;
    static constexpr int32_t kRows = 5;

    explicit UIArrowChooserView(const Rect& frame);  // initWithFrame
    ~UIArrowChooserView() override;
    Ref<BaseOfficeDocumentFrameView> exampleArrowLineWithArrowheadStyle(int32_t style, bool atStart);
    void layoutSubviews() override;
    using BaseOfficeDocumentFrameView::drawRect;
    void drawRect(const Rect& rect) override;
    void drawTicks(const Rect& rect);
    void drawTickInRow(int32_t row, bool left);
    static int32_t rowFromArrowheadType(int32_t style);
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // What a touch lifted there does: false (and nothing changed) off the grid.
    bool chooseArrowheadAtPoint(Point point);

    TessaryLine* lineObject() const { return m_lineObject; }
    void setLineObject(TessaryLine* line) { m_lineObject = line; }
    ArrowChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrowChooserViewDelegate* delegate) { m_viewDelegate = delegate; }
    const std::vector<Ref<BaseOfficeDocumentFrameView>>& exampleLines() const { return m_exampleLines; }

private:
    TessaryLine* m_lineObject = nullptr;  // the line being edited, not held
    ArrowChooserViewDelegate* m_viewDelegate = nullptr;
    std::vector<Ref<BaseOfficeDocumentFrameView>> m_exampleLines;
};

class ArrowheadViewController : public UITableViewController, public ArrowChooserViewDelegate {
public:
    explicit ArrowheadViewController(UITableView::Style style = UITableView::StyleGrouped);  // initWithStyle
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    double tableViewHeightForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) override {}
    void propertiesChangedInArrowChooserView(UIArrowChooserView* chooser) override;

    TessaryLine* lineObject() const { return m_lineObject; }
    void setLineObject(TessaryLine* line) { m_lineObject = line; }
    ArrowheadViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrowheadViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    UIArrowChooserView* arrowChooserView() const { return m_arrowChooser.get(); }

private:
    TessaryLine* m_lineObject = nullptr;
    ArrowheadViewControllerDelegate* m_viewDelegate = nullptr;
    Ref<UIArrowChooserView> m_arrowChooser;
};

}  // namespace tsr
