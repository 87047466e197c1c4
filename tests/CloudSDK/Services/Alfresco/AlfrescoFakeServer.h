#pragma once
// The fake Alfresco server (tests/fixtures/cloud/alfresco/alfresco_server.py) over HTTPS on
// loopback, serving a tree of sites in a temporary folder, with its sign-in. The clients trust its
// certificate, and the repository's host and the sign-in addresses point at it, for the test's
// lifetime.
#include <string>

#include "CloudSDK/Services/Alfresco/AlfrescoClient.h"
#include "CloudSDK/Services/Alfresco/AlfrescoRepositoryClient.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"

namespace tsr::testing {

class AlfrescoFakeServer : public LoopbackFakeServer {
public:
    std::string start() {
        const std::string why =
            startScript("alfresco/alfresco_server.py", "DNS:localhost,DNS:api.localhost,IP:127.0.0.1",
                        "--api-host 'api.localhost:{port}' --client-id tessary-test-client --token-lifetime 600");
        if (!why.empty()) return why;
        CloudSetTrustedCertificateFileForTesting(certificate());
        const std::string host = "api.localhost:" + std::to_string(port());
        AlfrescoRepositoryClient::setHostForTesting(host);
        AlfrescoClient::setSignInURLsForTesting("https://" + host + "/request", "https://" + host + "/token");
        return {};
    }
    ~AlfrescoFakeServer() {
        AlfrescoRepositoryClient::setHostForTesting({});
        AlfrescoClient::setSignInURLsForTesting({}, {});
        CloudSetTrustedCertificateFileForTesting({});
    }
};

}  // namespace tsr::testing
