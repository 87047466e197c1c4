#pragma once
// The paragraph popover: the pages Style (or the named styles, for the word processor), List and
// Layout, switched by a segmented control, all three talking to the text view being formatted.
#include <cstdint>

#include "Classes/UI/Choosers/ParagraphListView.h"
#include "Classes/UI/Choosers/ParagraphStyleView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"

namespace tsr {

class ParagraphStyleChooserViewDelegate;

class ParagraphStyleViewController : public SwitchableViewController {
public:
    // initWithParagraphStyleDelegate: the Style page first.
    explicit ParagraphStyleViewController(ParagraphStyleDelegate* delegate);
    // initWithParagraphStyleChooserDelegate: the named styles first; the List and Layout pages
    // talk to the same text view, given as its formatting delegate.
    ParagraphStyleViewController(ParagraphStyleChooserViewDelegate* chooserDelegate, ParagraphStyleDelegate* delegate);

    bool showParagraphStyleChooser() const { return _showParagraphStyleChooser; }
    // Only the Style page has the buttons: showing their state turns off momentary mode.
    void SetCharacterStyleButtonsShowState(bool show);
    void SetShowColumnCountInLayoutPage(bool show);
    void loadView() override;

    ParagraphStyleView* stylePage() const;
    ParagraphListView* listPage() const;
    ParagraphLayoutView* layoutPage() const;

private:
    void appendCommonPages(ParagraphStyleDelegate* delegate);

    bool _showParagraphStyleChooser = false;
};

}  // namespace tsr
