// The passcode flow of the application delegate: the cover and prompt at launch and on every
// activation while a passcode is set, the confirming prompt before the settings page removes the
// lock, a new passcode, and the notifications that tell the settings page the outcome.
#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// A keypad inside a tinted navigation controller, reporting to the delegate.
Ref<TintedNavigationController> wrapPasscodeKeypad(const Ref<PasscodeViewController>& keypad,
                                                   RozadeDirudAzaRazuzedi* delegate,
                                                   void (RozadeDirudAzaRazuzedi::*action)(PasscodeViewController*)) {
    Ref<TintedNavigationController> navigation = make<TintedNavigationController>(keypad);
    keypad->setTarget(delegate);
    keypad->setAction([action](Object* target, PasscodeViewController* sender) {
        (static_cast<RozadeDirudAzaRazuzedi*>(target)->*action)(sender);
    });
    if (UseModernStyling())
        ext::UINavigationBar::setLegacyTintColor(navigation->navigationBar(), UIColor::blackColor());
    return navigation;
}

void postPasscodeNotification(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

// The controller the modal keypads are presented from: the file-browser stack of the master
// pane on a tablet, the navigation controller on a phone.
// On a tablet the browser column's screens are presented by the split shell, over the whole of it.
UIViewController* passcodePresenter(RozadeDirudAzaRazuzedi* delegate) {
    if (IsIPad() && delegate->splitController()) return delegate->splitController();
    if (IsIPad() && delegate->masterViewController()) return delegate->masterViewController();
    return delegate->navigationController();
}

// A keypad that checks an entry against the stored record and reports to passcodeValidated.
Ref<TintedNavigationController> checkingPasscodeKeypad(const Ref<PasscodeViewController>& keypad,
                                                       RozadeDirudAzaRazuzedi* delegate) {
    keypad->setSettingPasscode(false);
    const Ref<String> stored = delegate->getPasscode();
    keypad->setActualPasscode(stored.get());
    return wrapPasscodeKeypad(keypad, delegate, &RozadeDirudAzaRazuzedi::passcodeValidated);
}

// With Cancel, presented modally from the presenter (over the current context on a tablet).
void presentCancellablePasscodeKeypad(RozadeDirudAzaRazuzedi* delegate, const Ref<PasscodeViewController>& keypad,
                                      Ref<TintedNavigationController> navigation) {
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        keypad.get(), make<UIBarButtonItem>(UIBarButtonItem::SystemItemCancel,
                                            [delegate] { delegate->cancelSettingPasscode(nullptr); }));
    if (IsIPad()) navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::CurrentContext);
    if (UIViewController* presenter = passcodePresenter(delegate)) presenter->presentViewController(navigation, true);
}

}  // namespace

void RozadeDirudAzaRazuzedi::createPasscodeTemporaryViewController() {
    if (m_passCodeTemporaryViewController) return;
    Ref<UIViewPasscodeLayoutController> cover = make<UIViewPasscodeLayoutController>();
    m_passCodeTemporaryViewController = cover;
    cover->view()->setBackgroundColor(GetAppBackgroundColor());
    if (!IsIPad() || !m_splitController) return;
    m_splitController->view()->addSubview(Ref<UIView>(cover->view()));
    m_splitController->setOverlayViewController(cover);
    const Size size = m_splitController->view()->frame().size;
    cover->view()->setFrame(RectMake(0, 0, size.width, size.height));
}

void RozadeDirudAzaRazuzedi::promptForPasscodeAtStartup() {
    Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
    Ref<TintedNavigationController> navigation = checkingPasscodeKeypad(keypad, this);
    if (!IsIPad()) {
        if (m_navigationController) m_navigationController->presentViewController(navigation, true);
        return;
    }
    auto* cover = dynamic_cast<UIViewPasscodeLayoutController*>(m_passCodeTemporaryViewController.get());
    if (!cover) return;
    // No Cancel: the cover stays until the right passcode is entered.
    const Size keypadSize = keypad->contentSizeForViewInPopoverView();
    const Size coverSize = cover->view()->frame().size;
    const double barHeight = navigation->navigationBar()->frame().size.height;
    navigation->view()->setFrame(RectMake((coverSize.width - keypadSize.width) / 2,
                                          (coverSize.height - keypadSize.height) / 2, keypadSize.width,
                                          keypadSize.height + barHeight));
    // The cover holds the navigation controller's view; the controllers live as long as the cover.
    cover->view()->addSubview(Ref<UIView>(navigation->view()));
    cover->setNavController(navigation.get());
    cover->setPasscodeViewController(keypad.get());
    m_passcodePrompt = navigation;
}

void RozadeDirudAzaRazuzedi::promptForPasscode() {
    Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
    presentCancellablePasscodeKeypad(this, keypad, checkingPasscodeKeypad(keypad, this));
}

void RozadeDirudAzaRazuzedi::setNewPasscode() {
    Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
    presentCancellablePasscodeKeypad(this, keypad,
                                     wrapPasscodeKeypad(keypad, this, &RozadeDirudAzaRazuzedi::passcodeEntered));
}

void RozadeDirudAzaRazuzedi::passcodeValidated(PasscodeViewController* keypad) {
    if (!keypad || keypad->settingPasscode()) return;
    if (m_passCodeTemporaryViewController) {
        m_passCodeTemporaryViewController->view()->removeFromSuperview();
        if (IsIPad()) {
            if (m_splitController) m_splitController->setOverlayViewController(nullptr);
        } else {
            keypad->dismiss();
            if (m_navigationController) m_navigationController->dismissViewControllerAnimated(true);
        }
        m_passCodeTemporaryViewController = nullptr;
        m_passcodePrompt = nullptr;
        return;
    }
    if (!IsIPad()) keypad->dismiss();
    if (UIViewController* presenter = passcodePresenter(this)) presenter->dismissViewControllerAnimated(true);
    postPasscodeNotification(u"passcode_prompt_successful");
}

void RozadeDirudAzaRazuzedi::passcodeEntered(PasscodeViewController* keypad) {
    if (!keypad) return;
    setPasscode(keypad->passcode());
    // Kept only as the salted record from now on.
    keypad->forgetPasscode();
    if (UIViewController* presenter = passcodePresenter(this)) presenter->dismissViewControllerAnimated(true);
}

void RozadeDirudAzaRazuzedi::cancelSettingPasscode(Object*) {
    if (UIViewController* presenter = passcodePresenter(this)) presenter->dismissViewControllerAnimated(true);
    postPasscodeNotification(u"passcode_setting_cancelled");
}

bool RozadeDirudAzaRazuzedi::isSettingPasscode() {
    UIViewController* presenter = passcodePresenter(this);
    auto* presented = presenter ? dynamic_cast<UINavigationController*>(presenter->presentedViewController()) : nullptr;
    return presented && dynamic_cast<PasscodeViewController*>(presented->visibleViewController()) != nullptr;
}

}  // namespace tsr
