// The fixed-server WebDAV services: host, port, TLS and top address per kind as a table, their
// records and old accounts, and two kinds listing their own top folder on tessary serve (started
// here on a loopback port of the system's choosing, bounded and stopped by the test), to which
// the test points them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/Files.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "webdav/FixedWebDAVServices.h"
#include "webdav/WebDAVItems.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

Ref<WebDAVService> fixedAccount(CloudServiceAccountDefinition* definition, const char* user, const char* domain) {
    Ref<WebDAVService> account = cast<WebDAVService>(StorageService::initForNewAccount(definition));
    if (!account) return nullptr;
    account->setUsername(String::fromUTF8(user));
    if (domain) account->setValueAtIndexPath(String::fromUTF8(domain), {1, 0});
    account->setup();
    return account;
}

// Points a kind at a server for as long as it lives.
class EndpointOverride {
public:
    EndpointOverride(const char* className, uint16_t port) : m_class(className) {
        FixedWebDAVEndpoint::setOverride(className, {"127.0.0.1", port, false});
    }
    ~EndpointOverride() { FixedWebDAVEndpoint::setOverride(m_class, {}); }

private:
    const char* m_class;
};

std::string listedNames(const Array* entries) {
    std::string names;
    for (const Ref<Object>& entry : *entries) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        names += (names.empty() ? "" : ",") + (item->isFolder() ? textOf(item->itemName()) : textOf(item->filename()));
    }
    return names;
}

}  // namespace

TEST(FixedWebDAVServices, HostsPortsAndTopAddressesPerKind) {
    struct Case {
        CloudServiceAccountDefinition* definition;
        const char* className;
        const char* domain;
        const char* host;
        uint32_t port;
        bool ssl;
        const char* top;
        const char* reachable;
    } cases[] = {
        {EgnyteServiceDefinition::sharedManager(), "EgnyteService", "acme", "webdav-acme.egnyte.com", 443, true,
         "/acme-egnyte/", "www.egnyte.com"},
        {MyDiskServiceDefinition::sharedManager(), "MyDiskService", nullptr, "webdav.mydisk.se", 80, false,
         "/anna%20smith/", "www.mydisk.se"},
        {SoonrServiceDefinition::sharedManager(), "SoonrService", nullptr, "webdav.soonr.com", 443, true,
         "/cloud-drive/", "www.soonr.com"},
        {StoregateServiceDefinition::sharedManager(), "StoregateService", nullptr, "webdav.storegate.com", 443, true,
         "/anna%20smith/", "www.storegate.com"},
        {AlfrescoServiceDefinition::sharedManager(), "AlfrescoService", nullptr, "webdav.alfresco.com", 8080, false,
         "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const Ref<WebDAVService> account = fixedAccount(c.definition, "anna smith", c.domain);
        ASSERT_NE(account, nullptr);
        EXPECT_STREQ(account->serviceClassName(), c.className);
        EXPECT_EQ(textOf(account->server()), c.host);
        EXPECT_EQ(account->port(), c.port);
        EXPECT_EQ(account->useSSL(), c.ssl);
        EXPECT_EQ(textOf(account->HRefFromUserName(account->username(), false)), c.top);
        EXPECT_EQ(textOf(account->reachabilityHostName()), c.reachable);
    }
    // A changed domain counts once the form has validated it.
    const Ref<WebDAVService> egnyte = fixedAccount(EgnyteServiceDefinition::sharedManager(), "anna", "acme");
    egnyte->startAccountEdit();
    const Ref<FakeFormControl> domain = make<FakeFormControl>(CloudFormControl::Kind::Text, "other");
    egnyte->setUIControlForIndexPath({1, 0}, domain);
    EXPECT_EQ(textOf(egnyte->server()), "webdav-acme.egnyte.com");
    egnyte->validateAccount();
    EXPECT_EQ(textOf(egnyte->server()), "webdav-other.egnyte.com");
    EXPECT_EQ(textOf(egnyte->HRefFromUserName(nullptr, false)), "/other-egnyte/");
}

TEST(FixedWebDAVServices, RecordsAndOldAccounts) {
    CloudServicesScope services;
    CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr);
    const Ref<WebDAVService> soonr = fixedAccount(SoonrServiceDefinition::sharedManager(), "anna", nullptr);
    const Ref<StorageService> read = StorageService::accountFromArchivedRecord(soonr->archivedRecord());
    ASSERT_NE(cast<SoonrService>(read), nullptr);
    EXPECT_EQ(textOf(cast<WebDAVService>(read)->HRefFromUserName(nullptr, false)), "/cloud-drive/");
    // The Alfresco kind over WebDAV is not registered: its records are not read back.
    const Ref<WebDAVService> alfresco = fixedAccount(AlfrescoServiceDefinition::sharedManager(), "anna", nullptr);
    EXPECT_EQ(StorageService::accountFromArchivedRecord(alfresco->archivedRecord()), nullptr);

    struct Case {
        const char* server;
        const char* domain;
    } cases[] = {
        {"webdav-acme.egnyte.com", "acme"},
        {"https://webdav-big-co.egnyte.com/", "big-co"},
        {"acme.example.org", "acme.example.org"},
        {"webdav-acme.example.org", "webdav-acme.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const Ref<RedundantCloudService> legacy = make<RedundantCloudService>();
        legacy->m_lServiceID = 9;
        legacy->m_psDisplayName = u"Company"_s;
        legacy->m_psLoginName = u"anna"_s;
        legacy->m_psServer = String::fromUTF8(c.server);
        StorageService* converted =
            CloudServiceAccountManager::sharedManager()->convertAccountWithPreSDKService(legacy);
        ASSERT_NE(cast<EgnyteService>(converted), nullptr);
        EXPECT_EQ(textOf(converted->valueAtIndexPath({1, 0})), c.domain);
        EXPECT_EQ(textOf(cast<EgnyteService>(converted)->root()), std::string(c.domain) + "-egnyte");
    }
    // A converted WebDAV account takes the old server, port and SSL flag.
    const Ref<RedundantCloudService> dav = make<RedundantCloudService>();
    dav->m_lServiceID = 0;
    dav->m_psServer = u"dav.example.org/team"_s;
    dav->m_uiPort = 8443;
    dav->m_bUseSSL = true;
    WebDAVService* converted =
        cast<WebDAVService>(CloudServiceAccountManager::sharedManager()->convertAccountWithPreSDKService(dav));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(textOf(converted->server()), "dav.example.org");
    EXPECT_EQ(textOf(converted->root()), "team");
    EXPECT_EQ(converted->port(), 8443u);
    EXPECT_TRUE(converted->useSSL());
}

TEST(FixedWebDAVServices, KindsListTheirOwnTopFolderOnAServer) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "root" / "anna smith" / "Plans");
    std::filesystem::create_directories(folder.path() / "root" / "cloud-drive");
    WriteFileText(folder.native("root/anna smith/Report.txt"), "mine");
    WriteFileText(folder.native("root/cloud-drive/Shared.txt"), "ours");
    WriteFileText(folder.native("root/elsewhere.txt"), "not listed");
    folder.write("password", "s3cret\n");
    WebDAVTestProcess server({std::string(TSR_BINARY_DIR) + "/cli/tessary", "serve", folder.native("root"), "--port",
                              "0", "--user", "anna smith", "--password-file", folder.native("password")},
                             true);
    unsigned port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    struct Case {
        CloudServiceAccountDefinition* definition;
        const char* className;
        const char* listed;
    } cases[] = {
        {MyDiskServiceDefinition::sharedManager(), "MyDiskService", "Plans,Report.txt"},
        {SoonrServiceDefinition::sharedManager(), "SoonrService", "Shared.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const EndpointOverride pointed(c.className, static_cast<uint16_t>(port));
        const Ref<WebDAVService> account = fixedAccount(c.definition, "anna smith", nullptr);
        account->setPassword(u"s3cret"_s);
        const Ref<PairRecorder> recorder = make<PairRecorder>();
        recorder->attach(account);
        ASSERT_TRUE(account->loadFilesInBackground(true));
        ASSERT_TRUE(recorder->waitForReport());
        ASSERT_EQ(recorder->reports.back().rfind("listed", 0), 0u) << recorder->reports.back();
        const Ref<MutableArray> entries = account->enumerateFiles(nullptr);
        ASSERT_NE(entries, nullptr);
        EXPECT_EQ(listedNames(entries), c.listed);
    }
}
