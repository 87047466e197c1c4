#pragma once
// The ShareFile JSON interface over the platform's HTTP client. Each request carries a state
// object, which comes back with its result to the callback object on the main thread; a request
// holds its client until then, so a client the service has let go still reports.
#include <cstdint>
#include <string>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/ShareFile/ShareFileURLs.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

// A failed request: the HTTP status for an answer the server refused, a negative code of its own
// for anything else, and the reason under "errorMessage" in the user information.
class ShareFileError : public Object {
public:
    enum : int32_t {
        kTransport = kCloudHTTPTransport,
        kCancelled = kCloudHTTPCancelled,
        kTimedOut = kCloudHTTPTimedOut,
        kUntrustedServer = kCloudHTTPUntrustedServer,
        kTooManyRedirects = kCloudHTTPTooManyRedirects,
        kHeaderTooLarge = kCloudHTTPHeaderTooLarge,
        kFile = kCloudHTTPFile,
        kBadAnswer = kCloudHTTPBadAnswer,  // not JSON, too large, too deep, or not an object
    };
    ShareFileError(int32_t code, const std::string& message);
    static Ref<ShareFileError> fromHTTPError(const HTTPError& error);

    int32_t code() const { return m_iCode; }
    Dictionary* userInfo() const { return m_pUserInfo.get(); }
    std::string errorMessage() const;

private:
    int32_t m_iCode;
    Ref<Dictionary> m_pUserInfo;
};

// Implemented by the object a request reports to; it must also be an Object, which the request
// holds until its callbacks have run.
class ShareFileDelegate {
public:
    virtual ~ShareFileDelegate() = default;
    virtual void authenticationSucceeded(Object* object) = 0;
    virtual void authenticationFailed(ShareFileError* error, Object* state) = 0;
    virtual void operationFailed(ShareFileError* error, Object* state) = 0;
    virtual void operationSucceeded(Object* state, Object* result) = 0;
    virtual void fileDownloadOperationProgressed(Object* state, Data* data) = 0;
};

// JSON answers larger than this, or nested deeper than kMaximumAnswerDepth, are refused unread.
constexpr size_t kShareFileMaximumAnswerBytes = size_t(16) << 20;
constexpr size_t kShareFileMaximumAnswerDepth = 32;
// The object of a JSON answer, or null with the reason when it is too large, too deep, not JSON
// or not an object.
Ref<Dictionary> ShareFileParseAnswer(const uint8_t* bytes, size_t length, std::string* why);

class ShareFileClient : public HTTPClient {
public:
    ShareFileClient(std::string baseURL, std::string domain, std::string subdomain);
    static Ref<ShareFileClient> initWithBaseURLAndDomains(const std::string& baseURL, const std::string& domain,
                                                          const std::string& subdomain);

    // Tests trust their loopback server's certificate through this; empty is the system's store.
    static void setTrustedCertificateFileForTesting(std::string path);

    ShareFileURLs& urls() { return m_pURLs; }
    bool hasAuthId() const { return !m_pURLs.authId().empty(); }

    // The password travels only in the request's header, only over verified TLS, and is never logged.
    void doAuthentication(const std::string& userName, const std::string& password, const std::string& domain,
                          const std::string& subdomain, Object* callback);
    std::shared_ptr<HTTPTask> getWithPath(const std::string& path, Object* callback, Object* state,
                                          bool isData = false);
    std::shared_ptr<HTTPTask> downloadFromPath(const std::string& path, Object* callback, Object* state);
    // The bytes written to toFile as they arrive, never held whole: through a partial file beside
    // it that replaces it only when the body is complete, so a failed download leaves toFile as it
    // was and no partial file behind. Success is operationSucceeded(state, no result), with no
    // bytes through fileDownloadOperationProgressed.
    std::shared_ptr<HTTPTask> downloadFromPath(const std::string& path, Object* callback, Object* state,
                                               const std::string& toFile);
    // The file name arrives unencoded and is percent-encoded into the content URL.
    std::shared_ptr<HTTPTask> uploadToPath(const std::string& uploadURL, const std::string& fileName, const Data* data,
                                           Object* callback, Object* state);

    std::string folderContentsUrl(const std::string& folderId) const { return m_pURLs.folderContentsUrl(folderId); }
    std::string folderCreateUrl(const std::string& parentId, const std::string& encodedName) const {
        return m_pURLs.folderCreateUrl(parentId, encodedName);
    }
    std::string folderDeleteUrl(const std::string& folderId) const { return m_pURLs.folderDeleteUrl(folderId); }
    std::string fileDeleteUrl(const std::string& fileId) const { return m_pURLs.fileDeleteUrl(fileId); }
    std::string fileUrl(const std::string& fileId) const { return m_pURLs.fileUrl(fileId); }
    std::string fileRenameUrl(const std::string& fileId, const std::string& encodedName) const {
        return m_pURLs.fileRenameUrl(fileId, encodedName);
    }
    std::string fileUploadUrl(const std::string& encodedFileName, const std::string& folderId, bool unzip,
                              bool overwrite) const {
        return m_pURLs.fileUploadUrl(encodedFileName, folderId, unzip, overwrite);
    }
    std::string fileGetFileMetaDataUrl(const std::string& fileId) const {
        return m_pURLs.fileGetFileMetaDataUrl(fileId);
    }

private:
    // What a successful answer is: JSON for operationSucceeded, bytes for
    // fileDownloadOperationProgressed, or a body already written to the request's download file.
    enum class Answer { JSON, Data, File };
    // Sends the request; its answer goes to the callback object.
    std::shared_ptr<HTTPTask> sendOperation(HTTPRequest request, Object* callback, Object* state, Answer kind);

    // Held weakly: the service that signs in holds this client, and a strong reference back would
    // keep both alive after the account is gone. Requests in flight hold their target themselves.
    WeakRef<Object> m_pDelegate;
    ShareFileURLs m_pURLs;
};

}  // namespace tsr
