#pragma once
// The storage service of an account on a WebDAV server. Its host, root path, port and TLS use come
// from the account's server setting; its folders are a tree of WebDAV items below a top folder.
// Every operation runs the synchronous client on a thread of its own and posts its result to the
// main run loop, where the completions change the tree and report to the registered pairs.
#include <cstdint>
#include <mutex>
#include <vector>

#include "CloudSDK/Services/CloudSortHelper.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class WebDAVAuthContext;
class WebDAVDocument;
class WebDAVFolder;
class WebDAVItem;

// Folders and documents of one listing ordered by name, nameless ones last.
class SortWebDAVItemHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

class WebDAVService : public StorageService {
public:
    static constexpr int32_t kWebDAVErrorCode = 0x8100;

    // A new account of the WebDAV kind, its settings derived.
    static Ref<WebDAVService> initForNewAccount(CloudServiceAccountDefinition* definition);
    ~WebDAVService() override;

    // --- settings ---
    const char* serviceClassName() const override { return "WebDAVService"; }
    void setup() override;
    virtual Ref<String> server();
    void setServer(const String* server);
    virtual uint32_t port();
    void setPort(uint32_t port);
    virtual bool useSSL();
    void setUseSSL(bool useSSL);
    virtual Ref<String> root();
    // Host, root and, for an "https://" setting, port 443 and SSL from the server setting.
    void setRoot();
    static Ref<String> trimServer(const String* text, const String* prefix);
    // The host an item was listed under, else the server.
    Ref<String> dynamicServer(const WebDAVItem* item);
    // The old record's server, port and SSL flag, after the base's values.
    void takeOverLegacyRecord(const RedundantCloudService* legacy) override;
    // "/" for an empty root, else "/" + the encoded root + "/".
    Ref<MutableString> HRefFromUserName(const String* userName, bool absolute);
    // Made from the user name and password on first use, then shared by every operation.
    Ref<WebDAVAuthContext> authContext();
    Ref<String> reachabilityHostName() override;

    // --- storage operations (main thread) ---
    void checkCredentials() override;
    void authenticateInBackground();
    bool loadFilesInBackground(bool modal) override;
    bool createFolder(const String* name, CloudBaseItem* parentFolder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* filename) override;
    bool saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;

    // Runs on a thread of its own and lists the folder one level deep.
    virtual void loadFolderFilesInThread(WebDAVFolder* folder);
    // Main thread: waits until none of the account's operations runs on its threads (at most the
    // seconds given), then runs what they posted; true when none was left running. For whoever
    // ends the account, so that no late answer of it reaches the screens shown after.
    bool waitForOperations(double seconds);

    // --- the folder tree ---
    // The listed items as folder and document entries of the target, folders first, each group
    // sorted by name, appended to the entries.
    void DistributeItemsIntoFolder(WebDAVFolder* target, const Array* items);
    static WebDAVFolder* FindParentFolder(const String* href, const Array* folders);

    // --- completions (main thread) ---
    void getFilesFinished(CloudBaseItem* folder) override;
    void createFolderFinished(Object* folder) override;
    void deleteFolderFinished(Object* folder) override;
    void deleteFileFinished(CloudBaseItem* item) override;
    void renameFileFinished(Object* item) override;
    void updateFileFinished(CloudBaseItem* item) override;
    void putFileFinished(CloudBaseItem* item);

    WebDAVFolder* rootFolder() const { return m_pRootFolder.get(); }

    // --- a pinned server certificate ---
    // The SHA-256 fingerprint (of the DER form) of the one server certificate the account takes
    // though no trusted root vouches for it, a user's server with a certificate of its own that
    // its user accepted after seeing this fingerprint; empty for none. Kept in the account's
    // record; its name and dates are still checked, and with a pin any other certificate is refused.
    std::vector<uint8_t> pinnedCertificateSHA256();
    void setPinnedCertificateSHA256(std::vector<uint8_t> fingerprint);
    // The fingerprint of the certificate a server presented on the account's last refused
    // connection, what a user is shown before pinning it; empty when none was refused.
    std::vector<uint8_t> refusedCertificateSHA256();
    // The pin, as lower-case hex digits under "pinnedCertificate".
    void encodeAdapterValues(MutableDictionary* record) const override;
    void decodeAdapterValues(const Dictionary* record) override;

    Ref<String> m_psRoot;
    Ref<WebDAVFolder> m_pRootFolder;
    Ref<String> m_psConnectServer;

private:
    struct Connection;
    // What every request of an operation needs, read on the main thread before its thread starts.
    Connection connection(const WebDAVItem* item);
    // Reports a failed client call on the main thread.
    void postFailure(Ref<String> error, bool leaveFileList);
    void postListingFailure(Ref<WebDAVFolder> folder, Ref<String> error, bool leaveFileList);

    mutable std::mutex m_ContextLock;
    Ref<WebDAVAuthContext> m_pAuthContext;
    std::vector<uint8_t> m_PinnedCertificateSHA256;  // under m_ContextLock
};

}  // namespace tsr
