// The storage-service contract end to end: a WebDAV account made through the account-editing calls,
// then listed, downloaded into, uploaded to, renamed, deleted from and given a folder, on our own
// tessary serve and on lighttpd's WebDAV module, each started here on a loopback port chosen at
// run time, bounded by timeout and stopped when the test ends. Every
// effect is checked by an independent reader (tests/fixtures/cloud/contract/check_contract.py):
// the served folder with os.scandir, the listing against curl's PROPFIND read with lxml, the
// stored records with plistlib.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/StorageService.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/store/PlatformUserDefaults.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

const std::string kContractChecker = std::string(TSR_FIXTURES_DIR) + "/cloud/contract/check_contract.py";

// tessary serve over root with Digest sign-in as anna; port 0 when it did not start.
struct OwnContractServer {
    std::unique_ptr<WebDAVTestProcess> process;
    uint16_t port = 0;
};

OwnContractServer startOwnServer(const TemporaryFolder& folder) {
    folder.write("password", "s3cret\n");
    OwnContractServer server;
    server.process = std::make_unique<WebDAVTestProcess>(
        std::vector<std::string>{std::string(TSR_BINARY_DIR) + "/cli/tessary", "serve", folder.native("root"), "--port",
                                 "0", "--user", "anna", "--password-file", folder.native("password")},
        true);
    unsigned port = 0;
    std::sscanf(server.process->firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    server.port = static_cast<uint16_t>(port);
    return server;
}

// The account list as the settings keep it: name -> the account's record as data.
class SettingsAccountList : public CloudAccountList {
public:
    explicit SettingsAccountList(std::string path) : m_path(std::move(path)) {}
    std::vector<Ref<StorageService>> accounts;
    uint32_t uniqueAccountId() override {
        uint32_t highest = 0;
        for (const Ref<StorageService>& account : accounts) highest = std::max(highest, account->uniqueId());
        return highest + 1;
    }
    bool saveAccounts() override {
        Ref<MutableDictionary> stored = MutableDictionary::create();
        for (size_t i = 0; i < accounts.size(); ++i) {
            accounts[i]->setDisplayOrder(static_cast<int32_t>(i));
            stored->setObjectForKey(accounts[i]->archivedRecord(), accounts[i]->name());
        }
        platformstore::PlatformUserDefaults settings(m_path);
        settings.setObject(stored, u"CloudServices"_s);
        return settings.synchronize();
    }
    void removeAccountsWithServiceClass(const char*) override {}

private:
    std::string m_path;
};

bool checkerPasses(const std::string& arguments, std::string* output) {
    const ToolRun run = RunPythonChecker("'" + kContractChecker + "' " + arguments);
    *output = run.output;
    return run.status == 0;
}

std::string contractQuoted(const std::string& text) { return "'" + text + "'"; }

// The entries as the checker reads them: "D name" or "F name.ext".
std::string listingText(const Array* entries) {
    std::string text;
    for (const Ref<Object>& entry : *entries) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        text += item->isFolder() ? "D " + textOf(item->itemName()) : "F " + textOf(item->filename());
        text += "\n";
    }
    return text;
}

CloudBaseItem* entryNamed(const Array* entries, const std::string& name) {
    for (const Ref<Object>& entry : *entries) {
        CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        const std::string shown = item->isFolder() ? textOf(item->itemName()) : textOf(item->filename());
        if (shown == name) return item;
    }
    return nullptr;
}

using ContractForm = CloudAccountForm;

void runContract(const TemporaryFolder& folder, uint16_t port) {
    const std::string settingsPath = folder.native("settings.plist");
    StorageService::setKeyStoreFolder(folder.native("keys"));
    SettingsAccountList list(settingsPath);
    StorageService::setAccountList(&list);
    struct Restore {
        ~Restore() {
            StorageService::setAccountList(nullptr);
            StorageService::setKeyStoreFolder("");
        }
    } restore;

    WebDAVServiceDefinition* definition = WebDAVServiceDefinition::sharedManager();
    const CloudIndexPath user = *definition->usernameFieldIndex(), password = *definition->passwordFieldIndex(),
                         description = definition->titleFieldIndex(), server = *definition->serverIndexPath(),
                         portAt = *definition->portIndexPath();
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(definition);
    ASSERT_NE(account, nullptr);
    list.accounts.push_back(account);

    // Begin, type by field position, cancel: nothing is kept.
    {
        ContractForm form(account);
        form.at(account, description)->type("Scratch");
        form.at(account, server)->type("elsewhere.invalid");
        account->cancelAccountEdit();
        EXPECT_EQ(textOf(account->name()), "WebDAV");
        EXPECT_EQ(textOf(account->valueAtIndexPath(server)), "");
    }
    const Ref<PairRecorder> check = make<PairRecorder>();
    // Edit again with a wrong password: valid as typed, refused by the server.
    ContractForm form(account);
    form.at(account, description)->type("Team");
    form.at(account, user)->type("anna");
    form.at(account, password)->type("wrong");
    form.at(account, server)->type("127.0.0.1/docs");
    form.at(account, portAt)->type(std::to_string(port).c_str());
    EXPECT_EQ(account->validateAccount(), nullptr);
    account->checkCredentialsIfRequiredWithResultCallback(check, &PairRecorder::record<7>, nullptr);
    ASSERT_TRUE(check->waitForReport());
    EXPECT_NE(check->reports.back(), "authenticated (none)");
    // The right one passes, and Save stores the account.
    form.at(account, password)->type("s3cret");
    EXPECT_EQ(account->validateAccount(), nullptr);
    account->checkCredentialsIfRequiredWithResultCallback(check, &PairRecorder::record<7>, nullptr);
    ASSERT_TRUE(check->waitForReport());
    EXPECT_EQ(check->reports.back(), "authenticated (none)");
    account->saveAccountData();
    EXPECT_EQ(textOf(account->name()), "Team");

    std::string out;
    folder.write("expected-records.json",
                 "{\"Team\": {\"class\": \"WebDAVService\", \"serviceClass\": \"Other WebDAV\", "
                 "\"servicedisplayorder\": 0, \"desc\": \"Team\", \"username\": \"anna\", \"server\": "
                 "\"127.0.0.1/docs\", \"port\": \"" +
                     std::to_string(port) + "\", \"ssl\": false}}");
    EXPECT_TRUE(checkerPasses("records " + contractQuoted(settingsPath) + " " + contractQuoted(folder.native("keys")) +
                                  " " + contractQuoted(folder.native("expected-records.json")),
                              &out))
        << out;

    // The stored record makes the same account again, password from the key file.
    {
        platformstore::PlatformUserDefaults settings(settingsPath);
        const Ref<Object> held = settings.objectForKey(u"CloudServices"_s);
        const Dictionary* stored = cast<Dictionary>(held.get());
        ASSERT_NE(stored, nullptr);
        const Ref<StorageService> again =
            StorageService::accountFromArchivedRecord(cast<Data>(stored->objectForKey(u"Team"_s)));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(textOf(again->password()), "s3cret");
        EXPECT_EQ(cast<WebDAVService>(again)->port(), port);
    }

    const Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(account);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/docs/";
    const std::string docs = folder.native("root") + "/docs";

    // The root, then a sub-folder, each as PROPFIND answers it.
    ASSERT_TRUE(account->loadFilesInBackground(false));
    ASSERT_TRUE(recorder->waitForReport());
    ASSERT_EQ(recorder->reports.back(), "listed item (unnamed)");
    Ref<MutableArray> top = account->enumerateFiles(nullptr);
    ASSERT_NE(top, nullptr);
    folder.write("listing-top", listingText(top));
    EXPECT_TRUE(checkerPasses(
        "propfind " + contractQuoted(base) + " anna s3cret " + contractQuoted(folder.native("listing-top")), &out))
        << out;
    CloudBaseItem* sub = entryNamed(top, "My Folder");
    ASSERT_NE(sub, nullptr);
    bool loading = false;
    ASSERT_TRUE(sub->EnsureSubItemsAreLoaded(&loading));
    EXPECT_TRUE(loading);
    ASSERT_TRUE(recorder->waitForReport());
    folder.write("listing-sub", listingText(account->enumerateFiles(sub)));
    EXPECT_TRUE(checkerPasses("propfind " + contractQuoted(base + "My%20Folder/") + " anna s3cret " +
                                  contractQuoted(folder.native("listing-sub")),
                              &out))
        << out;

    // Download: the local copy holds the served bytes.
    CloudBaseItem* resume = entryNamed(top, "Résumé 2024.ods");
    ASSERT_NE(resume, nullptr);
    Ref<String> local;
    ASSERT_TRUE(account->loadFile(resume, &local));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item Résumé 2024");
    ASSERT_NE(local, nullptr);

    // Upload a new document and a replacement of a listed one.
    folder.write("New Report.docx", std::string("PK\x03\x04 new report", 16));
    ASSERT_TRUE(account->saveFile(folder.engine("New Report.docx"), u"New Report"_s, nullptr, account->rootFolder()));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "loaded item New Report");
    CloudBaseItem* greeting = entryNamed(top, "a file é.txt");
    ASSERT_NE(greeting, nullptr);
    folder.write("replacement.txt", "hello again, and longer than before");
    ASSERT_TRUE(account->saveFile(folder.engine("replacement.txt"), u"a file é"_s, greeting, account->rootFolder()));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "saved item a file é");
    folder.write("after-uploads.json", "{\"files\": {\"Résumé 2024.ods\": " + std::string("\"") + local->toUTF8() +
                                           "\", \"New Report.docx\": \"" + folder.native("New Report.docx") +
                                           "\", \"a file é.txt\": \"" + folder.native("replacement.txt") + "\"}}");
    EXPECT_TRUE(checkerPasses(
        "state " + contractQuoted(docs) + " " + contractQuoted(folder.native("after-uploads.json")), &out))
        << out;

    // Rename, then delete the renamed document.
    CloudBaseItem* plain = entryNamed(top, "plain.txt");
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(account->renameFile(plain, u"renamed"_s));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "renamed (none)");
    folder.write("empty", "");
    folder.write("after-rename.json",
                 "{\"files\": {\"renamed.txt\": \"" + folder.native("empty") + "\"}, \"absent\": [\"plain.txt\"]}");
    EXPECT_TRUE(
        checkerPasses("state " + contractQuoted(docs) + " " + contractQuoted(folder.native("after-rename.json")), &out))
        << out;
    ASSERT_TRUE(account->deleteFile(plain));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted item renamed");

    // Make a folder, then remove it.
    ASSERT_TRUE(account->createFolder(u"Made Here"_s, account->rootFolder()));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "created (none)");
    folder.write("after-mkcol.json", "{\"folders\": [\"Made Here\"], \"absent\": [\"renamed.txt\"]}");
    EXPECT_TRUE(
        checkerPasses("state " + contractQuoted(docs) + " " + contractQuoted(folder.native("after-mkcol.json")), &out))
        << out;
    CloudBaseItem* made = entryNamed(account->enumerateFiles(nullptr), "Made Here");
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(account->deleteFolder(made));
    ASSERT_TRUE(recorder->waitForReport());
    EXPECT_EQ(recorder->reports.back(), "deleted (none)");
    folder.write("after-rmcol.json", "{\"absent\": [\"Made Here\"], \"folders\": [\"My Folder\"]}");
    EXPECT_TRUE(
        checkerPasses("state " + contractQuoted(docs) + " " + contractQuoted(folder.native("after-rmcol.json")), &out))
        << out;

    // The listing after all of it still equals PROPFIND's.
    ASSERT_TRUE(account->loadFilesInBackground(true));
    ASSERT_TRUE(recorder->waitForReport());
    folder.write("listing-end", listingText(account->enumerateFiles(nullptr)));
    EXPECT_TRUE(checkerPasses(
        "propfind " + contractQuoted(base) + " anna s3cret " + contractQuoted(folder.native("listing-end")), &out))
        << out;
    account->unLoadFile(local);
    EXPECT_FALSE(std::filesystem::exists(local->toUTF8()));
}

bool contractToolsMissing(std::string* why) {
    if (!HaveCommand("curl")) *why = "curl is not installed";
    else if (!HavePythonModule("lxml")) *why = "python3-lxml is not installed";
    else if (!HaveCommand("timeout")) *why = "timeout is not installed";
    return !why->empty();
}

}  // namespace

TEST(StorageContractServers, AccountMadeInTheFormWorksOnOwnServer) {
    std::string why;
    if (contractToolsMissing(&why)) GTEST_SKIP() << why;
    TemporaryFolder folder;
    fillServedFolder(folder.path() / "root");
    const OwnContractServer server = startOwnServer(folder);
    ASSERT_NE(server.port, 0) << server.process->firstLine();
    runContract(folder, server.port);
}

TEST(StorageContractServers, AccountMadeInTheFormWorksOnLighttpd) {
    std::string why;
    if (contractToolsMissing(&why)) GTEST_SKIP() << why;
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    TemporaryFolder folder;
    const LighttpdServer server(folder, TestServerAuth::Digest, false);  // fills the served folder
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    runContract(folder, server.port());
}
