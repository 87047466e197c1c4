#pragma once
// Picker views: wheels side by side, one for each component the data source counts, each showing
// its rows (titles from the delegate) around the selected one in the middle band. A person drags
// a wheel up or down and it settles on the row nearest the band, or taps a row above or below to
// bring it there; either way the delegate hears didSelectRow. Code's selection tells nothing.
#include <cstdint>
#include <vector>

#include "platform/ui/UIControls.h"

namespace tsr {

class UIPickerView;

class UIPickerViewDataSource {
public:
    virtual ~UIPickerViewDataSource() = default;
    virtual int32_t numberOfComponentsInPickerView(UIPickerView*) = 0;
    virtual int32_t pickerViewNumberOfRowsInComponent(UIPickerView*, int32_t component) = 0;
};

class UIPickerViewDelegate {
public:
    virtual ~UIPickerViewDelegate() = default;
    virtual Ref<String> pickerViewTitleForRow(UIPickerView*, int32_t /*row*/, int32_t /*component*/) { return nullptr; }
    virtual void pickerViewDidSelectRow(UIPickerView*, int32_t /*row*/, int32_t /*component*/) {}
    // A negative answer (the default) shares the width evenly.
    virtual double pickerViewWidthForComponent(UIPickerView*, int32_t) { return -1; }
    virtual double pickerViewRowHeightForComponent(UIPickerView*, int32_t) { return -1; }
};

class UIPickerView : public UIView {
public:
    static constexpr double kDefaultHeight = 216;
    static constexpr double kDefaultRowHeight = 44;
    UIPickerView();
    explicit UIPickerView(const Rect& frame);

    UIPickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UIPickerViewDataSource* dataSource);
    UIPickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIPickerViewDelegate* delegate);
    bool showsSelectionIndicator() const { return m_showsIndicator; }
    void setShowsSelectionIndicator(bool shows);

    int32_t numberOfComponents();
    int32_t numberOfRowsInComponent(int32_t component);
    void reloadAllComponents();
    void reloadComponent(int32_t component);
    // -1 for a component with no rows (or none of that number).
    int32_t selectedRowInComponent(int32_t component);
    // Kept within the rows.
    void selectRow(int32_t row, int32_t component, bool animated);
    Size rowSizeForComponent(int32_t component);
    // The component's column in the bounds.
    Rect rectForComponent(int32_t component);

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    struct Wheel {
        int32_t rows = 0;
        int32_t selected = 0;
        double drag = 0;  // points the wheel is pulled from the selected row (positive down)
    };
    void ensureLoaded();
    int32_t componentAt(Point point);
    double rowHeight(int32_t component);

    UIPickerViewDataSource* m_dataSource = nullptr;
    UIPickerViewDelegate* m_delegate = nullptr;
    std::vector<Wheel> m_wheels;
    int32_t m_touched = -1;
    Point m_touchStart;
    bool m_moved = false;
    bool m_loaded = false;
    bool m_showsIndicator = false;
};

}  // namespace tsr
