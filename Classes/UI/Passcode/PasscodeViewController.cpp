#include "Classes/UI/Passcode/PasscodeViewController.h"

#include <algorithm>
#include <cmath>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr uint32_t kPasscodeLength = 4;

Ref<String> passcodeText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

Ref<UIImage> passcodeImage(const char16_t* name) { return ApplicationBundleImageNamed(String::literal(name).get()); }

Ref<UIColor> passcodeLabelColour() { return UIColor::colorWithRedGreenBlueAlpha(0.3, 0.3, 0.4, 1.0); }

OfficeFileManager* passcodeSettings() { return OfficeFileManager::defaultManager(); }

const Ref<String>& failedAttemptsKey() {
    static const Ref<String> key = String::literal(u"passcode_failed_attempts");
    return key;
}

// When the keypad takes entries again, in seconds since the reference date.
const Ref<String>& retryAfterKey() {
    static const Ref<String> key = String::literal(u"app_passcode_retry_after");
    return key;
}

double passcodeRetryAfter() {
    const Ref<Object> stored = passcodeSettings()->objectForKey(retryAfterKey().get());
    const auto* date = cast<Number>(stored.get());
    return date && std::isfinite(date->doubleValue()) ? date->doubleValue() : 0;
}

// The platform's grouped-table background: a pale blue-grey.
Ref<UIColor> groupedTableBackgroundColour() { return UIColor::colorWithRedGreenBlueAlpha(0.77, 0.80, 0.85, 1.0); }

}  // namespace

double PasscodeRetryWaitSeconds(int32_t failedAttempts) {
    if (failedAttempts < 5) return 0;
    if (failedAttempts == 5) return 60;
    if (failedAttempts == 6) return 5 * 60;
    if (failedAttempts == 7) return 15 * 60;
    return 60 * 60;
}

PasscodeViewController::PasscodeViewController() = default;

PasscodeViewController::~PasscodeViewController() {
    if (m_hiddenField && m_observingText) m_hiddenField->removeTarget(m_textChangeToken);
    if (m_retryWaitTimer) RunLoop::mainRunLoop().invalidateTimer(m_retryWaitTimer);
}

void PasscodeViewController::setActualPasscode(const String* passcode) {
    m_psRememberPasscode = passcode ? Ref<String>(String::create(passcode->view())) : String::literal(u"");
}

void PasscodeViewController::dismiss() {
    if (m_hiddenField) m_hiddenField->resignFirstResponder();
}

bool PasscodeViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientation::Portrait;
}

void PasscodeViewController::layoutChildren() {
    const double width = view()->frame().size.width;
    if (tsr::UIView* table = view()->viewWithTag(kTableTag)) table->setFrame(RectMake(0, 0, width, 184));
    if (tsr::UIView* prompt = view()->viewWithTag(kPromptLabelTag)) prompt->setFrame(RectMake(0, 25, width, 18));
}

UIImageView* PasscodeViewController::digit(int index) const {
    switch (index) {
        case 1: return digit1.get();
        case 2: return digit2.get();
        case 3: return digit3.get();
        case 4: return digit4.get();
        default: return nullptr;
    }
}

void PasscodeViewController::loadView() {
    Ref<tsr::UIView> root = make<tsr::UIView>(UIScreen::mainScreen()->bounds());
    root->setBackgroundColor(UIColor::blackColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    const double width =
        IsIPad() ? contentSizeForViewInPopoverView().width : UIScreen::mainScreen()->bounds().size.width;

    Ref<UITableView> table = ext::UITableView::tableWithFrame(RectMake(0, 0, width, 184), UITableView::StyleGrouped);
    table->setBackgroundColor(groupedTableBackgroundColour());
    table->setTag(kTableTag);
    table->setDelegate(this);
    root->addSubview(table);

    setTitle(passcodeText(u"Enter Passcode"));

    Ref<UILabel> prompt = ext::UIView::viewWithFrame<UILabel>(RectMake(0, 25, width, 18));
    prompt->setTextAlignment(UILabel::TextAlignment::Center);
    prompt->setFont(UIBoldSystemFont(16));
    prompt->setText(passcodeText(u"Enter a passcode"));
    prompt->setBackgroundColor(UIColor::clearColor());
    prompt->setTag(kPromptLabelTag);
    prompt->setShadowColor(UIColor::whiteColor());
    prompt->setShadowOffset({1, 1});
    prompt->setTextColor(passcodeLabelColour());

    Ref<UILabel> error = ext::UIView::viewWithFrame<UILabel>(RectMake(0, 140, width, 18));
    error->setTextAlignment(UILabel::TextAlignment::Center);
    error->setFont(UISystemFont(14));
    error->setTag(kErrorLabelTag);

    const Ref<UIImage> empty = passcodeImage(u"passcode_empty.png");
    const Size digitSize = empty ? empty->size() : Size{0, 0};
    double x = 15;
    for (Ref<UIImageView>* slot : {&digit1, &digit2, &digit3, &digit4}) {
        *slot = make<UIImageView>(empty);
        (*slot)->setFrame(RectMake(x, 60, digitSize.width, digitSize.height));
        x = std::floor(x + digitSize.width + 10);
    }
    for (Ref<UIImageView>* slot : {&digit1, &digit2, &digit3, &digit4}) root->addSubview(*slot);
    root->addSubview(prompt);
    root->addSubview(error);
    setErrorLabel(String::literal(u"").get());

    m_hiddenField = make<UITextField>(Rect{{-100, -100}, {50, 30}});
    m_hiddenField->setText(String::literal(u""));
    m_hiddenField->traits().keyboardType = UITextInputTraits::Keyboard::NumberPad;
    if (IsIPad()) addiPadNumericKeypad();
    root->addSubview(m_hiddenField);
    if (!IsIPad()) m_hiddenField->becomeFirstResponder();

    // The field's own edits (the phone's number pad) refresh the digits.
    m_textChangeToken =
        m_hiddenField->addTarget([this](UIControl*, UIEvent*) { updateDigits(); }, UIControlEventEditingChanged);
    m_observingText = true;
    updateDigits();
    if (m_settingPasscode) resetFailedAttempts();
    showFailedAttempts();
    if (!m_settingPasscode) refreshRetryWait();
}

void PasscodeViewController::addiPadNumericKeypad() {
    const Ref<UIImage> normal = passcodeImage(u"keypad_button.png");
    const Ref<UIImage> selected = passcodeImage(u"keypad_button_selected.png");
    const Size keySize = normal ? normal->size() : Size{0, 0};
    double x = 0, y = 184;
    for (int n = 1; n <= 12; ++n) {
        Ref<UIButton> key = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
        key->setFrame(RectMake(x, y, keySize.width, keySize.height));
        key->setBackgroundImage(normal, UIControlStateNormal);
        key->setBackgroundImage(n == 10 ? normal : selected, UIControlStateHighlighted);
        key->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        if (key->titleLabel()) key->titleLabel()->setFont(UIBoldSystemFont(24));
        if (n <= 9 || n == 11) {
            key->setTitle(String::fromUTF8(n == 11 ? "0" : std::to_string(n)), UIControlStateNormal);
            key->addTarget([this](UIControl* sender, UIEvent*) { numericKeyPressed(static_cast<UIButton*>(sender)); },
                           UIControlEventTouchDown);
        } else if (n == 12) {
            key->setImage(passcodeImage(u"backspace.png"), UIControlStateNormal);
            key->addTarget([this](UIControl* sender, UIEvent*) { deleteKeyPressed(static_cast<UIButton*>(sender)); },
                           UIControlEventTouchDown);
        }
        view()->addSubview(key);
        if (n % 3 == 0) {
            y = std::floor(y + keySize.height);
            x = 0;
        } else {
            x = std::floor(x + keySize.width);
        }
    }
}

void PasscodeViewController::numericKeyPressed(UIButton* key) {
    if (!key) return;
    appendToHiddenField(key->titleForState(UIControlStateNormal));
}

void PasscodeViewController::appendToHiddenField(const String* text) {
    if (!m_hiddenField || !text) return;
    if (!m_settingPasscode && refreshRetryWait()) return;
    const String* current = m_hiddenField->text();
    std::u16string entry = current ? std::u16string(current->view()) : std::u16string();
    entry.append(text->view());
    m_hiddenField->setText(String::create(std::move(entry)));
    updateDigits();
}

void PasscodeViewController::deleteKeyPressed(UIButton*) {
    if (!m_hiddenField) return;
    const String* current = m_hiddenField->text();
    if (current && !current->view().empty())
        m_hiddenField->setText(String::create(std::u16string(current->view().substr(0, current->view().size() - 1))));
    updateDigits();
}

void PasscodeViewController::updateDigits() {
    if (!m_hiddenField || !m_observingText) return;
    // What the phone's keyboard typed while entries wait is dropped.
    if (!m_settingPasscode && refreshRetryWait() && m_hiddenField->text() && m_hiddenField->text()->length())
        m_hiddenField->setText(String::literal(u""));
    const String* entry = m_hiddenField->text();
    const uint32_t length = entry ? entry->length() : 0;
    if (length > kPasscodeLength) return;
    const Ref<UIImage> filled = passcodeImage(u"passcode.png");
    const Ref<UIImage> empty = passcodeImage(u"passcode_empty.png");
    for (uint32_t i = 1; i <= kPasscodeLength; ++i) digit(static_cast<int>(i))->setImage(i <= length ? filled : empty);
    if (length == kPasscodeLength) handlePasscodeEntered();
}

void PasscodeViewController::handlePasscodeEntered() {
    // The action usually dismisses the screen, which may release this controller.
    const Ref<PasscodeViewController> keepAlive(this);
    const Ref<String> entry = String::create(m_hiddenField->text()->view());
    auto* prompt = dynamic_cast<UILabel*>(view()->viewWithTag(kPromptLabelTag));
    if (m_settingPasscode && !m_bConfirmingPasscode) {
        m_bConfirmingPasscode = true;
        if (!prompt) return;
        prompt->setText(passcodeText(u"Re-enter your passcode"));
        setErrorLabel(String::literal(u"").get());
        m_psRememberPasscode = entry;
        m_hiddenField->setText(String::literal(u""));
        updateDigits();
        return;
    }
    if (!m_target) return;
    // A check compares with the stored salted record; a confirmation with the first entry.
    const bool matches = m_settingPasscode ? RirizoReruzu::MatchString(entry.get(), m_psRememberPasscode.get())
                                           : PasscodeMatchesRecord(entry.get(), m_psRememberPasscode.get());
    m_hiddenField->setText(String::literal(u""));
    if (matches) {
        if (m_settingPasscode) {
            m_psPasscode = entry;
            // The first entry has served its purpose.
            m_psRememberPasscode = nullptr;
        }
        if (m_action) m_action(m_target, this);
        resetFailedAttempts();
        if (m_observingText) m_hiddenField->removeTarget(m_textChangeToken);
        m_observingText = false;
        return;
    }
    if (m_settingPasscode) {
        setErrorLabel(passcodeText(u"Passcodes did not match. Try again.").get());
        m_psRememberPasscode = nullptr;
    } else {
        incrementFailedAttempts();
        showFailedAttempts();
    }
    if (prompt) prompt->setText(passcodeText(u"Enter a passcode"));
    m_bConfirmingPasscode = false;
    if (!m_settingPasscode) refreshRetryWait();
    updateDigits();
}

void PasscodeViewController::setErrorLabel(const String* text) {
    auto* label = isViewLoaded() ? dynamic_cast<UILabel*>(view()->viewWithTag(kErrorLabelTag)) : nullptr;
    if (!label) return;
    label->setText(text ? Ref<String>(String::create(text->view())) : String::literal(u""));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(passcodeLabelColour());
    label->setShadowColor(UIColor::whiteColor());
    label->setShadowOffset({1, 1});
}

void PasscodeViewController::incrementFailedAttempts() {
    const int32_t count = passcodeSettings()->getIntegerSetting(failedAttemptsKey().get());
    const int32_t failed = count == INT32_MAX ? count : std::max(count, 0) + 1;
    passcodeSettings()->setIntegerSettingForKey(failed, failedAttemptsKey().get());
    if (const double wait = PasscodeRetryWaitSeconds(failed); wait > 0) {
        const Ref<Number> until = Number::withDouble(Date::currentTimeIntervalSinceReferenceDate() + wait);
        passcodeSettings()->setObjectForKey(until.get(), retryAfterKey().get());
    }
    // Written at once: an application ended between two tries must not forget either.
    passcodeSettings()->synchronize();
}

void PasscodeViewController::resetFailedAttempts() {
    passcodeSettings()->setIntegerSettingForKey(0, failedAttemptsKey().get());
    if (passcodeRetryAfter() != 0) passcodeSettings()->removeObjectForKey(retryAfterKey().get());
}

bool PasscodeViewController::refreshRetryWait() {
    if (m_retryWaitTimer) RunLoop::mainRunLoop().invalidateTimer(m_retryWaitTimer);
    m_retryWaitTimer = 0;
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    double until = passcodeRetryAfter();
    // A clock put back leaves a wait no longer than the longest there is.
    const double longest = PasscodeRetryWaitSeconds(INT32_MAX);
    if (until - now > longest) {
        until = now + longest;
        passcodeSettings()->setObjectForKey(Number::withDouble(until).get(), retryAfterKey().get());
        passcodeSettings()->synchronize();
    }
    const bool waiting = until > now;
    if (isViewLoaded()) {
        for (const Ref<tsr::UIView>& child : view()->subviews())
            if (auto* key = dynamic_cast<UIButton*>(child.get())) key->setEnabled(!waiting);
        if (auto* prompt = dynamic_cast<UILabel*>(view()->viewWithTag(kPromptLabelTag))) {
            const int64_t minutes = waiting ? int64_t(std::ceil((until - now) / 60)) : 0;
            const Ref<String> number = String::fromUTF8(std::to_string(minutes));
            prompt->setText(!waiting       ? passcodeText(u"Enter a passcode")
                            : minutes == 1 ? passcodeText(u"PASSCODE_TRY_AGAIN_IN_ONE")
                                           : RirizoReruzu::Replace(passcodeText(u"PASSCODE_TRY_AGAIN_IN_X").get(),
                                                                   String::literal(u"{0}").get(), number.get(), false));
        }
    }
    if (!waiting) return false;
    // Looked at again when the minutes left go down by one, and when none are left.
    const double left = until - now;
    const double next = left - std::floor((left - 1e-9) / 60) * 60;
    const WeakRef<PasscodeViewController> self(this);
    m_retryWaitTimer = RunLoop::mainRunLoop().scheduleTimer(std::max(next, 0.001), false, [self] {
        if (const Ref<PasscodeViewController> keypad = self.lock()) {
            keypad->m_retryWaitTimer = 0;
            keypad->refreshRetryWait();
        }
    });
    return true;
}

void PasscodeViewController::showFailedAttempts() {
    const int32_t count = passcodeSettings()->getIntegerSetting(failedAttemptsKey().get());
    auto* label = isViewLoaded() ? dynamic_cast<UILabel*>(view()->viewWithTag(kErrorLabelTag)) : nullptr;
    if (count < 1 || !label) return;
    const Ref<String> number = String::fromUTF8(std::to_string(count));
    label->setText(RirizoReruzu::Replace(passcodeText(u"X_FAILED_ATTEMPTS").get(), String::literal(u"{0}").get(),
                                         number.get(), false));
    label->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.5, 0, 0, 1.0));
    label->setTextColor(UIColor::whiteColor());
    label->setShadowColor(UIColor::clearColor());
    label->setShadowOffset({0, 0});
}

// ---- the tablet cover

void UIViewPasscodeLayoutController::willRotateToInterfaceOrientation(UIInterfaceOrientation, double) {
    if (view()->subviews().empty()) return;
    tsr::UIView* keypad = view()->subviews().front().get();
    tsr::UIView::animateWithDuration(0.1, [keypad] {
        keypad->setAlpha(0);
        keypad->setHidden(true);
    });
}

void UIViewPasscodeLayoutController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    UIViewController::didRotateFromInterfaceOrientation(orientation);
    if (view()->subviews().empty()) return;
    tsr::UIView* keypad = view()->subviews().front().get();
    Size size{0, 0};
    if (!IsIPad()) size = keypad->frame().size;
    else if (m_passcodeViewController) size = m_passcodeViewController->contentSizeForViewInPopoverView();
    const double barHeight = m_navController ? m_navController->navigationBar()->frame().size.height : 0;
    const Size cover = view()->frame().size;
    keypad->setFrame(
        {{(cover.width - size.width) / 2, (cover.height - size.height) / 2}, {size.width, size.height + barHeight}});
    tsr::UIView::animateWithDuration(0.2, [keypad] {
        keypad->setAlpha(1);
        keypad->setHidden(false);
    });
}

}  // namespace tsr
