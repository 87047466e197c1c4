#include "Classes/UI/Choosers/NewNoteObjectViewController.h"

#include "Classes/UI/ViewFactories.h"

namespace tsr {

NewNoteObjectViewController::NewNoteObjectViewController() { setContentSizeForViewInPopover({320, 460}); }

void NewNoteObjectViewController::loadView() {
    Ref<UIView> root = ext::UIView::viewWithFrame(RectMake(0, 0, 320, 460));
    root->setBackgroundColor(UIColor::whiteColor());
    setView(root);
    // No pages yet: a segmented control without segments.
    Ref<UISegmentedControl> segments = make<UISegmentedControl>();
    segments->setFrame(RectMake(10, 8, 300, 30));
    root->addSubview(segments);
}

}  // namespace tsr
