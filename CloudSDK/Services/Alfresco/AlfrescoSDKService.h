#pragma once
// The storage service of Alfresco cloud accounts: the top level lists the user's sites, a site's
// folder its document library. Every operation but the download goes through the client's gate,
// which refreshes the access token first when it is due.
//
// Without a client (signed out, or after a failed sign-in) an operation ends in the error pair
// with "not signed in" rather than going nowhere. A folder listing is read in pages; it stops
// when the service says no more items follow, after kMaximumListingPages pages, or at a page
// that brings nothing new, so that a faulty server cannot keep the client listing. Names with "/"
// or NUL are refused as file names.
#include <cstdint>
#include <set>
#include <string>

#include "CloudSDK/Services/Alfresco/AlfrescoClient.h"
#include "CloudSDK/Services/Alfresco/AlfrescoItems.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class AlfrescoSDKService : public StorageService, public AlfrescoSessionDelegate {
public:
    static constexpr uint32_t kMaximumListingPages = 10000;
    static constexpr const char* kNotSignedInText = "not signed in";

    ~AlfrescoSDKService() override;
    const char* serviceClassName() const override { return "AlfrescoSDKService"; }
    void setup() override;
    Ref<AlfrescoInvocation> makeInvocationObject();
    void makeInvocationObjects();

    bool loadFilesInBackground(bool modal) override;
    void loadFolderContents(AlfrescoFSFolder* folder);
    bool createFolder(const String* name, CloudBaseItem* parentFolder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool deleteFile(CloudBaseItem* item) override;
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    void checkCredentials() override;
    void Logout() override;

    // The operation bodies.
    void loadFilesInBackgroundOperation();
    void loadFolderContentsOperation(Ref<AlfrescoFSFolder> folder);
    void createFolderOperation(Ref<String> name, Ref<AlfrescoFSFolder> parent);
    void deleteFolderOperation(Ref<AlfrescoFSFolder> folder);
    void loadFileOperation(Ref<AlfrescoFSDocument> document, Ref<String>* localPath);
    void saveFileOperation(Ref<String> localPath, Ref<String> name, Ref<AlfrescoFSDocument> document,
                           Ref<AlfrescoFSFolder> folder);
    void renameFileOperation(Ref<AlfrescoFSDocument> document, Ref<String> newName);
    void deleteFileOperation(Ref<AlfrescoFSDocument> document);

    void putFileFinished(CloudBaseItem* newItem);
    void reportError();

    // AlfrescoSessionDelegate
    void authenticated() override;
    void authenticationFailed(const std::string& error) override;
    UIViewController* getViewController() override { return viewController(); }
    void saveViewController(UIViewController* screen) override { setViewController(screen); }

    AlfrescoFSFolder* rootFolder() const { return m_pRootFolder.get(); }
    AlfrescoClient* m_pAlfrescoClient_() const { return m_pAlfrescoClient.get(); }
    void setM_pAlfrescoClient(AlfrescoClient* client) { m_pAlfrescoClient = Ref<AlfrescoClient>(client); }
    AlfrescoListingContext* m_pListingContext_() const { return m_pListingContext.get(); }
    void setM_pListingContext(AlfrescoListingContext* context) {
        m_pListingContext = Ref<AlfrescoListingContext>(context);
    }

    static bool isSafeName(const String* name);

private:
    // The gate, or the "not signed in" error when there is no client to run the operation.
    bool gate(AlfrescoInvocation* operation);
    void reportNotSignedIn();
    AlfrescoRepositoryClient* repository() const;
    // A listing that cannot go out without a signed-in client ends with the "not signed in" text.
    void listingNotSent(AlfrescoFSFolder* folder);

    Ref<AlfrescoFSFolder> m_pRootFolder;
    Ref<AlfrescoClient> m_pAlfrescoClient;
    Ref<AlfrescoListingContext> m_pListingContext;
    Ref<AlfrescoInvocation> m_pCreateFolderInvocation;
    Ref<AlfrescoInvocation> m_pDeleteFolderInvocation;
    Ref<AlfrescoInvocation> m_pLoadFileInvocation;
    Ref<AlfrescoInvocation> m_pSaveFileInvocation;
    Ref<AlfrescoInvocation> m_pRenameFileInvocation;
    Ref<AlfrescoInvocation> m_pDeleteFileInvocation;
    Ref<AlfrescoInvocation> m_pLoadFolderContentsInvocation;
    Ref<AlfrescoInvocation> m_pLoadFilesInBackgroundInvocation;
    // The listing under way: its pages so far and the nodes it has seen.
    uint32_t m_uiListingPages = 0;
    std::set<std::u16string> m_ListingSeen;
};

void RegisterAlfrescoSDKServiceClass();

}  // namespace tsr
