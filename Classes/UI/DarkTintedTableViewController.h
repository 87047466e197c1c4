#pragma once
// The base of the application's table screens: after the view has loaded its modern tint becomes
// the application's dark tint colour (the legacy style leaves it alone).
#include "platform/ui/UIKit.h"

namespace tsr {

class DarkTintedTableViewController : public UITableViewController {
public:
    explicit DarkTintedTableViewController(UITableView::Style style) : UITableViewController(style) {}
    void viewDidLoad() override;
};

}  // namespace tsr
