#include "Classes/UI/DarkTintedTableViewController.h"

#include "Classes/UI/Tinting.h"

namespace tsr {

void DarkTintedTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), ext::UIColor::darkTintColor());
}

}  // namespace tsr
