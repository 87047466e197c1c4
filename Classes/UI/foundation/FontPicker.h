#pragma once
// The two-wheel picker of the editors' font dialogs: font families on the left wheel (240 points
// wide), sizes on the right (40 points), every row 40 points high. It is its own data source and
// delegate. The view layer has no picker view yet, so each wheel is one of its stand-in table
// views (their selected row the wheel's), and the picker itself draws the wheels and turns them
// when dragged: a drag of a row's height up moves the wheel under the finger one row on.
#include <cstdint>
#include <string>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class FontPicker : public UIView, public UITableViewDataSource {
public:
    explicit FontPicker(const Rect& frame);

    // The family in the selected row of wheel 0.
    Ref<String> GetSelectedFontName();
    // Selects the family's row without animation; a name not in the list changes nothing.
    void SetSelectedFontName(const String* name);
    // The integer value of the size text in the selected row of wheel 1.
    int32_t GetSelectedFontSize();
    // Selects the row of the size truncated to an integer ("%d") without animation; a size not in
    // the list (or one no integer holds) changes nothing.
    void SetSelectedFontSize(float size);
    // The leading digits of a font control's size title as a number: "11 pt" gives 11, "--" 0.
    static int32_t SizeFromTitle(const String* title);

    // The picker's data source and delegate.
    int32_t numberOfComponentsInPickerView(const FontPicker* picker) const;
    int32_t pickerViewNumberOfRowsInComponent(const FontPicker* picker, int32_t component) const;
    float pickerViewWidthForComponent(const FontPicker* picker, int32_t component) const;
    float pickerViewRowHeightForComponent(const FontPicker* picker, int32_t component) const;
    // The row's text; empty for another picker, a wheel past the two or a row outside it.
    Ref<String> pickerViewTitleForRow(const FontPicker* picker, int32_t row, int32_t component) const;

    // The picker view's own operations.
    void selectRowInComponent(int32_t row, int32_t component, bool animated);
    int32_t selectedRowInComponent(int32_t component) const;
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows) { m_showsSelectionIndicator = shows; }
    // The wheel's stand-in table view; none for a wheel past the two.
    UITableView* wheel(int32_t component) const;

    const Array* fontNames() const { return m_fontNames.get(); }
    const Array* fontSizes() const { return m_fontSizes.get(); }

    // Each wheel's rows, the selected one in the band across the middle.
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    // The wheels' tables.
    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    // The wheel whose column holds the x, -1 for none.
    int32_t componentAtX(float x) const;
    float componentLeft(int32_t component) const;
    const Array* rowsOf(int32_t component) const;
    int32_t componentOfTable(const UITableView* tableView) const;
    // The row the drag under way has turned the wheel to.
    int32_t draggedRow(float y) const;

    Ref<Array> m_fontNames;
    Ref<Array> m_fontSizes;
    Ref<UITableView> m_wheels[2];
    bool m_showsSelectionIndicator = true;
    int32_t m_dragComponent = -1;
    int32_t m_dragStartRow = 0;
    float m_dragStartY = 0;
};

}  // namespace tsr
