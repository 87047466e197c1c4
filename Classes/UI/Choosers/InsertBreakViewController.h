#pragma once
// The word processor's break chooser: six things that can go in at the caret, one row each. A tap
// only reports the row's number to the delegate, which inserts; the chooser stays up with the
// row selected, so that a second break is one more tap.
#include <cstdint>

#include "platform/ui/UITableView.h"

namespace tsr {

class InsertBreakViewControllerDelegate {
public:
    virtual ~InsertBreakViewControllerDelegate() = default;
    // 0 tab, 1 tab stop, 2 page break, 3 column break, 4 continuous section break, 5 section
    // break starting a new page.
    virtual void breakWasInserted(int32_t type) = 0;
};

class InsertBreakViewController : public UITableViewController {
public:
    static constexpr int32_t kRowCount = 6;

    explicit InsertBreakViewController(UITableView::Style style);  // initWithStyle
    ~InsertBreakViewController() override;

    InsertBreakViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(InsertBreakViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    // The row's text key, none past the six.
    static const char16_t* rowKey(int32_t row);

    int32_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return kRowCount; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

private:
    InsertBreakViewControllerDelegate* m_viewDelegate = nullptr;  // not held
};

}  // namespace tsr
