#pragma once
// The base of the application's table screens: their view is tinted with the dark tint colour.
#include "platform/ui/UIKit.h"

namespace tsr {

class DarkTintedTableViewController : public UITableViewController {
public:
    explicit DarkTintedTableViewController(UITableView::Style style) : UITableViewController(style) {}
    void viewDidLoad() override;
};

}  // namespace tsr
