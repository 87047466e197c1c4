#pragma once
// The Huddle REST interface over the platform's HTTP client. Requests and answers are JSON in the
// media type "application/vnd.huddle.data+json"; every request but the upload first has the
// session make the access token good, then carries it as "Authorization: OAuth2 <token>". Bodies
// go out pretty-printed with their Content-Length; a file goes up as one multipart part.
//
// Each request keeps its own target, state, download flag and body until its answer has been
// reported, so requests started before an earlier one's answer never trade states. Results reach
// the target (a HuddleDelegate that is also an Object) on the main thread. A redirect keeps the
// Authorization header only to the same scheme, host and port (the HTTP layer drops it elsewhere).
#include <cstddef>
#include <cstdint>
#include <string>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Huddle/HuddleSession.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

// A failed request: the HTTP status for an answer the server refused, a CloudHTTPFailureCode for
// anything else (kNotSignedIn when no good access token could be had).
class HuddleError : public Object {
public:
    static constexpr int32_t kNotSignedIn = 401;
    HuddleError(int32_t code, std::string message) : m_iCode(code), m_sMessage(std::move(message)) {}
    static Ref<HuddleError> fromHTTPError(const HTTPError& error) {
        return make<HuddleError>(CloudHTTPErrorCode(error), error.message);
    }
    int32_t code() const { return m_iCode; }
    const std::string& message() const { return m_sMessage; }

private:
    int32_t m_iCode;
    std::string m_sMessage;
};

class HuddleDelegate {
public:
    virtual ~HuddleDelegate() = default;
    // result: the answer's JSON (dictionaries are mutable), or none for an empty answer.
    virtual void operationSucceeded(Object* state, Object* result) = 0;
    virtual void operationFailed(HuddleError* error, Object* state) = 0;
    virtual void fileDownloadOperationProgressed(Object* state, Data* data) = 0;
};

// Answers longer than this, or nested deeper than kHuddleMaximumAnswerDepth, are refused unread.
constexpr size_t kHuddleMaximumAnswerBytes = size_t(16) << 20;
constexpr size_t kHuddleMaximumAnswerDepth = 32;

class HuddleClient;

// One request on its way: built, waiting for the token check, sent, answered.
class HuddleClientRequest : public Object, public HuddleAuthDelegate {
public:
    void authCompleted(bool flag) override;
    void authFailed() override;

    Ref<HuddleClient> m_pClient;
    HTTPRequest m_urlRequest;
    Ref<Object> m_pDelegate;
    Ref<Object> m_userState;
    bool m_bDataDownload = false;
    Ref<Object> m_dictBody;
};

class HuddleClient : public HTTPClient {
public:
    static constexpr const char* kMediaType = "application/vnd.huddle.data+json";
    static constexpr const char* kBoundary = "0xKhTmLbOuNdArY";

    HuddleClient(std::string baseURL, Object* target);
    static Ref<HuddleClient> initWithBaseURL(const std::string& baseURL, Object* target);

    HuddleSession* session() const { return m_pSession.get(); }
    void doAuthentication(bool modal);

    void setAuthorisationHeader(HTTPRequest& request) const;
    void getWithPath(const std::string& path, Object* target, Object* state, bool download = false);
    void downloadFromPath(const std::string& path, Object* target, Object* state);
    void deleteWithPath(const std::string& path, Object* target, Object* state);
    void putWithPath(const std::string& path, Dictionary* body, Object* target, Object* state);
    void postWithPath(const std::string& path, Dictionary* body, Object* target, Object* state);
    // Goes out at once with the access token held: no token check runs first.
    void uploadToPath(const std::string& path, const std::string& fileName, const Data* data,
                      const std::string& mimeType, Object* target, Object* state);

    // The request with the client's default headers ("Accept" the media type).
    HTTPRequest requestWithMethod(const std::string& method, const std::string& path) const;
    HTTPRequest setUploadRequestWithURL(const Data* data, const std::string& fileName, const std::string& mimeType,
                                        const std::string& url) const;
    // The body as sent: pretty-printed JSON, empty when the object cannot be written.
    static std::string bodyText(const Object* body);
    void sendRequestToHost(HuddleClientRequest* request);

private:
    void startRequest(HTTPRequest request, Dictionary* body, Object* target, Object* state, bool download);

    Ref<HuddleSession> m_pSession;
};

}  // namespace tsr
