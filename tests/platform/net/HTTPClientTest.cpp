// The HTTP client against a loopback server the test starts (tests/fixtures/net/http_server.py,
// which ends with its test): JSON both ways, a large download to a file with
// progress, uploads, redirects, a refused sign-in, a time-out, requests side by side, cookies,
// bounded headers, bodies over the memory cap, TLS refused for a self-signed server unless its
// certificate is pinned, and a test's host map sending a named host to the loopback server with the
// certificate still checked for that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/TestHostMap.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LoopbackScriptServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCertificates.h"

namespace tsr {
namespace {

// The HTTP client's test server, started with the arguments given (TLS or not).
class LoopbackHTTPServer {
public:
    // The arguments go on to the script. With none it serves plain HTTP, as the fixture's base URL
    // expects; the TLS tests pass --tls with the certificate's and the key's paths in quotes.
    explicit LoopbackHTTPServer(const std::string& arguments = "") : m_process("net/http_server.py", arguments) {}
    int port() const { return m_process.port(); }

private:
    testing::LoopbackScriptServer m_process;
};

// One request's outcome, the main run loop turned until it arrives (a minute at most).
struct HTTPOutcome {
    // Response and error are filled by separate callbacks. If neither came before the deadline
    // both stay empty, which is why the assertions print "no answer" when there is no error to
    // show.
    std::optional<HTTPResponse> response;
    std::optional<HTTPError> error;
    std::vector<uint64_t> received;
    std::vector<uint64_t> sent;
};

// Sends the request, then turns the main run loop here until the success or failure callback sets
// done. The callbacks write into this function's locals, and a test that calls this must be on the
// thread that may run the main loop.
HTTPOutcome sendAndWait(HTTPClient& client, HTTPRequest request,
                        const std::function<void(const std::shared_ptr<HTTPTask>&)>& whileRunning = nullptr) {
    HTTPOutcome outcome;
    bool done = false;
    std::shared_ptr<HTTPTask> task = client.send(
        std::move(request),
        [&](const HTTPResponse& response) {
            outcome.response = response;
            done = true;
        },
        [&](const HTTPError& error) {
            outcome.error = error;
            done = true;
        },
        [&](uint64_t sent, uint64_t, uint64_t received, uint64_t) {
            // The two totals are ignored; one entry goes into both lists per progress call, so
            // equal indexes belong to the same moment.
            outcome.sent.push_back(sent);
            outcome.received.push_back(received);
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // The short wait lets the deadline and whileRunning have their turn even when no work
        // arrives.
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
        // Called after every turn, the one that finished the request included, so a hook such as
        // cancel() must bear being called again, and on a task that has ended.
        if (whileRunning) whileRunning(task);
    }
    return outcome;
}

// High half first, in lower case: the byte 0x3f becomes "3f". The result is compared as text with
// the digest the server reports.
std::string hexOfDigest(const std::array<uint8_t, 32>& digest) {
    std::string hex;
    for (uint8_t byte : digest) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

std::string bodyText(const HTTPResponse& response) { return std::string(response.body.begin(), response.body.end()); }

class HTTPClientLoopback : public ::testing::Test {
protected:
    // The server is held in an optional so that it starts only after the check for Python. The
    // client comes last because its base URL needs the port.
    void SetUp() override {
        if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
        server.emplace();
        ASSERT_GT(server->port(), 0);
        client = make<HTTPClient>("http://127.0.0.1:" + std::to_string(server->port()));
    }
    std::optional<LoopbackHTTPServer> server;
    Ref<HTTPClient> client;
    // GoogleTest builds a new fixture for each test, so the folder starts without files from the
    // others. The tests that count its entries rely on that.
    testing::TemporaryFolder folder;
};

TEST_F(HTTPClientLoopback, JSONGoesBothWays) {
    Ref<MutableDictionary> sent = MutableDictionary::create();
    sent->setObjectForKey(String::fromUTF8("caf\xc3\xa9"), String::fromUTF8("name"));
    sent->setObjectForKey(Array::create({Number::withInt(7), Number::withBool(true)}), String::fromUTF8("list"));
    HTTPRequest echo;
    echo.method = "POST";
    echo.path = "/echo";
    ASSERT_TRUE(echo.setJSONBody(sent.get()));
    HTTPOutcome outcome = sendAndWait(*client, echo);
    ASSERT_TRUE(outcome.response) << (outcome.error ? outcome.error->message : "no answer");
    EXPECT_EQ(outcome.response->statusCode, 200);
    // This name and the one below are asked for in different casings, since HTTP header names are
    // matched without regard to case.
    EXPECT_EQ(outcome.response->headerValue("content-type"), "application/json");
    EXPECT_EQ(outcome.response->headerValue("X-METHOD"), "POST");
    // The exact text fixes several things at once: the keys keep the order they were set in, é
    // goes out as UTF-8 and not as an escape, the boolean is true and not 1, and no spaces are
    // added.
    EXPECT_EQ(bodyText(*outcome.response), "{\"name\":\"caf\xc3\xa9\",\"list\":[7,true]}");

    HTTPRequest get;
    // There is no leading slash here, and the URL expected below has one: the client joins base
    // and path with it.
    get.path = "json";
    // The characters are chosen to need escaping in names and values alike. A space becomes %20
    // and not a plus sign, "&" becomes %26 so that it does not start a new pair, and "=" as a
    // value becomes %3D.
    get.query = {{"q", "a b&c"}, {"\xc3\xa9", "="}};
    EXPECT_EQ(client->URLForRequest(get),
              "http://127.0.0.1:" + std::to_string(server->port()) + "/json?q=a%20b%26c&%C3%A9=%3D");
    outcome = sendAndWait(*client, get);
    ASSERT_TRUE(outcome.response);
    std::string error;
    // This reference keeps the parsed tree alive; answer below is a plain pointer into it.
    Ref<Object> read = outcome.response->JSONObject(&error);
    auto* answer = cast<Dictionary>(read.get());
    ASSERT_TRUE(answer) << error;
    EXPECT_EQ(cast<String>(answer->objectForKey(String::fromUTF8("hello").get()))->view(), u"world");
    // The server hands back the query as it received it, still escaped, so this checks what was
    // sent and not just what URLForRequest builds.
    EXPECT_EQ(cast<String>(answer->objectForKey(String::fromUTF8("query").get()))->view(), u"q=a%20b%26c&%C3%A9=%3D");
}

TEST_F(HTTPClientLoopback, ALargeDownloadGoesToItsFileWithProgress) {
    constexpr uint64_t kSize = uint64_t(100) << 20;
    HTTPRequest request;
    request.path = "/bytes/" + std::to_string(kSize);
    request.downloadFile = folder.native("download.bin");
    HTTPOutcome outcome = sendAndWait(*client, request);
    ASSERT_TRUE(outcome.response) << (outcome.error ? outcome.error->message : "no answer");
    // A body that went to a file is not held in memory as well; bodyLength still gives its size.
    EXPECT_TRUE(outcome.response->body.empty());
    EXPECT_EQ(outcome.response->bodyFile, request.downloadFile);
    EXPECT_EQ(outcome.response->bodyLength, kSize);
    ASSERT_EQ(std::filesystem::file_size(request.downloadFile), kSize);
    // Every byte is where the pattern puts it.
    std::ifstream file(request.downloadFile, std::ios::binary);
    // The byte at offset n is n % 251. As 251 is prime, a lost or repeated block of a power of two
    // shifts the pattern and shows: 4096 % 251 is 80, so the bytes after it would be off by 80.
    std::vector<char> chunk(251 * 4096);
    uint64_t at = 0;
    bool same = true;
    while (file && same) {
        file.read(chunk.data(), std::streamsize(chunk.size()));
        // The last read is short and sets the stream's fail state, but gcount() still gives what
        // it read, so those bytes are compared before the loop ends. The offset runs on across
        // chunks.
        for (std::streamsize i = 0; i < file.gcount(); ++i, ++at)
            if (uint8_t(chunk[size_t(i)]) != at % 251) {
                same = false;
                break;
            }
    }
    EXPECT_TRUE(same) << "first difference at " << at;
    ASSERT_GT(outcome.received.size(), 10u);
    // The count received may repeat but must never fall, and the last report must be the full
    // size.
    EXPECT_TRUE(std::is_sorted(outcome.received.begin(), outcome.received.end()));
    EXPECT_EQ(outcome.received.back(), kSize);
    // No temporary sibling is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native("")), {}), 1);
}

TEST_F(HTTPClientLoopback, UploadsFromAFileBytesAndAForm) {
    std::string content(3 << 20, '\0');
    // As 7 is odd, 256 steps run through every byte value, zero included (i = 37 gives 259 % 256 =
    // 3), so an upload treated as text would not keep its digest.
    for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 % 256);
    folder.write("upload.bin", content);
    struct Case {
        const char* name;
        std::function<void(HTTPRequest&)> fill;
        // Zero skips the length and digest checks: a multipart body also holds boundaries and part
        // headers, so its size is not that of the content.
        size_t length;
        const char* method;
        // Just the start is compared, because the boundary that follows in the form's type is not
        // known here. An empty prefix accepts whatever type was sent.
        const char* contentTypePrefix;
    };
    const std::vector<Case> cases = {
        {"file", [&](HTTPRequest& r) { r.method = "PUT", r.uploadFile = folder.native("upload.bin"); }, content.size(),
         "PUT", ""},
        {"bytes", [&](HTTPRequest& r) { r.method = "POST", r.body.assign(content.begin(), content.end()); },
         content.size(), "POST", "application/x-www-form-urlencoded"},
        {"form",
         [&](HTTPRequest& r) {
             r.method = "POST";
             r.form = {{"field", "", "", {'v'}}, {"file", "a.bin", "application/octet-stream", {1, 2, 3}}};
         },
         0, "POST", "multipart/form-data; boundary="},
    };
    for (const Case& c : cases) {
        HTTPRequest request;
        request.path = "/upload";
        c.fill(request);
        HTTPOutcome outcome = sendAndWait(*client, request);
        ASSERT_TRUE(outcome.response) << c.name << ": " << (outcome.error ? outcome.error->message : "no answer");
        Ref<Object> read = outcome.response->JSONObject();
        auto* answer = cast<Dictionary>(read.get());
        ASSERT_TRUE(answer) << c.name;
        auto field = [&](const char* name) { return answer->objectForKey(String::fromUTF8(name).get()); };
        EXPECT_EQ(cast<String>(field("method"))->view(), utf::decodeUTF8Lossy(c.method)) << c.name;
        EXPECT_TRUE(utf::encodeUTF8(cast<String>(field("contentType"))->view()).rfind(c.contentTypePrefix, 0) == 0)
            << c.name;
        if (c.length) {
            EXPECT_EQ(cast<Number>(field("length"))->longLongValue(), int64_t(c.length)) << c.name;
            // The server's digest of what arrived is compared with one made here from the content,
            // so the file and the bytes case must both deliver the same 3 MiB unchanged.
            EXPECT_EQ(utf::encodeUTF8(cast<String>(field("sha256"))->view()),
                      hexOfDigest(crypto::SHA256(content.data(), content.size())))
                << c.name;
        }
    }
    // An empty POST sends an empty body.
    HTTPRequest empty;
    // Neither body, file nor form is set. The server must still get a complete request and count a
    // length of 0.
    empty.method = "POST";
    empty.path = "/upload";
    HTTPOutcome none = sendAndWait(*client, empty);
    ASSERT_TRUE(none.response) << (none.error ? none.error->message : "no answer");
    Ref<Object> emptyAnswer = none.response->JSONObject();
    ASSERT_TRUE(cast<Dictionary>(emptyAnswer.get()));
    EXPECT_EQ(cast<Number>(cast<Dictionary>(emptyAnswer.get())->objectForKey(String::fromUTF8("length").get()))
                  ->longLongValue(),
              0);

    // The upload's progress reached the whole file.
    HTTPRequest request;
    request.method = "PUT";
    request.path = "/upload";
    request.uploadFile = folder.native("upload.bin");
    HTTPOutcome outcome = sendAndWait(*client, request);
    ASSERT_FALSE(outcome.sent.empty());
    EXPECT_EQ(outcome.sent.back(), content.size());
    // A file that is not there fails before anything is sent.
    request.uploadFile = folder.native("missing.bin");
    // Only the path differs from the upload that just worked, so the error must come from opening
    // the file, and its kind is File rather than Transport.
    outcome = sendAndWait(*client, request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, HTTPError::Kind::File);
}

TEST_F(HTTPClientLoopback, FailuresSayWhatWentWrong) {
    struct Case {
        const char* path;
        HTTPError::Kind kind;
        long status;
    };
    // The limit holds for the rest of this test. /redirect/5 needs five hops, so the client stops
    // with the last 302 in hand, while /redirect/4 further down needs exactly four and arrives.
    client->setMaximumRedirects(4);
    for (const Case& c :
         {Case{"/redirect/5", HTTPError::Kind::TooManyRedirects, 302}, Case{"/auth", HTTPError::Kind::Status, 401},
          Case{"/missing", HTTPError::Kind::Status, 404}, Case{"/longheader", HTTPError::Kind::HeaderTooLarge, 200}}) {
        HTTPRequest request;
        request.path = c.path;
        HTTPOutcome outcome = sendAndWait(*client, request);
        ASSERT_TRUE(outcome.error) << c.path;
        EXPECT_EQ(outcome.error->kind, c.kind) << c.path << ": " << outcome.error->message;
        // The error carries the status of the answer it arose from. For /longheader that is 200:
        // the status line was fine and the headers after it were too large.
        EXPECT_EQ(outcome.error->response.statusCode, c.status) << c.path;
    }
    // A refused sign-in keeps the server's answer for the caller.
    HTTPRequest auth;
    auth.path = "/auth";
    HTTPOutcome refused = sendAndWait(*client, auth);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->response.headerValue("WWW-Authenticate"), "Bearer realm=\"t\"");
    EXPECT_EQ(bodyText(refused.error->response), "{\"error\":\"sign in\"}");
    // So does a refused download, which leaves its file as it was.
    const std::string kept = folder.native("kept.bin");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the request starts.
    std::ofstream(kept, std::ios::binary) << "earlier";
    auth.downloadFile = kept;
    refused = sendAndWait(*client, auth);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, HTTPError::Kind::Status);
    // Although a download file was named, the body of a refusal comes back in memory, where the
    // caller can read the reason.
    EXPECT_EQ(bodyText(refused.error->response), "{\"error\":\"sign in\"}");
    std::ifstream back(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "earlier");
    // The single entry is kept.bin itself, so the refused download left no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native("")), {}), 1);
    // The count after the timed-out download expects an empty folder, so this file has to go
    // first.
    std::filesystem::remove(kept);

    // Within the limit, a chain ends where its last redirect leads.
    HTTPRequest chain;
    chain.path = "/redirect/4";
    HTTPOutcome arrived = sendAndWait(*client, chain);
    ASSERT_TRUE(arrived.response);
    EXPECT_EQ(bodyText(*arrived.response), "arrived");
    // The response's URL is where the chain ended, not the one asked for.
    EXPECT_EQ(arrived.response->url, client->baseURL() + "/redirect/0");

    HTTPRequest slow;
    slow.path = "/slow";
    // One second is far below the minute sendAndWait allows, so the error comes from the request's
    // own time-out; if the helper gave up first there would be no error at all.
    slow.timeout = 1;
    slow.downloadFile = folder.native("slow.bin");
    HTTPOutcome timedOut = sendAndWait(*client, slow);
    ASSERT_TRUE(timedOut.error);
    EXPECT_EQ(timedOut.error->kind, HTTPError::Kind::TimedOut) << timedOut.error->message;
    // Nothing of a failed download is left.
    EXPECT_FALSE(std::filesystem::exists(slow.downloadFile));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.native("")), {}), 0);

    // Long enough that the cancel, made after the first turn of the loop, comes well before the
    // time-out and decides the kind of error.
    slow.timeout = 30;
    HTTPOutcome cancelled = sendAndWait(*client, slow, [](const std::shared_ptr<HTTPTask>& task) { task->cancel(); });
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->kind, HTTPError::Kind::Cancelled);

    // A request does not wait behind one still running: each finds a worker of its own, even when
    // the workers are kept from one request to the next.
    bool heldEnded = false;
    // This request is left running on purpose, with the 30-second time-out set above, while the
    // next one is sent and answered.
    std::shared_ptr<HTTPTask> heldTask = client->send(
        slow, [&](const HTTPResponse&) { heldEnded = true; }, [&](const HTTPError&) { heldEnded = true; });
    HTTPRequest beside;
    beside.path = "/json";
    HTTPOutcome besideOutcome = sendAndWait(*client, beside);
    EXPECT_TRUE(besideOutcome.response);
    // If the second request had queued behind the first, the first would have had to end before
    // the answer came.
    EXPECT_FALSE(heldEnded);
    heldTask->cancel();
    const auto heldDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The callbacks write to a local of this test, so the loop is turned until one has run, for 20
    // seconds at most.
    while (!heldEnded && std::chrono::steady_clock::now() < heldDeadline) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    EXPECT_TRUE(heldEnded);

    // Nothing is expected to listen on port 1, so the connection itself fails and no HTTP status
    // is involved.
    HTTPClient nowhere("http://127.0.0.1:1");
    HTTPOutcome refusedConnection = sendAndWait(nowhere, HTTPRequest{});
    ASSERT_TRUE(refusedConnection.error);
    EXPECT_EQ(refusedConnection.error->kind, HTTPError::Kind::Transport);
}

TEST_F(HTTPClientLoopback, CookiesStayWithTheirClientAndBigBodiesGoToAFile) {
    HTTPRequest set;
    set.path = "/setcookie";
    ASSERT_TRUE(sendAndWait(*client, set).response);
    HTTPRequest get;
    get.path = "/cookie";
    HTTPOutcome same = sendAndWait(*client, get);
    ASSERT_TRUE(same.response);
    EXPECT_EQ(bodyText(*same.response), "session=s3cr3t");
    // It has the same base URL as the first client, so an empty answer shows that cookies belong
    // to the client and not to the host or the process.
    HTTPClient other(client->baseURL());
    HTTPOutcome fresh = sendAndWait(other, get);
    ASSERT_TRUE(fresh.response);
    EXPECT_EQ(bodyText(*fresh.response), "");

    // The cap is inclusive: a body of 1000 bytes stays in memory and one of 1001 goes to a file.
    // The sizes below stand on both sides of that edge and far beyond it.
    client->setMemoryBodyCap(1000);
    // Pointing the client at the test's folder lets the check below recognise where the file was
    // put.
    client->setTemporaryFolder(folder.native(""));
    for (size_t size : {size_t(1000), size_t(1001), size_t(300000)}) {
        HTTPRequest request;
        request.path = "/bytes/" + std::to_string(size);
        HTTPOutcome outcome = sendAndWait(*client, request);
        ASSERT_TRUE(outcome.response) << size;
        EXPECT_EQ(outcome.response->bodyLength, size);
        if (size <= 1000) {
            EXPECT_EQ(outcome.response->body.size(), size);
            EXPECT_TRUE(outcome.response->bodyFile.empty());
        } else {
            EXPECT_TRUE(outcome.response->body.empty());
            ASSERT_FALSE(outcome.response->bodyFile.empty());
            EXPECT_EQ(outcome.response->bodyFile.rfind(folder.native(""), 0), 0u) << outcome.response->bodyFile;
            EXPECT_EQ(std::filesystem::file_size(outcome.response->bodyFile), size);
            std::ifstream file(outcome.response->bodyFile, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), {});
            EXPECT_EQ(uint8_t(bytes[size - 1]), (size - 1) % 251);
            // Offset 1000 is the first byte past the cap, and its value must be 247. A mistake in
            // joining the bytes already held to those that follow would show here. With a size of
            // 1001 this is also the last byte.
            EXPECT_EQ(uint8_t(bytes[1000]), 1000 % 251);
        }
    }
}

TEST(HTTPClientTLS, ASelfSignedServerIsRefusedUnlessItsCertificateIsPinned) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "the openssl program is not installed";
    testing::TemporaryFolder folder;
    const testing::ToolRun made = testing::RunShell(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
        "subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
        folder.native("key.pem") + "' -out '" + folder.native("cert.pem") + "'");
    ASSERT_EQ(made.status, 0) << made.output;
    LoopbackHTTPServer server("--tls '" + folder.native("cert.pem") + "' '" + folder.native("key.pem") + "'");
    ASSERT_GT(server.port(), 0);
    HTTPRequest request;
    request.path = "/json";
    HTTPClient client("https://127.0.0.1:" + std::to_string(server.port()));
    HTTPOutcome refused = sendAndWait(client, request);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->kind, HTTPError::Kind::TLS) << refused.error->message;

    // The same client is used again after its refusal: the pin applies to the next request,
    // without a new client.
    client.setPinnedCertificateFile(folder.native("cert.pem"));
    HTTPOutcome pinned = sendAndWait(client, request);
    ASSERT_TRUE(pinned.response) << (pinned.error ? pinned.error->message : "no answer");
    EXPECT_EQ(pinned.response->statusCode, 200);
}

TEST(HTTPClientTLS, AMappedHostIsCheckedUnderItsOwnName) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    if (!testing::HaveCommand("openssl")) GTEST_SKIP() << "the openssl program is not installed";
    testing::TemporaryFolder folder;
    const testing::TestCertificateFiles authority = testing::MakeTestAuthority(folder, "authority");
    // The second authority signs nothing the server uses. It lets a case trust a valid authority
    // that is still the wrong one.
    const testing::TestCertificateFiles stranger = testing::MakeTestAuthority(folder, "stranger");
    ASSERT_TRUE(authority.made && stranger.made);
    const testing::TestCertificateFiles server =
        testing::MakeTestServerCertificate(folder, "server", authority, {"files.example.test"});
    ASSERT_TRUE(server.made);
    LoopbackHTTPServer loopback("--tls '" + server.certificate + "' '" + server.key + "'");
    ASSERT_GT(loopback.port(), 0);
    const uint16_t port = static_cast<uint16_t>(loopback.port());
    // Both names lead to the same server, whose certificate lists just the first. The routes last
    // until the end of the test, so they cover all the cases below.
    const net::ScopedTestHostRoute named({"files.example.test", 443, "127.0.0.1", port});
    const net::ScopedTestHostRoute misnamed({"other.example.test", 443, "127.0.0.1", port});
    ASSERT_TRUE(named.isActive() && misnamed.isActive());
    HTTPRequest request;
    request.path = "/json";
    const struct {
        const char* name;
        // The upper-case host in the first case must still find its route, which was made in lower
        // case.
        const char* base;
        std::string trust;
        bool answered;
    } cases[] = {
        {"its authority trusted", "https://FILES.example.test", authority.certificate, true},
        {"the system's store alone", "https://files.example.test", "", false},
        {"another authority trusted", "https://files.example.test", stranger.certificate, false},
        {"a name the certificate lacks", "https://other.example.test", authority.certificate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HTTPClient client(c.base);
        client.setPinnedCertificateFile(c.trust);
        HTTPOutcome outcome = sendAndWait(client, request);
        if (c.answered) {
            ASSERT_TRUE(outcome.response) << (outcome.error ? outcome.error->message : "no answer");
            EXPECT_EQ(outcome.response->statusCode, 200);
        } else {
            ASSERT_TRUE(outcome.error);
            // The kind matters: a TLS error means the route worked and the connection got as far
            // as the certificate, whereas a name that was not mapped would fail earlier with
            // another kind.
            EXPECT_EQ(outcome.error->kind, HTTPError::Kind::TLS) << outcome.error->message;
        }
    }
    // Only loopback addresses can be mapped to, and a route lasts as long as its object.
    EXPECT_FALSE(net::ScopedTestHostRoute({"files.example.test", 443, "192.0.2.1", port}).isActive());
    // A name is refused even when it usually means loopback: the target has to be a literal
    // address.
    EXPECT_FALSE(net::ScopedTestHostRoute({"files.example.test", 443, "localhost", port}).isActive());
    // A host with colons in it is refused too, though its target is a loopback address.
    EXPECT_FALSE(net::ScopedTestHostRoute({"a:1:b", 443, "127.0.0.1", port}).isActive());
    {
        // The IPv6 loopback address is accepted. This route has the same host and port as the
        // first one and takes precedence while it lives.
        const net::ScopedTestHostRoute later({"files.example.test", 443, "::1", 9});
        EXPECT_EQ(net::TestHostRouteFor("files.example.test", 443)->toPort, 9);
    }
    // With the inner route gone the earlier one applies again, so ending a route must remove its
    // own entry and not every entry for that host.
    EXPECT_EQ(net::TestHostRouteFor("files.example.test", 443)->toPort, port);
    // The port is part of the match: the route for 443 says nothing about 80.
    EXPECT_FALSE(net::TestHostRouteFor("files.example.test", 80));
}

}  // namespace
}  // namespace tsr
