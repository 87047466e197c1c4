#pragma once
// The items of a Dropbox account (folders and files mirroring the paths the user has browsed),
// their order, the error a failed call becomes, and the account's session: the application's
// key and secret, the tokens (kept in the key file under the account, never in the settings) and
// the link flow, which is the loopback sign-in in the browser.
#include <cstdint>
#include <string>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "CloudSDK/Services/Dropbox/DropboxClient.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/foundation/Array.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class DropboxService;

// Posted when a link flow has ended, linked or not.
constexpr const char* kDropboxAuthenticateResponse = "DropboxAuthenticateResponse";

class DropboxSession : public Object {
public:
    static constexpr const char* kDefaultAuthorizationURL = "https://www.dropbox.com/oauth2/authorize";
    static constexpr const char* kDefaultTokenURL = "https://api.dropboxapi.com/oauth2/token";
    static void setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL);
    static std::string authorizationURL();
    static std::string tokenURL();

    // itemName: the key file's item of the account's tokens.
    DropboxSession(std::string appKey, std::string appSecret, std::string root, std::string itemName);
    ~DropboxSession() override;

    static DropboxSession* sharedSession();
    static void setSharedSession(DropboxSession* session);

    // The target told of an authorisation the service refused (not held).
    void setDelegate(DropboxService* service) { m_pDelegate = service; }
    DropboxService* delegate() const { return m_pDelegate; }
    bool isLinked();
    // Starts the browser sign-in; its end posts "DropboxAuthenticateResponse".
    void linkFromController(UIViewController* screen);
    void unlinkAll();
    CloudOAuthAuthorization* authorization() const { return m_pAuth.get(); }
    // The connection the session's clients share.
    HTTPClient* transport();
    const std::string& root() const { return m_sRoot; }
    OAuthLoopbackSignIn* signInForTesting() const { return m_pSignIn.get(); }

private:
    std::string m_sRoot;
    Ref<CloudOAuthAuthorization> m_pAuth;
    Ref<OAuthLoopbackSignIn> m_pSignIn;
    Ref<HTTPClient> m_pTransport;
    DropboxService* m_pDelegate = nullptr;  // not held
};

class DropboxDocBase : public CloudBaseItem {
public:
    DropboxDocBase(StorageService* service, DropboxSession* session, CloudBaseItem* parent, const String* name,
                   const String* extension, bool isFolder);
    bool IsSameAs(const CloudBaseItem* other) const override;
    String* GetPath() const { return m_psPath.get(); }

    Ref<DropboxSession> m_pSession;
    Ref<String> m_psPath;
};

class DropboxFolder : public DropboxDocBase {
public:
    DropboxFolder(StorageService* service, DropboxSession* session, CloudBaseItem* parent, const String* path,
                  const String* name);
    static Ref<DropboxFolder> initWithService(StorageService* service, DropboxSession* session, CloudBaseItem* parent,
                                              const String* path, const String* name) {
        return make<DropboxFolder>(service, session, parent, path, name);
    }
    bool EnsureSubItemsAreLoaded(bool* pending) override;
    // The first entry whose path is exactly the item's (letter case counts).
    void RemoveItem(const CloudBaseItem* item);

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class DropboxDocument : public DropboxDocBase {
public:
    DropboxDocument(StorageService* service, DropboxSession* session, CloudBaseItem* parent, const String* path,
                    const String* name, const String* extension);
    static Ref<DropboxDocument> initWithService(StorageService* service, DropboxSession* session, CloudBaseItem* parent,
                                                const String* path, const String* name, const String* extension) {
        return make<DropboxDocument>(service, session, parent, path, name, extension);
    }
    void setProperties(const DropboxMetadata* metadata);

    Ref<String> m_psRevision;
};

// Folders first, then the names in the locale's order.
class SortDropboxHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

// A failed call: its numeric code and no text.
class DropboxError : public CloudErrorOb {
public:
    explicit DropboxError(int32_t code) : CloudErrorOb(code) {}
};

}  // namespace tsr
