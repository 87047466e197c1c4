#pragma once
// The fake SkyDrive server (tests/fixtures/cloud/skydrive/skydrive_server.py) over HTTPS on
// loopback, serving a tree in a temporary folder, with its sign-in. The client trusts the server's
// certificate, and its API host and sign-in addresses point at it, for the test's lifetime.
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveClient.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"

namespace tsr::testing {

// The application's ids for the test's lifetime; the ones installed before come back after.
class SkyDriveTestIds : public CloudServiceIdProtocol {
public:
    SkyDriveTestIds() : m_pBefore(CloudServiceSDK::sharedManager()->serviceIdDelegate()) {
        CloudServiceSDK::sharedManager()->initialiseCloudServices(this);
    }
    ~SkyDriveTestIds() override { CloudServiceSDK::sharedManager()->initialiseCloudServices(m_pBefore); }
    SkyDriveTestIds(const SkyDriveTestIds&) = delete;
    SkyDriveTestIds& operator=(const SkyDriveTestIds&) = delete;
    Ref<String> skyDriveKey() override { return String::fromUTF8("tessary-skydrive-client"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }

private:
    CloudServiceIdProtocol* m_pBefore;
};

class SkyDriveFakeServer : public LoopbackFakeServer {
public:
    std::string start() {
        const std::string why =
            startScript("skydrive/skydrive_server.py", "DNS:localhost,DNS:api.localhost,IP:127.0.0.1",
                        "--api-host 'api.localhost:{port}' --client-id tessary-skydrive-client");
        if (!why.empty()) return why;
        CloudSetTrustedCertificateFileForTesting(certificate());
        const std::string host = "api.localhost:" + std::to_string(port());
        SkyDriveClient::setAddressesForTesting(host, "https://" + host + "/oauth20_authorize.srf",
                                               "https://" + host + "/oauth20_token.srf");
        return {};
    }
    ~SkyDriveFakeServer() {
        SkyDriveClient::setAddressesForTesting({}, {}, {});
        CloudSetTrustedCertificateFileForTesting({});
    }
    // Requests whose target begins with one of these lines get a 500 from now on.
    void refuse(const std::string& prefixes) const { WriteFileText(folder().native("refuse"), prefixes); }
    // Uploads answer without "id" from now on.
    void answerUploadsWithoutId() const { WriteFileText(folder().native("no-id"), "1"); }
};

}  // namespace tsr::testing
