#pragma once
// The Box Content API (version 2.0) over the platform's HTTP client: exactly the calls the
// adapter makes, each with the session's access token ("Authorization: Bearer"), made good first
// by the refresh-token grant when it has run out.
//
//   folder items    GET    api    /2.0/folders/{id}/items?fields=size,name,modified_at
//                                 answer {"total_count", "entries": [{"type", "id", "name",
//                                 "size", "modified_at"}]}
//   edit file       PUT    api    /2.0/files/{id} {"name"}; answer the file
//   create folder   POST   api    /2.0/folders {"name", "parent": {"id"}}; answer the folder
//   delete folder   DELETE api    /2.0/folders/{id}
//   download file   GET    api    /2.0/files/{id}/content (a redirect to the download address,
//                                 which gets no token)
//   overwrite file  POST   upload /api/2.0/files/{id}/content, multipart/form-data: "attributes"
//                                 {"name", "parent": {"id"}}, then "file"; answer {"entries": [file]}
//   upload file     POST   upload /api/2.0/files/content, the same body; answer {"entries": [file]}
//   delete file     DELETE api    /2.0/files/{id}
//
// Identifiers go into paths percent-encoded (anything but letters, digits and "-._~"), so an
// identifier from an answer cannot change which address is asked.
//
// The session is one for the application (as the service's own library keeps it): client
// identifier and secret, the tokens (in the key file under the item of the account that uses it),
// and three notifications: authenticated, tokens renewed (both with the session), and sign-in
// needed (no usable tokens, or a renewal refused).
// Failures carry the HTTP status or a CloudHTTPFailureCode; kCancelledCode and kSignInNeededCode
// stand for a cancelled request and one that waits for a new sign-in. Callbacks on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/foundation/Dictionary.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

constexpr size_t kBoxMaximumAnswerBytes = size_t(32) << 20;
constexpr size_t kBoxMaximumAnswerDepth = 32;

constexpr const char* kBoxAuthenticatedNotification = "BoxOAuth2SessionDidBecomeAuthenticated";
constexpr const char* kBoxTokensRefreshedNotification = "BoxOAuth2SessionDidRefreshTokens";
constexpr const char* kBoxSignInNeededNotification = "BoxOAuth2SessionDidReceiveRefreshError";

class BoxError : public Object {
public:
    static constexpr int32_t kCancelledCode = 20000;
    static constexpr int32_t kSignInNeededCode = 20002;
    BoxError(int32_t code, Ref<Dictionary> body) : m_iCode(code), m_pBody(std::move(body)) {}
    int32_t code() const { return m_iCode; }
    // The service's JSON error answer, when it gave one.
    Dictionary* JSONBody() const { return m_pBody.get(); }
    std::string localizedDescription() const;

private:
    int32_t m_iCode;
    Ref<Dictionary> m_pBody;
};

class BoxSession : public Object {
public:
    static constexpr const char* kDefaultAuthorizationURL = "https://account.box.com/api/oauth2/authorize";
    static constexpr const char* kDefaultTokenURL = "https://api.box.com/oauth2/token";
    static void setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL);
    static std::string authorizationURL();
    static std::string tokenURL();

    static BoxSession* shared();

    BoxSession();
    void setClientId(const std::string& id) { m_pAuth->m_sClientId = id; }
    void setClientSecret(const std::string& secret) { m_pAuth->m_sClientSecret = secret; }
    // The key file's item the tokens are read from and written to.
    void useTokenItem(const std::string& itemName);
    Ref<String> refreshToken() { return m_pAuth->refreshToken(); }
    void setRefreshToken(const String* token);
    void setAccessToken(const String* token);
    CloudOAuthAuthorization* authorization() const { return m_pAuth.get(); }

    // A sign-in in the browser; success posts the authenticated notification, and done hears the
    // sign-in's error text ("cancelled" when the user gave up; empty on success).
    Ref<OAuthLoopbackSignIn> signIn(std::function<void(const std::string& error)> done);

    // done(true) with the token good; false after posting sign-in needed.
    void authorize(std::function<void(bool)> done);
    void post(const char* name);

private:
    Ref<CloudOAuthAuthorization> m_pAuth;
};

class BoxClient : public HTTPClient {
public:
    static constexpr const char* kDefaultAPIHost = "api.box.com";
    static constexpr const char* kDefaultUploadHost = "upload.box.com";
    static constexpr const char* kListingFields = "size,name,modified_at";

    static void setHostsForTesting(std::string apiHost, std::string uploadHost);
    static std::string apiURL(const std::string& path);
    static std::string uploadURL(const std::string& path);
    static std::string encodeIdentifier(const std::string& id);

    explicit BoxClient(BoxSession* session);

    using EntryDone = std::function<void(Ref<Dictionary> entry)>;
    using ListDone = std::function<void(Ref<Array> entries)>;
    using Done = std::function<void()>;
    using Failed = std::function<void(BoxError* error)>;

    void folderItems(const std::string& folderId, ListDone done, Failed failed);
    void editFile(const std::string& fileId, const std::string& name, EntryDone done, Failed failed);
    void createFolder(const std::string& name, const std::string& parentId, EntryDone done, Failed failed);
    void deleteFolder(const std::string& folderId, Done done, Failed failed);
    void downloadFile(const std::string& fileId, const std::string& localPath, Done done, Failed failed);
    // fileId empty: a new file in the parent; else a new version of that file.
    void uploadFile(const std::string& fileId, const std::string& localPath, const std::string& name,
                    const std::string& parentId, EntryDone done, Failed failed);
    void deleteFile(const std::string& fileId, Done done, Failed failed);

    static Ref<Dictionary> parseAnswer(const uint8_t* bytes, size_t length);
    // The entries of a listing, or of an upload's answer; none when it holds none.
    static Ref<Array> entriesOf(const Dictionary* answer);
    static Ref<BoxError> errorFor(const HTTPError& error);

private:
    void sendAuthorized(HTTPRequest request, std::function<void(const HTTPResponse&)> done, Failed failed);
    void sendForEntry(HTTPRequest request, EntryDone done, Failed failed);

    Ref<BoxSession> m_pSession;
};

}  // namespace tsr
