#include "CloudSDK/Services/SkyDrive/SkyDriveClient.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

std::mutex gSkyDriveAddressLock;
std::string gSkyDriveAPIHost;
std::string gSkyDriveAuthorizationURL;
std::string gSkyDriveTokenURL;
std::atomic<size_t> gSkyDrivePieceBytes{0};

std::string skyDriveClientText(const String* text) { return text ? text->toUTF8() : std::string(); }

// The user's refusal, a cancel and a sign-in left to time out all mean "not signed in"; anything
// else is a failure of the sign-in itself.
bool skyDriveUserDidNotSignIn(const std::string& error) {
    return error == "cancelled" || error == "the sign-in timed out" ||
           error == "the service refused the sign-in: access_denied";
}

std::string skyDriveScopeText(const std::vector<std::string>& scopes) {
    std::string joined;
    for (const std::string& scope : scopes) joined += (joined.empty() ? "" : " ") + scope;
    return joined;
}

// The range of a 206 answer: its total length, or 0 when the field is not "bytes A-B/TOTAL".
uint64_t skyDriveRangeTotal(const HTTPResponse& response) {
    const std::string range = response.headerValue("Content-Range");
    const size_t slash = range.rfind('/');
    if (range.rfind("bytes ", 0) != 0 || slash == std::string::npos) return 0;
    uint64_t total = 0;
    for (size_t i = slash + 1; i < range.size(); ++i) {
        if (range[i] < '0' || range[i] > '9' || total > (UINT64_MAX - 9) / 10) return 0;
        total = total * 10 + uint64_t(range[i] - '0');
    }
    return total;
}

}  // namespace

void SkyDriveClient::setAddressesForTesting(std::string apiHost, std::string authorizationURL, std::string tokenURL) {
    std::lock_guard<std::mutex> lock(gSkyDriveAddressLock);
    gSkyDriveAPIHost = std::move(apiHost);
    gSkyDriveAuthorizationURL = std::move(authorizationURL);
    gSkyDriveTokenURL = std::move(tokenURL);
}

void SkyDriveClient::setDownloadPieceBytesForTesting(size_t bytes) { gSkyDrivePieceBytes = bytes; }

size_t SkyDriveClient::downloadPieceBytes() {
    const size_t bytes = gSkyDrivePieceBytes;
    return bytes ? bytes : kDownloadPieceBytes;
}

std::string SkyDriveClient::apiURL(const std::string& path) {
    std::lock_guard<std::mutex> lock(gSkyDriveAddressLock);
    return "https://" + (gSkyDriveAPIHost.empty() ? std::string(kDefaultAPIHost) : gSkyDriveAPIHost) + "/v5.0/" + path;
}

std::string SkyDriveClient::authorizationURL() {
    std::lock_guard<std::mutex> lock(gSkyDriveAddressLock);
    return gSkyDriveAuthorizationURL.empty() ? std::string(kDefaultAuthorizationURL) : gSkyDriveAuthorizationURL;
}

std::string SkyDriveClient::tokenURL() {
    std::lock_guard<std::mutex> lock(gSkyDriveAddressLock);
    return gSkyDriveTokenURL.empty() ? std::string(kDefaultTokenURL) : gSkyDriveTokenURL;
}

std::string SkyDriveClient::pathForId(const String* id) {
    const std::string text = skyDriveClientText(id);
    if (text == "me/skydrive") return text;
    return skyDriveClientText(CloudFormEncodeValue(id).get());
}

Ref<Dictionary> SkyDriveClient::parseAnswer(const uint8_t* bytes, size_t length) {
    std::string why;
    Ref<Object> answer =
        CloudParseJSONAnswer(bytes, length, kSkyDriveMaximumAnswerBytes, kSkyDriveMaximumAnswerDepth, &why);
    return Ref<Dictionary>(cast<Dictionary>(answer.get()));
}

Ref<SkyDriveError> SkyDriveClient::errorFor(const HTTPError& error) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    if (error.kind == HTTPError::Kind::Status) {
        Ref<Dictionary> body = parseAnswer(error.response.body.data(), error.response.body.size());
        auto* detail = body ? cast<Dictionary>(body->objectForKey(String::fromUTF8("error").get())) : nullptr;
        for (const char* key : {"message", "code"})
            if (auto* value = detail ? cast<String>(detail->objectForKey(String::fromUTF8(key).get())) : nullptr)
                info->setObjectForKey(Ref<Object>(value), String::fromUTF8(key));
    }
    return make<SkyDriveError>(CloudHTTPErrorCode(error), info);
}

SkyDriveClient::SkyDriveClient(const String* clientId, std::vector<std::string> scopes, SkyDriveListener* listener,
                               const String* userState, std::string tokenItem)
    : m_sClientId(skyDriveClientText(clientId)),
      m_Scopes(std::move(scopes)),
      m_pListener(listener),
      m_sTokenItem(std::move(tokenItem)),
      m_pAuth(make<CloudOAuthAuthorization>()),
      m_pHTTP(make<HTTPClient>("")) {
    CloudApplyTestTrust(*m_pHTTP);
    m_pAuth->m_sProviderName = "SkyDrive";
    m_pAuth->m_sClientId = m_sClientId;
    m_pAuth->m_sTokenURL = tokenURL();
    m_pAuth->m_sScope = skyDriveScopeText(m_Scopes);
    m_pAuth->m_sItemName = m_sTokenItem;
    m_pAuth->readAuthentication(String::fromUTF8(m_sTokenItem).get());
    const bool kept = m_pAuth->canAuthorize();
    if (kept) m_pSession = make<SkyDriveConnectSession>(m_pAuth);
    reportAuth(kept ? SkyDriveConnectionStatus::Connected : SkyDriveConnectionStatus::Unknown, kept,
               userState ? String::create(userState->view()) : nullptr);
}

SkyDriveClient::~SkyDriveClient() {
    if (m_pSignIn) m_pSignIn->cancel();
}

void SkyDriveClient::reportAuth(SkyDriveConnectionStatus status, bool withSession, Ref<String> userState) {
    Ref<SkyDriveClient> self(this);
    RunLoop::mainRunLoop().performBlock([self, status, withSession, userState] {
        if (!self->m_pListener) return;
        self->m_pListener->authCompleted(status, withSession ? self->m_pSession.get() : nullptr, userState.get());
    });
}

void SkyDriveClient::login(UIViewController*, const std::vector<std::string>& scopes, SkyDriveListener* listener,
                           const String* userState) {
    Ref<String> state = userState ? String::create(userState->view()) : nullptr;
    if (listener != m_pListener) return;
    if (m_pAuth->canAuthorize()) {
        if (!m_pSession) m_pSession = make<SkyDriveConnectSession>(m_pAuth);
        reportAuth(SkyDriveConnectionStatus::Connected, true, state);
        return;
    }
    if (m_pSignIn) m_pSignIn->cancel();
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = m_pAuth->m_sTokenURL = tokenURL();
    settings.clientId = m_sClientId;
    settings.scope = skyDriveScopeText(scopes);
    settings.itemName = m_sTokenItem;
    m_pSignIn = make<OAuthLoopbackSignIn>(std::move(settings), m_pAuth);
    Ref<SkyDriveClient> self(this);
    const bool started = m_pSignIn->start([self, state](const std::string& error) {
        self->m_pSignIn = nullptr;
        if (!self->m_pListener) return;
        if (error.empty() && self->m_pAuth->canAuthorize()) {
            self->m_pSession = make<SkyDriveConnectSession>(self->m_pAuth);
            self->m_pListener->authCompleted(SkyDriveConnectionStatus::Connected, self->m_pSession.get(), state.get());
        } else if (error.empty() || skyDriveUserDidNotSignIn(error)) {
            self->m_pListener->authCompleted(SkyDriveConnectionStatus::NotConnected, nullptr, state.get());
        } else {
            Ref<MutableDictionary> info = MutableDictionary::create();
            info->setObjectForKey(String::fromUTF8(error), String::fromUTF8("message"));
            Ref<SkyDriveError> failure = make<SkyDriveError>(SkyDriveError::kSignInNeededCode, info);
            self->m_pListener->authFailed(failure.get(), state.get());
        }
    });
    if (!started) {
        m_pSignIn = nullptr;
        RunLoop::mainRunLoop().performBlock([self, state] {
            if (!self->m_pListener) return;
            Ref<MutableDictionary> info = MutableDictionary::create();
            info->setObjectForKey(String::fromUTF8("the sign-in page could not be opened"),
                                  String::fromUTF8("message"));
            Ref<SkyDriveError> failure = make<SkyDriveError>(SkyDriveError::kSignInNeededCode, info);
            self->m_pListener->authFailed(failure.get(), state.get());
        });
    }
}

void SkyDriveClient::logout(SkyDriveListener* listener, const String* userState) {
    if (listener != m_pListener) return;
    if (m_pSignIn) m_pSignIn->cancel();
    m_pAuth->clearAuthentication(String::fromUTF8(m_sTokenItem).get());
    m_pAuth->setAuth(nullptr);
    m_pSession = nullptr;
    reportAuth(SkyDriveConnectionStatus::Unknown, false, userState ? String::create(userState->view()) : nullptr);
}

void SkyDriveClient::failed(SkyDriveOperation* operation, SkyDriveError* error) {
    if (m_pListener) m_pListener->operationFailed(error, operation);
}

void SkyDriveClient::sendAuthorized(HTTPRequest request, Ref<SkyDriveOperation> operation,
                                    std::function<void(const HTTPResponse&)> done) {
    Ref<SkyDriveClient> self(this);
    m_pAuth->authorizeRequest([self, request = std::move(request), operation, done = std::move(done)](bool ok) mutable {
        if (!ok) {
            Ref<SkyDriveError> error =
                make<SkyDriveError>(SkyDriveError::kSignInNeededCode, MutableDictionary::create());
            self->failed(operation.get(), error.get());
            return;
        }
        request.headers.emplace_back("Authorization",
                                     "Bearer " + skyDriveClientText(self->m_pAuth->accessToken().get()));
        Ref<SkyDriveOperation> progressOf = operation;
        self->m_pHTTP->send(
            std::move(request), [done](const HTTPResponse& response) { done(response); },
            [self, operation](const HTTPError& error) {
                Ref<SkyDriveError> made = errorFor(error);
                self->failed(operation.get(), made.get());
            },
            [self, progressOf](uint64_t sent, uint64_t sendTotal, uint64_t, uint64_t) {
                if (self->m_pListener && progressOf->method == "PUT" && sendTotal > 0)
                    self->m_pListener->uploadProgressed(double(sent) / double(sendTotal), progressOf.get());
            });
    });
}

void SkyDriveClient::answered(SkyDriveOperation* operation, const HTTPResponse& response) {
    Ref<Data> body = CloudResponseBodyData(response);
    // A delete answers nothing; every other answer is an object.
    if (operation->method == "DELETE" && (!body || body->length() == 0)) {
        operation->result = MutableDictionary::create();
    } else {
        operation->result = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
    }
    if (!operation->result) {
        Ref<SkyDriveError> error = make<SkyDriveError>(kCloudHTTPBadAnswer, MutableDictionary::create());
        failed(operation, error.get());
        return;
    }
    if (m_pListener) m_pListener->operationSucceeded(operation);
}

Ref<SkyDriveOperation> SkyDriveClient::sendJSON(const std::string& method, const std::string& path,
                                                const Dictionary* body, Object* state) {
    Ref<SkyDriveOperation> operation = make<SkyDriveOperation>();
    operation->method = method;
    operation->path = path;
    operation->userState = Ref<Object>(state);
    HTTPRequest request;
    request.method = method;
    request.path = apiURL(path);
    if (body && !request.setJSONBody(body)) return nullptr;
    Ref<SkyDriveClient> self(this);
    sendAuthorized(std::move(request), operation,
                   [self, operation](const HTTPResponse& response) { self->answered(operation.get(), response); });
    return operation;
}

Ref<SkyDriveOperation> SkyDriveClient::get(const std::string& path, SkyDriveListener* listener, Object* state) {
    return listener == m_pListener ? sendJSON("GET", path, nullptr, state) : nullptr;
}

Ref<SkyDriveOperation> SkyDriveClient::post(const std::string& path, const Dictionary* body, SkyDriveListener* listener,
                                            Object* state) {
    return listener == m_pListener && body ? sendJSON("POST", path, body, state) : nullptr;
}

Ref<SkyDriveOperation> SkyDriveClient::put(const std::string& path, const Dictionary* body, SkyDriveListener* listener,
                                           Object* state) {
    return listener == m_pListener && body ? sendJSON("PUT", path, body, state) : nullptr;
}

Ref<SkyDriveOperation> SkyDriveClient::del(const std::string& path, SkyDriveListener* listener, Object* state) {
    return listener == m_pListener ? sendJSON("DELETE", path, nullptr, state) : nullptr;
}

Ref<SkyDriveOperation> SkyDriveClient::download(const std::string& path, SkyDriveListener* listener, Object* state) {
    if (listener != m_pListener) return nullptr;
    Ref<SkyDriveOperation> operation = make<SkyDriveOperation>();
    operation->method = "GET";
    operation->path = path;
    operation->userState = Ref<Object>(state);
    HTTPRequest request;
    request.path = apiURL(path);
    request.query = {{"suppress_redirects", "true"}};
    Ref<SkyDriveClient> self(this);
    sendAuthorized(std::move(request), operation, [self, operation](const HTTPResponse& response) {
        Ref<Data> body = CloudResponseBodyData(response);
        Ref<Dictionary> answer = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
        auto* location = answer ? cast<String>(answer->objectForKey(String::fromUTF8("location").get())) : nullptr;
        const std::string address = skyDriveClientText(location);
        // The bytes come only over a verified connection.
        if (address.rfind("https://", 0) != 0) {
            Ref<SkyDriveError> error = make<SkyDriveError>(kCloudHTTPBadAnswer, MutableDictionary::create());
            self->failed(operation.get(), error.get());
            return;
        }
        self->downloadPiece(operation, address, 0);
    });
    return operation;
}

void SkyDriveClient::downloadPiece(Ref<SkyDriveOperation> operation, std::string location, uint64_t from) {
    HTTPRequest request;
    request.path = location;
    request.headers.emplace_back(
        "Range", "bytes=" + std::to_string(from) + "-" + std::to_string(from + downloadPieceBytes() - 1));
    Ref<SkyDriveClient> self(this);
    m_pHTTP->send(
        std::move(request),
        [self, operation, location, from](HTTPResponse& response) {
            Ref<Data> bytes = CloudTakeResponseBodyData(response);
            if (!bytes) {
                Ref<SkyDriveError> error = make<SkyDriveError>(kCloudHTTPFile, MutableDictionary::create());
                self->failed(operation.get(), error.get());
                return;
            }
            // A whole answer (the server ignored the range) is the one and last piece; a part must
            // say how long the whole is and move forward, so that a broken server cannot loop us.
            uint64_t total = from + bytes->length();
            bool sound = response.statusCode != 206 ? from == 0 : true;
            if (response.statusCode == 206) {
                total = skyDriveRangeTotal(response);
                const bool emptyFile =
                    from == 0 && bytes->length() == 0 && response.headerValue("Content-Range") == "bytes 0-0/0";
                sound = emptyFile || (bytes->length() > 0 && from + bytes->length() <= total);
            }
            if (!sound) {
                Ref<SkyDriveError> error = make<SkyDriveError>(kCloudHTTPBadAnswer, MutableDictionary::create());
                self->failed(operation.get(), error.get());
                return;
            }
            const uint64_t reached = from + bytes->length();
            if (!self->m_pListener) return;
            if (bytes->length() > 0)
                self->m_pListener->downloadProgressed(total ? double(reached) / double(total) : 1.0, bytes.get(),
                                                      operation.get());
            if (reached < total) {
                self->downloadPiece(operation, location, reached);
                return;
            }
            if (self->m_pListener) self->m_pListener->operationSucceeded(operation.get());
        },
        [self, operation](const HTTPError& error) {
            Ref<SkyDriveError> made = errorFor(error);
            self->failed(operation.get(), made.get());
        });
}

Ref<SkyDriveOperation> SkyDriveClient::upload(const std::string& folderPath, const String* fileName, const Data* bytes,
                                              bool overwrite, SkyDriveListener* listener, Object* state) {
    if (listener != m_pListener || !fileName || !bytes) return nullptr;
    Ref<SkyDriveOperation> operation = make<SkyDriveOperation>();
    operation->method = "PUT";
    operation->path = folderPath + "/files/" + skyDriveClientText(CloudFormEncodeValue(fileName).get());
    operation->userState = Ref<Object>(state);
    HTTPRequest request;
    request.method = "PUT";
    request.path = apiURL(operation->path);
    request.query = {{"overwrite", overwrite ? "true" : "false"}};
    request.body.assign(bytes->bytes(), bytes->bytes() + bytes->length());
    request.headers.emplace_back("Content-Type", "application/octet-stream");
    Ref<SkyDriveClient> self(this);
    sendAuthorized(std::move(request), operation,
                   [self, operation](const HTTPResponse& response) { self->answered(operation.get(), response); });
    return operation;
}

}  // namespace tsr
