#pragma once
// An HTTP client bound to a base URL (libcurl underneath). Each request runs on a worker thread;
// its progress, success and failure are posted to the main run loop, so callers never see another
// thread. TLS is always verified: against the system's store, or against one certificate the
// client pins instead. Redirects are followed up to a limit, cookies are kept per client, header
// lines are bounded, and a body larger than the memory cap goes to a temporary file.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

using HTTPFields = std::vector<std::pair<std::string, std::string>>;

struct HTTPFormPart {
    std::string name;
    std::string fileName;  // empty for a plain field
    std::string contentType;
    std::vector<uint8_t> bytes;
};

struct HTTPRequest {
    std::string method = "GET";
    std::string path;  // joined to the client's base URL; an absolute URL stands alone
    HTTPFields query;  // escaped and appended
    HTTPFields headers;
    std::vector<uint8_t> body;
    std::vector<HTTPFormPart> form;  // sent as multipart/form-data when not empty
    std::string uploadFile;  // the body read from this file instead
    // The body written to this file (replaced only on success); a refusal's body (status 400 or
    // more) stays in the error's response instead, and the file is left as it was.
    std::string downloadFile;
    // Connecting, and any stretch without a byte moving, may take this many seconds.
    double timeout = 60;

    // The object's JSON as the body with its content type; false when it cannot be written.
    bool setJSONBody(const Object* object);
};

struct HTTPResponse {
    long statusCode = 0;
    std::string url;  // where the last redirect led
    HTTPFields headers;
    std::vector<uint8_t> body;  // empty when the body went to a file
    std::string bodyFile;  // the download file, or a temporary file for a body over the cap
    uint64_t bodyLength = 0;

    // The first header of the name, compared without case; empty when absent.
    std::string headerValue(std::string_view name) const;
    Ref<Object> JSONObject(std::string* error = nullptr) const;
};

struct HTTPError {
    enum class Kind {
        Transport,  // no connection, a broken one, a bad URL
        Status,  // the server answered 400 or more; the response is kept
        Cancelled,
        TimedOut,
        TLS,  // the server's certificate was not trusted
        TooManyRedirects,
        HeaderTooLarge,
        File,  // the upload or download file could not be read or written
    };
    Kind kind = Kind::Transport;
    std::string message;
    HTTPResponse response;
};

class HTTPTask {
public:
    // The failure callback is told Cancelled, unless the request finished first.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    std::atomic<bool> m_cancelled{false};
};

class HTTPClient : public Object {
public:
    static constexpr size_t kDefaultMemoryBodyCap = size_t(16) << 20;
    static constexpr int kDefaultMaximumRedirects = 10;
    static constexpr size_t kMaximumHeaderLine = 16 * 1024;
    static constexpr size_t kMaximumHeaderBytes = 256 * 1024;

    // The response may be taken apart (its body moved out): it is the callback's alone.
    using Success = std::function<void(HTTPResponse&)>;
    using Failure = std::function<void(const HTTPError&)>;
    // Bytes sent and received so far, and the totals when known (else 0).
    using Progress = std::function<void(uint64_t sent, uint64_t sendTotal, uint64_t received, uint64_t receiveTotal)>;

    explicit HTTPClient(std::string baseURL);
    ~HTTPClient() override;

    const std::string& baseURL() const { return m_baseURL; }
    void setMaximumRedirects(int redirects) { m_maximumRedirects = redirects; }
    void setMemoryBodyCap(size_t bytes) { m_memoryBodyCap = bytes; }
    // Trust this PEM certificate (a self-signed server's, or a private authority's) instead of
    // the system's store; verification of the name and the chain stays on. Empty puts the store back.
    void setPinnedCertificateFile(std::string path) { m_pinnedCertificateFile = std::move(path); }
    // Where bodies over the memory cap are written; the system's temporary folder by default.
    void setTemporaryFolder(std::string folder) { m_temporaryFolder = std::move(folder); }

    std::string URLForRequest(const HTTPRequest& request) const;
    std::shared_ptr<HTTPTask> send(HTTPRequest request, Success success, Failure failure, Progress progress = nullptr);
    std::shared_ptr<HTTPTask> getPath(const std::string& path, const HTTPFields& query, Success success,
                                      Failure failure);
    std::shared_ptr<HTTPTask> postPathJSON(const std::string& path, const Object* json, Success success,
                                           Failure failure);

private:
    struct Core;
    std::string m_baseURL;
    int m_maximumRedirects = kDefaultMaximumRedirects;
    size_t m_memoryBodyCap = kDefaultMemoryBodyCap;
    std::string m_pinnedCertificateFile;
    std::string m_temporaryFolder;
    std::shared_ptr<Core> m_core;  // the cookie jar, shared with requests still running
};

}  // namespace tsr
