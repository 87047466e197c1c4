// The management glue: configuration dictionaries to switches and storage services as a table
// (case of keys and values, unknown words, wrong types, service ids), the same configuration
// twice, a configuration outside management, the authorisation states in and out of management,
// the feature ids and open-in answers from the library's file, and the end-to-end road from a
// management.plist written by plistlib through launch and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronCloudServicePolicy.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

using Acks = std::vector<std::pair<management::Connection::Applied, bool>>;

// Taking the acknowledgements empties the connection's list, so each call answers what came since
// the one before. They are reduced to pairs in the order of arrival, which lets a test compare the
// whole list with one expected value.
Acks takeManagementAcks() {
    Acks acks;
    for (const auto& ack : management::Connection::shared()->takeAcknowledgements())
        acks.push_back({ack.what, ack.success});
    return acks;
}

// TESSARY_HOME must be set before this is called: getenv answers null otherwise, and a std::string
// cannot be made from null.
std::string managementPlistPath() {
    return std::string(std::getenv("TESSARY_HOME")) + "/Library/Preferences/management.plist";
}

// The storage services' policy as handed over: "id=0|1" sorted, or "none".
std::string handedCloudPolicies() {
    Dictionary* handed = MobileIronCloudServicePolicy::lastHandedOverPolicies();
    // Nothing handed over reads "none", which differs from an empty dictionary, whose text would
    // be empty.
    if (!handed) return "none";
    std::vector<std::string> parts;
    for (const auto& [key, value] : handed->entries())
        parts.push_back(std::to_string(cast<Number>(key.get())->intValue()) + "=" +
                        (cast<Number>(value.get())->boolValue() ? "1" : "0"));
    // The sort is by text, not by number. The minus sign sorts before the digits, so -1, the id
    // that CS_ALL gets, comes first, as in "-1=0 4=1".
    std::sort(parts.begin(), parts.end());
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

// The ids stay in the order in which the service manager lists them, without sorting. No service
// enabled gives an empty text.
std::string enabledServiceIds() {
    std::string text;
    for (CloudServiceAccountDefinition* definition : CloudServiceSDK::sharedManager()->enabledServiceDefinitions())
        text += (text.empty() ? "" : " ") + std::to_string(definition->serviceId());
    return text;
}

// Answers the messages and also dismisses each alert with button 0, so none is left standing for a
// later check. An alert without a message adds an empty text, which keeps the number of entries
// equal to the number of alerts.
std::vector<std::string> takeAlertMessages() {
    std::vector<std::string> messages;
    for (const Ref<UIAlertView>& alert : UIAlertView::takeShownAlerts()) {
        messages.push_back(alert->message() ? alert->message()->toUTF8() : std::string());
        alert->dismissWithClickedButtonIndex(0);
    }
    return messages;
}

// Answers a plain Object reference, so that texts can stand beside arrays and numbers in one table
// of entries.
Ref<Object> configurationValue(const char* text) { return String::fromUTF8(text); }

}  // namespace

// Nearly all that these tests touch is shared by the whole process: the management file, the
// application delegate, the helper, the connection, the storage services and the sharing port.
// SetUp brings them to a known start outside management and TearDown puts them back, so a test
// that changes another shared setting has to restore it too.
class ManagementGlue : public ::testing::Test {
protected:
    void SetUp() override {
        // The file goes before the launch, because a launch that finds one brings the application
        // under management at once.
        std::filesystem::remove(managementPlistPath());
        // A policy that allows sharing starts the sharing server: on a free port, or the test
        // would fail wherever something else on the machine holds the default one.
        SetSharingServerPort(0);
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        // The delegate is asked for after the launch, which is what creates it.
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        helper = MobileIronHelper::defaultInstance();
        // No file: not under management, so the start allows the user in.
        EXPECT_TRUE(helper->SetupWithLaunchOptions(nullptr));
        // Starting up leaves acknowledgements and perhaps alerts behind. They are dropped so that
        // a test counts only its own.
        takeManagementAcks();
        takeAlertMessages();
    }
    void TearDown() override {
        std::filesystem::remove(managementPlistPath());
        // Asked for anew instead of using the member, because a test may have launched a second
        // application since SetUp, and the member could point to a delegate that has ended. Null
        // means that there is nothing to reset.
        if (RozadeDirudAzaRazuzedi* current = RozadeDirudAzaRazuzedi::shared()) {
            current->SetUnderMobileIronControl(false);
            // A settings page stores its switch again at each change of policy, over what a test
            // stored after making it: sharing left on starts the server at the next launch.
            current->setSharingEnabled(false);
        }
        // The library answers no more events in the tests that follow, as after the application's end.
        management::Connection::shared()->stop();
        // The service manager outlives the test, and a policy may have left it with few or no
        // services.
        CloudServiceSDK::sharedManager()->enableAllCloudServices(true);
        takeAlertMessages();
        // What the alerts and screens left on the run loop ends here, not in the next test.
        app->host.advance(1);
        app->host.runUntilIdle();
        app->launchWithoutDelegate();
        // The usual port comes back last, when the application with the delegate has been replaced
        // and can no longer start a server on it.
        SetSharingServerPort(kSharingServerPort);
    }
    // Declared before the application host, so it is set first and ends last: the build counts as
    // managed for the host's whole life.
    ScopedConfigurationOverride managed{ConfigurationValue::EnterpriseManagementBuild, true};
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    // Neither pointer is owned. Both are null until SetUp has launched the application.
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    MobileIronHelper* helper = nullptr;
};

TEST_F(ManagementGlue, ConfigurationsBecomeSwitchesAndStorageServices) {
    delegate->SetUnderMobileIronControl(true);
    struct Row {
        const char* name;
        // A list of pairs and not a dictionary, so that a row can hold the same key in two
        // spellings, such as "CS_BOX" and "cs_box", in a set order.
        std::vector<std::pair<std::string, Ref<Object>>> entries;
        bool email;
        bool sharing;
        const char* handed;  // the storage policies handed over
        const char* enabled;  // the storage kinds enabled afterwards
    };
    // An array as a value: the wrong type for a switch, even though the text in it would be a
    // valid word.
    Ref<MutableArray> array = MutableArray::create();
    array->addObject(String::literal(u"yes"));
    // Keys and words are matched without regard to case, but as a whole. "CS_GOOGLEX" is not taken
    // for CS_GOOGLE, and "yes" followed by spaces is not a yes. An unknown word, an empty text or
    // a value that is not a text leaves a switch off, so even the number true does not allow
    // e-mail. The storage keys become ids: "dropbox alone" turns CS_ALL off into -1=0 and
    // CS_DROPBOX on into 4=1. A wrongly typed storage value is left out altogether.
    const std::vector<Row> rows = {
        {"sharing with a capital Y", {{"FILE_SHARING", configurationValue("Yes")}}, false, true, "none", ""},
        {"keys of any case",
         {{"file_email", configurationValue("ENABLED")}, {"File_Sharing", configurationValue("off")}},
         true,
         false,
         "none",
         ""},
        {"dropbox alone",
         {{"cs_dropbox", configurationValue("ON")}, {"CS_ALL", configurationValue("off")}},
         false,
         false,
         "-1=0 4=1",
         "4"},
        {"every word",
         {{"FILE_EMAIL", configurationValue("y")},
          {"FILE_SHARING", configurationValue("1")},
          {"CS_ALL", configurationValue("TRUE")},
          {"CS_BOX", configurationValue("disabled")},
          {"CS_WEBDAV", configurationValue("N")},
          {"CS_GOOGLE", configurationValue("0")}},
         true,
         true,
         "-1=1 0=0 1=0 3=0",
         nullptr},
        {"not a word",
         {{"FILE_EMAIL", configurationValue("maybe")}, {"FILE_SHARING", configurationValue("")}},
         false,
         false,
         "none",
         ""},
        {"wrong types",
         {{"FILE_SHARING", array}, {"CS_BOX", Number::withInt(1)}, {"FILE_EMAIL", Number::withBool(true)}},
         false,
         false,
         "none",
         ""},
        {"unknown keys",
         {{"CS_NOPE", configurationValue("yes")},
          {"CS_GOOGLE", configurationValue("on")},
          {"CS_GOOGLEX", configurationValue("on")}},
         false,
         false,
         "1=1",
         "1"},
        {"a later value for one service wins",
         {{"CS_BOX", configurationValue("yes")}, {"cs_box", configurationValue("no")}},
         false,
         false,
         "3=0",
         ""},
        {"over-long words",
         {{"FILE_SHARING", configurationValue("yes                 ")},
          {std::string(100, 'F'), configurationValue("yes")}},
         false,
         false,
         "none",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ref<MutableDictionary> configuration = MutableDictionary::create();
        for (const auto& [key, value] : row.entries) configuration->setObjectForKey(value, String::fromUTF8(key));
        // The rows share one helper, so each also checks that nothing is carried over. "keys of
        // any case" allows e-mail, and "dropbox alone", which does not mention it, must find it
        // off again. In the same way "not a word" must clear the storage policies that "every
        // word" handed over.
        helper->configurationChanged(configuration.get());
        EXPECT_EQ(helper->emailPolicyEnabled(), row.email);
        EXPECT_EQ(helper->fileSharingPolicyEnabled(), row.sharing);
        // The helper's switches and the general feature question have to agree, since other code
        // may ask either.
        EXPECT_EQ(IsFeatureAllowed(kFeatureEmail), row.email);
        EXPECT_EQ(IsFeatureAllowed(kFeatureWifiSharing), row.sharing);
        EXPECT_EQ(handedCloudPolicies(), row.handed);
        // A null expectation skips the check, as in the row that turns CS_ALL on. In the others, a
        // service that is not named stays off: CS_GOOGLE on by itself leaves just service 1.
        if (row.enabled) EXPECT_EQ(enabledServiceIds(), row.enabled);
        // The policies have been handed over by the time the call returns, so none is left
        // waiting.
        EXPECT_EQ(MobileIronCloudServicePolicy::pendingPolicies(), nullptr);
        // One acknowledgement for each configuration, and a successful one even when keys or
        // values in it were ignored.
        EXPECT_EQ(takeManagementAcks(), (Acks{{management::Connection::Applied::Configuration, true}}));
    }
}

// Applying the same settings again would disturb whoever watches the switches, so a repeat is
// acknowledged, as the library expects an answer, and goes no further.
TEST_F(ManagementGlue, TheSameConfigurationTwiceIsOnlyAcknowledged) {
    delegate->SetUnderMobileIronControl(true);
    Ref<MutableDictionary> configuration = MutableDictionary::create();
    configuration->setObjectForKey(String::literal(u"yes"), String::literal(u"FILE_SHARING"));
    helper->configurationChanged(configuration.get());
    EXPECT_TRUE(helper->fileSharingPolicyEnabled());
    std::vector<bool> told;
    // The observer holds a reference to the local list. The shared helper outlives this test, so
    // the token is kept to remove the observer before the list is gone.
    const uint64_t token = helper->addFileSharingPolicyObserver([&told](bool enabled) { told.push_back(enabled); });
    // A second dictionary with equal entries, so it is the contents that are compared and not the
    // object.
    Ref<MutableDictionary> again = MutableDictionary::create();
    again->setObjectForKey(String::literal(u"yes"), String::literal(u"FILE_SHARING"));
    // Drops the acknowledgement of the first configuration, so that the one found below belongs to
    // the repeat.
    takeManagementAcks();
    helper->configurationChanged(again.get());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(takeManagementAcks(), (Acks{{management::Connection::Applied::Configuration, true}}));
    // A different one is applied, and the sharing switch's observers hear it.
    again->setObjectForKey(String::literal(u"no"), String::literal(u"FILE_SHARING"));
    helper->configurationChanged(again.get());
    // Exactly one call, with the new value: the observer was added while sharing was on and heard
    // nothing until it changed.
    EXPECT_EQ(told, std::vector<bool>{false});
    helper->removeFileSharingPolicyObserver(token);
}

TEST_F(ManagementGlue, OutsideManagementAConfigurationIsRefused) {
    delegate->SetUnderMobileIronControl(false);
    // The switch is set to the opposite of what the configuration asks. Had the "no" been applied,
    // the switch would now be off.
    helper->setEmailPolicyEnabled(true);
    Ref<MutableDictionary> configuration = MutableDictionary::create();
    configuration->setObjectForKey(String::literal(u"no"), String::literal(u"FILE_EMAIL"));
    helper->configurationChanged(configuration.get());
    EXPECT_TRUE(helper->emailPolicyEnabled());
    // A refusal is answered too, with success false, so the library is not left waiting.
    EXPECT_EQ(takeManagementAcks(), (Acks{{management::Connection::Applied::Configuration, false}}));
}

// The states are walked in one sequence, since what a state does depends on whether the
// application is under management when it arrives.
TEST_F(ManagementGlue, AuthorisationStatesInAndOutOfManagement) {
    const auto analytics = make<HeadlessAnalytics>();
    SetAnalyticsObject(analytics);
    DocumentsFolder documents;
    // Retirement deletes the documents, so the test works in a folder of its own. It holds a file
    // and a subfolder, because both have to go.
    platformstore::setDocumentsFolder(documents.path().string());
    WriteFileText((documents.path() / "kept.txt").string(), "k");
    std::filesystem::create_directories(documents.path() / "folder");

    // Not under management: only an authorised state counts, and brings the application in.
    helper->authorisationStateChanged(management::kStateUnauthorised, nullptr);
    // The state is ignored here but still acknowledged: it is the first of the six counted at the
    // end.
    EXPECT_FALSE(delegate->GetUnderMobileIronControl());
    EXPECT_TRUE(takeAlertMessages().empty());
    helper->authorisationStateChanged(management::kStateAuthorised, nullptr);
    EXPECT_TRUE(delegate->GetUnderMobileIronControl());
    EXPECT_EQ(takeAlertMessages(), std::vector<std::string>{"This application is now managed by your organisation."});
    // Joining is recorded once. The later return to the authorised state happens under management,
    // so the count is still 1 after it.
    ASSERT_EQ(analytics->events().size(), 1u);
    EXPECT_EQ(analytics->events()[0].category, "Action");
    EXPECT_EQ(analytics->events()[0].action, "Joined MobileIron Environment");
    EXPECT_EQ(analytics->events()[0].label, "");

    // Under management: withdrawn, restored, then retired.
    helper->authorisationStateChanged(management::kStateUnauthorised, nullptr);
    EXPECT_FALSE(delegate->isAuthorised());
    // Withdrawing hides the documents without deleting them: the count is 0 now and above 0 again
    // after the next authorised state.
    EXPECT_EQ(delegate->getCountOfSpreadSheets(), 0);
    EXPECT_EQ(
        takeAlertMessages(),
        std::vector<std::string>{"Your organisation has not authorised this application. Documents cannot be opened."});
    helper->authorisationStateChanged(management::kStateAuthorised, nullptr);
    EXPECT_TRUE(delegate->isAuthorised());
    EXPECT_GT(delegate->getCountOfSpreadSheets(), 0);
    // Getting the authorisation back is silent. Only joining, withdrawal and retirement tell the
    // user something in this sequence.
    EXPECT_TRUE(takeAlertMessages().empty());
    EXPECT_EQ(analytics->events().size(), 1u);
    // State 7 brings no alert, yet it is acknowledged as applied like the others.
    helper->authorisationStateChanged(7, nullptr);
    EXPECT_TRUE(takeAlertMessages().empty());
    // The enabled services are set here first, so that the full set found below is the work of the
    // retirement.
    CloudServiceSDK::sharedManager()->enableServiceTypes(nullptr);
    helper->authorisationStateChanged(management::kStateRetired, nullptr);
    EXPECT_FALSE(delegate->GetUnderMobileIronControl());
    EXPECT_TRUE(FolderEntries(documents.path().string()).empty());
    EXPECT_EQ(CloudServiceSDK::sharedManager()->enabledServiceDefinitions().size(),
              CloudServiceSDK::sharedManager()->allServiceDefinitions().size());
    EXPECT_EQ(takeAlertMessages(),
              std::vector<std::string>{"Your organisation no longer manages this application; its documents have been "
                                       "removed."});
    const Acks acks = takeManagementAcks();
    // Six calls, six acknowledgements: two from outside management, then withdrawn, restored,
    // state 7 and retired.
    EXPECT_EQ(acks.size(), 6u);
    for (const auto& ack : acks) EXPECT_EQ(ack, std::make_pair(management::Connection::Applied::State, true));
    // Both settings belong to the whole process. The documents folder in particular must be given
    // back before the local folder object ends with this test.
    SetAnalyticsObject(nullptr);
    platformstore::setDocumentsFolder(std::nullopt);
}

TEST_F(ManagementGlue, FeatureIdsAndOpenInAnswerFromTheLibrarysFile) {
    std::filesystem::create_directories(std::filesystem::path(managementPlistPath()).parent_path());
    // With open_in_policy 2 an application must be in the list. An empty list, a missing one, a
    // text in its place or a list of numbers admits none, so a damaged policy closes the way
    // instead of opening it. Without a policy both applications are admitted.
    struct Row {
        const char* name;
        const char* body;  // inside <dict>
        bool viewer;  // CanOpenInto "org.example.viewer"
        bool other;  // CanOpenInto "org.example.other"
        bool pasteboard, openIn, print;
    };
    // clang-format off
    const Row rows[] = {
        {"no policies", "", true, true, true, true, true},
        {"allowed list", "<key>open_in_policy</key><integer>2</integer><key>open_in_allowed</key>"
                         "<array><string>org.example.viewer</string></array>", true, false, true, true, true},
        {"empty list", "<key>open_in_policy</key><integer>2</integer><key>open_in_allowed</key><array/>",
         false, false, true, true, true},
        {"no list", "<key>open_in_policy</key><integer>2</integer>", false, false, true, true, true},
        {"a text for a list", "<key>open_in_policy</key><integer>2</integer>"
                              "<key>open_in_allowed</key><string>org.example.viewer</string>",
         false, false, true, true, true},
        {"numbers in the list", "<key>open_in_policy</key><integer>2</integer>"
                                "<key>open_in_allowed</key><array><integer>3</integer></array>",
         false, false, true, true, true},
        {"open-in off", "<key>open_in_policy</key><integer>0</integer>", false, false, true, false, true},
        {"unknown open-in policy", "<key>open_in_policy</key><integer>5</integer>", false, false, true, true, true},
        {"pasteboard and print off", "<key>pasteboard_policy</key><integer>0</integer>"
                                     "<key>print_policy</key><integer>0</integer>", true, true, false, true, false},
        {"older features form", "<key>features</key><dict><key>0x65</key><false/><key>0x69</key><false/></dict>",
         false, false, true, false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The file is all that changes between rows, with no launch or activation after it. The
        // answers below must therefore come from the file as it stands at the time of the
        // question.
        WriteFileText(managementPlistPath(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                                         "version=\"1.0\"><dict>") +
                                                 row.body + "</dict></plist>\n");
        EXPECT_EQ(helper->CanOpenInto(String::literal(u"org.example.viewer").get()), row.viewer);
        EXPECT_EQ(helper->CanOpenInto(String::literal(u"org.example.other").get()), row.other);
        EXPECT_EQ(IsFeatureAllowed(kFeatureApplicationPasteboard), row.pasteboard);
        // Whether open-in is offered and which application may receive a file are separate
        // questions. Policy 5 is unknown and refuses both applications while the feature itself
        // stays allowed; policy 0 turns the feature off as well.
        EXPECT_EQ(IsFeatureAllowed(kFeatureOpenInOtherApplication), row.openIn);
        // The older form names features by id. With 0x65 and 0x69 set to false, open-in and
        // printing are withheld, both applications are refused, and the pasteboard, which is not
        // mentioned, stays allowed.
        EXPECT_EQ(IsFeatureAllowed(kFeaturePrinting), row.print);
        // Pictures, Save As and ids the glue does not know are never withheld.
        for (int32_t always : {int32_t(kFeatureInsertPictures), int32_t(kFeatureSaveAs), 0x66, 0x68, 0})
            EXPECT_TRUE(IsFeatureAllowed(always));
    }
}

// The road a deployment takes: a file written by a script, the launch, then changes seen on
// activation.
TEST_F(ManagementGlue, AManagementFileWrittenByAScriptTakesEffectAtLaunchAndOnActivation) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    std::filesystem::create_directories(std::filesystem::path(managementPlistPath()).parent_path());
    const auto write = [](const char* scenario) {
        // The path stands in single quotes, so a home folder with spaces in its name still reaches
        // the script as one argument.
        const ToolRun run = RunPythonChecker(FixturePath("app/passcode/write_management.py") + " '" +
                                             managementPlistPath() + "' " + scenario);
        ASSERT_EQ(run.status, 0) << run.output;
    };
    // Written before the launch below, which has to find the file without being told of it.
    write("sharing_off");
    takeAlertMessages();
    {
        // A second application inside a scope of its own, so that it has ended before TearDown
        // resets the shared state.
        HeadlessApplicationHost launched(HeadlessHost::kTabletSize);
        ASSERT_EQ(launched.launch<RozadeDirudAzaRazuzedi>(), 0);
        RozadeDirudAzaRazuzedi* relaunched = RozadeDirudAzaRazuzedi::shared();
        // No call in this test sets management: the file alone has to bring the application in and
        // authorise it.
        EXPECT_TRUE(relaunched->GetUnderMobileIronControl());
        EXPECT_TRUE(relaunched->isAuthorised());
        EXPECT_EQ(takeAlertMessages(),
                  std::vector<std::string>{"This application is now managed by your organisation."});
        EXPECT_FALSE(IsFeatureAllowed(kFeatureWifiSharing));
        EXPECT_TRUE(IsFeatureAllowed(kFeatureEmail));
        // The settings page has no Sharing section while the policy forbids sharing.
        relaunched->setSharingEnabled(true);
        Ref<ImportExportViewController> settings = make<ImportExportViewController>();
        // Called for its effect: the page's view is loaded before its sections are asked about.
        settings->view();
        EXPECT_EQ(settings->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sleep Options");
        // The user's switch was turned on above, but the policy outranks it and no server runs.
        EXPECT_FALSE(settings->servicesRunning());
        const Acks acks = takeManagementAcks();
        // The order is checked as well as the content: the state comes first, since a
        // configuration is refused outside management, then the configuration and the three
        // policies.
        EXPECT_EQ(acks, (Acks{{management::Connection::Applied::State, true},
                              {management::Connection::Applied::Configuration, true},
                              {management::Connection::Applied::OpenInPolicy, true},
                              {management::Connection::Applied::PasteboardPolicy, true},
                              {management::Connection::Applied::PrintPolicy, true}}));

        // Changed files are seen on the next activation; an unchanged one delivers nothing.
        UIApplication* application = UIApplication::sharedApplication();
        application->resignActive();
        application->becomeActive();
        // Activation compares the file with what was last delivered, so returning to an unchanged
        // file applies nothing again.
        EXPECT_TRUE(takeManagementAcks().empty());
        write("sharing_on");
        application->resignActive();
        application->becomeActive();
        EXPECT_TRUE(IsFeatureAllowed(kFeatureWifiSharing));
        EXPECT_TRUE(takeAlertMessages().empty());
        // The same page object now has Sharing as its section 0, where "Sleep Options" stood
        // before: the page follows the policy while it is open.
        EXPECT_EQ(settings->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sharing");
        // The user's switch, turned on while sharing was forbidden, was remembered. It takes
        // effect as soon as the policy allows it, without being set again.
        EXPECT_TRUE(settings->servicesRunning());
        // Turned off again, so that the server does not run on through the scenarios that follow.
        relaunched->setSharingEnabled(false);
        write("print_off");
        application->resignActive();
        application->becomeActive();
        EXPECT_FALSE(IsFeatureAllowed(kFeaturePrinting));
        write("open_in_list");
        application->resignActive();
        application->becomeActive();
        // The policy with a list is checked from both sides, as a list that admitted everything
        // would pass the first question alone.
        EXPECT_TRUE(MobileIronHelper::defaultInstance()->CanOpenInto(String::literal(u"org.example.viewer").get()));
        EXPECT_FALSE(MobileIronHelper::defaultInstance()->CanOpenInto(String::literal(u"org.example.other").get()));
        write("dropbox_only");
        application->resignActive();
        application->becomeActive();
        // The same result as the "dropbox alone" row gives, this time reached through the file and
        // an activation.
        EXPECT_EQ(enabledServiceIds(), "4");
        write("unauthorised");
        application->resignActive();
        application->becomeActive();
        // Authorisation can be withdrawn while the application runs: the next activation blocks
        // the documents and tells the user once.
        EXPECT_FALSE(relaunched->isAuthorised());
        EXPECT_EQ(takeAlertMessages(),
                  std::vector<std::string>{"Your organisation has not authorised this application. Documents cannot be "
                                           "opened."});
        // Authorisation and control are put back while this application still exists, because its
        // delegate is out of reach after the scope ends.
        relaunched->setAuthorisedUpdateUI(true, false);
        relaunched->SetUnderMobileIronControl(false);
    }
}
