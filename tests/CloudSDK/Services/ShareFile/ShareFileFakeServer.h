#pragma once
// The fake ShareFile server (tests/fixtures/cloud/sharefile/sharefile_server.py) over HTTPS on
// loopback, serving a folder tree in a temporary folder, and the log of every request it saw.
// Its certificate names localhost and the subdomains the tests use ("*.localhost" is loopback to
// the HTTP layer), and is trusted through the client's test hook for the test's lifetime.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CloudSDK/Services/ShareFile/ShareFileClient.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/net/JSONSerialization.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

using ShareFileLoggedRequest = CloudLoggedRequest;

class ShareFileFakeServer {
public:
    static constexpr const char* kUser = "ann@example.com";
    static constexpr const char* kPassword = "p&ss word";

    // Empty when the server could start; else why the test cannot run.
    std::string start(const std::string& accountsJSON = "[]") {
        const std::string why = MakeLoopbackCertificate(
            m_folder, "DNS:localhost,DNS:acme.localhost,DNS:beta.localhost,DNS:gamma.localhost");
        if (!why.empty()) return why;
        std::filesystem::create_directories(root());
        m_folder.write("accounts.json", accountsJSON);
        const std::string command = PythonProgram() + " '" + std::string(TSR_FIXTURES_DIR) +
                                    "/cloud/sharefile/sharefile_server.py' --lifetime 90 --root '" + root() +
                                    "' --log '" + m_folder.native("requests.log") + "' --cert '" +
                                    m_folder.native("cert.pem") + "' --key '" + m_folder.native("key.pem") +
                                    "' --user '" + kUser + "' --password '" + kPassword + "' --accounts \"$(cat '" +
                                    m_folder.native("accounts.json") + "')\"";
        m_pipe = popen(command.c_str(), "r");
        if (!m_pipe) return "the server could not be started";
        int port = 0, pid = 0;
        if (std::fscanf(m_pipe, "%d %d", &port, &pid) != 2) return "the server did not start";
        m_port = port;
        m_pid = pid;
        ShareFileClient::setTrustedCertificateFileForTesting(m_folder.native("cert.pem"));
        return {};
    }
    ~ShareFileFakeServer() {
        ShareFileClient::setTrustedCertificateFileForTesting({});
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
        if (m_pipe) pclose(m_pipe);
    }

    // The server's id of the item at this path below its root.
    static std::string itemIdForTesting(const std::string& relative) {
        if (relative.empty()) return "top";
        const auto digest = crypto::SHA1(relative.data(), relative.size());
        std::string id = "i";
        for (size_t i = 0; i < 6; ++i) {
            id += "0123456789abcdef"[digest[i] >> 4];
            id += "0123456789abcdef"[digest[i] & 15];
        }
        return id;
    }

    // The domain the accounts use: loopback with the server's port.
    std::string domain() const { return "localhost:" + std::to_string(m_port); }
    std::string root() const { return m_folder.native("tree"); }
    const TemporaryFolder& folder() const { return m_folder; }

    std::vector<ShareFileLoggedRequest> requests() const { return ReadCloudServerLog(m_folder.native("requests.log")); }

    // The named fields of a logged request in the order they arrived, leaving out those the HTTP
    // layer adds of its own (Host, Accept, Expect).
    static std::vector<std::pair<std::string, std::string>> ownFields(const ShareFileLoggedRequest& request) {
        return CloudOwnFields(request);
    }

private:
    TemporaryFolder m_folder;
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};

}  // namespace tsr::testing
