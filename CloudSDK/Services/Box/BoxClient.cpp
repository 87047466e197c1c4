#include "CloudSDK/Services/Box/BoxClient.h"

#include <mutex>
#include <utility>

#include "platform/foundation/Array.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

std::mutex gBoxHostLock;
std::string gBoxAPIHost;
std::string gBoxUploadHost;
std::string gBoxAuthorizationURL;
std::string gBoxTokenURL;

std::string boxText(const String* text) { return text ? text->toUTF8() : std::string(); }

Ref<String> boxKey(const char* key) { return String::fromUTF8(key); }

}  // namespace

std::string BoxError::localizedDescription() const {
    switch (m_iCode) {
        case kCancelledCode: return "The request was cancelled.";
        case kSignInNeededCode: return "The account needs to sign in again.";
        default: return "The operation couldn't be completed (error " + std::to_string(m_iCode) + ").";
    }
}

void BoxSession::setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL) {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    gBoxAuthorizationURL = std::move(authorizationURL);
    gBoxTokenURL = std::move(tokenURL);
}

std::string BoxSession::authorizationURL() {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    return gBoxAuthorizationURL.empty() ? std::string(kDefaultAuthorizationURL) : gBoxAuthorizationURL;
}

std::string BoxSession::tokenURL() {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    return gBoxTokenURL.empty() ? std::string(kDefaultTokenURL) : gBoxTokenURL;
}

BoxSession* BoxSession::shared() {
    static Ref<BoxSession> session = make<BoxSession>();
    return session.get();
}

BoxSession::BoxSession() : m_pAuth(make<CloudOAuthAuthorization>()) { m_pAuth->m_sProviderName = "Box"; }

void BoxSession::useTokenItem(const std::string& itemName) {
    m_pAuth->m_sTokenURL = tokenURL();
    if (m_pAuth->m_sItemName == itemName) return;
    m_pAuth->m_sItemName = itemName;
    m_pAuth->setAuth(nullptr);
    m_pAuth->readAuthentication(String::fromUTF8(itemName).get());
}

void BoxSession::setRefreshToken(const String* token) {
    CloudOAuthData* data = m_pAuth->data();
    if (!data) {
        if (!token) return;
        Ref<CloudOAuthData> made = make<CloudOAuthData>();
        m_pAuth->setAuth(made.get());
        data = made.get();
    }
    data->m_psRefreshToken = token ? String::create(token->view()) : nullptr;
}

void BoxSession::setAccessToken(const String* token) {
    if (CloudOAuthData* data = m_pAuth->data()) data->m_psAccessToken = token ? String::create(token->view()) : nullptr;
}

void BoxSession::post(const char* name) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(Ref<Object>(this), boxKey("session"));
    NotificationCenter::defaultCenter().postNotification(String::fromUTF8(name).get(), info.get());
}

Ref<OAuthLoopbackSignIn> BoxSession::signIn(std::function<void(const std::string& error)> done) {
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = m_pAuth->m_sTokenURL = tokenURL();
    settings.clientId = m_pAuth->m_sClientId;
    settings.clientSecret = m_pAuth->m_sClientSecret;
    settings.itemName = m_pAuth->m_sItemName;
    Ref<OAuthLoopbackSignIn> signIn = make<OAuthLoopbackSignIn>(std::move(settings), m_pAuth);
    Ref<BoxSession> self(this);
    auto ended = [self, done](const std::string& error) {
        if (error.empty()) self->post(kBoxAuthenticatedNotification);
        if (done) done(error);
    };
    if (!signIn->start(ended)) return nullptr;
    return signIn;
}

void BoxSession::authorize(std::function<void(bool)> done) {
    const bool renewing = m_pAuth->shouldRefreshAccessToken() || m_pAuth->refreshing();
    Ref<BoxSession> self(this);
    m_pAuth->authorizeRequest([self, renewing, done](bool ok) {
        // Only a refused token needs a sign-in; a renewal that could not reach the server fails
        // the request with its own cause.
        if (!ok) {
            if (self->m_pAuth->lastFailure() == 401) self->post(kBoxSignInNeededNotification);
        } else if (renewing) {
            self->post(kBoxTokensRefreshedNotification);
        }
        done(ok);
    });
}

void BoxClient::setHostsForTesting(std::string apiHost, std::string uploadHost) {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    gBoxAPIHost = std::move(apiHost);
    gBoxUploadHost = std::move(uploadHost);
}

std::string BoxClient::apiURL(const std::string& path) {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    return "https://" + (gBoxAPIHost.empty() ? std::string(kDefaultAPIHost) : gBoxAPIHost) + path;
}

std::string BoxClient::uploadURL(const std::string& path) {
    std::lock_guard<std::mutex> lock(gBoxHostLock);
    return "https://" + (gBoxUploadHost.empty() ? std::string(kDefaultUploadHost) : gBoxUploadHost) + path;
}

std::string BoxClient::encodeIdentifier(const std::string& id) {
    return boxText(CloudFormEncodeValue(String::fromUTF8(id)).get());
}

BoxClient::BoxClient(BoxSession* session) : HTTPClient(""), m_pSession(session) { CloudApplyTestTrust(*this); }

Ref<Dictionary> BoxClient::parseAnswer(const uint8_t* bytes, size_t length) {
    std::string why;
    Ref<Object> answer = CloudParseJSONAnswer(bytes, length, kBoxMaximumAnswerBytes, kBoxMaximumAnswerDepth, &why);
    return Ref<Dictionary>(cast<Dictionary>(answer.get()));
}

Ref<Array> BoxClient::entriesOf(const Dictionary* answer) {
    return Ref<Array>(answer ? cast<Array>(answer->objectForKey(boxKey("entries").get())) : nullptr);
}

Ref<BoxError> BoxClient::errorFor(const HTTPError& error) {
    if (error.kind == HTTPError::Kind::Cancelled) return make<BoxError>(BoxError::kCancelledCode, nullptr);
    Ref<Dictionary> body;
    if (error.kind == HTTPError::Kind::Status)
        body = parseAnswer(error.response.body.data(), error.response.body.size());
    return make<BoxError>(CloudHTTPErrorCode(error), body);
}

void BoxClient::sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse&)> done, Failed failed) {
    Ref<BoxClient> self(this);
    m_pSession->authorize([self, request = std::move(request), done = std::move(done), failed](bool ok) mutable {
        if (!ok) {
            const int32_t why = self->m_pSession->authorization()->lastFailure();
            Ref<BoxError> error = make<BoxError>(why == 401 ? BoxError::kSignInNeededCode : why, nullptr);
            failed(error.get());
            return;
        }
        const Ref<String> token = self->m_pSession->authorization()->accessToken();
        request.headers.emplace_back("Authorization", "Bearer " + boxText(token.get()));
        self->send(
            std::move(request), [done](const HTTPResponse& response) { done(response); },
            [failed](const HTTPError& error) {
                Ref<BoxError> made = errorFor(error);
                failed(made.get());
            });
    });
}

void BoxClient::sendForEntry(HTTPRequest request, EntryDone done, Failed failed) {
    sendAuthorized(
        std::move(request),
        [done, failed](const HTTPResponse& response) {
            Ref<Data> body = CloudResponseBodyData(response);
            Ref<Dictionary> answer = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
            // An upload answers a collection of the one file.
            if (Ref<Array> entries = entriesOf(answer.get()); entries && entries->count() > 0)
                answer = Ref<Dictionary>(cast<Dictionary>(entries->objectAtIndex(0)));
            if (!answer || !cast<String>(answer->objectForKey(boxKey("id").get()))) {
                Ref<BoxError> error = make<BoxError>(kCloudHTTPBadAnswer, nullptr);
                failed(error.get());
                return;
            }
            done(answer);
        },
        failed);
}

void BoxClient::folderItems(const std::string& folderId, ListDone done, Failed failed) {
    HTTPRequest request;
    request.path = apiURL("/2.0/folders/" + encodeIdentifier(folderId) + "/items");
    request.query = {{"fields", kListingFields}};
    sendAuthorized(
        std::move(request),
        [done, failed](const HTTPResponse& response) {
            Ref<Data> body = CloudResponseBodyData(response);
            Ref<Dictionary> answer = body ? parseAnswer(body->bytes(), body->length()) : nullptr;
            Ref<Array> entries = entriesOf(answer.get());
            if (!entries) {
                Ref<BoxError> error = make<BoxError>(kCloudHTTPBadAnswer, nullptr);
                failed(error.get());
                return;
            }
            done(entries);
        },
        failed);
}

void BoxClient::editFile(const std::string& fileId, const std::string& name, EntryDone done, Failed failed) {
    HTTPRequest request;
    request.method = "PUT";
    request.path = apiURL("/2.0/files/" + encodeIdentifier(fileId));
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(String::fromUTF8(name), boxKey("name"));
    request.setJSONBody(body.get());
    sendForEntry(std::move(request), std::move(done), std::move(failed));
}

void BoxClient::createFolder(const std::string& name, const std::string& parentId, EntryDone done, Failed failed) {
    HTTPRequest request;
    request.method = "POST";
    request.path = apiURL("/2.0/folders");
    Ref<MutableDictionary> parent = MutableDictionary::create();
    parent->setObjectForKey(String::fromUTF8(parentId), boxKey("id"));
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(String::fromUTF8(name), boxKey("name"));
    body->setObjectForKey(parent, boxKey("parent"));
    request.setJSONBody(body.get());
    sendForEntry(std::move(request), std::move(done), std::move(failed));
}

void BoxClient::deleteFolder(const std::string& folderId, Done done, Failed failed) {
    HTTPRequest request;
    request.method = "DELETE";
    request.path = apiURL("/2.0/folders/" + encodeIdentifier(folderId));
    sendAuthorized(
        std::move(request), [done](const HTTPResponse&) { done(); }, std::move(failed));
}

void BoxClient::deleteFile(const std::string& fileId, Done done, Failed failed) {
    HTTPRequest request;
    request.method = "DELETE";
    request.path = apiURL("/2.0/files/" + encodeIdentifier(fileId));
    sendAuthorized(
        std::move(request), [done](const HTTPResponse&) { done(); }, std::move(failed));
}

void BoxClient::downloadFile(const std::string& fileId, const std::string& localPath, Done done, Failed failed) {
    HTTPRequest request;
    request.path = apiURL("/2.0/files/" + encodeIdentifier(fileId) + "/content");
    request.downloadFile = localPath;
    sendAuthorized(
        std::move(request), [done](const HTTPResponse&) { done(); }, std::move(failed));
}

void BoxClient::uploadFile(const std::string& fileId, const std::string& localPath, const std::string& name,
                           const std::string& parentId, EntryDone done, Failed failed) {
    std::vector<uint8_t> bytes;
    if (FILE* in = std::fopen(localPath.c_str(), "rb")) {
        uint8_t chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(in);
    } else {
        Ref<BoxError> error = make<BoxError>(kCloudHTTPFile, nullptr);
        failed(error.get());
        return;
    }
    Ref<MutableDictionary> parent = MutableDictionary::create();
    parent->setObjectForKey(String::fromUTF8(parentId), boxKey("id"));
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(String::fromUTF8(name), boxKey("name"));
    attributes->setObjectForKey(parent, boxKey("parent"));
    const std::string json = JSONSerialization::stringWithJSONObject(attributes.get());
    HTTPRequest request;
    request.method = "POST";
    request.path = uploadURL(fileId.empty() ? std::string("/api/2.0/files/content")
                                            : "/api/2.0/files/" + encodeIdentifier(fileId) + "/content");
    request.form.push_back({"attributes", "", "", std::vector<uint8_t>(json.begin(), json.end())});
    request.form.push_back({"file", name, "application/octet-stream", std::move(bytes)});
    sendForEntry(std::move(request), std::move(done), std::move(failed));
}

}  // namespace tsr
