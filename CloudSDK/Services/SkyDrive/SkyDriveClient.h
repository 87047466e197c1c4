#pragma once
// The SkyDrive client the adapter works through: sign-in with scopes (the OAuth 2.0 loopback
// sign-in), sign-out, and one request of the service's REST interface (version 5.0) for each
// operation, each with a state object that comes back with its callbacks on the main loop.
//
//   get        GET    /v5.0/{path}                         answer: a JSON object
//   post       POST   /v5.0/{path} JSON body               (create folder: {"name"} on the parent)
//   put        PUT    /v5.0/{path} JSON body               (rename: {"name"} on the item)
//   delete     DELETE /v5.0/{path}
//   download   GET    /v5.0/{path}?suppress_redirects=true answer {"location"}; then the location
//                                                          (no token: it is its own grant) in
//                                                          pieces of kDownloadPieceBytes with
//                                                          "Range: bytes=A-B", each a progress call
//   upload     PUT    /v5.0/{folder}/files/{name}?overwrite=true   the bytes as the body;
//                                                          answer {"id", "name", "source"}
//
// Every /v5.0 request carries "Authorization: Bearer" with the access token, made good first by
// the refresh-token grant. The tokens live in the key file under the item the client is made
// with, never in the settings; a client made later finds them there ("kept sign-in").
// Paths are the adapter's: "me/skydrive", or an id encoded by pathForId, and a suffix.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIKit.h"

namespace tsr {

constexpr size_t kSkyDriveMaximumAnswerBytes = size_t(32) << 20;
constexpr size_t kSkyDriveMaximumAnswerDepth = 32;

enum class SkyDriveConnectionStatus { Unknown, Connected, NotConnected };

// A sign-in: the client's authorisation while it holds tokens.
class SkyDriveConnectSession : public Object {
public:
    explicit SkyDriveConnectSession(Ref<CloudOAuthAuthorization> auth) : m_pAuth(std::move(auth)) {}
    CloudOAuthAuthorization* authorization() const { return m_pAuth.get(); }

private:
    Ref<CloudOAuthAuthorization> m_pAuth;
};

// A failure: the HTTP status or a CloudHTTPFailureCode, and the user information ("message": the
// service's error message when it sent one; "code": its error code text).
class SkyDriveError : public Object {
public:
    static constexpr int32_t kSignInNeededCode = 20002;
    SkyDriveError(int32_t code, Ref<Dictionary> userInfo) : m_iCode(code), m_pUserInfo(std::move(userInfo)) {}
    int32_t code() const { return m_iCode; }
    Dictionary* userInfo() const { return m_pUserInfo.get(); }

private:
    int32_t m_iCode;
    Ref<Dictionary> m_pUserInfo;
};

class SkyDriveOperation : public Object {
public:
    std::string method;
    std::string path;
    Ref<Object> userState;
    // The parsed JSON answer (downloads: none).
    Ref<Dictionary> result;
};

// The callbacks of the client; every one on the main thread.
class SkyDriveListener {
public:
    virtual ~SkyDriveListener() = default;
    virtual void authCompleted(SkyDriveConnectionStatus status, SkyDriveConnectSession* session,
                               const String* userState) = 0;
    virtual void authFailed(SkyDriveError* error, const String* userState) = 0;
    virtual void operationSucceeded(SkyDriveOperation* operation) = 0;
    virtual void operationFailed(SkyDriveError* error, SkyDriveOperation* operation) = 0;
    virtual void downloadProgressed(double progress, const Data* bytes, SkyDriveOperation* operation) = 0;
    virtual void uploadProgressed(double progress, SkyDriveOperation* operation) = 0;
};

class SkyDriveClient : public Object {
public:
    static constexpr const char* kDefaultAPIHost = "apis.live.net";
    static constexpr const char* kDefaultAuthorizationURL = "https://login.live.com/oauth20_authorize.srf";
    static constexpr const char* kDefaultTokenURL = "https://login.live.com/oauth20_token.srf";
    static constexpr size_t kDownloadPieceBytes = size_t(256) << 10;
    // 0 puts kDownloadPieceBytes back.
    static void setDownloadPieceBytesForTesting(size_t bytes);
    static size_t downloadPieceBytes();

    static void setAddressesForTesting(std::string apiHost, std::string authorizationURL, std::string tokenURL);
    static std::string apiURL(const std::string& path);
    static std::string authorizationURL();
    static std::string tokenURL();
    // The root's path as it stands; any other id percent-encoded, so that an id from an answer
    // cannot change which address is asked.
    static std::string pathForId(const String* id);
    static Ref<Dictionary> parseAnswer(const uint8_t* bytes, size_t length);

    // Loads the kept sign-in of the key file's item, then reports (after the current event) the
    // completion with a session when one is kept, without one otherwise.
    SkyDriveClient(const String* clientId, std::vector<std::string> scopes, SkyDriveListener* listener,
                   const String* userState, std::string tokenItem);
    ~SkyDriveClient() override;
    // No callback reaches the listener from here on (it is going away).
    void detach() { m_pListener = nullptr; }

    // With kept tokens: completion with the session at once. Otherwise the service's sign-in pages
    // in the browser; completion with a session, without one when the user did not sign in (gave
    // up, refused, or let the time run out), or failure for anything else.
    void login(UIViewController* screen, const std::vector<std::string>& scopes, SkyDriveListener* listener,
               const String* userState);
    // Forgets the kept sign-in, then reports completion without a session.
    void logout(SkyDriveListener* listener, const String* userState);
    SkyDriveConnectSession* session() const { return m_pSession.get(); }

    Ref<SkyDriveOperation> get(const std::string& path, SkyDriveListener* listener, Object* state);
    Ref<SkyDriveOperation> post(const std::string& path, const Dictionary* body, SkyDriveListener* listener,
                                Object* state);
    Ref<SkyDriveOperation> put(const std::string& path, const Dictionary* body, SkyDriveListener* listener,
                               Object* state);
    Ref<SkyDriveOperation> del(const std::string& path, SkyDriveListener* listener, Object* state);
    Ref<SkyDriveOperation> download(const std::string& path, SkyDriveListener* listener, Object* state);
    // The file is always stored over one of the same name when overwrite is on.
    Ref<SkyDriveOperation> upload(const std::string& folderPath, const String* fileName, const Data* bytes,
                                  bool overwrite, SkyDriveListener* listener, Object* state);

    static Ref<SkyDriveError> errorFor(const HTTPError& error);

private:
    Ref<SkyDriveOperation> sendJSON(const std::string& method, const std::string& path, const Dictionary* body,
                                    Object* state);
    void sendAuthorized(HTTPRequest request, Ref<SkyDriveOperation> operation,
                        std::function<void(const HTTPResponse&)> done);
    void answered(SkyDriveOperation* operation, const HTTPResponse& response);
    void failed(SkyDriveOperation* operation, SkyDriveError* error);
    void downloadPiece(Ref<SkyDriveOperation> operation, std::string location, uint64_t from);
    void reportAuth(SkyDriveConnectionStatus status, bool withSession, Ref<String> userState);

    std::string m_sClientId;
    std::vector<std::string> m_Scopes;
    SkyDriveListener* m_pListener;
    std::string m_sTokenItem;
    Ref<CloudOAuthAuthorization> m_pAuth;
    Ref<SkyDriveConnectSession> m_pSession;
    Ref<OAuthLoopbackSignIn> m_pSignIn;
    Ref<HTTPClient> m_pHTTP;
};

}  // namespace tsr
