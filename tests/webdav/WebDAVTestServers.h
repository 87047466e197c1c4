#pragma once
// WebDAV servers started for one test on a loopback port bound to 0 by the test (held until the
// server has it: LoopbackPortHold), from a generated configuration:
// lighttpd's WebDAV module (plain, Digest, Basic, TLS with a certificate made for "localhost"),
// with an access log of every request line when its module is installed, and Apache's (plain,
// Digest, Basic).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCertificates.h"
#include "tests/webdav/WebDAVClientProbe.h"

namespace tsr::testing {

inline constexpr const char* kLighttpd = "/usr/sbin/lighttpd";

// A loopback port bound to port 0 by the test and held until the server has it, so that no other
// test's server or client can be given it in between. A listening hold is handed to the server as
// its socket (lighttpd takes it by socket activation); a shared hold stays bound, not listening,
// with SO_REUSEADDR, beside which a server that sets it too may bind and listen (Apache does, and
// takes no inherited socket), while the kernel gives the port to no other bind or connection.
class LoopbackPortHold {
public:
    enum class Kind { Listening, Shared };
    explicit LoopbackPortHold(Kind kind) {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) return;
        const int one = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if ((kind == Kind::Shared && setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) ||
            bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (kind == Kind::Listening && listen(m_fd, 128) != 0)) {
            release();
            return;
        }
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackPortHold() { release(); }
    LoopbackPortHold(const LoopbackPortHold&) = delete;
    LoopbackPortHold& operator=(const LoopbackPortHold&) = delete;

    int descriptor() const { return m_fd; }
    uint16_t port() const { return m_port; }
    void release() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

inline bool waitForLoopbackPort(uint16_t port) {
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

// Whether the server wrote that line to its log before it stopped, polled for ten seconds (a
// server started on a socket the test listens on takes connections before it can answer them).
inline bool waitForLogLine(const std::string& log, const std::string& line, const WebDAVTestProcess& process) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (ReadFileText(log).find(line) != std::string::npos) return true;
        if (!process.running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The folder every server shares: names with spaces and letters beyond ASCII, a sub-folder.
inline void fillServedFolder(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "docs" / "My Folder");
    std::filesystem::create_directories(root / "docs" / "Ünïcode dir");
    WriteFileText((root / "docs" / "a file é.txt").string(), "hello!");
    WriteFileText((root / "docs" / "Résumé 2024.ods").string(), std::string(1234, 'r'));
    WriteFileText((root / "docs" / "plain.txt").string(), "");
    WriteFileText((root / "docs" / "My Folder" / "inside.txt").string(), "in");
    WriteFileText((root / "docs" / "Ünïcode dir" / "naïve café.txt").string(), "crème");
}

// The certificates of a PEM file trusted beside the system's store while the object lives (the
// WebDAV client and the storage services' HTTP clients read it).
class ScopedTestTrust {
public:
    explicit ScopedTestTrust(std::string path) : m_previous(CloudTrustedCertificateFileForTesting()) {
        CloudSetTrustedCertificateFileForTesting(std::move(path));
    }
    ~ScopedTestTrust() { CloudSetTrustedCertificateFileForTesting(m_previous); }
    ScopedTestTrust(const ScopedTestTrust&) = delete;
    ScopedTestTrust& operator=(const ScopedTestTrust&) = delete;

private:
    std::string m_previous;
};

enum class TestServerAuth { None, Digest, Basic };

class LighttpdServer {
public:
    // An expired certificate is made valid up to the day before it was made.
    LighttpdServer(const TemporaryFolder& folder, TestServerAuth auth, bool tls, bool expired = false)
        : m_hold(LoopbackPortHold::Kind::Listening), m_port(m_hold.port()) {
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
            start(folder, auth, cert, key);
        } else {
            start(folder, auth, "", "");
        }
    }
    // Over TLS with a certificate the test made (tests/support/TestCertificates.h).
    LighttpdServer(const TemporaryFolder& folder, TestServerAuth auth, const TestCertificateFiles& certificate)
        : m_hold(LoopbackPortHold::Kind::Listening), m_port(m_hold.port()) {
        if (certificate.made) start(folder, auth, certificate.certificate, certificate.key);
    }
    bool ready() const { return m_bReady; }
    uint16_t port() const { return m_port; }

private:
    void start(const TemporaryFolder& folder, TestServerAuth auth, const std::string& cert, const std::string& key) {
        fillServedFolder(folder.path() / "root");
        std::ostringstream conf;
        conf << "server.document-root = \"" << folder.native("root") << "\"\n"
             << "server.port = " << m_port << "\nserver.bind = \"127.0.0.1\"\n"
             << "server.errorlog = \"" << folder.native("error.log") << "\"\n"
             << "server.systemd-socket-activation = \"enable\"\n"
             << "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\")\n"
             << "webdav.activate = \"enable\"\n";
        // Every request line in order, for the tests that check what was sent.
        if (std::filesystem::exists("/usr/lib/lighttpd/mod_accesslog.so"))
            conf << "server.modules += (\"mod_accesslog\")\naccesslog.filename = \"" << folder.native("access.log")
                 << "\"\n";
        if (auth != TestServerAuth::None) {
            const std::string ha1 = CloudRirizoReruzu::Digest_MD5(u"anna:dav:s3cret"_s)->toUTF8();
            folder.write("users", "anna:dav:" + ha1 + "\n");
            conf << "auth.backend = \"htdigest\"\nauth.backend.htdigest.userfile = \"" << folder.native("users")
                 << "\"\n"
                 << "auth.require = (\"/\" => (\"method\" => \""
                 << (auth == TestServerAuth::Digest ? "digest" : "basic")
                 << "\", \"realm\" => \"dav\", \"require\" => \"valid-user\"))\n";
        }
        if (!cert.empty())
            conf << "server.modules += (\"mod_openssl\")\nssl.engine = \"enable\"\n"
                 << "ssl.pemfile = \"" << cert << "\"\nssl.privkey = \"" << key << "\"\n";
        folder.write("lighttpd.conf", conf.str());
        if (m_hold.descriptor() < 0) return;
        m_pProcess = std::make_unique<WebDAVTestProcess>(
            std::vector<std::string>{kLighttpd, "-D", "-f", folder.native("lighttpd.conf")}, false,
            m_hold.descriptor());
        // The server holds the socket now; it closes with the server.
        m_hold.release();
        m_bReady = waitForLogLine(folder.native("error.log"), "server started", *m_pProcess);
    }

    LoopbackPortHold m_hold;
    uint16_t m_port;
    std::unique_ptr<WebDAVTestProcess> m_pProcess;
    bool m_bReady = false;
};

inline bool haveLighttpdModule(const char* module) {
    return std::filesystem::exists(std::string("/usr/lib/lighttpd/") + module + ".so");
}

inline constexpr const char* kApache = "/usr/sbin/apache2";
inline constexpr const char* kApacheModules = "/usr/lib/apache2/modules/";

// Why Apache cannot be started here, or empty when it can.
inline std::string apacheMissing() {
    if (!HaveProgram(kApache)) return "Apache is not installed";
    for (const char* module : {"mod_dav", "mod_dav_fs", "mod_auth_digest", "mod_auth_basic", "mod_authn_file"})
        if (!std::filesystem::exists(std::string(kApacheModules) + module + ".so"))
            return std::string("Apache's ") + module + " is not installed";
    if (RunShell("id -u www-data").status != 0) return "there is no www-data user to run Apache as";
    if (!HaveCommand("openssl")) return "openssl is not installed (for Apache's password file)";
    return "";
}

// Apache with mod_dav_fs over folder/root (the shared served folder), its children running as
// www-data, which is given the served tree so that uploads, new folders and deletes go through.
class ApacheServer {
public:
    ApacheServer(const TemporaryFolder& folder, TestServerAuth auth)
        : m_hold(LoopbackPortHold::Kind::Shared), m_port(m_hold.port()) {
        fillServedFolder(folder.path() / "root");
        std::filesystem::create_directories(folder.path() / "lock");
        const std::string modules = kApacheModules;
        std::ostringstream conf;
        conf << "ServerRoot \"" << folder.native("") << "\"\nListen 127.0.0.1:" << m_port << "\nServerName localhost\n"
             << "PidFile \"" << folder.native("apache.pid") << "\"\nErrorLog \"" << folder.native("error.log")
             << "\"\n";
        for (const char* module : {"mpm_event", "authz_core", "authn_core", "auth_digest", "auth_basic", "authn_file",
                                   "authz_user", "dav", "dav_fs"})
            conf << "LoadModule " << module << "_module " << modules << "mod_" << module << ".so\n";
        conf << "User www-data\nGroup www-data\nDocumentRoot \"" << folder.native("root") << "\"\n"
             << "DAVLockDB \"" << folder.native("lock") << "/DAVLock\"\n"
             << "<Directory \"" << folder.native("root") << "\">\n  Dav On\n";
        if (auth == TestServerAuth::Digest) {
            const std::string ha1 = CloudRirizoReruzu::Digest_MD5(u"anna:dav:s3cret"_s)->toUTF8();
            folder.write("users", "anna:dav:" + ha1 + "\n");
            conf << "  AuthType Digest\n  AuthName \"dav\"\n  AuthDigestProvider file\n  AuthUserFile \""
                 << folder.native("users") << "\"\n  Require valid-user\n";
        } else if (auth == TestServerAuth::Basic) {
            const ToolRun hash = RunShell("openssl passwd -apr1 s3cret");
            folder.write("users", "anna:" + hash.output.substr(0, hash.output.find('\n')) + "\n");
            conf << "  AuthType Basic\n  AuthName \"dav\"\n  AuthBasicProvider file\n  AuthUserFile \""
                 << folder.native("users") << "\"\n  Require valid-user\n";
        } else {
            conf << "  Require all granted\n";
        }
        conf << "</Directory>\n";
        folder.write("apache.conf", conf.str());
        // Apache's children run as www-data: the tree and the lock folder must be theirs.
        RunShell("chmod a+rx '" + folder.native("") + "' && chmod a+r '" + folder.native("") +
                 "/users' 2>/dev/null; chown -R www-data '" + folder.native("root") + "' '" + folder.native("lock") +
                 "'");
        if (m_hold.descriptor() < 0) return;
        m_pProcess = std::make_unique<WebDAVTestProcess>(
            std::vector<std::string>{kApache, "-DFOREGROUND", "-f", folder.native("apache.conf")});
        m_bReady = waitForLoopbackPort(m_port);
    }
    bool ready() const { return m_bReady; }
    uint16_t port() const { return m_port; }

private:
    // Held while Apache runs, so that the port stays out of the kernel's choices if it stops.
    LoopbackPortHold m_hold;
    uint16_t m_port;
    std::unique_ptr<WebDAVTestProcess> m_pProcess;
    bool m_bReady = false;
};

}  // namespace tsr::testing
