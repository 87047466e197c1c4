// The account screens on the headless host, reached as a person reaches them: the services list,
// Edit, the add row. The add-account list's logos and how its rows follow policy; the account
// form's rows per field kind; Save with and without a credential check (a WebDAV server with
// Digest sign-in, started on loopback, refusing a wrong password); Cancel for new and existing
// accounts; and where the password ends up (the key file, never the settings).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"
#include "Classes/UI/Accounts/NewServiceViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/TestHostMap.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Accounts/AccountScreensOnHost.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"
#include "tests/support/TestCertificates.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVService.h"

namespace tsr {
namespace {

using testing::AccountScreensOnHost;

TEST_F(AccountScreensOnHost, TheAddListShowsEachEnabledKindsLogoAndFollowsPolicy) {
    NewServiceViewController* list = openAddList();
    ASSERT_NE(list, nullptr);
    CloudServiceSDK* registry = CloudServiceSDK::sharedManager();
    UITableView* table = list->tableView();
    ASSERT_EQ(list->tableViewNumberOfRowsInSection(table, 0), registry->serviceTypesCount());
    // Every row shows its kind's logo, centred, and no text.
    for (int32_t row = 0; row < registry->serviceTypesCount(); ++row) {
        table->scrollToRowAtIndexPath({0, row}, UITableView::ScrollPositionMiddle, false);
        app.host.runUntilIdle();
        UIImageView* logo = logoOfRow(list, row);
        ASSERT_NE(logo, nullptr) << "row " << row;
        CloudServiceAccountDefinition* kind = registry->serviceTypeDefinitionManagerAtIndex(row);
        EXPECT_EQ(logo->image(), FileBrowserImageNamed(kind->serviceImage())) << kind->serviceName()->toUTF8();
        UITableViewCell* cell = table->cellForRowAtIndexPath({0, row});
        EXPECT_NEAR(logo->frame().origin.x + logo->frame().size.width / 2, cell->contentView()->bounds().size.width / 2,
                    1.0);
        EXPECT_TRUE(!cell->text() || cell->text()->length() == 0);
    }
    table->scrollToRowAtIndexPath({0, 0}, UITableView::ScrollPositionTop, false);
    app.host.runUntilIdle();
    // What the window drew in the first row's middle is the first kind's logo band: its colour
    // within 8 of each channel (the band's edge is antialiased, its middle is not).
    UIImageView* first = logoOfRow(list, 0);
    const Rect band = first->convertRectToView(first->bounds(), nullptr);
    EXPECT_TRUE(windowPixelNear({band.origin.x + 6, band.origin.y + band.size.height / 2}, 0x3b, 0x7f, 0x3a, 8))
        << "the first row does not show the ShareFile band";

    // A policy turns Dropbox (the second row) off while the list shows: the rows below move up,
    // and a tap makes the kind now shown.
    const int32_t before = registry->serviceTypesCount();
    CloudServiceAccountDefinition* third = registry->serviceTypeDefinitionManagerAtIndex(2);
    enableAllBut(DropboxServiceDefinition::sharedManager()->serviceId());
    app.host.runUntilIdle();
    ASSERT_EQ(list->tableViewNumberOfRowsInSection(table, 0), before - 1);
    EXPECT_EQ(logoOfRow(list, 1)->image(), FileBrowserImageNamed(third->serviceImage()));
    const uint32_t accountsBefore = CloudServiceAccountManager::sharedManager()->accountsCount();
    testing::TapDialogRow(app.host, table, {0, 1});
    app.host.runUntilIdle();
    auto* form = dynamic_cast<CloudServiceCredentialsViewController*>(stack()->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->serviceAccount()->definition(), third);
    EXPECT_TRUE(form->newAccount());

    // Cancel drops the new account and closes the list with the form.
    testing::PressDialogBarButton(app.host, stack(), "Cancel");
    app.host.runUntilIdle();
    EXPECT_EQ(CloudServiceAccountManager::sharedManager()->accountsCount(), accountsBefore);
    EXPECT_EQ(stack()->topViewController(), services());

    // With every kind turned off while it shows, the list closes itself.
    list = openAddList();
    ASSERT_NE(list, nullptr);
    Ref<MutableDictionary> none = MutableDictionary::create();
    none->setObjectForKey(Number::withBool(false), Number::withInt(-1));
    registry->enableServiceTypes(none.get());
    app.host.advance(1);
    app.host.runUntilIdle();
    for (const Ref<UIViewController>& shown : stack()->viewControllers())
        EXPECT_EQ(dynamic_cast<NewServiceViewController*>(shown.get()), nullptr) << "the list is still open";
}

TEST_F(AccountScreensOnHost, TheFormHasARowPerFieldWithItsLabelAboveItsControl) {
    CloudServiceCredentialsViewController* form = openFormFor(WebDAVServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    UITableView* table = form->tableView();
    ASSERT_EQ(form->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(form->tableViewNumberOfRowsInSection(table, 0), 3);
    EXPECT_EQ(form->tableViewNumberOfRowsInSection(table, 1), 3);
    struct Row {
        UIIndexPath at;
        const char* label;
        const char* text;  // none: a switch
        bool secure;
    };
    const Row rows[] = {
        {{0, 0}, "Username", "", false}, {{0, 1}, "Password", "", true}, {{0, 2}, "DESCRIPTION", "WebDAV", false},
        {{1, 0}, "Server", "", false},   {{1, 1}, "Port", "80", false},  {{1, 2}, "Use SSL", nullptr, false},
    };
    for (const Row& r : rows) {
        table->scrollToRowAtIndexPath(r.at, UITableView::ScrollPositionMiddle, false);
        app.host.runUntilIdle();
        UITableViewCell* cell = table->cellForRowAtIndexPath(r.at);
        ASSERT_NE(cell, nullptr) << r.label;
        EXPECT_EQ(cell->frame().size.height, 75) << r.label;
        EXPECT_EQ(cell->text()->toUTF8(), r.label);
        const Rect label = cell->textLabel()->convertRectToView(cell->textLabel()->bounds(), cell);
        EXPECT_EQ(label.origin.y, 8) << r.label;
        UIView* control = r.text ? static_cast<UIView*>(textFieldOf(cell)) : cell->accessoryView();
        ASSERT_NE(control, nullptr) << r.label;
        const Rect place = control->convertRectToView(control->bounds(), cell);
        EXPECT_GE(place.origin.y, label.origin.y + label.size.height - 3) << r.label << ": not below its label";
        if (r.text) {
            EXPECT_EQ(textFieldOf(cell)->text()->toUTF8(), r.text) << r.label;
            EXPECT_EQ(textFieldOf(cell)->isSecureTextEntry(), r.secure) << r.label;
        } else {
            auto* toggle = dynamic_cast<UISwitch*>(control);
            ASSERT_NE(toggle, nullptr);
            EXPECT_FALSE(toggle->isOn());
        }
    }
    // The SSL switch rewrites the port through the kind's change operation.
    auto* ssl = dynamic_cast<UISwitch*>(table->cellForRowAtIndexPath({1, 2})->accessoryView());
    app.host.tap(testing::DialogMiddleOf(ssl));
    app.host.advance(0.5);
    EXPECT_TRUE(ssl->isOn());
    EXPECT_EQ(textFieldOf(table->cellForRowAtIndexPath({1, 1}))->text()->toUTF8(), "443");
    testing::PressDialogBarButton(app.host, stack(), "Cancel");
    app.host.runUntilIdle();

    // The ShareFile subdomain is set on Save: its text is grey and a tap opens no keyboard,
    // where a tap on the e-mail field does.
    form = openFormFor(ShareFileServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    UITextField* subdomain = textFieldOf(form->tableView()->cellForRowAtIndexPath({1, 0}));
    UITextField* email = textFieldOf(form->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(subdomain, nullptr);
    ASSERT_NE(email, nullptr);
    EXPECT_LT(subdomain->textColor()->red(), 0.9);
    app.host.tap(testing::DialogMiddleOf(subdomain));
    app.host.advance(0.5);
    EXPECT_FALSE(subdomain->isFirstResponder());
    app.host.tap(testing::DialogMiddleOf(email));
    app.host.advance(0.5);
    EXPECT_TRUE(email->isFirstResponder());
    testing::PressDialogBarButton(app.host, stack(), "Cancel");
    app.host.runUntilIdle();
}

TEST_F(AccountScreensOnHost, SaveWithoutACheckStoresAtOnceAndMissingDetailsStoreNothing) {
    // A Dropbox account is saved without asking the service.
    CloudServiceCredentialsViewController* form = openFormFor(DropboxServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    testing::PressDialogBarButton(app.host, stack(), "Save");
    app.host.runUntilIdle();
    EXPECT_EQ(stack()->topViewController(), services());
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_NE(testing::ReadFileText(scope->settingsPath()).find("Dropbox"), std::string::npos);
    EXPECT_FALSE(account->editing());

    // A WebDAV account without user name or password: the details alert, one line each, and the
    // form stays.
    form = openFormFor(WebDAVServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    const std::string settingsBefore = testing::ReadFileText(scope->settingsPath());
    testing::PressDialogBarButton(app.host, stack(), "Save");
    app.host.runUntilIdle();
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Please check these details");
    EXPECT_EQ(alerts[0]->message()->toUTF8(), "Enter a user name.\nEnter a password.");
    alerts[0]->dismissWithClickedButtonIndex(0);
    app.host.runUntilIdle();
    EXPECT_EQ(stack()->topViewController(), form);
    EXPECT_EQ(testing::ReadFileText(scope->settingsPath()), settingsBefore);
    testing::PressDialogBarButton(app.host, stack(), "Cancel");
    app.host.runUntilIdle();
}

TEST_F(AccountScreensOnHost, CancelOnAnExistingAccountKeepsItsSavedValues) {
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->setName(String::fromUTF8("Office"));
    account->setServer(String::fromUTF8("192.0.2.7"));
    CloudServiceAccountManager::sharedManager()->addAccount(account.get());
    CloudServiceCredentialsViewController* form = openFormForAccountRow(0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->newAccount());
    UITableView* table = form->tableView();
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 2})), u" and more");
    auto* ssl = dynamic_cast<UISwitch*>(table->cellForRowAtIndexPath({1, 2})->accessoryView());
    ASSERT_NE(ssl, nullptr);
    app.host.tap(testing::DialogMiddleOf(ssl));
    app.host.advance(0.5);
    ASSERT_TRUE(ssl->isOn());
    testing::PressDialogBarButton(app.host, stack(), "Cancel");
    app.host.runUntilIdle();
    EXPECT_EQ(stack()->topViewController(), services());
    EXPECT_EQ(account->name()->toUTF8(), "Office");
    EXPECT_FALSE(account->editing());
    EXPECT_EQ(cast<String>(account->valueAtIndexPath({1, 1}).get())->toUTF8(), "80");
    EXPECT_EQ(CloudServiceAccountManager::sharedManager()->accountsCount(), 1u);
    // The account, which stays in the list, keeps none of the closed form's controls.
    EXPECT_EQ(account->UIControlForIndexPath({0, 2}), nullptr);
    EXPECT_EQ(account->UIControlForIndexPath({1, 2}), nullptr);
}

// One server for the check: a wrong password is refused ("CREDENTIALS_FAILED", Edit keeps the
// form), the right one saves; the password lands in the key file and not in the settings, and the
// saved account lists the served folder, downloads from it and uploads to it.
TEST_F(AccountScreensOnHost, AWebDAVAccountIsCheckedAgainstTheServerBeforeItIsStored) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!testing::HaveProgram(tessary)) GTEST_SKIP() << "the tessary program is not built";
    TemporaryFolder served;
    std::filesystem::create_directories(served.path() / "root");
    testing::WriteFileText(served.native("root/minutes.txt"), "minutes");
    testing::WriteFileText(served.native("password"), "s3cret pass\n");
    testing::WebDAVTestProcess server({tessary, "serve", served.native("root"), "--port", "0", "--bind", "127.0.0.1",
                                       "--user", "ann", "--password-file", served.native("password")},
                                      true);
    unsigned port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    CloudServiceCredentialsViewController* form = openFormFor(WebDAVServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    UITableView* table = form->tableView();
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 0})), u"ann");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 1})), u"wrong");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({1, 0})), u"127.0.0.1");
    UITextField* portField = textFieldOf(table->cellForRowAtIndexPath({1, 1}));
    clearField(portField);
    typeInto(portField, std::u16string(String::fromUTF8(std::to_string(port))->view()));
    const std::string settingsBefore = testing::ReadFileText(scope->settingsPath());

    testing::PressDialogBarButton(app.host, stack(), "Save");
    EXPECT_TRUE(form->checking());
    EXPECT_NE(form->view()->viewWithTag(CloudServiceCredentialsViewController::kActivityWheelTag), nullptr);
    EXPECT_FALSE(form->navigationItem()->rightBarButtonItem()->isEnabled());
    ASSERT_TRUE(waitForAlert());
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Sign-in failed");
    EXPECT_EQ(alerts[0]->message()->toUTF8(),
              "The service did not accept these details. Edit them, or save them as they are.");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0)->toUTF8(), "Save");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1)->toUTF8(), "Edit");
    EXPECT_EQ(alerts[0]->message()->toUTF8().find("wrong"), std::string::npos);
    alerts[0]->dismissWithClickedButtonIndex(1);
    app.host.runUntilIdle();
    // Edit: the form stays for corrections, nothing was stored.
    EXPECT_EQ(stack()->topViewController(), form);
    EXPECT_TRUE(form->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(form->view()->viewWithTag(CloudServiceCredentialsViewController::kActivityWheelTag), nullptr);
    EXPECT_EQ(testing::ReadFileText(scope->settingsPath()), settingsBefore);

    UITextField* password = textFieldOf(table->cellForRowAtIndexPath({0, 1}));
    clearField(password);
    typeInto(password, u"s3cret pass");
    testing::PressDialogBarButton(app.host, stack(), "Save");
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return stack()->topViewController() == services();
    }));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    const std::string record = storedRecord("WebDAV");
    EXPECT_NE(record.find("\"server\": \"127.0.0.1\""), std::string::npos) << record;
    EXPECT_NE(record.find("\"username\": \"ann\""), std::string::npos) << record;
    EXPECT_EQ(record.find("s3cret"), std::string::npos) << "the password reached the settings: " << record;
    EXPECT_EQ(testing::ReadFileText(scope->settingsPath()).find("s3cret"), std::string::npos);
    EXPECT_EQ(scope->secret(account->secretsId() + "/pw"), "s3cret pass");

    // The stored account lists the served folder.
    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(account.get());
    account->loadFilesInBackground(true);
    ASSERT_TRUE(recorder->waitForReport());
    const Ref<MutableArray> entries = account->enumerateFiles(nullptr);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->count(), 1u);
    auto* minutes = cast<CloudBaseItem>(entries->objectAtIndex(0));
    EXPECT_EQ(minutes->GetName()->toUTF8(), "minutes");
    // A download and an upload with the stored sign-in, checked on the served disk.
    Ref<String> local;
    ASSERT_TRUE(account->loadFile(minutes, &local));
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_TRUE(local);
    EXPECT_EQ(testing::ReadFileText(local->toUTF8()), "minutes");
    testing::WriteFileText(served.native("agenda.txt"), "agenda for monday");
    ASSERT_TRUE(account->saveFile(String::fromUTF8(served.native("agenda.txt")).get(), String::fromUTF8("agenda").get(),
                                  nullptr, nullptr));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back().rfind("error", 0), std::string::npos) << recorder->reports.back();
    EXPECT_EQ(testing::ReadFileText(served.native("root/agenda.txt")), "agenda for monday");
}

// A WebDAV server with a certificate of its own: the check is refused, and the form first offers
// the certificate by its fingerprint (the one openssl prints for it). "Cancel" goes on to the
// failed-check alert; "Trust" pins it and checks again, which passes and saves the account with
// its pin, and the saved account lists the server.
TEST_F(AccountScreensOnHost, AServersOwnCertificateIsOfferedByItsFingerprintBeforeItIsTrusted) {
    if (!testing::HaveProgram(testing::kLighttpd) || !testing::haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    testing::LighttpdServer server(folder, testing::TestServerAuth::Digest, true);
    ASSERT_TRUE(server.ready()) << testing::ReadFileText(folder.native("error.log"));
    const testing::ToolRun printed =
        testing::RunShell("openssl x509 -in '" + folder.native("cert.pem") + "' -noout -fingerprint -sha256");
    const std::string fingerprint = printed.output.substr(printed.output.find('=') + 1, 95);
    ASSERT_EQ(fingerprint.size(), 95u) << printed.output;

    CloudServiceCredentialsViewController* form = openFormFor(WebDAVServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    UITableView* table = form->tableView();
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 0})), u"anna");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 1})), u"s3cret");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({1, 0})), u"localhost/docs");
    auto* ssl = dynamic_cast<UISwitch*>(table->cellForRowAtIndexPath({1, 2})->accessoryView());
    app.host.tap(testing::DialogMiddleOf(ssl));
    app.host.advance(0.5);
    UITextField* portField = textFieldOf(table->cellForRowAtIndexPath({1, 1}));
    clearField(portField);
    typeInto(portField, std::u16string(String::fromUTF8(std::to_string(server.port()))->view()));

    for (const int32_t choice : {0, 1}) {
        SCOPED_TRACE(choice ? "Trust" : "Cancel");
        testing::PressDialogBarButton(app.host, stack(), "Save");
        ASSERT_TRUE(waitForAlert());
        std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->tag(), CloudServiceCredentialsViewController::kUntrustedCertificateAlertTag);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), "Untrusted certificate");
        EXPECT_NE(alerts[0]->message()->toUTF8().find(fingerprint), std::string::npos)
            << alerts[0]->message()->toUTF8();
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0)->toUTF8(), "Cancel");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1)->toUTF8(), "Trust");
        alerts[0]->dismissWithClickedButtonIndex(choice);
        app.host.runUntilIdle();
        if (choice == 0) {
            // Not trusted: the check failed as any other would.
            alerts = UIAlertView::takeShownAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title()->toUTF8(), "Sign-in failed");
            alerts[0]->dismissWithClickedButtonIndex(1);
            app.host.runUntilIdle();
            EXPECT_TRUE(cast<WebDAVService>(account)->pinnedCertificateSHA256().empty());
        }
    }
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return stack()->topViewController() == services();
    }));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    std::string hex;
    for (const char c : fingerprint)
        if (c != ':') hex += char(std::tolower(static_cast<unsigned char>(c)));
    const std::string record = storedRecord("WebDAV");
    EXPECT_NE(record.find("\"pinnedCertificate\": \"" + hex + "\""), std::string::npos) << record;
    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(account.get());
    account->loadFilesInBackground(true);
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back().rfind("listed", 0), 0u) << recorder->reports.back();
}

// A fixed-server kind over TLS from its form: the Egnyte host formed from the typed domain is sent
// by the test's host map to lighttpd, whose certificate for that name comes from an authority the
// test made and trusts. The check passes under the kind's own name, the account is stored with its
// domain and without its password, and it works in its own top folder.
TEST_F(AccountScreensOnHost, AnEgnyteAccountIsCheckedOverTLSUnderItsOwnHostName) {
    if (!testing::HaveProgram(testing::kLighttpd) || !testing::haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    const testing::TestCertificateFiles authority = testing::MakeTestAuthority(folder, "authority");
    const testing::TestCertificateFiles certificate =
        testing::MakeTestServerCertificate(folder, "server", authority, {"webdav-acme.egnyte.com"});
    ASSERT_TRUE(authority.made && certificate.made);
    std::filesystem::create_directories(folder.path() / "root" / "acme-egnyte");
    testing::WriteFileText(folder.native("root/acme-egnyte/Company.txt"), "company");
    testing::LighttpdServer server(folder, testing::TestServerAuth::Digest, certificate);
    ASSERT_TRUE(server.ready()) << testing::ReadFileText(folder.native("error.log"));
    const net::ScopedTestHostRoute route({"webdav-acme.egnyte.com", 443, "127.0.0.1", server.port()});
    const testing::ScopedTestTrust trusted(authority.certificate);

    CloudServiceCredentialsViewController* form = openFormFor(EgnyteServiceDefinition::sharedManager());
    ASSERT_NE(form, nullptr);
    Ref<StorageService> account(form->serviceAccount());
    UITableView* table = form->tableView();
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 0})), u"anna");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({0, 1})), u"s3cret");
    typeInto(textFieldOf(table->cellForRowAtIndexPath({1, 0})), u"acme");
    testing::PressDialogBarButton(app.host, stack(), "Save");
    ASSERT_TRUE(testing::RunMainLoopUntil([&] {
        app.host.runUntilIdle();
        return stack()->topViewController() == services() || UIAlertView::currentAlert();
    }));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    EXPECT_EQ(stack()->topViewController(), services());
    const std::string record = storedRecord("Egnyte");
    EXPECT_NE(record.find("\"server\": \"acme\""), std::string::npos) << record;
    EXPECT_EQ(record.find("s3cret"), std::string::npos) << record;

    Ref<testing::PairRecorder> recorder = make<testing::PairRecorder>();
    recorder->attach(account.get());
    account->loadFilesInBackground(true);
    ASSERT_TRUE(recorder->waitForReport());
    const Ref<MutableArray> entries = account->enumerateFiles(nullptr);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->count(), 1u);
    Ref<String> local;
    ASSERT_TRUE(account->loadFile(cast<CloudBaseItem>(entries->objectAtIndex(0)), &local));
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_TRUE(local);
    EXPECT_EQ(testing::ReadFileText(local->toUTF8()), "company");
    testing::WriteFileText(folder.native("agenda.txt"), "agenda");
    ASSERT_TRUE(
        account->saveFile(String::fromUTF8(folder.native("agenda.txt")).get(), u"agenda"_s.get(), nullptr, nullptr));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back().rfind("error", 0), std::string::npos) << recorder->reports.back();
    EXPECT_EQ(testing::ReadFileText(folder.native("root/acme-egnyte/agenda.txt")), "agenda");
}

}  // namespace
}  // namespace tsr
