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

class ShareFileFakeServer : public LoopbackFakeServer {
public:
    static constexpr const char* kUser = "ann@example.com";
    static constexpr const char* kPassword = "p&ss word";

    // Empty when the server could start; else why the test cannot run.
    std::string start(const std::string& accountsJSON = "[]") {
        folder().write("accounts.json", accountsJSON);
        const std::string why = startScript("sharefile/sharefile_server.py",
                                            "DNS:localhost,DNS:acme.localhost,DNS:beta.localhost,DNS:gamma.localhost",
                                            std::string("--user '") + kUser + "' --password '" + kPassword +
                                                "' --accounts \"$(cat '" + folder().native("accounts.json") + "')\"");
        if (!why.empty()) return why;
        ShareFileClient::setTrustedCertificateFileForTesting(certificate());
        return {};
    }
    ~ShareFileFakeServer() { ShareFileClient::setTrustedCertificateFileForTesting({}); }

    // The server's id of the item at this path below its root.
    static std::string itemIdForTesting(const std::string& relative) { return FakeServerItemId(relative, "top"); }

    // The domain the accounts use: loopback with the server's port.
    std::string domain() const { return "localhost:" + std::to_string(port()); }

    // The named fields of a logged request in the order they arrived, leaving out those the HTTP
    // layer adds of its own (Host, Accept, Expect).
    static std::vector<std::pair<std::string, std::string>> ownFields(const ShareFileLoggedRequest& request) {
        return CloudOwnFields(request);
    }
};

}  // namespace tsr::testing
