#pragma once
// WebDAV servers started for one test on a free loopback port from a generated configuration:
// lighttpd's WebDAV module (plain, Digest, Basic, TLS with a certificate made for "localhost"),
// with an access log of every request line when its module is installed.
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
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVClientProbe.h"

namespace tsr::testing {

inline constexpr const char* kLighttpd = "/usr/sbin/lighttpd";

inline uint16_t freeLoopbackPort() {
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

// The folder every server shares: names with spaces and letters beyond ASCII, a sub-folder.
inline void fillServedFolder(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "docs" / "My Folder");
    std::filesystem::create_directories(root / "docs" / "Ünïcode dir");
    WriteFileText((root / "docs" / "a file é.txt").string(), "hello!");
    WriteFileText((root / "docs" / "Résumé 2024.ods").string(), std::string(1234, 'r'));
    WriteFileText((root / "docs" / "plain.txt").string(), "");
    WriteFileText((root / "docs" / "My Folder" / "inside.txt").string(), "in");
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
        // Every request line in order, for the tests that check what was sent.
        if (std::filesystem::exists("/usr/lib/lighttpd/mod_accesslog.so"))
            conf << "server.modules += (\"mod_accesslog\")\naccesslog.filename = \"" << folder.native("access.log")
                 << "\"\n";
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

inline bool haveLighttpdModule(const char* module) {
    return std::filesystem::exists(std::string("/usr/lib/lighttpd/") + module + ".so");
}

}  // namespace tsr::testing
