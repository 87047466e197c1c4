/*
 * Declares the preview view and the page that owns it. The owner supplies the two ValueOb objects
 * before the slider rows are built, because a slider takes its starting value just once, when it
 * is made. Afterwards the owner reads the sizes from those objects and the dirty flags to learn
 * which of them the user touched.
 */
#pragma once
// The Format Cells dialog's Size page: the first column's width and the first row's height on two
// sliders, each shown as a number, and a box of that size as a preview. A size is written back
// only after its slider moved.
#include <cstdint>

#include "Classes/UI/spreadsheet/FormatCells/ValueOb.h"
#include "platform/ui/UIKit.h"

namespace tsr {

// Draws a centred box of the stored width and height. Both setters request a redraw, so callers
// need not.
class CellSizePreviewView : public UIView {
public:
    explicit CellSizePreviewView(const Rect& frame);
    int32_t width() const { return m_width; }
    void setWidth(int32_t width);
    int32_t height() const { return m_height; }
    void setHeight(int32_t height);
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    // Shown until a slider supplies a size.
    int32_t m_width = 90;
    int32_t m_height = 20;
};

class FormatCellSize : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    FormatCellSize();  // initWithNibNameBundle
    ~FormatCellSize() override;
    void loadView() override;

    int32_t numberOfSectionsInTableView(UITableView*) override { return 3; }
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void setupWidthLabel();
    void setupHeightLabel();
    void widthChanged();
    void heightChanged();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override {
        return orientation == UIInterfaceOrientation::Portrait;
    }

    UITableView* myTableView() const { return m_myTableView.get(); }
    ValueOb* cellWidth() const { return m_cellWidth.get(); }
    void setCellWidth(Ref<ValueOb> v) { m_cellWidth = std::move(v); }
    ValueOb* cellHeight() const { return m_cellHeight.get(); }
    void setCellHeight(Ref<ValueOb> v) { m_cellHeight = std::move(v); }
    UILabel* widthLabel() const { return m_widthLabel.get(); }
    UILabel* heightLabel() const { return m_heightLabel.get(); }
    CellSizePreviewView* cellSizePreviewView() const { return m_cellSizePreviewView.get(); }
    bool widthDirty() const { return m_widthDirty; }
    // Lets the owner set or clear the flag itself, apart from the slider and loadView.
    void setWidthDirty(bool dirty) { m_widthDirty = dirty; }
    bool heightDirty() const { return m_heightDirty; }
    void setHeightDirty(bool dirty) { m_heightDirty = dirty; }
    // For the scripts that move them; the page keeps them.
    UISlider* widthSlider() const { return m_widthSlider.get(); }
    UISlider* heightSlider() const { return m_heightSlider.get(); }

private:
    // One builder serves both sections: width true means column width with its slider, label and
    // value, false means row height.
    Ref<UITableViewCell> sliderRow(UITableView* table, UIIndexPath path, bool width);
    Ref<UITableViewCell> sizeTextRow(UITableView* table, UIIndexPath path, bool width);

    Ref<UITableView> m_myTableView;
    // May be null: the slider then starts at 10, and moving it changes the label and preview but
    // stores nothing.
    Ref<ValueOb> m_cellWidth, m_cellHeight;
    // Null until their rows are first built, then kept for the life of the page, so they carry the
    // position across table rebuilds.
    Ref<UISlider> m_widthSlider, m_heightSlider;
    Ref<UILabel> m_widthLabel, m_heightLabel;
    Ref<CellSizePreviewView> m_cellSizePreviewView;
    // Raised by the Changed methods and cleared by loadView. A flag tells that the slider moved,
    // not that the number differs from the original.
    bool m_widthDirty = false;
    bool m_heightDirty = false;
};

}  // namespace tsr
