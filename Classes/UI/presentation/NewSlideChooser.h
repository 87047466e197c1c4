#pragma once
// The chooser of a new slide's layout: a scroll view of 320 x 300 points holding the choice view,
// shown in a popover on the tablet and pushed on the phone.
#include "Classes/UI/presentation/UINewSlideChoiceView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class NewSlideChooser : public UIViewController {
public:
    static constexpr int32_t kChoiceViewTag = 10001;
    static constexpr Size kContentSize{320, 300};

    NewSlideChooser();

    Size contentSizeForViewInPopoverView() const { return kContentSize; }
    void loadView() override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void setViewDelegate(UINewSlideChoiceViewProtocol* delegate);
    UINewSlideChoiceView* choiceView();
};

}  // namespace tsr
