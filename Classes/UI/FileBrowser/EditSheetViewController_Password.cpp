// Giving a closed document a password, or replacing its password: the document is loaded (with
// its present password when it has one), the new password is asked twice, and the item is saved
// with it, which writes the file encrypted (or uploads it). Every way out leaves the item
// unloaded and the page uncovered. What is typed is taken out of the prompt as soon as it has
// been read, and the first entry is dropped once the confirmation has been compared.
#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeSandboxDocument.h"
#include "Classes/UI/FileBrowser/EditSheetViewController.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/ui/UITextField.h"

namespace tsr {

namespace {

Ref<String> passwordText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// The entry of a prompt, taken out of its field so that it lives on in no view.
Ref<String> takePasswordEntry(UIAlertView* alert) {
    UITextField* field = alert ? alert->textFieldAtIndex(0) : nullptr;
    Ref<String> entered = field && field->text() ? String::create(field->text()->view()) : String::literal(u"");
    if (field) field->setText(String::literal(u""));
    return entered;
}

void plainPasswordAlert(const char16_t* title, const char16_t* message) {
    ext::UIAlertView::alertWithTitle(passwordText(title).get(), passwordText(message).get(), nullptr,
                                     passwordText(u"OK").get(), {})
        ->show();
}

}  // namespace

void EditSheetViewController::setPassword() {
    if (!m_sheet) return;
    if (m_sheet->isLoaded()) {
        plainPasswordAlert(u"CANNOT_SET_PASSWORD", u"CANT_SET_PWD_ON_OPEN_FILE");
        return;
    }
    setPassword(false);
}

void EditSheetViewController::setPassword(bool fetched) {
    if (!m_sheet) return;
    Ref<EditSheetViewController> self(this);
    if (StorageService* service = m_sheet->service()) {
        service->setLoadedDelegate(this, [](Object* target, Object*) {
            if (auto* page = cast<EditSheetViewController>(target)) page->loadedToSetPassword();
        });
        // A failed download must not leave the page covered.
        service->setErrorDelegate(this, [](Object* target, Object*) {
            if (auto* page = cast<EditSheetViewController>(target)) page->passwordLoadFailed();
        });
    } else if (OfficeSandboxDocument* document = m_sheet->sandboxDocument()) {
        document->setLoadedDelegate(this);
        document->setLoadedSelector([](Object* target) {
            if (auto* page = cast<EditSheetViewController>(target)) page->loadedToSetPassword();
        });
    }
    bool asynchronous = false;
    bool requiresPassword = false;
    const bool loaded = m_sheet->load(fetched, &asynchronous, &requiresPassword);
    if (!loaded && !requiresPassword) return;
    if (asynchronous) {
        showActivityScreen(true);
        return;
    }
    if (!m_sheet->service()) m_sheet->unLoad();
    setPasswordWithTag(requiresPassword ? kExistingPasswordTag : kNewPasswordTag);
}

void EditSheetViewController::setPasswordWithTag(int32_t tag) {
    const char16_t* title = u"Set Password";
    const char16_t* message = u"ENTER_NEW_PASSWORD_FOR_FILE";
    switch (tag) {
        case kExistingPasswordTag: message = u"ENTER_EXISTING_PASSWORD"; break;
        case kConfirmPasswordTag:
            title = u"CONFIRM_PASSWORD";
            message = u"CONFIRM_FILE_PASSWORD_TEXT";
            break;
        case kWrongPasswordTag:
            title = u"INCORRECT_PASSWORD_TITLE";
            message = u"INCORRECT_PASSWORD_TEXT";
            break;
        default: break;
    }
    const Ref<String> ok = passwordText(u"OK");
    Ref<UITextAlert> alert = make<UITextAlert>(passwordText(title).get(), passwordText(message).get(), this,
                                               passwordText(u"Cancel").get(), ext::ButtonTitles{ok.get()});
    if (UITextField* field = alert->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Center);
        field->setPlaceholder(passwordText(u"Enter Password"));
        field->setSecureTextEntry(true);
    }
    alert->setTag(tag);
    alert->show();
    if (UITextField* field = alert->textField()) field->becomeFirstResponder();
}

void EditSheetViewController::loadedToSetPassword() { setPassword(true); }

void EditSheetViewController::loadedForSetPassword() {
    if (!m_sheet) return;
    if (StorageService* service = m_sheet->service()) {
        service->setSavedDelegate(this, [](Object* target, Object*) {
            if (auto* page = cast<EditSheetViewController>(target)) page->serviceSaveFinished();
        });
    } else if (OfficeSandboxDocument* document = m_sheet->sandboxDocument()) {
        document->setSavedDelegate(this);
        document->setSavedSelector([](Object* target) {
            if (auto* page = cast<EditSheetViewController>(target)) page->serviceSaveFinished();
        });
    } else {
        return;
    }
    m_sheet->save();
}

void EditSheetViewController::serviceSaveFinished() {
    showActivityScreen(false);
    if (m_sheet) m_sheet->unLoad();
}

void EditSheetViewController::passwordLoadFailed() {
    endPasswordFlow();
    plainPasswordAlert(u"Load Failed", u"Load Failed");
}

// Every way out: nothing left in memory, nothing covering the page, no entry held.
void EditSheetViewController::endPasswordFlow() {
    if (m_sheet) m_sheet->unLoad();
    showActivityScreen(false);
    m_psFirstPassword = nullptr;
}

void EditSheetViewController::answerPassword(UIAlertView* alert, int32_t tag, int32_t buttonIndex) {
    Ref<String> entered = takePasswordEntry(alert);
    if (!m_sheet) return;
    if (buttonIndex != 1) {
        endPasswordFlow();
        return;
    }
    switch (tag) {
        case kExistingPasswordTag:
        case kWrongPasswordTag: {
            m_sheet->setPassword(entered);
            bool asynchronous = false;
            bool requiresPassword = false;
            const bool loaded = m_sheet->load(true, &asynchronous, &requiresPassword);
            if (loaded && m_sheet->isLoaded()) setPasswordWithTag(kNewPasswordTag);
            else if (requiresPassword) setPasswordWithTag(kWrongPasswordTag);
            else passwordLoadFailed();
            break;
        }
        case kNewPasswordTag:
            m_psFirstPassword = RirizoReruzu::newStringWithString(entered.get(), true, 0);
            setPasswordWithTag(kConfirmPasswordTag);
            break;
        case kConfirmPasswordTag: {
            const bool match = RirizoReruzu::MatchString(entered.get(), m_psFirstPassword.get());
            m_psFirstPassword = nullptr;
            if (!match) {
                endPasswordFlow();
                plainPasswordAlert(u"CONFIRM_PASSWORD_MISMATCH_TITLE", u"CONFIRM_PASSWORD_MISMATCH_TEXT");
                break;
            }
            if (StorageService* service = m_sheet->service()) {
                service->setLoadedDelegate(this, [](Object* target, Object*) {
                    if (auto* page = cast<EditSheetViewController>(target)) page->loadedForSetPassword();
                });
            } else if (OfficeSandboxDocument* document = m_sheet->sandboxDocument()) {
                document->setLoadedDelegate(this);
                document->setLoadedSelector([](Object* target) {
                    if (auto* page = cast<EditSheetViewController>(target)) page->loadedForSetPassword();
                });
            }
            bool asynchronous = false;
            bool requiresPassword = false;
            const bool loaded = m_sheet->load(true, &asynchronous, &requiresPassword);
            // Without the document in memory nothing may be written: a save now would write
            // whatever the item holds, not the document under its new password.
            if (!loaded || asynchronous || !m_sheet->isLoaded()) {
                passwordLoadFailed();
                break;
            }
            m_sheet->setPassword(entered);
            const bool held = m_sheet->service() || m_sheet->sandboxDocument();
            if (StorageService* service = m_sheet->service()) {
                service->setSavedDelegate(this, [](Object* target, Object*) {
                    if (auto* page = cast<EditSheetViewController>(target)) page->serviceSaveFinished();
                });
                service->setErrorDelegate(this, [](Object* target, Object*) {
                    if (auto* page = cast<EditSheetViewController>(target)) page->serviceSaveFinished();
                });
            }
            if (OfficeSandboxDocument* document = m_sheet->sandboxDocument()) {
                document->setSavedDelegate(this);
                document->setSavedSelector([](Object* target) {
                    if (auto* page = cast<EditSheetViewController>(target)) page->serviceSaveFinished();
                });
            }
            if (held) showActivityScreen(true);
            const bool saved = m_sheet->save();
            if (!held) {
                m_sheet->unLoad();
                showActivityScreen(false);
                if (!saved) plainPasswordAlert(u"Error", u"Save Failed");
            }
            break;
        }
        default: break;
    }
}

}  // namespace tsr
