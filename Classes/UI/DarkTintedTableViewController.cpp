#include "Classes/UI/DarkTintedTableViewController.h"

namespace tsr {

void DarkTintedTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    view()->setModernTintColor(UIColor::darkTintColor());
}

}  // namespace tsr
