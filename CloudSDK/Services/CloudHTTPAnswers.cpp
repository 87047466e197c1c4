#include "CloudSDK/Services/CloudHTTPAnswers.h"

#include <unistd.h>
#include <mutex>
#include <utility>

#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

std::mutex gCloudTrustLock;
std::string gCloudTrustedCertificate;

bool cloudAnswerDepthWithin(const uint8_t* bytes, size_t length, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = bytes[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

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
    if (!cloudAnswerDepthWithin(bytes, length, maximumDepth)) {
        *why = "the answer is nested too deeply";
        return nullptr;
    }
    return JSONSerialization::JSONObjectWithBytes(bytes, length, why);
}

Ref<Data> CloudResponseBodyData(const HTTPResponse& response) {
    if (response.bodyFile.empty()) return Data::create(response.body);
    Ref<Data> data = Data::createWithContentsOfFile(response.bodyFile.c_str());
    ::unlink(response.bodyFile.c_str());
    return data;
}

}  // namespace tsr
