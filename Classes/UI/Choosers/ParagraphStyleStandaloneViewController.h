#pragma once
// The full character and paragraph panel as a screen of its own: opened from the named styles'
// "Style Options" row and by the word-processor editor as its style popover. It keeps no state:
// the delegate and the button mode live in its view.
#include "Classes/UI/Choosers/ParagraphStyleView.h"
#include "Classes/UI/Tinting.h"

namespace tsr {

class ParagraphStyleStandaloneViewController : public DarkTintedViewController {
public:
    ParagraphStyleStandaloneViewController();
    static constexpr Size contentSizeForViewInPopover() { return {320, 480}; }
    void loadView() override;
    ParagraphStyleView* styleView();
    void setViewDelegate(ParagraphStyleDelegate* delegate);
    void setMomentaryCharacterStyleButtons(bool momentary);
    void pushViewController(Ref<UIViewController> controller, bool animated);
    void popViewControllerAnimated(bool animated);
};

}  // namespace tsr
