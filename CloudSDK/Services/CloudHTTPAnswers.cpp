#include "CloudSDK/Services/CloudHTTPAnswers.h"

#include <unistd.h>
#include <mutex>
#include <utility>

#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

std::mutex gCloudTrustLock;
std::string gCloudTrustedCertificate;

}  // namespace

void CloudSetTrustedCertificateFileForTesting(std::string path) {
    std::lock_guard<std::mutex> lock(gCloudTrustLock);
    gCloudTrustedCertificate = std::move(path);
}

std::string CloudTrustedCertificateFileForTesting() {
    std::lock_guard<std::mutex> lock(gCloudTrustLock);
    return gCloudTrustedCertificate;
}

void CloudApplyTestTrust(HTTPClient& client) {
    const std::string pinned = CloudTrustedCertificateFileForTesting();
    if (!pinned.empty()) client.setPinnedCertificateFile(pinned);
}

int32_t CloudHTTPErrorCode(const HTTPError& error) {
    switch (error.kind) {
        case HTTPError::Kind::Transport: return kCloudHTTPTransport;
        case HTTPError::Kind::Status: return int32_t(error.response.statusCode);
        case HTTPError::Kind::Cancelled: return kCloudHTTPCancelled;
        case HTTPError::Kind::TimedOut: return kCloudHTTPTimedOut;
        case HTTPError::Kind::TLS: return kCloudHTTPUntrustedServer;
        case HTTPError::Kind::TooManyRedirects: return kCloudHTTPTooManyRedirects;
        case HTTPError::Kind::HeaderTooLarge: return kCloudHTTPHeaderTooLarge;
        case HTTPError::Kind::File: return kCloudHTTPFile;
    }
    return kCloudHTTPTransport;
}

Ref<Object> CloudParseJSONAnswer(const uint8_t* bytes, size_t length, size_t maximumBytes, size_t maximumDepth,
                                 std::string* why) {
    if (length > maximumBytes) {
        *why = "the answer is too large";
        return nullptr;
    }
    bool tooDeep = false;
    Ref<Object> answer = JSONSerialization::JSONObjectWithBytes(bytes, length, maximumDepth, why, &tooDeep);
    if (tooDeep) *why = "the answer is nested too deeply";
    return answer;
}

Ref<Data> CloudTakeResponseBodyData(HTTPResponse& response) {
    if (response.bodyFile.empty()) return Data::create(std::move(response.body));
    return CloudResponseBodyData(response);
}

Ref<Data> CloudResponseBodyData(const HTTPResponse& response) {
    if (response.bodyFile.empty()) return Data::create(response.body);
    Ref<Data> data = Data::createWithContentsOfFile(response.bodyFile.c_str());
    ::unlink(response.bodyFile.c_str());
    return data;
}

}  // namespace tsr
