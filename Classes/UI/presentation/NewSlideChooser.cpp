/*
 * Builds a fixed-size scroll view around the slide choice view and passes the owner's delegate on
 * to it. The choice view is found by its tag in the view tree each time, not kept in a member, so
 * whatever loadView built is what setViewDelegate reaches.
 */
#include "Classes/UI/presentation/NewSlideChooser.h"

#include <optional>

#include "Classes/UI/presentation/PresentationText.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

NewSlideChooser::NewSlideChooser() {
    setTitle(presentationText(u"Choose Template"));
    setContentSizeForViewInPopover(kContentSize);
}

void NewSlideChooser::loadView() {
    const Rect frame = RectMake(0, 0, kContentSize.width, kContentSize.height);
    Ref<UIScrollView> scroll = make<UIScrollView>(frame);
    scroll->setAlwaysBounceVertical(true);
    scroll->setBackgroundColor(UIColor::clearColor());
    // The content is exactly as large as the scroll view's frame, so only the vertical bounce lets
    // it move.
    scroll->setContentSize(kContentSize);
    scroll->setScrollEnabled(true);
    Ref<UINewSlideChoiceView> choice = make<UINewSlideChoiceView>(frame);
    choice->setTag(kChoiceViewTag);
    choice->setBackgroundColor(UIColor::whiteColor());
    scroll->addSubview(choice);
    setView(scroll);
}

UINewSlideChoiceView* NewSlideChooser::choiceView() {
    return dynamic_cast<UINewSlideChoiceView*>(view()->viewWithTag(kChoiceViewTag));
}

void NewSlideChooser::setViewDelegate(UINewSlideChoiceViewProtocol* delegate) {
    if (UINewSlideChoiceView* choice = choiceView()) choice->setDelegate(delegate);
}

void NewSlideChooser::didRotateFromInterfaceOrientation(UIInterfaceOrientation) { view()->setNeedsDisplay(); }

}  // namespace tsr
