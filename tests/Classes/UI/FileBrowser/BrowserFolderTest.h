#pragma once
// The application launched on the headless host over an emptied document folder, with the
// alerts its screens show answered as a person would: the text typed into the field, then a
// button. Shared by the browser's opening, information-page and scripted-run tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr::testing {

class BrowserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        folder = CurrentDocumentsFolder()->toUTF8();
        clearFolder();
        delegate->setSortType(1);
        UIAlertView::takeShownAlerts();
    }
    void TearDown() override {
        while (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        if (delegate) {
            delegate->setOpenSheet(nullptr);
            delegate->setSortType(2);
            delegate->setSubDir123(String::literal(u""));
        }
        clearFolder();
    }
    void clearFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    // The alert shown last and not yet answered.
    UIAlertView* standing() {
        std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
        if (!shown.empty()) {
            last = shown.back();
            answered = false;
        }
        return last && !answered ? last.get() : nullptr;
    }
    int32_t standingTag() {
        UIAlertView* alert = standing();
        return alert ? alert->tag() : -1;
    }
    std::string standingMessage() {
        UIAlertView* alert = standing();
        return alert && alert->message() ? alert->message()->toUTF8() : std::string();
    }
    // Answers the alert standing now: the text typed into its field, then the button.
    void answerAlert(const char* typed, int32_t button) {
        UIAlertView* alert = standing();
        ASSERT_NE(alert, nullptr);
        if (typed) {
            ASSERT_NE(alert->textFieldAtIndex(0), nullptr);
            alert->textFieldAtIndex(0)->setText(String::fromUTF8(typed));
        }
        const Ref<UIAlertView> held(alert);
        answered = true;
        alert->dismissWithClickedButtonIndex(button);
        app.host.runUntilIdle();
        app.host.advance(1);  // the alert's fade-out
    }

    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string folder;
    Ref<UIAlertView> last;
    bool answered = false;
};

}  // namespace tsr::testing
