// The passcode lock end to end on the headless host: no cover without a passcode; a new passcode
// typed twice on the keypad's keys leaves a salted record in the key file and nothing in the
// settings (checked by plistlib and hashlib); a relaunch covers the window without Cancel, wrong
// entries count on disk and show, the right one lifts the cover; an activation asks again; the
// confirming prompt before the lock is removed has Cancel and says how it ended. On a phone the
// number pad's text reaches the keypad. The cover with three failed attempts is compared with its
// reference picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/PlatformUserDefaults.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Passcode/PasscodeKeypadTaps.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

bool passcodeFlowOnPhone() { return std::getenv("TSR_PASSCODE_PHONE_CHILD") != nullptr; }

// The keypad the flow shows now: the cover's on a tablet start-up, else the presented one.
PasscodeViewController* shownKeypad(RozadeDirudAzaRazuzedi* delegate) {
    if (auto* cover = dynamic_cast<UIViewPasscodeLayoutController*>(delegate->passCodeTemporaryViewController()))
        if (cover->passcodeViewController()) return cover->passcodeViewController();
    UIViewController* presenter =
        delegate->splitController()        ? static_cast<UIViewController*>(delegate->splitController())
        : delegate->masterViewController() ? static_cast<UIViewController*>(delegate->masterViewController())
                                           : static_cast<UIViewController*>(delegate->navigationController());
    auto* navigation =
        presenter ? dynamic_cast<UINavigationController*>(presenter->presentedViewController()) : nullptr;
    return navigation ? dynamic_cast<PasscodeViewController*>(navigation->topViewController()) : nullptr;
}

// Digits typed as a person would: the tablet keypad's keys tapped, or the phone's number pad.
void typePasscode(HeadlessHost& host, PasscodeViewController* keypad, const std::string& digits) {
    ASSERT_NE(keypad, nullptr);
    if (passcodeFlowOnPhone()) {
        for (const char c : digits) ASSERT_TRUE(host.insertText(std::u16string(1, static_cast<char16_t>(c))));
        return;
    }
    TapPasscodeKeys(host, keypad, digits);
}

std::string checkPasscodeFiles(const std::string& record, const std::string& passcode, int failed) {
    OfficeFileManager::defaultManager()->synchronize();
    const std::string home = std::getenv("TESSARY_HOME");
    const ToolRun run = RunPythonChecker(FixturePath("app/passcode/check_passcode_files.py") + " '" +
                                         platformstore::PlatformUserDefaults::standardFilePath() + "' --record '" +
                                         record + "' --passcode " + passcode + " --failed " + std::to_string(failed) +
                                         " --keychain '" + home + "/Library/Keychain'");
    return run.output;
}

struct PasscodeNotices {
    PasscodeNotices() {
        for (const char16_t* name : {u"passcode_prompt_successful", u"passcode_setting_cancelled"})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(),
                [this](const String* posted, const Dictionary*) { seen.push_back(posted->toUTF8()); }));
    }
    ~PasscodeNotices() {
        for (uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    }
    std::vector<uint64_t> tokens;
    std::vector<std::string> seen;
};

int runPasscodeChild(const std::string& test, const std::string& environment) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const ToolRun run = RunShell("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE " +
                                 environment + " '" + self + "' --gtest_filter='" + test + "' 2>&1");
    if (run.status != 0 || run.output.find("[  PASSED  ] 1 test.") == std::string::npos) {
        ADD_FAILURE() << run.output;
        return 1;
    }
    return 0;
}

}  // namespace

TEST(PasscodeFlowEndToEnd, SetRelaunchWrongRightActivateAndRemove) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    const Size size = passcodeFlowOnPhone() ? HeadlessHost::kPhoneSize : HeadlessHost::kTabletSize;
    PasscodeNotices notices;
    {
        // No passcode: launch shows no cover and no keypad.
        HeadlessApplicationHost app(size);
        ASSERT_EQ(app.launch<RozadeDirudAzaRazuzedi>(), 0);
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        delegate->setPasscode(nullptr);
        ASSERT_EQ(app.launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        EXPECT_EQ(delegate->passCodeTemporaryViewController(), nullptr);
        EXPECT_EQ(shownKeypad(delegate), nullptr);
        if (delegate->splitController()) {
            EXPECT_EQ(delegate->splitController()->overlayViewController(), nullptr);
        }

        // The lock switched on: 1234 twice on the keypad.
        delegate->setNewPasscode();
        app.host.runUntilIdle();
        EXPECT_TRUE(delegate->isSettingPasscode());
        PasscodeViewController* keypad = shownKeypad(delegate);
        ASSERT_NE(keypad, nullptr);
        ASSERT_NE(keypad->navigationItem()->rightBarButtonItem(), nullptr);
        EXPECT_EQ(keypad->navigationItem()->rightBarButtonItem()->systemItem(), UIBarButtonItem::SystemItemCancel);
        typePasscode(app.host, keypad, "1234");
        typePasscode(app.host, keypad, "1234");
        app.host.advance(1);
        EXPECT_FALSE(delegate->isSettingPasscode());
        ASSERT_TRUE(delegate->isPasscoded());
        EXPECT_TRUE(notices.seen.empty());
        EXPECT_EQ(checkPasscodeFiles(delegate->getPasscode()->toUTF8(), "1234", 0), "ok\n");
    }
    {
        // A relaunch covers the window; there is no Cancel.
        HeadlessApplicationHost app(size);
        ASSERT_EQ(app.launch<RozadeDirudAzaRazuzedi>(), 0);
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate->passCodeTemporaryViewController(), nullptr);
        if (!passcodeFlowOnPhone()) {
            EXPECT_EQ(delegate->splitController()->overlayViewController(),
                      delegate->passCodeTemporaryViewController());
            EXPECT_EQ(delegate->passCodeTemporaryViewController()->view()->frame().size.width, 1024);
        }
        PasscodeViewController* keypad = shownKeypad(delegate);
        ASSERT_NE(keypad, nullptr);
        EXPECT_EQ(keypad->navigationItem()->rightBarButtonItem(), nullptr);
        for (const char* wrong : {"0000", "1243", "4321"}) typePasscode(app.host, keypad, wrong);
        auto* error = dynamic_cast<UILabel*>(keypad->view()->viewWithTag(PasscodeViewController::kErrorLabelTag));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text()->toUTF8(), "3 Failed Passcode Attempts");
        EXPECT_EQ(checkPasscodeFiles(delegate->getPasscode()->toUTF8(), "1234", 3), "ok\n");
        if (!passcodeFlowOnPhone()) {
            // The cover as drawn, against the reference (the same program draws both: only font
            // rasterising may differ between machines, so the structural similarity must exceed
            // 0.98).
            app.host.advance(1);
            app.host.composeAll();
            const std::string reference = FixturePath("app/passcode/cover_three_failed_tablet.png");
            if (std::getenv("TSR_WRITE_PASSCODE_REFERENCES")) ASSERT_TRUE(app.host.writePNG(reference));
            ASSERT_TRUE(std::filesystem::exists(reference));
            const graphics::Image* drawn = app.host.image();
            const std::vector<double> ours = GreyOfImage(*drawn), theirs = GreyOfPNGFile(reference);
            ASSERT_EQ(ours.size(), theirs.size());
            EXPECT_GT(StructuralSimilarity(ours, theirs, drawn->width(), drawn->height()), 0.98);
        }
        typePasscode(app.host, keypad, "1234");
        app.host.advance(1);
        EXPECT_EQ(delegate->passCodeTemporaryViewController(), nullptr);
        EXPECT_EQ(shownKeypad(delegate), nullptr);
        if (!passcodeFlowOnPhone()) EXPECT_EQ(delegate->splitController()->overlayViewController(), nullptr);
        EXPECT_TRUE(notices.seen.empty());
        EXPECT_EQ(checkPasscodeFiles(delegate->getPasscode()->toUTF8(), "1234", 0), "ok\n");

        // Leaving and coming back asks again.
        UIApplication::sharedApplication()->resignActive();
        UIApplication::sharedApplication()->becomeActive();
        app.host.runUntilIdle();
        keypad = shownKeypad(delegate);
        ASSERT_NE(keypad, nullptr);
        EXPECT_FALSE(keypad->settingPasscode());
        typePasscode(app.host, keypad, "1234");
        app.host.advance(1);
        EXPECT_EQ(shownKeypad(delegate), nullptr);
        // A phone shows no cover after an activation, so its prompt ends as a confirming one does,
        // with the notice; the settings page acts only on the notices of prompts it asked for.
        if (passcodeFlowOnPhone()) {
            EXPECT_EQ(notices.seen, std::vector<std::string>{"passcode_prompt_successful"});
            notices.seen.clear();
        } else {
            EXPECT_TRUE(notices.seen.empty());
        }

        // Removing the lock asks first, with Cancel; cancelling leaves the lock on.
        delegate->promptForPasscode();
        app.host.runUntilIdle();
        keypad = shownKeypad(delegate);
        ASSERT_NE(keypad, nullptr);
        UIBarButtonItem* cancel = keypad->navigationItem()->rightBarButtonItem();
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->sendAction());
        app.host.advance(1);
        EXPECT_EQ(notices.seen, std::vector<std::string>{"passcode_setting_cancelled"});
        EXPECT_TRUE(delegate->isPasscoded());
        EXPECT_EQ(shownKeypad(delegate), nullptr);
        delegate->promptForPasscode();
        app.host.runUntilIdle();
        typePasscode(app.host, shownKeypad(delegate), "1234");
        app.host.advance(1);
        EXPECT_EQ(notices.seen, (std::vector<std::string>{"passcode_setting_cancelled", "passcode_prompt_successful"}));
        EXPECT_EQ(shownKeypad(delegate), nullptr);

        // A new passcode cancelled stores nothing.
        const std::string before = delegate->getPasscode()->toUTF8();
        delegate->setNewPasscode();
        app.host.runUntilIdle();
        typePasscode(app.host, shownKeypad(delegate), "9999");
        ASSERT_TRUE(shownKeypad(delegate)->navigationItem()->rightBarButtonItem()->sendAction());
        app.host.advance(1);
        EXPECT_EQ(delegate->getPasscode()->toUTF8(), before);
        delegate->setPasscode(nullptr);
        app.launchWithoutDelegate();
    }
}

TEST(PasscodeFlowEndToEnd, TheSameOnAPhone) {
    if (passcodeFlowOnPhone()) GTEST_SKIP() << "the phone child runs the flow itself";
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    const std::string home = (std::filesystem::temp_directory_path() / "tsr-passcode-phone-XXXXXX").string();
    std::string pattern = home;
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    EXPECT_EQ(runPasscodeChild("PasscodeFlowEndToEnd.SetRelaunchWrongRightActivateAndRemove",
                               "TSR_PASSCODE_PHONE_CHILD=1 TESSARY_HOME='" + pattern + "'"),
              0);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

TEST(PasscodeFlowEndToEnd, OneCoverHoweverOftenItIsAskedFor) {
    HeadlessApplicationHost app(HeadlessHost::kTabletSize);
    ASSERT_EQ(app.launch<RozadeDirudAzaRazuzedi>(), 0);
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (passcodeFlowOnPhone()) GTEST_SKIP() << "tablet only";
    delegate->createPasscodeTemporaryViewController();
    const Ref<UIViewController> first(delegate->passCodeTemporaryViewController());
    ASSERT_NE(first, nullptr);
    delegate->createPasscodeTemporaryViewController();
    EXPECT_EQ(delegate->passCodeTemporaryViewController(), first.get());
    size_t covers = 0;
    for (const Ref<UIView>& view : delegate->splitController()->view()->subviews())
        covers += view.get() == first->view() ? 1 : 0;
    EXPECT_EQ(covers, 1u);
    // The right passcode of a start-up prompt lifts the cover and forgets it.
    Ref<PasscodeViewController> checked = make<PasscodeViewController>();
    checked->setSettingPasscode(false);
    delegate->passcodeValidated(checked.get());
    EXPECT_EQ(delegate->passCodeTemporaryViewController(), nullptr);
    EXPECT_EQ(delegate->splitController()->overlayViewController(), nullptr);
    EXPECT_EQ(first->view()->superview(), nullptr);
    app.launchWithoutDelegate();
}
