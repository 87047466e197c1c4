// The WebDAV client against real servers on loopback ports, each started for its test with a
// generated configuration in a temporary folder: lighttpd's WebDAV module (plain, Digest, Basic,
// TLS) and our own local-network server. A listing must hold what curl and lxml read from the same
// server. Each test skips when its server is not installed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ClientSocket.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCertificates.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVClientHelper.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::vector<std::string> clientListing(const MutableArray* items) {
    std::vector<std::string> lines;
    for (const Ref<Object>& entry : *items) {
        const WebDAVItem* item = cast<WebDAVItem>(entry.get());
        lines.push_back(std::string(item->isFolderTemp() ? "D" : "F") + "\t" + std::to_string(item->fileSize()) + "\t" +
                        item->itemName()->toUTF8());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> oracleListing(const std::string& arguments, bool* skipped) {
    const ToolRun run =
        RunShell(PythonProgram() + " '" + TSR_SOURCE_DIR + "/tests/webdav/webdav_propfind_oracle.py' " + arguments);
    *skipped = run.status == kToolMissing;
    EXPECT_TRUE(run.status == 0 || *skipped) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

TEST(WebDAVClientServers, LighttpdListingsEqualCurlAndLxml) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    const struct {
        const char* name;
        TestServerAuth auth;
        const char* oracleAuth;
    } cases[] = {{"no sign-in", TestServerAuth::None, ""},
                 {"Digest", TestServerAuth::Digest, "--user anna --password s3cret --auth digest"},
                 {"Basic", TestServerAuth::Basic, "--user anna --password s3cret --auth basic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        LighttpdServer server(folder, c.auth, false);
        ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
        for (const std::string path : {"/docs/", "/docs/My%20Folder/", "/docs/%C3%9Cn%C3%AFcode%20dir/"}) {
            SCOPED_TRACE(path);
            Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
            const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", server.port(), false, path, context);
            EXPECT_TRUE(run.ok) << (run.error ? run.error->toUTF8() : "");
            bool skipped = false;
            const std::vector<std::string> expected = oracleListing(
                "'http://127.0.0.1:" + std::to_string(server.port()) + path + "' " + c.oracleAuth, &skipped);
            if (skipped) GTEST_SKIP() << "curl or lxml is not installed";
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(clientListing(run.probe->m_pItems), expected);
            // One PROPFIND without credentials, one answered challenge with them.
            EXPECT_EQ(run.probe->m_Requests.size(), c.auth == TestServerAuth::None ? 1u : 2u);
        }
        // A wrong password ends with the wrong-password text after one answered challenge.
        if (c.auth != TestServerAuth::None) {
            Ref<HTTPAuthContext> wrong = HTTPAuthContext::init(u"anna"_s, u"nope"_s);
            const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", server.port(), false, "/docs/", wrong);
            EXPECT_FALSE(run.ok);
            EXPECT_EQ(run.probe->m_Requests.size(), 2u);
            ASSERT_NE(run.error, nullptr);
            EXPECT_EQ(run.error->toUTF8(),
                      CloudRirizoReruzu::LocalizeString(u"AUTH_FAILED_WRONG_PASSWORD"_s, nullptr)->toUTF8());
        }
    }
}

TEST(WebDAVClientServers, LighttpdTLSChecksTheRootTheNameAndTheDates) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    LighttpdServer server(folder, TestServerAuth::Digest, true);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    // A self-signed certificate that nothing trusts: refused before any request.
    Ref<HTTPAuthContext> untrusted = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun refused = RunWebDAVListing("localhost", server.port(), true, "/docs/", untrusted);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.probe->m_Requests.empty());
    ASSERT_NE(refused.error, nullptr);
    EXPECT_NE(refused.error->toUTF8().find("certificate verify failed"), std::string::npos) << refused.error->toUTF8();

    // Trusted as the test's authority, it is taken for the name it carries.
    const ScopedTestTrust trusted(folder.native("cert.pem"));
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun run = RunWebDAVListing("localhost", server.port(), true, "/docs/", context);
    EXPECT_TRUE(run.ok) << (run.error ? run.error->toUTF8() : "");
    bool skipped = false;
    const std::vector<std::string> expected =
        oracleListing("'https://localhost:" + std::to_string(server.port()) +
                          "/docs/' --user anna --password s3cret --cacert '" + folder.native("cert.pem") + "'",
                      &skipped);
    if (!skipped) {
        EXPECT_EQ(clientListing(run.probe->m_pItems), expected);
    }
    // The same server under a name its certificate does not carry: the handshake fails.
    Ref<HTTPAuthContext> other = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun wrongName = RunWebDAVListing("127.0.0.1", server.port(), true, "/docs/", other);
    EXPECT_FALSE(wrongName.ok);
    EXPECT_TRUE(wrongName.probe->m_Requests.empty());
    ASSERT_NE(wrongName.error, nullptr);

    // The right name on a trusted certificate past its last day: refused as well.
    TemporaryFolder expiredFolder;
    LighttpdServer expiredServer(expiredFolder, TestServerAuth::None, true, true);
    ASSERT_TRUE(expiredServer.ready()) << ReadFileText(expiredFolder.native("error.log"));
    const ScopedTestTrust trustedExpired(expiredFolder.native("cert.pem"));
    Ref<HTTPAuthContext> late = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun expired = RunWebDAVListing("localhost", expiredServer.port(), true, "/docs/", late);
    EXPECT_FALSE(expired.ok);
    EXPECT_TRUE(expired.probe->m_Requests.empty());
    // With only the other authority trusted, the first server is refused again, though the
    // connection made to it while its certificate was trusted is still kept: that one is not taken.
    EXPECT_GE(WebDAVClientSocket::KeptConnectionCount(), 1u);
    Ref<HTTPAuthContext> again = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun distrusted = RunWebDAVListing("localhost", server.port(), true, "/docs/", again);
    EXPECT_FALSE(distrusted.ok);
    EXPECT_TRUE(distrusted.probe->m_Requests.empty());
    // The server does serve over TLS with that certificate: a client that checks nothing lists.
    if (HaveCommand("curl")) {
        const ToolRun unchecked = RunShell(
            "curl -s -k -o /dev/null -w '%{http_code}' -X PROPFIND -H 'Depth: 1' "
            "'https://localhost:" +
            std::to_string(expiredServer.port()) + "/docs/'");
        EXPECT_EQ(unchecked.output, "207");
    }
}

// A user's server with a certificate of its own, pinned by its fingerprint: that certificate is
// taken without a trusted root, under its own name only; another certificate is refused even when
// a trusted root vouches for it.
TEST(WebDAVClientServers, APinnedCertificateStandsInForATrustedRoot) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    LighttpdServer server(folder, TestServerAuth::None, true);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    const std::vector<uint8_t> own = TestCertificateSHA256(folder.native("cert.pem"));
    ASSERT_EQ(own.size(), 32u);
    std::vector<uint8_t> otherPin = own;
    otherPin[0] ^= 1;
    const struct {
        const char* name;
        const char* host;
        std::vector<uint8_t> pin;
        bool trustTheCertificate;
        bool connects;
    } cases[] = {
        {"its own fingerprint", "localhost", own, false, true},
        {"another fingerprint", "localhost", otherPin, false, false},
        {"another fingerprint, the root trusted", "localhost", otherPin, true, false},
        {"its own fingerprint, a name it lacks", "127.0.0.1", own, false, false},
        {"no pin, the root trusted", "localhost", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome : net::ClientSocketDelegate {
            bool connected = false, ended = false;
            void onClientSocketDidConnect(net::ClientSocket*) override { connected = true; }
            void onClientSocketDidRead(net::ClientSocket*, const uint8_t*, size_t) override {}
            void onClientSocketDidWrite(net::ClientSocket*, size_t) override {}
            void onClientSocketDidDisconnect(net::ClientSocket*) override { ended = true; }
        } outcome;
        net::ClientSocket socket(&outcome);
        if (c.trustTheCertificate) socket.addTrustedCertificateFile(folder.native("cert.pem"));
        socket.setPinnedCertificateSHA256(c.pin);
        ASSERT_TRUE(socket.connectToHost(c.host, server.port(), true));
        for (int turn = 0; turn < 200 && !outcome.connected && !outcome.ended; ++turn) socket.runOneFor(0.1);
        EXPECT_EQ(outcome.connected, c.connects) << socket.lastError();
        // What the user would be shown before pinning: the presented certificate's fingerprint.
        EXPECT_EQ(socket.peerCertificateSHA256(), own);
    }
}

// The account's side of a pin: a refused server's fingerprint is what the account offers, the
// pin lets that server in and travels with the account's record, and another pin refuses it.
TEST(WebDAVClientServers, AnAccountTakesItsServersOwnCertificateOncePinned) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    CloudServicesScope services;
    CloudServiceSDK::sharedManager()->initialiseCloudServices(nullptr);
    TemporaryFolder folder;
    LighttpdServer server(folder, TestServerAuth::Digest, true);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    const std::vector<uint8_t> own = TestCertificateSHA256(folder.native("cert.pem"));
    ASSERT_EQ(own.size(), 32u);
    WebDAVServiceDefinition* definition = WebDAVServiceDefinition::sharedManager();
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(definition);
    account->setServer(u"localhost/docs"_s);
    account->setPort(server.port());
    account->setUseSSL(true);
    account->setValueAtIndexPath(u"anna"_s, *definition->usernameFieldIndex());
    account->setValueAtIndexPath(u"s3cret"_s, *definition->passwordFieldIndex());
    account->setup();
    const auto lists = [](WebDAVService* service) {
        const Ref<PairRecorder> recorder = make<PairRecorder>();
        recorder->attach(service);
        if (!service->loadFilesInBackground(true) || !recorder->waitForReport()) return std::string("no report");
        return recorder->reports.back();
    };
    EXPECT_NE(lists(account.get()).find(" failed '"), std::string::npos);
    EXPECT_EQ(account->refusedCertificateSHA256(), own);

    account->setPinnedCertificateSHA256(own);
    EXPECT_EQ(lists(account.get()).find(" failed '"), std::string::npos);
    EXPECT_EQ(lists(account.get()).rfind("listed", 0), 0u);
    const Ref<StorageService> read = StorageService::accountFromArchivedRecord(account->archivedRecord());
    ASSERT_NE(cast<WebDAVService>(read), nullptr);
    EXPECT_EQ(cast<WebDAVService>(read)->pinnedCertificateSHA256(), own);

    std::vector<uint8_t> other = own;
    other[31] ^= 0x80;
    account->setPinnedCertificateSHA256(other);
    EXPECT_NE(lists(account.get()).find(" failed '"), std::string::npos);
    // A stored pin that is not a whole fingerprint in lower-case hex pins nothing.
    const struct {
        std::string stored;
        size_t bytes;
    } stored[] = {{std::string(64, 'a'), 32},
                  {"zz" + std::string(62, '0'), 0},
                  {std::string(66, '0'), 0},
                  {std::string(62, '0'), 0},
                  {std::string(64, 'A'), 0}};
    for (const auto& c : stored) {
        SCOPED_TRACE(c.stored);
        Ref<MutableDictionary> record = make<MutableDictionary>();
        record->setObjectForKey(String::fromUTF8(c.stored), String::fromUTF8("pinnedCertificate"));
        account->decodeAdapterValues(record.get());
        EXPECT_EQ(account->pinnedCertificateSHA256().size(), c.bytes);
    }
}

TEST(WebDAVClientServers, ApacheListingsEqualCurlAndLxml) {
    if (const std::string missing = apacheMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const struct {
        const char* name;
        TestServerAuth auth;
        const char* oracleAuth;
    } cases[] = {{"no sign-in", TestServerAuth::None, ""},
                 {"Digest", TestServerAuth::Digest, "--user anna --password s3cret --auth digest"},
                 {"Basic", TestServerAuth::Basic, "--user anna --password s3cret --auth basic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        ApacheServer server(folder, c.auth);
        ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
        for (const std::string path : {"/docs/", "/docs/My%20Folder/", "/docs/%c3%9cn%c3%afcode%20dir/"}) {
            SCOPED_TRACE(path);
            Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
            const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", server.port(), false, path, context);
            EXPECT_TRUE(run.ok) << (run.error ? run.error->toUTF8() : "");
            bool skipped = false;
            const std::vector<std::string> expected = oracleListing(
                "'http://127.0.0.1:" + std::to_string(server.port()) + path + "' " + c.oracleAuth, &skipped);
            if (skipped) GTEST_SKIP() << "curl or lxml is not installed";
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(clientListing(run.probe->m_pItems), expected);
            EXPECT_EQ(run.probe->m_Requests.size(), c.auth == TestServerAuth::None ? 1u : 2u);
        }
        if (c.auth != TestServerAuth::None) {
            Ref<HTTPAuthContext> wrong = HTTPAuthContext::init(u"anna"_s, u"nope"_s);
            const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", server.port(), false, "/docs/", wrong);
            EXPECT_FALSE(run.ok);
            ASSERT_NE(run.error, nullptr);
            EXPECT_EQ(run.error->toUTF8(),
                      CloudRirizoReruzu::LocalizeString(u"AUTH_FAILED_WRONG_PASSWORD"_s, nullptr)->toUTF8());
        }
    }
}

TEST(WebDAVClientServers, OwnServerAnswersDigestAndListings) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!HaveProgram(tessary)) GTEST_SKIP() << "the tessary program is not built";
    TemporaryFolder folder;
    fillServedFolder(folder.path() / "root");
    WriteFileText((folder.path() / "root" / "docs" / "ten.bin").string(), "0123456789");
    folder.write("password", "s3cret\n");
    WebDAVTestProcess server({tessary, "serve", folder.native("root"), "--port", "0", "--user", "anna",
                              "--password-file", folder.native("password")},
                             true);
    uint32_t port = 0;
    std::sscanf(server.firstLine().c_str(), "http://127.0.0.1:%u/", &port);
    ASSERT_NE(port, 0u) << server.firstLine();

    // A download signed in with Digest.
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    Ref<WebDAVDownloadProbe> download = make<WebDAVDownloadProbe>();
    Ref<String> error;
    download->init(u"/docs/ten.bin"_s, MakeHostString(u"127.0.0.1"_s, port), context, &error);
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(u"127.0.0.1"_s, port, false);
    ASSERT_NE(socket, nullptr);
    socket->m_pClientHelper = download;
    EXPECT_TRUE(socket->Run());
    EXPECT_EQ(download->m_Statuses, (std::vector<int32_t>{401, 200}));
    EXPECT_EQ(download->m_Body, "0123456789");

    // The listing, as curl and lxml read it from the same server.
    const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", port, false, "/docs/", context);
    const std::vector<int32_t>& statuses = run.probe->m_Statuses;
    if (std::find(statuses.begin(), statuses.end(), 405) != statuses.end())
        GTEST_SKIP() << "this server does not answer PROPFIND yet";
    EXPECT_TRUE(run.ok) << (run.error ? run.error->toUTF8() : "");
    bool skipped = false;
    const std::vector<std::string> expected = oracleListing(
        "'http://127.0.0.1:" + std::to_string(port) + "/docs/' --user anna --password s3cret --auth digest", &skipped);
    if (skipped) GTEST_SKIP() << "curl or lxml is not installed";
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(clientListing(run.probe->m_pItems), expected);
}

namespace {

// "METHOD path" of each request lighttpd logged, in order.
std::vector<std::string> lighttpdRequests(const TemporaryFolder& folder) {
    std::vector<std::string> requests;
    std::istringstream in(ReadFileText(folder.native("access.log")));
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find('"');
        const size_t close = line.find(" HTTP/1.1\"", open);
        if (open != std::string::npos && close != std::string::npos)
            requests.push_back(line.substr(open + 1, close - open - 1));
    }
    return requests;
}

}  // namespace

TEST(WebDAVClientServers, RecursiveDeleteListsThenDeletesFilesThenFoldersInReverse) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav") || !haveLighttpdModule("mod_accesslog"))
        GTEST_SKIP() << "lighttpd with mod_webdav and mod_accesslog is not installed";
    TemporaryFolder folder;
    auto server = std::make_unique<LighttpdServer>(folder, TestServerAuth::Digest, false);
    ASSERT_TRUE(server->ready()) << ReadFileText(folder.native("error.log"));
    const std::filesystem::path tree = folder.path() / "root" / "docs" / "tree";
    std::filesystem::create_directories(tree / "sub 1" / "sub2");
    WriteFileText((tree / "f1.txt").string(), "1");
    WriteFileText((tree / "f2.txt").string(), "2");
    WriteFileText((tree / "sub 1" / "g.txt").string(), "g");
    WriteFileText((tree / "sub 1" / "sub2" / "h.txt").string(), "h");
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    Ref<String> error;
    EXPECT_TRUE(WebDAVClientHelper::WebDAVDeleteFolder(context, u"/docs/tree/"_s, true, u"127.0.0.1"_s, server->port(),
                                                       false, nullptr, nullptr, &error))
        << (error ? error->toUTF8() : "");
    EXPECT_FALSE(std::filesystem::exists(tree));
    // lighttpd writes its access log out when it stops.
    server.reset();
    std::vector<std::string> requests = lighttpdRequests(folder);
    // The first PROPFIND is challenged and sent again with the answer.
    ASSERT_EQ(requests.size(), 11u) << ::testing::PrintToString(requests);
    EXPECT_EQ(requests[0], "PROPFIND /docs/tree/");
    requests.erase(requests.begin());
    std::sort(requests.begin() + 3, requests.begin() + 5);
    EXPECT_EQ(requests, (std::vector<std::string>{
                            "PROPFIND /docs/tree/", "PROPFIND /docs/tree/sub%201", "PROPFIND /docs/tree/sub%201/sub2",
                            "DELETE /docs/tree/f1.txt", "DELETE /docs/tree/f2.txt", "DELETE /docs/tree/sub%201/g.txt",
                            "DELETE /docs/tree/sub%201/sub2/h.txt", "DELETE /docs/tree/sub%201/sub2",
                            "DELETE /docs/tree/sub%201", "DELETE /docs/tree/"}));
}

TEST(WebDAVClientServers, TenOperationsOfOneAccountAtOnce) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    TemporaryFolder folder;
    LighttpdServer server(folder, TestServerAuth::Digest, false);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    WebDAVServiceDefinition* definition = WebDAVServiceDefinition::sharedManager();
    Ref<WebDAVService> service = WebDAVService::initForNewAccount(definition);
    service->setServer(u"127.0.0.1/docs"_s);
    service->setPort(server.port());
    service->setValueAtIndexPath(u"anna"_s, *definition->usernameFieldIndex());
    service->setValueAtIndexPath(u"s3cret"_s, *definition->passwordFieldIndex());
    service->setup();

    struct Tally : Object {
        int lists = 0, loaded = 0;
        std::vector<std::string> errors;
    };
    Ref<Tally> tally = make<Tally>();
    service->setGetDocumentsDelegate(tally, [](Object* t, Object*) { static_cast<Tally*>(t)->lists++; });
    service->setLoadedDelegate(tally, [](Object* t, Object*) { static_cast<Tally*>(t)->loaded++; });
    service->setErrorDelegate(tally, [](Object* t, Object* a) {
        static_cast<Tally*>(t)->errors.push_back(cast<String>(a) ? cast<String>(a)->toUTF8() : "");
    });
    for (int i = 0; i < 5; ++i) {
        folder.write("up" + std::to_string(i) + ".txt", std::string(1000 + i, 'a' + i));
        EXPECT_TRUE(service->loadFilesInBackground(true));
        EXPECT_TRUE(service->saveFile(String::fromUTF8(folder.native("up" + std::to_string(i) + ".txt")),
                                      String::fromUTF8("up " + std::to_string(i)), nullptr, nullptr));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tally->lists + tally->loaded + static_cast<int>(tally->errors.size()) < 10 &&
           std::chrono::steady_clock::now() < until) {
        if (RunLoop::mainRunLoop().runOnce() == 0) RunLoop::mainRunLoop().waitForWork(1.0);
    }
    EXPECT_EQ(tally->errors, std::vector<std::string>{});
    EXPECT_EQ(tally->lists, 5);
    EXPECT_EQ(tally->loaded, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReadFileText((folder.path() / "root" / "docs" / ("up " + std::to_string(i) + ".txt")).string()),
                  std::string(1000 + i, 'a' + i));
}
