#pragma once
// The storage service of Huddle accounts. It signs in through its client's session, lists the
// user's workspaces and their folders and documents by following the links of each resource from
// the API's entry point, and downloads, saves (as a new document or a new version), renames,
// deletes and makes folders. Each operation returns at once; the client's callbacks pick the
// continuation by the kind of the request's state record.
//
// Links are followed only over HTTPS to the account's API host: a resource naming any other
// address for an operation leaves that operation unavailable, as a missing link does.
#include <cstdint>
#include <functional>
#include <string>

#include "CloudSDK/Services/Huddle/HuddleClient.h"
#include "CloudSDK/Services/Huddle/HuddleItems.h"
#include "CloudSDK/Services/Huddle/HuddleSession.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class HuddleService : public StorageService, public HuddleDelegate, public HuddleSessionDelegate {
public:
    static constexpr const char* kDefaultAPIHost = "api.huddle.net";
    static constexpr const char* kRootFolderName = "Workspaces";
    static constexpr double kReportDelay = 0.5;
    // The API host (with a port when not 443); tests point it at their loopback server.
    static void setAPIHostForTesting(std::string host);
    static std::string apiHost();
    static std::string entryPoint();
    // Whether an address from a resource may be followed: HTTPS on the API host.
    static bool isFollowableLink(const std::string& url);

    ~HuddleService() override;
    const char* serviceClassName() const override { return "HuddleService"; }
    void setup() override;

    HuddleClient* huddleClient() const { return m_pHuddleClient.get(); }
    HuddleFolder* rootFolder() const { return m_pRootFolder.get(); }
    const CloudBaseItem* latestTopFolder() const override { return m_pRootFolder.get(); }

    bool loadFilesInBackground(bool reload) override;
    void checkCredentials() override;
    void Logout() override;
    bool supportEncryptedFiles() override { return true; }

    // Files (HuddleService_Files.cpp).
    void loadFolderContents(HuddleFolder* folder);
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool createFolder(const String* name, CloudBaseItem* folder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    void uploadFileContent(HuddleDocument* fileItem, HuddleUploadFileHelper* state);
    void putFileFinished(CloudBaseItem* newItem);

    // How a resource becomes an item.
    void setFolderProperties(HuddleFolder* folder, Dictionary* resource, bool setName);
    void setDocumentProperties(HuddleDocument* document, Dictionary* resource);

    // The client's callbacks.
    void operationSucceeded(Object* state, Object* result) override;
    void operationFailed(HuddleError* error, Object* state) override;
    void fileDownloadOperationProgressed(Object* state, Data* data) override;

    // The session's callbacks.
    void authenticated() override;
    void authenticationFailed(bool failed) override;
    UIViewController* getViewController() override { return viewController(); }
    void saveViewController(UIViewController* screen) override { setViewController(screen); }

private:
    void processFolderContentsResult(HuddleFolder* folder, Dictionary* resource);
    void processFileRenamedResult(HuddleRenameFileHelper* state, Dictionary* resource);
    void processFolderCreatedResult(HuddleCreateFolderHelper* state, Dictionary* resource);
    void processFolderDeletedResult(HuddleDeleteFolderHelper* state);
    void processUploadFileResult(HuddleUploadFileHelper* state, Dictionary* resource);
    // Asks for a listing already counted: a workspace's listing goes on with its document library's.
    void requestFolderContents(HuddleFolder* folder);
    // Runs the completion after kReportDelay, for operations that sent nothing.
    void reportLater(std::function<void(HuddleService*)> completion);
    static Ref<String> appName();

    Ref<HuddleFolder> m_pRootFolder;
    Ref<UIViewController> shadowViewController;
    Ref<HuddleClient> m_pHuddleClient;
};

// So that stored records naming the class make Huddle accounts.
void RegisterHuddleServiceClass();

}  // namespace tsr
