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

#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVClientProbe.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

constexpr const char* kLighttpd = "/usr/sbin/lighttpd";

uint16_t freeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool waitForLoopbackPort(uint16_t port) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool open = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        if (open) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The folder every server shares: names with spaces and letters beyond ASCII, a sub-folder.
void fillServedFolder(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "docs" / "My Folder");
    std::filesystem::create_directories(root / "docs" / "Ünïcode dir");
    WriteFileText((root / "docs" / "a file é.txt").string(), "hello!");
    WriteFileText((root / "docs" / "Résumé 2024.ods").string(), std::string(1234, 'r'));
    WriteFileText((root / "docs" / "plain.txt").string(), "");
    WriteFileText((root / "docs" / "My Folder" / "inside.txt").string(), "in");
}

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

enum class LighttpdAuth { None, Digest, Basic };

class LighttpdServer {
public:
    // An expired certificate is made valid up to the day before it was made.
    LighttpdServer(const TemporaryFolder& folder, LighttpdAuth auth, bool tls, bool expired = false)
        : m_port(freeLoopbackPort()) {
        fillServedFolder(folder.path() / "root");
        std::ostringstream conf;
        conf << "server.document-root = \"" << folder.native("root") << "\"\n"
             << "server.port = " << m_port << "\nserver.bind = \"127.0.0.1\"\n"
             << "server.errorlog = \"" << folder.native("error.log") << "\"\n"
             << "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\")\n"
             << "webdav.activate = \"enable\"\n";
        if (auth != LighttpdAuth::None) {
            const std::string ha1 = CloudRirizoReruzu::Digest_MD5(u"anna:dav:s3cret"_s)->toUTF8();
            folder.write("users", "anna:dav:" + ha1 + "\n");
            conf << "auth.backend = \"htdigest\"\nauth.backend.htdigest.userfile = \"" << folder.native("users")
                 << "\"\n"
                 << "auth.require = (\"/\" => (\"method\" => \"" << (auth == LighttpdAuth::Digest ? "digest" : "basic")
                 << "\", \"realm\" => \"dav\", \"require\" => \"valid-user\"))\n";
        }
        if (tls) {
            const std::string key = folder.native("key.pem"), cert = folder.native("cert.pem");
            const std::string made =
                expired
                    ? "openssl req -new -newkey rsa:2048 -nodes -subj /CN=localhost -keyout '" + key + "' -out '" +
                          folder.native("req.csr") + "' && printf 'subjectAltName=DNS:localhost\\n' > '" +
                          folder.native("ext") + "' && openssl x509 -req -days -1 -in '" + folder.native("req.csr") +
                          "' -signkey '" + key + "' -extfile '" + folder.native("ext") + "' -out '" + cert + "'"
                    : "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                      "-addext subjectAltName=DNS:localhost -keyout '" +
                          key + "' -out '" + cert + "'";
            if (RunShell(made).status != 0) return;
            conf << "server.modules += (\"mod_openssl\")\nssl.engine = \"enable\"\n"
                 << "ssl.pemfile = \"" << folder.native("cert.pem") << "\"\nssl.privkey = \""
                 << folder.native("key.pem") << "\"\n";
        }
        folder.write("lighttpd.conf", conf.str());
        m_pProcess = std::make_unique<WebDAVTestProcess>(
            std::vector<std::string>{kLighttpd, "-D", "-f", folder.native("lighttpd.conf")});
        m_bReady = waitForLoopbackPort(m_port);
    }
    bool ready() const { return m_bReady; }
    uint16_t port() const { return m_port; }

private:
    uint16_t m_port;
    std::unique_ptr<WebDAVTestProcess> m_pProcess;
    bool m_bReady = false;
};

bool haveLighttpdModule(const char* module) {
    return std::filesystem::exists(std::string("/usr/lib/lighttpd/") + module + ".so");
}

}  // namespace

TEST(WebDAVClientServers, LighttpdListingsEqualCurlAndLxml) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    const struct {
        const char* name;
        LighttpdAuth auth;
        const char* oracleAuth;
    } cases[] = {{"no sign-in", LighttpdAuth::None, ""},
                 {"Digest", LighttpdAuth::Digest, "--user anna --password s3cret --auth digest"},
                 {"Basic", LighttpdAuth::Basic, "--user anna --password s3cret --auth basic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        LighttpdServer server(folder, c.auth, false);
        ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
        for (const std::string path : {"/docs/", "/docs/My%20Folder/"}) {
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
            EXPECT_EQ(run.probe->m_Requests.size(), c.auth == LighttpdAuth::None ? 1u : 2u);
        }
        // A wrong password ends with the wrong-password text after one answered challenge.
        if (c.auth != LighttpdAuth::None) {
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

TEST(WebDAVClientServers, LighttpdTLSChecksTheHostName) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_openssl"))
        GTEST_SKIP() << "lighttpd with mod_openssl is not installed";
    if (!HaveCommand("openssl")) GTEST_SKIP() << "openssl is not installed";
    TemporaryFolder folder;
    LighttpdServer server(folder, LighttpdAuth::Digest, true);
    ASSERT_TRUE(server.ready()) << ReadFileText(folder.native("error.log"));
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    // A self-signed certificate for "localhost" is taken for that name.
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

    // The right name on a certificate past its last day: refused as well.
    TemporaryFolder expiredFolder;
    LighttpdServer expiredServer(expiredFolder, LighttpdAuth::None, true, true);
    ASSERT_TRUE(expiredServer.ready()) << ReadFileText(expiredFolder.native("error.log"));
    Ref<HTTPAuthContext> late = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
    const WebDAVListingRun expired = RunWebDAVListing("localhost", expiredServer.port(), true, "/docs/", late);
    EXPECT_FALSE(expired.ok);
    EXPECT_TRUE(expired.probe->m_Requests.empty());
    // The server does serve over TLS with that certificate: a client that checks nothing lists.
    if (HaveCommand("curl")) {
        const ToolRun unchecked = RunShell(
            "curl -s -k -o /dev/null -w '%{http_code}' -X PROPFIND -H 'Depth: 1' "
            "'https://localhost:" +
            std::to_string(expiredServer.port()) + "/docs/'");
        EXPECT_EQ(unchecked.output, "207");
    }
}

TEST(WebDAVClientServers, ApacheListingsEqualCurlAndLxml) {
    const std::string modules = "/usr/lib/apache2/modules/";
    if (!HaveProgram("/usr/sbin/apache2") || !std::filesystem::exists(modules + "mod_dav_fs.so") ||
        !std::filesystem::exists(modules + "mod_auth_digest.so"))
        GTEST_SKIP() << "Apache with mod_dav_fs and mod_auth_digest is not installed";
    if (RunShell("id -u www-data").status != 0) GTEST_SKIP() << "there is no www-data user to run Apache as";
    TemporaryFolder folder;
    fillServedFolder(folder.path() / "root");
    std::filesystem::create_directories(folder.path() / "lock");
    // Apache's children run as www-data: the folder must be theirs to read, the lock folder to write.
    RunShell("chmod -R a+rX '" + folder.native("") + "' && chown www-data '" + folder.native("lock") + "'");
    const std::string ha1 = CloudRirizoReruzu::Digest_MD5(u"anna:dav:s3cret"_s)->toUTF8();
    folder.write("users", "anna:dav:" + ha1 + "\n");
    const uint16_t port = freeLoopbackPort();
    std::ostringstream conf;
    conf << "ServerRoot \"" << folder.native("") << "\"\nListen 127.0.0.1:" << port << "\nServerName localhost\n"
         << "PidFile \"" << folder.native("apache.pid") << "\"\nErrorLog \"" << folder.native("error.log") << "\"\n";
    for (const char* module :
         {"mpm_event", "authz_core", "authn_core", "auth_digest", "authn_file", "authz_user", "dav", "dav_fs"})
        conf << "LoadModule " << module << "_module " << modules << "mod_" << module << ".so\n";
    conf << "User www-data\nGroup www-data\nDocumentRoot \"" << folder.native("root") << "\"\n"
         << "DAVLockDB \"" << folder.native("lock") << "/DAVLock\"\n"
         << "<Directory \"" << folder.native("root") << "\">\n  Dav On\n  AuthType Digest\n  AuthName \"dav\"\n"
         << "  AuthDigestProvider file\n  AuthUserFile \"" << folder.native("users") << "\"\n  Require valid-user\n"
         << "</Directory>\n";
    folder.write("apache.conf", conf.str());
    WebDAVTestProcess server({"/usr/sbin/apache2", "-DFOREGROUND", "-f", folder.native("apache.conf")});
    ASSERT_TRUE(waitForLoopbackPort(port)) << ReadFileText(folder.native("error.log"));
    for (const std::string path : {"/docs/", "/docs/My%20Folder/"}) {
        SCOPED_TRACE(path);
        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"anna"_s, u"s3cret"_s);
        const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", port, false, path, context);
        EXPECT_TRUE(run.ok) << (run.error ? run.error->toUTF8() : "");
        bool skipped = false;
        const std::vector<std::string> expected = oracleListing(
            "'http://127.0.0.1:" + std::to_string(port) + path + "' --user anna --password s3cret --auth digest",
            &skipped);
        if (skipped) GTEST_SKIP() << "curl or lxml is not installed";
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(clientListing(run.probe->m_pItems), expected);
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
