#pragma once
// The fake Drive server (tests/fixtures/cloud/gdrive/gdrive_server.py) over HTTPS on loopback,
// serving a tree in a temporary folder; its sign-in is the same server's. The clients trust its
// certificate, and the Drive client's hosts and the session's sign-in point at it, for the test's
// lifetime.
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/GDrive/GDriveClient.h"
#include "CloudSDK/Services/GDrive/GDriveSession.h"
#include "platform/crypto/Crypto.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"

namespace tsr::testing {

class GDriveTestIds : public CloudServiceIdProtocol {
public:
    Ref<String> googleClientId() override { return String::fromUTF8("tessary-drive-client"); }
    Ref<String> googleClientSecret() override { return String::fromUTF8("drive-secret"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }
    static void install() {
        static GDriveTestIds ids;
        CloudServiceSDK::sharedManager()->initialiseCloudServices(&ids);
    }
};

class GDriveFakeServer : public LoopbackFakeServer {
public:
    std::string start(const std::string& extraArguments = "") {
        const std::string why =
            startScript("gdrive/gdrive_server.py", "DNS:localhost,DNS:api.localhost,DNS:login.localhost,IP:127.0.0.1",
                        "--api-host 'api.localhost:{port}' --client-id tessary-drive-client " + extraArguments);
        if (!why.empty()) return why;
        CloudSetTrustedCertificateFileForTesting(certificate());
        GDriveClient::setHostsForTesting(apiHost(), {});
        GDriveSession::setSignInURLsForTesting("https://login.localhost:" + std::to_string(port()) + "/o/oauth2/auth",
                                               "https://login.localhost:" + std::to_string(port()) + "/token");
        return {};
    }
    ~GDriveFakeServer() {
        GDriveClient::setHostsForTesting({}, {});
        GDriveSession::setSignInURLsForTesting({}, {});
        CloudSetTrustedCertificateFileForTesting({});
    }
    std::string apiHost() const { return "api.localhost:" + std::to_string(port()); }
    std::string api(const std::string& path) const { return "https://" + apiHost() + path; }
    std::string versions() const { return folder().native("versions"); }
    // The server's id of the item at this path below its root.
    static std::string idOf(const std::string& relative) { return FakeServerItemId(relative, "root"); }
};

}  // namespace tsr::testing
