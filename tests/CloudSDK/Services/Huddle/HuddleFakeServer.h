#pragma once
// The fake Huddle server (tests/fixtures/cloud/huddle/huddle_server.py) over HTTPS on loopback,
// serving a tree of workspaces in a temporary folder, and the log of every request it saw. Its
// certificate, made here as the test's own authority, names the sign-in and API hosts under
// localhost ("*.localhost" is loopback to the HTTP layer) and 127.0.0.1; the clients trust it
// through the storage library's test hook for the test's lifetime, and the service's hosts point
// at it.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "CloudSDK/Services/Huddle/HuddleSession.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

// The application's registration the Huddle tests sign in with.
class HuddleTestIds : public CloudServiceIdProtocol {
public:
    Ref<String> huddleClientId() override { return String::fromUTF8("tessary-test-client"); }
    Ref<String> huddleClientSecret() override { return String::fromUTF8("s3cret&more"); }
    Ref<String> appProductCode() override { return String::fromUTF8("TSR"); }
    static void install() {
        static HuddleTestIds ids;
        CloudServiceSDK::sharedManager()->initialiseCloudServices(&ids);
    }
};

class HuddleFakeServer : public LoopbackFakeServer {
public:
    // Empty when the server could start; else why the test cannot run.
    std::string start(const std::string& extraArguments = "") {
        const std::string why =
            startScript("huddle/huddle_server.py", "DNS:localhost,DNS:api.localhost,DNS:login.localhost,IP:127.0.0.1",
                        "--api-host 'api.localhost:{port}' --client-id tessary-test-client " + extraArguments);
        if (!why.empty()) return why;
        CloudSetTrustedCertificateFileForTesting(certificate());
        HuddleService::setAPIHostForTesting(apiHost());
        HuddleSession::setSignInHostForTesting(signInHost());
        return {};
    }
    ~HuddleFakeServer() {
        HuddleService::setAPIHostForTesting({});
        HuddleSession::setSignInHostForTesting({});
        CloudSetTrustedCertificateFileForTesting({});
    }

    std::string apiHost() const { return "api.localhost:" + std::to_string(port()); }
    std::string signInHost() const { return "login.localhost:" + std::to_string(port()); }
    std::string api(const std::string& path) const { return "https://" + apiHost() + path; }
    std::string versions() const { return folder().native("versions"); }
};

using HuddleTestBrowser = SignInTestBrowser;

}  // namespace tsr::testing
