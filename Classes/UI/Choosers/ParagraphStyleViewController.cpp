/*
 * Assembles the popover's three pages and labels the segments that switch between them. Both
 * constructors append their own first page and then share the code that adds the other two, so a
 * page's position is its identity: 0 for the first page, 1 for List, 2 for Layout. The page
 * accessors and the segment titles rely on that order. The setters reach a page through its
 * accessor and do nothing when it yields null.
 */
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"

#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"

namespace tsr {

namespace {

constexpr uint32_t kParagraphPageStretch = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

constexpr auto paragraphPopoverText = ParagraphPanels::LocalizedText;

}  // namespace

ParagraphStyleViewController::ParagraphStyleViewController(ParagraphStyleDelegate* delegate) {
    setContentSizeForViewInPopover({320, 480});
    Ref<ParagraphStyleView> style = make<ParagraphStyleView>();
    style->setAutoresizingMask(kParagraphPageStretch);
    style->setViewDelegate(delegate);
    appendView(style);
    _showParagraphStyleChooser = false;
    appendCommonPages(delegate);
}

ParagraphStyleViewController::ParagraphStyleViewController(ParagraphStyleChooserViewDelegate* chooserDelegate,
                                                           ParagraphStyleDelegate* delegate) {
    setContentSizeForViewInPopover({320, 480});
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    chooser->setAutoresizingMask(kParagraphPageStretch);
    chooser->setViewDelegate(chooserDelegate);
    appendView(chooser);
    _showParagraphStyleChooser = true;
    appendCommonPages(delegate);
}

// Runs after the constructor has appended its first page; called earlier, it would put List at
// index 0, where listPage() does not look. The list kind is read once, here; with a null delegate
// or no answer the List page keeps its initial state.
void ParagraphStyleViewController::appendCommonPages(ParagraphStyleDelegate* delegate) {
    Ref<ParagraphListView> list = make<ParagraphListView>();
    list->setAutoresizingMask(kParagraphPageStretch);
    list->setViewDelegate(delegate);
    if (delegate)
        if (std::optional<int32_t> kind = delegate->GetListType()) list->SetBulletType(*kind);
    appendView(list);
    Ref<ParagraphLayoutView> layout = make<ParagraphLayoutView>();
    layout->setAutoresizingMask(kParagraphPageStretch);
    // The Layout page's further questions are only for text views that can answer them.
    layout->setViewDelegate(dynamic_cast<ParagraphLayoutViewDelegate*>(delegate));
    appendView(layout);
}

// Null when the named styles hold index 0, because the cast checks the page's real type.
ParagraphStyleView* ParagraphStyleViewController::stylePage() const {
    return views().empty() ? nullptr : dynamic_cast<ParagraphStyleView*>(views()[0].get());
}

ParagraphListView* ParagraphStyleViewController::listPage() const {
    return views().size() < 2 ? nullptr : dynamic_cast<ParagraphListView*>(views()[1].get());
}

ParagraphLayoutView* ParagraphStyleViewController::layoutPage() const {
    return views().size() < 3 ? nullptr : dynamic_cast<ParagraphLayoutView*>(views()[2].get());
}

// The flag is inverted: show = true passes false to the page's momentary setter.
void ParagraphStyleViewController::SetCharacterStyleButtonsShowState(bool show) {
    if (_showParagraphStyleChooser) return;
    if (ParagraphStyleView* style = stylePage()) style->setMomentaryCharacterStyleButtons(!show);
}

void ParagraphStyleViewController::SetShowColumnCountInLayoutPage(bool show) {
    if (ParagraphLayoutView* layout = layoutPage()) layout->setShowColumnCountSelector(show);
}

// The base class runs first, before its segmented control is fetched and filled. Segment indices
// must match the page order set by the constructors.
void ParagraphStyleViewController::loadView() {
    SwitchableViewController::loadView();
    tsr::UISegmentedControl* control = GetSegmentedControl();
    control->insertSegmentWithTitle(paragraphPopoverText(u"Style"), 0);
    control->insertSegmentWithTitle(paragraphPopoverText(u"List"), 1);
    control->insertSegmentWithTitle(paragraphPopoverText(u"Layout"), 2);
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

}  // namespace tsr
