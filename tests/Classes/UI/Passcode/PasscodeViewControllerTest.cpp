// The passcode keypad driven by taps on its own tablet keys: sequences of keys as a table (set,
// confirm, mismatch, delete, check, wrong, right, the blank key, no target), what the labels,
// digits, entry field and the failed-attempts setting show afterwards, and the digits' layout
// from the image width.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformUserDefaults.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Passcode/PasscodeKeypadTaps.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

int32_t failedAttemptsSetting() {
    return OfficeFileManager::defaultManager()->getIntegerSetting(String::literal(u"passcode_failed_attempts").get());
}
void setFailedAttemptsSetting(int32_t count) {
    OfficeFileManager::defaultManager()->setIntegerSettingForKey(count,
                                                                 String::literal(u"passcode_failed_attempts").get());
}

std::string keypadLabel(PasscodeViewController* keypad, int32_t tag) {
    auto* label = dynamic_cast<UILabel*>(keypad->view()->viewWithTag(tag));
    return label && label->text() ? label->text()->toUTF8() : std::string("<none>");
}

int filledDigits(PasscodeViewController* keypad) {
    const Ref<Data> filled = ApplicationBundleImageNamed(String::literal(u"passcode.png").get())->pngData();
    int count = 0;
    for (int i = 1; i <= 4; ++i) {
        UIImage* shown = keypad->digit(i)->image();
        count += shown && shown->pngData()->isEqual(filled.get()) ? 1 : 0;
    }
    return count;
}

}  // namespace

class PasscodeKeypad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        delegate->setPasscode(String::literal(u"2580").get());
        record = delegate->getPasscode();
        ASSERT_NE(record, nullptr);
    }
    void TearDown() override {
        if (delegate) delegate->setPasscode(nullptr);
        setFailedAttemptsSetting(0);
        OfficeFileManager::defaultManager()->removeObjectForKey(String::literal(u"app_passcode_retry_after").get());
        // What the alerts and screens left on the run loop ends here, not in the next test.
        app->host.advance(1);
        app->host.runUntilIdle();
        app->launchWithoutDelegate();
    }
    // A keypad in the window, reporting acceptances into `accepted`.
    Ref<PasscodeViewController> showKeypad(bool setting, bool withTarget) {
        Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
        keypad->setSettingPasscode(setting);
        if (!setting) keypad->setActualPasscode(record.get());
        if (withTarget) keypad->setTarget(delegate);
        keypad->setAction([this](Object*, PasscodeViewController* sender) {
            accepted.push_back(sender->passcode() ? sender->passcode()->toUTF8() : std::string());
        });
        app->host.window()->addSubview(Ref<UIView>(keypad->view()));
        app->host.runUntilIdle();
        return keypad;
    }
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    Ref<String> record;
    std::vector<std::string> accepted;
};

TEST_F(PasscodeKeypad, KeySequencesEndInTheStateTheTableGives) {
    struct Row {
        const char* name;
        bool setting;
        int32_t countBefore;
        const char* keys;
        bool target;
        // After the keys:
        std::vector<std::string> accepted;  // the passcode each acceptance reported ("" for a check)
        const char* prompt;
        const char* error;
        int32_t count;
        const char* field;
        int filled;
        bool confirming;
    };
    // clang-format off
    const Row rows[] = {
        {"set and confirm", true, 4, "12341234", true, {"1234"}, "Re-enter your passcode", "", 0, "", 4, true},
        {"first entry only", true, 0, "1234", true, {}, "Re-enter your passcode", "", 0, "", 0, true},
        {"mismatch starts over", true, 0, "12341235", true, {}, "Enter a passcode",
         "Passcodes did not match. Try again.", 0, "", 0, false},
        {"after a mismatch a first entry", true, 0, "123412359999", true, {}, "Re-enter your passcode", "", 0, "", 0,
         true},
        {"delete inside an entry", true, 0, "12D3451345", true, {"1345"}, "Re-enter your passcode", "", 0, "", 4,
         true},
        {"delete on empty", true, 0, "DD", true, {}, "Enter a passcode", "", 0, "", 0, false},
        {"blank key does nothing", true, 0, "1BB2", true, {}, "Enter a passcode", "", 0, "12", 2, false},
        {"check right", false, 2, "2580", true, {""}, "Enter a passcode", "2 Failed Passcode Attempts", 0, "", 4,
         false},
        {"three wrong", false, 0, "111122223333", true, {}, "Enter a passcode", "3 Failed Passcode Attempts", 3, "",
         0, false},
        {"wrong then right", false, 0, "11112580", true, {""}, "Enter a passcode", "1 Failed Passcode Attempts", 0,
         "", 4, false},
        {"no target leaves the entry", false, 0, "2580", false, {}, "Enter a passcode", "", 0, "2580", 4, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        accepted.clear();
        setFailedAttemptsSetting(row.countBefore);
        Ref<PasscodeViewController> keypad = showKeypad(row.setting, row.target);
        TapPasscodeKeys(app->host, keypad.get(), row.keys);
        EXPECT_EQ(accepted, row.accepted);
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), row.prompt);
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kErrorLabelTag), row.error);
        EXPECT_EQ(failedAttemptsSetting(), row.count);
        EXPECT_EQ(keypad->hiddenField()->text()->toUTF8(), row.field);
        EXPECT_EQ(filledDigits(keypad.get()), row.filled);
        // Once an entry is accepted the keypad no longer follows its keys.
        if (!row.accepted.empty()) {
            TapPasscodeKeys(app->host, keypad.get(), "1");
            EXPECT_EQ(accepted.size(), row.accepted.size());
        } else {
            EXPECT_EQ(keypad->confirmingPasscode(), row.confirming);
        }
        // A check never keeps what was typed.
        if (!row.setting) {
            EXPECT_EQ(keypad->passcode(), nullptr);
        }
        keypad->view()->removeFromSuperview();
    }
}

TEST_F(PasscodeKeypad, OpeningInSettingModeClearsTheCountAndCheckingModeShowsIt) {
    setFailedAttemptsSetting(5);
    Ref<PasscodeViewController> checking = showKeypad(false, true);
    EXPECT_EQ(keypadLabel(checking.get(), PasscodeViewController::kErrorLabelTag), "5 Failed Passcode Attempts");
    EXPECT_EQ(failedAttemptsSetting(), 5);
    checking->view()->removeFromSuperview();
    Ref<PasscodeViewController> setting = showKeypad(true, true);
    EXPECT_EQ(failedAttemptsSetting(), 0);
    EXPECT_EQ(keypadLabel(setting.get(), PasscodeViewController::kErrorLabelTag), "");
    setting->view()->removeFromSuperview();
}

// From the fifth wrong check in a row the keypad takes no entry for a while, longer each time (1,
// 5 and 15 minutes, then an hour), on the run loop's clock, the count still shown; not even the
// right code is taken meanwhile. The time it is free again is in the settings file (read by
// plistlib), so a relaunch waits on; a clock put back waits no longer than an hour; the right code
// after the wait is taken and clears the count and the wait.
TEST_F(PasscodeKeypad, RepeatedWrongChecksWaitLongerEachTimeAcrossARelaunch) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    const Ref<String> retryKey = String::literal(u"app_passcode_retry_after");
    const auto keysEnabled = [](PasscodeViewController* keypad) {
        for (UIButton* key : PasscodeKeypadKeys(keypad))
            if (!key->isEnabled()) return false;
        return true;
    };
    Ref<PasscodeViewController> keypad = showKeypad(false, true);
    TapPasscodeKeys(app->host, keypad.get(), "1111222233334444");
    EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), "Enter a passcode");
    EXPECT_TRUE(keysEnabled(keypad.get()));
    struct Step {
        int32_t failed;
        const char* prompt;
        int minutes;
    };
    const Step steps[] = {{5, "Try again in 1 minute", 1},
                          {6, "Try again in 5 minutes", 5},
                          {7, "Try again in 15 minutes", 15},
                          {8, "Try again in 60 minutes", 60},
                          {9, "Try again in 60 minutes", 60}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.failed);
        TapPasscodeKeys(app->host, keypad.get(), "5555");
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), step.prompt);
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kErrorLabelTag),
                  std::to_string(step.failed) + " Failed Passcode Attempts");
        EXPECT_EQ(failedAttemptsSetting(), step.failed);
        EXPECT_FALSE(keysEnabled(keypad.get()));
        TapPasscodeKeys(app->host, keypad.get(), "2580");
        EXPECT_TRUE(accepted.empty());
        EXPECT_EQ(filledDigits(keypad.get()), 0);
        app->host.advance(step.minutes * 60 - 1);
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), "Try again in 1 minute");
        app->host.advance(1);
        EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), "Enter a passcode");
        EXPECT_TRUE(keysEnabled(keypad.get()));
    }

    // The tenth, and the application ends half way through the hour.
    TapPasscodeKeys(app->host, keypad.get(), "5555");
    const double until = Date::currentTimeIntervalSinceReferenceDate() + 3600;
    const ToolRun stored = RunPythonChecker(
        "-c 'import plistlib,sys; d=plistlib.load(open(sys.argv[1],\"rb\")); "
        "print(d.get(\"passcode_failed_attempts\"), round(d.get(\"app_passcode_retry_after\")))' '" +
        platformstore::PlatformUserDefaults::standardFilePath() + "'");
    EXPECT_EQ(stored.output, "10 " + std::to_string(std::llround(until)) + "\n");
    keypad->view()->removeFromSuperview();
    keypad = nullptr;
    app->host.advance(30 * 60);
    ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
    delegate = RozadeDirudAzaRazuzedi::shared();
    keypad = showKeypad(false, true);
    EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), "Try again in 30 minutes");
    EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kErrorLabelTag), "10 Failed Passcode Attempts");
    TapPasscodeKeys(app->host, keypad.get(), "2580");
    EXPECT_TRUE(accepted.empty());
    keypad->view()->removeFromSuperview();

    // A time a day away (the clock was put back since) waits an hour from now.
    OfficeFileManager::defaultManager()->setObjectForKey(
        Number::withDouble(Date::currentTimeIntervalSinceReferenceDate() + 86400).get(), retryKey.get());
    keypad = showKeypad(false, true);
    EXPECT_EQ(keypadLabel(keypad.get(), PasscodeViewController::kPromptLabelTag), "Try again in 60 minutes");
    app->host.advance(3600);
    TapPasscodeKeys(app->host, keypad.get(), "2580");
    EXPECT_EQ(accepted, std::vector<std::string>{""});
    EXPECT_EQ(failedAttemptsSetting(), 0);
    EXPECT_EQ(OfficeFileManager::defaultManager()->objectForKey(retryKey.get()), nullptr);
    keypad->view()->removeFromSuperview();
}

TEST_F(PasscodeKeypad, AStoredRecordThatIsNotOneNeverMatches) {
    // A damaged or foreign record in the key file: every entry is wrong, none crashes.
    for (const char16_t* damaged : {u"", u"2580", u"pbkdf2-sha256$0$00$00", u"pbkdf2-sha256$10$zz$00",
                                    u"pbkdf2-sha256$99999999999$00$00", u"$$$"}) {
        SCOPED_TRACE(String::literal(damaged)->toUTF8());
        accepted.clear();
        Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
        keypad->setSettingPasscode(false);
        keypad->setActualPasscode(String::literal(damaged).get());
        keypad->setTarget(delegate);
        keypad->setAction([this](Object*, PasscodeViewController*) { accepted.push_back("accepted"); });
        app->host.window()->addSubview(Ref<UIView>(keypad->view()));
        TapPasscodeKeys(app->host, keypad.get(), "2580");
        EXPECT_TRUE(accepted.empty());
        keypad->view()->removeFromSuperview();
    }
}

TEST_F(PasscodeKeypad, DigitsStandWhereTheImageWidthPutsThem) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder images;
    // A 20 by 16 empty digit, written by zlib and struct alone.
    const ToolRun made = RunPythonChecker(
        "-c 'import struct,zlib,sys\n"
        "def chunk(t,d): return struct.pack(\">I\",len(d))+t+d+struct.pack(\">I\",zlib.crc32(t+d)&0xffffffff)\n"
        "raw=b\"\".join(b\"\\x00\"+b\"\\xff\\xff\\xff\\xff\"*20 for _ in range(16))\n"
        "open(sys.argv[1],\"wb\").write(b\"\\x89PNG\\r\\n\\x1a\\n\"+chunk(b\"IHDR\",struct.pack(\">IIBBBBB\",20,16,8,6,"
        "0,0,0))"
        "+chunk(b\"IDAT\",zlib.compress(raw))+chunk(b\"IEND\",b\"\"))' '" +
        (images.path() / "passcode_empty.png").string() + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    SetApplicationImageFolderForTesting(images.path().string());
    Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
    keypad->view();
    SetApplicationImageFolderForTesting("");
    const double expected[] = {15, 45, 75, 105};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(keypad->digit(i)->frame().origin.x, expected[i - 1]) << i;
        EXPECT_EQ(keypad->digit(i)->frame().origin.y, 60) << i;
        EXPECT_EQ(keypad->digit(i)->frame().size.width, 20) << i;
    }
    // Without key images the twelve keys have no size, and still exist.
    EXPECT_EQ(PasscodeKeypadKeys(keypad.get()).size(), 12u);
    EXPECT_EQ(PasscodeKeypadKeys(keypad.get())[0]->frame().size.width, 0);
}

TEST_F(PasscodeKeypad, OnlyPortraitAndThePopoverSize) {
    Ref<PasscodeViewController> keypad = make<PasscodeViewController>();
    EXPECT_TRUE(keypad->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
    for (UIInterfaceOrientation other : {UIInterfaceOrientation::PortraitUpsideDown,
                                         UIInterfaceOrientation::LandscapeLeft, UIInterfaceOrientation::LandscapeRight})
        EXPECT_FALSE(keypad->shouldAutorotateToInterfaceOrientation(other));
    EXPECT_EQ(keypad->contentSizeForViewInPopover().width, 310);
    EXPECT_EQ(keypad->contentSizeForViewInPopover().height, 400);
}
