#pragma once
// The Google Drive session: the process-wide Drive client, the sign-in (the loopback sign-in in
// the browser, with the application's client identifier, the tokens kept in the key file under
// "<product code>GoogleDrive", shared by every Drive account), and the completions that turn the
// Drive answers into items and tell the request's notifier. GDataError turns codes into texts.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "CloudSDK/Services/GDrive/GDriveClient.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class GDataNotifier;
class StorageService;

class GDriveSessionDelegate {
public:
    virtual ~GDriveSessionDelegate() = default;
    virtual void authenticated() = 0;
    virtual void authenticationFailed(bool failed) = 0;
    virtual UIViewController* getViewController() = 0;
    virtual void saveViewController(UIViewController* screen) = 0;
};

class GDataError : public CloudErrorOb {
public:
    static constexpr int32_t kFailedToConnect = 0x8001;
    static constexpr int32_t kWrongPassword = 0x8002;
    GDataError() = default;
    explicit GDataError(int32_t code) : CloudErrorOb(code) {}
    static Ref<GDataError> init(int32_t code = 0) { return make<GDataError>(code); }
    // The message, made from the code (and kept) when there is none; none for code 0.
    Ref<String> ErrorString();
};

class GDriveSession : public Object {
public:
    static constexpr const char* kDriveScope = "https://www.googleapis.com/auth/drive";
    static constexpr const char* kDefaultAuthorizationURL = "https://accounts.google.com/o/oauth2/auth";
    static constexpr const char* kDefaultTokenURL = "https://oauth2.googleapis.com/token";
    static constexpr double kSignInScreenDelay = 0.5;

    // Tests point the sign-in at their loopback server; empty puts the defaults back.
    static void setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL);
    static std::string authorizationURL();
    static std::string tokenURL();

    explicit GDriveSession(Object* delegate);
    ~GDriveSession() override;
    // Replaces the process-wide Drive client with a new one without authorisation.
    static Ref<GDriveSession> init(Object* delegate);
    static GDriveClient* GetService();
    static Ref<String> keyChainItemName();
    static void removeAuthFromKeychainForName();

    void GoogleOAuth2Authenticate(bool modal);
    void InternalGoogleOAuth2Authenticate();
    // The sign-in ended: an empty error is success, "cancelled" the user's giving up.
    void viewController(OAuthLoopbackSignIn* signIn, CloudOAuthAuthorization* auth, const std::string& error);

    OAuthLoopbackSignIn* signInForTesting() const { return m_pSignIn.get(); }
    bool hasDelegate() const { return static_cast<bool>(m_Delegate.lock()); }

    // Completions of the requests (GDataHelper).
    void feedTicketFinishedWithFeed(const std::vector<Ref<MutableDictionary>>& files, GDataNotifier* notifier,
                                    StorageService* service);
    static void ReadItemsFromFeed(const std::vector<Ref<MutableDictionary>>& files, uint32_t mask, MutableArray* items,
                                  StorageService* service, const GDataFolder* folder);
    static GDataFolder* FolderFromFeed(MutableArray* items, GDataFolder* folder);
    void fetcher(const Data* data, GDataNotifier* notifier, int32_t error);
    void uploadTicketFinishedWithEntry(MutableDictionary* file, GDataNotifier* notifier, StorageService* service,
                                       int32_t error);
    void fetchEntryTicketFinishedWithEntry(MutableDictionary* file, GDataNotifier* notifier, int32_t error);

private:
    GDriveSessionDelegate* delegate() const;
    Ref<CloudOAuthAuthorization> newAuthorization() const;

    WeakRef<Object> m_Delegate;
    Ref<UIViewController> m_pSavedViewController;
    bool m_bAuthenticationScreenIsModal = false;
    Ref<OAuthLoopbackSignIn> m_pSignIn;
};

}  // namespace tsr
