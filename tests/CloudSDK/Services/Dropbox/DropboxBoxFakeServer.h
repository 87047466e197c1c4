#pragma once
// The fake Dropbox and Box servers (tests/fixtures/cloud/dropbox-box/dropbox_box_server.py) over
// HTTPS on loopback, serving a tree in a temporary folder, with their sign-in. The clients trust
// the server's certificate, and the clients' hosts and the sign-in addresses point at it, for the
// test's lifetime.
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/Box/BoxClient.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Dropbox/DropboxClient.h"
#include "CloudSDK/Services/Dropbox/DropboxItems.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"

namespace tsr::testing {

class DropboxBoxTestIds : public CloudServiceIdProtocol {
public:
    Ref<String> dropboxClientId() override { return String::fromUTF8("tessary-dropbox-client"); }
    Ref<String> dropboxClientSecret() override { return String::fromUTF8("dropbox-secret"); }
    Ref<String> boxV2ClientId() override { return String::fromUTF8("tessary-box-client"); }
    Ref<String> boxV2ClientSecret() override { return String::fromUTF8("box-secret"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }
    static void install() {
        static DropboxBoxTestIds ids;
        CloudServiceSDK::sharedManager()->initialiseCloudServices(&ids);
    }
};

class DropboxBoxFakeServer : public LoopbackFakeServer {
public:
    // kind: "dropbox" or "box".
    std::string start(const std::string& kind, const std::string& extraArguments = "") {
        m_kind = kind;
        const std::string clientId = kind == "box" ? "tessary-box-client" : "tessary-dropbox-client";
        const std::string why = startScript(
            "dropbox-box/dropbox_box_server.py", "DNS:localhost,DNS:api.localhost,DNS:content.localhost,IP:127.0.0.1",
            "--kind " + kind + " --api-host 'api.localhost:{port}' --client-id " + clientId + " " + extraArguments);
        if (!why.empty()) return why;
        CloudSetTrustedCertificateFileForTesting(certificate());
        const std::string api = "api.localhost:" + std::to_string(port());
        const std::string content = "content.localhost:" + std::to_string(port());
        const std::string login = "https://api.localhost:" + std::to_string(port());
        if (kind == "box") {
            BoxClient::setHostsForTesting(api, content);
            BoxSession::setSignInURLsForTesting(login + "/oauth2/authorize", login + "/token");
        } else {
            DropboxClient::setHostsForTesting(api, content);
            DropboxSession::setSignInURLsForTesting(login + "/oauth2/authorize", login + "/token");
        }
        return {};
    }
    ~DropboxBoxFakeServer() {
        BoxClient::setHostsForTesting({}, {});
        BoxSession::setSignInURLsForTesting({}, {});
        DropboxClient::setHostsForTesting({}, {});
        DropboxSession::setSignInURLsForTesting({}, {});
        CloudSetTrustedCertificateFileForTesting({});
    }
    std::string versions() const { return folder().native("versions"); }

private:
    std::string m_kind;
};

// Counts the account list's saves.
class CountingAccountList : public CloudAccountList {
public:
    uint32_t uniqueAccountId() override { return 1; }
    bool saveAccounts() override {
        ++saves;
        return true;
    }
    void removeAccountsWithServiceClass(const char*) override {}
    int saves = 0;
};

}  // namespace tsr::testing
