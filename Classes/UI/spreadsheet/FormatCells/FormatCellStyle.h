#pragma once
// The Format Cells dialog's Style page, the one it opens on: bold and italic as yes/no segments,
// and the background and text colours through the colour chooser pushed on the dialog's
// navigation stack. Colour 0 stands for no single known colour; index -1 for a mixed selection.
#include <cstdint>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class FormatCellStyle : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    FormatCellStyle();  // initWithNibNameBundle
    ~FormatCellStyle() override;
    void loadView() override;

    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t section) override {
        return section == 0 || section == 1 ? 2 : 0;
    }
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath path) override {
        if (path.section == 1) return path;
        return std::nullopt;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void updateFromBackgroundColorPage();
    void updateFromTextColorPage();
    void boldChanged();
    void italicChanged();
    // The base's behaviour is not wanted here.
    void viewWillDisappear(bool) override {}
    void viewDidDisappear(bool) override {}

    UITableView* myTableView() const { return m_myTableView.get(); }
    uint32_t backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(uint32_t color) { m_backgroundColor = color; }
    uint32_t textColor() const { return m_textColor; }
    void setTextColor(uint32_t color) { m_textColor = color; }
    int32_t boldSelectedIndex() const { return m_boldSelectedIndex; }
    void setBoldSelectedIndex(int32_t index) { m_boldSelectedIndex = index; }
    int32_t italicSelectedIndex() const { return m_italicSelectedIndex; }
    void setItalicSelectedIndex(int32_t index) { m_italicSelectedIndex = index; }
    UISegmentedControl* boldControl() const { return m_boldControl.get(); }
    UISegmentedControl* italicControl() const { return m_italicControl.get(); }
    ColorChooserViewController* backgroundColorViewController() const { return m_backgroundColorViewController.get(); }
    ColorChooserViewController* textColorViewController() const { return m_textColorViewController.get(); }

private:
    void openColorChooser(bool background);

    Ref<UITableView> m_myTableView;
    uint32_t m_backgroundColor = 0;
    uint32_t m_textColor = 0;
    int32_t m_boldSelectedIndex = 1;
    int32_t m_italicSelectedIndex = 1;
    Ref<UISegmentedControl> m_boldControl, m_italicControl;
    Ref<ColorChooserViewController> m_backgroundColorViewController, m_textColorViewController;
};

}  // namespace tsr
