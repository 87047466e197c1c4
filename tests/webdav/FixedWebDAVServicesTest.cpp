// The fixed-server WebDAV services: host, port, TLS and top address per kind as a table, their
// records and old accounts, and every kind listing, downloading and uploading in its own top
// folder under its own host name, which the test's host map sends to a server on a loopback port:
// tessary serve for the kinds without TLS, lighttpd with a certificate from the test's own
// authority for the others (both started, bounded and stopped here).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/net/TestHostMap.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/TestCertificates.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/FixedWebDAVServices.h"
#include "webdav/WebDAVItems.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Sets up accounts for services whose WebDAV server is fixed by their kind, and checks what they
// derive and how they behave against a live server. fixedAccount hands over the user name and
// domain before setup() and leaves the password to its callers; it returns null when the
// definition yields no WebDAVService. The table and record tests stop at such accounts and need no
// server. The two server tests start a server first, because its port is known only then, route
// the kind's host name to it, and pass the account to listDownloadAndUpload, whose results they
// compare with the files on disk.
Ref<WebDAVService> fixedAccount(CloudServiceAccountDefinition* definition, const char* user, const char* domain) {
    Ref<WebDAVService> account = cast<WebDAVService>(StorageService::initForNewAccount(definition));
    if (!account) return nullptr;
    account->setUsername(String::fromUTF8(user));
    // Index path {1, 0} is the domain field of the Egnyte form. The other kinds pass null and the
    // field is left alone.
    if (domain) account->setValueAtIndexPath(String::fromUTF8(domain), {1, 0});
    account->setup();
    return account;
}

// Joins the names with commas in the array's own order, without sorting, so an expected string
// such as "Plans,Report.txt" checks the order too. Folders give their item name, files their
// filename.
std::string listedNames(const Array* entries) {
    std::string names;
    for (const Ref<Object>& entry : *entries) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        names += (names.empty() ? "" : ",") + (item->isFolder() ? textOf(item->itemName()) : textOf(item->filename()));
    }
    return names;
}

// Lists the account's top folder, downloads the file named and uploads the local file as "upload":
// the names listed, the downloaded text and the first error, if any.
struct FixedRoundTrip {
    // Each stays empty until its step is reached. A call that does not start, or a report that
    // does not come, also leaves error empty, so an empty error alone does not prove success.
    std::string listed, downloaded, error;
};

// Runs the steps one after another, waiting for a report after each, and returns what it has so
// far at the first that fails. The upload's result is not in the trip: callers read the uploaded
// file from the server's folder.
FixedRoundTrip listDownloadAndUpload(WebDAVService* account, const std::string& download, const std::string& upload) {
    FixedRoundTrip trip;
    // Attached before the first request, so that the report of the listing cannot be missed.
    const Ref<PairRecorder> recorder = make<PairRecorder>();
    recorder->attach(account);
    // Looks at the latest report only, and must therefore run after waitForReport(). A report that
    // starts with "error" is copied into the trip; with no report at all the answer is false.
    const auto failed = [&] {
        if (recorder->reports.empty() || recorder->reports.back().rfind("error", 0) != 0) return false;
        trip.error = recorder->reports.back();
        return true;
    };
    if (!account->loadFilesInBackground(true) || !recorder->waitForReport() || failed()) return trip;
    // Asked for only after the load has reported, since the entries come from that load.
    const Ref<MutableArray> entries = account->enumerateFiles(nullptr);
    if (!entries) return trip;
    trip.listed = listedNames(entries);
    for (const Ref<Object>& entry : *entries) {
        CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        // Folders are passed over even if the name matches. If no file matches, downloaded stays
        // empty and the upload still goes ahead.
        if (item->isFolder() || textOf(item->filename()) != download) continue;
        Ref<String> local;
        // local is read only once the report is in and is no error; the null check guards the
        // toUTF8() call below.
        if (!account->loadFile(item, &local) || !recorder->waitForReport() || failed() || !local) return trip;
        trip.downloaded = ReadFileText(local->toUTF8());
    }
    // The item is named "upload" without an extension, yet the tests look for upload.txt on the
    // server: the extension comes with the local file, up.txt.
    if (!account->saveFile(String::fromUTF8(upload), u"upload"_s, nullptr, nullptr) || !recorder->waitForReport())
        return trip;
    // Called for its side effect of filling trip.error; the trip is returned either way.
    failed();
    return trip;
}

}  // namespace

// Egnyte builds both host and folder from the domain: "acme" gives webdav-acme.egnyte.com and
// /acme-egnyte/. MyDisk and Storegate use the user name as folder, Soonr a fixed one, and Alfresco
// the server's root.
TEST(FixedWebDAVServices, HostsPortsAndTopAddressesPerKind) {
    struct Case {
        CloudServiceAccountDefinition* definition;
        const char* className;
        const char* domain;
        const char* host;
        uint32_t port;
        bool ssl;
        // Percent-encoded, with a slash at both ends: the space in "anna smith" has to come out as
        // %20.
        const char* top;
        // The host asked about reachability is not the WebDAV host: it is the www name, and for
        // Alfresco there is none.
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
    // The edit has to be open before a control is attached. The control holds "other", but
    // server() keeps answering with "acme" until validateAccount() takes the value over.
    egnyte->startAccountEdit();
    const Ref<FakeFormControl> domain = make<FakeFormControl>(CloudFormControl::Kind::Text, "other");
    egnyte->setUIControlForIndexPath({1, 0}, domain);
    EXPECT_EQ(textOf(egnyte->server()), "webdav-acme.egnyte.com");
    egnyte->validateAccount();
    EXPECT_EQ(textOf(egnyte->server()), "webdav-other.egnyte.com");
    // No user name is needed here, as this folder depends on the domain alone.
    EXPECT_EQ(textOf(egnyte->HRefFromUserName(nullptr, false)), "/other-egnyte/");
}

TEST(FixedWebDAVServices, RecordsAndOldAccounts) {
    CloudServicesScope services;
    // Registers the kinds, which must happen before a record is read back: a kind that is not
    // registered gives null, as the Alfresco check below shows.
    CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr);
    const Ref<WebDAVService> soonr = fixedAccount(SoonrServiceDefinition::sharedManager(), "anna", nullptr);
    const Ref<StorageService> read = StorageService::accountFromArchivedRecord(soonr->archivedRecord());
    // A non-null cast shows both that the record was read and that it came back as the same kind.
    ASSERT_NE(cast<SoonrService>(read), nullptr);
    EXPECT_EQ(textOf(cast<WebDAVService>(read)->HRefFromUserName(nullptr, false)), "/cloud-drive/");
    // The Alfresco kind over WebDAV is not registered: its records are not read back.
    const Ref<WebDAVService> alfresco = fixedAccount(AlfrescoServiceDefinition::sharedManager(), "anna", nullptr);
    EXPECT_EQ(StorageService::accountFromArchivedRecord(alfresco->archivedRecord()), nullptr);

    // The domain is cut out only when the host has both the "webdav-" prefix and the ".egnyte.com"
    // suffix; scheme and closing slash are dropped, and the hyphen inside "big-co" survives. A
    // host with just the prefix, or neither, is kept whole as the domain.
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
        // Old service number 9 becomes an Egnyte account; number 0, further down, becomes a plain
        // WebDAV one.
        legacy->m_lServiceID = 9;
        legacy->m_psDisplayName = u"Company"_s;
        legacy->m_psLoginName = u"anna"_s;
        legacy->m_psServer = String::fromUTF8(c.server);
        StorageService* converted =
            CloudServiceAccountManager::sharedManager()->convertAccountWithPreSDKService(legacy);
        ASSERT_NE(cast<EgnyteService>(converted), nullptr);
        EXPECT_EQ(textOf(converted->valueAtIndexPath({1, 0})), c.domain);
        // root() has no slashes around it, unlike the HRef. A host kept whole gets the suffix as
        // well: "acme.example.org-egnyte".
        EXPECT_EQ(textOf(cast<EgnyteService>(converted)->root()), std::string(c.domain) + "-egnyte");
    }
    // A converted WebDAV account takes the old server, port and SSL flag.
    const Ref<RedundantCloudService> dav = make<RedundantCloudService>();
    dav->m_lServiceID = 0;
    // Host and path share one old field and are split at the slash: "dav.example.org" goes to
    // server(), "team" to root().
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

// The kinds without TLS, their own host names mapped to tessary serve on a loopback port.
TEST(FixedWebDAVServices, PlainKindsWorkInTheirOwnTopFolderOnAServer) {
    TemporaryFolder folder;
    // The folder on disk has a real space, while the client asks for it as %20, so the server's
    // decoding is exercised too.
    std::filesystem::create_directories(folder.path() / "root" / "anna smith" / "Plans");
    std::filesystem::create_directories(folder.path() / "root" / "cloud-drive");
    WriteFileText(folder.native("root/anna smith/Report.txt"), "mine");
    WriteFileText(folder.native("root/cloud-drive/Shared.txt"), "ours");
    // Lies outside both top folders. MyDisk must not list it, but Alfresco, whose top is the root,
    // lists and downloads it.
    WriteFileText(folder.native("root/elsewhere.txt"), "not listed");
    // The newline ends the line and is not part of the password, which the accounts give as plain
    // "s3cret".
    folder.write("password", "s3cret\n");
    // Port 0 lets the system pick a free port, which the server's first output line then tells.
    WebDAVTestProcess server({std::string(TSR_BINARY_DIR) + "/cli/tessary", "serve", folder.native("root"), "--port",
                              "0", "--user", "anna smith", "--password-file", folder.native("password")},
                             true);
    // Stays 0 if the line does not have the expected form, so the assertion below catches a server
    // that failed to start and prints what it said.
    unsigned port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    struct Case {
        CloudServiceAccountDefinition* definition;
        const char* host;
        // The port the kind itself connects to, from which the route leads to the server's real
        // port.
        uint16_t kindPort;
        const char* listed;
        const char* download;
        const char* uploaded;
    } cases[] = {
        {MyDiskServiceDefinition::sharedManager(), "webdav.mydisk.se", 80, "Plans,Report.txt", "Report.txt",
         "anna smith/upload.txt"},
        {AlfrescoServiceDefinition::sharedManager(), "webdav.alfresco.com", 8080,
         "anna smith,cloud-drive,elsewhere.txt", "elsewhere.txt", "upload.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Lasts for one row and must exist before the account connects; without it the request
        // would go to the public host name.
        const net::ScopedTestHostRoute mapped({c.host, c.kindPort, "127.0.0.1", static_cast<uint16_t>(port)});
        const Ref<WebDAVService> account = fixedAccount(c.definition, "anna smith", nullptr);
        account->setPassword(u"s3cret"_s);
        // Names the row's host, so the uploaded file can only match if this row wrote it.
        folder.write("up.txt", std::string("sent to ") + c.host);
        const FixedRoundTrip trip = listDownloadAndUpload(account.get(), c.download, folder.native("up.txt"));
        EXPECT_EQ(trip.error, "");
        EXPECT_EQ(trip.listed, c.listed);
        // Port 80 marks the MyDisk row, whose files lie in "anna smith": it compares with
        // root/anna smith/Report.txt, the 8080 row with root/elsewhere.txt.
        EXPECT_EQ(trip.downloaded, ReadFileText(folder.native(std::string("root/") +
                                                              (c.kindPort == 80 ? "anna smith/" : "") + c.download)));
        EXPECT_EQ(ReadFileText(folder.native(std::string("root/") + c.uploaded)), std::string("sent to ") + c.host);
    }
}

// The kinds over TLS reach lighttpd under their own host names, mapped to its loopback port, with
// a certificate for those names from an authority the test made and trusts. A name the certificate
// does not carry, an authority nobody trusts and the system's store alone are refused with the
// service's connection error.
TEST(FixedWebDAVServices, TLSKindsCheckTheServerUnderTheirOwnHostNames) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_openssl") || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav and mod_openssl is not installed";
    if (!HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    const TestCertificateFiles authority = MakeTestAuthority(folder, "authority");
    // Signs nothing the server uses, so trusting it alone must leave the server's certificate
    // unverified.
    const TestCertificateFiles stranger = MakeTestAuthority(folder, "stranger");
    // webdav-other.egnyte.com is not among the names although it is routed below: that connection
    // reaches the server and fails on the name alone.
    const TestCertificateFiles certificate = MakeTestServerCertificate(
        folder, "server", authority, {"webdav-acme.egnyte.com", "webdav.soonr.com", "webdav.storegate.com"});
    ASSERT_TRUE(authority.made && stranger.made && certificate.made);
    std::filesystem::create_directories(folder.path() / "root" / "acme-egnyte");
    std::filesystem::create_directories(folder.path() / "root" / "cloud-drive");
    std::filesystem::create_directories(folder.path() / "root" / "anna");
    WriteFileText(folder.native("root/acme-egnyte/Company.txt"), "company");
    WriteFileText(folder.native("root/cloud-drive/Drive.txt"), "drive");
    WriteFileText(folder.native("root/anna/Gate.txt"), "gate");
    LighttpdServer server(folder, TestServerAuth::Digest, certificate);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    // Held until the test ends, because the refusals further down need the routes as much as the
    // accepted accounts do.
    std::vector<std::unique_ptr<net::ScopedTestHostRoute>> routes;
    for (const char* host :
         {"webdav-acme.egnyte.com", "webdav-other.egnyte.com", "webdav.soonr.com", "webdav.storegate.com"})
        routes.push_back(
            std::make_unique<net::ScopedTestHostRoute>(net::TestHostRoute{host, 443, "127.0.0.1", server.port()}));

    struct Case {
        CloudServiceAccountDefinition* definition;
        const char* domain;
        const char* top;
        const char* file;
    } cases[] = {
        {EgnyteServiceDefinition::sharedManager(), "acme", "acme-egnyte", "Company.txt"},
        {SoonrServiceDefinition::sharedManager(), nullptr, "cloud-drive", "Drive.txt"},
        {StoregateServiceDefinition::sharedManager(), nullptr, "anna", "Gate.txt"},
    };
    {
        // Ends with this block, so the refusals below start without this trust and each sets its
        // own.
        const ScopedTestTrust trusted(authority.certificate);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.top);
            const Ref<WebDAVService> account = fixedAccount(c.definition, "anna", c.domain);
            account->setPassword(u"s3cret"_s);
            folder.write("up.txt", std::string("sent to ") + c.top);
            const FixedRoundTrip trip = listDownloadAndUpload(account.get(), c.file, folder.native("up.txt"));
            EXPECT_EQ(trip.error, "");
            // Exactly one name, since each top folder holds a single file when it is listed; the
            // upload comes after.
            EXPECT_EQ(trip.listed, c.file);
            EXPECT_EQ(trip.downloaded, ReadFileText(folder.native(std::string("root/") + c.top + "/" + c.file)));
            EXPECT_EQ(ReadFileText(folder.native(std::string("root/") + c.top + "/upload.txt")),
                      std::string("sent to ") + c.top);
        }
    }
    // Each row differs from the working Egnyte setup in one point, either the host name or what is
    // trusted, so a refusal can be put down to that point.
    const struct {
        const char* name;
        std::string trust;
        const char* domain;
        const char* where;
    } refusals[] = {
        {"a name the certificate lacks", authority.certificate, "other", "webdav-other.egnyte.com:443"},
        {"an authority nobody trusts", stranger.certificate, "acme", "webdav-acme.egnyte.com:443"},
        {"the system's store alone", "", "acme", "webdav-acme.egnyte.com:443"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const ScopedTestTrust trusted(r.trust);
        const Ref<WebDAVService> account = fixedAccount(EgnyteServiceDefinition::sharedManager(), "anna", r.domain);
        account->setPassword(u"s3cret"_s);
        // The listing must already fail, so no file is named for download and the upload is never
        // reached.
        const FixedRoundTrip trip = listDownloadAndUpload(account.get(), "", folder.native("up.txt"));
        const std::string text = CloudRirizoReruzu::LocalizeString(u"FAILED_CONNECT_SERVER_X"_s, nullptr)->toUTF8();
        // Keeps the localized text up to its placeholder and puts host and port there, so the
        // check holds in whichever language is loaded. A text without "{0}" would be kept whole,
        // as find() then returns npos.
        const std::string expected = text.substr(0, text.find("{0}")) + r.where + " (";
        // A match at position 0 makes this a prefix check; what follows the bracket is left open.
        EXPECT_EQ(trip.error.rfind("error '" + expected, 0), 0u) << trip.error;
        // Tells a refused certificate from other connection failures, such as a server that is not
        // running, which would share the prefix above.
        EXPECT_NE(trip.error.find("certificate verify failed"), std::string::npos) << trip.error;
        EXPECT_EQ(trip.listed, "");
    }
}
