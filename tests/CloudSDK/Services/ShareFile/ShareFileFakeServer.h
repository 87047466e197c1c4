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
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct ShareFileLoggedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

class ShareFileFakeServer {
public:
    static constexpr const char* kUser = "ann@example.com";
    static constexpr const char* kPassword = "p&ss word";

    // Empty when the server could start; else why the test cannot run.
    std::string start(const std::string& accountsJSON = "[]") {
        if (!HavePython()) return "python3 is not installed";
        if (!HaveCommand("openssl")) return "the openssl program is not installed";
        const ToolRun made = RunShell(
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
            "subjectAltName=DNS:localhost,DNS:acme.localhost,DNS:beta.localhost,DNS:gamma.localhost -keyout '" +
            m_folder.native("key.pem") + "' -out '" + m_folder.native("cert.pem") + "' 2>&1");
        if (made.status != 0) return "openssl failed: " + made.output;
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

    std::vector<ShareFileLoggedRequest> requests() const {
        std::vector<ShareFileLoggedRequest> logged;
        const std::string log = ReadFileText(m_folder.native("requests.log"));
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            start = end + 1;
            Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(line.data(), line.size());
            auto* entry = cast<Dictionary>(parsed.get());
            if (!entry) continue;
            ShareFileLoggedRequest request;
            request.method = JsonString(entry, "method");
            request.target = JsonString(entry, "target");
            if (auto* headers = cast<Array>(entry->objectForKey(String::fromUTF8("headers").get())))
                for (uint32_t i = 0; i < headers->count(); ++i)
                    if (auto* pair = cast<Array>(headers->objectAtIndex(i)); pair && pair->count() == 2)
                        request.headers.emplace_back(cast<String>(pair->objectAtIndex(0))->toUTF8(),
                                                     cast<String>(pair->objectAtIndex(1))->toUTF8());
            request.body = HexToBytes(JsonString(entry, "body"));
            logged.push_back(std::move(request));
        }
        return logged;
    }

    // The named fields of a logged request in the order they arrived, leaving out those the HTTP
    // layer adds of its own (Host, Accept, Expect).
    static std::vector<std::pair<std::string, std::string>> ownFields(const ShareFileLoggedRequest& request) {
        std::vector<std::pair<std::string, std::string>> own;
        for (const auto& field : request.headers) {
            std::string lower;
            for (char c : field.first) lower += char(std::tolower(static_cast<unsigned char>(c)));
            if (lower != "host" && lower != "accept" && lower != "expect") own.push_back(field);
        }
        return own;
    }

private:
    static std::string JsonString(const Dictionary* entry, const char* key) {
        auto* value = cast<String>(entry->objectForKey(String::fromUTF8(key).get()));
        return value ? value->toUTF8() : std::string();
    }
    static std::string HexToBytes(const std::string& hex) {
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }

    TemporaryFolder m_folder;
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};

// Turns the main run loop until the condition holds or half a minute has passed.
inline bool RunMainLoopUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    return done();
}

}  // namespace tsr::testing
