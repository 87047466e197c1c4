/*
 * Sends each request as a HuddleClientRequest, which holds the client, the target and the caller's
 * state until the answer is in. GET, PUT, POST and DELETE pass through startRequest(), which hands
 * the request to the session for the token check; authCompleted() then adds token and body and
 * sends it, or authFailed() tells the target. An upload is built complete and goes straight to
 * sendRequestToHost(). There the answer is sorted into download data, an empty success, parsed
 * JSON or an error.
 */
#include "CloudSDK/Services/Huddle/HuddleClient.h"

#include <utility>

#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

// A cross-cast between unrelated bases, hence dynamic_cast. A null target, or one that is not a
// HuddleDelegate, gives null, and its results are then dropped silently.
HuddleDelegate* huddleDelegateOf(Object* target) { return dynamic_cast<HuddleDelegate*>(target); }

}  // namespace

HuddleClient::HuddleClient(std::string baseURL, Object* target)
    : HTTPClient(std::move(baseURL)), m_pSession(HuddleSession::init(target)) {
    CloudApplyTestTrust(*this);
}

Ref<HuddleClient> HuddleClient::initWithBaseURL(const std::string& baseURL, Object* target) {
    return make<HuddleClient>(baseURL, target);
}

void HuddleClient::doAuthentication(bool modal) {
    if (m_pSession) m_pSession->HuddleOAuth2Authenticate(modal);
}

// Overwrites an Authorization field already present, so calling this twice on one request leaves a
// single header with the latest token. Without a token the value is just the scheme and a space.
void HuddleClient::setAuthorisationHeader(HTTPRequest& request) const {
    const Ref<String> token = m_pSession ? m_pSession->accessToken() : nullptr;
    const std::string value = "OAuth2 " + (token ? token->toUTF8() : std::string());
    for (auto& [name, field] : request.headers)
        if (name == "Authorization") {
            field = value;
            return;
        }
    request.headers.emplace_back("Authorization", value);
}

HTTPRequest HuddleClient::requestWithMethod(const std::string& method, const std::string& path) const {
    HTTPRequest request;
    request.method = method;
    request.path = path;
    request.headers = {{"Accept", kMediaType}};
    return request;
}

std::string HuddleClient::bodyText(const Object* body) { return JSONSerialization::prettyStringWithJSONObject(body); }

void HuddleClient::startRequest(HTTPRequest request, Dictionary* body, Object* target, Object* state, bool download) {
    Ref<HuddleClientRequest> pending = make<HuddleClientRequest>();
    // This reference keeps the client alive while the request waits for its token, even if the
    // caller lets go of it.
    pending->m_pClient = Ref<HuddleClient>(this);
    pending->m_urlRequest = std::move(request);
    pending->m_pDelegate = Ref<Object>(target);
    pending->m_userState = Ref<Object>(state);
    pending->m_bDataDownload = download;
    pending->m_dictBody = Ref<Object>(body);
    // Without a session the failure is reported inside this call, so the target can hear of it
    // before the starting method returns.
    if (!m_pSession) {
        pending->authFailed();
        return;
    }
    // The request is its own auth delegate: the session's answer arrives at its authCompleted() or
    // authFailed().
    m_pSession->refreshTokenIfNecessary(pending.get());
}

void HuddleClient::getWithPath(const std::string& path, Object* target, Object* state, bool download) {
    startRequest(requestWithMethod("GET", path), nullptr, target, state, download);
}

void HuddleClient::downloadFromPath(const std::string& path, Object* target, Object* state) {
    getWithPath(path, target, state, true);
}

void HuddleClient::deleteWithPath(const std::string& path, Object* target, Object* state) {
    HTTPRequest request = requestWithMethod("DELETE", path);
    // Only provisional: authCompleted() replaces the value with the token held after the check.
    setAuthorisationHeader(request);
    startRequest(std::move(request), nullptr, target, state, false);
}

void HuddleClient::putWithPath(const std::string& path, Dictionary* body, Object* target, Object* state) {
    startRequest(requestWithMethod("PUT", path), body, target, state, false);
}

void HuddleClient::postWithPath(const std::string& path, Dictionary* body, Object* target, Object* state) {
    startRequest(requestWithMethod("POST", path), body, target, state, false);
}

// Builds the whole body in memory: the opening boundary and part headers, a blank line, the file's
// bytes, then the closing boundary. The blank line ends the part's headers; without it the bytes
// would be read as headers. Null data gives an empty part.
HTTPRequest HuddleClient::setUploadRequestWithURL(const Data* data, const std::string& fileName,
                                                  const std::string& mimeType, const std::string& url) const {
    HTTPRequest request;
    request.method = "PUT";
    request.path = url;
    setAuthorisationHeader(request);
    request.headers.emplace_back("Content-Type", std::string("multipart/form-data;boundary=") + kBoundary);
    std::string head = std::string("--") + kBoundary + "\r\n";
    head += "Content-Disposition:form-data;name=\"content\";filename=\"" + fileName + "\"\r\n";
    head += "Content-type:" + mimeType + "\r\n\r\n";
    const std::string tail = std::string("\r\n--") + kBoundary + "--\r\n";
    // The final size is known here, so one allocation does for the file's bytes and the text
    // around them.
    request.body.reserve(head.size() + (data ? data->length() : 0) + tail.size());
    request.body.assign(head.begin(), head.end());
    if (data) request.body.insert(request.body.end(), data->bytes(), data->bytes() + data->length());
    request.body.insert(request.body.end(), tail.begin(), tail.end());
    return request;
}

void HuddleClient::uploadToPath(const std::string& path, const std::string& fileName, const Data* data,
                                const std::string& mimeType, Object* target, Object* state) {
    Ref<HuddleClientRequest> pending = make<HuddleClientRequest>();
    pending->m_pClient = Ref<HuddleClient>(this);
    pending->m_urlRequest = setUploadRequestWithURL(data, fileName, mimeType, path);
    pending->m_pDelegate = Ref<Object>(target);
    pending->m_userState = Ref<Object>(state);
    pending->m_bDataDownload = false;
    sendRequestToHost(pending.get());
}

// The header is set only now because the check may have renewed the token. The flag makes no
// difference here.
void HuddleClientRequest::authCompleted(bool) {
    if (!m_pClient) return;
    m_pClient->setAuthorisationHeader(m_urlRequest);
    if (m_dictBody) {
        const std::string text = HuddleClient::bodyText(m_dictBody.get());
        m_urlRequest.body.assign(text.begin(), text.end());
        m_urlRequest.headers.emplace_back("Content-Type", HuddleClient::kMediaType);
        // Counts the bytes of the text, not its characters: a character that takes two bytes in
        // UTF-8 adds 2.
        m_urlRequest.headers.emplace_back("Content-Length", std::to_string(m_urlRequest.body.size()));
    }
    m_pClient->sendRequestToHost(this);
}

// The request cannot go out without a good token; the caller hears so rather than waiting.
void HuddleClientRequest::authFailed() {
    if (HuddleDelegate* delegate = huddleDelegateOf(m_pDelegate.get()))
        delegate->operationFailed(make<HuddleError>(HuddleError::kNotSignedIn, "the sign-in is no longer valid"),
                                  m_userState.get());
}

void HuddleClient::sendRequestToHost(HuddleClientRequest* request) {
    // Both callbacks capture this reference, so the request, and through it the target and state,
    // outlives the caller until one of them has run.
    Ref<HuddleClientRequest> held(request);
    send(
        request->m_urlRequest,
        [held](HTTPResponse& response) {
            HuddleDelegate* delegate = huddleDelegateOf(held->m_pDelegate.get());
            Object* state = held->m_userState.get();
            if (held->m_bDataDownload) {
                // Taken before the delegate test, so that the body is collected even when nobody
                // listens.
                Ref<Data> body = CloudTakeResponseBodyData(response);
                if (!delegate) return;
                if (!body) {
                    delegate->operationFailed(make<HuddleError>(kCloudHTTPFile, "the download could not be read back"),
                                              state);
                    return;
                }
                // The bytes come in one piece and before the success, which itself carries no
                // result; a target must keep them from this call.
                delegate->fileDownloadOperationProgressed(state, body.get());
                delegate->operationSucceeded(state, nullptr);
                return;
            }
            // Must come before the test for an empty body: an answer spilled to a file could
            // otherwise pass for an empty success.
            if (!response.bodyFile.empty()) {
                CloudResponseBodyData(response);  // removes the spill file
                if (delegate)
                    delegate->operationFailed(make<HuddleError>(kCloudHTTPBadAnswer, "the answer is too large"), state);
                return;
            }
            if (!delegate) return;
            if (response.body.empty()) {
                delegate->operationSucceeded(state, nullptr);
                return;
            }
            std::string why;
            // Refuses more than 16 << 20 = 16777216 bytes or 32 levels of nesting; the parser's
            // reason becomes the error's message.
            Ref<Object> result = CloudParseJSONAnswer(response.body.data(), response.body.size(),
                                                      kHuddleMaximumAnswerBytes, kHuddleMaximumAnswerDepth, &why);
            if (!result) {
                delegate->operationFailed(make<HuddleError>(kCloudHTTPBadAnswer, why), state);
                return;
            }
            delegate->operationSucceeded(state, result.get());
        },
        [held](const HTTPError& error) {
            // A refused answer can have a spill file too, and reading it removes the file. This
            // happens whether or not a delegate is there.
            if (error.kind == HTTPError::Kind::Status && !error.response.bodyFile.empty())
                CloudResponseBodyData(error.response);
            if (HuddleDelegate* delegate = huddleDelegateOf(held->m_pDelegate.get()))
                delegate->operationFailed(HuddleError::fromHTTPError(error), held->m_userState.get());
        });
}

}  // namespace tsr
