#pragma once
// The one-of-many chooser: named codes, the current one ticked. A pick stores the picked code in
// `value` and performs the exit action with the chooser; the chooser applies nothing itself. Type
// 0 shows a grouped list whose sections come from the heading items; any other type shows a wheel
// with a "Select" button.
#include <cstdint>
#include <functional>
#include <vector>

#include "Classes/UI/Tinting.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class UINavigationController;

class SelectionObject : public Object {
public:
    SelectionObject(const String* name, int32_t value);  // initWithNameValue
    SelectionObject(const String* name, int32_t value, const String* url);  // initWithNameValueUrl
    // A section heading, code 0.
    static Ref<SelectionObject> selectionObjectWithSectionName(const String* name);
    static Ref<SelectionObject> selectionObjectWithNameValueUrl(const String* name, int32_t value, const String* url);

    Ref<String> description() const override { return m_description; }
    void setDescription(const String* name);
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    // 0xRRGGBBAA, the row's text colour.
    uint32_t color() const { return m_color; }
    void setColor(uint32_t color) { m_color = color; }
    bool heading() const { return m_heading; }
    void setHeading(bool heading) { m_heading = heading; }
    String* url() const { return m_url.get(); }
    void setUrl(const String* url);

private:
    Ref<String> m_description;
    Ref<String> m_url;
    int32_t m_value;
    uint32_t m_color = 0x000000FF;
    bool m_heading = false;
};

class GenericChooserViewController;

class GenericChooserViewControllerDelegate {
public:
    virtual ~GenericChooserViewControllerDelegate() = default;
    virtual bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController* chooser) = 0;
    virtual void accessoryButtonWasTappedInGenericChooserViewController(SelectionObject*,
                                                                        GenericChooserViewController*) {}
};

// How a row's link is opened: pushed plainly (the chooser in a popover) or with the animated
// transition and a back button. The application's help pages fill it in; without one a link
// opens nothing.
using ChooserLinkOpener = std::function<void(UINavigationController* navigation, const String* url, bool direct)>;
void SetChooserLinkOpener(ChooserLinkOpener opener);

class GenericChooserViewController : public DarkTintedViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public UIPickerViewDataSource,
                                     public UIPickerViewDelegate {
public:
    using ExitAction = std::function<void(GenericChooserViewController* chooser)>;

    GenericChooserViewController();
    explicit GenericChooserViewController(int32_t type);  // initWithType
    static Ref<GenericChooserViewController> controllerWithType(int32_t type);
    ~GenericChooserViewController() override;
    void loadView() override;
    Size contentSizeForViewInPopoverView() const;

    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t getNumberOfHeaders() const;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    // None where no item stands.
    SelectionObject* objectAtIndexPath(UIIndexPath path) const;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    int32_t numberOfComponentsInPickerView(UIPickerView* picker) override;
    int32_t pickerViewNumberOfRowsInComponent(UIPickerView* picker, int32_t component) override;
    Ref<String> pickerViewTitleForRow(UIPickerView* picker, int32_t row, int32_t component) override;
    void pickerViewDidSelectRow(UIPickerView* picker, int32_t row, int32_t component) override;

    void doExitPageAction();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }
    // The name of the item at the table's selected row (the first item when none is selected, or
    // on the wheel); none when there are no items.
    Ref<String> description() const override;

    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }
    std::vector<Ref<SelectionObject>>& selections() { return m_selections; }
    const std::vector<Ref<SelectionObject>>& selections() const { return m_selections; }
    // The exit target is whatever the action captures.
    void setExitPageAction(ExitAction action) { m_exitPageAction = std::move(action); }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    bool headersOnlyOnFirstPage() const { return m_headersOnlyOnFirstPage; }
    void setHeadersOnlyOnFirstPage(bool only) { m_headersOnlyOnFirstPage = only; }
    bool viewInPopover() const { return m_viewInPopover; }
    void setViewInPopover(bool inPopover) { m_viewInPopover = inPopover; }
    GenericChooserViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GenericChooserViewControllerDelegate* delegate) { m_delegate = delegate; }
    UITableView* myTableView() const { return m_myTableView.get(); }
    UIPickerView* myPickerView() const { return m_myPickerView.get(); }
    UILabel* pickerSelectionLabel() const { return m_pickerSelectionLabel.get(); }
    UIButton* selectButton() const { return m_selectButton.get(); }

private:
    // Array indexes of the heading items, in order.
    std::vector<size_t> headingIndexes() const;

    Ref<UITableView> m_myTableView;
    Ref<UIPickerView> m_myPickerView;
    Ref<UILabel> m_pickerSelectionLabel;
    Ref<UIButton> m_selectButton;
    std::vector<Ref<SelectionObject>> m_selections;
    ExitAction m_exitPageAction;
    GenericChooserViewControllerDelegate* m_delegate = nullptr;  // not held
    int32_t m_value = 0;
    int32_t m_type = 0;
    bool m_headersOnlyOnFirstPage = false;
    bool m_viewInPopover = false;
};

}  // namespace tsr
