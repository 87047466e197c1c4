/*
 * Runs a full-screen text editor for one formula and reports the result to a delegate. The
 * constructor wires Done to updateFormula and Cancel to cancel; loadView then fills a text view
 * from the text given beforehand. Done calls the delegate while the screen is still up, so the
 * delegate can fetch the text through editedText, and dismisses afterwards. Cancel goes straight
 * to the dismissal.
 */
#include "Classes/UI/spreadsheet/EditFormulaViewController.h"

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

EditFormulaViewController::EditFormulaViewController() {
    setTitle(DialogText(u"Edit Formula"));
    // The button handlers hold the screen weakly, so the buttons do not keep it alive and a tap
    // that arrives after it is gone does nothing.
    WeakRef<EditFormulaViewController> weak(this);
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(DialogText(u"Done").get(), UIBarButtonItem::StyleDone, [weak] {
            if (Ref<EditFormulaViewController> screen = weak.lock()) screen->updateFormula();
        }));
    ext::UIViewController::setNavigationItemLeftBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(DialogText(u"Cancel").get(), UIBarButtonItem::StyleBordered, [weak] {
            if (Ref<EditFormulaViewController> screen = weak.lock()) screen->cancel();
        }));
}

EditFormulaViewController::~EditFormulaViewController() = default;

namespace {

// The screen is presented inside its navigation controller, which is what leaves the screen.
void dismissEditFormulaScreen(EditFormulaViewController* screen) {
    // With no navigation controller around it, the screen dismisses itself.
    UIViewController* presented = screen->navigationController();
    (presented ? presented : screen)->dismissModalViewControllerAnimated(true);
}

}  // namespace

void EditFormulaViewController::cancel() { dismissEditFormulaScreen(this); }

void EditFormulaViewController::updateFormula() {
    // The screen stays alive through the editor's commit, which reads its text.
    Ref<EditFormulaViewController> keep(this);
    // This must come before the dismissal, as the delegate is handed the screen itself. Without a
    // delegate, Done just closes the screen and the edit goes nowhere.
    if (m_delegate) m_delegate->formulaUpdatedFromController(this);
    dismissEditFormulaScreen(this);
}

void EditFormulaViewController::loadView() {
    const Rect app = UIScreen::mainScreen()->applicationFrame();
    UINavigationController* navigation = navigationController();
    // The bar's height is taken off the page: an application frame 460 high under a bar of 44
    // leaves 416 for the text. Without a navigation controller nothing is taken off.
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    const Rect frame = RectMake(0, 0, app.size.width, app.size.height - barHeight);
    Ref<UIView> main = make<UIView>(frame);
    main->setBackgroundColor(UIColor::clearColor());
    main->setAutoresizesSubviews(true);
    main->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(main);
    m_formula = make<UITextView>(frame);
    // The view gets a copy, so typing leaves m_formulaText as it was given.
    m_formula->setText(m_formulaText ? m_formulaText->copy() : String::literal(u""));
    m_formula->setFont(UISystemFont(16));
    // Correction and automatic capitals would alter what the user types into a formula.
    m_formula->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
    m_formula->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::None;
    if (UseModernStyling() && navigation)
        ext::UINavigationBar::setLegacyTintColor(navigation->navigationBar(), UIColor::blackColor());
    main->addSubview(m_formula);
}

void EditFormulaViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation) {
    // A rotation can be reported before loadView has run. The isViewLoaded check comes before
    // view() is used.
    if (!m_formula || !isViewLoaded()) return;
    const Rect bounds = view()->bounds();
    // The text view is given no autoresizing mask in loadView, so it is fitted to the rotated page
    // by hand.
    m_formula->setFrame(RectMake(0, 0, bounds.size.width, bounds.size.height));
}

Ref<String> EditFormulaViewController::editedText() {
    // The text view wins once it has text to give; otherwise the text from setFormulaText is used.
    // Either way the caller gets a copy.
    if (m_formula && m_formula->text()) return m_formula->text()->copy();
    return m_formulaText ? m_formulaText->copy() : String::literal(u"");
}

}  // namespace tsr
